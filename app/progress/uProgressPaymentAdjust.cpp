// The adjustment pages of the progress-payment window wired to their parts: the labour tree, its
// rows, fee items and summary, and the commands of the labour bar and the fee list's menu.
#include "app/import/uBillMatchTree.h"
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreAdjustWiring.h"
#include "app/progress/uProgreHTWBGDetail.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/progress/uProgrePLSZXS.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uConfig.h"
#include "app/shell/uHint.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FieldLabels.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {

// An absent field, a closed dataset and an empty one all read as an empty string, so callers can
// pass the result straight on. Otherwise the value is that of the dataset's current row.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// A grid of names and one amount, zero shown empty.
widgets::GridView* MoneyGrid(const char* name, QWidget* page, db::DataSet* rows, const char* caption) {
  auto* grid = new widgets::GridView(page);
  grid->setObjectName(QLatin1String(name));
  grid->BeginUpdate();
  // Column names are built from the grid's own name: for "gdRGFTCMoney" they come out as
  // "gdRGFTCMoneyName" and "gdRGFTCMoneyTCMoney". Both money grids share this code, and the prefix
  // keeps their columns apart.
  grid->CreateColumn(grid->objectName() + QStringLiteral("Name"), QStringLiteral("名称"), QStringLiteral("Name"), 360);
  widgets::GridColumn* money = grid->CreateColumn(grid->objectName() + QStringLiteral("TCMoney"),
                                                  QString::fromUtf8(caption), QStringLiteral("SDMoney"), 140);
  money->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Number));
  // Only the shown text is blanked; the dataset keeps its zero.
  money->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  grid->EndUpdate();
  grid->SetRowHeight(22);
  grid->SetIndicatorVisible(true);
  grid->SetIndicatorWidth(40);
  widgets::ViewOptions options = grid->Options();
  options.editing = false;
  grid->SetOptions(options);
  // The handler is stored in the grid it captures, so the pointer is good for as long as the
  // handler can be called.
  grid->OnCustomDrawIndicatorCell = [grid](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*grid, info); };
  grid->SetDataSet(rows);
  // A page may come without a layout. A QVBoxLayout constructed with the page installs itself
  // there, so the two calls below find a layout in either case.
  if (!page->layout()) new QVBoxLayout(page);
  page->layout()->setContentsMargins(0, 0, 0, 0);
  page->layout()->addWidget(grid);
  return grid;
}

// A popup of the view whose items are enabled while the period is open.
QMenu* OpenPeriodMenu(TfmProgressPayment& window, QWidget* view, const char* name) {
  // The menu is a child of the view and goes with it. It is returned empty, and callers add their
  // actions afterwards.
  auto* menu = new QMenu(view);
  menu->setObjectName(QLatin1String(name));
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, &window, [&window, view, menu](const QPoint& at) {
    // The state is worked out at each opening, not when the menu is built. This covers the actions
    // added after this function returned and follows a period that was opened or closed in the
    // meantime.
    for (QAction* a : menu->actions()) a->setEnabled(window.PeriodEditable());
    menu->popup(view->mapToGlobal(at));
  });
  return menu;
}

// A field without a column in the view is passed over, and columns not listed keep the editing
// state they had.
void Editable(widgets::ColumnView& view, std::initializer_list<const char*> fields) {
  for (const char* field : fields)
    if (widgets::GridColumn* column = view.ColumnByFieldName(QLatin1String(field))) column->SetEditing(true);
}

}  // namespace

// Order matters here. The sheets and the calculator must exist before the call, each adjustment
// object is made before a grid or handler uses it, and the link between them comes last.
// Connections are added without looking for earlier ones, so a second call would double them.
void TfmProgressPayment::WireAdjustPages() {
  progress::TProgreSheets& s = *sheets_;
  labour_ = std::make_unique<progress::TLabourAdjust>(s);
  // Page 2 of the labour tabs is the summary. The range command relies on the same index when it
  // asks whether the summary is showing.
  gdRGFTCMoney = MoneyGrid("gdRGFTCMoney", pcRGFTC->Page(2), labour_->qryRGFTCSumMoney, "调差金额");

  // The labour fee items: the formula composer on the formula cell, and their menu.
  if (widgets::GridColumn* formula = TreeList_RGFTCQF->ColumnByFieldName(QStringLiteral("JSJC")))
    formula->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Button));
  // The signal covers the button cells of the whole list, so the handler checks for the formula
  // column, and for a null column, before opening the composer.
  connect(TreeList_RGFTCQF, &widgets::ColumnView::EditButtonClick, this,
          [this](const QModelIndex&, widgets::GridColumn* column) {
            if (column && column->FieldName() == QLatin1String("JSJC")) labour_->EditLabourFeeFormula();
          });
  pmRGFQF = new QMenu(TreeList_RGFTCQF);
  pmRGFQF->setObjectName(QStringLiteral("pmRGFQF"));
  actReRGFQF = pmRGFQF->addAction(QStringLiteral("重新加载取费项"));
  actReRGFQF->setObjectName(QStringLiteral("nRGFTCReLoad"));
  actRGFTCReSum = pmRGFQF->addAction(QStringLiteral("重新计算汇总"));
  actRGFTCReSum->setObjectName(QStringLiteral("nRGFTCReSum"));
  connect(actReRGFQF, &QAction::triggered, this, [this] { labour_->ReloadLabourFees(); });
  connect(actRGFTCReSum, &QAction::triggered, this, [this] { labour_->ReSumLabour(); });
  TreeList_RGFTCQF->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeList_RGFTCQF, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Asked again at each opening, because the period may have changed since the menu was built.
    for (QAction* a : pmRGFQF->actions()) a->setEnabled(PeriodEditable());
    pmRGFQF->popup(TreeList_RGFTCQF->mapToGlobal(at));
  });
  // The fee page shown after the rows changed: the fee items follow.
  connect(pcRGFTC, &widgets::PageControl::PageChanged, this, [this](int index) {
    // Index 1 is the fee item page. Index 0 holds the labour rows and index 2 the summary, and
    // neither needs this refresh.
    if (index == 1) labour_->LabourFeesShown();
  });
  WireMaterialPage();
  WireOutsidePage();
  // This call dereferences all four parts, so it has to follow the two page calls above, which
  // create the material and outside parts.
  progress::WireAdjustments(*calc_, *labour_, *material_, *outside_);
}

void TfmProgressPayment::WireOutsidePage() {
  outside_ = std::make_unique<progress::TOutsideItems>(*sheets_);
  // The bands of the sheet over its columns, the cells a user types into, the figures' texts.
  gdHTW->BeginUpdate();
  // Each entry pairs a band caption with the fields placed under it. The captions are UTF-8
  // literals and are decoded as such below.
  const std::pair<const char*, std::vector<const char*>> bands[] = {
      {"台账信息", {"Code", "Name", "TaiType", "State", "FYMoney"}},
      {"申报", {"SBBL", "SBMoney"}},
      {"审定", {"SDBL", "SDMoney"}},
      {"累计(累计到本期完成)", {"LJBL", "LJMoney"}},
      {"剩余", {"SYBL", "SYMoney"}},
      {"审核差额", {"SHCEHJC"}},
      {"其它", {"Remarks", "GUIDA", "GUIDC", "SID"}}};
  for (const auto& [caption, fields] : bands) {
    // The index is taken from the band just created and not from the loop position, so the columns
    // land correctly even if the grid already has bands.
    const int band = gdHTW->CreateBand(QString::fromUtf8(caption))->Index();
    for (const char* field : fields)
      if (widgets::GridColumn* column = gdHTW->ColumnByFieldName(QLatin1String(field))) column->SetBandIndex(band);
  }
  gdHTW->EndUpdate();
  // Ratios and amounts can be typed on the declared and the approved side, and remarks as well.
  // The cumulative, remaining and difference columns are not opened for typing here.
  Editable(*gdHTW, {"SBBL", "SBMoney", "SDBL", "SDMoney", "Remarks"});
}

// The material object is made first, because the summary grid binds to its query and the handlers
// below reach it through the window. The resource summary's search panel is built at the end of
// this method too.
void TfmProgressPayment::WireMaterialPage() {
  progress::TProgreSheets& s = *sheets_;
  material_ = std::make_unique<progress::TMaterialAdjust>(s);
  gdCLFTCMoneyView = MoneyGrid("gdCLFTCMoneyView", pcCLTC->Page(2), material_->qryCLFTCSumMoney, "调差金额");

  // The class tree with its three buttons above it and its menu.
  if (auto* split = qobject_cast<QSplitter*>(gdCLFTree->parentWidget())) {
    // The tree moves from the splitter into a new container that takes its place. replaceWidget
    // puts the container in slot 0 and leaves the tree without a parent, and the addWidget after
    // it gives the tree its new one. The tree is taken to be the splitter's first widget.
    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    // The buttons get the container as parent at once, since their row layout belongs to no widget
    // until it is added to the column layout.
    const auto button = [left, buttons](const char* name, const char* caption) {
      auto* b = new QToolButton(left);
      b->setObjectName(QLatin1String(name));
      b->setText(QString::fromUtf8(caption));
      b->setAutoRaise(true);
      buttons->addWidget(b);
      return b;
    };
    btnCLTCAdd = button("btnCLTCAdd", "   新增");
    btnCLTCEdit = button("btnCLTCEdit", "   编辑");
    btnCLTCDel = button("btnCLTCDel", "   删除");
    buttons->addStretch(1);
    column->addLayout(buttons);
    split->replaceWidget(0, left);
    column->addWidget(gdCLFTree, 1);
  }
  // The tree is opened in full only when the command reports true; after a false result the user's
  // own expansion stays as it was. The lambda is copied into the handlers below, which outlive
  // this method.
  const auto expandAfter = [this](bool done) {
    if (done) gdCLFTree->FullExpand();
  };
  connect(btnCLTCAdd, &QToolButton::clicked, this, [this, expandAfter] {
    expandAfter(material_->Classes().actCLTCAddExecute());
  });
  // Edit and delete ignore the expansion helper, so they do not open the tree here.
  connect(btnCLTCEdit, &QToolButton::clicked, this, [this] { material_->Classes().actCLTCEditExecute(); });
  connect(btnCLTCDel, &QToolButton::clicked, this, [this] { material_->Classes().actCLTCDelExecute(); });
  pmCLTree = OpenPeriodMenu(*this, gdCLFTree, "pmCLTree");
  actCLTCTreeAddClass = pmCLTree->addAction(QStringLiteral("选择分类信息"));
  actCLTCTreeAddClass->setObjectName(QStringLiteral("actCLTCTreeAddClass"));
  connect(actCLTCTreeAddClass, &QAction::triggered, this, [this, expandAfter] {
    expandAfter(material_->Classes().actCLTCTreeAddClassExecute());
  });

  // The material rows: which cells take a typed value, what zero shows, the method's hint.
  Editable(*gdCLTCView, {"JPrice", "CGPrice", "GS", "JSDJ", "TZFW", "Remarks"});
  // The list offers the same two constants that the price mode commands set and that the price
  // cell compares with, so the texts agree whichever way a mode is chosen.
  if (widgets::GridColumn* mode = gdCLTCView->ColumnByFieldName(QStringLiteral("GS")))
    mode->SetProperties(widgets::EditorProperties::List({progress::kByRiskBand, progress::kEnteredDirectly}));
  // The formatting works on the display text alone, so the stored figures keep their digits.
  for (const char* field : {"JSSL", "HTDJ", "JSDJ", "JPrice", "CGPrice", "JC", "JCHJ"})
    if (widgets::GridColumn* column = gdCLTCView->ColumnByFieldName(QLatin1String(field)))
      column->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
  if (widgets::GridColumn* price = gdCLTCView->ColumnByFieldName(QStringLiteral("JSDJ")))
    price->OnGetEditProperties = [this](const QModelIndex&, widgets::EditorProperties& properties) {
      // Typed only when the row's price is entered directly; the button explains either way.
      properties.kind = widgets::EditorKind::Button;
      // The answer depends on the current row, which is why it is given by a handler and not set
      // once on the column. A row whose GS equals kByRiskBand gets a button with fixed text; any
      // other GS text, kEnteredDirectly included, leaves the text open for typing.
      properties.buttonTextEditable = sheets_->qryCLTC->FieldByName(QStringLiteral("GS")).AsString() != progress::kByRiskBand;
    };
  connect(gdCLTCView, &widgets::ColumnView::EditButtonClick, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (!column || column->FieldName() != QLatin1String("JSDJ")) return;
    // The hint is attached to the focused widget, which is normally the cell's editor at this
    // moment. If nothing has the focus, the grid itself serves as the anchor.
    QWidget* edit = QApplication::focusWidget();
    ShowAdjustMethodHint(edit ? edit : gdCLTCView, sheets_->qryCLTC->FieldByName(QStringLiteral("GS")).AsString());
  });

  // The material fee items and their menu.
  Editable(*TreeList_CLTZQF, {"JSJC", "Tax", "Remark"});
  if (widgets::GridColumn* money = TreeList_CLTZQF->ColumnByFieldName(QStringLiteral("Money")))
    money->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 0); };
  if (widgets::GridColumn* rate = TreeList_CLTZQF->ColumnByFieldName(QStringLiteral("Tax")))
    rate->OnGetDisplayText = [](const QModelIndex&, QString& text) { FormatRateText(text, 4); };
  if (widgets::GridColumn* formula = TreeList_CLTZQF->ColumnByFieldName(QStringLiteral("JSJC")))
    formula->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::Button));
  // As on the labour side, only the button of the formula column opens the composer.
  connect(TreeList_CLTZQF, &widgets::ColumnView::EditButtonClick, this,
          [this](const QModelIndex&, widgets::GridColumn* column) {
            if (column && column->FieldName() == QLatin1String("JSJC")) material_->EditMaterialFeeFormula();
          });
  // This menu uses the shared helper, so both actions added below are enabled or disabled by the
  // period each time it opens.
  pmCLFQF = OpenPeriodMenu(*this, TreeList_CLTZQF, "pmCLFQF");
  actCLFTCReSum = pmCLFQF->addAction(QStringLiteral("重新计算汇总"));
  actCLFTCReSum->setObjectName(QStringLiteral("actCLFTCReSum"));
  actCLFTCReLoad = pmCLFQF->addAction(QStringLiteral("重新加载取费项"));
  actCLFTCReLoad->setObjectName(QStringLiteral("actCLFTCReLoad"));
  connect(actCLFTCReSum, &QAction::triggered, this, [this] { material_->ReSumMaterial(); });
  connect(actCLFTCReLoad, &QAction::triggered, this, [this] { material_->ReloadMaterialFees(); });

  // The bar's commands.
  // The imports list the sheet's fields under the grid's captions, which a user's workbook headings match.
  const auto importPrices = [this](const QString& field) {
    // The labels are set at every import and not once at start, so the headings are compared with
    // the captions the grid has at that moment.
    widgets::LabelFieldsByColumns(*gdCLTCView, *sheets_->qryCLTC);
    material_->ImportPricesFromWorkbook(field);
  };
  connect(actInJJDJ, &QAction::triggered, this, [importPrices] { importPrices(QStringLiteral("JPrice")); });
  connect(actInCGDJ, &QAction::triggered, this, [importPrices] { importPrices(QStringLiteral("CGPrice")); });
  connect(actCLTCSetXS, &QAction::triggered, this, [this] { actCLTCSetXSExecute(); });
  // Both commands pass a mode constant for the sheet as a whole, whereas the list in the GS cell
  // sets it for a single row.
  connect(actCLFTCPriceType1, &QAction::triggered, this, [this] { material_->SetPriceMode(progress::kByRiskBand); });
  connect(actCLFTCPriceType2, &QAction::triggered, this, [this] { material_->SetPriceMode(progress::kEnteredDirectly); });
  connect(cbCLCL, &QCheckBox::clicked, this, [this](bool on) {
    // The box is off while the rows are refiltered, so it cannot be clicked again halfway. The
    // handler hangs on clicked, which Qt does not emit for setChecked, so setting the box from
    // code does not start this work.
    cbCLCL->setEnabled(false);
    material_->ShowOverQuantityOnly(on);
    // The labour rows are reloaded only if they are already open; otherwise this click does not
    // load them.
    if (sheets_->qryRGFTC->Active()) sheets_->LoadLabour();
    cbCLCL->setEnabled(true);
  });

  // The resource summary's search panel stays hidden; its search hides the rows that do not match.
  plHTNCLTop = new QFrame(tsHTNGLJHZ);
  plHTNCLTop->setObjectName(QStringLiteral("plHTNCLTop"));
  auto* search = new QHBoxLayout(plHTNCLTop);
  search->addWidget(new QLabel(QStringLiteral("查询条件："), plHTNCLTop));
  // The three arrays run in parallel, and the search handler reads the boxes by position: 0 code,
  // 1 name, 2 unit, 3 specification. A change of order here has to be made there as well.
  QCheckBox* checks[4];
  const char* names[] = {"cbCLCode", "cbCLName", "cbCLUnits", "cbCLGGXH"};
  const char* captions[] = {"编号", "名称", "单位", "规格型号"};
  for (int i = 0; i < 4; ++i) {
    checks[i] = new QCheckBox(QString::fromUtf8(captions[i]), plHTNCLTop);
    checks[i]->setObjectName(QLatin1String(names[i]));
    // Code and name start checked, unit and specification do not.
    checks[i]->setChecked(i < 2);
    search->addWidget(checks[i]);
  }
  auto* value = new QLineEdit(plHTNCLTop);
  value->setObjectName(QStringLiteral("edtCLValue"));
  search->addWidget(value);
  auto* find = new QPushButton(QStringLiteral("查询"), plHTNCLTop);
  find->setObjectName(QStringLiteral("btnCLOK"));
  auto* clear = new QPushButton(QStringLiteral("取消"), plHTNCLTop);
  clear->setObjectName(QStringLiteral("btnCLCancel"));
  search->addWidget(find);
  search->addWidget(clear);
  // The page must have its layout by now, since none is created here.
  tsHTNGLJHZ->layout()->addWidget(plHTNCLTop);
  plHTNCLTop->hide();
  const auto apply = [this](const progress::TMaterialSearch* condition) {
    // A null condition makes the hidden flag false for every node, which is how the cancel button
    // brings all rows back. With a condition, each node is tested on its own field values and
    // hidden when it does not match.
    gdHTNGLJHZ->ForEachNode([&](const widgets::TreeNode& node) {
      SetTreeNodeHidden(*gdHTNGLJHZ, node,
                        condition && !condition->Matches([&node](const QString& field) { return node.Value(field).toString(); }));
      return true;
    });
  };
  // Capturing the array by value copies its four pointers, so they stay usable after this method
  // returns. The condition lives on the handler's stack, which is enough because it is used only
  // during the call.
  connect(find, &QPushButton::clicked, this, [apply, checks, value] {
    progress::TMaterialSearch condition;
    condition.code = checks[0]->isChecked();
    condition.name = checks[1]->isChecked();
    condition.unit = checks[2]->isChecked();
    condition.spec = checks[3]->isChecked();
    condition.text = value->text();
    apply(&condition);
  });
  // Cancelling shows the rows again but leaves the typed text and the boxes as they are.
  connect(clear, &QPushButton::clicked, this, [apply] { apply(nullptr); });
}

void TfmProgressPayment::FitClassNameColumn() {
  widgets::GridColumn* name = gdCLFTree->ColumnByName(QStringLiteral("gdCLFTreeName"));
  if (!name) return;
  // This width stands when the class tree is closed or empty.
  int width = 150;
  const db::DataSet& tree = *sheets_->qryCLTCTree;
  if (tree.Active() && !tree.IsEmpty()) {
    QString longest;
    const int field = tree.FieldIndex(QStringLiteral("Name"));
    // Rows are read by index, so the dataset's current row need not move. The longest name is the
    // one with the most characters, and the first of equals is kept.
    for (int row = 0; row < tree.RecordCount(); ++row)
      if (tree.RowValue(row, field).toString().size() > longest.size()) longest = tree.RowValue(row, field).toString();
    // Only that name is measured, and 80 pixels are added to it: a name 120 pixels wide gives a
    // column of 200.
    width = 80 + QFontMetrics(gdCLFTree->font()).horizontalAdvance(longest);
  }
  name->SetWidth(width);
}

void TfmProgressPayment::MaterialNodeClick() {
  progress::TProgreSheets& s = *sheets_;
  // Without a class there is nothing to open, so the class tabs are hidden and the stored page is
  // not looked up.
  if (!s.qryCLTCTree->Active() || s.qryCLTCTree->IsEmpty()) {
    ShowMaterialTabs(false);
    return;
  }
  // Starting from true makes a failed load behave like the summary node: the error is shown, the
  // bar is switched off and the class tabs stay hidden.
  bool summary = true;
  try {
    summary = material_->OpenMaterialClass();
  } catch (const std::exception& e) {
    ShowPeriodLoadError(QStringLiteral("TfmProgressPayment.tvCLTCClick"), e);
  }
  // The bar needs both a real class node and an editable period.
  EnableBarCategory(barCLTC, !summary && PeriodEditable());
  ShowMaterialTabs(!summary);
  if (!summary) {
    QString stored;
    // The last page is remembered per class, under the GUIDA of the tree's current row.
    GetConfig()->LoadActive(pcCLTC->objectName(), Text(*s.qryCLTCTree, "GUIDA"), stored);
    bool ok = false;
    const int page = stored.toInt(&ok);
    // Only pages 0 and 1 are restored. A stored "1" opens page 1, while "2", a negative number or
    // text that is not a number falls back to page 0.
    pcCLTC->SetActivePageIndex(ok && page >= 0 && page < 2 ? page : 0);
  }
  // Called last, so the buttons are matched to the page that was finally chosen.
  ApplyPageButtons(pcCLTC);
}

void TfmProgressPayment::actTCListExecute() {
  // The command can arrive while another sheet is showing, and then it does nothing.
  if (PageControlChild->ActivePage() != tsTC || pcTC->ActivePage() != tsCLTC) return;
  // The grid takes no input while materials are being chosen, and it is switched on again before
  // the period label is refreshed.
  gdCLTCView->setEnabled(false);
  material_->ChooseMaterials();
  gdCLTCView->setEnabled(true);
  lblPeriodLabel->setText(QStringLiteral("当前选择支付期数：") + sheets_->NavRow().HTQDJson);
}

void TfmProgressPayment::actHTWBGDetailExecute() {
  progress::TProgreSheets& s = *sheets_;
  db::Query& row = *s.qryHTW;
  // The detail belongs to the current row of the outside sheet, so an open dataset with a row is
  // required.
  if (!row.Active() || row.IsEmpty()) return;
  // The detail reads the period's items as stored: the pending ones go in first.
  if (s.qryHTNFBFX->Active() && !ZCSaveData(s.qryHTNFBFX, progress::ItemTableName(s.ContractGUID))) return;
  TfmProgreHTWBGDetail dialog(this);
  // The last argument is true when the period cannot be edited; the dialog opens in that case too.
  dialog.Init(s.ContractGUID, Text(row, "GUIDC"), s.Period, Text(row, "Name"), Text(row, "Code"), !PeriodEditable());
  widgets::Dialogs::ShowModal(dialog);
}

void TfmProgressPayment::actCLTCSetXSExecute() {
  // Tested before the dialog is shown, so the user is not asked for figures that could not be
  // applied.
  if (!sheets_->qryCLTC->Active() || !PeriodEditable()) return;
  TfmProgrePLSZXS dialog(this);
  if (widgets::Dialogs::ShowModal(dialog) != QDialog::Accepted) return;
  material_->SetRiskCoefficients(dialog.Rise(), dialog.Fall());
}

void TfmProgressPayment::SetStageRatioOfRows() {
  if (!sheets_->qryCLTC->Active() || !PeriodEditable()) return;
  QString ratio;
  // A false result ends the command with the ratios untouched.
  if (!ShowInputBox(QStringLiteral("统一设置阶段比例"), QStringLiteral("比例"), QString(), true, true, ratio)) return;
  // The typed text goes through StrRoundByFormat4 first, so the rows receive the rounded text and
  // not the raw input.
  material_->SetStageRatio(StrRoundByFormat4(ratio));
}

// True means that the message belongs to this group, not that anything changed. WM_CMD_TCList, for
// example, returns true even when its handler leaves at once because another page is showing.
// False lets the caller look elsewhere.
bool TfmProgressPayment::RunAdjustCommand(quint32 message) {
  switch (message) {
    case WM_CMD_RGTCSetFW: actRGTCSetFWExecute(); return true;
    case WM_CMD_TCList: actTCListExecute(); return true;
    case WM_CMD_SelQZ: outside_->actSelQZExecute(); return true;
    case WM_CMD_CLTCJZDJ:
    case WM_CMD_CLTCCGDJ:
      // The fields must carry the grid's captions before the import starts, as with the workbook
      // import of the bar. The two messages differ only in the price field they fill.
      widgets::LabelFieldsByColumns(*gdCLTCView, *sheets_->qryCLTC);
      material_->ImportPricesByCodeAndName(message == WM_CMD_CLTCJZDJ ? QStringLiteral("JPrice") : QStringLiteral("CGPrice"));
      return true;
    case WM_CMD_CLTCSetXS: SetStageRatioOfRows(); return true;
    default: return false;
  }
}

void TfmProgressPayment::actRGTCSetFWExecute() {
  // The page is read once before the range is applied, so the call and the refresh after it agree
  // on which page they serve.
  const bool summary = pcRGFTC->ActivePageIndex() == 2;
  labour_->ApplyLabourAdjustRange(summary);
  if (summary)
    ApplyPageButtons(pcRGFTC);
  else
    gdRGFTCList->FullExpand();
}

void TfmProgressPayment::LabourNodeClick() {
  progress::TProgreSheets& s = *sheets_;
  if (!s.qryChildTreeTC->Active() || s.qryChildTreeTC->IsEmpty()) return;
  // Level 0 remains if opening the node throws, so after the error message the labour tabs are
  // hidden as for any node that is not on level 3.
  int level = 0;
  try {
    level = labour_->OpenLabourNode();
  } catch (const std::exception& e) {
    ShowPeriodLoadError(QStringLiteral("TfmProgressPayment.tvRGFTCClick"), e);
  }
  ShowLabourTabs(level == 3);
  if (level == 3) {
    QString stored;
    // The key comes from the labour rows just opened and not from the tree, so this has to follow
    // OpenLabourNode.
    GetConfig()->LoadActive(pcRGFTC->objectName(), Text(*s.qryRGFTC, "GUIDB"), stored);
    bool ok = false;
    const int page = stored.toInt(&ok);
    // The same rule as for the material tabs: 0 or 1 is restored, anything else opens page 0, so
    // the summary page is never reopened from the store.
    pcRGFTC->SetActivePageIndex(ok && page >= 0 && page < 2 ? page : 0);
  }
  ApplyPageButtons(pcRGFTC);
}
