/*
 * Lets the user tick over-quantity items of a contract, unit by unit, and choose the pricing mode
 * stored for that contract. Both item lists are loaded once for the whole contract; moving through
 * the unit tree only changes their filter, so ticks made under one unit survive a visit to
 * another. The caller sets the GUID members before showing the dialog, since the first show event
 * loads by them, and reads the queries afterwards. The mode dialog shares no data with the item
 * dialog except the config file, where its settings stand in a section named by the contract's
 * GUID.
 */
#include "app/settlement/uSelCZJQD.h"

#include "app/import/uReturnedFiles.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/sys/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Shared by options 0 and 2, whose radio buttons therefore read alike; only the group heading
// above them tells them apart.
const char* const kRule2018 = "川建造价发〔2018〕392号文";

// Option captions, the group they stand under (empty: on their own) and the ProjectType written.
struct TModeOption {
  const char* caption;
  const char* group;
  const char* projectType;
};
// A row's position is its identity: it is the button id, the index into Options and the
// ProjectTypeTag saved in the config, and the tips and btnOKClick test it by number. Inserting or
// reordering rows would change the meaning of saved tags. Rows of one group must stay adjacent,
// because a heading is added whenever the group changes. The row count 10 is also written out in
// the constructor loop and in ProjectTypeOf.
const TModeOption kModeOptions[] = {
    {kRule2018, "13规范清单计价(15定额)简易计税", "13规范清单计价(15定额)简易计税"},
    {"川建造价发〔2016〕481号文", "13规范清单计价(15定额)简易计税", "13规范清单计价(15定额)简易计税"},
    {kRule2018, "13规范清单计价(15定额)增值税", "13规范清单计价(15定额)增值税"},
    {"川建造价发〔2016〕349号文", "13规范清单计价(15定额)增值税", "13规范清单计价(15定额)增值税"},
    {"13规范清单计价(15定额)营业税", "", "13规范清单计价(15定额)"},
    {"13规范清单计价(09定额)", "", "13规范清单计价"},
    {"08规范清单计价", "", "08规范清单计价"},
    {"03规范清单计价", "", "03规范清单计价"},
    {"定额计价", "", "定额计价"},
    {"抗震加固计价", "", "抗震加固计价"},
};

// Builds the query of one item list; every row comes back ticked (IsSel 1). The extra condition is
// glued to the :c parameter, so it has to be empty or begin with a space: " And f.IsType = 1"
// gives "f.GUIDE = :c And f.IsType = 1 Order By f.SID". Rows without a positive FXWGCL, or without
// a matching bill row in the joined table, don't appear.
QString ListSQL(const char* settled, const char* bill, const char* extra) {
  return QStringLiteral(
             "Select Cast(1 As Integer) As IsSel, f.Code, f.Name, f.Unit, Cast(IfNull(f.FXXS, 0) As Real) As FXXS, "
             "f.FXWGCL, f.SID, f.GUIDA, f.GUIDB, f.GUIDC, f.GUIDE, f.IsDrf, f.FXWHJ, f.TouchID, b.AutoID, b.PID, b.ProID "
             "From %1 f Join %2 b On b.GUIDA = f.GUIDC And b.ProID = 1 Where f.IsDel = 0 And f.ProID = 1 And "
             "f.FXWGCL > 0 And f.IsTZ = 1 And f.GUIDE = :c%3 Order By f.SID")
      .arg(QLatin1String(settled), QLatin1String(bill), QLatin1String(extra));
}

// Builds the grid used for both item lists, which differ only in object name and query. The tick
// column is the one column left editable, so a user's edit here can change nothing but IsSel.
widgets::GridView* ItemGrid(QWidget* parent, const char* name, db::Query* list) {
  auto* grid = new widgets::GridView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->SetRowHeight(22);
  grid->SetIndicatorVisible(true);
  grid->CreateColumn(QStringLiteral("colIsSel"), QStringLiteral("选择"), QStringLiteral("IsSel"), 45)
      ->SetProperties(widgets::EditorProperties::Of(widgets::EditorKind::CheckBox));
  for (const auto& [column, caption, field, width] :
       {std::tuple{"colCode", "清单编号", "Code", 110}, std::tuple{"colName", "清单名称", "Name", 200},
        std::tuple{"colUnit", "单位", "Unit", 50}})
    grid->CreateColumn(QLatin1String(column), QString::fromUtf8(caption), QLatin1String(field), width)->SetEditing(false);
  widgets::GridColumn* risk = grid->CreateColumn(QStringLiteral("colFXXS"), QStringLiteral("风险系数"), QStringLiteral("FXXS"), 70);
  risk->SetEditing(false);
  // Changes the displayed text only; the field keeps its full value.
  risk->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::RateText(text); };
  widgets::GridColumn* beyond =
      grid->CreateColumn(QStringLiteral("colFXWGCL"), QStringLiteral("风险外工程量"), QStringLiteral("FXWGCL"), 100);
  beyond->SetEditing(false);
  beyond->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
  grid->SetDataSet(list);
  return grid;
}

}  // namespace

// ---- the project mode ------------------------------------------------------------------------------

TfmCJZCZJSelMode::TfmCJZCZJSelMode(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmCJZCZJSelMode"));
  setWindowTitle(QStringLiteral("清单组价-工程模式设置"));
  resize(420, 400);
  auto* outer = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("工程模式选择"), this);
  auto* column = new QVBoxLayout(box);
  auto* group = new QButtonGroup(this);
  QString lastGroup;
  for (int i = 0; i < 10; ++i) {
    const TModeOption& option = kModeOptions[i];
    // With the present table this adds a heading at options 0 and 2; options 1 and 3 find their
    // group already in lastGroup, and from 4 on the group is empty.
    if (*option.group && lastGroup != QString::fromUtf8(option.group)) {
      lastGroup = QString::fromUtf8(option.group);
      column->addWidget(new QLabel(lastGroup, box));
    }
    auto* radio = new QRadioButton(QString::fromUtf8(option.caption), box);
    radio->setObjectName(QStringLiteral("rbMode%1").arg(i));
    if (*option.group) radio->setContentsMargins(24, 0, 0, 0);
    group->addButton(radio, i);
    Options << radio;
    auto* row = new QHBoxLayout;
    if (*option.group) row->addSpacing(24);
    row->addWidget(radio, 1);
    column->addLayout(row);
    // Option 8 is created but not shown, so that the later option keeps its index and Options
    // stays parallel to the table.
    radio->setVisible(i != 8);
    // A released signal comes from the user's press, not from setChecked, so restoring the saved
    // option in showEvent brings up no tip.
    connect(radio, &QRadioButton::released, this, [this, i] { ShowOptionTip(i); });
  }
  column->addStretch(1);
  outer->addWidget(box);
  cbIsHide = new QCheckBox(QStringLiteral("该合同默认设置模式，下次不在显示"), this);
  cbIsHide->setObjectName(QStringLiteral("cbIsHide"));
  outer->addWidget(cbIsHide);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (btnOKClick()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Options 0 and 1 give the same text, as do 2 and 3, so the project type alone doesn't identify
// the option; an index outside the table gives an empty string.
QString TfmCJZCZJSelMode::ProjectTypeOf(int option) {
  return option >= 0 && option < 10 ? QString::fromUtf8(kModeOptions[option].projectType) : QString();
}

// Milliseconds, handed to QToolTip::showText. ShowOptionTip returns before asking for options that
// have no tip, so it never uses the 0.
int TfmCJZCZJSelMode::TipDuration(int option) const {
  switch (option) {
    case 0: return 4000;
    case 1: return 2000;
    case 2:
    case 3: return 1000;
    default: return 0;
  }
}

void TfmCJZCZJSelMode::ShowOptionTip(int option) {
  QString tip;
  switch (option) {
    case 0:
      tip = QStringLiteral("        需要对15定额费用、费率进行降税调整。具体处理及系数为：机械费（其他机械费）99.57%，\n"
                           "  综合费99.97%，其他材料费，安装定额计价材料费，轨道、市政定额部分计价材料费99.14%，\n"
                           "  摊销材料费99.23%。");
      break;
    case 1: tip = QStringLiteral("        不需要对15定额费用、费率进行降税调整。"); break;
    case 2: tip = QStringLiteral("        销项增值税按税率10%计算。"); break;
    case 3: tip = QStringLiteral("        销项增值税按税率11%计算。"); break;
    default: return;
  }
  QToolTip::hideText();
  QWidget* radio = Options.value(option);
  // The tip hangs from the middle of the button's lower edge, in screen coordinates: a button 200
  // wide and 20 high gives the point (100, 20) before mapping.
  QToolTip::showText(radio->mapToGlobal(QPoint(radio->width() / 2, radio->height())), tip, radio, {}, TipDuration(option));
}

// Restores the contract's saved choice each time the dialog is shown, so ContractGUID must be set
// before that. Without a saved tag the default -1 fails the range check and no option is ticked,
// which makes btnOKClick insist on a choice.
void TfmCJZCZJSelMode::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  const sys::IniFile config(ConfigFileName);
  const int tag = int(config.ReadInteger(ContractGUID, QStringLiteral("ProjectTypeTag"), -1));
  if (tag >= 0 && tag < Options.size()) Options[tag]->setChecked(true);
  cbIsHide->setChecked(config.ReadBool(ContractGUID, QStringLiteral("IsHide"), false));
}

void TfmCJZCZJSelMode::hideEvent(QHideEvent* event) {
  // The tip is a window of its own and could otherwise stay on screen after the dialog has gone.
  QToolTip::hideText();
  TfmBaseForm::hideEvent(event);
}

// Saves the choice under the contract's section. The result decides whether the dialog closes:
// false, when nothing is ticked, keeps it open.
bool TfmCJZCZJSelMode::btnOKClick() {
  int chosen = -1;
  for (int i = 0; i < Options.size(); ++i)
    if (Options[i]->isChecked()) chosen = i;
  if (chosen < 0) {
    ShowMessageBox(QStringLiteral("有什么没选择？"), 1);
    return false;
  }
  sys::IniFile config(ConfigFileName);
  // ProjectTypeCSBF separates the options that share a project type: 0 and 2 write "201805", while
  // 1 and 3 write an empty text over whatever an earlier choice left. The chain stops at the first
  // write that fails, and the keys after it keep their former values.
  const bool written =
      config.WriteString(ContractGUID, QStringLiteral("ProjectType"), ProjectTypeOf(chosen)) &&
      config.WriteString(ContractGUID, QStringLiteral("ProjectTypeCSBF"),
                         chosen == 0 || chosen == 2 ? QStringLiteral("201805") : QString()) &&
      config.WriteInteger(ContractGUID, QStringLiteral("ProjectTypeTag"), chosen) &&
      config.WriteBool(ContractGUID, QStringLiteral("IsHide"), cbIsHide->isChecked());
  if (!written) WriteLog(QStringLiteral("TfmCJZCZJSelMode"), config.LastError());
  return true;
}

// ---- the item choice -----------------------------------------------------------------------------

TfmSelCZJQD::TfmSelCZJQD(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmSelCZJQD"));
  setWindowTitle(QStringLiteral("选择组价清单"));
  // The queries come first because the tree and both grids are bound to them further down.
  qryTree = CreateQuery(QStringLiteral("qryTree"));
  qryList = CreateQuery(QStringLiteral("qryList"));
  qryListDJCS = CreateQuery(QStringLiteral("qryListDJCS"));
  resize(960, 560);
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  gdTree = new widgets::TreeList(this);
  gdTree->setObjectName(QStringLiteral("gdTree"));
  gdTree->CreateColumn(QStringLiteral("colName"), QStringLiteral("工程名称"), QStringLiteral("Name"), 200)->SetEditing(false);
  gdTree->SetDataSet(qryTree, QStringLiteral("GUIDC"), QStringLiteral("GUIDD"), QString());
  gdTree->setFixedWidth(220);
  body->addWidget(gdTree);
  auto* tabs = new QVBoxLayout;
  // One character per line: the page buttons stand upright.
  btnFBFX = new QPushButton(QStringLiteral("分\n部\n分\n项"), this);
  btnFBFX->setObjectName(QStringLiteral("btnFBFX"));
  btnDJCS = new QPushButton(QStringLiteral("单\n价\n措\n施"), this);
  btnDJCS->setObjectName(QStringLiteral("btnDJCS"));
  for (QPushButton* b : {btnFBFX, btnDJCS}) {
    b->setCheckable(true);
    b->setFixedWidth(28);
    b->setMinimumHeight(90);
    tabs->addWidget(b);
  }
  tabs->addStretch(1);
  body->addLayout(tabs);
  pages = new QStackedWidget(this);
  gdList = ItemGrid(pages, "gdList", qryList);
  gdListDJCS = ItemGrid(pages, "gdListDJCS", qryListDJCS);
  pages->addWidget(gdList);
  pages->addWidget(gdListDJCS);
  body->addWidget(pages, 1);
  auto* buttons = new QHBoxLayout;
  btnMode = new QPushButton(QStringLiteral("模式选择"), this);
  btnMode->setObjectName(QStringLiteral("btnMode"));
  btnQuery = new QPushButton(QStringLiteral("查询"), this);
  btnQuery->setObjectName(QStringLiteral("btnQuery"));
  btnQuery->hide();
  btnSelAll = new QPushButton(QStringLiteral("全选"), this);
  btnUnSel = new QPushButton(QStringLiteral("全消"), this);
  btnOK = new QPushButton(QStringLiteral("确定"), this);
  btnCancel = new QPushButton(QStringLiteral("取消"), this);
  buttons->addWidget(btnMode);
  buttons->addWidget(btnSelAll);
  buttons->addWidget(btnUnSel);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
  btnMode->hide();
  // The page buttons are checkable, so a click on the one already down would release it. Setting
  // both states by hand keeps exactly the current page's button down.
  connect(btnFBFX, &QPushButton::clicked, this, [this] {
    pages->setCurrentIndex(0);
    btnFBFX->setChecked(true);
    btnDJCS->setChecked(false);
  });
  connect(btnDJCS, &QPushButton::clicked, this, [this] {
    pages->setCurrentIndex(1);
    btnDJCS->setChecked(true);
    btnFBFX->setChecked(false);
  });
  connect(btnMode, &QPushButton::clicked, this, [this] { btnModeClick(); });
  connect(btnQuery, &QPushButton::clicked, this, [this] { LoadLists(); });
  connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
  connect(btnUnSel, &QPushButton::clicked, this, [this] { btnUnSelClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // Posts a tick still being edited in either grid, so that the last click counts in what the
    // caller reads.
    qryList->CheckBrowseMode();
    qryListDJCS->CheckBrowseMode();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(gdTree, &widgets::TreeList::FocusedNodeChanged, this, [this] { ShowFocusedUnit(); });
}

// Detaches the views while they and the queries still exist; the child widgets are destroyed only
// after this body has run.
TfmSelCZJQD::~TfmSelCZJQD() {
  SilenceViews();
  gdTree->SetDataSet(nullptr, {}, {}, {});
  gdList->SetDataSet(nullptr);
  gdListDJCS->SetDataSet(nullptr);
}

void TfmSelCZJQD::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  // A dialog can get more than one show event. Loading again would bring every row back with IsSel
  // 1 and lose the user's choice.
  if (shown_) return;
  shown_ = true;
  pages->setCurrentIndex(0);
  btnFBFX->setChecked(true);
  LoadLists();
}

// Fills the tree and both lists, then narrows the lists to the starting unit. For a contract of
// bill file kind 1 the mode dialog comes up first, unless the contract's IsHide is set; the mode
// button stays available either way, so a hidden dialog can still be reached.
void TfmSelCZJQD::LoadLists() {
  btnMode->hide();
  if (GetContractBillFileKind(ContractGUID) == 1) {
    btnMode->show();
    const sys::IniFile config(ConfigFileName);
    if (!config.ReadBool(ContractGUID, QStringLiteral("IsHide"), false)) btnModeClick();
  }
  try {
    // The tree is limited to the navigation node, while the lists below are read for the whole
    // contract.
    OpenSQLData(qryTree, QStringLiteral("Select * From FinishWork_ChildTree Where GUIDB = :n Order By SID"),
                {{QStringLiteral("n"), NavNodeGUID}}, true, QString());
    gdTree->FullExpand();
    const db::Params c{{QStringLiteral("c"), ContractGUID}};
    OpenSQLData(qryList, ListSQL("FinishWork_JSFBFX", "CJZDWFBFX", ""), c, true, QString());
    OpenSQLData(qryListDJCS, ListSQL("FinishWork_JSCSXM", "CJZDWDJCSXM", " And f.IsType = 1"), c, true, QString());
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmSelCZJQD.LoadLists"), ErrorText(e));
    return;
  }
  // When the wanted unit isn't in the tree, the first one is taken. ShowFocusedUnit is then called
  // directly, so the filters are set even if the tree's focus didn't move and sent no signal.
  if (!qryTree->Locate(QStringLiteral("GUIDA"), UnitGUID)) qryTree->First();
  ShowFocusedUnit();
}

// Filters both lists to the unit on the tree query's current row, or to UnitGUID when the tree is
// closed or empty. The unit's GUIDA is matched against the items' GUIDB.
void TfmSelCZJQD::ShowFocusedUnit() {
  const QString unit = qryTree->Active() && !qryTree->IsEmpty() ? qryTree->FieldByName(QStringLiteral("GUIDA")).AsString()
                                                                 : UnitGUID;
  for (db::Query* list : {qryList, qryListDJCS}) {
    // The tree's focus signal is connected from the constructor on, before LoadLists has opened
    // the lists.
    if (!list->Active()) continue;
    // An open edit is posted before the filter can move the list off its row.
    list->CheckBrowseMode();
    list->SetFilter(QStringLiteral("GUIDB = ") + FilterLiteral(unit));
    list->SetFiltered(true);
  }
}

// Writes the tick to every row that passes the current filter, in both lists and not just on the
// visible page. If the focused unit has three items in one list and two in the other, five rows
// change and the other units keep their ticks. The filter tests GUIDB, not IsSel, so posting a row
// doesn't drop it from the walk.
void TfmSelCZJQD::SetShown(int value) {
  for (db::Query* list : {qryList, qryListDJCS}) {
    if (!list->Active()) continue;
    db::ControlsDisabled off(*list);
    for (list->First(); !list->Eof(); list->Next()) {
      list->Edit();
      list->FieldByName(QStringLiteral("IsSel")).SetValue(value);
      list->Post();
    }
    list->First();
  }
}

void TfmSelCZJQD::btnSelAllClick() { SetShown(1); }
void TfmSelCZJQD::btnUnSelClick() { SetShown(0); }

void TfmSelCZJQD::btnModeClick() {
  TfmCJZCZJSelMode mode(this);
  mode.ContractGUID = ContractGUID;
  // The result can be ignored: on OK the mode dialog has saved the settings itself, and the item
  // lists don't depend on them.
  widgets::Dialogs::ShowModal(mode);
}
