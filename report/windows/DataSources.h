#pragma once
// The report data sources of a designer's folder (the section names of its "PrintDataSource.Ini")
// and the two texts a template keeps of them: its data source, the name followed by "€" and the
// section's position, and its other data sources, the positions of the ticked ones as "%.3d" groups.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace report {

// The data-source file of the folder, whatever the case of its name on disk.
QString DataSourceFile(const QString& folder);
// Its section names in file order; none without the file.
QStringList DataSourceNames(const QString& folder);

inline constexpr QChar kDataSourceMark = QChar(0x20AC);  // "€"
QString DataSourceText(const QString& name, int index);
// The part before "€" (the whole text without one).
QString DataSourceName(const QString& text);
// The decimal number after "€"; none without the mark or a number.
std::optional<int> DataSourceIndex(const QString& text);

// The tick of each of count sources from the three-digit groups of the trimmed text; a group that
// is no position of the list or not three digits, and a short trailing group, tick nothing.
QList<bool> OtherSourceTicks(const QString& text, int count);
// The positions of the ticked sources in list order, each "%.3d".
QString OtherSourceText(const QList<bool>& ticks);

}  // namespace report
