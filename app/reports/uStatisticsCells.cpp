/*
 * Keeps running totals in the statistics lines of a report. Template cells holding a statistics
 * tag, alone or inside a formula, are cloned and parsed into marked cells; detail lines are then
 * added, subtracted or undone, and the shown text is rebuilt each time. A marked cell has a
 * non-empty FCellValue, which holds the last figure added, while FTotalValue holds the sum and
 * FCellText what is displayed. Parsing must come first, because the other steps skip cells without
 * the mark.
 */
#include "app/reports/uStatisticsCells.h"

#include "app/reports/GenFormula.h"
#include "platform/rtl/Numbers.h"
#include "report/engine/LineCloning.h"
#include "report/engine/LinePlacement.h"
#include "report/engine/ReportCell.h"

#include <cmath>

namespace {

const QString kTag = QStringLiteral("[统计]");
const QString kBraceTag = QStringLiteral("{统计}");
const QStringList kVariables{kTag, kBraceTag};

// Empty or unreadable text counts as 0, so such a detail cell leaves the sum unchanged.
double Number(const QString& text) { return rtl::StrToFloatDef(text, 0); }

TReportLine* StatLine(const QList<TReportLine*>& lines, int rowIndex) {
  return rowIndex >= 0 && rowIndex < lines.size() ? lines[rowIndex] : nullptr;
}

void Relayout(TReportLine* line) {
  line->CalcLineHeight();
  line->LineRect();
}

// The "0" in FCellValue is more than a start value: being non-empty, it is what marks the cell as
// a statistic.
void MarkStatistic(TReportCell* cell) {
  cell->FCellValue = QStringLiteral("0");
  cell->SetCellText(QStringLiteral("0"));
  cell->FTotalValue = QStringLiteral("0");
}

// The formula over the running sum, or nothing when it cannot be computed.
std::optional<double> FormulaResult(const TReportCell& cell) {
  const auto* code = static_cast<const TCompiledFormula*>(cell.FFormulaCode.get());
  if (!code) return std::nullopt;
  // Answers whatever variable is asked for with the running sum, so both spellings of the tag mean
  // the same.
  const auto lookup = [&cell](const QString&, QString& value) {
    value = cell.FTotalValue;
    return true;
  };
  double result = 0;
  TFormulaError error;
  if (!code->Evaluate(lookup, result, error)) return std::nullopt;
  return result;
}

QString FormulaDisplay(const TReportCell& cell) {
  const std::optional<double> result = FormulaResult(cell);
  return result ? FormatDecimalRange(rtl::FloatToStr(*result), cell.FTotalMinDecimal, cell.FTotalMaxDecimal)
                : QString();
}

// Stored as it stands: no unit symbols, no new least height (the line is measured afterwards).
void Display(TReportCell* cell, double sum, int decimals) {
  // The decimals passed in matter only for plain sums; a formula uses the limits parsed from its
  // own text.
  cell->FCellText = cell->FFormula.isEmpty() ? FormatFixedDecimals(decimals, sum) : FormulaDisplay(*cell);
}

// The detail cell that feeds a statistics cell: the first from `from` on in its column.
const TReportCell* ColumnCell(const TReportLine* line, const TReportCell* stat, int& from, bool figuresOnly) {
  // Columns match only when left edge and width are both equal. After a match the search resumes
  // behind it, so both lines must list their cells in the same order; a miss leaves the start
  // where it was.
  for (int k = from; k < line->FCells.size(); ++k) {
    const TReportCell* cell = line->FCells[k];
    if (cell->FCellLeft != stat->FCellLeft || cell->FCellWidth != stat->FCellWidth) continue;
    if (figuresOnly && (!cell->FIsSubtotal || cell->FOwnerCell)) continue;
    from = k + 1;
    return cell;
  }
  return nullptr;
}

// Add or subtract one detail line.
void Apply(const TReportLine* line, const QList<TReportLine*>& statLines, bool subtract) {
  TReportLine* stat = line ? StatLine(statLines, line->FRowIndex) : nullptr;
  if (!stat) return;
  int from = 0;
  for (TReportCell* cell : stat->FCells) {
    if (cell->FCellValue.isEmpty()) continue;
    // Cleared before the search, so a line without a matching figure leaves 0 behind and a
    // following undo takes nothing off this cell.
    cell->FCellValue = QStringLiteral("0");
    const TReportCell* source = ColumnCell(line, cell, from, true);
    if (!source) continue;
    const QString& figure = source->FCellText;
    const double sum = subtract ? Number(cell->FTotalValue) - Number(figure) : Number(cell->FTotalValue) + Number(figure);
    // The stored sum loses trailing zeros, so a subtraction counts the decimals of the displayed
    // text instead. With "3.00" shown and "3" stored, taking off "1" gives "2.00".
    const int decimals = std::max(CountDecimals(subtract ? cell->FCellText : cell->FTotalValue), CountDecimals(figure));
    cell->FTotalValue = rtl::FloatToStr(sum);
    if (!subtract) cell->FCellValue = figure.isEmpty() ? QStringLiteral("0") : figure;
    Display(cell, sum, decimals);
  }
  Relayout(stat);
}

}  // namespace

int CountDecimals(const QString& text) {
  const qsizetype point = text.indexOf(u'.');
  return point < 0 ? 0 : int(text.size() - point - 1);
}

QString FormatFixedDecimals(int n, double value) {
  if (n <= 0) return rtl::FloatToStr(value);
  return rtl::FormatFloat(QStringLiteral("0.") + QString(n, u'0'), value);
}

// A negative maximum means no upper limit, and text already within the limits is returned
// unchanged. With limits 2 and 4, "1.5" becomes "1.50", "1.234" stays and "1.23456" is brought to
// four places.
QString FormatDecimalRange(const QString& text, int minDecimals, int maxDecimals) {
  const int decimals = CountDecimals(text);
  const double value = Number(text);
  const bool widen = minDecimals > 0 && decimals < minDecimals;
  if (maxDecimals < 0) return widen ? FormatFixedDecimals(minDecimals, value) : text;
  if (maxDecimals > 0) {
    if (decimals > maxDecimals) return FormatFixedDecimals(maxDecimals, value);
    return widen ? FormatFixedDecimals(minDecimals, value) : text;
  }
  // With both limits at zero the value becomes a whole number, halves going to the even neighbour
  // in the default rounding mode: 2.5 gives 2. Adding 0.0 turns a negative zero, as from -0.3,
  // into a plain one.
  if (minDecimals <= 0) return rtl::FormatFloat(QStringLiteral("0"), std::nearbyint(value) + 0.0);
  return widen ? FormatFixedDecimals(minDecimals, value) : text;
}

// Splits a text such as "[统计]*2:2,4#" into the formula "[统计]*2", the decimal limits 2 and 4, and a
// cleared FClearZero for the trailing "#". The cell text is then replaced by "0", so a second pass
// over the same cell would find no tag and turn it into an ordinary one.
void ParseStatisticsCell(TReportCell* cell) {
  const QString text = cell->FCellText;
  cell->FFormulaCode.reset();
  if (text == kTag || text == kBraceTag) {
    MarkStatistic(cell);
    cell->FFormula.clear();
    return;
  }
  if (!text.contains(kTag) && !text.contains(kBraceTag)) {
    cell->FCellValue.clear();
    cell->FFormula.clear();
    return;
  }
  int minDecimals = 0, maxDecimals = -1;
  bool clearZero = true;
  qsizetype colon = text.lastIndexOf(u':');
  if (colon >= 0) {
    QString limits = text.mid(colon + 1);
    if (!limits.isEmpty() && limits.endsWith(u'#')) {
      limits.chop(1);
      clearZero = false;
    }
    const qsizetype comma = limits.indexOf(u',');
    // A single number sets the minimum only; the maximum stays -1, meaning unlimited.
    const bool valid = comma >= 0 ? rtl::TryStrToInt(limits.left(comma), minDecimals) &&
                                        rtl::TryStrToInt(limits.mid(comma + 1), maxDecimals)
                                  : rtl::TryStrToInt(limits, minDecimals);
    if (!valid) {
      // What follows the colon is no limit, so the whole text is compiled as the formula. Both
      // numbers are reset because the first may have been read before the second failed.
      colon = -1;
      minDecimals = 0;
      maxDecimals = -1;
    }
  }
  const QString formula = colon >= 0 ? text.left(colon) : text;
  TFormulaError error;
  std::optional<TCompiledFormula> code = CompileFormula(formula, kVariables, error);
  // A text that does not compile stays visible as written, and its empty FCellValue keeps it out
  // of the totals.
  if (!code) {
    cell->FCellValue.clear();
    cell->FFormula.clear();
    return;
  }
  cell->FFormula = formula;
  cell->FFormulaCode = std::make_shared<const TCompiledFormula>(std::move(*code));
  MarkStatistic(cell);
  cell->FTotalMinDecimal = minDecimals;
  cell->FTotalMaxDecimal = maxDecimals;
  cell->FClearZero = clearZero;
}

// Only the clones are parsed, so the source lines keep their tags and can be copied again. The new
// lines are appended to dest, to be released later through FreeStatisticsLines.
void CopyStatisticsLines(TReportControl* control, const QList<TReportLine*>& source, QList<TReportLine*>& dest) {
  QList<TReportLine*> copies;
  report::CloneLines(control, source, copies, false, true);
  for (TReportLine* line : copies) {
    for (TReportCell* cell : line->FCells) {
      ParseStatisticsCell(cell);
      // Measured as the placed copies are, so the room kept for them is the room they take.
      cell->CalcMinCellHeight();
    }
    Relayout(line);
  }
  dest += copies;
}

// Formulas and their limits survive the reset; only sums, last figures and shown texts return to
// "0".
void ResetStatisticsTotals(const QList<TReportLine*>& lines) {
  for (TReportLine* line : lines) {
    for (TReportCell* cell : line->FCells)
      if (!cell->FCellValue.isEmpty()) MarkStatistic(cell);
    Relayout(line);
  }
}

void AddLineToStatistics(const TReportLine* line, const QList<TReportLine*>& statLines) {
  Apply(line, statLines, false);
}

void SubtractLineFromStatistics(const QList<TReportLine*>& statLines, const TReportLine* line) {
  Apply(line, statLines, true);
}

void UndoLastStatisticsValue(const QList<TReportLine*>& statLines, int rowIndex) {
  TReportLine* stat = StatLine(statLines, rowIndex);
  if (!stat) return;
  for (TReportCell* cell : stat->FCells) {
    if (cell->FCellValue.isEmpty()) continue;
    const double sum = Number(cell->FTotalValue) - Number(cell->FCellValue);
    const int decimals = std::max(CountDecimals(cell->FTotalValue), CountDecimals(cell->FCellValue));
    cell->FTotalValue = rtl::FloatToStr(sum);
    Display(cell, sum, decimals);
  }
  Relayout(stat);
}

// Replaces the totals instead of adding to them, and accepts any cell in the column, not just
// subtotal figures. Cells without a counterpart keep their former total.
void SetStatisticsFromLine(const TReportLine* line, const QList<TReportLine*>& statLines) {
  TReportLine* stat = line ? StatLine(statLines, line->FRowIndex) : nullptr;
  if (!stat) return;
  int from = 0;
  for (TReportCell* cell : stat->FCells) {
    if (cell->FCellValue.isEmpty()) continue;
    const TReportCell* source = ColumnCell(line, cell, from, false);
    if (!source) continue;
    cell->FTotalValue = source->FCellText;
    cell->FCellText = cell->FFormula.isEmpty() ? cell->FTotalValue : FormulaDisplay(*cell);
  }
  Relayout(stat);
}

// The list is emptied as well, so no pointers to freed lines remain in it.
void FreeStatisticsLines(QList<TReportLine*>& lines) {
  for (TReportLine* line : lines) report::FreeLine(line);
  lines.clear();
}

// The class methods forward to the free functions above, so both ways of calling share the same
// rules.
void TMainStatistics::CopyLines(TReportControl* control, const QList<TReportLine*>& source,
                                QList<TReportLine*>& dest) const {
  CopyStatisticsLines(control, source, dest);
}
void TMainStatistics::ResetTotals(const QList<TReportLine*>& lines) const { ResetStatisticsTotals(lines); }
void TMainStatistics::AddLine(const TReportLine* line, const QList<TReportLine*>& lines) const {
  AddLineToStatistics(line, lines);
}
void TMainStatistics::UndoLast(const QList<TReportLine*>& lines, int rowIndex) const {
  UndoLastStatisticsValue(lines, rowIndex);
}
void TMainStatistics::SubtractLine(const QList<TReportLine*>& lines, const TReportLine* line) const {
  SubtractLineFromStatistics(lines, line);
}
void TMainStatistics::SetFromLine(const TReportLine* line, const QList<TReportLine*>& lines) const {
  SetStatisticsFromLine(line, lines);
}
bool TMainStatistics::ClearsZero(const TReportCell& cell) const { return cell.FClearZero; }
void TMainStatistics::FreeLines(QList<TReportLine*>& lines) const { FreeStatisticsLines(lines); }
