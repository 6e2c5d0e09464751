// Excel 97-2003 workbooks: cells through libfreexl, merged areas from the BIFF8 stream itself
// (libfreexl does not report them).
#include <QDate>
#include <QFile>
#include <QHash>
#include <QTime>

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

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

// Merged areas of each worksheet, keyed by the sheet's name.
QHash<QString, QList<CellRange>> MergedAreas(const QString& path, qint64 maxBytes) {
  QHash<QString, QList<CellRange>> result;
  gsf_init();
  GError* error = nullptr;
  const QByteArray nativePath = QFile::encodeName(path);
  GsfInput* input = gsf_input_stdio_new(nativePath.constData(), &error);
  if (error) g_error_free(error);
  if (!input) return result;
  error = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(input, &error);
  if (error) g_error_free(error);
  g_object_unref(input);
  if (!ole) return result;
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

  auto u16 = [&data](qsizetype pos) {
    return static_cast<unsigned>(static_cast<unsigned char>(data[pos])) |
           (static_cast<unsigned>(static_cast<unsigned char>(data[pos + 1])) << 8);
  };
  auto u32 = [&](qsizetype pos) { return u16(pos) | (static_cast<std::uint32_t>(u16(pos + 2)) << 16); };

  // Globals: the sheets' names and stream offsets.
  QList<QPair<QString, std::uint32_t>> sheets;
  qsizetype pos = 0;
  while (pos + 4 <= data.size()) {
    const unsigned type = u16(pos);
    const unsigned length = u16(pos + 2);
    const qsizetype body = pos + 4;
    if (body + length > data.size()) break;
    if (type == 0x0085 && length >= 8) {
      const std::uint32_t offset = u32(body);
      const unsigned count = static_cast<unsigned char>(data[body + 6]);
      const bool wide = data[body + 7] & 1;
      if (body + 8 + count * (wide ? 2 : 1) <= body + length) {
        QString name;
        for (unsigned i = 0; i < count; ++i)
          name.append(QChar(wide ? u16(body + 8 + 2 * i) : static_cast<unsigned char>(data[body + 8 + i])));
        sheets.append({name, offset});
      }
    }
    pos = body + length;
    if (type == 0x000A) break;
  }
  for (const auto& [name, offset] : sheets) {
    QList<CellRange> areas;
    pos = offset;
    while (pos + 4 <= data.size()) {
      const unsigned type = u16(pos);
      const unsigned length = u16(pos + 2);
      const qsizetype body = pos + 4;
      if (body + length > data.size()) break;
      if (type == 0x00E5 && length >= 2) {
        const unsigned count = std::min(u16(body), (length - 2) / 8);
        for (unsigned i = 0; i < count; ++i) {
          const qsizetype p = body + 2 + 8 * i;
          areas.append(CellRange{static_cast<int>(u16(p)), static_cast<int>(u16(p + 4)),
                                 static_cast<int>(u16(p + 2)), static_cast<int>(u16(p + 6))});
        }
      }
      pos = body + length;
      if (type == 0x000A) break;
    }
    result.insert(name, areas);
  }
  return result;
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
  const auto merged = biffVersion == FREEXL_BIFF_VER_8 ? MergedAreas(path, limits.maxEntryBytes)
                                                       : QHash<QString, QList<CellRange>>();

  BookData book(path);
  for (unsigned s = 0; s < count; ++s) {
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.Get(), s, &name) != FREEXL_OK)
      throw XlsError(path, QStringLiteral("sheet %1 cannot be read").arg(s + 1));
    SheetData& sheet = book.AddSheet(QString::fromUtf8(name ? name : ""));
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
        sheet.Put(static_cast<int>(r), static_cast<int>(c), std::move(cell));
      }
    }
    for (const CellRange& range : merged.value(sheet.Name())) sheet.AddMerged(range);
  }
  return book;
}

}  // namespace xls
