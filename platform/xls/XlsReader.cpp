// Excel 97-2003 workbooks: cells through libfreexl; number formats, formula results and merged
// areas from the BIFF8 stream itself (libfreexl does not report them).
#include <QDate>
#include <QFile>
#include <QHash>
#include <QTime>
#include <cmath>
#include <cstring>

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include "platform/xls/NumberFormat.h"
#include "platform/xls/Reader.h"
#include "platform/xls/XlsError.h"

namespace xls {

namespace {

QString FreexlMessage(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the workbook does not exist");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("not enough memory to read the workbook");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
      return QStringLiteral("not an Excel 97-2003 workbook");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("the file holds no workbook");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
      return QStringLiteral("the workbook's texts cannot be decoded");
    case FREEXL_CRAFTED_FILE: return QStringLiteral("the workbook is damaged or crafted");
    default: return QStringLiteral("the workbook is damaged (error %1)").arg(code);
  }
}

class Handle {
 public:
  ~Handle() {
    if (handle_) freexl_close(handle_);
  }
  const void** Out() { return &handle_; }
  const void* Get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

double SerialOf(const QDate& date) {
  const qint64 days = QDate(1899, 12, 30).daysTo(date);
  return days < 61 ? days - 1 : days;  // before March 1900 the 1900 system is one day behind
}

// What libfreexl does not report, read from the BIFF8 stream itself: number formats of the
// cells, cached results of formulas, booleans and errors, and merged areas.
struct SheetFacts {
  struct Number {
    int xf = -1;
    double value = 0;  // exact, where libfreexl hands dates over as texts to the second
  };
  QHash<std::uint64_t, Number> numbers;
  QList<QPair<std::uint64_t, ReadCell>> values;  // formula results, booleans and errors
  QList<CellRange> merged;
  bool worksheet = true;  // false for chart, macro and dialog sheets, which hold no cells
  int valueRecords = 0;   // records of cells with values, of any kind
};

struct StreamFacts {
  QHash<int, QString> formats;            // FORMAT index -> code
  std::vector<int> xfFormat;              // XF index -> FORMAT index
  bool date1904 = false;
  QList<SheetFacts> sheets;               // in BOUNDSHEET order

  // The format code of an XF, empty for General.
  QString CodeOf(int xf) const {
    if (xf < 0 || xf >= static_cast<int>(xfFormat.size())) return {};
    const int id = xfFormat[xf];
    return formats.contains(id) ? formats.value(id) : BuiltInFormatCode(id);
  }
};

double RkValue(std::uint32_t rk) {
  double value;
  if (rk & 2) {
    value = static_cast<std::int32_t>(rk) >> 2;
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, 8);
  }
  return rk & 1 ? value / 100 : value;
}

std::uint64_t CellKey(unsigned row, unsigned col) { return (static_cast<std::uint64_t>(row) << 32) | col; }

QString ErrorText(unsigned code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
  }
}

QByteArray WorkbookStreamOf(const QString& path, qint64 maxBytes) {
  gsf_init();
  GError* error = nullptr;
  const QByteArray nativePath = QFile::encodeName(path);
  GsfInput* input = gsf_input_stdio_new(nativePath.constData(), &error);
  if (error) g_error_free(error);
  if (!input) return {};
  error = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(input, &error);
  if (error) g_error_free(error);
  g_object_unref(input);
  if (!ole) return {};
  GsfInput* stream = gsf_infile_child_by_name(ole, "Workbook");
  QByteArray data;
  if (stream) {
    const gsf_off_t size = gsf_input_size(stream);
    if (size > 0 && size <= maxBytes) {
      data.resize(size);
      if (!gsf_input_read(stream, size, reinterpret_cast<guint8*>(data.data()))) data.clear();
    }
    g_object_unref(stream);
  }
  g_object_unref(ole);
  return data;
}

StreamFacts ReadStreamFacts(const QByteArray& data) {
  StreamFacts facts;
  auto u8 = [&data](qsizetype pos) { return static_cast<unsigned>(static_cast<unsigned char>(data[pos])); };
  auto u16 = [&](qsizetype pos) { return u8(pos) | (u8(pos + 1) << 8); };
  auto u32 = [&](qsizetype pos) { return u16(pos) | (static_cast<std::uint32_t>(u16(pos + 2)) << 16); };
  auto f64 = [&](qsizetype pos) {
    std::uint64_t bits = u32(pos) | (static_cast<std::uint64_t>(u32(pos + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  };
  // Characters of a string in one record: Latin-1 bytes or UTF-16LE.
  auto chars = [&](qsizetype pos, unsigned count, bool wide) {
    QString text;
    text.reserve(count);
    for (unsigned i = 0; i < count; ++i)
      text.append(QChar(wide ? u16(pos + 2 * i) : u8(pos + i)));
    return text;
  };

  QList<QPair<std::uint32_t, bool>> offsets;  // each sheet's stream offset, and whether it is a worksheet
  qsizetype pos = 0;
  while (pos + 4 <= data.size()) {
    const unsigned type = u16(pos);
    const unsigned length = u16(pos + 2);
    const qsizetype body = pos + 4;
    if (body + length > data.size()) break;
    if (type == 0x0085 && length >= 8) {
      offsets.append({u32(body), u8(body + 5) == 0});
    } else if (type == 0x041E && length >= 5) {  // FORMAT
      const unsigned count = u16(body + 2);
      const bool wide = u8(body + 4) & 1;
      if (5 + count * (wide ? 2u : 1u) <= length) facts.formats.insert(u16(body), chars(body + 5, count, wide));
    } else if (type == 0x00E0 && length >= 4) {  // XF
      facts.xfFormat.push_back(u16(body + 2));
    } else if (type == 0x0022 && length >= 2) {
      facts.date1904 = u16(body) == 1;
    }
    pos = body + length;
    if (type == 0x000A) break;
  }

  for (const auto& [offset, worksheet] : offsets) {
    SheetFacts sheet;
    sheet.worksheet = worksheet;
    if (!worksheet) {
      facts.sheets.append(sheet);
      continue;
    }
    pos = offset;
    ReadCell* pendingString = nullptr;  // a formula whose text follows in a STRING record
    while (pos + 4 <= data.size()) {
      const unsigned type = u16(pos);
      const unsigned length = u16(pos + 2);
      const qsizetype body = pos + 4;
      if (body + length > data.size()) break;
      if (type != 0x0207) pendingString = nullptr;
      if (type == 0x00FD || type == 0x0204 || type == 0x0203 || type == 0x027E || type == 0x00BD) ++sheet.valueRecords;
      switch (type) {
        case 0x0203:  // NUMBER
          if (length >= 14)
            sheet.numbers.insert(CellKey(u16(body), u16(body + 2)), {static_cast<int>(u16(body + 4)), f64(body + 6)});
          break;
        case 0x027E:  // RK
          if (length >= 10)
            sheet.numbers.insert(CellKey(u16(body), u16(body + 2)), {static_cast<int>(u16(body + 4)), RkValue(u32(body + 6))});
          break;
        case 0x00BD:  // MULRK
          if (length >= 6) {
            const unsigned row = u16(body);
            const unsigned first = u16(body + 2);
            for (unsigned i = 0; 4 + 6 * i + 6 <= length - 2; ++i)
              sheet.numbers.insert(CellKey(row, first + i),
                                   {static_cast<int>(u16(body + 4 + 6 * i)), RkValue(u32(body + 6 + 6 * i))});
          }
          break;
        case 0x0205:  // BOOLERR
          if (length >= 8) {
            ReadCell cell;
            const unsigned value = u8(body + 6);
            if (u8(body + 7) == 0) {
              cell.kind = ReadKind::Boolean;
              cell.number = value != 0;
              cell.text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else {
              cell.kind = ReadKind::Error;
              cell.text = ErrorText(value);
            }
            sheet.values.append({CellKey(u16(body), u16(body + 2)), cell});
          }
          break;
        case 0x0006:  // FORMULA: its cached result
          if (length >= 20) {
            const std::uint64_t key = CellKey(u16(body), u16(body + 2));
            ReadCell cell;
            if (u16(body + 12) == 0xFFFF) {
              const unsigned kind = u8(body + 6);
              if (kind == 0) {
                cell.kind = ReadKind::Text;
                sheet.values.append({key, cell});
                pendingString = &sheet.values.last().second;
                break;
              }
              if (kind == 1) {
                cell.kind = ReadKind::Boolean;
                cell.number = u8(body + 8) != 0;
                cell.text = cell.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
              } else if (kind == 2) {
                cell.kind = ReadKind::Error;
                cell.text = ErrorText(u8(body + 8));
              } else {
                break;  // an empty text
              }
              sheet.values.append({key, cell});
            } else {
              cell.kind = ReadKind::Number;
              cell.number = f64(body + 6);
              if (!std::isfinite(cell.number)) break;
              sheet.numbers.insert(key, {static_cast<int>(u16(body + 4)), cell.number});
              sheet.values.append({key, cell});
            }
          }
          break;
        case 0x0207:  // STRING: the text result of the formula before it
          if (pendingString && length >= 3) {
            const unsigned count = u16(body);
            bool wide = u8(body + 2) & 1;
            QString text;
            qsizetype at = body + 3;
            qsizetype end = body + length;
            while (static_cast<unsigned>(text.size()) < count) {
              if (at >= end) {  // the text goes on in a CONTINUE record with a fresh option byte
                if (end + 5 > data.size() || u16(end) != 0x003C) break;
                const unsigned more = u16(end + 2);
                at = end + 4;
                end = at + more;
                if (end > data.size() || more < 1) break;
                wide = u8(at++) & 1;
              }
              const unsigned fit = static_cast<unsigned>((end - at) / (wide ? 2 : 1));
              const unsigned n = std::min(fit, count - static_cast<unsigned>(text.size()));
              if (n == 0) break;
              text += chars(at, n, wide);
              at += n * (wide ? 2 : 1);
            }
            pendingString->text = text;
            pendingString = nullptr;
          }
          break;
        case 0x00E5:  // MERGEDCELLS
          if (length >= 2) {
            const unsigned count = std::min(u16(body), (length - 2) / 8);
            for (unsigned i = 0; i < count; ++i) {
              const qsizetype p = body + 2 + 8 * i;
              sheet.merged.append(CellRange{static_cast<int>(u16(p)), static_cast<int>(u16(p + 4)),
                                            static_cast<int>(u16(p + 2)), static_cast<int>(u16(p + 6))});
            }
          }
          break;
        default:
          break;
      }
      pos = body + length;
      if (type == 0x000A) break;
    }
    facts.sheets.append(sheet);
  }
  return facts;
}

}  // namespace

BookData ReadXls(const QString& path, const ReadLimits& limits) {
  const QByteArray nativePath = QFile::encodeName(path);
  if (!QFile::exists(path)) throw XlsError(path, QStringLiteral("the workbook does not exist"));

  // A first pass over the sheets' declared sizes, before libfreexl allocates their cells.
  unsigned sheetCount = 0;
  {
    Handle info;
    const int rc = freexl_open_info(nativePath.constData(), info.Out());
    if (rc != FREEXL_OK) throw XlsError(path, FreexlMessage(rc));
    if (!info.Get()) throw XlsError(path, QStringLiteral("the workbook cannot be read (damaged, or a text too long)"));
    unsigned password = 0;
    if (freexl_get_info(info.Get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
      throw XlsError(path, QStringLiteral("the workbook is protected by a password"));
    if (freexl_get_info(info.Get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
      throw XlsError(path, QStringLiteral("the workbook's sheets cannot be read"));
    qint64 total = 0;
    for (unsigned s = 0; s < sheetCount; ++s) {
      unsigned rows = 0;
      unsigned short cols = 0;
      if (freexl_select_active_worksheet(info.Get(), s) != FREEXL_OK ||
          freexl_worksheet_dimensions(info.Get(), &rows, &cols) != FREEXL_OK)
        continue;
      const qint64 cells = static_cast<qint64>(rows) * cols;
      total += cells;
      if (cells > limits.maxSheetCells || total > limits.maxCells)
        throw XlsError(path, QStringLiteral("the workbook declares too many cells (%1 rows x %2 columns)")
                                 .arg(rows).arg(cols));
    }
  }

  Handle xls;
  int rc = freexl_open(nativePath.constData(), xls.Out());
  if (rc != FREEXL_OK) throw XlsError(path, FreexlMessage(rc));
  // libfreexl gives up on some files (texts spread over more than two records) without a code
  if (!xls.Get()) throw XlsError(path, QStringLiteral("the workbook cannot be read (damaged, or a text too long)"));
  unsigned count = 0;
  if (freexl_get_info(xls.Get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    throw XlsError(path, QStringLiteral("the workbook's sheets cannot be read"));
  unsigned biffVersion = 0;
  freexl_get_info(xls.Get(), FREEXL_BIFF_VERSION, &biffVersion);
  const StreamFacts facts =
      biffVersion == FREEXL_BIFF_VER_8 ? ReadStreamFacts(WorkbookStreamOf(path, limits.maxEntryBytes)) : StreamFacts();
  // A number's kind and texts follow its cell's number format; `raw` is the stored value.
  auto present = [&facts](ReadCell* cell, int xf, double raw) {
    const QString code = facts.CodeOf(xf);
    if (code.isEmpty()) return;
    const int style = DateStyleOfFormat(code);
    cell->number = raw;
    if (style >= 0 && raw >= 0) {
      if (facts.date1904) cell->number += 1462;
      cell->kind = ReadKind::Date;
      cell->text = SerialDateText(cell->number, static_cast<DateStyle>(style));
    } else {
      cell->kind = ReadKind::Number;
      cell->text = GeneralNumberText(cell->number);
    }
    cell->shown = FormatNumber(cell->number, code);
  };

  BookData book(path);
  for (unsigned s = 0; s < count; ++s) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.Get(), s, &name) != FREEXL_OK)
      throw XlsError(path, QStringLiteral("sheet %1 cannot be read").arg(s + 1));
    SheetData& sheet = book.AddSheet(QString::fromUtf8(name ? name : ""));
    const SheetFacts* sheetFacts = s < static_cast<unsigned>(facts.sheets.size()) ? &facts.sheets[s] : nullptr;
    if (sheetFacts && !sheetFacts->worksheet) continue;  // libfreexl has no cells for a chart sheet
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_select_active_worksheet(xls.Get(), s) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls.Get(), &rows, &cols) != FREEXL_OK)
      throw XlsError(path, QStringLiteral("sheet \"%1\" cannot be read").arg(sheet.Name()));
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned c = 0; c < cols; ++c) {
        FreeXL_CellValue value;
        rc = freexl_get_cell_value(xls.Get(), r, static_cast<unsigned short>(c), &value);
        if (rc != FREEXL_OK)
          throw XlsError(path, QStringLiteral("sheet \"%1\": %2").arg(sheet.Name(), FreexlMessage(rc)));
        ReadCell cell;
        switch (value.type) {
          case FREEXL_CELL_INT:
            cell.kind = ReadKind::Number;
            cell.number = value.value.int_value;
            cell.text = GeneralNumberText(cell.number);
            break;
          case FREEXL_CELL_DOUBLE:
            cell.kind = ReadKind::Number;
            cell.number = value.value.double_value;
            cell.text = GeneralNumberText(cell.number);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            cell.kind = ReadKind::Text;
            cell.text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
            if (cell.text.isEmpty()) continue;
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: {
            cell.kind = ReadKind::Date;
            cell.text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
            const QString datePart = cell.text.left(10);
            const QString timePart = value.type == FREEXL_CELL_TIME ? cell.text : cell.text.mid(11);
            if (value.type != FREEXL_CELL_TIME) {
              const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-MM-dd"));
              if (date.isValid()) cell.number = SerialOf(date);
            }
            if (value.type != FREEXL_CELL_DATE) {
              const QTime time = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
              if (time.isValid()) cell.number += time.msecsSinceStartOfDay() / 86400000.0;
            }
            break;
          }
          default:
            continue;
        }
        if (sheetFacts && cell.kind != ReadKind::Text) {
          const auto number = sheetFacts->numbers.constFind(CellKey(r, c));
          if (number != sheetFacts->numbers.cend()) present(&cell, number->xf, number->value);
        }
        sheet.Put(static_cast<int>(r), static_cast<int>(c), std::move(cell));
      }
    }
    if (!sheetFacts) continue;
    // libfreexl loses the cells of worksheets behind a chart sheet; an empty result is no answer
    if (sheet.IsEmpty() && sheetFacts->valueRecords > 0)
      throw XlsError(path, QStringLiteral("the cells of sheet \"%1\" cannot be read (a chart sheet before it?)")
                               .arg(sheet.Name()));
    for (auto [key, cell] : sheetFacts->values) {
      const int row = static_cast<int>(key >> 32);
      const int col = static_cast<int>(key & 0xFFFFFFFF);
      if (cell.kind == ReadKind::Text && cell.text.isEmpty()) continue;
      if (cell.kind == ReadKind::Number) {
        cell.text = GeneralNumberText(cell.number);
        present(&cell, sheetFacts->numbers.value(key).xf, cell.number);
      }
      sheet.Put(row, col, std::move(cell));
    }
    for (const CellRange& range : sheetFacts->merged) sheet.AddMerged(range);
  }
  return book;
}

}  // namespace xls
