#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QList>
#include <utility>

namespace widgets {
namespace {

const QString kSong = QStringLiteral("AR PL UMing CN");
const QString kHei = QStringLiteral("WenQuanYi Micro Hei");
const QString kSans = QStringLiteral("DejaVu Sans");

// In the order the font lists show the names.
const QList<std::pair<QString, QStringList>>& SubstituteTable() {
  // The Song-style face comes first for the Song names; the Hei face covers what it lacks.
  static const QList<std::pair<QString, QStringList>> table = {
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

QStringList FontSubstitutes(const QString& face) {
  for (const auto& [name, substitutes] : SubstituteTable())
    if (name == face) return substitutes;
  return {};
}

QStringList InstallFontSubstitutes() {
  QStringList mapped;
  for (const auto& [name, substitutes] : SubstituteTable()) {
    if (QFont::substitutes(name) != substitutes) {
      QFont::removeSubstitutions(name);
      QFont::insertSubstitutions(name, substitutes);
    }
    mapped << name;
  }
  mapped.sort();
  return mapped;
}

QStringList FontFaceNames() {
  QStringList names;
  for (const auto& entry : SubstituteTable()) names << entry.first;
  for (const QString& family : QFontDatabase::families())
    if (!names.contains(family, Qt::CaseInsensitive)) names << family;
  return names;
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
