/*
 * Holds read sheets as compact cells and turns numbers and date serials into text only when asked.
 * ReadWorkbook picks a reader by extension; a sheet is filled through the Put methods, which share
 * Append, and Finish must follow them, because CellAt searches the cells by binary search. Formats
 * and shared texts live in one SharedCellData that the sheets of a book point to, so it has to be
 * set before AddSheet. Dates are kept as 1900 serials, and SplitSerial decides which numbers count
 * as dates.
 */
#include "platform/xls/Reader.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/xls/NumberFormat.h"
#include "platform/xls/XlsError.h"

namespace xls {

ReadNumberFormat ReadNumberFormat::Of(const QString& code) {
  ReadNumberFormat format;
  if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0) format.code = code;
  if (!format.code.isEmpty()) format.dateStyle = DateStyleOfFormat(format.code);
  return format;
}

// A missing shared block is replaced by one empty block, so the other methods can dereference
// shared_ without a null check.
SheetData::SheetData(const QString& name, std::shared_ptr<const SharedCellData> shared)
    : name_(name), shared_(std::move(shared)) {
  static const std::shared_ptr<const SharedCellData> none = std::make_shared<const SharedCellData>();
  if (!shared_) shared_ = none;
}

namespace {
thread_local qint64 placeLookups = 0;
}  // namespace

qint64 SheetData::PlaceLookups() { return placeLookups; }

const ReadCell* SheetData::CellAt(int row, int col) const {
  ++placeLookups;
  // Columns are stored in 16 bits; without the upper bound the cast below would turn column 65536
  // into column 0 and find the wrong cell.
  if (row < 0 || col < 0 || col > 0xFFFF) return nullptr;
  ReadCell probe;
  probe.row_ = row;
  probe.col_ = static_cast<std::uint16_t>(col);
  const auto it = std::lower_bound(cells_.begin(), cells_.end(), probe.Key(),
                                   [](const ReadCell& cell, std::uint64_t key) { return cell.Key() < key; });
  // lower_bound stops at the first key not below the wanted one, which may belong to a later cell,
  // so the place is compared again.
  return it != cells_.end() && it->row_ == row && it->col_ == col ? &*it : nullptr;
}

// The meaning of index_ depends on source_: a position in the shared or own texts, or for a plain
// value its number format. The source is therefore tested before the kind.
QString SheetData::Text(const ReadCell& cell) const {
  switch (cell.source_) {
    case ReadCell::Source::SharedText: return shared_->texts.at(cell.index_);
    case ReadCell::Source::OwnText: return ownTexts_.at(cell.index_);
    case ReadCell::Source::Value: break;
  }
  switch (cell.kind_) {
    case ReadKind::Boolean: return cell.number_ != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case ReadKind::Date: {
      const std::vector<ReadNumberFormat>& formats = shared_->formats;
      // A format index beyond the list, such as kNoFormat, falls back to the plain date style.
      const int style = cell.index_ < formats.size() ? formats[cell.index_].dateStyle : -1;
      return SerialDateText(cell.number_, style >= 0 ? static_cast<DateStyle>(style) : DateStyle::Date);
    }
    case ReadKind::Number: return GeneralNumberText(cell.number_);
    default: return QString();
  }
}

QString SheetData::ShownText(const ReadCell& cell) const {
  const std::vector<ReadNumberFormat>& formats = shared_->formats;
  // A date kept as its own text is excluded here, since its index_ points into ownTexts_ and not
  // into the formats.
  const bool formatted = (cell.kind_ == ReadKind::Number || cell.kind_ == ReadKind::Date) &&
                         cell.source_ == ReadCell::Source::Value && cell.index_ < formats.size() &&
                         !formats[cell.index_].code.isEmpty();
  if (!formatted) return Text(cell);
  const ReadNumberFormat& format = formats[cell.index_];
  // Date cells already hold 1900 serials, so only Number cells are shifted below; shifting a date
  // again would show it about four years late.
  double value = cell.number_;
  // a number under a date format that is no date: as a serial of the file's own date system
  if (cell.kind_ == ReadKind::Number && format.dateStyle >= 0 && shared_->date1904 && value >= 0) value += 1462;
  return FormatNumber(value, format.code);
}

QString SheetData::Text(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? Text(*cell) : QString();
}

QString SheetData::ShownText(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? ShownText(*cell) : QString();
}

ReadKind SheetData::Kind(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? cell->kind_ : ReadKind::Empty;
}

double SheetData::Number(int row, int col) const {
  const ReadCell* cell = CellAt(row, col);
  return cell ? cell->number_ : 0;
}

// The first cell sets the used range and later ones widen it. The reference is good only until the
// next Append, which may reallocate cells_.
ReadCell& SheetData::Append(int row, int col, ReadKind kind) {
  ReadCell& cell = cells_.emplace_back();
  cell.row_ = row;
  cell.col_ = static_cast<std::uint16_t>(col);
  cell.kind_ = kind;
  if (lastRow_ < 0) {
    firstRow_ = lastRow_ = row;
    firstCol_ = lastCol_ = col;
  } else {
    firstRow_ = std::min(firstRow_, row);
    lastRow_ = std::max(lastRow_, row);
    firstCol_ = std::min(firstCol_, col);
    lastCol_ = std::max(lastCol_, col);
  }
  return cell;
}

void SheetData::PutNumber(int row, int col, double value, std::uint32_t format) {
  const std::vector<ReadNumberFormat>& formats = shared_->formats;
  const bool dateFormat = format < formats.size() && formats[format].dateStyle >= 0;
  // Day 0 of the 1904 system is 1904-01-01, which is serial 1462 in the 1900 system. The shifted
  // value is stored only if the cell becomes a date; otherwise the number stays as it was in the
  // file.
  const double serial = shared_->date1904 && value >= 0 ? value + 1462 : value;
  const bool date = dateFormat && SplitSerial(serial).has_value();
  ReadCell& cell = Append(row, col, date ? ReadKind::Date : ReadKind::Number);
  cell.number_ = date ? serial : value;
  cell.index_ = format;
}

void SheetData::PutDate(int row, int col, double serial, std::uint32_t format, const QString& text) {
  if (!SplitSerial(serial)) {
    PutText(row, col, ReadKind::Date, text);
    return;
  }
  ReadCell& cell = Append(row, col, ReadKind::Date);
  cell.number_ = serial;
  cell.index_ = format;
}

void SheetData::PutSharedText(int row, int col, std::uint32_t index) {
  ReadCell& cell = Append(row, col, ReadKind::Text);
  cell.source_ = ReadCell::Source::SharedText;
  cell.index_ = index;
}

void SheetData::PutText(int row, int col, ReadKind kind, const QString& text) {
  ReadCell& cell = Append(row, col, kind);
  cell.source_ = ReadCell::Source::OwnText;
  // Taken before the append, so the size is the position the new text will get.
  cell.index_ = static_cast<std::uint32_t>(ownTexts_.size());
  ownTexts_.append(text);
}

void SheetData::PutBoolean(int row, int col, bool value) { Append(row, col, ReadKind::Boolean).number_ = value; }

// The strict comparison makes duplicates count as unordered too, so they always reach the clean-up
// below. The stable sort keeps equal keys in the order they were put, and the loop keeps the last
// of each run: 5 and then 7 put in one place leaves 7.
void SheetData::Finish() {
  bool ordered = true;
  for (size_t i = 1; i < cells_.size() && ordered; ++i) ordered = cells_[i - 1].Key() < cells_[i].Key();
  if (ordered) return;
  std::stable_sort(cells_.begin(), cells_.end(), [](const ReadCell& a, const ReadCell& b) { return a.Key() < b.Key(); });
  // of a cell put twice the last value counts
  size_t kept = 0;
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (i + 1 < cells_.size() && cells_[i + 1].Key() == cells_[i].Key()) continue;
    cells_[kept++] = cells_[i];
  }
  cells_.resize(kept);
}

QStringList BookData::SheetNames() const {
  QStringList names;
  for (const SheetData& sheet : sheets_) names.append(sheet.Name());
  return names;
}

// The reference should be used up before the next AddSheet, as appending may move the sheets.
SheetData& BookData::AddSheet(const QString& name) {
  sheets_.append(SheetData(name, shared_));
  return sheets_.last();
}

BookData ReadWorkbook(const QString& path, const ReadLimits& limits) {
  if (!QFileInfo(path).isFile()) throw XlsError(path, QStringLiteral("the workbook does not exist"), XlsFault::Missing);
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
    // Leaves 11 significant digits: 123.456 has exponent 2 and gets 8 decimals, 0.00012 has
    // exponent -4 and gets 14.
    const int decimals = std::clamp(10 - exponent, 0, 20);
    char fixed[64];  // below 1e11 with at most 20 decimals
    const auto written = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(fixed, written.ptr - fixed);
    // Zeros are cut only after a decimal point; in 50000000000, printed without decimals, they
    // belong to the number.
    if (text.contains(QLatin1Char('.'))) {
      while (text.endsWith(QLatin1Char('0'))) text.chop(1);
      if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    const int digits = static_cast<int>(text.size()) - (text.startsWith(QLatin1Char('-')) ? 1 : 0);
    // Rounding can add a digit: 99999999999.7 becomes 100000000000, whose 12 digits are too many,
    // so it goes on to the scientific form and gives 1E+11.
    if (text != QLatin1String("0") && text != QLatin1String("-0") && !(digits > 11 && !text.contains(QLatin1Char('.'))))
      return text;
  }
  QString text = QString::number(value, 'E', 5);
  const int e = static_cast<int>(text.indexOf(QLatin1Char('E')));
  // The mantissa is trimmed apart from the exponent, whose zeros matter: 1.00000E+20 must become
  // 1E+20.
  QString mantissa = text.left(e);
  while (mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
  if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
  return mantissa + text.mid(e);
}

std::optional<SerialParts> SplitSerial(double serial) {
  // The bound is one past the last day so that times during that day still pass.
  if (!(serial >= 0 && serial < kLastDateSerial + 1)) return std::nullopt;  // NaN fails as well
  const double day = std::floor(serial);
  SerialParts parts;
  parts.seconds = std::llround((serial - day) * 86400.0);
  parts.days = static_cast<long long>(day);
  // A fraction of 0.999999 rounds to 86400 seconds and becomes midnight of the next day. On the
  // last day this passes the limit, hence the second check below.
  if (parts.seconds >= 86400) {
    ++parts.days;
    parts.seconds -= 86400;
  }
  if (parts.days > kLastDateSerial) return std::nullopt;
  // Two base dates step over the day the calendar lacks: 59 gives 1900-02-28 counted from
  // 1899-12-31, and 61 gives 1900-03-01 counted from 1899-12-30.
  if (parts.days != 60)
    parts.date = (parts.days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30)).addDays(parts.days);
  return parts;
}

QString SerialDateText(double serial, DateStyle style) {
  const std::optional<SerialParts> parts = SplitSerial(serial);
  if (!parts) return kHashes;
  const long long seconds = parts->seconds;
  const QString time = QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (style == DateStyle::Time) return time;
  // Day 60 has no valid QDate, so its text is written out. As an example of the whole, serial
  // 61.75 with DateTime gives "1900-03-01 18:00:00".
  const QString date =
      parts->days == 60 ? QStringLiteral("1900-02-29") : parts->date.toString(QStringLiteral("yyyy-MM-dd"));
  return style == DateStyle::Date ? date : date + QLatin1Char(' ') + time;
}

}  // namespace xls
