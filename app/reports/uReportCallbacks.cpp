/*
 * Turns cell expressions into text for the report engine and feeds it the run list. An expression
 * is split by kind, its references are resolved against the sheet or the system fields, and the
 * result goes out behind a header of last flag, row and U+0001. ReportBeforePrint takes the same
 * path for the cells of detail lines, strips the header again and gathers merges and format
 * changes. Its row is the centre's DetailRowCounter. NextEntry walks the run list by the centre's
 * NextReportIndex, which both new-report callbacks share, so a call goes on where the last one
 * stopped.
 */
#include "app/reports/uReportCallbacks.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportSheet.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/paint/Screen.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/formula/CellExpression.h"
#include "report/formula/Parser.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>

// Starts zeroed: until a layout fills it, a kind-1 reference numbered 0 to 12 reads sheet column
// 0.
std::array<int, 13> ReportColumnMap{};

namespace {

using report::kReferenceEnd;
using report::kReferenceStart;
const QChar kMark = QChar(0x0001);
const QString kLineBreak = QStringLiteral("#13#10");

// Without a centre the callers get one static sheet instead of null, so they need no check of
// their own.
TReportSheet& Sheet() {
  static TReportSheet empty;
  TReportCentre* centre = ReportCentre();
  return centre ? centre->Sheet : empty;
}

// The engine's own value calls hand over no object.
bool IsObject(const TCellInfo* info) { return info && info != reinterpret_cast<const TCellInfo*>(intptr_t(-1)); }

// Row 12 with the flag set gives "112" and the mark: the first character is the flag, and the mark
// is needed to tell where the row number ends and the value begins.
QString Prefix(bool last, int row) { return (last ? QStringLiteral("1") : QStringLiteral("0")) + QString::number(row) + kMark; }

// The next reference of a body: from its first U+0001 to the first U+0002 after it; none when no
// U+0002 closes it (the rest is literal text).
bool NextReference(const QString& body, QString& reference) {
  const qsizetype start = body.indexOf(kReferenceStart);
  if (start < 0) return false;
  const qsizetype end = body.indexOf(kReferenceEnd, start);
  if (end < 0) return false;
  reference = body.mid(start, end - start + 1);
  return true;
}

// The cell's attached format goes once to a receiver that can take it.
void DeliverObject(TReportSheet& sheet, int col, int row, TCellInfo* info) {
  // The receiver is tested before TakeObject, so a call without one leaves the object in the sheet
  // for a later call that brings one.
  if (!IsObject(info) || !sheet.Object(col, row)) return;
  info->Assign(*sheet.TakeObject(col, row));
}

bool SameAsCell(const TCellFormat& f, const TReportCell& cell) {
  return std::memcmp(&f.Font, &cell.FLogFont, sizeof f.Font) == 0 && f.HorzAlign == cell.FHorzAlign &&
         f.VertAlign == cell.FVertAlign && bool(f.LeftLine) == cell.FLeftLine && bool(f.TopLine) == cell.FTopLine &&
         bool(f.RightLine) == cell.FRightLine && bool(f.BottomLine) == cell.FBottomLine &&
         f.LeftLineWidth == cell.FLeftLineWidth && f.TopLineWidth == cell.FTopLineWidth &&
         f.RightLineWidth == cell.FRightLineWidth && f.BottomLineWidth == cell.FBottomLineWidth;
}

QString ArithmeticValue(QString body, int row, TCellInfo* info, bool& last) {
  bool marked = false;
  QString reference;
  while (NextReference(body, reference)) {
    bool empty = false;
    TValueRec rec;
    ResolveReportField(empty, reference, row, 0, info, 1, rec);
    QString value = rec.Value;
    if (value.contains(kMark)) marked = true;
    // Without U+0001 the value cannot open a new reference, so each round leaves fewer of them in
    // the body and the loop must end.
    value.remove(kMark);
    if (rec.IsLast) last = true;
    // A blank counts as 0: with 5 and a blank field, a sum is parsed as 5+0 and not as 5+ with
    // nothing behind it.
    if (value.trimmed().isEmpty()) value = QStringLiteral("0");
    // Replaces the reference wherever it stands in the body, so one used twice is resolved once.
    body.replace(reference, value, Qt::CaseInsensitive);
  }
  TMathParser parser;
  parser.ParseString = body;
  parser.Parse();
  // A failed parse gives an empty value, but last keeps what the references set and still reaches
  // the caller's header.
  if (parser.ParseError) return {};
  QString text;
  RoundTextTo8Places(text, double(parser.ParseValue));
  // The parser had to see the values without their marks; if any carried one, a single mark goes
  // back on the end, except on an empty text.
  if (marked && !text.isEmpty()) text += kMark;
  return text;
}

QString JoinedValue(QString body, int row, TCellInfo* info, bool& last) {
  int references = 0, empties = 0;
  QString reference;
  while (NextReference(body, reference)) {
    bool empty = false;
    TValueRec rec;
    ResolveReportField(empty, reference, row, 0, info, 0, rec);
    ++references;
    if (empty) ++empties;
    QString value = rec.Value;
    value.remove(kMark);
    if (rec.IsLast) last = true;
    body.replace(reference, value, Qt::CaseInsensitive);
  }
  // "#13#10" breaks the line only between two texts that are not blank.
  for (qsizetype at = body.indexOf(kLineBreak); at >= 0; at = body.indexOf(kLineBreak)) {
    // The references are filled in by now, so blankness is judged on the final texts: "A#13#10B"
    // becomes two lines, while "A#13#10" before an empty field becomes just "A".
    QString part = body.left(at);
    const QString rest = body.mid(at + kLineBreak.size());
    if (!part.trimmed().isEmpty() && !rest.trimmed().isEmpty()) part += QStringLiteral("\r\n");
    body = part + rest;
  }
  // When every reference was empty the literal text goes too, so a caption does not print without
  // its value. A body with no references keeps its text. Only kinds 0 and 1 report empty, so one
  // reference of another kind is enough to keep the literals.
  if (references > 0 && references == empties) body.clear();
  return body;
}

}  // namespace

// An expression that does not split gives the header alone with flag 0, and a kind not handled
// here gives an empty string without any header. Readers must therefore look for the mark before
// cutting at it.
QString ReportExpressValueText(const QString& express, int row, TCellInfo* info) {
  const std::optional<report::CellExpression> e = report::SplitCellExpression(express);
  if (!e) return Prefix(false, row);
  bool last = false;
  if (e->kind == report::kKindReference) {
    bool empty = false;
    TValueRec rec;
    ResolveReportField(empty, e->body, row, 0, info, 0, rec);
    // A single reference never gives an empty value: an empty cell in row 3, not the last, comes
    // out as "03", the mark and one space.
    return Prefix(rec.IsLast, row) + (rec.Value.isEmpty() ? QStringLiteral(" ") : rec.Value);
  }
  if (e->kind == report::kKindArithmetic) {
    const QString value = ArithmeticValue(e->body, row, info, last);
    return Prefix(last, row) + value;
  }
  if (e->kind == report::kKindJoined) {
    const QString value = JoinedValue(e->body, row, info, last);
    return Prefix(last, row) + value;
  }
  return {};
}

void ReportGetExpressValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*& info) {
  report::WriteExpressValue(buffer, ReportExpressValueText(QString::fromUtf16(express), row, info));
}

// The early returns leave rec as the test for the end of data set it. A reference that does not
// parse thus gives a blank with IsLast set beyond the data, and an untouched rec within it. Kinds
// 2 and 3 do not stop at the end: they can still put in their value, and IsLast stays true.
void ResolveReportField(bool& empty, const QString& ref, int row, int, TCellInfo* info, int mode, TValueRec& rec) {
  PumpReportEvents();
  empty = false;
  TReportSheet& sheet = Sheet();
  const bool past = row >= sheet.RowCount();
  if (past) {
    rec.Value = QStringLiteral(" ");
    rec.IsLast = true;
  }
  const std::optional<report::VariableReference> r = report::ParseVariableReference(ref);
  if (!r) return;
  const int last = sheet.RowCount() - 1;
  const auto zeroBlank = [](QString& value) {
    if (value == u"0") value = QStringLiteral(" ");
  };
  switch (r->kind) {
    case 0:
    case 1: {
      if (past) return;
      int column = r->code.mid(6).toInt();
      // For kind 1 the number is an index into ReportColumnMap. Only 0 to 12 are valid; 13 gives
      // column -1 instead of reading beyond the array.
      if (r->kind == 1) column = column >= 0 && column < int(ReportColumnMap.size()) ? ReportColumnMap[size_t(column)] : -1;
      DeliverObject(sheet, column, row, info);
      rec.Value = sheet.Cell(column, row);
      if (mode == 0) empty = rec.Value.isEmpty();
      if (mode == 1) zeroBlank(rec.Value);
      rec.IsLast = row == last;
      rec.Row = row;
      return;
    }
    case 2: {
      TReportCentre* centre = ReportCentre();
      if (!centre || !centre->SysFields || !centre->SysFields->Active()) return;
      db::Query& fields = *centre->SysFields;
      // The name is matched without its ※ and with exact case; the first record that has it wins,
      // and with no match rec.Value stays as it was.
      const QString name = QString(r->name).remove(u'※');
      const int nameField = fields.FieldIndex(QStringLiteral("Name"));
      const int valueField = fields.FieldIndex(QStringLiteral("Value"));
      for (int i = 0; i < fields.RecordCount(); ++i) {
        if (fields.RowValue(i, nameField).toString() != name) continue;
        rec.Value = fields.RowValue(i, valueField).toString();
        break;
      }
      fields.First();
      return;
    }
    case 3:
      rec.Value = row == 0 ? QStringLiteral("@/") : ReportAutoNumber(r->code.mid(3), row);
      return;
    case 4: {
      if (past) return;
      // Three characters give the column and the rest is the key: "007AB" from the seventh
      // character on means column 7 of the first row, from row 1, whose column 5 holds "AB" in
      // either case.
      const int column = r->code.mid(6, 3).toInt();
      const QString key = r->code.mid(9);
      for (int i = 1; i <= last; ++i) {
        if (sheet.Cell(5, i).compare(key, Qt::CaseInsensitive) != 0) continue;
        rec.Value = sheet.Cell(column, i);
        if (mode == 1) zeroBlank(rec.Value);
        // The value does not depend on the row asked for, so a hit reports the end at once; in
        // ReportBeforePrint that leads to ppFinish.
        rec.IsLast = true;
        rec.Row = row;
        return;
      }
      return;
    }
    case 5: {
      if (past) return;
      const QString header = u'%' + r->name + u'%';
      // The column is found by its header in row 0, the name between percent signs, case ignored;
      // the leftmost match wins.
      int column = -1;
      for (int c = 0; c < sheet.ColCount() && column < 0; ++c)
        if (sheet.Cell(c, 0).compare(header, Qt::CaseInsensitive) == 0) column = c;
      if (column < 0) {
        rec.Value = QStringLiteral(" ");
        return;
      }
      DeliverObject(sheet, column, row, info);
      rec.Value = sheet.Cell(column, row);
      if (mode == 0) zeroBlank(rec.Value);
      rec.IsLast = row == last;
      rec.Row = row;
      return;
    }
    default: return;
  }
}

// Cells holding only spaces count as blank, and so does a row of a sheet without columns.
bool GridRowIsBlank(const TReportSheet& sheet, int row) {
  for (int c = 0; c < sheet.ColCount(); ++c)
    if (!sheet.Cell(c, row).trimmed().isEmpty()) return false;
  return true;
}

QString ReportAutoNumber(const QString& spec, int row) {
  TReportCentre* centre = ReportCentre();
  const int base = centre ? centre->NumberingBase : 1;
  const TReportSheet& sheet = Sheet();
  // A report of one blank data row gets no number.
  if (row == base && GridRowIsBlank(sheet, row) && sheet.RowCount() == row + 1) return {};
  // The formatter gets an index counted from the numbering base: with base 1, row 3 is passed as
  // 2.
  return report::FormatAutoNumber(spec, row - base);
}

// All lines of one call read the same data row, and values gets one text per cell, line by line.
// The counter moves on only after the last cell. An exception leaves it where it was, while
// whatever was already appended to the lists stays there.
void ReportBeforePrint(TLineStyle style, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>& lines,
                       QList<TCombineRequest>& combines, QList<TCellFormat>& formats) {
  if (style != lsDetail) return;
  TReportCentre* centre = ReportCentre();
  if (!centre) return;
  try {
    const int dpi = paint::ScreenPixelsPerInch();
    for (int i = 0; i < lines.size(); ++i) {
      const TReportLine* line = lines[i];
      for (int j = 0; j < line->FCells.size(); ++j) {
        const TReportCell* cell = line->FCells[j];
        TCellInfo info;
        TCellInfo* infoRef = &info;
        QString text = ReportExpressValueText(cell->FCellValue, centre->DetailRowCounter, infoRef);
        parameter |= info.Parameter;
        if (info.FirstCellIndex != -1) {
          TCombineRequest merge;
          // A first index of -1 asks for no merge and -2 means this cell. A negative last index is
          // a distance to the right: in cell 4, -2 gives 6.
          merge.FirstCell = info.FirstCellIndex == -2 ? j : info.FirstCellIndex;
          merge.LastCell = info.LastCellIndex < 0 ? j - info.LastCellIndex : info.LastCellIndex;
          merge.Line = info.RowIndex;
          merge.RowCount = info.RowCount;
          merge.ValueMode = info.cbtype;
          combines.append(merge);
        }
        // -1 marks a field as not asked for, as does an empty face name or a false line flag.
        const bool asksNothing = info.lfFaceName.isEmpty() && info.lfHeight == -1 && info.lfItalic == -1 &&
                                 info.lfUnderline == -1 && info.lfWeight == -1 && !info.LeftLine && !info.TopLine &&
                                 !info.RightLine && !info.BottomLine && info.LeftLineWidth == -1 &&
                                 info.TopLineWidth == -1 && info.RightLineWidth == -1 && info.BottomLineWidth == -1 &&
                                 info.VertAlign == -1 && info.HorzAlign == -1;
        if (!asksNothing) {
          TCellFormat f;
          f.Line = i;
          f.Cell = j;
          // The record starts from the cell's own format, so fields not asked for keep their
          // present values.
          f.Font = cell->FLogFont;
          f.HorzAlign = uint8_t(cell->FHorzAlign);
          f.VertAlign = uint8_t(cell->FVertAlign);
          f.LeftLineWidth = uint8_t(cell->FLeftLineWidth);
          f.TopLineWidth = uint8_t(cell->FTopLineWidth);
          f.RightLineWidth = uint8_t(cell->FRightLineWidth);
          f.BottomLineWidth = uint8_t(cell->FBottomLineWidth);
          if (!info.lfFaceName.isEmpty()) paint::SetFaceName(f.Font, info.lfFaceName);
          if (info.lfWeight != -1) f.Font.lfWeight = info.lfWeight;
          if (info.lfItalic != -1) f.Font.lfItalic = uint8_t(info.lfItalic);
          if (info.lfUnderline != -1) f.Font.lfUnderline = uint8_t(info.lfUnderline);
          // Points become pixels with the fraction cut off: 10 at 96 dpi is 13.3 and gives -13.
          // The minus sign makes it a character height, not a cell height.
          if (info.lfHeight != -1) f.Font.lfHeight = -int32_t(std::trunc(info.lfHeight / 72.0 * dpi));
          // Line flags have no unset value. Once anything is asked for they are copied as they
          // stand, so false means no line even where the cell has one.
          f.LeftLine = info.LeftLine;
          f.TopLine = info.TopLine;
          f.RightLine = info.RightLine;
          f.BottomLine = info.BottomLine;
          if (info.LeftLineWidth != -1) f.LeftLineWidth = uint8_t(info.LeftLineWidth);
          if (info.TopLineWidth != -1) f.TopLineWidth = uint8_t(info.TopLineWidth);
          if (info.RightLineWidth != -1) f.RightLineWidth = uint8_t(info.RightLineWidth);
          if (info.BottomLineWidth != -1) f.BottomLineWidth = uint8_t(info.BottomLineWidth);
          if (info.HorzAlign != -1) f.HorzAlign = uint8_t(info.HorzAlign);
          if (info.VertAlign != -1) f.VertAlign = uint8_t(info.VertAlign);
          // A record that would give the cell what it has already changes nothing it prints.
          if (!SameAsCell(f, *cell)) formats.append(f);
        }
        // The flag must be read before the header is cut off below; afterwards a value such as
        // "15" would pass for a set flag.
        if (text.startsWith(u'1')) parameter |= ppFinish;
        if (centre->DetailRowCounter == 0) parameter |= ppTotal | ppEmptyLine;
        const qsizetype mark = text.indexOf(kMark);
        if (mark >= 0) text.remove(0, mark + 1);
        if (text.size() >= 2 && text.endsWith(QString(2, kMark))) text.chop(2);
        values.append(text);
      }
    }
    ++centre->DetailRowCounter;
  } catch (const std::exception& error) {
    ShowMessageBox(QString::fromUtf8(error.what()), 1);
  }
}

// The added backslash makes the count equal the number of parts, so n - 1 is the last part and n -
// 2 the one before it. "\C" has an empty part before C and gives "N【C】"; a label without a
// backslash gives the bare name.
QString ReportExportTitle(const QString& labelPath, const QString& reportName) {
  if (!labelPath.contains(u'\\')) return reportName;
  const QString text = labelPath + u'\\';
  const QStringList fields = text.split(u'\\');
  const int n = int(text.count(u'\\'));
  const QString before = fields.value(n - 2);
  const QString part = before.isEmpty() ? fields.value(n - 1) : before + QStringLiteral("‖") + fields.value(n - 1);
  return reportName + QStringLiteral("【") + part + QStringLiteral("】");
}

QString PlainFileName(QString text) {
  // Separators become their full-width forms first, so "A/B" remains one readable name.
  text.replace(u'/', QChar(0xFF0F)).replace(u'\\', QChar(0xFF3C));
  return MakeValidFileName(text);
}

// Label "A\B" and name "N" give "A\BN.XLS": the last part is a prefix of the file name, not a
// folder. An empty label gives "N.XLS".
QString ReportOutputName(const QString& labelPath, const QString& reportName) {
  QStringList parts;
  if (!labelPath.isEmpty())
    for (const QString& part : labelPath.split(u'\\')) parts << PlainFileName(part);
  // The label's last part and the report name form one file name.
  const QString name = PlainFileName(reportName) + QStringLiteral(".XLS");
  if (parts.isEmpty()) return name;
  parts.last() += name;
  return parts.join(u'\\');
}

bool ReadRunTemplate(const QString& fileName) {
  TReportCentre* centre = ReportCentre();
  // This false comes without a message, unlike a failed read.
  if (!centre || !centre->Control) return false;
  TReportControl& control = *centre->Control;
  // Read as the preview reads it: an old template is first rewritten in the current format.
  return report::ReadTemplateVersion(fileName) < 8 ? control.LoadFromFile(fileName) : control.LoadFromFileXE(fileName, 1, 0);
}

namespace {

// Copies a text with its zero into a caller's buffer of max units; false when it does not fit.
bool CopyText(char16_t* buffer, int max, const QString& text) {
  // The closing zero needs a unit too, so a buffer of 10 takes at most 9 characters. On failure
  // nothing is written.
  if (!buffer || text.size() >= max) return false;
  std::copy(text.utf16(), text.utf16() + text.size(), buffer);
  buffer[text.size()] = 0;
  return true;
}

constexpr int kOutFileUnits = 2500;

// Hands out the run list's next entry; false when none is left.
bool NextEntry(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax, uint8_t* useBeforePrint,
               int32_t* startPageNum, char16_t** outFile, QString* params, bool batch) {
  // Both callbacks drop the result of this function, so the buffers are emptied first and an empty
  // file name shows that no entry came.
  if (fileName && fileNameMax > 0) fileName[0] = 0;
  if (title && titleMax > 0) title[0] = 0;
  TReportCentre* centre = ReportCentre();
  if (!centre) return false;
  while (centre->NextReportIndex >= 0 && centre->NextReportIndex < int(centre->RunList.size())) {
    TReportInfo* entry = centre->RunList[size_t(centre->NextReportIndex)].get();
    if (!entry) return false;
    const QString label = entry->DataInfo ? entry->DataInfo->Label : QString();
    const QString entryTitle = batch ? ReportExportTitle(label, entry->ReportName) : entry->ReportName;
    const QString out = batch ? ReportOutputName(label, entry->ReportName) : ReportOutputName({}, entry->ReportName);
    // A name the library's buffers cannot hold is never cut: the entry is passed by.
    if (entry->ReportFileName.size() >= fileNameMax || entryTitle.size() >= titleMax || out.size() >= kOutFileUnits) {
      WriteLog(QStringLiteral("ReportNewReport"), QStringLiteral("名称过长，跳过报表：") + entry->ReportName);
      ShowMessageBox(QStringLiteral("报表名称过长，已跳过：") + entry->ReportName, 4);
      // Without this step the loop would meet the same entry again and never end.
      ++centre->NextReportIndex;
      continue;
    }
    // A template that cannot be read has said so: the run ends there.
    if (!ReadRunTemplate(entry->ReportFileName)) {
      // With the index at the list's size, later calls find nothing either until the index or the
      // list changes.
      centre->NextReportIndex = int(centre->RunList.size());
      return false;
    }
    if (params) {
      QString text;
      for (const QString& line : centre->Control->FParamKeyValList) text += line + QStringLiteral("\r\n");
      for (const QString& line : centre->Control->FPrivateParamList) text += line + QStringLiteral("\r\n");
      *params = text;
    }
    if (startPageNum) *startPageNum = -1;
    if (useBeforePrint) *useBeforePrint = 1;
    // The lengths were checked against the same limits above, so the results need no test here.
    CopyText(fileName, fileNameMax, entry->ReportFileName);
    CopyText(title, titleMax, entryTitle);
    if (outFile && *outFile) CopyText(*outFile, kOutFileUnits, out);
    // Runs before the index moves: if it throws, the index still points at this entry, though its
    // names are already in the caller's buffers.
    if (batch) entry->Organize(true);
    ++centre->NextReportIndex;
    return true;
  }
  return false;
}

}  // namespace

// Exceptions from reading or organising pass through to the caller here, unlike in the single
// form.
void ReportNewReportBatch(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                          uint8_t* useBeforePrint, int32_t* startPageNum, int32_t*, char16_t** outFile,
                          QString* params) {
  NextEntry(fileName, fileNameMax, title, titleMax, useBeforePrint, startPageNum, outFile, params, true);
}

void ReportNewReportSingle(char16_t* fileName, int32_t fileNameMax, char16_t* title, int32_t titleMax,
                           uint8_t* useBeforePrint, int32_t* startPageNum, int32_t*, char16_t** outFile,
                           QString* params) {
  // An exception ends here as a message box, and the caller sees a normal return.
  try {
    NextEntry(fileName, fileNameMax, title, titleMax, useBeforePrint, startPageNum, outFile, params, false);
  } catch (const std::exception& error) {
    ShowMessageBox(QString::fromUtf8(error.what()), 1);
  }
}
