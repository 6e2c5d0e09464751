#include "platform/xls/Reader.h"

#include <QDate>
#include <QFileInfo>
#include <charconv>
#include <cmath>

#include "platform/xls/XlsError.h"

namespace xls {

const ReadCell* SheetData::CellAt(int row, int col) const {
  const auto it = cells_.constFind(Key(row, col));
  return it == cells_.cend() ? nullptr : &it.value();
}

QString SheetData::Text(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? cell->text : QString();
}

QString SheetData::ShownText(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? cell->shown : QString();
}

ReadKind SheetData::Kind(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? cell->kind : ReadKind::Empty;
}

double SheetData::Number(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? cell->number : 0;
}

void SheetData::Put(int row, int col, ReadCell cell) {
  if (cell.kind == ReadKind::Empty && cell.text.isEmpty()) return;
  if (cell.shown.isNull()) cell.shown = cell.text;
  cells_.emplace(Key(row, col), std::move(cell));
  if (lastRow_ < 0) {
    firstRow_ = lastRow_ = row;
    firstCol_ = lastCol_ = col;
    return;
  }
  firstRow_ = std::min(firstRow_, row);
  lastRow_ = std::max(lastRow_, row);
  firstCol_ = std::min(firstCol_, col);
  lastCol_ = std::max(lastCol_, col);
}

QStringList BookData::SheetNames() const {
  QStringList names;
  for (const SheetData& sheet : sheets_) names.append(sheet.Name());
  return names;
}

SheetData& BookData::AddSheet(const QString& name) {
  sheets_.append(SheetData(name));
  return sheets_.last();
}

BookData ReadWorkbook(const QString& path, const ReadLimits& limits) {
  if (!QFileInfo(path).isFile()) throw XlsError(path, QStringLiteral("the workbook does not exist"));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm") || suffix == QLatin1String("zip"))
    return ReadXlsx(path, limits);
  return ReadXls(path, limits);
}

QString GeneralNumberText(double value) {
  if (value == 0 || !std::isfinite(value)) return std::isfinite(value) ? QStringLiteral("0") : QStringLiteral("#NUM!");
  const double magnitude = std::fabs(value);
  if (magnitude < 1e11 && magnitude >= 1e-9) {
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const int decimals = std::clamp(10 - exponent, 0, 20);
    char fixed[64];  // below 1e11 with at most 20 decimals
    const auto written = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(fixed, written.ptr - fixed);
    if (text.contains(QLatin1Char('.'))) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    const int digits = static_cast<int>(text.size()) - (text.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (text != QLatin1String("0") && text != QLatin1String("-0") && !(digits > 11 && !text.contains(QLatin1Char('.'))))
      return text;
  }
  QString text = QString::number(value, 'E', 5);
  const int e = static_cast<int>(text.indexOf(QLatin1Char('E')));
  QString mantissa = text.left(e);
  while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
  if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
  return mantissa + text.mid(e);
}

SerialParts SplitSerial(double serial) {
  const double day = std::floor(serial);
  SerialParts parts;
  parts.seconds = std::llround((serial - day) * 86400.0);
  parts.days = static_cast<long long>(day);
  if (parts.seconds >= 86400) {
    ++parts.days;
    parts.seconds -= 86400;
  }
  if (parts.days != 60)
    parts.date = (parts.days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30)).addDays(parts.days);
  return parts;
}

QString SerialDateText(double serial, DateStyle style) {
  const SerialParts parts = SplitSerial(serial);
  const long long seconds = parts.seconds;
  const QString time = QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (style == DateStyle::Time) return time;
  const QString date =
      parts.days == 60 ? QStringLiteral("1900-02-29") : parts.date.toString(QStringLiteral("yyyy-MM-dd"));
  return style == DateStyle::Date ? date : date + QLatin1Char(' ') + time;
}

}  // namespace xls
