#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QHash>

namespace widgets {
namespace {

const QString kSong = QStringLiteral("AR PL UMing CN");
const QString kHei = QStringLiteral("WenQuanYi Micro Hei");
const QString kSans = QStringLiteral("DejaVu Sans");

const QHash<QString, QStringList>& SubstituteTable() {
  // The Song-style face comes first for the Song names; the Hei face covers what it lacks.
  static const QHash<QString, QStringList> table = {
      {QStringLiteral("宋体"), {kSong, kHei, kSans}},
      {QStringLiteral("新宋体"), {kSong, kHei, kSans}},
      {QStringLiteral("仿宋"), {kSong, kHei, kSans}},
      {QStringLiteral("仿宋_GB2312"), {kSong, kHei, kSans}},
      {QStringLiteral("楷体"), {kSong, kHei, kSans}},
      {QStringLiteral("楷体_GB2312"), {kSong, kHei, kSans}},
      {QStringLiteral("黑体"), {kHei, kSong, kSans}},
      {QStringLiteral("Tahoma"), {kSans, kHei}},
  };
  return table;
}

}  // namespace

QStringList FontSubstitutes(const QString& face) { return SubstituteTable().value(face); }

QStringList InstallFontSubstitutes() {
  QStringList mapped;
  const auto& table = SubstituteTable();
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (QFont::substitutes(it.key()) != it.value()) {
      QFont::removeSubstitutions(it.key());
      QFont::insertSubstitutions(it.key(), it.value());
    }
    mapped << it.key();
  }
  mapped.sort();
  return mapped;
}

QFont SystemFont(const QString& face, int pointSize, bool bold) {
  QFont font(face);
  font.setPointSize(pointSize > 0 ? pointSize : 9);
  font.setBold(bold);
  // Faces without a table entry still fall back on the Song face for CJK text.
  QStringList families{face};
  for (const QString& sub : FontSubstitutes(face)) families << sub;
  if (!families.contains(kSong)) families << kSong;
  font.setFamilies(families);
  return font;
}

void InstallSystemFonts() {
  InstallFontSubstitutes();
  QApplication::setFont(SystemFont());
}

}  // namespace widgets
