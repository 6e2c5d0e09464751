#include "report/engine/Accumulators.h"

#include "platform/rtl/Numbers.h"
#include "report/engine/LineCloning.h"
#include "report/engine/ReportCell.h"
#include "report/engine/Units.h"

namespace report {
namespace {

TReportLine* Entry(const QList<TReportLine*>& list, int index) {
  return index >= 0 && index < list.size() ? list[index] : nullptr;
}

void Relayout(TReportLine* line) {
  line->CalcLineHeight();
  line->LineRect();
}

// Pairs each accumulating cell with the first unpaired detail cell of the same column, in order.
template <class Pair>
void ForEachColumn(TReportLine* entry, const TReportLine* line, bool figuresOnly, Pair pair) {
  int from = 0;
  for (TReportCell* sum : entry->FCells) {
    if (sum->FCellValue.isEmpty()) continue;
    for (int k = from; k < line->FCells.size(); ++k) {
      const TReportCell* cell = line->FCells[k];
      if (cell->FCellLeft != sum->FCellLeft || cell->FCellWidth != sum->FCellWidth) continue;
      if (figuresOnly && (!cell->FIsSubtotal || cell->FOwnerCell)) continue;
      pair(sum, cell);
      from = k + 1;
      break;
    }
  }
}

}  // namespace

QString AddNumberTexts(const QString& a, const QString& b, bool subtract) {
  const double x = rtl::StrToFloatDef(a, 0);
  const double y = rtl::StrToFloatDef(b, 0);
  QString text;
  FormatDecimals(std::max(DecimalCount(a), DecimalCount(b)), text, subtract ? x - y : x + y);
  return text;
}

void CloneAccumulators(TReportControl* control, const QList<TReportLine*>& source, QList<TReportLine*>& dest) {
  QList<TReportLine*> copies;
  CloneLines(control, source, copies, false, true);
  for (TReportLine* line : copies) {
    for (TReportCell* cell : line->FCells) {
      const bool statistic =
          cell->FCellText == QStringLiteral("[统计]") || cell->FCellText == QStringLiteral("{统计}");
      cell->FCellValue = statistic ? QStringLiteral("0") : QString();
      if (statistic) cell->SetCellText(QStringLiteral("0"));
      // Measured as the placed copies are, not with the template's stored heights, so the room
      // kept for them is the room they take.
      cell->CalcMinCellHeight();
    }
    Relayout(line);
  }
  dest += copies;
}

void ResetAccumulators(const QList<TReportLine*>& list) {
  for (TReportLine* line : list) {
    for (TReportCell* cell : line->FCells) {
      if (cell->FCellValue.isEmpty()) continue;
      cell->FCellValue = QStringLiteral("0");
      cell->SetCellText(QStringLiteral("0"));
    }
    Relayout(line);
  }
}

void AccumulateLine(const TReportLine* line, const QList<TReportLine*>& list) {
  TReportLine* entry = line ? Entry(list, line->FRowIndex) : nullptr;
  if (!entry) return;
  for (TReportCell* sum : entry->FCells)
    if (!sum->FCellValue.isEmpty()) sum->FCellValue = QStringLiteral("0");
  ForEachColumn(entry, line, true, [](TReportCell* sum, const TReportCell* figure) {
    sum->SetCellText(AddNumberTexts(sum->FCellText, figure->FCellText));
    sum->FCellValue = figure->FCellText.isEmpty() ? QStringLiteral("0") : figure->FCellText;
  });
  Relayout(entry);
}

void UnaccumulateLine(const QList<TReportLine*>& list, int rowIndex) {
  TReportLine* entry = Entry(list, rowIndex);
  if (!entry) return;
  for (TReportCell* sum : entry->FCells)
    if (!sum->FCellValue.isEmpty()) sum->SetCellText(AddNumberTexts(sum->FCellText, sum->FCellValue, true));
  Relayout(entry);
}

void SubtractLine(const QList<TReportLine*>& list, const TReportLine* line) {
  TReportLine* entry = line ? Entry(list, line->FRowIndex) : nullptr;
  if (!entry) return;
  ForEachColumn(entry, line, true, [](TReportCell* sum, const TReportCell* figure) {
    sum->SetCellText(AddNumberTexts(sum->FCellText, figure->FCellText, true));
    sum->FCellValue = QStringLiteral("0");
  });
  Relayout(entry);
}

void CopyTotalValues(const TReportLine* line, const QList<TReportLine*>& list) {
  TReportLine* entry = line ? Entry(list, line->FRowIndex) : nullptr;
  if (!entry) return;
  ForEachColumn(entry, line, false,
                [](TReportCell* sum, const TReportCell* cell) { sum->SetCellText(cell->FCellText); });
}

int LinesHeight(const QList<TReportLine*>* list) {
  if (!list) return 0;
  int height = 0;
  for (TReportLine* line : *list) {
    Relayout(line);
    height += line->LineHeight();
  }
  return height;
}

}  // namespace report
