// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5/BIFF7) workbooks, read from the workbook stream
// of their compound file: sheets, cell values with their number formats, cached formula results
// and merged areas.
#include <QFile>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include "platform/rtl/Gbk.h"
#include "platform/xls/NumberFormat.h"
#include "platform/xls/Reader.h"
#include "platform/xls/XlsError.h"

namespace xls {

namespace {

enum RecordType : unsigned {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kContinue = 0x003C,
  kCodePage = 0x0042,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kMergedCells = 0x00E5,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kDimensions = 0x0200,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kArray = 0x0221,
  kTable = 0x0236,
  kRk = 0x027E,
  kFormat = 0x041E,
  kShrFmla = 0x04BC,
  kBof = 0x0809,
};

constexpr unsigned kSheetColumns = 256;

// Bytes of a record ran out before its contents did.
struct ShortRecord {};

// Texts stored as 8-bit bytes: Latin-1 in BIFF8 (the high byte left out), the workbook's code
// page in BIFF5. Some other programs write BIFF8 with GBK bytes and code page 936.
class CodePage {
 public:
  // False when the code page is one this system cannot convert.
  bool Set(unsigned codePage, bool biff8) {
    codePage_ = codePage;
    latin1_ = codePage != 936 && (biff8 || codePage == 1200 || codePage == 367 || codePage == 28591);
    return latin1_ || rtl::CodePageSupported(codePage);
  }
  bool Latin1() const { return latin1_; }

  QString Decode(const char* bytes, qsizetype size) const {
    if (latin1_) return QString::fromLatin1(bytes, size);
    return rtl::FromCodePage(QByteArray(bytes, size), codePage_);
  }

 private:
  unsigned codePage_ = 1252;
  bool latin1_ = true;
};

struct Record {
  unsigned type = 0;
  qsizetype body = 0;
  unsigned length = 0;
  qsizetype Next() const { return body + length; }
};

// A record's body and the CONTINUE records after it, read as one run of bytes. Where a text's
// characters go on in the next piece, that piece starts with the text's option byte again
// (BIFF8), so the characters may switch between 8 and 16 bits at each record boundary.
class Pieces {
 public:
  Pieces(const unsigned char* data, qsizetype size, const Record& first) : data_(data) {
    pieces_.push_back({first.body, first.Next()});
    qsizetype pos = first.Next();
    while (pos + 4 <= size && Word(pos) == kContinue) {
      const qsizetype body = pos + 4;
      const qsizetype end = body + Word(pos + 2);
      if (end > size) break;  // the record walk reports it
      pieces_.push_back({body, end});
      pos = end;
    }
    at_ = first.body;
  }

  bool AtEnd() {
    while (at_ == pieces_[piece_].end && piece_ + 1 < pieces_.size()) at_ = pieces_[++piece_].begin;
    return at_ == pieces_[piece_].end;
  }
  qsizetype Left() const {
    qsizetype left = pieces_[piece_].end - at_;
    for (qsizetype i = piece_ + 1; i < pieces_.size(); ++i) left += pieces_[i].end - pieces_[i].begin;
    return left;
  }
  unsigned U8() {
    if (AtEnd()) throw ShortRecord();
    return data_[at_++];
  }
  unsigned U16() { return U8() | (U8() << 8); }
  std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
  void Skip(qint64 count) {
    while (count > 0) {
      if (AtEnd()) throw ShortRecord();
      const qint64 n = std::min<qint64>(count, pieces_[piece_].end - at_);
      at_ += n;
      count -= n;
    }
  }

  // `count` characters, 16-bit when `wide`; 8-bit ones through the code page. `optionBytes`:
  // each further piece starts with an option byte telling the width of its characters.
  QString Chars(unsigned count, bool wide, const CodePage& codePage, bool optionBytes) {
    QString text;
    QByteArray bytes;  // 8-bit characters waiting to be decoded together (GBK pairs may be split)
    auto flush = [&] {
      if (bytes.isEmpty()) return;
      text += codePage.Decode(bytes.constData(), bytes.size());
      bytes.clear();
    };
    unsigned done = 0;
    while (done < count) {
      if (at_ == pieces_[piece_].end) {
        if (piece_ + 1 >= pieces_.size()) throw ShortRecord();
        at_ = pieces_[++piece_].begin;
        if (optionBytes) wide = U8() & 1;
        continue;
      }
      const qsizetype room = pieces_[piece_].end - at_;
      const unsigned n = static_cast<unsigned>(std::min<qsizetype>(count - done, wide ? room / 2 : room));
      if (n == 0) throw ShortRecord();  // half a 16-bit character
      const char* from = reinterpret_cast<const char*>(data_ + at_);
      if (wide) {
        flush();
        const qsizetype old = text.size();
        text.resize(old + n);
        qFromLittleEndian<quint16>(from, n, text.data() + old);
      } else if (codePage.Latin1()) {
        if (text.isEmpty() && n == count) {
          at_ += n;
          return QString::fromLatin1(from, n);
        }
        text += QLatin1StringView(from, n);
      } else {
        bytes.append(from, n);
      }
      at_ += wide ? 2 * n : n;
      done += n;
    }
    flush();
    return text;
  }

 private:
  struct Piece {
    qsizetype begin;
    qsizetype end;
  };
  unsigned Word(qsizetype pos) const { return data_[pos] | (data_[pos + 1] << 8); }
  const unsigned char* data_;
  QVarLengthArray<Piece, 4> pieces_;  // most texts sit in one record
  qsizetype piece_ = 0;
  qsizetype at_ = 0;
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

ReadCell BooleanCell(bool value) {
  ReadCell cell;
  cell.kind = ReadKind::Boolean;
  cell.number = value;
  cell.text = value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  return cell;
}

ReadCell ErrorCell(unsigned code) {
  ReadCell cell;
  cell.kind = ReadKind::Error;
  cell.text = ErrorText(code);
  return cell;
}

// The workbook stream of a compound file: "Workbook" for BIFF8, "Book" for Excel 5.0/95.
QByteArray WorkbookStreamOf(const QString& path, qint64 maxBytes) {
  gsf_init();
  GError* error = nullptr;
  const QByteArray nativePath = QFile::encodeName(path);
  GsfInput* input = gsf_input_stdio_new(nativePath.constData(), &error);
  if (error) g_error_free(error);
  if (!input) throw XlsError(path, QStringLiteral("the workbook cannot be opened"));
  error = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(input, &error);
  if (error) g_error_free(error);
  g_object_unref(input);
  if (!ole) {
    // Excel 2.x-4.0 wrote the records straight into the file, without a compound file around them
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray head = file.read(4);
      if (head.size() == 4 && head[0] == 0x09 && (head[1] == 0x00 || head[1] == 0x02 || head[1] == 0x04))
        throw XlsError(path, QStringLiteral("an Excel 2.x-4.0 workbook, which cannot be read; save it as Excel 97-2003"));
    }
    throw XlsError(path, QStringLiteral("not an Excel 97-2003 workbook"));
  }
  GsfInput* stream = nullptr;
  for (const char* name : {"Workbook", "Book"}) {
    for (int i = 0; !stream && i < gsf_infile_num_children(ole); ++i) {
      const char* child = gsf_infile_name_by_index(ole, i);
      if (child && QByteArray(child).compare(name, Qt::CaseInsensitive) == 0) stream = gsf_infile_child_by_index(ole, i);
    }
  }
  if (!stream) {
    g_object_unref(ole);
    throw XlsError(path, QStringLiteral("the file holds no workbook"));
  }
  const gsf_off_t size = gsf_input_size(stream);
  QByteArray data;
  const bool fits = size <= maxBytes;
  if (fits) data.resize(static_cast<qsizetype>(size));
  const bool read = fits && (size == 0 || gsf_input_read(stream, size, reinterpret_cast<guint8*>(data.data())));
  g_object_unref(stream);
  g_object_unref(ole);
  if (!fits) throw XlsError(path, QStringLiteral("the workbook stream is larger than %1 bytes").arg(maxBytes));
  if (!read) throw XlsError(path, QStringLiteral("the workbook stream cannot be read (the file is truncated or damaged)"));
  return data;
}

class BiffReader {
 public:
  BiffReader(const QString& path, const QByteArray& data, const ReadLimits& limits)
      : path_(path), data_(reinterpret_cast<const unsigned char*>(data.constData())), size_(data.size()), limits_(limits) {}

  BookData Read() {
    ReadGlobals();
    BookData book(path_);
    for (const SheetEntry& entry : sheets_) {
      SheetData& sheet = book.AddSheet(entry.name);
      if (entry.worksheet) ReadSheet(entry.offset, sheet);  // chart, macro and module sheets hold no cells
      cells_ += sheet.CellCount();
    }
    return book;
  }

 private:
  struct SheetEntry {
    QString name;
    std::uint32_t offset = 0;
    bool worksheet = true;
  };
  struct XfFormat {
    QString code;  // empty for General
    int dateStyle = -1;
  };

  [[noreturn]] void Fail(const QString& message) const { throw XlsError(path_, message); }

  unsigned U8(qsizetype pos) const { return data_[pos]; }
  unsigned U16(qsizetype pos) const { return data_[pos] | (data_[pos + 1] << 8); }
  std::uint32_t U32(qsizetype pos) const { return U16(pos) | (static_cast<std::uint32_t>(U16(pos + 2)) << 16); }
  double F64(qsizetype pos) const {
    const std::uint64_t bits = U32(pos) | (static_cast<std::uint64_t>(U32(pos + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  }

  Record At(qsizetype pos) const {
    if (pos + 4 > size_) Fail(QStringLiteral("the workbook stream ends in the middle of a record (the file is truncated or damaged)"));
    Record record{U16(pos), pos + 4, U16(pos + 2)};
    if (record.Next() > size_)
      Fail(QStringLiteral("a record at byte %1 runs past the end of the workbook stream (the file is truncated or damaged)")
               .arg(pos));
    return record;
  }

  // A text with its length in `lengthBytes` bytes: in BIFF8 an option byte and 8- or 16-bit
  // characters, then the formatting runs and phonetic block of rich texts; in BIFF5 the bytes
  // of the code page.
  QString ReadText(Pieces& pieces, int lengthBytes) const {
    const unsigned count = lengthBytes == 1 ? pieces.U8() : pieces.U16();
    if (!biff8_) return pieces.Chars(count, false, codePage_, false);
    const unsigned options = pieces.U8();
    const unsigned runs = options & 0x08 ? pieces.U16() : 0;
    const std::uint32_t phonetic = options & 0x04 ? pieces.U32() : 0;
    QString text = pieces.Chars(count, options & 0x01, codePage_, true);
    pieces.Skip(4LL * runs);
    pieces.Skip(phonetic);
    return text;
  }

  // The text of a record starting at `offset` in its body, going on into CONTINUE records.
  QString TextOf(const Record& record, unsigned offset, int lengthBytes, const char* what) const {
    Pieces pieces(data_, size_, record);
    try {
      pieces.Skip(offset);
      return ReadText(pieces, lengthBytes);
    } catch (const ShortRecord&) {
      Fail(QStringLiteral("the text of a %1 record at byte %2 is cut off (the file is damaged)")
               .arg(QLatin1String(what))
               .arg(record.body - 4));
    }
  }

  void ReadGlobals() {
    const Record bof = At(0);
    if (bof.type != kBof || bof.length < 4) {
      if ((bof.type & 0xF9FF) == 0x0009)  // BOF of Excel 2.x-4.0
        Fail(QStringLiteral("an Excel 2.x-4.0 workbook, which cannot be read; save it as Excel 97-2003"));
      Fail(QStringLiteral("the workbook stream does not start with a beginning-of-file record (damaged file)"));
    }
    const unsigned version = U16(bof.body);
    if (version == 0x0600)
      biff8_ = true;
    else if (version == 0x0500)
      biff8_ = false;
    else
      Fail(QStringLiteral("an unknown workbook version (0x%1); save it as Excel 97-2003").arg(version, 4, 16, QLatin1Char('0')));
    if (U16(bof.body + 2) != 0x0005) Fail(QStringLiteral("the workbook stream does not start with the workbook globals"));

    std::vector<Record> sheetRecords;
    std::vector<Record> formatRecords;
    std::vector<int> xfFormats;
    Record sst;
    bool hasSst = false;
    unsigned codePage = biff8_ ? 1200 : 1252;
    qsizetype pos = bof.Next();
    for (;;) {
      if (pos >= size_) Fail(QStringLiteral("the workbook stream ends before the end of its globals (the file is truncated)"));
      const Record r = At(pos);
      pos = r.Next();
      if (r.type == kEof) break;
      switch (r.type) {
        case kFilePass: Fail(QStringLiteral("the workbook is protected by a password"));
        case kCodePage:
          if (r.length >= 2) codePage = U16(r.body);
          break;
        case kDateMode:
          if (r.length >= 2) date1904_ = U16(r.body) == 1;
          break;
        case kBoundSheet:
          if (r.length < 8) Fail(QStringLiteral("a sheet entry at byte %1 is too short (damaged file)").arg(r.body - 4));
          sheetRecords.push_back(r);
          break;
        case kFormat:
          if (r.length >= 3) formatRecords.push_back(r);
          break;
        case kXf:
          if (r.length >= 4) xfFormats.push_back(static_cast<int>(U16(r.body + 2)));
          break;
        case kSst:
          if (r.length < 8) Fail(QStringLiteral("the shared text table is too short (damaged file)"));
          sst = r;
          hasSst = true;
          break;
        default:
          break;
      }
    }
    if (!codePage_.Set(codePage, biff8_))
      Fail(QStringLiteral("the workbook's code page %1 cannot be converted").arg(codePage));

    for (const Record& r : sheetRecords) {
      SheetEntry entry;
      entry.offset = U32(r.body);
      entry.worksheet = U8(r.body + 5) == 0;
      entry.name = TextOf(r, 6, 1, "sheet entry");
      sheets_.push_back(entry);
    }
    QHash<int, QString> formats;
    for (const Record& r : formatRecords) formats.insert(static_cast<int>(U16(r.body)), TextOf(r, 2, biff8_ ? 2 : 1, "number format"));
    xfFormats_.reserve(xfFormats.size());
    for (const int id : xfFormats) {
      XfFormat format;
      format.code = formats.contains(id) ? formats.value(id) : BuiltInFormatCode(id);
      if (format.code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) format.code.clear();
      format.dateStyle = format.code.isEmpty() ? -1 : DateStyleOfFormat(format.code);
      xfFormats_.push_back(format);
    }
    if (hasSst) ReadSharedTexts(sst);
  }

  void ReadSharedTexts(const Record& record) {
    Pieces pieces(data_, size_, record);
    pieces.Skip(4);
    const std::uint32_t count = pieces.U32();
    if (count > limits_.maxSharedStrings)
      Fail(QStringLiteral("the workbook has too many shared texts (%1, at most %2 are read)").arg(count).arg(limits_.maxSharedStrings));
    sst_.reserve(std::min<qsizetype>(count, pieces.Left() / 3 + 1));
    for (std::uint32_t i = 0; i < count; ++i) {
      // a table that holds fewer texts than it declares is read as far as it goes; a cell that
      // refers past its end is refused
      if (pieces.AtEnd()) break;
      try {
        sst_.append(ReadText(pieces, 2));
      } catch (const ShortRecord&) {
        Fail(QStringLiteral("the shared text table is cut off in text %1 of %2 (the file is truncated or damaged)")
                 .arg(i + 1)
                 .arg(count));
      }
    }
  }

  void ReadSheet(std::uint32_t offset, SheetData& sheet) {
    sheet_ = &sheet;
    qsizetype end = size_;  // where the next sheet begins
    for (const SheetEntry& other : sheets_)
      if (other.offset > offset) end = std::min<qsizetype>(end, other.offset);
    if (static_cast<qint64>(offset) + 4 > size_)
      Fail(QStringLiteral("sheet \"%1\" lies beyond the end of the workbook stream (the file is truncated or damaged)")
               .arg(sheet.Name()));
    const Record bof = At(offset);
    if (bof.type != kBof || bof.length < 4)
      Fail(QStringLiteral("sheet \"%1\" does not start where the workbook says (damaged file)").arg(sheet.Name()));
    const unsigned kind = U16(bof.body + 2);
    if (kind == 0x0005) Fail(QStringLiteral("sheet \"%1\" does not start where the workbook says (damaged file)").arg(sheet.Name()));
    if (kind != 0x0010) return;  // a chart, macro or module sheet

    int depth = 1;
    bool pendingString = false;  // a formula's text result follows in a STRING record
    unsigned pendingRow = 0, pendingCol = 0;
    qsizetype pos = bof.Next();
    while (depth > 0) {
      if (pos >= size_)
        Fail(QStringLiteral("sheet \"%1\" ends before its end record (the file is truncated)").arg(sheet.Name()));
      const Record r = At(pos);
      pos = r.Next();
      if (r.type == kBof) {
        ++depth;  // an embedded chart: its records are no cells of the sheet
        continue;
      }
      if (r.type == kEof) {
        --depth;
        continue;
      }
      if (depth > 1) continue;
      if (pendingString && r.type != kString && r.type != kShrFmla && r.type != kArray && r.type != kTable)
        pendingString = false;
      switch (r.type) {
        case kNumber:
          Need(r, 14);
          PutNumber(U16(r.body), U16(r.body + 2), U16(r.body + 4), F64(r.body + 6));
          break;
        case kRk:
          Need(r, 10);
          PutNumber(U16(r.body), U16(r.body + 2), U16(r.body + 4), RkValue(U32(r.body + 6)));
          break;
        case kMulRk: {
          Need(r, 12);
          const unsigned row = U16(r.body);
          const unsigned first = U16(r.body + 2);
          const unsigned count = (r.length - 6) / 6;  // the last column closes the record
          Position(row, first + count - 1);
          for (unsigned i = 0; i < count; ++i)
            PutNumber(row, first + i, U16(r.body + 4 + 6 * i), RkValue(U32(r.body + 6 + 6 * i)));
          break;
        }
        case kLabelSst: {
          Need(r, 10);
          const std::uint32_t index = U32(r.body + 6);
          if (index >= static_cast<std::uint32_t>(sst_.size()))
            Fail(QStringLiteral("sheet \"%1\": a cell refers to shared text %2, but the table holds %3")
                     .arg(sheet.Name())
                     .arg(index)
                     .arg(sst_.size()));
          PutText(U16(r.body), U16(r.body + 2), sst_[index]);
          break;
        }
        case kLabel:
        case kRString:
          Need(r, biff8_ ? 9 : 8);
          PutText(U16(r.body), U16(r.body + 2), TextOf(r, 6, 2, "text cell"));
          break;
        case kBoolErr:
          Need(r, 8);
          Put(U16(r.body), U16(r.body + 2), U8(r.body + 7) ? ErrorCell(U8(r.body + 6)) : BooleanCell(U8(r.body + 6) != 0));
          break;
        case kFormula: {
          Need(r, 20);
          const unsigned row = U16(r.body);
          const unsigned col = U16(r.body + 2);
          if (U16(r.body + 12) != 0xFFFF) {
            PutNumber(row, col, U16(r.body + 4), F64(r.body + 6));
            break;
          }
          switch (U8(r.body + 6)) {
            case 0:
              Position(row, col);
              pendingString = true;
              pendingRow = row;
              pendingCol = col;
              break;
            case 1: Put(row, col, BooleanCell(U8(r.body + 8) != 0)); break;
            case 2: Put(row, col, ErrorCell(U8(r.body + 8))); break;
            default: break;  // an empty text
          }
          break;
        }
        case kString:
          if (pendingString) {
            Need(r, biff8_ ? 3 : 2);
            PutText(pendingRow, pendingCol, TextOf(r, 0, 2, "formula text"));
            pendingString = false;
          }
          break;
        case kDimensions:
          // only a hint: cells outside it are read all the same, and a sheet cannot hold more
          // cells than its records have room for
          if (r.length >= (biff8_ ? 10u : 8u) && sheet.CellCount() == 0) {
            const qint64 rows = biff8_ ? static_cast<qint64>(U32(r.body + 4)) - U32(r.body) : qint64(U16(r.body + 2)) - U16(r.body);
            const qint64 cols = biff8_ ? qint64(U16(r.body + 10)) - U16(r.body + 8) : qint64(U16(r.body + 6)) - U16(r.body + 4);
            const qint64 room = (end - pos) / 10;
            if (rows > 0 && cols > 0) sheet.Reserve(std::min({rows * cols, room, limits_.maxSheetCells}));
          }
          break;
        case kMergedCells: {
          Need(r, 2);
          const unsigned count = std::min<unsigned>(U16(r.body), (r.length - 2) / 8);
          for (unsigned i = 0; i < count; ++i) {
            const qsizetype p = r.body + 2 + 8 * i;
            sheet.AddMerged(CellRange{static_cast<int>(U16(p)), static_cast<int>(U16(p + 4)), static_cast<int>(U16(p + 2)),
                                      static_cast<int>(U16(p + 6))});
          }
          break;
        }
        default:
          break;
      }
    }
    sheet_ = nullptr;
  }

  void Need(const Record& r, unsigned length) const {
    if (r.length < length)
      Fail(QStringLiteral("sheet \"%1\": a cell record (type 0x%2) at byte %3 is too short (damaged file)")
               .arg(sheet_->Name())
               .arg(r.type, 4, 16, QLatin1Char('0'))
               .arg(r.body - 4));
  }

  // Rows have 16 bits in the record and always fit; columns end with IV.
  void Position(unsigned row, unsigned col) const {
    if (col >= kSheetColumns)
      Fail(QStringLiteral("sheet \"%1\": a cell at row %2, column %3 lies outside the 65536 rows and 256 columns of a sheet (damaged file)")
               .arg(sheet_->Name())
               .arg(row + 1)
               .arg(col + 1));
  }

  void Put(unsigned row, unsigned col, ReadCell cell) {
    Position(row, col);
    sheet_->Put(static_cast<int>(row), static_cast<int>(col), std::move(cell));
    const qint64 inSheet = sheet_->CellCount();
    if (inSheet > limits_.maxSheetCells)
      Fail(QStringLiteral("sheet \"%1\" holds too many cells (more than %2)").arg(sheet_->Name()).arg(limits_.maxSheetCells));
    if (cells_ + inSheet > limits_.maxCells)
      Fail(QStringLiteral("the workbook holds too many cells (more than %1)").arg(limits_.maxCells));
  }

  void PutText(unsigned row, unsigned col, const QString& text) {
    if (text.isEmpty()) {
      Position(row, col);
      return;
    }
    ReadCell cell;
    cell.kind = ReadKind::Text;
    cell.text = text;
    Put(row, col, std::move(cell));
  }

  // A number's kind and texts follow its cell's number format.
  void PutNumber(unsigned row, unsigned col, unsigned xf, double value) {
    if (!std::isfinite(value)) {
      Put(row, col, ErrorCell(0x24));
      return;
    }
    ReadCell cell;
    cell.kind = ReadKind::Number;
    cell.number = value;
    const XfFormat* format = xf < xfFormats_.size() ? &xfFormats_[xf] : nullptr;
    if (format && format->dateStyle >= 0 && value >= 0) {
      if (date1904_) cell.number += 1462;
      cell.kind = ReadKind::Date;
      cell.text = SerialDateText(cell.number, static_cast<DateStyle>(format->dateStyle));
    } else {
      cell.text = GeneralNumberText(value);
    }
    if (format && !format->code.isEmpty()) cell.shown = FormatNumber(cell.number, format->code);
    Put(row, col, std::move(cell));
  }

  QString path_;
  const unsigned char* data_;
  qsizetype size_;
  const ReadLimits& limits_;
  bool biff8_ = true;
  bool date1904_ = false;
  CodePage codePage_;
  std::vector<SheetEntry> sheets_;
  std::vector<XfFormat> xfFormats_;
  QList<QString> sst_;
  SheetData* sheet_ = nullptr;
  qint64 cells_ = 0;  // in the sheets read before
};

}  // namespace

BookData ReadXls(const QString& path, const ReadLimits& limits) {
  if (!QFile::exists(path)) throw XlsError(path, QStringLiteral("the workbook does not exist"));
  const QByteArray stream = WorkbookStreamOf(path, limits.maxEntryBytes);
  return BiffReader(path, stream, limits).Read();
}

}  // namespace xls
