/*
 * Runs a step dialog that brings quantities from an import source into a contract's bills. The
 * constructor builds only the pages it is given; a step forward goes through LeavePage, which
 * checks the input and has the engine load or match, and then through GoToPage, whose EnterPage
 * binds the engine's tables to the trees. Form and engine share those tables and their cursors, so
 * relating, linking and unlinking act on current rows. Going back undoes nothing, but leaving a
 * page again repeats its work. The last page ends in Finish, which hands the result to the
 * engine's callbacks.
 */
#include "app/import/uQuantityWizard.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>

#include "app/import/uBillMatchTree.h"
#include "app/import/uImportSteps.h"
#include "app/import/uManualRelationQD.h"
#include "app/import/uPanelButton.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uRelationID.h"
#include "app/import/uWizardSteps.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

namespace {

const QColor kStageChosen(120, 206, 116);
const QColor kStageText(188, 188, 188);
// Fields of the engine's relation table, which the matching fills under these same names; index 0
// belongs to the item bill and 1 to the measures.
const QString kMatchCountFields[2] = {QStringLiteral("FBFXMatchCount"), QStringLiteral("CSXMMatchCount")};

TPanelButton* PanelButton(const QString& caption, const char* name, QWidget* parent, const QRect& place) {
  auto* button = new TPanelButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  return button;
}

// A tree of unit projects showing their names (and more columns the caller adds).
widgets::TreeList* UnitTree(QWidget* parent, const char* name, const QRect& place) {
  auto* tree = new widgets::TreeList(parent);
  tree->setObjectName(QLatin1String(name));
  tree->setGeometry(place);
  tree->BeginUpdate();
  tree->CreateColumn(QLatin1String(name) + QStringLiteral("Name"), QStringLiteral("名称"), QStringLiteral("Name"), 260)
      ->SetEditing(false);
  tree->EndUpdate();
  tree->SetBandsVisible(false);
  tree->SetRowHeight(25);
  widgets::ViewOptions options = tree->Options();
  options.editing = false;
  tree->SetOptions(options);
  return tree;
}

// Runs at each entry to a page, so the tree is rebuilt from the table's present rows, opened fully
// and focused on its first node. An empty table leaves the focus alone.
void BindUnitTree(widgets::TreeList& tree, db::DataSet& table) {
  tree.SetDataSet(&table, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
  tree.FullExpand();
  if (tree.Count() > 0) tree.SetFocusedNode(tree.TopNode(0));
}

// The first unit project of the tree, else its first node.
widgets::TreeNode FirstUnitProject(const widgets::TreeList& tree) {
  // The visitor returns true to go on and false to stop, so the walk ends at the first node with
  // Leve 3. For an empty tree the result is a null node, which the caller has to test.
  widgets::TreeNode found;
  tree.ForEachNode([&](const widgets::TreeNode& node) {
    if (node.Value(QStringLiteral("Leve")).toInt() != 3) return true;
    found = node;
    return false;
  });
  return found ? found : (tree.Count() > 0 ? tree.TopNode(0) : widgets::TreeNode());
}

}  // namespace

// The order matters: the engine is a member and so is ready when BuildPreviewPage reads its
// parameters, and the three buttons must exist before GoToPage(0) sets their visibility and text.
TQuantityWizardForm::TQuantityWizardForm(TQuantityWizardKind kind, const QList<TWizardPage>& pages,
                                         const QStringList& stepCaptions, QWidget* parent)
    : TfmBaseForm(parent), Engine(kind), pages_(pages.begin(), pages.end()), steps_(ShownImportSteps()) {
  setWindowTitle(QStringLiteral("批量导入工程量"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(938, 597);
  // The engine gets a plain pointer, while steps_ keeps the ownership.
  Engine.Steps = steps_.get();
  Engine.EnableControls = [this](bool enabled) { EnabledControl(enabled); };

  StepBar = new TWizardStepBar(stepCaptions, 15, this);
  StepBar->setObjectName(QStringLiteral("StepBar"));
  StepBar->setGeometry(0, 0, 938, 72);
  PgCrlStep = new QStackedWidget(this);
  PgCrlStep->setObjectName(QStringLiteral("PgCrlStep"));
  PgCrlStep->setGeometry(0, 74, 938, 470);
  // One widget is added for each entry, in order, so an index into pages_ is also the index of the
  // page in PgCrlStep.
  for (const TWizardPage page : pages_) {
    switch (page) {
      case TWizardPage::Stages: PgCrlStep->addWidget(BuildStagePage()); break;
      case TWizardPage::Ticks: PgCrlStep->addWidget(BuildTickPage()); break;
      case TWizardPage::Relations: PgCrlStep->addWidget(BuildRelationPage()); break;
      case TWizardPage::Rule: PgCrlStep->addWidget(BuildRulePage()); break;
      case TWizardPage::Preview: PgCrlStep->addWidget(BuildPreviewPage()); break;
    }
  }
  plPrior = PanelButton(QStringLiteral("上一步"), "plPrior", this, {606, 554, 100, 32});
  plNext = PanelButton(QStringLiteral("下一步"), "plNext", this, {716, 554, 100, 32});
  plCancel = PanelButton(QStringLiteral("取消"), "plCancel", this, {826, 554, 100, 32});
  connect(plPrior, &TPanelButton::clicked, this, [this] { plPriorClick(); });
  connect(plNext, &TPanelButton::clicked, this, [this] { plNextClick(); });
  connect(plCancel, &TPanelButton::clicked, this, [this] { plCancelClick(); });
  GoToPage(0);
}

// The trees are child widgets, which Qt deletes in the base destructor, after the Engine member
// and its tables are gone. They are therefore unbound here first. Trees of pages that were not
// built are null and passed over.
TQuantityWizardForm::~TQuantityWizardForm() {
  EnabledControl(true);
  for (widgets::TreeList* tree : {DBTreeSel, DBTreeRelation, DBTreeImportRelation, DBTreeGCSPreview,
                                  static_cast<widgets::TreeList*>(BillTrees[0]), static_cast<widgets::TreeList*>(BillTrees[1])})
    if (tree) tree->SetDataSet(nullptr, QString(), QString(), QString());
}

bool TQuantityWizardForm::HasPage(TWizardPage page) const {
  return std::find(pages_.begin(), pages_.end(), page) != pages_.end();
}

// ---- pages ----

QWidget* TQuantityWizardForm::BuildStagePage() {
  auto* page = new QWidget;
  sbStages = new QScrollArea(page);
  sbStages->setObjectName(QStringLiteral("sbStages"));
  sbStages->setGeometry(10, 10, 918, 450);
  sbStages->setFrameShape(QFrame::NoFrame);
  // Starts as an empty area; SetStages fills it with tiles and sets its height.
  sbStages->setWidget(new QWidget);
  return page;
}

QWidget* TQuantityWizardForm::BuildTickPage() {
  auto* page = new QWidget;
  DBTreeSel = UnitTree(page, "DBTreeSel", {20, 10, 898, 450});
  DBTreeSel->SetCheckBoxes(true);
  DBTreeSel->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    // A partly ticked node is drawn like a ticked one, in step with LeavePage, which also treats
    // anything but Unchecked as a tick.
    if (DBTreeSel->NodeOf(info.index).CheckState() == Qt::Unchecked) return;
    if (!info.selected) info.textColor = kMatchedGreen;
    info.font.setBold(true);
  };
  return page;
}

QWidget* TQuantityWizardForm::BuildRelationPage() {
  auto* page = new QWidget;
  btnRelate = PanelButton(QStringLiteral("建立当前行对应关系"), "btnRelate", page, {20, 6, 170, 28});
  btnUnrelate = PanelButton(QStringLiteral("取消当前行对应关系"), "btnUnrelate", page, {200, 6, 170, 28});
  auto* heading = new QLabel(QStringLiteral("待导入的工程树结构"), page);
  heading->setGeometry(480, 6, 200, 28);
  btnAutoRelate = PanelButton(QStringLiteral("自动关联"), "btnAutoRelate", page, {818, 6, 100, 28});
  connect(btnRelate, &TPanelButton::clicked, this, [this] { RelateCurrent(); });
  connect(btnUnrelate, &TPanelButton::clicked, this, [this] { UnrelateCurrent(); });
  connect(btnAutoRelate, &TPanelButton::clicked, this, [this] { AutoRelate(); });
  DBTreeRelation = UnitTree(page, "DBTreeRelation", {20, 40, 440, 420});
  DBTreeImportRelation = UnitTree(page, "DBTreeImportRelation", {478, 40, 440, 420});
  for (widgets::TreeList* tree : {DBTreeRelation, DBTreeImportRelation}) {
    tree->BeginUpdate();
    widgets::GridColumn* number = tree->CreateColumn(tree->objectName() + QStringLiteral("RelationID"), QStringLiteral("关联ID"),
                                                     kRelationIDField, 60);
    number->SetEditing(false);
    tree->EndUpdate();
    tree->SetBandsVisible(false);
    tree->OnCustomDrawCell = [number](widgets::CellDrawInfo& info) {
      // Only the number column is painted by hand; other cells return here and keep their normal
      // drawing.
      if (info.column != number) return;
      info.painter->fillRect(info.rect, info.background);
      const int value = info.index.data(Qt::EditRole).toInt();
      if (value >= 1) {
        const QRect badge = info.rect.adjusted(14, 4, -14, -4);
        info.painter->setRenderHint(QPainter::Antialiasing);
        info.painter->setPen(Qt::NoPen);
        info.painter->setBrush(kMatchedGreen);
        info.painter->drawRoundedRect(badge, 6, 6);
        info.painter->setPen(Qt::yellow);
        info.painter->drawText(badge, Qt::AlignCenter, QString::number(value));
      }
      // Set for numbers below 1 as well, so an unpaired unit shows a blank cell instead of a 0.
      info.done = true;
    };
    connect(tree, &widgets::TreeList::FocusedNodeChanged, this, [this, tree] {
      // Works in one direction: focusing a related contract unit moves the focus in the import
      // tree to the first node with the same number. Focusing an import node only refreshes the
      // buttons, so the two trees cannot set each other off in a loop.
      if (tree == DBTreeRelation && Engine.Relation().IsRelated()) {
        const int number = Engine.TBSourceGCSRelation.FieldByName(kRelationIDField).AsInteger();
        DBTreeImportRelation->ForEachNode([&](const widgets::TreeNode& node) {
          if (node.Value(kRelationIDField).toInt() != number) return true;
          DBTreeImportRelation->SetFocusedNode(node);
          return false;
        });
      }
      UpdateRelationButtons();
    });
  }
  return page;
}

QWidget* TQuantityWizardForm::BuildRulePage() {
  auto* page = new QWidget;
  // The position of a caption is the rule number that goes to MatchBills and picks the key list
  // there, so a new order here would need the same order in ruleKeys.
  const QStringList captions = {QStringLiteral("项目编码"), QStringLiteral("名称+单位"), QStringLiteral("项目编码+名称+单位")};
  for (int i = 0; i < captions.size(); ++i) {
    TPanelButton* tile = PanelButton(captions[i], "", page, {94 + i * 260, 180, 230, 80});
    tile->setObjectName(QStringLiteral("plRule%1").arg(i));
    QFont font = tile->font();
    font.setBold(true);
    font.setPixelSize(16);
    tile->setFont(font);
    connect(tile, &TPanelButton::clicked, this, [this, i] { SelectRule(i); });
    RuleTiles << tile;
  }
  // Called once the tiles exist, so that the first one shows as chosen and rule_ is set even if no
  // tile is clicked.
  SelectRule(0);
  return page;
}

QWidget* TQuantityWizardForm::BuildPreviewPage() {
  auto* page = new QWidget;
  const bool measurement = Engine.Params().routine == QLatin1String("TfmImportJDGCLForJL");
  DBTreeGCSPreview = new widgets::TreeList(page);
  DBTreeGCSPreview->setObjectName(QStringLiteral("DBTreeGCSPreview"));
  DBTreeGCSPreview->setGeometry(10, 40, 300, 420);
  {
    widgets::TreeList& t = *DBTreeGCSPreview;
    t.BeginUpdate();
    t.CreateBand(QStringLiteral("预算合同清单"));
    t.CreateColumn(QStringLiteral("colPreviewName"), QStringLiteral("名称"), QStringLiteral("Name"), 145, 0)->SetEditing(false);
    t.CreateBand(QStringLiteral("匹配项/清单项"));
    const QString captions[2] = {QStringLiteral("分部分项"), measurement ? QStringLiteral("措施项目") : QStringLiteral("单价措施")};
    for (int p : {0, 1}) {
      widgets::GridColumn* count =
          t.CreateColumn(QStringLiteral("colPreviewCount%1").arg(p), captions[p], kMatchCountFields[p], 72, 1);
      count->SetEditing(false);
      count->SetHeaderAlignment(Qt::AlignCenter);
      const QString itemField = Engine.Params().itemCountFields[p];
      // Shows matched against all items, with the matched number padded to six places: 12 of 40
      // gives four spaces and then 12/40. With no match the cell stays blank, even if the unit has
      // items.
      count->OnGetDisplayText = [this, itemField, p](const QModelIndex& index, QString& text) {
        const widgets::TreeNode node = DBTreeGCSPreview->NodeOf(index);
        const int matched = node.Value(kMatchCountFields[p]).toInt();
        text = matched < 1 ? QString() : QStringLiteral("%1/%2").arg(QString::number(matched), 6).arg(node.Value(itemField).toInt());
      };
    }
    t.EndUpdate();
    t.SetRowHeight(25);
    widgets::ViewOptions options = t.Options();
    options.editing = false;
    t.SetOptions(options);
    t.OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
      const widgets::TreeNode node = DBTreeGCSPreview->NodeOf(info.index);
      if (!info.selected && (node.Value(kMatchCountFields[0]).toInt() > 0 || node.Value(kMatchCountFields[1]).toInt() > 0))
        info.textColor = kMatchedGreen;
    };
    connect(&t, &widgets::TreeList::FocusedNodeChanged, this, [this] {
      // Focus can also change while another page is current; the bills are then left as they are,
      // and EnterPage calls ShowUnitBills itself.
      if (CurrentPageKind() == TWizardPage::Preview) ShowUnitBills();
    });
  }
  plFBFX = PanelButton(QStringLiteral("分部分项"), "plFBFX", page, {318, 6, 100, 28});
  plCSXM = PanelButton(QStringLiteral("单价措施"), "plCSXM", page, {423, 6, 100, 28});
  connect(plFBFX, &TPanelButton::clicked, this, [this] { ShowPart(kItemBill); });
  connect(plCSXM, &TPanelButton::clicked, this, [this] { ShowPart(kMeasures); });
  chkShowDetail = new QCheckBox(QStringLiteral("显示匹配详情"), page);
  chkShowDetail->setObjectName(QStringLiteral("chkShowDetail"));
  chkShowDetail->setGeometry(566, 8, 110, 24);
  chkShowDetail->setChecked(true);
  connect(chkShowDetail, &QCheckBox::toggled, this, [this] { ApplyShowDetail(); });
  lblGCLKind = new QLabel(QStringLiteral("工程量导入:"), page);
  lblGCLKind->setGeometry(680, 8, 76, 24);
  rbSS = new QRadioButton(QStringLiteral("送审工程量"), page);
  rbSS->setObjectName(QStringLiteral("rbSS"));
  rbSS->setGeometry(752, 8, 90, 24);
  rbSS->setChecked(true);
  rbSD = new QRadioButton(QStringLiteral("审定工程量"), page);
  rbSD->setObjectName(QStringLiteral("rbSD"));
  rbSD->setGeometry(840, 8, 90, 24);
  // Hidden until Prepare is called; without that call Finish passes -1 as the quantity kind and
  // the radio buttons have no effect.
  for (QWidget* w : std::initializer_list<QWidget*>{lblGCLKind, rbSS, rbSD}) w->hide();
  pgBills = new QStackedWidget(page);
  pgBills->setGeometry(318, 40, 610, 420);
  // The trees are added in part order, which lets ShowPart use the part number directly as the
  // index of pgBills.
  for (int p : {kItemBill, kMeasures}) {
    auto* tree = new TBillMatchTree;
    tree->setObjectName(p == kItemBill ? QStringLiteral("TreeFBFX") : QStringLiteral("TreeCSXM"));
    tree->SetQuantityColumns({{QStringLiteral("GCL"), QStringLiteral("工程量")}}, false, 80);
    tree->OnLink = [this](bool relink) { LinkCurrent(relink); };
    tree->OnUnlink = [this] { UnlinkCurrent(); };
    pgBills->addWidget(tree);
    BillTrees[p] = tree;
  }
  ShowPart(kItemBill);
  return page;
}

// ---- page moves ----

void TQuantityWizardForm::GoToPage(int index) {
  // Stored before EnterPage runs, because binding and focusing there can trigger handlers that ask
  // which page is current.
  current_ = index;
  PgCrlStep->setCurrentIndex(index);
  StepBar->SetCurrent(index);
  plPrior->setVisible(index > 0);
  // The last page offers to finish: of five pages, index 4 gives 4 + 1 == 5 and the button changes
  // its caption.
  plNext->setText(index + 1 == int(pages_.size()) ? QStringLiteral("完成") : QStringLiteral("下一步"));
  EnterPage(pages_[size_t(index)]);
}

void TQuantityWizardForm::EnterPage(TWizardPage page) {
  switch (page) {
    case TWizardPage::Stages: PaintStageTiles(); break;
    case TWizardPage::Ticks: BindUnitTree(*DBTreeSel, Engine.TBSourceGCS); break;
    case TWizardPage::Relations:
      BindUnitTree(*DBTreeRelation, Engine.TBSourceGCSRelation);
      BindUnitTree(*DBTreeImportRelation, Engine.TBImportGCS);
      UpdateRelationButtons();
      break;
    case TWizardPage::Rule: break;
    case TWizardPage::Preview: {
      // Both bill trees are bound before a unit is focused, so they are ready when the focus
      // handler calls ShowUnitBills. The explicit call further down covers the case that focusing
      // raises no change.
      for (int p : {kItemBill, kMeasures}) BillTrees[p]->SetBills(&Engine.TBSourceQD[p]);
      DBTreeGCSPreview->SetDataSet(&Engine.TBSourceGCSRelation, QStringLiteral("Key"), QStringLiteral("Parent"), QString());
      DBTreeGCSPreview->FullExpand();
      const widgets::TreeNode first = FirstUnitProject(*DBTreeGCSPreview);
      if (first) DBTreeGCSPreview->SetFocusedNode(first);
      ShowPart(kItemBill);
      ShowUnitBills();
      break;
    }
  }
}

// Returns true if the wizard may move on. The checks and the engine's work for a page happen here
// and not on entry, so a refusal or an exception leaves the user on the page that caused it.
bool TQuantityWizardForm::LeavePage(TWizardPage page) {
  switch (page) {
    case TWizardPage::Stages:
      // With singleCallback the stages page asks for no choice and loads nothing. Otherwise a
      // LoadStages callback, if set, takes the place of the engine's own LoadStageQuantities.
      if (!Engine.Params().singleCallback) {
        if (Engine.ChosenStages.isEmpty()) {
          ShowMessageBox(QStringLiteral("请选择待导入的阶段"), 3);
          return false;
        }
        if (Engine.LoadStages)
          Engine.LoadStages();
        else
          Engine.LoadStageQuantities();
      }
      return true;
    case TWizardPage::Ticks: {
      QHash<QString, bool> ticks;
      DBTreeSel->ForEachNode([&](const widgets::TreeNode& node) {
        ticks.insert(node.Value(QStringLiteral("Key")).toString(), node.CheckState() != Qt::Unchecked);
        return true;
      });
      // TakeTicks answers with the reason for a refusal; an empty text means the ticks were
      // accepted.
      const QString refused = Engine.TakeTicks(ticks);
      if (!refused.isEmpty()) {
        ShowMessageBox(refused, 3);
        return false;
      }
      // Without a pairing step the matching follows the ticks at once.
      if (!HasPage(TWizardPage::Relations)) Engine.MatchBills(0);
      return true;
    }
    case TWizardPage::Relations:
      if (!Engine.HasPairs()) {
        ShowMessageBox(QStringLiteral("请建立对应关系"), 3);
        return false;
      }
      return true;
    case TWizardPage::Rule:
      Engine.CountBillItems();
      // MatchBills begins with a reset, so going back and choosing another rule starts from
      // unlinked bills, and links made by hand in the preview are dropped.
      Engine.MatchBills(rule_);
      return true;
    case TWizardPage::Preview:
      Finish();
      // False although the page is finished: there is no page after the preview, and Finish closes
      // the dialog itself or leaves it open.
      return false;
  }
  return false;
}

void TQuantityWizardForm::plNextClick() {
  const QString routine = Engine.Params().routine + QStringLiteral(".plNextClick");
  try {
    if (!LeavePage(CurrentPageKind())) return;
  } catch (const std::exception& e) {
    // A page that could not be left stays.
    const QString text = ErrorText(e);
    WriteLog(routine, text);
    ShowMessageBox(routine + QStringLiteral("\n") + text, 1);
    return;
  }
  if (current_ + 1 < int(pages_.size())) GoToPage(current_ + 1);
}

void TQuantityWizardForm::plPriorClick() {
  // Only the page changes. Stages, ticks, pairs and matches stay in the engine until a page is
  // left forwards again.
  if (current_ > 0) GoToPage(current_ - 1);
}

void TQuantityWizardForm::plCancelClick() { reject(); }

void TQuantityWizardForm::Finish() {
  int skipExisting = 0;
  // Declining the question returns to the open preview with nothing written.
  if (!AskImportOverwrite(PromptKind(), skipExisting, this)) return;
  // Comes before accept(), so an exception raised here would reach plNextClick and be shown with
  // the wizard still open.
  Engine.CheckCallbacks();
  // 0 stands for the choice rbSS, 1 for rbSD, and -1 for a wizard that was not prepared. Finish is
  // reached from the preview page only, so both buttons exist.
  Engine.QuantityKind = prepared_ ? (rbSS->isChecked() ? 0 : 1) : -1;
  if (Engine.Params().singleCallback) {
    // With a single callback the dialog waits for the result: it closes, with FormTag 1, only if
    // Complete returns true, and otherwise stays open for another try.
    if (Engine.Complete(skipExisting)) {
      FormTag = 1;
      accept();
    }
    return;
  }
  // The wizard goes first; the callers' writes follow.
  accept();
  Engine.Complete(skipExisting);
}

void TQuantityWizardForm::Prepare() {
  // Set even if the preview page was not built; the widgets are null then and are skipped.
  prepared_ = true;
  for (QWidget* w : std::initializer_list<QWidget*>{lblGCLKind, rbSS, rbSD})
    if (w) w->show();
}

// ---- stages ----

void TQuantityWizardForm::SetStages(const QStringList* stages, const QString& chosenKey) {
  Engine.SetStages(stages, chosenKey);
  // A second call replaces the tiles of the first, so the old ones are deleted and the list
  // emptied before new ones are added. The engine has its stages by now even if there is no stages
  // page.
  qDeleteAll(StageTiles);
  StageTiles.clear();
  if (!sbStages) return;
  QWidget* area = sbStages->widget();
  int i = 0;
  for (const auto& [key, name] : Engine.Stages) {
    // Four tiles to a row: the sixth one, i = 5, has column 1 and row 1 and so stands at x 220, y
    // 65.
    TPanelButton* tile = PanelButton(name, "", area, {20 + (i % 4) * 200, 5 + (i / 4) * 60, 170, 40});
    tile->setObjectName(QStringLiteral("Stage%1").arg(i + 1));
    // The tooltip doubles as the store for the stage key; PaintStageTiles reads it back to find
    // out whether the tile is chosen.
    tile->setToolTip(key);
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(16);
    tile->setFont(font);
    tile->SetColors(kPanelGrey, kPanelGrey, kStageChosen);
    tile->SetTextColors(kStageText, Qt::white);
    auto* tick = new QLabel(QStringLiteral("✔"), tile);
    tick->setObjectName(QStringLiteral("tick"));
    tick->setGeometry(10, 10, 20, 20);
    QPalette white = tick->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    tick->setPalette(white);
    // The key is copied into the handler, which runs long after the loop variable has ended.
    connect(tile, &TPanelButton::clicked, this, [this, k = key] { ClickStage(k); });
    StageTiles << tile;
    ++i;
  }
  // Rounds up to whole rows: five stages give (5 + 3) / 4 = 2 rows and a height of 125.
  area->resize(880, 5 + ((i + 3) / 4) * 60);
  PaintStageTiles();
}

void TQuantityWizardForm::ClickStage(const QString& key) {
  Engine.ToggleStage(key);
  PaintStageTiles();
}

// Takes the state from the engine's ChosenStages and not from the tiles, so it is right after any
// toggle. Each tile must own the label named tick that SetStages creates, since the lookup result
// is used untested.
void TQuantityWizardForm::PaintStageTiles() {
  for (TPanelButton* tile : StageTiles) {
    const bool chosen = Engine.ChosenStages.contains(tile->toolTip());
    tile->SetChosen(chosen);
    tile->findChild<QLabel*>(QStringLiteral("tick"))->setVisible(chosen);
  }
}

// ---- rule ----

void TQuantityWizardForm::SelectRule(int rule) {
  rule_ = rule;
  for (int i = 0; i < RuleTiles.size(); ++i) RuleTiles[i]->SetChosen(i == rule);
}

// ---- relations ----

void TQuantityWizardForm::UpdateRelationButtons() {
  // Without a relations page the buttons do not exist, and there is nothing to update.
  if (!btnRelate) return;
  btnRelate->setEnabled(Engine.Relation().CanRelate());
  btnUnrelate->setEnabled(Engine.Relation().IsRelated());
}

void TQuantityWizardForm::RelateCurrent() {
  if (!Engine.Relation().CanRelate()) return;
  Engine.Relation().RelateCurrent();
  UpdateRelationButtons();
}

void TQuantityWizardForm::UnrelateCurrent() {
  if (!Engine.Relation().IsRelated()) return;
  Engine.Relation().UnrelateCurrent();
  UpdateRelationButtons();
}

void TQuantityWizardForm::AutoRelate() {
  Engine.Relation().AutoRelate();
  UpdateRelationButtons();
}

// ---- preview ----

void TQuantityWizardForm::ShowUnitBills() {
  Engine.ShowUnitBills();
  // Follows each change of unit, as the newly shown rows have to be expanded and their match rows
  // shown or hidden according to the check box.
  ApplyShowDetail();
}

void TQuantityWizardForm::ShowPart(int part) {
  part_ = part;
  pgBills->setCurrentIndex(part);
  plFBFX->SetChosen(part == kItemBill);
  plCSXM->SetChosen(part == kMeasures);
}

void TQuantityWizardForm::ApplyShowDetail() {
  for (TBillMatchTree* tree : BillTrees) {
    tree->FullExpand();
    tree->ShowMatchRows(chkShowDetail->isChecked());
  }
}

// The relink flag is not needed: LinkChosen finds out from the item's own Relation whether a match
// row is to be rewritten or appended.
void TQuantityWizardForm::LinkCurrent(bool) {
  db::MemTable& candidates = Engine.BeginLink(part_);
  const QString name = Engine.TBSourceQD[part_].IsEmpty() ? QString()
                                                           : Engine.TBSourceQD[part_].FieldByName(QStringLiteral("Name")).AsString();
  TfmManualRelationQD dialog(this);
  const bool chosen = dialog.Execute(candidates, QStringLiteral("GCL=工程量"), false, name) == 1;
  // LinkChosen reads the choice from the current row of the candidates, so it must run before
  // anything else moves that cursor. EndLink follows on both paths and lifts the filter set by
  // BeginLink, also after a cancelled dialog.
  if (chosen) Engine.LinkChosen(part_);
  Engine.EndLink(part_);
  ApplyShowDetail();
}

void TQuantityWizardForm::UnlinkCurrent() {
  Engine.Unlink(part_);
  ApplyShowDetail();
}

// ---- messages ----

void TQuantityWizardForm::EnabledControl(bool enabled) {
  // Returns if the controls are already in the wanted state. Repeated requests therefore do not
  // pile up, and one enabling call ends any number of disabling ones.
  if (enabled == !controlsOff_) return;
  if (enabled) {
    // Enables exactly the tables recorded when disabling, so the calls balance even if the
    // engine's data sets have been exchanged in between.
    for (db::DataSet* table : disabled_) table->EnableControls();
    disabled_.clear();
    controlsOff_ = false;
    if (DBTreeSel) DBTreeSel->SetCheckBoxes(true);
    return;
  }
  std::vector<db::DataSet*> tables = {&Engine.TBSourceGCS, &Engine.TBSourceGCSRelation, &Engine.TBImportGCS,
                                      Engine.SourceGCS.DataSet, Engine.ImportGCS.DataSet};
  for (int p : {kItemBill, kMeasures})
    for (db::DataSet* table : {static_cast<db::DataSet*>(&Engine.TBSourceQD[p]), static_cast<db::DataSet*>(&Engine.TBImportQD[p]),
                               Engine.SourceQD[p].DataSet, Engine.ImportQD[p].DataSet})
      tables.push_back(table);
  for (db::DataSet* table : tables) {
    // The callers' data sets may be unset, and one may stand in several places; each table is
    // disabled and recorded once only.
    if (!table || std::find(disabled_.begin(), disabled_.end(), table) != disabled_.end()) continue;
    table->DisableControls();
    disabled_.push_back(table);
  }
  controlsOff_ = true;
}

sys::LResult TQuantityWizardForm::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (message == WM_WORKERFEEDBACK) {
    // A wParam of 1 turns the controls on and any other value turns them off. The message ends
    // here and does not reach the base class.
    EnabledControl(wParam == 1);
    return 0;
  }
  return TfmBaseForm::WndProc(message, wParam, lParam);
}
