// The BIFF8 "Workbook" stream of a Workbook, and its OLE2 compound file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>

#include <gsf/gsf-infile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

#include "platform/xls/Biff.h"
#include "platform/xls/Drawing.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/XlsError.h"
#include "platform/sys/SafeFile.h"

namespace xls {

namespace {
constexpr int kStyleFormats = 15;     // style XFs 0..14; cell formats follow
// Excel keeps the numbers below 164 for its own formats.
constexpr int kFirstCustomNumberFormat = 164;

// The globals write font 0 four times, as records 0 to 3, so font 1 is the fifth record and is
// addressed as 5.
int FontRecordIndex(int font) { return font == 0 ? 0 : font + 4; }  // index 4 does not exist

// Number formats Excel knows by number.
int BuiltInNumberFormat(const QString& pattern) {
  static const QHash<QString, int> builtIns = {
      {QString(), 0},         {QStringLiteral("General"), 0}, {QStringLiteral("0"), 1},
      {QStringLiteral("0.00"), 2}, {QStringLiteral("#,##0"), 3}, {QStringLiteral("#,##0.00"), 4},
      {QStringLiteral("0%"), 9},   {QStringLiteral("0.00%"), 10}, {QStringLiteral("0.00E+00"), 11},
      {QStringLiteral("@"), 49}};
  // A pattern outside the table gives -1, which tells the caller to define a custom format.
  return builtIns.value(pattern, -1);
}

// RK form of a number, or false when it needs a NUMBER record.
bool ToRk(double value, std::uint32_t* rk) {
  // An RK value has 30 bits of number and two flags: bit 0 for a number stored times 100, bit 1
  // for an integer. The first test accepts doubles whose low 34 bits are zero, so that the top 30
  // bits say it all; 1.0 becomes 0x3FF00000.
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  if ((bits & 0x3FFFFFFFFULL) == 0) {
    *rk = static_cast<std::uint32_t>(bits >> 32) & 0xFFFFFFFCu;
    return true;
  }
  // Signed 30-bit integers: 1000001 has too many significant bits for the first form and becomes
  // 1000001 * 4 + 2 = 4000006.
  if (value == std::floor(value) && value >= -(1 << 29) && value < (1 << 29)) {
    *rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) << 2) | 2u;
    return true;
  }
  const double scaled = value * 100;
  // 0.1 scales to 10 and becomes 10 * 4 + 3 = 43. Dividing back must give the identical double, or
  // the reader would see another number; 1.1 * 100 is slightly above 110 in binary and so fails
  // the whole-number test.
  if (scaled == std::floor(scaled) && scaled >= -(1 << 29) && scaled < (1 << 29) && scaled / 100 == value) {
    *rk = (static_cast<std::uint32_t>(static_cast<std::int32_t>(scaled)) << 2) | 3u;
    return true;
  }
  return false;
}

// The legal name made unique without regard to case.
QString UniqueSheetName(const QString& name, QSet<QString>* used) {
  const QString legal = LegalSheetName(name);
  QString candidate = legal;
  for (int n = 2; used->contains(candidate.toLower()); ++n) {
    const QString suffix = QStringLiteral("(%1)").arg(n);
    // Excel allows 31 characters, so the name gives way to the suffix: a second "Data" becomes
    // "Data(2)", and a repeated name of 31 characters keeps its first 28.
    candidate = legal.left(31 - suffix.size()) + suffix;
  }
  // The set holds lower-case forms only, matching the lookup above.
  used->insert(candidate.toLower());
  return candidate;
}

}  // namespace

// Writes one workbook once: the string table, indexes and format numbers pile up in the members
// and are not reset. Write fills the strings and the drawing plan first, because the globals need
// them, and the sheets then use the same data. The workbook is held by reference and must outlive
// the writer.
class BiffWriter {
 public:
  explicit BiffWriter(const Workbook& book) : book_(book) {}
  QByteArray Write();

 private:
  void WriteGlobals(std::vector<int>* sheetOffsetPositions);
  void WriteFont(const Font& font);
  // A null format stands for the defaults; otherwise the attributes come from the format.
  void WriteXf(int fontIndex, int numberFormat, bool style, const CellFormat* format);
  void WriteSst();
  void WriteSheet(int index);
  void WriteCells(const Sheet& sheet, const std::vector<int>& textIndexes);

  const Workbook& book_;
  biff::Stream out_;
  QHash<QString, int> numberFormats_;      // custom pattern -> number
  // The position of a text in this list is its shared-text index.
  QStringList sst_;
  // Counts the text cells including repeats, whereas sst_ holds a text once.
  std::uint32_t sstTotal_ = 0;
  // Per sheet, the shared-text index of each text cell in the order the cells are written.
  std::vector<std::vector<int>> textIndexes_;
  drawing::Plan drawings_;
  QList<int> titleSheets_;                 // sheets with print titles, in EXTERNSHEET order
};

// The globals come before the sheets in the stream yet contain the shared texts and the sheets'
// offsets. So the texts are gathered first, and the offsets are patched in when the sheets' places
// are known.
QByteArray BiffWriter::Write() {
  // Shared strings in order of first use; each text cell's index is kept, so that writing the
  // cells looks nothing up again.
  for (const auto& sheet : book_.sheets_)
    for (const auto& [row, data] : sheet->rows_)
      for (const Sheet::CellData& cell : data.cells)
        if (cell.kind == CellKind::Text && !cell.text.isEmpty()) ++sstTotal_;
  QHash<QString, int> sstIndex;
  sstIndex.reserve(qsizetype(sstTotal_));
  for (const auto& sheet : book_.sheets_) {
    std::vector<int>& indexes = textIndexes_.emplace_back();
    for (const auto& [row, data] : sheet->rows_) {
      for (const Sheet::CellData& cell : data.cells) {
        // WriteCells takes the indexes purely by order, so it must skip exactly the same cells as
        // this test and walk rows and cells in the same sequence; otherwise later cells would show
        // the wrong texts.
        if (cell.kind != CellKind::Text || cell.text.isEmpty()) continue;
        const auto found = sstIndex.constFind(cell.text);
        if (found != sstIndex.constEnd()) {
          indexes.push_back(found.value());
          continue;
        }
        const int index = static_cast<int>(sst_.size());
        sstIndex.insert(cell.text, index);
        sst_.append(cell.text);
        indexes.push_back(index);
      }
    }
  }
  std::vector<const QList<Picture>*> pictures;
  for (const auto& sheet : book_.sheets_) pictures.push_back(&sheet->pictures_);
  drawings_ = drawing::MakePlan(pictures);

  // Only an estimate to save reallocations; the buffer still grows beyond it.
  out_.Reserve(64 * 1024 + static_cast<int>(sstTotal_) * 16);
  std::vector<int> offsetPositions;
  WriteGlobals(&offsetPositions);
  for (int i = 0; i < book_.SheetCount(); ++i) {
    // The offset points at the sheet's BOF record, which is the next thing written.
    out_.PatchU32(offsetPositions[i], out_.Size());
    WriteSheet(i);
  }
  return out_.Take();
}

void BiffWriter::WriteFont(const Font& font) {
  const int pos = out_.Begin(0x0031);
  out_.U16(font.HeightTwips());
  out_.U16((font.italic ? 0x02 : 0) | (font.strikeOut ? 0x08 : 0));
  out_.U16(font.color == kAutoColor ? 0x7FFF : font.color);
  // Weight on the usual scale, 400 for normal and 700 for bold.
  out_.U16(font.bold ? 700 : 400);
  out_.U16(0);
  out_.U8(font.underline ? 1 : 0);
  out_.U8(0);
  out_.U8(font.charset);
  out_.U8(0);
  out_.ShortString(font.name);
  out_.End(pos);
}

// Serves three cases: style XFs, the plain default cell format and full cell formats. The order of
// the calls matters, since an XF is later addressed by its place in the stream.
void BiffWriter::WriteXf(int fontIndex, int numberFormat, bool style, const CellFormat* format) {
  const int pos = out_.Begin(0x00E0);
  out_.U16(fontIndex);
  out_.U16(numberFormat);
  out_.U16(style ? 0xFFF5 : 0x0001);  // locked; styles have no parent
  if (!format) {
    out_.U8(0x20);  // general, bottom
    out_.U8(0);
    out_.U8(0);
    out_.U8(style ? 0xF4 : 0);
    out_.U32(0);
    out_.U32(0);
    out_.U16(0x20C0);
  } else {
    // Horizontal alignment sits in the low bits, wrap in bit 3 and vertical alignment from bit 4:
    // values 2, wrapped, and 1 give 2 + 8 + 16 = 26. The enum values go out unchanged, so they
    // must equal the file's codes.
    out_.U8(static_cast<unsigned>(format->hAlign) | (format->wrap ? 0x08 : 0) |
            (static_cast<unsigned>(format->vAlign) << 4));
    out_.U8(0);
    out_.U8(0);
    out_.U8(0xFC);  // every attribute is the cell's own
    constexpr std::uint32_t kThin = 1;
    constexpr std::uint32_t kAuto = kAutoColor;
    // Four bits of line style per side, in the order left, right, top, bottom, then the left
    // colour from bit 16 and the right colour from bit 23. The top bit switches on the rising
    // diagonal.
    std::uint32_t border = 0;
    if (format->borderLeft) border |= kThin | (kAuto << 16);
    if (format->borderRight) border |= (kThin << 4) | (kAuto << 23);
    if (format->borderTop) border |= kThin << 8;
    if (format->borderBottom) border |= kThin << 12;
    if (format->diagonalUp) border |= 2u << 30;
    out_.U32(border);
    // The second word takes what the first has no room for: the top colour from bit 0, the bottom
    // colour from bit 7, the diagonal's colour from bit 14 and its line style from bit 21. The
    // fill pattern starts at bit 26.
    std::uint32_t more = 0;
    if (format->borderTop) more |= kAuto;
    if (format->borderBottom) more |= kAuto << 7;
    if (format->diagonalUp) more |= (kAuto << 14) | (kThin << 21);
    const bool fill = format->fillColor != kAutoColor;
    if (fill) more |= 1u << 26;  // solid
    out_.U32(more);
    // The pattern colour is in the low seven bits and the background, 65, above them; a solid fill
    // shows the pattern colour. The unfilled value has the same layout with 64 in front: 64 + 65 *
    // 128 = 0x20C0.
    out_.U16(fill ? (format->fillColor | (65 << 7)) : 0x20C0);
  }
  out_.End(pos);
}

// Record order is part of the format here: fonts and number formats precede the XFs that refer to
// them by number, and the sheet list precedes the names. The caller receives one offset position
// per sheet, in sheet order.
void BiffWriter::WriteGlobals(std::vector<int>* sheetOffsetPositions) {
  int pos = out_.Begin(0x0809);  // BOF, workbook globals
  out_.U16(0x0600);
  out_.U16(0x0005);
  out_.U16(0x0DBB);
  out_.U16(0x07CC);
  out_.U32(0x000000C1);
  out_.U32(0x00000006);
  out_.End(pos);
  pos = out_.Begin(0x00E1);  // INTERFACEHDR
  out_.U16(0x04B0);
  out_.End(pos);
  pos = out_.Begin(0x00C1);  // MMS
  out_.U16(0);
  out_.End(pos);
  pos = out_.Begin(0x00E2);  // INTERFACEEND
  out_.End(pos);
  pos = out_.Begin(0x005C);  // WRITEACCESS: a user name padded to 112 bytes
  out_.String(QStringLiteral(" "));
  // The one-character string above takes 4 bytes: two of length, one option byte and the space.
  out_.Bytes(QByteArray(112 - 4, ' '));
  out_.End(pos);
  pos = out_.Begin(0x0042);  // CODEPAGE: UTF-16
  out_.U16(0x04B0);
  out_.End(pos);
  pos = out_.Begin(0x0161);  // DSF
  out_.U16(0);
  out_.End(pos);
  pos = out_.Begin(0x013D);  // TABID
  // Sheet identifiers count from 1.
  for (int i = 0; i < book_.SheetCount(); ++i) out_.U16(i + 1);
  out_.End(pos);
  pos = out_.Begin(0x009C);  // FNGROUPCOUNT
  out_.U16(0x000E);
  out_.End(pos);
  for (unsigned type : {0x0019u, 0x0012u, 0x0013u, 0x01AFu, 0x01BCu}) {  // no protection
    pos = out_.Begin(type);
    out_.U16(0);
    out_.End(pos);
  }
  pos = out_.Begin(0x003D);  // WINDOW1
  out_.U16(0x0168);
  out_.U16(0x001E);
  out_.U16(0x3A98);
  out_.U16(0x1F40);
  out_.U16(0x0038);
  out_.U16(0);  // active sheet
  out_.U16(0);
  out_.U16(1);
  out_.U16(0x0258);
  out_.End(pos);
  for (unsigned type : {0x0040u, 0x008Du, 0x0022u}) {  // BACKUP, HIDEOBJ, DATEMODE 1900
    pos = out_.Begin(type);
    out_.U16(0);
    out_.End(pos);
  }
  pos = out_.Begin(0x000E);  // PRECISION: as shown off
  out_.U16(1);
  out_.End(pos);
  pos = out_.Begin(0x01B7);  // REFRESHALL
  out_.U16(0);
  out_.End(pos);
  pos = out_.Begin(0x00DA);  // BOOKBOOL
  out_.U16(0);
  out_.End(pos);

  // Needs at least one font in the workbook, because front() on an empty list is undefined.
  for (int i = 0; i < 4; ++i) WriteFont(book_.fonts_.front());
  for (int i = 1; i < book_.FontCount(); ++i) WriteFont(book_.fonts_[i]);

  int nextNumberFormat = kFirstCustomNumberFormat;
  for (const CellFormat& format : book_.formats_) {
    // A pattern used by several formats gets one record. The first custom pattern takes 164 and
    // the next new one 165, and the XFs below look their numbers up in this map.
    if (BuiltInNumberFormat(format.numberFormat) >= 0 || numberFormats_.contains(format.numberFormat)) continue;
    numberFormats_.insert(format.numberFormat, nextNumberFormat);
    pos = out_.Begin(0x041E);
    out_.U16(nextNumberFormat++);
    out_.String(format.numberFormat);
    out_.End(pos);
  }

  // Font records 0 to 3 are copies of font 0, so the style XFs look alike whichever of 0, 1 or 2
  // they name.
  for (int i = 0; i < kStyleFormats; ++i) WriteXf(i == 0 ? 0 : (i <= 2 ? 1 : (i <= 4 ? 2 : 0)), 0, true, nullptr);
  QHash<int, int> fontOf;
  for (int i = 0; i < book_.FontCount(); ++i) fontOf.insert(i, i);
  for (int i = 0; i < book_.FormatCount(); ++i) {
    const CellFormat& format = book_.formats_[i];
    // Fonts are matched by equality; without a match the format falls back to font 0.
    int font = 0;
    for (int f = 0; f < book_.FontCount(); ++f)
      if (book_.fonts_[f] == format.font) {
        font = f;
        break;
      }
    const int builtIn = BuiltInNumberFormat(format.numberFormat);
    const int number = builtIn >= 0 ? builtIn : numberFormats_.value(format.numberFormat);
    // A first format that is still the default takes the null branch, whose attribute byte is 0
    // and not 0xFC.
    if (i == 0 && format == CellFormat())
      WriteXf(0, 0, false, nullptr);
    else
      WriteXf(FontRecordIndex(font), number, false, &format);
  }

  pos = out_.Begin(0x0293);  // STYLE: Normal
  out_.U16(0x8000);
  out_.U8(0);
  out_.U8(0xFF);
  out_.End(pos);

  pos = out_.Begin(0x0092);  // PALETTE
  out_.U16(kPaletteSize);
  for (int i = 0; i < kPaletteSize; ++i) {
    // Entries go out in index order from kFirstPaletteIndex, so their position in the record
    // decides which colour number they define.
    const QRgb color = book_.palette_.Color(kFirstPaletteIndex + i);
    out_.U8(qRed(color));
    out_.U8(qGreen(color));
    out_.U8(qBlue(color));
    out_.U8(0);
  }
  out_.End(pos);

  pos = out_.Begin(0x0160);  // USESELFS
  out_.U16(1);
  out_.End(pos);

  QSet<QString> usedNames;
  for (int i = 0; i < book_.SheetCount(); ++i) {
    pos = out_.Begin(0x0085);  // BOUNDSHEET
    // Begin has just written the header, so the size is now the position of the offset field that
    // Write patches later.
    sheetOffsetPositions->push_back(out_.Size());
    out_.U32(0);
    out_.U16(0);
    // The name is made legal and unique for the output only; the sheet keeps its own.
    out_.ShortString(UniqueSheetName(book_.sheets_[i]->name_, &usedNames));
    out_.End(pos);
  }

  pos = out_.Begin(0x008C);  // COUNTRY
  out_.U16(1);
  out_.U16(86);
  out_.End(pos);

  for (int i = 0; i < book_.SheetCount(); ++i)
    if (book_.sheets_[i]->print_.titleFirstRow >= 0) titleSheets_.append(i);
  // The titles are stored as names with 3-D references, which need these two records to say which
  // sheet is meant. A workbook without titles gets neither.
  if (!titleSheets_.isEmpty()) {
    pos = out_.Begin(0x01AE);  // SUPBOOK: this workbook
    out_.U16(book_.SheetCount());
    out_.U16(0x0401);
    out_.End(pos);
    pos = out_.Begin(0x0017);  // EXTERNSHEET
    out_.U16(titleSheets_.size());
    for (int sheet : titleSheets_) {
      // First the SUPBOOK's number, then the first and last sheet, which are the same.
      out_.U16(0);
      out_.U16(sheet);
      out_.U16(sheet);
    }
    out_.End(pos);
    for (int i = 0; i < titleSheets_.size(); ++i) {
      const PrintSettings& print = book_.sheets_[titleSheets_[i]]->print_;
      pos = out_.Begin(0x0018);  // NAME: built-in Print_Titles
      out_.U16(0x0020);
      out_.U8(0);
      out_.U8(1);
      // Formula length: one token byte and five 16-bit values make 11.
      out_.U16(11);
      out_.U16(0);
      out_.U16(titleSheets_[i] + 1);
      out_.U32(0);
      out_.U8(0);
      out_.U8(0x07);
      out_.U8(0x3B);  // tArea3d: whole rows
      // The reference takes the place in EXTERNSHEET, not the sheet number. With titles on sheets
      // 2 and 5, counted from 0, the second name stores 1 here and 6 as its one-based sheet above.
      out_.U16(i);
      out_.U16(print.titleFirstRow);
      out_.U16(print.titleLastRow);
      // Columns 0 to 255 are the full width of a BIFF8 sheet.
      out_.U16(0);
      out_.U16(0x00FF);
      out_.End(pos);
    }
  }

  if (!drawings_.Empty()) drawing::WriteDrawingGroup(out_, drawings_);
  WriteSst();

  pos = out_.Begin(0x000A);  // EOF
  out_.End(pos);
}

// Writes the texts as one SST record followed by as many CONTINUE records as they need, noting the
// place of some texts on the way. Those places go into EXTSST, which lets a reader jump into the
// table.
void BiffWriter::WriteSst() {
  const int count = static_cast<int>(sst_.size());
  // Keeps the index to at most 128 entries: 2000 texts give 2000 / 128 + 1 = 16 per bucket and 125
  // buckets.
  const int perBucket = std::max(8, count / 128 + 1);
  std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;

  int recordStart = out_.Size();
  int lengthPos = out_.Begin(0x00FC);
  out_.U32(sstTotal_);
  out_.U32(count);
  // Bytes still free in the open record.
  auto room = [&] { return biff::kMaxRecordData - (out_.Size() - lengthPos - 2); };
  // Closes the open record and starts a CONTINUE. Both positions move along, so room() and the
  // bucket offsets refer to the new record.
  auto next = [&] {
    out_.End(lengthPos);
    recordStart = out_.Size();
    lengthPos = out_.Begin(0x003C);
  };
  for (int i = 0; i < count; ++i) {
    const QString& text = sst_[i];
    const bool compressed = biff::Stream::Compressible(text);
    const int charSize = compressed ? 1 : 2;
    // The length and option byte take 3 bytes and must stay together with at least one character,
    // so a text that lacks that space starts in a new record.
    if (room() < 3 + (text.isEmpty() ? 0 : charSize)) next();
    // Readers that join a split text only with the record right after it (libfreexl among
    // them) lose a text spread over three records; one that fits two from a record's start
    // begins there.
    auto records = [&](int firstRoom) {
      const int rest = static_cast<int>(text.size()) - (firstRoom - 3) / charSize;
      // A continuing record loses one byte to the repeated option byte: 8223 narrow or 4111 wide
      // characters fit.
      const int perContinue = (biff::kMaxRecordData - 1) / charSize;
      return 1 + (rest > 0 ? (rest + perContinue - 1) / perContinue : 0);
    };
    // With 1000 bytes left, 10000 narrow characters would touch three records: 997, 8223 and 780.
    // From a fresh record 8221 and 1779 make two, so it moves on. A text needing three even from a
    // fresh record stays where it is.
    if (records(room()) > 2 && records(biff::kMaxRecordData) <= 2) next();
    // Stores the place in the stream and the place within the record, the latter counted from the
    // record's header: the first text of the table is at 4 + 8 = 12.
    if (i % perBucket == 0)
      buckets.emplace_back(out_.Size(), static_cast<std::uint16_t>(out_.Size() - recordStart));
    out_.U16(text.size());
    out_.U8(compressed ? 0 : 1);
    int done = 0;
    while (done < text.size()) {
      int fit = room() / charSize;
      // A wide character is not split: with one byte left fit is 0, the byte stays unused and the
      // text goes on in the next record.
      if (fit == 0) {
        next();
        out_.U8(compressed ? 0 : 1);  // a split text starts again with its option byte
        fit = room() / charSize;
      }
      const int n = std::min<int>(fit, text.size() - done);
      out_.Chars(text, compressed, done, n);
      done += n;
    }
  }
  // Closes whichever record is open, the SST itself or the last CONTINUE. Without texts this
  // leaves an SST holding two zero counts.
  out_.End(lengthPos);

  const int pos = out_.Begin(0x00FF);  // EXTSST
  out_.U16(perBucket);
  for (const auto& [offset, inRecord] : buckets) {
    out_.U32(offset);
    out_.U16(inRecord);
    out_.U16(0);
  }
  out_.End(pos);
}

// Writes one sheet from BOF to EOF. Needs the text indexes and the drawing plan that Write has
// prepared under the same sheet index.
void BiffWriter::WriteSheet(int index) {
  const Sheet& sheet = *book_.sheets_[index];
  const PrintSettings& print = sheet.print_;

  int pos = out_.Begin(0x0809);  // BOF, worksheet
  out_.U16(0x0600);
  out_.U16(0x0010);
  out_.U16(0x0DBB);
  out_.U16(0x07CC);
  out_.U32(0x000000C1);
  out_.U32(0x00000006);
  out_.End(pos);

  auto u16Record = [this](unsigned type, unsigned value) {
    const int p = out_.Begin(type);
    out_.U16(value);
    out_.End(p);
  };
  u16Record(0x000D, 1);       // CALCMODE automatic
  u16Record(0x000C, 100);     // CALCCOUNT
  u16Record(0x000F, 1);       // REFMODE A1
  u16Record(0x0011, 0);       // ITERATION
  pos = out_.Begin(0x0010);   // DELTA
  out_.F64(0.001);
  out_.End(pos);
  u16Record(0x005F, 1);       // SAVERECALC
  u16Record(0x002A, 0);       // PRINTHEADERS
  u16Record(0x002B, 0);       // PRINTGRIDLINES
  u16Record(0x0082, 1);       // GRIDSET
  pos = out_.Begin(0x0080);   // GUTS
  out_.U32(0);
  out_.U32(0);
  out_.End(pos);
  pos = out_.Begin(0x0225);   // DEFAULTROWHEIGHT
  out_.U16(0);
  out_.U16(kDefaultRowHeight);
  out_.End(pos);
  u16Record(0x0081, 0x04C1);  // WSBOOL

  if (!sheet.pageBreaks_.isEmpty()) {
    pos = out_.Begin(0x001B);  // HORIZONTALPAGEBREAKS
    // The record takes up to 1026 breaks; later ones are left out.
    const int count = std::min<int>(sheet.pageBreaks_.size(), 1026);
    out_.U16(count);
    for (int i = 0; i < count; ++i) {
      out_.U16(sheet.pageBreaks_[i].row);
      out_.U16(sheet.pageBreaks_[i].firstCol);
      out_.U16(sheet.pageBreaks_[i].lastCol);
    }
    out_.End(pos);
  }
  pos = out_.Begin(0x0014);  // HEADER
  // An empty header leaves a record without data, and a longer one is cut to 255 characters; the
  // footer follows the same rule.
  if (!print.header.isEmpty()) out_.String(print.header.left(255));
  out_.End(pos);
  pos = out_.Begin(0x0015);  // FOOTER
  if (!print.footer.isEmpty()) out_.String(print.footer.left(255));
  out_.End(pos);
  u16Record(0x0083, 0);  // HCENTER
  u16Record(0x0084, 0);  // VCENTER
  // The four margin records have consecutive types from 0x0026, so this order of left, right, top
  // and bottom must stay.
  const double margins[4] = {print.leftMargin, print.rightMargin, print.topMargin, print.bottomMargin};
  for (int i = 0; i < 4; ++i) {
    pos = out_.Begin(0x0026 + i);
    out_.F64(margins[i]);
    out_.End(pos);
  }
  pos = out_.Begin(0x00A1);  // SETUP
  out_.U16(print.paperSize);
  out_.U16(100);
  out_.U16(1);
  out_.U16(1);
  out_.U16(1);
  out_.U16(print.portrait ? 0x0002 : 0x0000);
  out_.U16(600);
  out_.U16(600);
  out_.F64(print.headerMargin);
  out_.F64(print.footerMargin);
  out_.U16(1);
  out_.End(pos);

  pos = out_.Begin(0x0055);  // DEFCOLWIDTH
  out_.U16(kDefaultColumnWidth);
  out_.End(pos);
  // COLINFO: runs of columns with equal settings
  for (auto it = sheet.columns_.begin(); it != sheet.columns_.end();) {
    const int first = it->first;
    const Sheet::ColumnData data = it->second;
    // Only neighbouring columns join: equal settings on columns 2, 3, 4 and 6 give the runs 2 to 4
    // and 6 to 6.
    int last = first;
    auto next = std::next(it);
    while (next != sheet.columns_.end() && next->first == last + 1 && next->second.width == data.width &&
           next->second.format == data.format) {
      last = next->first;
      ++next;
    }
    pos = out_.Begin(0x007D);
    out_.U16(first);
    out_.U16(last);
    // Widths are in 1/256 of a character; a negative one means not set, and the default is written
    // without the user-set flag.
    out_.U16(data.width >= 0 ? data.width : kDefaultColumnWidth * 256 + 160);
    // A column without a format of its own points at the first cell format, XF 15.
    out_.U16(kStyleFormats + (data.format >= 0 ? data.format : 0));
    out_.U16(data.width >= 0 ? 0x0002 : 0x0000);  // user-set width
    out_.U16(0);
    out_.End(pos);
    it = next;
  }

  CellRange used;
  const bool hasCells = sheet.UsedRange(&used);
  pos = out_.Begin(0x0200);  // DIMENSIONS
  out_.U32(hasCells ? used.firstRow : 0);
  // The ends are stored one past the last: cells in B2:C5 give rows 1 and 5 and columns 1 and 3,
  // and an empty sheet gives zeros.
  out_.U32(hasCells ? used.lastRow + 1 : 0);
  out_.U16(hasCells ? used.firstCol : 0);
  out_.U16(hasCells ? used.lastCol + 1 : 0);
  out_.U16(0);
  out_.End(pos);

  WriteCells(sheet, textIndexes_[index]);
  drawing::WriteSheetDrawing(out_, drawings_, index, sheet.pictures_);

  pos = out_.Begin(0x023E);  // WINDOW2
  // The first sheet has the extra bits for selected and active, agreeing with the active sheet 0
  // in WINDOW1.
  out_.U16(index == 0 ? 0x06B6 : 0x00B6);
  out_.U16(0);
  out_.U16(0);
  out_.U32(64);
  out_.U16(0);
  out_.U16(0);
  out_.U32(0);
  out_.End(pos);

  // A full record has 2 + 1026 * 8 = 8210 bytes, within the record limit; 1500 ranges make one
  // record of 1026 and one of 474.
  for (int start = 0; start < sheet.merged_.size(); start += 1026) {
    const int count = std::min<int>(1026, sheet.merged_.size() - start);
    pos = out_.Begin(0x00E5);  // MERGEDCELLS
    out_.U16(count);
    for (int i = start; i < start + count; ++i) {
      const CellRange& range = sheet.merged_[i];
      out_.U16(range.firstRow);
      out_.U16(range.lastRow);
      out_.U16(range.firstCol);
      out_.U16(range.lastCol);
    }
    out_.End(pos);
  }

  pos = out_.Begin(0x000A);  // EOF
  out_.End(pos);
}

void BiffWriter::WriteCells(const Sheet& sheet, const std::vector<int>& textIndexes) {
  // Moves on by one with each non-empty text cell, in step with the list that Write built.
  auto nextText = textIndexes.begin();
  auto it = sheet.rows_.begin();
  while (it != sheet.rows_.end()) {
    // Blocks of up to 32 rows: their ROW records, then their cells.
    const int block = it->first / 32;
    // Rows 0 to 31 form one block and row 32 opens the next. This relies on the rows being sorted
    // by number; blocks without rows do not occur.
    auto end = it;
    while (end != sheet.rows_.end() && end->first / 32 == block) ++end;
    for (auto row = it; row != end; ++row) {
      const Sheet::RowData& data = row->second;
      int first = -1;
      int last = -1;
      for (int c = 0; c < static_cast<int>(data.cells.size()); ++c) {
        if (data.cells[c].kind == CellKind::None) continue;
        if (first < 0) first = c;
        last = c;
      }
      // A row with neither cells nor a height of its own needs no record.
      if (first < 0 && data.height < 0) continue;
      // The column end is one past the last used cell. The 0x0040 flag marks a height that was
      // set, so it is absent when the default height is written.
      out_.Record16(0x0208, row->first, first < 0 ? 0 : first, first < 0 ? 0 : last + 1,
                    data.height >= 0 ? data.height : kDefaultRowHeight, 0, 0, 0x0100 | (data.height >= 0 ? 0x0040 : 0),
                    kStyleFormats);
    }
    for (auto row = it; row != end; ++row) {
      const int r = row->first;
      const std::vector<Sheet::CellData>& cells = row->second.cells;
      const int n = static_cast<int>(cells.size());
      for (int c = 0; c < n; ++c) {
        const Sheet::CellData& cell = cells[c];
        // Cell formats come after the 15 style XFs, so format 3 is XF 18.
        const unsigned xf = kStyleFormats + cell.format;
        switch (cell.kind) {
          case CellKind::None:
            break;
          case CellKind::Number: {
            std::uint32_t rk;
            if (ToRk(cell.number, &rk)) {
              // Split into a low and a high half because Record16 writes 16-bit fields.
              out_.Record16(0x027E, r, c, xf, rk & 0xFFFF, rk >> 16);
            } else {
              const int pos = out_.Begin(0x0203);
              out_.U16(r);
              out_.U16(c);
              out_.U16(xf);
              out_.F64(cell.number);
              out_.End(pos);
            }
            break;
          }
          case CellKind::Text: {
            if (cell.text.isEmpty()) {  // Excel keeps no empty shared texts; the cell keeps its format
              out_.Record16(0x0201, r, c, xf);
              break;
            }
            // Empty texts have left the case above without taking an index, just as Write recorded
            // none for them.
            const unsigned sst = unsigned(*nextText++);
            out_.Record16(0x00FD, r, c, xf, sst & 0xFFFF, sst >> 16);
            break;
          }
          case CellKind::Blank: {
            int last = c;
            while (last + 1 < n && cells[last + 1].kind == CellKind::Blank) ++last;
            if (last == c) {
              out_.Record16(0x0201, r, c, xf);
            } else {
              const int pos = out_.Begin(0x00BE);  // MULBLANK
              out_.U16(r);
              out_.U16(c);
              // One format per cell of the run. Blanks in columns 3 to 5 make one record with
              // three formats, closed by the last column.
              for (int k = c; k <= last; ++k) out_.U16(kStyleFormats + cells[k].format);
              out_.U16(last);
              out_.End(pos);
            }
            // Skips the rest of the run; the loop's own step then lands on the cell after it.
            c = last;
            break;
          }
        }
      }
    }
    it = end;
  }
}

QByteArray Workbook::WorkbookStream() const { return BiffWriter(*this).Write(); }

// The OLE2 container is built in memory and written through the safe writer, so a failed save keeps
// the old file and a killed one leaves nothing that the next save does not clear away.
QByteArray Workbook::ContainerBytes() const {
  // Returns empty bytes when a container step fails, which SaveAs turns into an exception.
  const QByteArray stream = WorkbookStream();
  gsf_init();
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* ole = gsf_outfile_msole_new(memory);
  bool ok = ole != nullptr;
  if (ok) {
    GsfOutput* child = gsf_outfile_new_child(ole, "Workbook", FALSE);
    ok = child != nullptr;
    if (ok) {
      ok = gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.constData()));
      // The close comes first in the expression, so it runs even after a failed write, and the
      // earlier failure is still kept.
      ok = gsf_output_close(child) && ok;
      g_object_unref(child);
    }
    // Closing the container completes its structures in the memory output, so the bytes are read
    // only afterwards.
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
  }
  QByteArray bytes;
  if (ok) {
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
    // Makes a copy, because the buffer belongs to the memory output released below.
    bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(gsf_output_size(memory)));
  }
  if (!gsf_output_is_closed(memory)) gsf_output_close(memory);
  g_object_unref(memory);
  return bytes;
}

void Workbook::SaveAs(const QString& path) {
  if (path.isEmpty()) throw XlsError(path, QStringLiteral("no file name"));
  const QByteArray bytes = ContainerBytes();
  if (bytes.isEmpty()) throw XlsError(path, QStringLiteral("the workbook could not be written"));
  if (const sys::Status written = sys::WriteFileSafely(path, bytes); !written) throw XlsError(path, written.Error());
  // Reached only after a successful write; when saving throws, the workbook keeps its previous
  // path.
  path_ = path;
}

}  // namespace xls
