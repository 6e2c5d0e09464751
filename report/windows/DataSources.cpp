/*
 * Translates between a list position and the texts that store it, in both directions. The
 * functions hold no state, and the position is the section's place in the ini file, so reordering
 * sections changes what a stored text refers to.
 */
#include "report/windows/DataSources.h"

#include "platform/sys/IniFile.h"

#include <algorithm>

namespace report {

QString DataSourceFile(const QString& folder) {
  return sys::IniFile(folder + QStringLiteral("/PrintDataSource.Ini")).FileName();
}

QStringList DataSourceNames(const QString& folder) {
  return sys::IniFile(folder + QStringLiteral("/PrintDataSource.Ini")).Sections();
}

QString DataSourceText(const QString& name, int index) { return name + kDataSourceMark + QString::number(index); }

QString DataSourceName(const QString& text) {
  const qsizetype mark = text.indexOf(kDataSourceMark);
  return mark < 0 ? text : text.left(mark);
}

std::optional<int> DataSourceIndex(const QString& text) {
  const qsizetype mark = text.indexOf(kDataSourceMark);
  if (mark < 0) return std::nullopt;
  bool ok = false;
  const int index = text.mid(mark + 1).toInt(&ok);
  if (!ok) return std::nullopt;
  return index;
}

// With count 3, "000002" ticks positions 0 and 2. Steps are fixed at three characters, so a
// rejected group doesn't shift the ones after it.
QList<bool> OtherSourceTicks(const QString& text, int count) {
  QList<bool> ticks(count < 0 ? 0 : count, false);
  const QString groups = text.trimmed();
  for (qsizetype at = 0; at + 3 <= groups.size(); at += 3) {
    const QString group = groups.mid(at, 3);
    // toInt alone would also accept a signed group such as "+12".
    if (!std::all_of(group.cbegin(), group.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) continue;
    const int index = group.toInt();
    if (index < ticks.size()) ticks[index] = true;
  }
  return ticks;
}

QString OtherSourceText(const QList<bool>& ticks) {
  QString text;
  for (int i = 0; i < ticks.size(); ++i)
    if (ticks[i]) text += QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
  return text;
}

}  // namespace report
