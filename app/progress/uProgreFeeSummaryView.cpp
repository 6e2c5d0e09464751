/*
 * Builds the page with the three fee grids, wires them to a TPeriodFeeSummary and keeps them
 * fitted to the page. BuildFeeSummaryView only creates the widgets over the given datasets;
 * WireFeeSummaryView then adds the edit rules, display texts and menus, whose actions call the
 * summary's commands. The layout works in a fixed order: ShowPayableModeColumns sets the full
 * widths for the mode, the columns are narrowed to the space there is, and the heights are fixed
 * last. KeepFeeSummaryFitted repeats that sequence whenever the width of a grid changes.
 */
#include "app/progress/uProgreFeeSummaryView.h"

#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreCellRules.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/tools/uChildColumn.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QResizeEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace progress {

namespace {

TRowValue GridRow(const widgets::GridView& grid, const QModelIndex& index) {
  const int row = index.row();
  // The reader keeps a reference to the grid and a fixed row number, so it is meant for use within
  // one event, before rows move.
  return [&grid, row](const QString& field) { return grid.Value(row, field); };
}

// Every column opens by the rules; none is editable by its own setting.
void EditByRules(widgets::ColumnView& view) {
  for (int i = 0; i < view.ColumnCount(); ++i) view.Column(i)->SetEditing(true);
}

void SetWidth(widgets::ColumnView* view, const char* field, int value) {
  // A field without a column in this grid is skipped.
  if (widgets::GridColumn* column = view->ColumnByFieldName(QLatin1String(field))) column->SetWidth(value);
}

// The narrowest a column may be: its caption and every text of its rows.
int NeededWidth(const widgets::GridView& grid, const widgets::GridColumn& column) {
  const QFontMetrics metrics(grid.font());
  int width = metrics.horizontalAdvance(column.Caption());
  if (const db::DataSet* rows = grid.DataSet(); rows && rows->Active()) {
    // A field missing from the dataset gives a negative index, and the loop then does not run: the
    // caption alone decides. The raw values are measured, not the formatted display text.
    const int field = rows->FieldIndex(column.FieldName());
    for (int row = 0; field >= 0 && row < rows->RecordCount(); ++row)
      width = std::max(width, metrics.horizontalAdvance(rows->RowValue(row, field).toString()));
  }
  // Amounts grow with the figures: room for eight places and the decimals whatever they are now.
  static const QStringList amounts{"BQCZ", "LJCZ", "LJYiFu", "BQCZYingFu", "Money"};
  // An amount column that holds only zeros still keeps the width of 88888888.88.
  if (amounts.contains(column.FieldName(), Qt::CaseInsensitive))
    width = std::max(width, metrics.horizontalAdvance(QStringLiteral("88888888.88")));
  return width + 24;
}

// Takes the overflow out of the columns one after another, in the order of the list, and never
// widens one. With an excess of 60, Remarks at 270 needing 230 gives up 40, and Name has to find
// the remaining 20. What cannot be saved stays as overflow, for which FitFeeSummaryView leaves
// room for a scroll bar.
void FitColumns(widgets::GridView* grid) {
  int used = grid->IndicatorVisible() ? grid->IndicatorWidth() : 0;
  for (int i = 0; i < grid->ColumnCount(); ++i)
    if (grid->Column(i)->Visible()) used += grid->Column(i)->Width();
  int excess = used - (grid->width() - 2 * grid->frameWidth() - 2);
  for (const char* field : {"Remarks", "Name", "BQCZ", "TaxLabel", "BQCZYingFu", "LJCZ", "LJYiFu", "Money", "JSJC"}) {
    if (excess <= 0) return;
    widgets::GridColumn* column = grid->ColumnByFieldName(QLatin1String(field));
    if (!column || !column->Visible()) continue;
    // A column may already be narrower than its contents need; without the lower bound of zero the
    // negative spare would widen it and raise the excess.
    const int spare = std::max(0, column->Width() - NeededWidth(*grid, *column));
    const int cut = std::min(spare, excess);
    column->SetWidth(column->Width() - cut);
    excess -= cut;
  }
}

}  // namespace

widgets::GridView* CreateSheetGrid(const char* name, QWidget* parent, db::DataSet* dataSet, TGridColumns columns) {
  return CreateSheetGrid(name, parent, dataSet, [columns](widgets::ColumnView& view) { CreateGridColumns(view, columns); });
}

widgets::GridView* CreateSheetGrid(const char* name, QWidget* parent, db::DataSet* dataSet,
                                   const std::function<void(widgets::ColumnView&)>& createColumns) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  createColumns(*grid);
  // FitFeeSummaryView computes the grid heights with the same 22 and 25, so the values must change
  // together.
  grid->SetRowHeight(22);
  grid->SetHeaderHeight(25);
  grid->SetIndicatorVisible(true);
  grid->SetIndicatorWidth(40);
  widgets::ViewOptions options = grid->Options();
  // Editing is off for the grid as a whole; WireFeeSummaryView later opens the columns and lets
  // the edit rules decide cell by cell.
  options.editing = false;
  options.moving = false;
  grid->SetOptions(options);
  grid->OnCustomDrawIndicatorCell = [grid](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*grid, info); };
  grid->SetDataSet(dataSet);
  return grid;
}

TFeeSummaryView BuildFeeSummaryView(QWidget* page, db::DataSet* a, db::DataSet* b, db::DataSet* c) {
  TFeeSummaryView view;
  view.Area = new QScrollArea(page);
  view.Area->setObjectName(QStringLiteral("sbBQFYHZ"));
  // The content follows the width of the area, so resizing the page reaches the grids as a resize
  // event, which the fitter listens for.
  view.Area->setWidgetResizable(true);
  view.Area->setFrameShape(QFrame::NoFrame);
  ChildColumn(page)->addWidget(view.Area);
  auto* content = new QWidget(view.Area);
  QVBoxLayout* sections = ChildColumn(content, 4);
  view.Area->setWidget(content);
  sections->addWidget(new QLabel(QStringLiteral("A、本期产值应付表"), content));
  view.A = CreateSheetGrid("gdFYHZ", content, a, TGridColumns::PayableFees);
  sections->addWidget(view.A);
  // Makes a captioned frame with one grid; the grid goes out through made, the frame is returned
  // because its height is fixed separately.
  const auto panel = [&](const char* name, const char* caption, const char* grid, db::DataSet* rows,
                         TGridColumns columns, widgets::GridView*& made) {
    auto* frame = new QFrame(content);
    frame->setObjectName(QLatin1String(name));
    QVBoxLayout* layout = ChildColumn(frame);
    layout->addWidget(new QLabel(QString::fromUtf8(caption), frame));
    made = CreateSheetGrid(grid, frame, rows, columns);
    layout->addWidget(made);
    sections->addWidget(frame);
    return frame;
  };
  view.PanelB = panel("plFYHZB", "B、预付款回扣表", "gdFYHZB", b, TGridColumns::DeductionFees, view.B);
  view.PanelC = panel("plFYHZC", "C、费用汇总表", "gdFYHZC", c, TGridColumns::SummaryFees, view.C);
  // The stretch takes the spare height, so the fixed-height sections stay together at the top.
  sections->addStretch(1);
  return view;
}

// The connections and handlers hold fees by reference, so it must live as long as the grids and
// owner can still send events.
void WireFeeSummaryView(const TFeeSummaryView& view, TPeriodFeeSummary& fees, QWidget* owner,
                        std::function<bool()> open, const TFeeSummaryMenus& menus) {
  widgets::GridView* a = view.A;
  // Sheet A: the rate cell by mode and row kind, its button opening the rate dialog.
  EditByRules(*a);
  a->OnGetEditProperties = [a](const QModelIndex& index, widgets::GridColumn& column,
                               widgets::EditorProperties& properties) {
    const TRowValue row = GridRow(*a, index);
    const QString field = column.FieldName();
    // Returning without a change leaves the column's own editor in place, so remarks can be typed
    // on every row, totals included.
    if (field == QLatin1String("Remarks")) return;
    if (field != QLatin1String("TaxLabel")) {
      properties.readOnly = true;
      return;
    }
    // A total shows its rate as a plain label. In mode 0 the other rows except IsType 1000 get a
    // button; rows that match neither case keep the column's own editor.
    if (row(QStringLiteral("IsTotal")).toInt() == 1) {
      properties = widgets::EditorProperties::Of(widgets::EditorKind::Label);
    } else if (row(QStringLiteral("ModeType")).toInt() == 0 && row(QStringLiteral("IsType")).toInt() != 1000) {
      properties = widgets::EditorProperties::Of(widgets::EditorKind::Button);
      // While ZFType is 0 there is one rate and it can be typed directly; otherwise the cell holds
      // a class label, and the rates are reached through the button alone.
      properties.buttonTextEditable = row(QStringLiteral("ZFType")).toInt() == 0;
    }
  };
  for (int i = 0; i < a->ColumnCount(); ++i) {
    widgets::GridColumn* column = a->Column(i);
    column->OnGetDisplayText = [a, column](const QModelIndex& index, QString& text) {
      const QString field = column->FieldName();
      if (field == QLatin1String("TaxLabel")) {
        const TRowValue row = GridRow(*a, index);
        // A row split by class holds a caption here, not a number, so it must bypass the number
        // formatting. In mode 1 the same row holds its single rate and is formatted.
        if (row(QStringLiteral("ZFType")).toInt() == 1 && row(QStringLiteral("ModeType")).toInt() == 0 &&
            row(QStringLiteral("IsType")).toInt() != 1000)
          return;
        FormatRateText(text, 4);
      } else if (field == QLatin1String("BQCZ") || field == QLatin1String("LJCZ") || field == QLatin1String("LJYiFu") ||
                 field == QLatin1String("BQCZYingFu")) {
        FormatRateText(text, 0);
      }
    };
  }
  QObject::connect(a, &widgets::ColumnView::EditButtonClick, owner,
                   [&fees, owner](const QModelIndex&, widgets::GridColumn* column) {
                     // The signal comes for any column's button, so the field is checked before
                     // the dialog opens.
                     if (column && column->FieldName() == QLatin1String("TaxLabel")) ChoosePaymentRates(fees, owner);
                   });

  // Sheets B and C: amounts blank when zero; B's name, amount and code open except on its total.
  for (widgets::GridView* grid : {view.B, view.C}) {
    EditByRules(*grid);
    for (int i = 0; i < grid->ColumnCount(); ++i) {
      widgets::GridColumn* column = grid->Column(i);
      column->OnGetDisplayText = [column](const QModelIndex&, QString& text) {
        if (column->FieldName() == QLatin1String("Money")) FormatRateText(text, 0);
      };
    }
    const bool deductions = grid == view.B;
    grid->OnGetEditProperties = [grid, deductions](const QModelIndex& index, widgets::GridColumn& column,
                                                   widgets::EditorProperties& properties) {
      // On sheet C only Remarks stays open. On sheet B, Name and Money become labels on the total
      // row, and fields other than Name, Money, Code and Remarks are read-only.
      const QString field = column.FieldName();
      if (field == QLatin1String("Remarks")) return;
      const bool total = GridRow(*grid, index)(QStringLiteral("IsTotal")).toInt() == 1;
      if (deductions && (field == QLatin1String("Name") || field == QLatin1String("Money")) && total)
        properties = widgets::EditorProperties::Of(widgets::EditorKind::Label);
      else if (!deductions || !(field == QLatin1String("Name") || field == QLatin1String("Money") ||
                                field == QLatin1String("Code")))
        properties.readOnly = true;
    };
  }

  // The menus: the deductions' commands, and the re-sum on A and C.
  const auto menu = [&fees, owner, open, menus](widgets::GridView* grid, const char* name, bool commands) {
    // The three menus share one structure; commands is true for sheet B alone. On A and C the
    // deduction entries stay disabled and the sub-row entry is hidden, which leaves the re-sum to
    // use.
    auto* popup = new QMenu(grid);
    popup->setObjectName(QLatin1String(name));
    QAction* add = popup->addAction(QStringLiteral("插入费用项"));
    // Null when the holder wants no sub-rows, hence the tests of child below.
    QAction* child = menus.SubRows ? popup->addAction(QStringLiteral("增加费用子项")) : nullptr;
    if (child && !commands) child->setVisible(false);
    if (menus.SubRows) popup->addSeparator();
    QAction* remove = popup->addAction(QStringLiteral("删除"));
    if (menus.SubRows) popup->addSeparator();
    QAction* sum = popup->addAction(menus.ReSum);
    QObject::connect(add, &QAction::triggered, owner, [&fees] { fees.AddDeductionRow(); });
    if (child) QObject::connect(child, &QAction::triggered, owner, [&fees] { fees.AddDeductionChildRow(); });
    QObject::connect(remove, &QAction::triggered, owner, [&fees] { fees.DeleteDeductionRow(); });
    QObject::connect(sum, &QAction::triggered, owner, [&fees] { fees.ReSum(); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, owner,
                     [grid, popup, add, child, remove, sum, commands, open](const QPoint& at) {
                       // Asked each time the menu is requested, since the period can be closed or
                       // reopened after wiring. An empty function counts as open.
                       const bool editable = !open || open();
                       add->setEnabled(editable && commands);
                       if (child) child->setEnabled(editable && commands);
                       remove->setEnabled(editable && commands);
                       sum->setEnabled(editable);
                       popup->popup(grid->mapToGlobal(at));
                     });
  };
  menu(view.B, "pmBQFYHZ", true);
  menu(view.A, "pmBQFYHZA", false);
  menu(view.C, "pmBQFYHZA", false);
}

// Sets the full widths for a mode. The columns of sheet B add up to 1080 in either mode (690 + 120
// + 270, or 529 + 161 + 390), and so do those of C; a width changed here needs its counterpart
// changed too. In mode 1 sheet A gains its two cumulative columns, so its others become narrower.
void ShowPayableModeColumns(const TFeeSummaryView& view, int mode) {
  const bool cumulative = mode == 1;
  for (const char* field : {"LJCZ", "LJYiFu"})
    if (widgets::GridColumn* column = view.A->ColumnByFieldName(QLatin1String(field))) column->SetVisible(cumulative);
  SetWidth(view.A, "BQCZ", cumulative ? 120 : 162);
  SetWidth(view.A, "TaxLabel", cumulative ? 125 : 162);
  SetWidth(view.A, "BQCZYingFu", cumulative ? 120 : 161);
  SetWidth(view.A, "Remarks", cumulative ? 270 : 390);
  SetWidth(view.B, "Name", cumulative ? 690 : 529);
  SetWidth(view.B, "Money", cumulative ? 120 : 161);
  SetWidth(view.B, "Remarks", cumulative ? 270 : 390);
  // The formula of C.4 shows whole: its column takes what the name column can spare.
  SetWidth(view.C, "Name", cumulative ? 444 : 307);
  SetWidth(view.C, "JSJC", cumulative ? 246 : 221);
  SetWidth(view.C, "Money", cumulative ? 120 : 162);
  SetWidth(view.C, "Remarks", cumulative ? 270 : 390);
}

void FitFeeSummaryView(const TFeeSummaryView& view) {
  // Every row shows: the rows, the header, and the scroll bar of columns wider than the page.
  const auto height = [](widgets::GridView* grid) {
    int columns = grid->IndicatorVisible() ? grid->IndicatorWidth() : 0;
    for (int i = 0; i < grid->ColumnCount(); ++i)
      if (grid->Column(i)->Visible()) columns += grid->Column(i)->Width();
    QScrollBar* bar = grid->FocusView()->horizontalScrollBar();
    // Room for the scroll bar is added only when the visible columns exceed the grid, so the
    // column widths must be final before this runs.
    const int scroll = columns > grid->width() ? bar->sizeHint().height() : 0;
    const db::DataSet* rows = grid->DataSet();
    // Five rows give 22 * 5 + 25 + 2 = 137, plus both frame edges and the scroll bar if there is
    // one. A closed dataset counts as no rows and leaves the header.
    return 22 * (rows && rows->Active() ? rows->RecordCount() : 0) + 25 + 2 * grid->frameWidth() + 2 + scroll;
  };
  view.A->setFixedHeight(height(view.A));
  view.B->setFixedHeight(height(view.B));
  // The extra 26 make room for the caption label above the grid inside the panel.
  view.PanelB->setFixedHeight(view.B->height() + 26);
  view.C->setFixedHeight(height(view.C));
  view.PanelC->setFixedHeight(view.C->height() + 26);
}

void FitFeeSummaryColumns(const TFeeSummaryView& view) {
  for (widgets::GridView* grid : {view.A, view.B, view.C}) FitColumns(grid);
}

void FitFeeSummary(const TFeeSummaryView& view) {
  // Columns come first: narrowing them can remove the need for a scroll bar, which the heights
  // take into account.
  FitFeeSummaryColumns(view);
  FitFeeSummaryView(view);
}

namespace {

// Refits all three grids when one of them changes width. It is a child of grid A and is deleted
// with it.
class TFeeSummaryFitter : public QObject {
 public:
  TFeeSummaryFitter(const TFeeSummaryView& view, std::function<int()> mode)
      : QObject(view.A), view_(view), mode_(std::move(mode)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const auto* resized = static_cast<QResizeEvent*>(event);
      // Only the width counts. Fitting sets fixed heights, which causes resize events of its own;
      // answering those would start the fitting again from within itself.
      if (resized->oldSize().width() != resized->size().width()) {
        // Fitting can only narrow columns, so the full widths are restored first; otherwise a page
        // made wider again would keep its narrow columns.
        ShowPayableModeColumns(view_, mode_());
        FitFeeSummary(view_);
      }
    }
    // The event is passed on, not consumed, so the grid still does its own resizing.
    return QObject::eventFilter(watched, event);
  }

 private:
  TFeeSummaryView view_;
  // Asked at each resize, because the mode can change after the filter is installed.
  std::function<int()> mode_;
};

}  // namespace

void KeepFeeSummaryFitted(const TFeeSummaryView& view, std::function<int()> mode) {
  auto* fitter = new TFeeSummaryFitter(view, std::move(mode));
  // One fitter watches all three grids, so a change in any of them brings the whole view into
  // line.
  for (widgets::GridView* grid : {view.A, view.B, view.C}) grid->installEventFilter(fitter);
}

}  // namespace progress
