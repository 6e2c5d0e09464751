// The progress window's sheets wired to their calculations: the cells each grid opens on the focused
// row, the texts and marks its figures show, the lump-sum calculation types, the "同" button, the
// in-contract fee sheet, the period fee summary with its rate button and payable mode, locks and
// uniform rates.
#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreCellRules.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgreFeeSummaryView.h"
#include "app/progress/uProgreSheetWalk.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uGSCom.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>

using progress::TSheetGrid;

namespace {

// The value of a field on the row of an index, read through the view's columns (hidden ones carry
// the keys, tags and locks).
progress::TRowValue TreeRow(const widgets::TreeList& tree, const QModelIndex& index) {
  // The returned reader holds its own copy of the node, so it can outlive this call. An index
  // without a node gives an invalid QVariant for every field, which the rules then read like a
  // missing value.
  const widgets::TreeNode node = tree.NodeOf(index);
  return [node](const QString& field) { return node ? node.Value(field) : QVariant(); };
}
progress::TRowValue GridRow(const widgets::GridView& grid, const QModelIndex& index) {
  const int row = index.row();
  // The view is held by reference and the row as a plain number, so the reader has to be used
  // while the view lives and its rows stay in place.
  return [&grid, row](const QString& field) { return grid.Value(row, field); };
}

// Every column opens by the rules; none is editable by its own setting.
void EditByRules(widgets::ColumnView& view) {
  // Columns must be open here because OnGetEditProperties in WireSheetGrid can only take editing
  // away: it sets readOnly to true and never opens a cell that a column keeps closed.
  for (int i = 0; i < view.ColumnCount(); ++i) view.Column(i)->SetEditing(true);
}

}  // namespace

// Connects the calculations to the window: they report progress through the hooks, and the grids
// ask the shared cell rules for their texts. The grids, sheets_ and calc_ must exist by now, as
// all are dereferenced here.
void TfmProgressPayment::WireCalculations() {
  progress::TProgreSheetCalc& calc = *calc_;
  calc.Hooks.ProgressOpen = [this](const QString& label, int count) {
    // The old display is destroyed before the new one is built. With the assignment alone, the new
    // TProgressShown would be constructed while the old one still existed, and the old destructor
    // would run last.
    calcProgress_.reset();
    calcProgress_ = std::make_unique<TProgressShown>(count, label);
  };
  calc.Hooks.ProgressStep = [this] {
    // A step that arrives without an open display, before ProgressOpen or after ProgressClose, is
    // dropped.
    if (calcProgress_) calcProgress_->Step();
  };
  calc.Hooks.ProgressClose = [this] { calcProgress_.reset(); };
  WireSheetGrid(gdHTNFBFX, TSheetGrid::Items);
  WireSheetGrid(gdHTNDJCS, TSheetGrid::UnitPrice);
  WireSheetGrid(gdHTNCSXM, TSheetGrid::LumpSum);
  WireSheetGrid(gdViewHTNQTXM, TSheetGrid::OtherItems);
  WireSheetGrid(gdHTNGLJHZ, TSheetGrid::Resources);
  WireSheetGrid(gdRGFTCList, TSheetGrid::Labour);
  WireSheetGrid(TreeList_RGFTCQF, TSheetGrid::LabourFees);
  for (widgets::TreeList* view : {cxDBTreeList1, gdHTW})
    for (int i = 0; i < view->ColumnCount(); ++i) {
      widgets::GridColumn* column = view->Column(i);
      // These two trees take display texts alone; the edit rules and marks of WireSheetGrid are
      // not applied to them here.
      const TSheetGrid grid = view == gdHTW ? TSheetGrid::Outside : TSheetGrid::Summary;
      column->OnGetDisplayText = [view, column, grid](const QModelIndex& index, QString& text) {
        text = progress::CellDisplayText(grid, column->FieldName(), text, TreeRow(*view, index));
      };
    }
  for (int i = 0; i < gdJDFYHZ->ColumnCount(); ++i) {
    widgets::GridColumn* column = gdJDFYHZ->Column(i);
    column->OnGetDisplayText = [this, column](const QModelIndex& index, QString& text) {
      text = progress::CellDisplayText(TSheetGrid::PaymentRecords, column->FieldName(), text, GridRow(*gdJDFYHZ, index));
    };
  }
  WireInContractFees();
  WireFeeSummary();
}

// Gives one sheet its texts, editors, edit rules and marks. The callbacks are single slots, so
// assigning OnCustomDrawCell replaces the painter that SheetTree installed; that is why the two
// colour routines are called again below.
void TfmProgressPayment::WireSheetGrid(widgets::TreeList* tree, TSheetGrid grid) {
  EditByRules(*tree);
  for (int i = 0; i < tree->ColumnCount(); ++i) {
    widgets::GridColumn* column = tree->Column(i);
    column->OnGetDisplayText = [tree, column, grid](const QModelIndex& index, QString& text) {
      text = progress::CellDisplayText(grid, column->FieldName(), text, TreeRow(*tree, index));
    };
  }
  if (widgets::GridColumn* kind = tree->ColumnByFieldName(QStringLiteral("SB_JSGSType")))
    kind->SetProperties(widgets::EditorProperties::List({progress::kManualCalc, progress::kFormulaCalc}));
  if (grid == TSheetGrid::Items)
    if (widgets::GridColumn* approved = tree->ColumnByFieldName(QStringLiteral("SDL"))) {
      // The button editor goes on the SDL column of the Items grid alone. Its click comes back
      // through EditButtonClick below, which checks both the tree and the field before it copies
      // the declared quantity.
      widgets::EditorProperties same = widgets::EditorProperties::Of(widgets::EditorKind::Button);
      same.buttonCaption = QStringLiteral("同");
      approved->SetProperties(same);
    }
  tree->OnGetEditProperties = [this, tree, grid](const QModelIndex& index, widgets::GridColumn& column,
                                                 widgets::EditorProperties& properties) {
    const bool rolling = calc_->RollingUp(progress::TInContractSheet::Items);
    // The rules can turn a cell read-only but never clear the flag, so a restriction already in
    // the properties stays. RollingUp is asked on each call, so the answer follows the present
    // state of the calculation.
    if (!progress::CellEditable(grid, column.FieldName(), TreeRow(*tree, index), rolling)) properties.readOnly = true;
  };
  connect(tree, &widgets::ColumnView::EditButtonClick, this, [this, tree](const QModelIndex&, widgets::GridColumn* column) {
    if (tree == gdHTNFBFX && column && column->FieldName() == QLatin1String("SDL")) calc_->CopyDeclaredQuantity();
  });
  tree->OnCustomDrawCell = [tree, grid](widgets::CellDrawInfo& info) {
    // The order matters: the row colours are set first, then the emphasis overrides the font and
    // text colour, and the background routine runs last with those marks already in info.
    DrawTreeListCellByColorID(*tree, info);
    if (info.column) {
      const progress::TCellEmphasis emphasis = progress::CellEmphasis(grid, info.column->FieldName(), TreeRow(*tree, info.index));
      if (emphasis.bold) info.font.setBold(true);
      if (emphasis.font.isValid()) info.textColor = emphasis.font;
    }
    DrawTreeListCellBkColor(*tree, info);
  };
  if (grid == TSheetGrid::Items)
    // The items' indent shows the sections' and quota rows' colours, all else the materials'.
    tree->OnCustomDrawIndentCell = [tree](widgets::IndentDrawInfo& info) {
      DrawTreeListIndentByColorID(*tree, info);
      // The general colour is set first and replaced for two kinds. A row with ColorID 4 gets
      // RowKindColor(3), while one with ColorID 2 keeps what the general routine chose. A missing
      // value reads as 0 and is left alone too.
      const int kind = tree->NodeOf(info.index).Value(QStringLiteral("ColorID")).toInt();
      if (kind == -1 || kind == 4) info.background = RowKindColor(3);
    };
}

// Wires the fee sheet, whose formula can be changed in two ways, through the button's dialog or by
// typing in the cell. Both end in calc_->EditInContractFee, so a new rule for such edits belongs
// there.
void TfmProgressPayment::WireInContractFees() {
  widgets::TreeList* fees = gdHTNFYHZ;
  for (const char* field : {"Code", "JSGS", "FL"})
    if (widgets::GridColumn* c = fees->ColumnByFieldName(QLatin1String(field))) c->SetEditing(true);
  if (widgets::GridColumn* formula = fees->ColumnByFieldName(QStringLiteral("JSGS")))
    formula->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Button));
  for (int i = 0; i < fees->ColumnCount(); ++i) {
    widgets::GridColumn* column = fees->Column(i);
    column->OnGetDisplayText = [column](const QModelIndex&, QString& text) {
      // The rate column is formatted with 4 as the digits argument and the columns whose names end
      // in Money with 0. Other columns keep the text they came with.
      if (column->FieldName() == QLatin1String("FL"))
        FormatRateText(text, 4);
      else if (column->FieldName().endsWith(QLatin1String("Money")))
        FormatRateText(text, 0);
    };
  }
  connect(fees, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    db::Query& rows = *sheets_->qryHTNFYHZ;
    if (!column || column->FieldName() != QLatin1String("JSGS") || !PeriodEditable() || rows.IsEmpty()) return;
    QString formula;
    // The dialog starts from the row's present formula and fills the new one into its last
    // argument. Nothing is written unless it returns true.
    if (EditFeeFormula(rows.FieldByName(QStringLiteral("JSGS")).AsString(), rows, QStringLiteral("HTNFYHZ"), formula))
      calc_->EditInContractFee(QStringLiteral("JSGS"), formula);
  });
  db::Query* rows = sheets_->qryHTNFYHZ;
  // The earlier AfterOpen handler is copied and run first, since the assignment below would
  // otherwise discard it. The field handlers are set at each open, so a query that is already open
  // gets them at its next opening.
  auto opened = rows->AfterOpen;
  rows->AfterOpen = [this, opened](db::DataSet& d) {
    if (opened) opened(d);
    if (db::Field* code = d.FindField(QStringLiteral("Code")))
      code->OnSetText = [this](db::Field&, const QString& text) {
        // The typed code is normalised before the rename: " f1 " arrives as "F1". The handler does
        // not set the field itself but leaves the change to calc_.
        progress::RunToldOnce([&] { calc_->RenameInContractFeeCode(text.trimmed().toUpper()); });
      };
    for (const char* field : {"FL", "JSGS"})
      if (db::Field* f = d.FindField(QLatin1String(field)))
        f->OnSetText = [this, name = QString::fromLatin1(field)](db::Field&, const QString& text) {
          progress::RunToldOnce([&] { calc_->EditInContractFee(name, text); });
        };
  };
}

// ---- the period fee summary ----------------------------------------------------------------------

void TfmProgressPayment::WireFeeSummary() {
  progress::TPeriodFeeSummary& fees = calc_->FeeSummary();
  fees.ShowMode = [this](int mode) { ShowPayableMode(mode); };
  fees.FitGrids = [this] { SizeFeeSummaryGrids(); };
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so a mode
  // shown by the program does not run the calculation again.
  connect(cbFYHZMode, QOverload<int>::of(&QComboBox::activated), this, [this](int mode) {
    if (PeriodEditable()) calc_->FeeSummary().ApplyPayableMode(mode, false);
  });

  progress::WireFeeSummaryView(FeeSummaryView(), fees, this, [this] { return PeriodEditable(); });
  // The mode is passed as a function, so each fitting reads the choice in force at that moment and
  // not the one at wiring time.
  progress::KeepFeeSummaryFitted(FeeSummaryView(), [this] { return cbFYHZMode->currentIndex(); });
}

// Gathers the widget pointers afresh at each call. BuildFeeSummaryPage must have filled the
// members before, or the view would carry unset pointers.
progress::TFeeSummaryView TfmProgressPayment::FeeSummaryView() const {
  progress::TFeeSummaryView view;
  view.Area = sbBQFYHZ;
  view.PanelB = plFYHZB;
  view.PanelC = plFYHZC;
  view.A = gdFYHZ;
  view.B = gdFYHZB;
  view.C = gdFYHZC;
  return view;
}

void TfmProgressPayment::ShowPayableMode(int mode) {
  {
    // The blocker lives just for this block: the box changes silently, and its signals work again
    // before the columns are shown and fitted. Fitting comes after the change of columns so that
    // it measures the new mode's set.
    const QSignalBlocker quiet(cbFYHZMode);
    cbFYHZMode->setCurrentIndex(mode);
  }
  progress::ShowPayableModeColumns(FeeSummaryView(), mode);
  progress::FitFeeSummaryColumns(FeeSummaryView());
}

// ---- locks and uniform rates --------------------------------------------------------------------------

bool TfmProgressPayment::InContractShown() const {
  return PageControlMain->ActivePage() == tsTwo && PageControlChild->ActivePage() == tsHTN;
}

void TfmProgressPayment::LockShownSheet(int side, int value) {
  // The active page index of pcHTN names the sheet to calc_, so the order in which
  // BuildInContractPage adds the pages is part of this call.
  if (InContractShown() && PeriodEditable()) calc_->SetSheetLocks(pcHTN->ActivePageIndex(), side, value);
}

void TfmProgressPayment::SetAllRates(int side) {
  if (!PeriodEditable() || !sheets_->qryHTNFBFX->Active()) return;
  // The lock is tested before the input box opens, so the user is not asked for a rate the current
  // row would refuse. CurrentRowLocked is not called unless the in-contract page shows.
  if (InContractShown() && calc_->CurrentRowLocked(pcHTN->ActivePageIndex(), side)) {
    ShowMessageBox(progress::TProgreSheetCalc::LockedText(side), 1);
    return;
  }
  QString text;
  const bool declared = side == 1;
  ShowInputBox(declared ? QStringLiteral("统一设置申报比例") : QStringLiteral("统一设置审定比例"),
               declared ? QStringLiteral("申报比例") : QStringLiteral("审定比例"), QString(), true, true, text);
  // -1000 marks input that is no number: "80" gives 80, while an empty or unreadable text gives
  // -1000 and ends the command. A typed -1000 is taken the same way.
  const double rate = rtl::StrToFloatDef(text, -1000);
  if (rate == -1000 || !InContractShown()) return;
  // TWriteFailed ends the command without a further message here; other standard exceptions are
  // reported under the routine name of the side in use.
  try {
    calc_->SetUniformRate(pcHTN->ActivePageIndex(), side, rate);
  } catch (const progress::TWriteFailed&) {
  } catch (const std::exception& e) {
    ShowPeriodLoadError(declared ? QStringLiteral("TfmProgressPayment.actSetAllSBBLExecute")
                                 : QStringLiteral("TfmProgressPayment.actSetAllSDBLExecute"),
                        e);
  }
}
