// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5/BIFF7) workbooks, read from the workbook stream
// of their compound file: sheets, cell values with their number formats, cached formula results
// and merged areas; for the writer's read-existing path also the layout (XlsLayout.h).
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
#include "platform/xls/XlsLayout.h"

namespace xls {

namespace {

// Loads the workbook stream of a compound file into memory and walks its records, each a 16-bit
// type, a 16-bit length and a body. The globals come first: they give the text encoding, sheet
// offsets, number formats by XF index and shared texts. The sheets follow from their offsets, and
// their cells refer to those tables by index, so the order cannot be swapped. Pieces joins a
// record with its CONTINUE records for texts, and the Put methods check the position, store a
// value and apply the limits. When a BookLayout is given, the same walk fills it too. Damage to
// values ends in an XlsError, while unusable layout details are mostly left at their defaults.
enum RecordType : unsigned {
  kFormula = 0x0006,
  kEof = 0x000A,
  kHeader = 0x0014,
  kFooter = 0x0015,
  kName = 0x0018,
  kHPageBreaks = 0x001B,
  kDateMode = 0x0022,
  kLeftMargin = 0x0026,  // right, top and bottom follow
  kBottomMargin = 0x0029,
  kFilePass = 0x002F,
  kFont = 0x0031,
  kContinue = 0x003C,
  kCodePage = 0x0042,
  kDefColWidth = 0x0055,
  kColInfo = 0x007D,
  kBoundSheet = 0x0085,
  kPalette = 0x0092,
  kStandardWidth = 0x0099,
  kSetup = 0x00A1,
  kMulRk = 0x00BD,
  kMulBlank = 0x00BE,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kMergedCells = 0x00E5,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kDimensions = 0x0200,
  kBlank = 0x0201,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRow = 0x0208,
  kArray = 0x0221,
  kTable = 0x0236,
  kRk = 0x027E,
  kFormat = 0x041E,
  kShrFmla = 0x04BC,
  kBof = 0x0809,
};

// SheetLayout::Key keeps the column in its low 8 bits, so a column must be below this bound before
// a key is made. Key(1, 256) would equal Key(1, 0), and one cell would take the other's format.
constexpr unsigned kSheetColumns = 256;
// Built with the same formula as the default width in ReadSheet, characters * 256 + 160, so that
// equal widths compare equal there and in the COLINFO case.
constexpr int kWriterColumnWidth = kDefaultColumnWidth * 256 + 160;  // the writer's default column

// Bytes of a record ran out before its contents did.
struct ShortRecord {};

// Texts stored as 8-bit bytes: Latin-1 in BIFF8 (the high byte left out), the workbook's code
// page in BIFF5. Some other programs write BIFF8 with GBK bytes and code page 936.
class CodePage {
 public:
  // False when the code page is one this system cannot convert.
  bool Set(unsigned codePage, bool biff8) {
    codePage_ = codePage;
    // A BIFF8 workbook declaring 1252 still counts as Latin-1, because its 8-bit texts are UTF-16
    // with a zero high byte; only 936 overrides that. A BIFF5 workbook declaring 1252 goes through
    // the converter instead.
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

// Holds offsets into the stream, not a copy, so ReadGlobals can keep records in lists and decode
// them later. The header lies in the 4 bytes before the body, which is why messages give body - 4
// as the record's place.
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
  // The first record must have passed At, since its bounds are taken as they are. A CONTINUE
  // record that does not fit in the stream is left out, and a text needing its bytes then ends in
  // ShortRecord.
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

  // Not a plain query: it steps to the next piece when the current one is used up, looping because
  // a CONTINUE record may be empty. When it returns false, at least one byte can be read at at_.
  // It does not consume an option byte; Chars does that itself.
  bool AtEnd() {
    while (at_ == pieces_[piece_].end && piece_ + 1 < pieces_.size()) at_ = pieces_[++piece_].begin;
    return at_ == pieces_[piece_].end;
  }
  // Counts option bytes at the start of later pieces as well, so for characters it is an upper
  // bound. ReadSharedTexts uses it only to size a reservation.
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
  // Takes 64 bits because a phonetic block's size is a full 32-bit number. Stopping exactly at the
  // end is allowed; one byte more throws. Piece boundaries are crossed without looking for an
  // option byte, as formatting runs and phonetic data have none.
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
      // The boundary is handled here and not by AtEnd, since the option byte has to be read at the
      // crossing. A text whose last character closes a piece leaves the loop first, so the next
      // piece is not searched for an option byte that belongs to nothing.
      if (at_ == pieces_[piece_].end) {
        if (piece_ + 1 >= pieces_.size()) throw ShortRecord();
        at_ = pieces_[++piece_].begin;
        if (optionBytes) wide = U8() & 1;
        continue;
      }
      const qsizetype room = pieces_[piece_].end - at_;
      // Counts characters, not bytes. With 10 wide characters to go and 7 bytes of room, n is 3
      // and uses 6 bytes; the next pass finds 1 byte, gets n = 0 and throws instead of looping
      // forever.
      const unsigned n = static_cast<unsigned>(std::min<qsizetype>(count - done, wide ? room / 2 : room));
      if (n == 0) throw ShortRecord();  // half a 16-bit character
      const char* from = reinterpret_cast<const char*>(data_ + at_);
      if (wide) {
        // Pending 8-bit bytes come before these characters, so they must be decoded and appended
        // first to keep the text in order.
        flush();
        const qsizetype old = text.size();
        text.resize(old + n);
        // Copes with a source at an odd address and with the byte order of the machine, neither of
        // which a plain cast to 16-bit units would.
        qFromLittleEndian<quint16>(from, n, text.data() + old);
      } else if (codePage.Latin1()) {
        // The usual case of a text lying whole in one piece, made in a single step. It returns
        // past the advance at the end of the loop, so it has to move at_ itself.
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
  // Reads without a bounds check; the constructor makes sure that 4 header bytes are there before
  // calling it.
  unsigned Word(qsizetype pos) const { return data_[pos] | (data_[pos + 1] << 8); }
  const unsigned char* data_;
  QVarLengthArray<Piece, 4> pieces_;  // most texts sit in one record
  qsizetype piece_ = 0;
  qsizetype at_ = 0;
};

// Unpacks a number squeezed into 32 bits. Bit 1 says the upper 30 bits are a signed integer,
// otherwise they are the top of a double whose other bits are zero; bit 0 says to divide by 100.
// So 0x1EF is 123 with both bits set and gives 1.23, while 0x3FF00000 gives 1.0.
double RkValue(std::uint32_t rk) {
  double value;
  if (rk & 2) {
    // The cast to a signed type comes before the shift so that the sign is kept: 0xFFFFFFFE
    // becomes -1, not a large positive number.
    value = static_cast<std::int32_t>(rk) >> 2;
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, 8);
  }
  return rk & 1 ? value / 100 : value;
}

// A code outside the list also becomes #N/A, so an error cell does not turn up without a text.
// PutNumber passes 0x24 for values that are not finite.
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

// A fill as the model holds it: a solid fill keeps its palette index; any other pattern becomes
// the palette colour nearest to its two colours mixed in the pattern's proportion.
int FillColorOf(unsigned pattern, unsigned fore, unsigned back, const Palette& palette) {
  // the share of the foreground colour in each pattern
  static constexpr double kShare[19] = {0,    1,    0.5,  0.75, 0.25, 0.5,    0.5,   0.5,   0.5,   0.5,
                                        0.75, 0.25, 0.25, 0.25, 0.25, 0.4375, 0.375, 0.125, 0.0625};
  // Pattern 0 is no fill. The upper bound also protects kShare, because the pattern comes from 6
  // bits of the XF and can be as high as 63.
  if (pattern == 0 || pattern > 18) return kAutoColor;
  // A solid fill in a system colour does not stop here. It goes on with a share of 1, so the mix
  // is the foreground alone, and takes the palette entry nearest to it.
  if (pattern == 1 && fore < kAutoColor) return static_cast<int>(fore);
  // indexes beyond the palette are system colours: window text and window background
  const QRgb f = fore < kAutoColor ? palette.Color(static_cast<int>(fore)) : qRgb(0, 0, 0);
  const QRgb b = back < kAutoColor ? palette.Color(static_cast<int>(back)) : qRgb(255, 255, 255);
  const double share = kShare[pattern];
  // Works on one colour channel. Pattern 17 in black on white has a share of 0.125: 0 * 0.125 +
  // 255 * 0.875 = 223.125, so each channel becomes 223.
  auto mix = [share](int a, int c) { return static_cast<int>(std::lround(a * share + c * (1 - share))); };
  return palette.NearestIndex(qRgb(mix(qRed(f), qRed(b)), mix(qGreen(f), qGreen(b)), mix(qBlue(f), qBlue(b))));
}

// The workbook stream of a compound file: "Workbook" for BIFF8, "Book" for Excel 5.0/95.
QByteArray WorkbookStreamOf(const QString& path, qint64 maxBytes) {
  gsf_init();
  GError* error = nullptr;
  const QByteArray nativePath = QFile::encodeName(path);
  GsfInput* input = gsf_input_stdio_new(nativePath.constData(), &error);
  if (error) g_error_free(error);
  if (!input) throw XlsError(path, QStringLiteral("the workbook cannot be opened"), XlsFault::Other);
  error = nullptr;
  GsfInfile* ole = gsf_infile_msole_new(input, &error);
  if (error) g_error_free(error);
  // The compound file object keeps its own reference to the input, so this one is given up whether
  // or not opening succeeded.
  g_object_unref(input);
  if (!ole) {
    // Excel 2.x-4.0 wrote the records straight into the file, without a compound file around them
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      // The file starts directly with a BOF record in these versions, of type 0x0009, 0x0209 or
      // 0x0409, low byte first. A file too short or not readable here falls through to the general
      // message.
      const QByteArray head = file.read(4);
      if (head.size() == 4 && head[0] == 0x09 && (head[1] == 0x00 || head[1] == 0x02 || head[1] == 0x04))
        throw XlsError(path, QStringLiteral("an Excel 2.x-4.0 workbook, which cannot be read; save it as Excel 97-2003"),
                       XlsFault::Unsupported);
    }
    throw XlsError(path, QStringLiteral("not an Excel 97-2003 workbook"), XlsFault::NotWorkbook);
  }
  GsfInput* stream = nullptr;
  // The order decides for a file that holds both streams: the BIFF8 one is found first, and the
  // test of stream in the inner loop then keeps the second name from replacing it. Names are
  // compared without regard to case.
  for (const char* name : {"Workbook", "Book"}) {
    for (int i = 0; !stream && i < gsf_infile_num_children(ole); ++i) {
      const char* child = gsf_infile_name_by_index(ole, i);
      if (child && QByteArray(child).compare(name, Qt::CaseInsensitive) == 0) stream = gsf_infile_child_by_index(ole, i);
    }
  }
  if (!stream) {
    g_object_unref(ole);
    throw XlsError(path, QStringLiteral("the file holds no workbook"), XlsFault::NotWorkbook);
  }
  const gsf_off_t size = gsf_input_size(stream);
  QByteArray data;
  // Compared before the buffer is made, so an oversized stream costs no memory. An empty stream
  // counts as read; ReadGlobals refuses it at its first record.
  const bool fits = size <= maxBytes;
  if (fits) data.resize(static_cast<qsizetype>(size));
  const bool read = fits && (size == 0 || gsf_input_read(stream, size, reinterpret_cast<guint8*>(data.data())));
  // Both references are released before the checks below, since a throw would otherwise leave them
  // held.
  g_object_unref(stream);
  g_object_unref(ole);
  if (!fits)
    throw XlsError(path, QStringLiteral("the workbook stream is larger than %1 bytes").arg(maxBytes), XlsFault::TooLarge);
  if (!read)
    throw XlsError(path, QStringLiteral("the workbook stream cannot be read (the file is truncated or damaged)"),
                   XlsFault::Damaged);
  return data;
}

// Made for a single Read: the sheet and title lists are only appended to. It keeps a pointer into
// the stream's bytes and a reference to the limits, so the caller must hold both until Read
// returns.
class BiffReader {
 public:
  BiffReader(const QString& path, const QByteArray& data, const ReadLimits& limits, BookLayout* layout = nullptr)
      : path_(path),
        data_(reinterpret_cast<const unsigned char*>(data.constData())),
        size_(data.size()),
        limits_(limits),
        layout_(layout) {}

  BookData Read() {
    // Must finish before the first sheet, which needs the version, the code page, the formats and
    // the shared texts. It also collects the print titles, which can be handed out only now that
    // the number of sheets is known.
    ReadGlobals();
    BookData book(path_);
    book.SetShared(shared_);
    if (layout_) {
      // Sized once, before pointers to its elements are taken for sheetLayout_. Charts and macro
      // sheets get an entry as well, so index i means the same sheet here, in sheets_ and in the
      // book.
      layout_->sheets.assign(sheets_.size(), SheetLayout());
      for (const PrintTitles& titles : titles_) {
        if (titles.sheet >= layout_->sheets.size()) continue;
        layout_->sheets[titles.sheet].print.titleFirstRow = titles.firstRow;
        layout_->sheets[titles.sheet].print.titleLastRow = titles.lastRow;
      }
    }
    for (size_t i = 0; i < sheets_.size(); ++i) {
      const SheetEntry& entry = sheets_[i];
      SheetData& sheet = book.AddSheet(entry.name);
      sheetLayout_ = layout_ ? &layout_->sheets[i] : nullptr;
      if (entry.worksheet) ReadSheet(entry.offset, sheet);  // chart, macro and module sheets hold no cells
      // Added after the sheet is read. Counted and NoteXf add the current sheet's own count to
      // these totals, so adding it earlier would count its cells twice.
      cells_ += sheet.CellCount();
      if (sheetLayout_) layoutCells_ += sheetLayout_->cellXf.size();
      sheetLayout_ = nullptr;
    }
    return book;
  }

 private:
  struct SheetEntry {
    QString name;
    std::uint32_t offset = 0;
    bool worksheet = true;
  };
  // One print-title area waiting for its sheet's layout; sheet counts from 0. Should a sheet have
  // several, Read applies them in turn and the last one stays.
  struct PrintTitles {
    size_t sheet = 0;
    int firstRow = 0;
    int lastRow = 0;
  };

  // Most faults met inside the workbook stream are damage.
  [[noreturn]] void Fail(const QString& message, XlsFault fault = XlsFault::Damaged) const {
    throw XlsError(path_, message, fault);
  }

  // These readers check no bounds. The callers rely on At for the record lying inside the stream,
  // and on their own test of r.length for the field lying inside the record.
  unsigned U8(qsizetype pos) const { return data_[pos]; }
  unsigned U16(qsizetype pos) const { return data_[pos] | (data_[pos + 1] << 8); }
  std::uint32_t U32(qsizetype pos) const { return U16(pos) | (static_cast<std::uint32_t>(U16(pos + 2)) << 16); }
  // Builds the bits from single bytes, so neither alignment nor the machine's byte order matters.
  // The result may be NaN or infinite; PutNumber and Margin deal with that.
  double F64(qsizetype pos) const {
    const std::uint64_t bits = U32(pos) | (static_cast<std::uint64_t>(U32(pos + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
  }

  // Each step of the record walks goes through here. It first makes sure of the 4 header bytes,
  // then of the whole body, so a record it returns can be read up to its length.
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
    // The option bits decide which fields stand before the characters. With options 0x0D the run
    // count (2 bytes) and the phonetic size (4 bytes) come first, then 16-bit characters, then 4
    // bytes per run and the phonetic block.
    const unsigned runs = options & 0x08 ? pieces.U16() : 0;
    const std::uint32_t phonetic = options & 0x04 ? pieces.U32() : 0;
    QString text = pieces.Chars(count, options & 0x01, codePage_, true);
    // The runs and the phonetic block are not used, but must be passed over: in the shared text
    // table the next text starts right after them.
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

  // As TextOf, false for a text that is cut off: the layout does without it.
  bool TryTextOf(const Record& record, unsigned offset, int lengthBytes, QString* text) const {
    Pieces pieces(data_, size_, record);
    try {
      pieces.Skip(offset);
      *text = ReadText(pieces, lengthBytes);
      return true;
    } catch (const ShortRecord&) {
      // The caller's text is unchanged here, because the assignment happens only once ReadText has
      // returned.
      return false;
    }
  }

  Font FontOf(const Record& r) const {
    Font font;
    // A short record yields the default font and still takes its place in the list, so the font
    // indexes of the XFs after it do not shift.
    if (r.length < 14) return font;
    const unsigned twips = U16(r.body);
    // Accepts 1 to 409 points and keeps the default size otherwise. 210 twips give 10.5 points.
    if (twips >= 20 && twips <= 409 * 20) font.size = twips / 20.0;
    const unsigned flags = U16(r.body + 2);
    font.italic = flags & 0x02;
    font.strikeOut = flags & 0x08;
    const unsigned color = U16(r.body + 4);
    font.color = color < kAutoColor ? static_cast<int>(color) : kAutoColor;
    font.bold = U16(r.body + 6) >= 600;
    font.underline = U8(r.body + 10) != 0;
    font.charset = static_cast<std::uint8_t>(U8(r.body + 12));
    QString name;
    if (r.length > 14 && TryTextOf(r, 14, 1, &name)) {
      const qsizetype nul = name.indexOf(QChar(0));
      if (nul >= 0) name.truncate(nul);
      // A name that is blank or has broken surrogate pairs is not taken over; the default face
      // stays.
      if (!name.trimmed().isEmpty() && name.isValidUtf16()) font.name = name;
    }
    return font;
  }

  // A cell XF in the model's terms; `fonts` in record order, `code` its number format.
  CellFormat FormatOf(const Record& r, const std::vector<Font>& fonts, const QString& code) const {
    CellFormat format;
    if (r.length < 4) return format;
    format.numberFormat = code;
    const unsigned font = U16(r.body);
    // Index 3 is the fourth record and index 5 the fifth. Index 4, or one past the list, takes the
    // first font, and with no fonts in the file the format keeps its default one.
    const unsigned record = font < 4 ? font : font - 1;  // font index 4 does not exist
    if (font != 4 && record < fonts.size())
      format.font = fonts[record];
    else if (!fonts.empty())
      format.font = fonts.front();
    // A record of 4 to 19 bytes still gives its font and number format; alignment, borders and
    // fill keep their defaults.
    if (r.length < 20) return format;
    static constexpr HAlign kHAlign[8] = {HAlign::General, HAlign::Left, HAlign::Center, HAlign::Right,
                                          HAlign::Fill,    HAlign::Justify,
                                          HAlign::Center,   // centred across the selection
                                          HAlign::Justify}; // distributed
    const unsigned align = U8(r.body + 6);
    format.hAlign = kHAlign[align & 0x07];
    const unsigned vAlign = (align >> 4) & 0x07;
    // The cast needs the first four VAlign values to stand in the file's order, 0 to 3. As an
    // example, an alignment byte of 0x1A is horizontal 2, the wrap bit, and vertical 1.
    format.vAlign = vAlign <= 3 ? static_cast<VAlign>(vAlign) : vAlign == 4 ? VAlign::Justify : VAlign::Bottom;
    format.wrap = align & 0x08;
    const std::uint32_t border = U32(r.body + 10);
    const std::uint32_t more = U32(r.body + 14);
    // Four bits per side hold the line style, and a style other than 0 means the side is drawn:
    // 0x1100 draws top and bottom.
    format.borderLeft = border & 0x000F;
    format.borderRight = border & 0x00F0;
    format.borderTop = border & 0x0F00;
    format.borderBottom = border & 0xF000;
    // Needs both the direction bit and a line style; the bit alone, with style 0, draws nothing.
    format.diagonalUp = (border & 0x80000000u) && ((more >> 21) & 0x0F) != 0;
    // Two 7-bit indexes share this field: 0x208D is foreground 13 and background 65. The palette
    // they are looked up in must be complete, which holds because formats are built after the walk
    // through the globals.
    const unsigned colors = U16(r.body + 18);
    format.fillColor = FillColorOf(more >> 26, colors & 0x7F, (colors >> 7) & 0x7F, layout_->palette);
    return format;
  }

  void ReadPalette(const Record& r) {
    if (r.length < 2) return;
    // The smallest of the declared count, the entries the record has room for and the size of the
    // palette. A body of 226 bytes has room for (226 - 2) / 4 = 56 entries; the fourth byte of an
    // entry is not used.
    const unsigned count = std::min<unsigned>({U16(r.body), (r.length - 2) / 4u, static_cast<unsigned>(kPaletteSize)});
    for (unsigned i = 0; i < count; ++i) {
      const qsizetype p = r.body + 2 + 4 * i;
      layout_->palette.SetColor(kFirstPaletteIndex + static_cast<int>(i), qRgb(U8(p), U8(p + 1), U8(p + 2)));
    }
  }

  // The built-in name Print_Titles of a sheet: its whole-row areas are the print-title rows.
  void ReadPrintTitles(const Record& r) {
    // Reads the built-in flag from the options. The 16 bytes are 14 of fixed fields, the option
    // byte of the name and its single character.
    if (r.length < 16 || !(U16(r.body) & 0x0020)) return;
    const unsigned nameLength = U8(r.body + 3);
    const unsigned formulaLength = U16(r.body + 4);
    const unsigned itab = U16(r.body + 8);
    if (nameLength != 1 || itab == 0) return;  // a name for the whole book is no sheet's titles
    const bool wide = U8(r.body + 14) & 1;
    const unsigned nameEnd = wide ? 17 : 16;
    // A built-in name is stored as one character code, 0x07 for the print titles. A 16-bit
    // character takes a byte more, hence the second length check before it is read.
    if (r.length < nameEnd || (wide ? U16(r.body + 15) : U8(r.body + 15)) != 0x07) return;
    qsizetype p = r.body + nameEnd;
    // The formula is cut to the record, so a declared length that is too large does not lead the
    // loop into the next record.
    const qsizetype end = std::min<qsizetype>(r.Next(), p + formulaLength);
    while (p < end) {
      const unsigned token = U8(p);
      if (token == 0x29 && p + 3 <= end) {  // a list of areas follows
        p += 3;
      } else if (token == 0x10) {           // between two areas of the list
        ++p;
      } else if ((token == 0x3B || token == 0x5B || token == 0x7B) && p + 11 <= end) {
        const unsigned firstRow = U16(p + 3);
        const unsigned lastRow = U16(p + 5);
        const unsigned firstCol = U16(p + 7) & 0x3FFF;
        const unsigned lastCol = U16(p + 9) & 0x3FFF;
        // The mask has removed the two flag bits above the column number. An area across all 256
        // columns gives title rows; title columns such as A:B end at column 1 and are passed over.
        if (firstCol == 0 && lastCol >= 0xFF && firstRow <= lastRow)
          titles_.push_back({itab - 1u, static_cast<int>(firstRow), static_cast<int>(lastRow)});
        p += 11;
      } else {
        // The length of other tokens is not known here, so the next one could not be found. Areas
        // collected before this point are kept.
        break;
      }
    }
  }

  void ReadGlobals() {
    const Record bof = At(0);
    if (bof.type != kBof || bof.length < 4) {
      // The mask clears bits 9 and 10, so that 0x0009, 0x0209 and 0x0409 all match.
      if ((bof.type & 0xF9FF) == 0x0009)  // BOF of Excel 2.x-4.0
        Fail(QStringLiteral("an Excel 2.x-4.0 workbook, which cannot be read; save it as Excel 97-2003"),
             XlsFault::Unsupported);
      Fail(QStringLiteral("the workbook stream does not start with a beginning-of-file record (damaged file)"));
    }
    const unsigned version = U16(bof.body);
    if (version == 0x0600)
      biff8_ = true;
    else if (version == 0x0500)
      biff8_ = false;
    else
      Fail(QStringLiteral("an unknown workbook version (0x%1); save it as Excel 97-2003").arg(version, 4, 16, QLatin1Char('0')),
           XlsFault::Unsupported);
    if (U16(bof.body + 2) != 0x0005) Fail(QStringLiteral("the workbook stream does not start with the workbook globals"));

    // The walk mostly collects records and decodes their texts afterwards, since the code page
    // needed for that is settled only when the walk is over.
    std::vector<Record> sheetRecords;
    std::vector<Record> formatRecords;
    std::vector<int> xfFormats;
    std::vector<Record> fontRecords;  // for the layout
    std::vector<Record> xfRecords;
    Record sst;
    bool hasSst = false;
    // Used when there is no code page record: 1200 makes 8-bit texts Latin-1 in BIFF8, and 1252 is
    // the Western code page for BIFF5.
    unsigned codePage = biff8_ ? 1200 : 1252;
    qsizetype pos = bof.Next();
    for (;;) {
      if (pos >= size_) Fail(QStringLiteral("the workbook stream ends before the end of its globals (the file is truncated)"));
      const Record r = At(pos);
      pos = r.Next();
      if (r.type == kEof) break;
      switch (r.type) {
        // The contents of the records after this one are encrypted, so reading on would yield
        // garbage and not a clear message.
        case kFilePass: Fail(QStringLiteral("the workbook is protected by a password"), XlsFault::Protected);
        case kCodePage:
          if (r.length >= 2) codePage = U16(r.body);
          break;
        case kDateMode:
          if (r.length >= 2) shared_->date1904 = U16(r.body) == 1;
          break;
        case kBoundSheet:
          if (r.length < 8) Fail(QStringLiteral("a sheet entry at byte %1 is too short (damaged file)").arg(r.body - 4));
          sheetRecords.push_back(r);
          break;
        case kFormat:
          if (r.length >= 3) formatRecords.push_back(r);
          break;
        case kXf:
          // a short XF keeps its place: cells count XFs by position
          xfFormats.push_back(r.length >= 4 ? static_cast<int>(U16(r.body + 2)) : 0);
          // Cells name their XF in 16 bits, so records past 65536 could not be referred to. As the
          // list is cut only at its end, entry i still belongs to xfFormats[i].
          if (layout_ && xfRecords.size() < 0x10000) xfRecords.push_back(r);
          break;
        case kFont:
          if (layout_ && fontRecords.size() < 0x10000) fontRecords.push_back(r);
          break;
        case kPalette:
          if (layout_) ReadPalette(r);
          break;
        case kName:
          if (layout_ && biff8_) ReadPrintTitles(r);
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
    // Has to come before the first TextOf below; sheet names, number formats, font names and
    // shared texts are all decoded with this setting.
    if (!codePage_.Set(codePage, biff8_))
      Fail(QStringLiteral("the workbook's code page %1 cannot be converted").arg(codePage), XlsFault::Unsupported);

    for (const Record& r : sheetRecords) {
      SheetEntry entry;
      entry.offset = U32(r.body);
      entry.worksheet = U8(r.body + 5) == 0;
      entry.name = TextOf(r, 6, 1, "sheet entry");
      sheets_.push_back(entry);
    }
    QHash<int, QString> formats;
    // Should an id occur twice, the later record replaces the earlier one. The text's length takes
    // 2 bytes in BIFF8 and 1 byte in BIFF5.
    for (const Record& r : formatRecords) formats.insert(static_cast<int>(U16(r.body)), TextOf(r, 2, biff8_ ? 2 : 1, "number format"));
    std::vector<ReadNumberFormat>& numberFormats = shared_->formats;
    numberFormats.reserve(xfFormats.size());
    // Parses each format id once and copies the result for further XFs. A format defined in the
    // file wins over the built-in one with the same id.
    QHash<int, ReadNumberFormat> formatOfId;  // many XFs share a format
    for (const int id : xfFormats) {
      auto it = formatOfId.constFind(id);
      if (it == formatOfId.cend())
        it = formatOfId.insert(id, ReadNumberFormat::Of(formats.contains(id) ? formats.value(id) : BuiltInFormatCode(id)));
      numberFormats.push_back(it.value());
    }
    // Excel 5.0/95 lays its XFs out otherwise; their cells keep the default format
    if (layout_ && biff8_) {
      std::vector<Font> fonts;
      fonts.reserve(fontRecords.size());
      for (const Record& r : fontRecords) fonts.push_back(FontOf(r));
      layout_->xfs.reserve(xfRecords.size());
      // Fonts must be complete by now, as FormatOf copies them by index. numberFormats[i] fits
      // xfRecords[i] because both lists follow the order of the XF records.
      for (size_t i = 0; i < xfRecords.size(); ++i) layout_->xfs.push_back(FormatOf(xfRecords[i], fonts, numberFormats[i].code));
    }
    if (hasSst) ReadSharedTexts(sst);
  }

  void ReadSharedTexts(const Record& record) {
    Pieces pieces(data_, size_, record);
    // Passes over the first of two counts; the second is the number of texts stored. The caller
    // has checked for 8 bytes, so neither read can throw outside the try block.
    pieces.Skip(4);
    const std::uint32_t count = pieces.U32();
    if (count > limits_.maxSharedStrings)
      Fail(QStringLiteral("the workbook has too many shared texts (%1, at most %2 are read)").arg(count).arg(limits_.maxSharedStrings),
           XlsFault::TooLarge);
    QList<QString>& texts = shared_->texts;
    // A text in BIFF8 takes at least 3 bytes, 2 for its length and 1 for its options. With 300
    // bytes left, at most 101 places are reserved however large the declared count is.
    texts.reserve(std::min<qsizetype>(count, pieces.Left() / 3 + 1));
    for (std::uint32_t i = 0; i < count; ++i) {
      // a table that holds fewer texts than it declares is read as far as it goes; a cell that
      // refers past its end is refused
      if (pieces.AtEnd()) break;
      try {
        texts.append(ReadText(pieces, 2));
      } catch (const ShortRecord&) {
        Fail(QStringLiteral("the shared text table is cut off in text %1 of %2 (the file is truncated or damaged)")
                 .arg(i + 1)
                 .arg(count));
      }
    }
  }

  void ReadSheet(std::uint32_t offset, SheetData& sheet) {
    sheet_ = &sheet;
    // The nearest offset above this sheet's own, or the end of the stream. It serves only the
    // estimate at DIMENSIONS; the walk itself ends at the sheet's end record.
    qsizetype end = size_;  // where the next sheet begins
    for (const SheetEntry& other : sheets_)
      if (other.offset > offset) end = std::min<qsizetype>(end, other.offset);
    // Widened to 64 bits first, as an offset close to 2^32 would wrap around when 4 is added and
    // pass the check.
    if (static_cast<qint64>(offset) + 4 > size_)
      Fail(QStringLiteral("sheet \"%1\" lies beyond the end of the workbook stream (the file is truncated or damaged)")
               .arg(sheet.Name()));
    const Record bof = At(offset);
    if (bof.type != kBof || bof.length < 4)
      Fail(QStringLiteral("sheet \"%1\" does not start where the workbook says (damaged file)").arg(sheet.Name()));
    const unsigned kind = U16(bof.body + 2);
    if (kind == 0x0005) Fail(QStringLiteral("sheet \"%1\" does not start where the workbook says (damaged file)").arg(sheet.Name()));
    // The sheet stays in the book without cells, so the sheets after it keep their index.
    if (kind != 0x0010) return;  // a chart, macro or module sheet

    // Cleared for each sheet, or a sheet without width records would take over those of the one
    // before.
    defColWidth_ = -1;
    standardWidth_ = -1;
    // Counts open BOF records, starting with the sheet's own. An embedded chart raises it to 2 and
    // its end record brings it back to 1; the sheet's end record makes it 0 and ends the loop.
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
      // Runs ahead of the value switch, which ignores blank cells, columns and rows. It tests
      // lengths itself and skips short records, leaving it to Need to report a damaged cell.
      if (sheetLayout_) ReadLayout(r);
      // Shared formula, array and table records may stand between a formula and its text. After
      // another record the text is no longer expected, so a later STRING cannot land in the wrong
      // cell.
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
          // The fixed part is 6 bytes, row and first column before the cells and the last column
          // after them. A body of 24 bytes holds (24 - 6) / 6 = 3 cells. Need has ensured at least
          // one, so count - 1 below does not wrap.
          const unsigned count = (r.length - 6) / 6;  // the last column closes the record
          // Checks the last column of the run up front, so a run that leaves the sheet is refused
          // before its first cell is stored.
          Position(row, first + count - 1);
          for (unsigned i = 0; i < count; ++i)
            PutNumber(row, first + i, U16(r.body + 4 + 6 * i), RkValue(U32(r.body + 6 + 6 * i)));
          break;
        }
        case kLabelSst: {
          Need(r, 10);
          const std::uint32_t index = U32(r.body + 6);
          const QList<QString>& texts = shared_->texts;
          if (index >= static_cast<std::uint32_t>(texts.size()))
            Fail(QStringLiteral("sheet \"%1\": a cell refers to shared text %2, but the table holds %3")
                     .arg(sheet.Name())
                     .arg(index)
                     .arg(texts.size()));
          const unsigned row = U16(r.body);
          const unsigned col = U16(r.body + 2);
          Position(row, col);
          // An empty text makes no cell, as in PutText, though its position and index have been
          // checked.
          if (texts[index].isEmpty()) break;
          sheet.PutSharedText(static_cast<int>(row), static_cast<int>(col), index);
          Counted();
          break;
        }
        case kLabel:
        case kRString:
          Need(r, biff8_ ? 9 : 8);
          PutText(U16(r.body), U16(r.body + 2), TextOf(r, 6, 2, "text cell"));
          break;
        case kBoolErr:
          Need(r, 8);
          // Byte 7 tells what byte 6 is: an error code when set, otherwise a truth value.
          if (U8(r.body + 7))
            PutError(U16(r.body), U16(r.body + 2), U8(r.body + 6));
          else
            PutBoolean(U16(r.body), U16(r.body + 2), U8(r.body + 6) != 0);
          break;
        case kFormula: {
          Need(r, 20);
          const unsigned row = U16(r.body);
          const unsigned col = U16(r.body + 2);
          // The cached result takes the 8 bytes of a double. With 0xFFFF in the top two bytes
          // these would be a NaN, so the pattern can mark texts, booleans and errors without
          // hiding a real number; byte 6 then gives the kind.
          if (U16(r.body + 12) != 0xFFFF) {
            PutNumber(row, col, U16(r.body + 4), F64(r.body + 6));
            break;
          }
          switch (U8(r.body + 6)) {
            case 0:
              Position(row, col);
              // The STRING record carries no cell address, so the position is kept until it
              // arrives. Without such a record the cell stays empty.
              pendingString = true;
              pendingRow = row;
              pendingCol = col;
              break;
            case 1: PutBoolean(row, col, U8(r.body + 8) != 0); break;
            case 2: PutError(row, col, U8(r.body + 8)); break;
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
            // Calculated in 64 bits so that a last row before the first gives a negative number,
            // which reserves nothing, and so that rows * cols cannot overflow.
            const qint64 rows = biff8_ ? static_cast<qint64>(U32(r.body + 4)) - U32(r.body) : qint64(U16(r.body + 2)) - U16(r.body);
            const qint64 cols = biff8_ ? qint64(U16(r.body + 10)) - U16(r.body + 8) : qint64(U16(r.body + 6)) - U16(r.body + 4);
            // Allows 10 bytes per cell: 5000 bytes up to the next sheet make room for 500 cells,
            // whatever area the record declares.
            const qint64 room = std::max<qint64>(0, (end - pos) / 10);  // a damaged sheet may run past the next
            if (rows > 0 && cols > 0) sheet.Reserve(std::min({rows * cols, room, limits_.maxSheetCells}));
          }
          break;
        case kMergedCells: {
          Need(r, 2);
          const unsigned count = std::min<unsigned>(U16(r.body), (r.length - 2) / 8);
          for (unsigned i = 0; i < count; ++i) {
            // The record stores first row, last row, first column, last column, whereas CellRange
            // is filled corner by corner. Hence the offsets 0, 4, 2, 6.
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
    sheet.Finish();
    if (sheetLayout_) {
      // The exact width wins over the one in whole characters, in whichever order the two records
      // came; that is why this waits for the end of the sheet. 8 characters give 8 * 256 + 160 =
      // 2208.
      const int width = standardWidth_ >= 0 ? standardWidth_ : defColWidth_ >= 0 ? defColWidth_ * 256 + 160 : -1;
      sheetLayout_->defaultColumnWidth = width == kWriterColumnWidth ? -1 : width;
    }
    sheet_ = nullptr;
  }

  // Rejects NaN, infinite, negative and oversized values, leaving the margin as it was.
  static void Margin(double inches, double* into) {
    if (std::isfinite(inches) && inches >= 0 && inches < 100) *into = inches;
  }

  // A sheet record for the layout: cells' XFs, columns, rows and print settings.
  void ReadLayout(const Record& r) {
    SheetLayout& layout = *sheetLayout_;
    PrintSettings& print = layout.print;
    switch (r.type) {
      case kNumber:
      case kRk:
      case kLabelSst:
      case kLabel:
      case kRString:
      case kBoolErr:
      case kFormula:
      case kBlank:
        // These records share their first 6 bytes: row, column and XF index.
        if (r.length >= 6) NoteXf(U16(r.body), U16(r.body + 2), U16(r.body + 4));
        break;
      case kMulRk:
      case kMulBlank: {
        if (r.length < 6) break;
        const unsigned row = U16(r.body);
        const unsigned first = U16(r.body + 2);
        // A number in a run takes 6 bytes with its XF, a blank cell just the 2 of the XF. A
        // MULBLANK body of 12 bytes is (12 - 6) / 2 = 3 cells.
        const unsigned step = r.type == kMulRk ? 6 : 2;
        const unsigned count = (r.length - 6) / step;  // the last column closes the record
        for (unsigned i = 0; i < count; ++i) NoteXf(row, first + i, U16(r.body + 4 + step * i));
        break;
      }
      case kColInfo: {
        if (r.length < 10) break;
        const unsigned first = U16(r.body);
        // A range running past the last column is cut to 255. One that starts beyond it then has
        // first > last and is dropped.
        const unsigned last = std::min<unsigned>(U16(r.body + 2), kSheetColumns - 1);
        if (first > last) break;
        const unsigned width = U16(r.body + 4);
        const unsigned flags = U16(r.body + 8);
        ColumnLayout column{static_cast<int>(first), static_cast<int>(last), -1, static_cast<int>(U16(r.body + 6))};
        // Hidden comes first and overrides a stored width. A column with neither of the other
        // flags and the writer's default width stays at -1, so it follows the sheet's default; its
        // format is recorded all the same.
        if (flags & 0x0001)
          column.width = 0;  // hidden
        else if ((flags & 0x0006) || width != kWriterColumnWidth)
          column.width = static_cast<int>(width);
        layout.columns.push_back(column);
        break;
      }
      case kRow: {
        if (r.length < 16) break;
        const int row = static_cast<int>(U16(r.body));
        // The height is the low 15 bits, limited to 8192 twips, which is 409.6 points. A row of
        // default height without the flag tested below gets no entry in the map.
        const int height = std::min<int>(U16(r.body + 6) & 0x7FFF, 8192);
        const unsigned flags = U16(r.body + 12);
        if (flags & 0x0020)
          layout.rowHeights[row] = 0;  // hidden
        else if ((flags & 0x0040) || height != kDefaultRowHeight)
          layout.rowHeights[row] = height;
        break;
      }
      case kDefColWidth:
        if (r.length >= 2) defColWidth_ = static_cast<int>(U16(r.body));
        break;
      case kStandardWidth:
        if (r.length >= 2) standardWidth_ = static_cast<int>(U16(r.body));
        break;
      case kSetup: {
        if (r.length < 12) break;
        const unsigned flags = U16(r.body + 10);
        if (!(flags & 0x0004)) {  // else paper and orientation were never set
          print.paperSize = static_cast<int>(U16(r.body));
          // With this flag the orientation was not set, so the default one stays while the paper
          // size is still taken.
          if (!(flags & 0x0040)) print.portrait = flags & 0x0002;
        }
        // Header and footer margins are two doubles in bytes 16 to 31; a shorter record leaves
        // both at their defaults.
        if (r.length >= 32) {
          Margin(F64(r.body + 16), &print.headerMargin);
          Margin(F64(r.body + 24), &print.footerMargin);
        }
        break;
      }
      case kLeftMargin:
      case kLeftMargin + 1:
      case kLeftMargin + 2:
      case kBottomMargin: {
        // Indexed by the distance from kLeftMargin, so the order must follow the record types
        // 0x0026 to 0x0029.
        double* const margins[4] = {&print.leftMargin, &print.rightMargin, &print.topMargin, &print.bottomMargin};
        if (r.length >= 8) Margin(F64(r.body), margins[r.type - kLeftMargin]);
        break;
      }
      case kHeader:
      case kFooter: {
        QString text;
        if (r.length > 0 && TryTextOf(r, 0, biff8_ ? 2 : 1, &text)) (r.type == kHeader ? print.header : print.footer) = text;
        break;
      }
      case kHPageBreaks: {
        if (r.length < 2) break;
        // A BIFF8 break is a row with its first and last column, 6 bytes; a BIFF5 break is the row
        // alone and spans the full width.
        const unsigned size = biff8_ ? 6 : 2;
        const unsigned count = std::min<unsigned>(U16(r.body), (r.length - 2) / size);
        for (unsigned i = 0; i < count; ++i) {
          const qsizetype p = r.body + 2 + size * i;
          PageBreak pageBreak{static_cast<int>(U16(p)), 0, static_cast<int>(kSheetColumns) - 1};
          // Columns in reverse order are ignored and the break keeps the full width. A last column
          // of 16383 is cut to 255.
          if (biff8_ && U16(p + 2) <= U16(p + 4)) {
            pageBreak.firstCol = static_cast<int>(std::min<unsigned>(U16(p + 2), kSheetColumns - 1));
            pageBreak.lastCol = static_cast<int>(std::min<unsigned>(U16(p + 4), kSheetColumns - 1));
          }
          layout.pageBreaks.append(pageBreak);
        }
        break;
      }
      default:
        break;
    }
  }

  // Columns outside the sheet are dropped quietly here; for cells with a value, Position raises
  // the error. Two records for one cell leave one entry, with the later XF.
  void NoteXf(unsigned row, unsigned col, unsigned xf) {
    if (col >= kSheetColumns) return;
    sheetLayout_->cellXf.insert(SheetLayout::Key(static_cast<int>(row), static_cast<int>(col)), static_cast<std::uint16_t>(xf));
    const qint64 inSheet = sheetLayout_->cellXf.size();
    if (inSheet > limits_.maxSheetCells)
      Fail(QStringLiteral("sheet \"%1\" holds too many cells (more than %2)").arg(sheet_->Name()).arg(limits_.maxSheetCells),
           XlsFault::TooLarge);
    // Kept apart from the count of values, since blank cells take memory here but do not appear in
    // SheetData. A sheet of formatted blanks can thus reach the limit by itself.
    if (layoutCells_ + inSheet > limits_.maxCells)
      Fail(QStringLiteral("the workbook holds too many cells (more than %1)").arg(limits_.maxCells), XlsFault::TooLarge);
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
    // Must come before a cell is stored. The message counts rows and columns from 1, the record
    // from 0.
    if (col >= kSheetColumns)
      Fail(QStringLiteral("sheet \"%1\": a cell at row %2, column %3 lies outside the 65536 rows and 256 columns of a sheet (damaged file)")
               .arg(sheet_->Name())
               .arg(row + 1)
               .arg(col + 1));
  }

  // After a cell was put: the limits count every cell record that holds something.
  void Counted() const {
    const qint64 inSheet = sheet_->CellCount();
    if (inSheet > limits_.maxSheetCells)
      Fail(QStringLiteral("sheet \"%1\" holds too many cells (more than %2)").arg(sheet_->Name()).arg(limits_.maxSheetCells),
           XlsFault::TooLarge);
    if (cells_ + inSheet > limits_.maxCells)
      Fail(QStringLiteral("the workbook holds too many cells (more than %1)").arg(limits_.maxCells), XlsFault::TooLarge);
  }

  void PutText(unsigned row, unsigned col, const QString& text) {
    Position(row, col);
    // An empty text is dropped after the position check, so it neither makes a cell nor counts
    // towards the limits.
    if (text.isEmpty()) return;
    sheet_->PutText(static_cast<int>(row), static_cast<int>(col), ReadKind::Text, text);
    Counted();
  }

  void PutError(unsigned row, unsigned col, unsigned code) {
    Position(row, col);
    sheet_->PutText(static_cast<int>(row), static_cast<int>(col), ReadKind::Error, ErrorText(code));
    Counted();
  }

  void PutBoolean(unsigned row, unsigned col, bool value) {
    Position(row, col);
    sheet_->PutBoolean(static_cast<int>(row), static_cast<int>(col), value);
    Counted();
  }

  // A number's kind and texts follow its cell's number format.
  void PutNumber(unsigned row, unsigned col, unsigned xf, double value) {
    // The file's 8 bytes can hold NaN or infinity, which have no display as a number; the cell
    // shows #NUM! instead. PutError checks the position itself.
    if (!std::isfinite(value)) {
      PutError(row, col, 0x24);
      return;
    }
    Position(row, col);
    // The XF index goes along with the value and picks an entry of shared_->formats, which is why
    // that list has one entry for each XF record.
    sheet_->PutNumber(static_cast<int>(row), static_cast<int>(col), value, xf);
    Counted();
  }

  QString path_;
  const unsigned char* data_;
  qsizetype size_;
  const ReadLimits& limits_;
  bool biff8_ = true;
  CodePage codePage_;
  std::vector<SheetEntry> sheets_;
  // Also handed to the book by Read, so the texts and formats live on with it after this reader is
  // gone.
  std::shared_ptr<SharedCellData> shared_ = std::make_shared<SharedCellData>();  // shared texts, formats by XF
  SheetData* sheet_ = nullptr;
  qint64 cells_ = 0;  // in the sheets read before
  BookLayout* layout_ = nullptr;
  SheetLayout* sheetLayout_ = nullptr;
  qint64 layoutCells_ = 0;  // cell records of the sheets read before
  std::vector<PrintTitles> titles_;
  int defColWidth_ = -1;    // of the sheet being read
  int standardWidth_ = -1;
};

}  // namespace

BookData ReadXls(const QString& path, const ReadLimits& limits) {
  // Tested separately to give a missing file its own fault; a file that exists but cannot be
  // opened is reported as Other.
  if (!QFile::exists(path)) throw XlsError(path, QStringLiteral("the workbook does not exist"), XlsFault::Missing);
  // A named variable, because the reader keeps only a pointer to these bytes and they must last
  // until Read is done.
  const QByteArray stream = WorkbookStreamOf(path, limits.maxEntryBytes);
  return BiffReader(path, stream, limits).Read();
}

BookData ReadXlsWithLayout(const QString& path, BookLayout* layout, const ReadLimits& limits) {
  if (!QFile::exists(path)) throw XlsError(path, QStringLiteral("the workbook does not exist"), XlsFault::Missing);
  const QByteArray stream = WorkbookStreamOf(path, limits.maxEntryBytes);
  // The layout should arrive empty: its formats are appended, while its sheets are replaced. If
  // reading throws, it may be left partly filled. A null layout gives the same result as ReadXls.
  return BiffReader(path, stream, limits, layout).Read();
}

}  // namespace xls
