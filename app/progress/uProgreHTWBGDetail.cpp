/*
 * Runs the dialog in which a ledger entry's fees get their bill rows. The data lives in Detail and
 * the two trees are only pictures of it: row n on the left is Detail.Fees[n], and row n on the
 * right is row n of the current fee, so position is the only link and both sides must keep the
 * same order. Init loads and shows the first fee. Edits and row commands change Detail first, then
 * the cells are written again from it. While the code itself fills or focuses a tree, showing_ is
 * raised so that the resulting signals are not taken for user input.
 */
#include "app/progress/uProgreHTWBGDetail.h"

#include "app/shell/uMainForm.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QItemSelectionModel>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Columns of the bill tree, by id.
enum { kCode, kName, kUnit, kQuantity, kPrice, kTotal, kRemarks };

// Turns a formatter that writes into its argument into one that returns text, so it can stand
// inside a list of cell values. Format1 is used for quantities, Format2 for prices and Format3 for
// totals.
QString Amount(double value, void (*format)(QString&, double)) {
  QString text;
  format(text, value);
  return text;
}

// The header row is off and the bands are on, so the band captions are the headings the user sees.
// The parent owns the tree.
widgets::TreeList* Tree(const char* name, QWidget* parent) {
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  tree->SetRowHeight(22);
  tree->SetHeaderVisible(false);
  tree->SetBandsVisible(true);
  return tree;
}

// Gives each column a band of its own with the same caption, because the bands stand in for the
// headers. Columns are numbered in the order of these calls, and later code relies on that.
widgets::GridColumn* BandColumn(widgets::TreeList* tree, const char* name, const char* caption, int width,
                                bool editable = true) {
  const int band = tree->CreateBand(QString::fromUtf8(caption))->Index();
  widgets::GridColumn* column =
      tree->CreateColumn(QLatin1String(name), QString::fromUtf8(caption), QString(), width, band);
  column->SetEditing(editable);
  return column;
}

// Figures show nothing for zero.
widgets::GridColumn* FigureColumn(widgets::TreeList* tree, const char* name, const char* caption, int width,
                                  bool editable = true) {
  // The handler below changes only the text being displayed; the value in the cell stays zero.
  widgets::GridColumn* column = BandColumn(tree, name, caption, width, editable);
  column->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Number));
  column->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
  return column;
}

}  // namespace

// Builds the trees, menu and buttons and connects them. No fee is chosen yet, so the closing
// UpdateCommands leaves the row commands disabled until Init.
TfmProgreHTWBGDetail::TfmProgreHTWBGDetail(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmProgreHTWBGDetail"));
  setWindowTitle(QStringLiteral("变更台账明细"));
  QFont kai = font();
  kai.setFamily(QStringLiteral("楷体"));
  setFont(kai);
  // Its designed size, within the screen it opens on.
  QSize size(1120, 684);
  // Each side is cut separately: with 1024 x 768 available, 1120 x 684 becomes 1024 x 684. Without
  // a screen the designed size stands.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size());
  resize(size);
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(split, 1);

  auto* feeBox = new QGroupBox(QStringLiteral("费用构成明细"), split);
  auto* feeLayout = new QVBoxLayout(feeBox);
  TreeList_FY = Tree("TreeList_FY", feeBox);
  TreeList_FY->BeginUpdate();
  BandColumn(TreeList_FY, "TreeListColumn_FyName", "费用名称", 100, false);
  FigureColumn(TreeList_FY, "TreeListColumn_Money", "变更总额", 90, false);
  widgets::GridColumn* method = BandColumn(TreeList_FY, "TreeListColumn_Fj", "组价方式", 155);
  widgets::EditorProperties load = widgets::EditorProperties::Of(widgets::EditorKind::Button);
  load.buttonCaption = QStringLiteral("加载");
  // The method text is for reading only; the button is the cell's one action.
  load.buttonTextEditable = false;
  method->SetProperties(load);
  TreeList_FY->EndUpdate();
  feeLayout->addWidget(TreeList_FY);

  auto* billBox = new QGroupBox(QStringLiteral("清单明细项"), split);
  auto* billLayout = new QVBoxLayout(billBox);
  TreeList_QD = Tree("TreeList_QD", billBox);
  TreeList_QD->BeginUpdate();
  // These three calls and the four after the loop must follow the order of the column ids, since
  // RowEdited and the drawing go by number: code is 0, unit 2, quantity 3, price 4, total 5 and
  // remarks 6.
  for (const auto& [name, caption, width] : {std::tuple{"TreeListColumn_QDCode", "清单编码", 95},
                                             std::tuple{"TreeListColumn_QDName", "清单名称", 150},
                                             std::tuple{"TreeListColumn_QDUnit", "单位", 45}})
    BandColumn(TreeList_QD, name, caption, width);
  TreeList_QD->Column(kUnit)->SetProperties([] {
    widgets::EditorProperties centred;
    centred.alignment = Qt::AlignCenter;
    return centred;
  }());
  FigureColumn(TreeList_QD, "TreeListColumn_SL", "数量", 70);
  FigureColumn(TreeList_QD, "TreeListColumn_DJ", "单价（元）", 80);
  // Not editable, because the total follows from quantity and price. The grey background set below
  // marks the same column.
  FigureColumn(TreeList_QD, "TreeListColumn_ZJ", "总价（元）", 90, false);
  BandColumn(TreeList_QD, "TreeListColumn_Remarks", "备注", 80);
  TreeList_QD->EndUpdate();
  TreeList_QD->SetIndicatorVisible(true);
  TreeList_QD->SetIndicatorWidth(40);
  TreeList_QD->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    DrawTreeListIndicator(*TreeList_QD, info);
  };
  TreeList_QD->OnCustomDrawCell = [](widgets::CellDrawInfo& info) {
    if (info.index.column() == kTotal) info.background = QColor(231, 231, 231);
  };
  // The options are read, changed and set back so that the other settings survive. Multiple
  // selection is what lets actDelSelRowExecute remove several rows at once.
  widgets::ViewOptions options = TreeList_QD->Options();
  options.multiSelect = true;
  TreeList_QD->SetOptions(options);
  billLayout->addWidget(TreeList_QD);
  split->addWidget(feeBox);
  split->addWidget(billBox);
  split->setSizes({370, 730});

  pm1 = new QMenu(TreeList_QD);
  pm1->setObjectName(QStringLiteral("pm1"));
  actAddRow = pm1->addAction(QStringLiteral("添加一行"));
  actInsertRow = pm1->addAction(QStringLiteral("插入一行"));
  actDelSelRow = pm1->addAction(QStringLiteral("删除选中行"));
  pm1->addSeparator();
  actLoadFjInfo = pm1->addAction(QStringLiteral("从组价方式导入"));
  // Without this policy Qt does not emit customContextMenuRequested and the menu would not open.
  TreeList_QD->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeList_QD, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pm1->popup(TreeList_QD->mapToGlobal(at)); });
  connect(actAddRow, &QAction::triggered, this, &TfmProgreHTWBGDetail::actAddRowExecute);
  connect(actInsertRow, &QAction::triggered, this, &TfmProgreHTWBGDetail::actInsertRowExecute);
  connect(actDelSelRow, &QAction::triggered, this, &TfmProgreHTWBGDetail::actDelSelRowExecute);
  connect(actLoadFjInfo, &QAction::triggered, this, &TfmProgreHTWBGDetail::actLoadFjInfoExecute);
  connect(TreeList_FY, &widgets::ColumnView::EditButtonClick, this,
          [this](const QModelIndex& index, widgets::GridColumn*) {
            // The clicked row's fee is made current first, because the import works on currentFee_
            // and not on the button's row.
            SetCurrentFee(TreeList_FY->NodeOf(index).IndexInParent());
            actLoadFjInfoExecute();
          });
  connect(TreeList_FY, &widgets::TreeList::FocusedNodeChanged, this, [this](const widgets::TreeNode& node) {
    // SetCurrentFee moves the focus itself, so without the showing_ test it would be entered again
    // from its own call. The node can also be empty.
    if (!showing_ && node) SetCurrentFee(node.IndexInParent());
  });
  connect(TreeList_QD, &widgets::ColumnView::EditValueChanged, this,
          [this](const QModelIndex& index, widgets::GridColumn*) { RowEdited(index); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cxButton1 = new QPushButton(QStringLiteral("确定"), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton2 = new QPushButton(QStringLiteral("关闭"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  buttons->addWidget(cxButton1);
  buttons->addWidget(cxButton2);
  layout->addLayout(buttons);
  connect(cxButton1, &QPushButton::clicked, this, &TfmProgreHTWBGDetail::cxButton1Click);
  // Closes without writing anything. Result 2 is neither Accepted nor Rejected, while a successful
  // save ends with 1, which equals Accepted.
  connect(cxButton2, &QPushButton::clicked, this, [this] { QDialog::done(2); });
  UpdateCommands();
}

// The tree handlers capture this and use Detail and the flags. Those members are destroyed before
// the base class deletes the child widgets, so the views are dealt with here, while everything
// still exists.
TfmProgreHTWBGDetail::~TfmProgreHTWBGDetail() { SilenceViews(); }

void TfmProgreHTWBGDetail::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // Centres on the main window at every show. A main window centred at (960, 540) and a dialog of
  // 1120 x 684, whose own centre is (559, 341), give the corner (401, 199).
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

void TfmProgreHTWBGDetail::Init(const QString& contract, const QString& entry, int period, const QString& name,
                                const QString& code, bool readOnly) {
  // Must be set before SetCurrentFee, whose UpdateCommands reads it. Detail has to be loaded
  // before ShowFees for the same kind of reason.
  readOnly_ = readOnly;
  Detail.Init(contract, entry, period, name, code);
  ShowFees();
  SetCurrentFee(Detail.Fees.isEmpty() ? -1 : 0);
  for (widgets::TreeList* tree : {TreeList_FY, TreeList_QD}) {
    widgets::ViewOptions options = tree->Options();
    options.editing = !readOnly;
    tree->SetOptions(options);
  }
  cxButton1->setEnabled(!readOnly);
}

// Rebuilds the left tree in the order of Detail.Fees. It does not choose a fee, so Init calls
// SetCurrentFee afterwards.
void TfmProgreHTWBGDetail::ShowFees() {
  showing_ = true;
  TreeList_FY->Clear();
  for (const TFymxInfo& fee : std::as_const(Detail.Fees))
    TreeList_FY->AddNode({}, {fee.FyName, Amount(fee.Money, RoundTextByFormat3), fee.MethodText});
  showing_ = false;
}

void TfmProgreHTWBGDetail::SetCurrentFee(int fee) {
  // Any index outside the list becomes -1, meaning no fee: with three fees, 0 to 2 are kept, while
  // 3 and -5 give -1. The right tree is then emptied and the commands are disabled.
  currentFee_ = fee >= 0 && fee < Detail.Fees.size() ? fee : -1;
  if (currentFee_ >= 0) {
    showing_ = true;
    TreeList_FY->SetFocusedNode(TreeList_FY->TopNode(currentFee_));
    showing_ = false;
    RefreshFeeMoney();
  }
  ShowFeeRows();
  UpdateCommands();
}

// Rebuilds the right tree, which loses its focus and selection. It lowers showing_ at the end
// whatever it was before, so do not call it from a stretch that still needs the flag raised.
void TfmProgreHTWBGDetail::ShowFeeRows() {
  showing_ = true;
  TreeList_QD->Clear();
  if (currentFee_ >= 0)
    for (const TQdmxInfo& row : std::as_const(Detail.Fees[currentFee_].Rows))
      TreeList_QD->AddNode({}, {row.QDCode, row.QDName, row.QDUnit, Amount(row.YSHTGCL, RoundTextByFormat1),
                                Amount(row.YSHTDJ, RoundTextByFormat2), Amount(row.YSHTHJ, RoundTextByFormat3), row.Remarks});
  showing_ = false;
}

// Sums the fee again and writes the result into column 1 of its row. It needs no showing_ guard,
// as value changes are only listened to on the bill tree.
void TfmProgreHTWBGDetail::RefreshFeeMoney() {
  if (currentFee_ < 0) return;
  TFymxInfo& fee = Detail.Fees[currentFee_];
  fee.SumMoney();
  TreeList_FY->TopNode(currentFee_).SetValue(1, Amount(fee.Money, RoundTextByFormat3));
}

void TfmProgreHTWBGDetail::UpdateCommands() {
  const bool on = currentFee_ >= 0 && !readOnly_;
  for (QAction* a : {actAddRow, actInsertRow, actDelSelRow, actLoadFjInfo}) a->setEnabled(on);
}

// Carries one edited cell into Detail. Changes made by the code itself, or arriving while no fee
// is current, are ignored.
void TfmProgreHTWBGDetail::RowEdited(const QModelIndex& index) {
  if (showing_ || currentFee_ < 0) return;
  const widgets::TreeNode node = TreeList_QD->NodeOf(index);
  const int position = node.IndexInParent();
  QList<TQdmxInfo>& rows = Detail.Fees[currentFee_].Rows;
  if (position < 0 || position >= rows.size()) return;
  TQdmxInfo& row = rows[position];
  const QString text = node.Text(index.column());
  // The SetValue calls below can report a change of their own, which must not come back in here.
  showing_ = true;
  switch (index.column()) {
    case kCode: row.QDCode = text; break;
    case kName: row.QDName = text; break;
    case kUnit: row.QDUnit = text; break;
    case kRemarks: row.Remarks = text; break;
    case kQuantity:
    case kPrice: {
      // Detail checks, rounds and recalculates. All three figures are then written back even after
      // a refusal, so typing abc over 2.5 brings 2.5 back. Neither edit adds or removes rows, so
      // the reference row stays valid.
      const bool taken = index.column() == kQuantity ? Detail.EditQuantity(currentFee_, position, text)
                                                     : Detail.EditPrice(currentFee_, position, text);
      if (!taken) ShowMessageBox(QStringLiteral("格式输出错误！"), 4);
      node.SetValue(kQuantity, Amount(row.YSHTGCL, RoundTextByFormat1));
      node.SetValue(kPrice, Amount(row.YSHTDJ, RoundTextByFormat2));
      node.SetValue(kTotal, Amount(row.YSHTHJ, RoundTextByFormat3));
      RefreshFeeMoney();
      break;
    }
    default: break;
  }
  showing_ = false;
}

void TfmProgreHTWBGDetail::actAddRowExecute() {
  // The method is public and can be called past the disabled action, so it checks the same
  // conditions again.
  if (currentFee_ < 0 || readOnly_) return;
  Detail.AddRow(currentFee_);
  ShowFeeRows();
}

void TfmProgreHTWBGDetail::actInsertRowExecute() {
  if (currentFee_ < 0 || readOnly_) return;
  const widgets::TreeNode focused = TreeList_QD->FocusedNode();
  // The new row takes the focused row's place and pushes it down: with focus on index 2, the old
  // row moves to 3. Without focus it goes to the top.
  Detail.InsertRow(currentFee_, focused ? focused.IndexInParent() : 0);
  ShowFeeRows();
}

void TfmProgreHTWBGDetail::actDelSelRowExecute() {
  if (currentFee_ < 0 || readOnly_) return;
  QList<int> positions;
  // Positions are collected before anything is deleted, as they lose their meaning once rows go.
  // selectedRows reports only rows selected across all columns. Order does not matter here, since
  // DeleteRows sorts.
  if (QItemSelectionModel* selection = TreeList_QD->FocusView()->selectionModel())
    for (const QModelIndex& index : selection->selectedRows()) positions << TreeList_QD->NodeOf(index).IndexInParent();
  Detail.DeleteRows(currentFee_, positions);
  ShowFeeRows();
  RefreshFeeMoney();
}

void TfmProgreHTWBGDetail::actLoadFjInfoExecute() {
  if (currentFee_ < 0 || readOnly_) return;
  // False covers a cancelled dialog as well as a failure; the rows are then as before, and nothing
  // needs redrawing.
  if (!Detail.ImportFromPricing(currentFee_, this)) return;
  RefreshFeeMoney();
  ShowFeeRows();
}

void TfmProgreHTWBGDetail::cxButton1Click() {
  if (readOnly_) return;
  QString error;
  // On failure the dialog stays open with Detail unchanged, so the user can try again.
  if (!Detail.SaveDetail(error)) {
    ShowMessageBox(QStringLiteral("保存失败！") + QStringLiteral("\n") + error, 3);
    return;
  }
  QDialog::done(1);
}
