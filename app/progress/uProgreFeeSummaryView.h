#pragma once
// How the period fee summary shows: its three grids stacked in one scrolling area, each fitted to
// its rows; the rate cell of sheet A by mode and row kind with its button opening the payment-rate
// dialog; amounts blank when zero; the deductions' commands and the re-sum in the sheets' menus.
// The progress window and the data-sheet view build and wire theirs through these routines.
#include "app/progress/uProgreGridColumns.h"

#include <QString>
#include <functional>

class QScrollArea;
class QWidget;
namespace db {
class DataSet;
}
namespace widgets {
class ColumnView;
class GridView;
}

namespace progress {

class TPeriodFeeSummary;

struct TFeeSummaryView {
  QScrollArea* Area = nullptr;
  QWidget* PanelB = nullptr;
  QWidget* PanelC = nullptr;
  widgets::GridView* A = nullptr;
  widgets::GridView* B = nullptr;
  widgets::GridView* C = nullptr;
};

// A read-only grid of the sheet's designed columns on the dataset, rows 22 high, row numbers shown.
widgets::GridView* CreateSheetGrid(const char* name, QWidget* parent, db::DataSet* dataSet, TGridColumns columns);
// The same grid with the columns another window designs.
widgets::GridView* CreateSheetGrid(const char* name, QWidget* parent, db::DataSet* dataSet,
                                   const std::function<void(widgets::ColumnView&)>& createColumns);

// The scrolling area with the three sheets of the summary (A, B, C), added to the page's layout.
TFeeSummaryView BuildFeeSummaryView(QWidget* page, db::DataSet* a, db::DataSet* b, db::DataSet* c);
// The sheets' menus: the progress window's, or the data-sheet view's with its sub-row command.
struct TFeeSummaryMenus {
  QString ReSum = QStringLiteral("重新计算汇总");
  bool SubRows = false;  // "增加费用子项" on sheet B
};

// The cells' editors and texts, the rate dialog and the menus; open tells whether the period shown
// takes changes.
void WireFeeSummaryView(const TFeeSummaryView& view, TPeriodFeeSummary& fees, QWidget* owner,
                        std::function<bool()> open, const TFeeSummaryMenus& menus = {});
// The columns of a payable mode: the cumulative ones only in mode 1, widths that fill the page.
void ShowPayableModeColumns(const TFeeSummaryView& view, int mode);
// Every row shows without a scroll bar inside a grid.
void FitFeeSummaryView(const TFeeSummaryView& view);
// Where the columns are wider than the grid, the remark, name and amount columns (in that order)
// give up what they can spare of their texts so that every column shows whole.
void FitFeeSummaryColumns(const TFeeSummaryView& view);
// Both: the columns narrowed to the grids, then the grids to their rows.
void FitFeeSummary(const TFeeSummaryView& view);
// Whenever a grid's width changes, it takes the widths of the payable mode mode() gives and is fitted
// again, so that a narrow or a widened page shows every column whole.
void KeepFeeSummaryFitted(const TFeeSummaryView& view, std::function<int()> mode);

}  // namespace progress
