/*
 * Shows what was matched, per unit project, and lets the user correct it before importing. The
 * unit tree drives the model: a focus change makes the model show that unit's bills, and two bill
 * trees, one per part, display them. Part 0 or 1 is the common index for the stacked pages,
 * BillTrees, the count fields and the model's tables. Linking and unlinking change the model
 * directly, and the import itself is left to the OnImport callback.
 */
#include "app/import/uImportJDGCLByXLSView.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>

#include "app/import/uBillMatchTree.h"
#include "app/import/uExcelBook.h"
#include "app/import/uManualRelationQD.h"
#include "app/import/uPanelButton.h"
#include "app/import/uXlsQuantityImport.h"
#include "app/tools/uImportMatching.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"

namespace {

// Indexed by part. SetUnitTree passes these fields of the unit table to the counting functions,
// and the unit tree reads them back for its text and colour.
const QString kMatchCounts[2] = {QStringLiteral("FBFXMatchCount"), QStringLiteral("CSXMMatchCount")};
const QString kItemCounts[2] = {QStringLiteral("FBFXQDCount"), QStringLiteral("CSXMQDCount")};

}  // namespace

// Keeps a reference to the model, which must therefore outlive the dialog. Most widgets are made
// without a parent; the layouts set at the end give them to the dialog.
TfmImportJDGCLByXLSView::TfmImportJDGCLByXLSView(TXlsQuantityImport& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("TfmImportJDGCLByXLSView"));
  setWindowTitle(QStringLiteral("批量导入工程量"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // As wide as the layout asks, narrower on a small screen.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Leaves 16 by 40 pixels for the window frame: an available area of 1024 by 728 gives 1008 by
  // 688, so the dialog opens at 1008 by 558.
  const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 40) : QSize(1065, 558);
  resize(qMin(1065, room.width()), qMin(558, room.height()));

  TreeUnits = new widgets::TreeList;
  TreeUnits->setObjectName(QStringLiteral("TreeUnits"));
  {
    widgets::TreeList& t = *TreeUnits;
    t.BeginUpdate();
    t.CreateBand(QStringLiteral("预算合同清单"));
    t.CreateColumn(QStringLiteral("colUnitName"), QStringLiteral("名称"), QStringLiteral("Name"), 170, 0)->SetEditing(false);
    t.CreateBand(QStringLiteral("匹配项/清单项"));
    const QString captions[2] = {QStringLiteral("分部分项"), QStringLiteral("措施项目")};
    for (int p : {0, 1}) {
      widgets::GridColumn* count = t.CreateColumn(QStringLiteral("colUnitCount%1").arg(p), captions[p], kMatchCounts[p], 60, 1);
      count->SetEditing(false);
      count->SetHeaderAlignment(Qt::AlignCenter);
      // The column is bound to the match count, but its text also needs the item count from the
      // same row: 3 of 12 reads "3/12". If either is null the cell stays blank, which differs from
      // "0/12".
      count->OnGetDisplayText = [this, p](const QModelIndex& index, QString& text) {
        const widgets::TreeNode node = TreeUnits->NodeOf(index);
        const QVariant matched = node.Value(kMatchCounts[p]);
        const QVariant items = node.Value(kItemCounts[p]);
        text = matched.isNull() || items.isNull() ? QString() : QStringLiteral("%1/%2").arg(matched.toInt()).arg(items.toInt());
      };
    }
    t.EndUpdate();
    t.SetRowHeight(25);
    widgets::ViewOptions options = t.Options();
    options.editing = false;
    t.SetOptions(options);
    t.OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
      const widgets::TreeNode node = TreeUnits->NodeOf(info.index);
      // A match in one part is enough to colour the row; a null count reads as 0.
      if (!info.selected && (node.Value(kMatchCounts[0]).toInt() != 0 || node.Value(kMatchCounts[1]).toInt() != 0))
        info.textColor = kMatchedGreen;
    };
    connect(&t, &widgets::TreeList::FocusedNodeChanged, this, [this] { ClickUnit(); });
  }
  TreeUnits->setFixedWidth(320);

  plFBFX = new TPanelButton(QStringLiteral("分部分项"));
  plFBFX->setObjectName(QStringLiteral("plFBFX"));
  plCSXM = new TPanelButton(QStringLiteral("措施项目"));
  plCSXM->setObjectName(QStringLiteral("plCSXM"));
  for (TPanelButton* panel : {plFBFX, plCSXM}) panel->setFixedSize(100, 28);
  connect(plFBFX, &TPanelButton::clicked, this, [this] { ShowPart(0); });
  connect(plCSXM, &TPanelButton::clicked, this, [this] { ShowPart(1); });
  chkShowDetail = new QCheckBox(QStringLiteral("显示匹配详情"));
  chkShowDetail->setObjectName(QStringLiteral("chkShowDetail"));
  // Ticked before the signal is connected, because ApplyShowDetail walks BillTrees, which are
  // filled further down.
  chkShowDetail->setChecked(true);
  connect(chkShowDetail, &QCheckBox::toggled, this, [this] { ApplyShowDetail(); });
  lblGCLKind = new QLabel(QStringLiteral("工程量导入:"));
  rbSS = new QRadioButton(QStringLiteral("送审工程量"));
  rbSS->setObjectName(QStringLiteral("rbSS"));
  rbSD = new QRadioButton(QStringLiteral("审定工程量"));
  rbSD->setObjectName(QStringLiteral("rbSD"));
  rbSS->setChecked(true);
  for (QRadioButton* radio : {rbSS, rbSD})
    connect(radio, &QRadioButton::clicked, this, [this] {
      // clicked comes from the user alone, so the setChecked in ShowModeChoice does not report
      // back to the caller.
      if (OnModeChanged) OnModeChanged(rbSS->isChecked() ? 0 : 1);
    });
  for (QWidget* w : std::initializer_list<QWidget*>{lblGCLKind, rbSS, rbSD}) w->hide();

  pgBills = new QStackedWidget;
  for (int p : {0, 1}) {
    auto* tree = new TBillMatchTree;
    tree->setObjectName(p == 0 ? QStringLiteral("TreeFBFX") : QStringLiteral("TreeCSXM"));
    tree->OnLink = [this](bool relink) { LinkCurrent(relink); };
    tree->OnUnlink = [this] { UnlinkCurrent(); };
    // The page index has to equal the part number, so the trees must be added in this order.
    pgBills->addWidget(tree);
    BillTrees[p] = tree;
  }
  plImport = new TPanelButton(QStringLiteral("导入匹配结果"));
  plImport->setObjectName(QStringLiteral("plImport"));
  plBack = new TPanelButton(QStringLiteral("返回"));
  plBack->setObjectName(QStringLiteral("plBack"));
  for (TPanelButton* panel : {plImport, plBack}) panel->setFixedSize(110, 32);
  connect(plImport, &TPanelButton::clicked, this, [this] { ImportClick(); });
  connect(plBack, &TPanelButton::clicked, this, [this] { BackClick(); });

  auto* top = new QHBoxLayout;
  top->addWidget(plFBFX);
  top->addWidget(plCSXM);
  top->addSpacing(12);
  top->addWidget(chkShowDetail);
  top->addStretch();
  top->addWidget(lblGCLKind);
  top->addWidget(rbSS);
  top->addWidget(rbSD);
  auto* right = new QVBoxLayout;
  right->addLayout(top);
  right->addWidget(pgBills, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(TreeUnits);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(plImport);
  buttons->addWidget(plBack);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  // Both calls need the finished bill trees and the page stack.
  BuildQuantityColumns();
  ShowPart(0);
}

// The tables belong to the model and live on after the dialog, so the trees let go of them before
// they are destroyed.
TfmImportJDGCLByXLSView::~TfmImportJDGCLByXLSView() {
  TreeUnits->SetDataSet(nullptr, QString(), QString(), QString());
  for (TBillMatchTree* tree : BillTrees) tree->SetBills(nullptr);
}

// Turns each key=name line into a quantity column: "5=A" gives field JD_A with caption A. The
// split is at the first equals sign, so a name may contain another one.
void TfmImportJDGCLByXLSView::BuildQuantityColumns() {
  QList<std::pair<QString, QString>> columns;
  for (const QString& line : ImportStageList()) {
    const int equals = line.indexOf(u'=');
    const QString name = equals < 0 ? QString() : line.mid(equals + 1);
    columns.append({QStringLiteral("JD_") + name, name});
  }
  for (TBillMatchTree* tree : BillTrees) tree->SetQuantityColumns(columns, false, 50);
}

// Any mode but 1 selects rbSS. choiceShown_ is what makes ImportClick report 0 or 1 instead of -1.
void TfmImportJDGCLByXLSView::ShowModeChoice(int mode) {
  choiceShown_ = true;
  for (QWidget* w : std::initializer_list<QWidget*>{lblGCLKind, rbSS, rbSD}) w->show();
  (mode == 1 ? rbSD : rbSS)->setChecked(true);
}

void TfmImportJDGCLByXLSView::SetFBFXBills(db::DataSet* bills) { BillTrees[0]->SetBills(bills); }
void TfmImportJDGCLByXLSView::SetCSXMBills(db::DataSet* bills) { BillTrees[1]->SetBills(bills); }

// The counts are written to the unit rows before the tree is attached, so its first drawing
// already finds them.
void TfmImportJDGCLByXLSView::SetUnitTree(db::DataSet* units) {
  for (int p : {0, 1}) {
    db::DataSet& bills = model_.Bills(p);
    CountBillRowsToTree(*units, bills, kItemCounts[p]);
    CountMatchedRowsToTree(*units, bills, kMatchCounts[p]);
  }
  TreeUnits->SetDataSet(units, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
  TreeUnits->FullExpand();
  widgets::TreeNode first;
  // Returning false ends the walk at the first row whose Leve is 3. Without such a row the top
  // node is focused, and an empty tree gets no focus.
  TreeUnits->ForEachNode([&](const widgets::TreeNode& node) {
    if (node.Value(QStringLiteral("Leve")).toInt() != 3) return true;
    first = node;
    return false;
  });
  if (!first && TreeUnits->Count() > 0) first = TreeUnits->TopNode(0);
  if (first) TreeUnits->SetFocusedNode(first);
  // Called outright, since the focus signal may not come when that row already had the focus.
  ClickUnit();
}

void TfmImportJDGCLByXLSView::ClickUnit() {
  model_.ShowUnitBills();
  ApplyShowDetail();
}

void TfmImportJDGCLByXLSView::ShowPart(int part) {
  part_ = part;
  pgBills->setCurrentIndex(part);
  plFBFX->SetChosen(part == 0);
  plCSXM->SetChosen(part == 1);
}

// Treats both trees, not just the visible one, so ShowPart can switch without a refresh. It runs
// again after a link change because the bill rows may differ by then.
void TfmImportJDGCLByXLSView::ApplyShowDetail() {
  for (TBillMatchTree* tree : BillTrees) {
    tree->FullExpand();
    tree->ShowMatchRows(chkShowDetail->isChecked());
  }
}

// A null table means that no link was begun, so EndSheetLink is not called either. After a
// successful begin it runs whether the user confirmed, shown by a result of 1, or cancelled.
void TfmImportJDGCLByXLSView::LinkCurrent(bool) {
  db::MemTable* rows = model_.BeginSheetLink(part_);
  if (!rows) return;
  db::DataSet& bills = model_.Bills(part_);
  const QString name = bills.IsEmpty() ? QString() : bills.FieldByName(QStringLiteral("Name")).AsString();
  TfmManualRelationQD dialog(this);
  if (dialog.Execute(*rows, model_.ImportColumnsInUse(part_), true, name) == 1) model_.LinkSheetRow(part_);
  model_.EndSheetLink(part_);
  // Count text and row colour are worked out while drawing, so a repaint is enough to show new
  // counts.
  TreeUnits->update();
  ApplyShowDetail();
}

void TfmImportJDGCLByXLSView::UnlinkCurrent() {
  model_.UnlinkSheetRow(part_);
  TreeUnits->update();
  ApplyShowDetail();
}

// Mode is set before the callback runs. The dialog closes only if OnImport returns true; a
// cancelled prompt leaves the preview open.
void TfmImportJDGCLByXLSView::ImportClick() {
  Mode = choiceShown_ ? (rbSS->isChecked() ? 0 : 1) : -1;
  if (OnImport && OnImport(Mode)) accept();
}

void TfmImportJDGCLByXLSView::BackClick() { reject(); }
