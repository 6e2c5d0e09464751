/*
 * Turns a TReportControl into the bytes of a template and back. BuildTemplateImage writes a header
 * followed by four length-prefixed blocks: setup, lines, parameters and sample views;
 * ParseTemplateImage finds them again through the header's offsets. ParseOldTemplateImage reads
 * the older, unblocked layout through the same ReadSetup and ReadLines, which a Generation tells
 * what to expect. Setup must be read first, then DeriveGeometry, because ReadLines converts its
 * pixels with the scale found there. Merges are stored as line and cell positions and become
 * pointers only once the lines are in place. Damaged input is signalled by FormatError.
 */
#include "report/engine/ReportFile.h"

#include "platform/paint/FontMetrics.h"
#include "platform/paint/Screen.h"
#include "platform/rtl/Gbk.h"
#include "platform/sys/DailyLog.h"
#include "platform/sys/SafeFile.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ByteStream.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <QFileInfo>
#include <optional>
#include <nlohmann/json.hpp>

namespace report {
namespace {

using ordered_json = nlohmann::ordered_json;

// Eight bytes of UTF-16. Old templates start with the same four characters in GBK, also eight
// bytes, so the version stands at byte 8 in both.
const char16_t kMagic[4] = {u'澄', u'衡', u'报', u'表'};
constexpr int kCurrentVersion = 8;
// 8 bytes of magic, 4 of version, 2 of marker and four 4-byte offsets make 30.
constexpr int kHeaderSize = 30;

std::string Utf8(const QString& s) { return s.toStdString(); }

// Compact, on one line, and with Chinese characters kept as they are instead of being escaped.
QString Dump(const ordered_json& j) { return QString::fromStdString(j.dump(-1, ' ', false)); }

// The keys keep this order in the text. That matters because BuildTemplateImage looks for an entry
// by comparing the whole string. Type and group come as JSON values since some entries hold
// numbers and others strings.
QString ParamJson(const QString& name, const QString& value, const QString& remark, const ordered_json& type,
                  const QStringList& list, const ordered_json& group) {
  ordered_json j;
  j["ParamName"] = Utf8(name);
  j["ParamValue"] = Utf8(value);
  j["ParamRemark"] = Utf8(remark);
  j["ParamTypeIndex"] = type;
  j["ParamList"] = Utf8(list.join(QStringLiteral("\r\n")));
  j["GroupIndex"] = group;
  return Dump(j);
}


// Values a template can hold; anything beyond would overflow the layout's integer pixels.
constexpr double kMaxLength = 1'000'000;   // pixels
constexpr double kMaxMillimetres = 100'000;  // paper and margins: within kMaxLength pixels at 120 dpi
constexpr double kMaxPoints = 1'000;       // font sizes
constexpr double kMaxBorder = 100;         // border widths, millimetres

double InRange(double v, double low, double high, const char* what) {
  // NaN has to be tested for by itself: it compares false with both bounds and would otherwise
  // pass. The bounds themselves are allowed.
  if (!std::isfinite(v) || v < low || v > high) throw FormatError(std::string(what) + " out of range");
  return v;
}

// The writer keeps to the reader's bounds, so that every file it writes reads back.
void Length(ByteWriter& w, double v) { w.Int32(int32_t(InRange(v, -kMaxLength, kMaxLength, "length"))); }

// The fields have no tags, so their order and sizes must match ReadSetup exactly; a field added
// here alone would shift all that follow.
void WriteSetup(ByteWriter& w, TReportControl& c) {
  // This and the zoom are set in the control itself, not just in the bytes, so a save changes the
  // object it is given.
  c.FBesidesLineWidth = c.FBesidesLine ? 1 : 0;
  c.FReportScale = 100;
  w.Text(c.FDataSource);
  w.Text(c.FOtherDataSource);
  w.Int32(c.FReportStyle);
  w.Int32(c.FProgramIndex);
  w.Byte(c.FFirstPageHeader);
  w.Byte(c.FLastPageFooter);
  w.Byte(c.FLastPageAllowEmptyLine);
  w.Font(c.FDefaultFont);
  w.Double(c.FDefaultFontSize);
  w.Int32(c.FDefaultCellLeftMargin);
  w.Byte(c.FBesidesLine);
  w.Int32(c.FBesidesLineWidth);
  w.Text(c.FEmptyViewValue);
  w.Byte(c.FOnePagePrint);
  w.Byte(c.FAddXh);
  w.Int32(c.FFbfxPrint);
  w.Byte(c.FRowInPage);
  w.Byte(c.FLastViewTotalLine);
  w.Int32(c.FReportScale);
  // Refuses while writing what DeriveGeometry would refuse while reading.
  auto mm = [&w](int v) { w.Int32(int32_t(InRange(v, -kMaxMillimetres, kMaxMillimetres, "page size or margin"))); };
  mm(c.FPaperWidth);
  mm(c.FPaperHeight);
  w.Byte(c.FOrientation);
  // The designer's gutter is no part of the template: a left margin of 106 pixels there is stored
  // as 76, the same as outside the designer.
  Length(w, c.FLeftMargin - (c.FDesignStatus ? 30 : 0));
  // Reading works the pixel margins out afresh from the millimetres, but this one still counts:
  // DeriveGeometry judges from it which dpi the template was written at.
  Length(w, c.FTopMargin);
  Length(w, c.FRightMargin);
  Length(w, c.FBottomMargin);
  mm(c.FLeftMargin1);
  mm(c.FTopMargin1);
  mm(c.FRightMargin1);
  mm(c.FBottomMargin1);
}

// Writes one cell in the order in which ReadLines takes it. The gutter comes off horizontal
// positions only, never off widths or heights.
void WriteCell(ByteWriter& w, const TReportCell& cell, int gutter) {
  Length(w, cell.FLeftMargin);
  w.Int32(cell.FCellIndex);
  Length(w, cell.FCellLeft - gutter);
  Length(w, cell.FCellWidth);
  // The reader scales the right edge as one value, so the sum is checked too: a left and a width
  // of 600,000 each pass alone but together exceed the limit.
  InRange(double(cell.FCellLeft) - gutter + cell.FCellWidth, -kMaxLength, kMaxLength, "length");
  for (const TRect& r : {cell.FCellRect, cell.FTextRect}) {
    Length(w, r.Left - gutter);
    Length(w, r.Top);
    Length(w, r.Right - gutter);
    Length(w, r.Bottom);
  }
  Length(w, cell.FDragCellHeight);
  Length(w, cell.FMinCellHeight);
  Length(w, cell.FRequiredCellHeight);
  Length(w, cell.FRequestMinHeight);
  w.Byte(cell.FLeftLine);
  w.Double(cell.FLeftLineWidthEx);
  w.Byte(cell.FTopLine);
  w.Double(cell.FTopLineWidthEx);
  w.Byte(cell.FRightLine);
  w.Double(cell.FRightLineWidthEx);
  w.Byte(cell.FBottomLine);
  w.Double(cell.FBottomLineWidthEx);
  w.UInt32(cell.FDiagonal);
  w.UInt32(cell.FTextColor);
  w.UInt32(cell.FBackGroundColor);
  w.Int32(cell.FHorzAlign);
  w.Int32(cell.FVertAlign);
  w.Double(cell.FBackImage.FWidth);
  w.Double(cell.FBackImage.FHeight);
  w.Int32(cell.FBackImage.FHAlign);
  w.Int32(cell.FBackImage.FVAlign);
  w.Int32(cell.FBackImage.FDisplayMode);
  // The byte count goes first so that the reader can hold it against the bytes left before it
  // takes the picture.
  w.Int64(cell.FBackImage.FBuffer.size());
  w.Bytes(cell.FBackImage.FBuffer);
  w.Text(cell.FCellText);
  w.Text(cell.FCellValue);
  w.Font(cell.FLogFont);
  w.Double(cell.FFontSize);
  const TReportCell* owner = cell.FOwnerCell;
  // A merge is stored as line and cell index, with -1 for no owner. The line's FIndex must already
  // be its written position, which BuildTemplateImage sees to.
  w.Int32(owner && owner->FOwnerLine ? owner->FOwnerLine->FIndex : -1);
  w.Int32(owner ? owner->FCellIndex : -1);
  w.Int32(int32_t(cell.FCellsList.size()));
  for (const TReportCell* owned : cell.FCellsList) {
    w.Int32(owned->FOwnerLine ? owned->FOwnerLine->FIndex : -1);
    w.Int32(owned->FCellIndex);
  }
}

QList<TReportLine*> WrittenLines(TReportControl& c) {
  // The designer keeps the whole template in FLineList; otherwise it lies in the lists by style,
  // and their order here becomes the order in the file.
  if (c.FDesignStatus) return c.FLineList;
  QList<TReportLine*> lines =
      c.FPageHeadLines + c.FColHeadLines + c.FDetailLines + c.FSubtotalLines + c.FTotalLines + c.FPageFoodLines;
  // This line stands in the page foot list without belonging to the stored template.
  lines.removeIf([&](const TReportLine* line) { return line == c.FAddedPageFoodLine; });
  return lines;
}

// The cells that reading for a build changed, written as read; what the user changed since is the
// template's.
class CellsAsRead {
 public:
  // Swaps the stored contents into the live cells for the lifetime of the object, so the cells
  // should be used for nothing but writing until it is gone.
  CellsAsRead(const TReportControl& c, const QList<TReportLine*>& lines) {
    for (TReportLine* line : lines)
      for (TReportCell* cell : line->FCells) {
        const auto found = c.FBuildCellChanges.constFind(cell);
        if (found == c.FBuildCellChanges.constEnd()) continue;
        // Suppose reading turned a stored A into B: a cell still showing B is written as A, but
        // one that now shows C was edited and is written as C.
        if (cell->FCellText != found->Text || cell->FCellValue != found->Value) continue;
        kept_ << Kept{cell, cell->FCellText, cell->FCellValue, cell->FHorzAlign};
        cell->FCellText = found->StoredText;
        cell->FCellValue = found->StoredValue;
        // Judged apart from the text, so an alignment changed since reading is kept even where the
        // text goes back to its stored form.
        if (cell->FHorzAlign == found->HorzAlign) cell->FHorzAlign = found->StoredHorzAlign;
      }
  }
  // Being a destructor, this also puts the cells back when writing stops with a FormatError.
  ~CellsAsRead() {
    for (const Kept& k : kept_) {
      k.cell->FCellText = k.text;
      k.cell->FCellValue = k.value;
      k.cell->FHorzAlign = k.horzAlign;
    }
  }

 private:
  struct Kept {
    TReportCell* cell;
    QString text, value;
    int horzAlign;
  };
  QList<Kept> kept_;
};

// ---- Reading -------------------------------------------------------------------------------------

struct Header {
  int version = 0;
  // Positions of the setup, lines, parameters and sample view blocks, in that order, each pointing
  // at the block's length.
  int32_t offsets[4] = {};
};

// Old templates (versions 1 to 7) hold GBK texts, single-byte fonts and pixel borders, and their
// fields grew with the version.
struct Generation {
  // Decides how texts, fonts and borders are encoded, while the version decides which fields are
  // present. The defaults describe the current format.
  bool old = false;
  int version = kCurrentVersion;
};

QString ReadText(ByteReader& r, const Generation& g) { return g.old ? rtl::FromGbk(r.AnsiText()) : r.Text(); }

// The 60-byte single-byte font record: the same fields with a GBK face name.
paint::LOGFONTW ReadFont(ByteReader& r, const Generation& g) {
  if (!g.old) return r.Font();
  paint::LOGFONTW font{};
  const QByteArray bytes = r.Bytes(60);
  // The first 28 bytes, sizes and style flags, have the same layout in both font records; only the
  // face name after them differs.
  std::memcpy(&font, bytes.constData(), 28);
  const QByteArray face = bytes.mid(28, 32);
  // The name ends at its first zero byte; without one, all 32 bytes belong to it.
  paint::SetFaceName(font, rtl::FromGbk(face.left(face.indexOf('\0') < 0 ? 32 : face.indexOf('\0'))));
  return font;
}

// 1: missing magic or marker or a version it does not know.
bool CheckHeader(const QByteArray& bytes, Header& header) {
  // 14 bytes cover magic, version and marker, so the size test has to come before the copies and
  // comparisons below.
  if (bytes.size() < 14 || std::memcmp(bytes.constData(), kMagic, 8) != 0) return false;
  std::memcpy(&header.version, bytes.constData() + 8, 4);
  // Refuses only versions above the current one; callers that need version 8 exactly test for it
  // themselves.
  if (header.version > kCurrentVersion) return false;
  if (uint8_t(bytes[12]) != 0xAB || uint8_t(bytes[13]) != 0xAB) return false;
  return true;
}

// Leaves the reader at byte 30, where the setup block begins, which is why ParseTemplateImage can
// go on reading without looking up the first offset.
void ReadOffsets(ByteReader& r, Header& header) {
  r.Skip(14);
  for (int32_t& offset : header.offsets) offset = r.Int32();
}

void ReadSetup(ByteReader& r, TReportControl& c, bool sampleView, const Generation& g = {}) {
  // Fields that came in with a later version are read only from there on. For an older file the
  // control keeps the value it already had.
  const int v = g.old ? g.version : kCurrentVersion;
  c.FDataSource = ReadText(r, g);
  c.FOtherDataSource = ReadText(r, g);
  c.FReportStyle = r.Int32();
  c.FProgramIndex = r.Int32();
  c.FFirstPageHeader = r.Byte();
  c.FLastPageFooter = r.Byte();
  c.FLastPageAllowEmptyLine = r.Byte();
  c.FDefaultFont = ReadFont(r, g);
  if (!g.old) c.FDefaultFontSize = InRange(r.Double(), 0, kMaxPoints, "default font size");
  c.FDefaultCellLeftMargin = r.Int32();
  // Starts from the present value because version 1 has no such field. A sample view has its own
  // copy, so the template's setting survives looking at one.
  bool besides = sampleView ? c.fcurSampleViewBesidesLine : c.FBesidesLine;
  if (v >= 2) {
    besides = r.Byte();
    c.FBesidesLineWidth = r.Int32();
  }
  if (sampleView) c.fcurSampleViewBesidesLine = besides;
  else c.FBesidesLine = besides;
  if (v >= 3) c.FEmptyViewValue = ReadText(r, g);
  if (c.FEmptyViewValue == QStringLiteral("/")) c.FEmptyViewValue = QStringLiteral("@/");
  if (v >= 4) {
    c.FOnePagePrint = r.Byte();
    c.FAddXh = r.Byte();
    c.FFbfxPrint = r.Int32();
  }
  if (v >= 5) c.FRowInPage = r.Byte();
  if (v >= 6) c.FLastViewTotalLine = r.Byte();
  r.Int32();  // the stored zoom; a template always opens at 100
  c.FReportScale = 100;
  c.FPaperWidth = r.Int32();
  c.FPaperHeight = r.Int32();
  c.FOrientation = r.Byte();
  // These pixel values are as stored, without gutter and for the writing screen; DeriveGeometry
  // must run next to check and replace them.
  c.FLeftMargin = r.Int32();
  c.FTopMargin = r.Int32();
  c.FRightMargin = r.Int32();
  c.FBottomMargin = r.Int32();
  c.FLeftMargin1 = r.Int32();
  c.FTopMargin1 = r.Int32();
  c.FRightMargin1 = r.Int32();
  c.FBottomMargin1 = r.Int32();
  if (sampleView) {
    // The flags were read into the shared fields; these copies let ParseTemplateImage list the
    // settings of the view by themselves.
    c.FcurSampleViewFirstPageHead = c.FFirstPageHeader;
    c.fcurSampleViewLastPageFooter = c.FLastPageFooter;
    c.fcurSampleViewLastPageAllowEmptyLine = c.FLastPageAllowEmptyLine;
    c.fcurSampleViewRowInPage = c.FRowInPage;
    c.fcurSampleViewLastViewTotalLine = c.FLastViewTotalLine;
    c.fcurSampleViewBesidesLinevalue = besides ? 1 : 0;
    c.fcurSampleViewEmptyViewValue = c.FEmptyViewValue;
  }
}

void DeriveGeometry(TReportControl& c) {
  // All stored sizes are checked before the first conversion, as a value out of range could not be
  // held in the integer pixels.
  for (int v : {c.FLeftMargin, c.FTopMargin, c.FRightMargin, c.FBottomMargin})
    InRange(v, -kMaxLength, kMaxLength, "margin");
  for (int v : {c.FPaperWidth, c.FPaperHeight, c.FLeftMargin1, c.FTopMargin1, c.FRightMargin1, c.FBottomMargin1})
    InRange(v, -kMaxMillimetres, kMaxMillimetres, "page size or margin");
  const int dpi = paint::ScreenPixelsPerInch();
  const int gutter = c.FDesignStatus ? 30 : 0;
  c.FPageWidth = TruncHalfUp(c.FPaperWidth / 25.4 * dpi) + gutter;
  // The workbook export's page is shortened by 0.97 on a 96-dpi screen.
  c.FPageHeight = (c.FIsToExcel && dpi == 96) ? Trunc(c.FPaperHeight / 25.4 * dpi * 0.97)
                                              : Trunc(c.FPaperHeight / 25.4 * dpi);
  // A top margin of 0 mm says nothing of the writing screen: assume the common 96 dpi.
  int writtenDpi = 96;
  // Must run before FTopMargin is replaced below. A 25 mm margin stored as 118 pixels gives 117,
  // hence 120 dpi; stored as 94 it gives 93, hence 96.
  if (c.FTopMargin1 != 0 && Trunc((c.FTopMargin - 0.5) / c.FTopMargin1 * 25) > 100) writtenDpi = 120;
  // The factor ReadLines applies to stored pixels: a template written at 120 dpi and opened at 96
  // gets 0.8, so 200 pixels become 160.
  c.FLogScale = double(dpi) / writtenDpi;
  c.FLeftMargin = MarginToPixels(dpi, c.FLeftMargin1) + gutter;
  c.FTopMargin = MarginToPixels(dpi, c.FTopMargin1);
  c.FRightMargin = MarginToPixels(dpi, c.FRightMargin1);
  c.FBottomMargin = MarginToPixels(dpi, c.FBottomMargin1);
  c.FLeftMargin2 = c.FLeftMargin1;
  c.FTopMargin2 = c.FTopMargin1;
  c.FRightMargin2 = c.FRightMargin1;
  c.FBottomMargin2 = c.FBottomMargin1;
}

// The smallest line record and cell record: what a count must leave room for.
constexpr qsizetype kLineRecordSize = 4 + 1 + 4 * 4 + 16;
// Counts empty texts, no picture data and no merged cells: 276 bytes in the current format, 220 in
// version 7 and 184 before it. A field added to the cell record must be added here as well.
qsizetype CellRecordSize(const Generation& g) {
  const qsizetype borders = 4 * (1 + (g.old ? 4 : 8));
  const qsizetype picture = g.version >= 7 ? 8 + 8 + 12 + 8 : 0;
  const qsizetype font = g.old ? 60 : 92 + 8;
  return 4 * 4 + 32 + 16 + borders + 12 + 8 + picture + 4 + 4 + font + 12;
}

// An old border width in pixels as millimetres with two decimals, as written and read back.
double PixelsToMM(int pixels, int dpi) { return QString::number(pixels / double(dpi) * 25.4, 'f', 2).toDouble(); }

// One cell's merge references as read, held back because they may name lines whose cells do not
// exist yet. The pairs are line and cell positions.
struct Ref {
  TReportCell* cell;
  int ownerLine, ownerCell;
  QList<QPair<int, int>> owned;
};

// Where the reading of a lines image stands, for the messages about a damaged sample view.
struct ReadPoint {
  int line = 0, cell = 0, pair = 0;
};

void ShowPlain(const QString& text) {
  widgets::Dialogs::ExecMessage(nullptr, QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
}

// Takes positions in the lists, not stored indices, and returns null for anything outside them,
// negative numbers included.
TReportCell* CellAt(const TReportControl& c, int lineIndex, int cellIndex) {
  if (lineIndex < 0 || lineIndex >= c.FLineList.size()) return nullptr;
  TReportLine* line = c.FLineList[lineIndex];
  if (cellIndex < 0 || cellIndex >= line->FCells.size()) return nullptr;
  return line->FCells[cellIndex];
}

// A template's merges: every reference must name a cell.
void LinkTemplateMerges(TReportControl& c, const QList<Ref>& refs) {
  for (const Ref& ref : refs) {
    if (ref.ownerLine >= 0 && ref.ownerCell >= 0) {
      TReportCell* owner = CellAt(c, ref.ownerLine, ref.ownerCell);
      // A cell that names itself as owner is refused along with positions outside the lines.
      if (!owner || owner == ref.cell) throw FormatError("merge owner out of range");
      ref.cell->FOwnerCell = owner;
      // A merged cell takes the horizontal place of its owner, whatever position was stored for
      // it.
      ref.cell->FCellLeft = owner->FCellLeft;
      ref.cell->FCellWidth = owner->FCellWidth;
    }
    for (const auto& pair : ref.owned) {
      TReportCell* owned = CellAt(c, pair.first, pair.second);
      if (!owned || owned == ref.cell) throw FormatError("merged cell out of range");
      ref.cell->FCellsList.append(owned);
    }
  }
}

// A sample view's merges, after references that name nothing were passed over: a cell belongs to
// a merge only when it names the owner and the owner lists it, so that no merge is half linked.
void LinkSampleViewMerges(TReportControl& c, const QList<Ref>& refs) {
  // The first pass only notes which owner each cell names; the second links where both sides
  // agree. If A lists B and C but C names D, only B joins A.
  QHash<TReportCell*, TReportCell*> namedOwner;
  for (const Ref& ref : refs) {
    TReportCell* owner = ref.ownerLine >= 0 && ref.ownerCell >= 0 ? CellAt(c, ref.ownerLine, ref.ownerCell) : nullptr;
    if (owner && owner != ref.cell) namedOwner.insert(ref.cell, owner);
  }
  for (const Ref& ref : refs) {
    for (const auto& pair : ref.owned) {
      TReportCell* owned = CellAt(c, pair.first, pair.second);
      // A cell that named no owner yields null here and so matches nobody; the last test keeps a
      // pair listed twice from being linked twice.
      if (!owned || namedOwner.value(owned) != ref.cell || ref.cell->FCellsList.contains(owned)) continue;
      ref.cell->FCellsList.append(owned);
      owned->FOwnerCell = ref.cell;
      owned->FCellLeft = ref.cell->FCellLeft;
      owned->FCellWidth = ref.cell->FCellWidth;
    }
  }
}

// Reads a lines block's content into control.FLineList. A sample view is read as far as it goes:
// a pair of a merge that names no cell is reported and passed over, any other damage is reported
// and ends the lines there, keeping those read whole.
void ReadLines(ByteReader& r, TReportControl& c, const Generation& g, bool sampleView) {
  const qsizetype cellRecordSize = CellRecordSize(g);
  ReadPoint at;
  QList<Ref> refs;
  int linesRead = 0;
  try {
    // Each line needs at least its 4-byte cell count and its fixed record, so a count too large
    // for the bytes left is caught before lines are made.
    const int n = r.Count(4 + kLineRecordSize);
    QList<int> cellCounts;
    // The cell counts of all lines stand together before the first record; each is checked only
    // when its line is reached.
    for (int i = 0; i < n; ++i) cellCounts.append(r.Count(0));
    const double s = c.FLogScale;
    // The range is checked on the scaled value and before rounding, so the result fits an integer.
    auto scaled = [s](double v) { return Round(InRange(v * s, -kMaxLength, kMaxLength, "length")); };
    const int gutter = c.FDesignStatus ? 30 : 0;
    const int dpi = paint::ScreenPixelsPerInch();
    // Every line exists before any record is read, so that a merge may name a later one; a line's
    // cells are made when its record comes, as many as the bytes left can hold.
    for (int i = 0; i < n; ++i) {
      // The records are filled in by position from 0, so FLineList has to be empty when reading
      // starts.
      auto* line = new TReportLine;
      line->FReportControl = &c;
      c.FLineList.append(line);
    }
    for (int i = 0; i < n; ++i) {
      at = {i, 0, 0};
      TReportLine* line = c.FLineList[i];
      // Dividing instead of multiplying cannot overflow: with 1000 bytes left and 276 per cell, at
      // most 3 cells are accepted.
      if (cellCounts[i] > r.Left() / cellRecordSize) throw FormatError("cell count past the end");
      for (int k = 0; k < cellCounts[i]; ++k) line->AppendCell(new TReportCell);
      line->FIndex = r.Int32();
      if (sampleView) {
        // A sample view's lines are numbered by position, whatever index was stored, and all
        // belong to page 1.
        line->FIndex = i;
        line->FPageIndex = 1;
      }
      const uint8_t styleByte = uint8_t(r.Bytes(1)[0]);
      // Tested before the cast, so that no line carries a value outside the enumeration.
      if (styleByte > lsTotal) throw FormatError("line style out of range");
      line->FLineStyle = TLineStyle(styleByte);
      line->FRequestHeight = scaled(r.Int32());
      line->FMinHeight = scaled(r.Int32());
      line->FDragHeight = scaled(r.Int32());
      line->FLineTop = scaled(r.Int32());
      // The gutter is a fixed 30 pixels on this screen, so it is added after scaling.
      line->FLineRect.Left = scaled(r.Int32()) + gutter;
      line->FLineRect.Top = scaled(r.Int32());
      line->FLineRect.Right = scaled(r.Int32()) + gutter;
      line->FLineRect.Bottom = scaled(r.Int32());
      for (TReportCell* cell : line->FCells) {
        at.cell = int(line->FCells.indexOf(cell));
        at.pair = 0;
        cell->FLeftMargin = scaled(r.Int32());
        cell->FCellIndex = r.Int32();
        const int left = r.Int32();
        const int width = r.Int32();
        // Scaling both edges, not the width, keeps neighbours touching. At 0.8, cells at 0 and 33,
        // each 33 wide, get edges 0, 26 and 53, so widths 26 and 27; scaled widths would end at
        // 52.
        const int right = scaled(double(left) + width);
        cell->FCellLeft = scaled(left);
        cell->FCellWidth = right - cell->FCellLeft;
        // Added only after the width has been taken from the two edges, or the cell would come out
        // 30 pixels too narrow.
        cell->FCellLeft += gutter;
        for (TRect* rect : {&cell->FCellRect, &cell->FTextRect}) {
          rect->Left = scaled(r.Int32()) + gutter;
          rect->Top = scaled(r.Int32());
          rect->Right = scaled(r.Int32()) + gutter;
          rect->Bottom = scaled(r.Int32());
        }
        cell->FDragCellHeight = scaled(r.Int32());
        cell->FMinCellHeight = scaled(r.Int32());
        cell->FRequiredCellHeight = scaled(r.Int32());
        cell->FRequestMinHeight = scaled(r.Int32());
        struct Border {
          bool& on;
          int& pixels;
          double& mm;
        };
        // The entries hold references, so the loop fills the cell's own fields. The sides must
        // stay in the written order.
        for (Border b : {Border{cell->FLeftLine, cell->FLeftLineWidth, cell->FLeftLineWidthEx},
                         Border{cell->FTopLine, cell->FTopLineWidth, cell->FTopLineWidthEx},
                         Border{cell->FRightLine, cell->FRightLineWidth, cell->FRightLineWidthEx},
                         Border{cell->FBottomLine, cell->FBottomLineWidth, cell->FBottomLineWidthEx}}) {
          b.on = r.Byte();
          // Each format stores one unit and the other is derived: an old border of 1 pixel becomes
          // 0.26 mm at 96 dpi, while a current one is turned from millimetres into pixels.
          if (g.old) {
            b.pixels = int(InRange(r.Int32(), 0, kMaxLength, "border width"));
            b.mm = PixelsToMM(b.pixels, dpi);
          } else {
            b.mm = InRange(r.Double(), 0, kMaxBorder, "border width");
            b.pixels = BorderPixels(dpi, b.mm);
          }
        }
        // For the workbook export the widths just read give way to 1 on all sides.
        if (c.FIsToExcel) {
          cell->SetLeftLineWidth(1);
          cell->SetTopLineWidth(1);
          cell->SetRightLineWidth(1);
          cell->SetBottomLineWidth(1);
        }
        cell->FDiagonal = r.UInt32();
        cell->FTextColor = r.UInt32();
        cell->FBackGroundColor = r.UInt32();
        cell->FHorzAlign = r.Int32();
        cell->FVertAlign = r.Int32();
        // Earlier versions have no picture fields; reading them there would take the bytes of the
        // texts that follow.
        if (g.version >= 7) {
          cell->FBackImage.FWidth = InRange(r.Double(), -kMaxLength, kMaxLength, "picture width");
          cell->FBackImage.FHeight = InRange(r.Double(), -kMaxLength, kMaxLength, "picture height");
          cell->FBackImage.FHAlign = r.Int32();
          cell->FBackImage.FVAlign = r.Int32();
          cell->FBackImage.FDisplayMode = r.Int32();
          const int64_t size = r.Int64();
          // The 64-bit size is checked before it is narrowed and before any bytes are taken.
          if (size < 0 || size > r.Left()) throw FormatError("picture size past the end");
          cell->FBackImage.FBuffer = r.Bytes(qsizetype(size));
        }
        cell->FCellText = ReadText(r, g);
        cell->FCellValue = ReadText(r, g);
        cell->FLogFont = ReadFont(r, g);
        if (g.old) {
          // Scaled first, as the points are then worked out with this screen's dpi: a height of
          // -16 at 96 dpi gives 12 points. The sign is dropped for that, since a negative height
          // is a normal way to state a font's size.
          cell->FLogFont.lfHeight = scaled(cell->FLogFont.lfHeight);
          cell->FFontSize = Round(std::abs(cell->FLogFont.lfHeight) / double(dpi) * 72);
        } else {
          cell->FFontSize = InRange(r.Double(), 0, kMaxPoints, "font size");
          // Cells laid out by a new table carry their font but no size: their stored height stands,
          // else they would come back zero pixels high.
          if (cell->FFontSize > 0)
            cell->FLogFont.lfHeight = PointsToHeight(cell->FFontSize, dpi);
          else
            cell->FLogFont.lfHeight = scaled(cell->FLogFont.lfHeight);
        }
        // Measured only now, because the font height has just been settled above.
        cell->FFontExtHeight = paint::MeasureFont(cell->FLogFont).lineGap;
        // Replaces the left margin read at the start of the record, which still had to be read to
        // keep the following fields in step.
        cell->FLeftMargin = cell->FFontExtHeight;
        // Braces guarantee evaluation from left to right, so the line is read before the cell;
        // call arguments would not promise that order.
        Ref ref{cell, r.Int32(), r.Int32(), {}};
        // An owner line past the end stops the reading of a sample view here, while a cell
        // position that does not exist is passed over later by LinkSampleViewMerges.
        if (sampleView && ref.ownerLine >= n && ref.ownerCell >= 0) throw FormatError("merge owner line out of range");
        const int owned = r.Count(8);
        for (int k = 0; k < owned; ++k) {
          at.pair = k;
          const int a = r.Int32();
          const int b = r.Int32();
          // Compared with the stored counts and not with the lines themselves, as a later line has
          // no cells yet. The line is tested first because it indexes the counts.
          if (sampleView && (a < 0 || a >= n || b < 0 || b >= cellCounts[a])) {
            const int bad = a < 0 || a >= n ? a : b;
            ShowPlain(QStringLiteral("错误提示：【%1】行：%2   列：%3, count1:%4, count2:%5, FlineListCount:%6")
                          .arg(QStringLiteral("List index out of bounds (%1)").arg(bad))
                          .arg(i)
                          .arg(at.cell)
                          .arg(a)
                          .arg(b)
                          .arg(n));
            // Both numbers have been read already, so passing over the pair leaves the reader at
            // the next one.
            continue;
          }
          ref.owned.append({a, b});
        }
        refs.append(ref);
      }
      // Set only when all cells of the line are done, so that a line broken off in the middle
      // counts as unread.
      linesRead = i + 1;
    }
  } catch (const FormatError&) {
    // Damage in a template goes up to the caller; only a sample view is kept in part.
    if (!sampleView) throw;
    ShowPlain(QStringLiteral("%1=%2=%3").arg(at.line).arg(at.cell).arg(at.pair));
    const QList<TReportLine*> unread = c.FLineList.mid(linesRead);
    // References held by cells of unread lines must go before those cells are deleted, or linking
    // would follow dangling pointers.
    refs.erase(std::remove_if(refs.begin(), refs.end(),
                              [&](const Ref& ref) { return unread.contains(ref.cell->FOwnerLine); }),
               refs.end());
    // Shortened before the deletion, so that the list never holds deleted lines. References from
    // kept lines to dropped ones then find no cell and are passed over.
    c.FLineList.resize(linesRead);
    qDeleteAll(unread);
  }
  if (sampleView)
    LinkSampleViewMerges(c, refs);
  else
    LinkTemplateMerges(c, refs);
}

}  // namespace

// Describes the format settings as parameter entries, a heading followed by one entry per setting.
// ApplyFormatParamsLine compares names and values literally, so a word changed here must be
// changed there too.
QStringList FormatParams(bool firstPageHeader, bool lastPageFooter, bool besidesLine, bool rowInPage,
                         bool lastPageAllowEmptyLine, bool lastViewTotalLine, const QString& emptyViewValue) {
  auto choice = [](bool on, const char* yes, const char* no) {
    return QString::fromUtf8(on ? yes : no);
  };
  auto list = [](std::initializer_list<const char*> items) {
    QStringList l;
    for (const char* item : items) l << QString::fromUtf8(item);
    return l;
  };
  // Marks the entries as format settings; ApplyFormatParamsLine ignores other groups.
  const ordered_json group = 99;
  return {
      ParamJson(QStringLiteral("格式设置"), QString(), QString(), 5, {}, group),
      ParamJson(QStringLiteral("页眉输出"), choice(firstPageHeader, "只在首页", "所有页"), QString(), 1,
                list({"只在首页", "所有页"}), group),
      ParamJson(QStringLiteral("页脚输出"), choice(lastPageFooter, "只在尾页", "所有页"), QString(), 1,
                list({"只在尾页", "所有页"}), group),
      ParamJson(QStringLiteral("外框加粗"), choice(besidesLine, "是", "否"), QString(), 1, list({"是", "否"}), group),
      ParamJson(QStringLiteral("单元跨页"), choice(rowInPage, "允许", "禁止"), QString(), 1, list({"允许", "禁止"}),
                group),
      ParamJson(QStringLiteral("尾页空行"), choice(lastPageAllowEmptyLine, "允许", "禁止"), QString(), 1,
                list({"允许", "禁止"}), group),
      ParamJson(QStringLiteral("合计行"), choice(lastViewTotalLine, "最后一页", "所有页面"), QString(), 1,
                list({"最后一页", "所有页面"}), group),
      ParamJson(QStringLiteral("合计空值"), emptyViewValue, QString(), 2, {}, group),
  };
}

// Applies a single entry. False means only that the text is no JSON object; entries of other
// groups and unknown names return true and change nothing.
bool ApplyFormatParamsLine(TReportControl& control, const QString& json) {
  // With exceptions turned off, broken text gives a discarded value, which the object test below
  // refuses.
  const ordered_json j = ordered_json::parse(json.toStdString(), nullptr, false);
  if (!j.is_object()) {
    sys::DailyLog(QStringLiteral("ApplyFormatParams"), QStringLiteral("no JSON object: ") + json);
    return false;
  }
  // The designer writes the indices as strings, older writers as numbers.
  auto number = [&j](const char* key) -> std::optional<int> {
    const auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<int>();
    if (!it->is_string()) return std::nullopt;
    // Spaces around the digits are accepted; text that is no number counts as a missing index.
    bool ok = false;
    const int value = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
  };
  auto text = [&j](const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  // A missing group differs from 99 and so leaves the control unchanged. Type 5 is the heading
  // from FormatParams, which carries no setting.
  if (number("GroupIndex") != 99 || number("ParamTypeIndex") == 5) return true;
  const QString name = text("ParamName");
  const QString value = text("ParamValue");
  if (name == QStringLiteral("页眉输出")) {
    control.FFirstPageHeader = value == QStringLiteral("只在首页");
  } else if (name == QStringLiteral("页脚输出")) {
    control.FLastPageFooter = value == QStringLiteral("只在尾页");
  } else if (name == QStringLiteral("外框加粗")) {
    // Tested against the negative word, so any other text turns the border on; the remaining
    // choices are on only for their exact positive word.
    control.FBesidesLine = value != QStringLiteral("否");
    control.FBesidesLineWidth = control.FBesidesLine ? 1 : 0;
  } else if (name == QStringLiteral("单元跨页")) {
    control.FRowInPage = value == QStringLiteral("允许");
  } else if (name == QStringLiteral("尾页空行")) {
    control.FLastPageAllowEmptyLine = value == QStringLiteral("允许");
  } else if (name == QStringLiteral("合计行")) {
    control.FLastViewTotalLine = value == QStringLiteral("最后一页");
  } else if (name == QStringLiteral("合计空值")) {
    control.FEmptyViewValue = value;
  }
  return true;
}

// Returns 0 for a file that cannot be opened or is too short. The magic is not looked at, and the
// version is at the same place in old and current templates.
int ReadTemplateVersion(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray head = file.read(12);
  if (head.size() < 12) return 0;
  int32_t version = 0;
  std::memcpy(&version, head.constData() + 8, 4);
  return version;
}

// Reads names and parameters without building a control. When it returns false the header may be
// partly filled, so its contents count only on true.
bool ReadTemplateHeader(const QByteArray& bytes, TemplateHeader& header) {
  Header h;
  if (!CheckHeader(bytes, h)) return false;
  try {
    ByteReader r(bytes);
    ReadOffsets(r, h);
    header.version = h.version;
    // Steps over the length of the setup block; the four reads after it are the first fields of
    // WriteSetup, in the same order.
    r.Int32();
    header.dataSource = r.Text();
    header.otherDataSource = r.Text();
    header.reportStyle = r.Int32();
    header.programIndex = r.Int32();
    ByteReader p(bytes, h.offsets[2]);
    const int size = p.Count(1);
    // Ending the reader with the block keeps a wrong count or text length from running on into the
    // sample views.
    ByteReader block(bytes, p.Pos(), p.Pos() + size);
    const int count = block.Count(4);
    header.params.clear();
    for (int i = 0; i < count; ++i) header.params << block.Text();
    return true;
  } catch (const FormatError&) {
    return false;
  }
}

QString ReadTemplateParams(const QString& fileName, QWidget* parent) {
  QStringList params;
  // The result is not needed: on failure the list stays empty, the message has been shown, and an
  // empty string is returned.
  ReadTemplateParams(fileName, params, parent);
  return params.join(QLatin1Char('\n'));
}

bool ReadTemplateParams(const QString& fileName, QStringList& params, QWidget* parent) {
  params.clear();
  QByteArray bytes;
  QFile file(fileName);
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  // Stays 0 for an unreadable or short file, which therefore gets the message for old formats
  // below.
  int32_t version = 0;
  if (bytes.size() >= 12) std::memcpy(&version, bytes.constData() + 8, 4);
  const auto refuse = [parent](const QString& text) {
    widgets::Dialogs::ExecMessage(parent, QMessageBox::Critical, QStringLiteral("错误"), text, QMessageBox::Ok);
    return false;
  };
  // Old templates carry no parameters; a short or unreadable file counts as one.
  if (version <= 7) return refuse(QStringLiteral("报表格式不正确，或版本格式太低！"));
  TemplateHeader header;
  if (!ReadTemplateHeader(bytes, header)) return refuse(QStringLiteral("报表格式不正确！"));
  params = header.params;
  return true;
}

// Yields the setup without its length prefix. It changes the control in the same way as
// WriteSetup.
QByteArray SetupImage(TReportControl& c) {
  ByteWriter setup;
  WriteSetup(setup, c);
  return setup.Data();
}

// Writes the lines block's content: all cell counts first, then the records, so that the reader
// can make every line before it fills one. Each FIndex must already be the line's position.
QByteArray LinesImage(const QList<TReportLine*>& lines, int gutter) {
  ByteWriter body;
  body.Int32(int32_t(lines.size()));
  for (const TReportLine* line : lines) body.Int32(int32_t(line->FCells.size()));
  for (const TReportLine* line : lines) {
    const TRect rect = line->FLineRect;
    body.Int32(line->FIndex);
    body.Bytes(QByteArray(1, char(line->FLineStyle)));
    Length(body, line->FRequestHeight);
    Length(body, line->FMinHeight);
    Length(body, line->FDragHeight);
    Length(body, line->FLineTop);
    Length(body, rect.Left - gutter);
    Length(body, rect.Top);
    Length(body, rect.Right - gutter);
    Length(body, rect.Bottom);
    for (const TReportCell* cell : line->FCells) WriteCell(body, *cell, gutter);
  }
  return body.Data();
}

// Builds the whole file in memory. A given list replaces the control's own lines; the optional
// offset receives the position of the sample view block.
QByteArray BuildTemplateImage(TReportControl& c, qsizetype* sampleViewOffset, const QList<TReportLine*>* given) {
  const int gutter = c.FDesignStatus ? 30 : 0;
  ByteWriter setup;
  WriteSetup(setup, c);
  const QList<TReportLine*> lines = given ? *given : WrittenLines(c);
  // References name lines by their written position.
  for (int i = 0; i < lines.size(); ++i) lines[i]->FIndex = i;
  // Called for its effect on the line, as LinesImage copies FLineRect as it stands.
  for (TReportLine* line : lines) line->LineRect();
  QByteArray body;
  {
    // The inner scope ends the swap as soon as the lines are written, so the cells show their
    // present contents again.
    const CellsAsRead asRead(c, lines);
    body = LinesImage(lines, gutter);
  }
  if (c.FVersion < kCurrentVersion) {
    // A template not yet read back as version 8 is saved again and again; each entry goes in once.
    const ordered_json zero = "0";
    const QStringList added = {
        ParamJson(QStringLiteral("清单分页打印"), QStringLiteral("不分页"),
                  QStringLiteral("分部分项工程量清单计价表或计算表打印设置"), zero,
                  {QStringLiteral("分页"), QStringLiteral("不分页")}, zero),
        ParamJson(QStringLiteral("编码前加序号"), QStringLiteral("加序号"),
                  QStringLiteral("分部分项工程量清单计价表或计算表设置"), zero,
                  {QStringLiteral("加序号"), QStringLiteral("不加序号")}, zero),
        ParamJson(QStringLiteral("打印范围"), QStringLiteral("打印全部"),
                  QStringLiteral("分部分项工程量清单计价表或计算表打印设置"), zero,
                  {QStringLiteral("打印全部"), QStringLiteral("仅打印评审项"), QStringLiteral("仅打印非评审项")}, zero),
    };
    for (const QString& entry : added)
      if (!c.FParamKeyValList.contains(entry)) c.FParamKeyValList << entry;
  }
  ByteWriter params;
  params.Int32(int32_t(c.FParamKeyValList.size()));
  for (const QString& p : c.FParamKeyValList) params.Text(p);
  // Four zero bytes read back as a count of zero views. An image with a view in it is longer than
  // that.
  if (c.FMSSampleView.size() < 5) c.FMSSampleView = QByteArray(4, '\0');

  // Each offset points at a block's length, and the 4 added is the length of the block before: a
  // setup of 200 bytes and a body of 1000 put the lines at 234 and the parameters at 1238.
  const int32_t linesOffset = kHeaderSize + int32_t(setup.Size()) + 4;
  const int32_t paramsOffset = linesOffset + int32_t(body.size()) + 4;
  const int32_t viewsOffset = paramsOffset + int32_t(params.Size()) + 4;
  ByteWriter file;
  file.Bytes(QByteArray(reinterpret_cast<const char*>(kMagic), 8));
  file.Int32(kCurrentVersion);
  file.Bytes(QByteArray("\xAB\xAB", 2));
  file.Int32(kHeaderSize);
  file.Int32(linesOffset);
  file.Int32(paramsOffset);
  file.Int32(viewsOffset);
  file.Block(setup.Data());
  file.Block(body);
  file.Block(params.Data());
  // Taken before the block is written, so it equals the fourth offset in the header.
  if (sampleViewOffset) *sampleViewOffset = file.Size();
  file.Block(c.FMSSampleView);
  return file.Data();
}

// True only for versions 1 to 7 under the GBK magic; the current format starts with other bytes
// and fails the first test.
bool IsOldTemplate(const QByteArray& bytes) {
  static const QByteArray magic = rtl::ToGbk(QStringLiteral("澄衡报表"));
  if (bytes.size() < 14 || !bytes.startsWith(magic)) return false;
  int32_t version = 0;
  std::memcpy(&version, bytes.constData() + 8, 4);
  return version >= 1 && version < kCurrentVersion && uint8_t(bytes[12]) == 0xAB && uint8_t(bytes[13]) == 0xAB;
}

void ParseOldTemplateImage(TReportControl& c, const QByteArray& bytes) {
  if (!IsOldTemplate(bytes)) throw FormatError("not an old template");
  Generation g{true, 0};
  std::memcpy(&g.version, bytes.constData() + 8, 4);
  // The old layout has no offsets or block lengths: the lines follow directly on the setup, so one
  // reader runs through both.
  ByteReader r(bytes, 14);
  ReadSetup(r, c, false, g);
  // Has to stand between the two reads: it takes the stored pixel margins and provides the scale
  // for the lines.
  DeriveGeometry(c);
  c.FPrivateParamList = FormatParams(c.FFirstPageHeader, c.FLastPageFooter, c.FBesidesLine, c.FRowInPage,
                                     c.FLastPageAllowEmptyLine, c.FLastViewTotalLine, c.FEmptyViewValue);
  if (c.FBesidesLine) c.FBesidesLineWidth = 1;
  ReadLines(r, c, g, false);
}

// Mode 1 loads setup and lines, mode 3 the sample view with the given index, counted from 1.
// Parameters and sample views are taken over in every mode, provided the version is 8.
void ParseTemplateImage(TReportControl& c, const QByteArray& bytes, int loadMode, int viewIndex) {
  Header h;
  if (!CheckHeader(bytes, h)) throw FormatError("not a template");
  ByteReader r(bytes);
  ReadOffsets(r, h);
  c.FSampleViewOffset = h.offsets[3];
  if (loadMode == 1) {
    const int setupSize = r.Count(1);
    // The reader ends with the block, so damage in the setup cannot reach into the lines.
    ByteReader setup(bytes, r.Pos(), r.Pos() + setupSize);
    ReadSetup(setup, c, false);
    DeriveGeometry(c);
    c.FPrivateParamList = FormatParams(c.FFirstPageHeader, c.FLastPageFooter, c.FBesidesLine, c.FRowInPage,
                                       c.FLastPageAllowEmptyLine, c.FLastViewTotalLine, c.FEmptyViewValue);
    if (c.FBesidesLine) c.FBesidesLineWidth = 1;
    ByteReader linesHead(bytes, h.offsets[1]);
    const int linesSize = linesHead.Count(1);
    ByteReader lines(bytes, linesHead.Pos(), linesHead.Pos() + linesSize);
    ReadLines(lines, c, Generation{false, h.version}, false);
  }
  if (h.version == kCurrentVersion) {
    ByteReader paramsHead(bytes, h.offsets[2]);
    const int paramsSize = paramsHead.Count(1);
    ByteReader params(bytes, paramsHead.Pos(), paramsHead.Pos() + paramsSize);
    const int count = params.Count(4);
    QStringList list;
    for (int i = 0; i < count; ++i) list << params.Text();
    // Assigned only when the whole list has been read; an error on the way leaves the former
    // parameters in place.
    c.FParamKeyValList = list;
    // The sample views travel with every save, edited or not.
    ByteReader viewsHead(bytes, h.offsets[3]);
    const int viewsSize = viewsHead.Count(1);
    c.FMSSampleView = viewsHead.Bytes(viewsSize);
    if (loadMode == 3) {
      ByteReader views(c.FMSSampleView);
      // Every view starts with four 4-byte counts, so 16 bytes is the least it can take.
      const int count3 = views.Count(16);
      // A wrong index is the caller's mistake and not damage in the file, hence a different
      // exception.
      if (viewIndex < 1 || viewIndex > count3) throw std::out_of_range("sample view");
      for (int i = 1; i < viewIndex; ++i) {
        const int d = views.Count(0), s = views.Count(0), l = views.Count(0), j = views.Count(0);
        // Description and parameters are counted in UTF-16 units of two bytes, setup and lines in
        // bytes: counts of 10, 200, 1000 and 50 skip 20 + 200 + 1000 + 100 = 1320.
        views.Skip(qsizetype(d) * 2 + s + l + qsizetype(j) * 2);
      }
      const int d = views.Count(0), s = views.Count(0), l = views.Count(0), j = views.Count(0);
      const QByteArray description = views.Bytes(qsizetype(d) * 2);
      // The length is passed along because the stored text carries its own count and need not end
      // in a zero.
      c.FcurSampleViewDetile = QString::fromUtf16(reinterpret_cast<const char16_t*>(description.constData()), d);
      c.FcurSampleViewIndex = viewIndex;
      const qsizetype setupAt = views.Pos();
      // The outer reader steps over the whole part at once, so it stays in place however much of
      // it ReadSetup uses.
      views.Skip(s);
      ByteReader setup(c.FMSSampleView, setupAt, setupAt + s);
      ReadSetup(setup, c, true);
      DeriveGeometry(c);
      const qsizetype linesAt = views.Pos();
      views.Skip(l);
      ByteReader lines(c.FMSSampleView, linesAt, linesAt + l);
      // Damage in these lines is reported and cut off inside ReadLines, so the view's parameters
      // below are still read.
      ReadLines(lines, c, Generation{false, h.version}, true);
      const QByteArray text = views.Bytes(qsizetype(j) * 2);
      c.FSampleViewAreaParamJson =
          QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), j).split(QStringLiteral("\r\n"));
      // Built from the copies ReadSetup made for the view, so it has to come after that call.
      c.FSampleViewBasicParamJson = FormatParams(
          c.FcurSampleViewFirstPageHead, c.fcurSampleViewLastPageFooter, c.fcurSampleViewBesidesLine,
          c.fcurSampleViewRowInPage, c.fcurSampleViewLastPageAllowEmptyLine, c.fcurSampleViewLastViewTotalLine,
          c.fcurSampleViewEmptyViewValue);
    }
  }
}

}  // namespace report
