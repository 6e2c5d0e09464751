// The data-sheet view's exchange files, quantity imports and labour range offscreen: a file carried
// from one project to another, trees refused, a failed export, the lock test, the quantity writes
// with their messages and the range rows of 设置范围.
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/progress/uRGFTCRange.h"
#include "app/shell/uFrameDictionaries.h"
#include "app/shell/uLoadBall.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace progress_test {
namespace {

using namespace progress;

// Match rows as a wizard hands them over.
void MakeMatches(db::MemTable& table) {
  table.AddFieldDef("GUIDA", db::FieldType::Text);
  table.AddFieldDef("GCL", db::FieldType::Float);
  table.CreateDataSet();
}
void AddMatch(db::MemTable& table, const QString& key, double quantity) {
  table.Append();
  table.FieldByName("GUIDA").SetAsString(key);
  table.FieldByName("GCL").SetAsFloat(quantity);
  table.Post();
}

// A figure of a sheet frame's row as its grid shows it.
QVariant Shown(const TfmProFBFXA& frame, const char* item, const char* field) {
  const widgets::GridColumn* column = frame.SheetGrid()->FieldColumn(QLatin1String(field));
  const widgets::TreeNode node = frame.FindNode(QStringLiteral("GUIDC"), QLatin1String(item));
  return column && node.Valid() ? node.Value(column->Id()) : QVariant();
}

class FrameExchange : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    savedDelay_ = ShowLoadBall()->StartDelay();
    ShowLoadBall()->SetStartDelay(0);
    MakeProject();
  }
  void TearDown() override {
    window.reset();
    ReleaseProjectFrames();
    ShowLoadBall()->SetStartDelay(savedDelay_);
    ProgreAppProject::TearDown();
  }
  // Contract c1 with its bill and two periods; the first is closed by the second.
  void MakeProject() {
    AddMonthlyContract(2);
    // A unit project named by digits alone, as a file may carry it as a number.
    Exec("Update ProgreChildTree Set Name = '12' Where GUIDC = 'c1U2'");
  }
  // Another project in the place of the first, made alike.
  void SwitchProject(QTemporaryDir& dir) {
    window.reset();
    ReleaseProjectFrames();
    FreeGSListValue();
    SystemConfigQuery.reset();
    DisconnectProjectDB();
    ResetProjectTransactionState();
    ProjectWorkDir = dir.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()));
    QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(ConnectProjectDB());
    CreateGSListValue();
    OpenSystemConfigQuery();
    MakeProject();
  }
  TfmProgressPaymentA& Show() {
    window = std::make_unique<TfmProgressPaymentA>();
    window->resize(1024, 728);
    window->show();
    return *window;
  }
  // The open period's 合同内 on a unit project's itemised works.
  TfmProFBFXA& OpenItems(const QString& unit = "c1U1") {
    if (!window) Show();
    EXPECT_TRUE(window->qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));
    window->NavigateToNavRow();
    EXPECT_TRUE(window->qryChildTreeHTN->Locate("GUIDC", unit));
    window->ChildTreeViewAClick();
    auto* items = qobject_cast<TfmProFBFXA*>(ActivePanelFrame());
    EXPECT_NE(items, nullptr);
    return *items;
  }
  QString File(const char* name) const { return appDir_.filePath(QLatin1String(name)); }
  static QString Items() { return QuotedItemTable("c1"); }
  // A figure of a bill item of period 2.
  static QVariant Item(const char* item, const char* column) {
    return Scalar(QStringLiteral("Select %1 From %2 Where GUIDC = :i And Period = 2").arg(QLatin1String(column), Items()),
                  {{"i", QLatin1String(item)}});
  }
  static void SetItem(const char* item, const QString& sets) {
    Exec(QStringLiteral("Update %1 Set %2 Where GUIDC = :i And Period = 2").arg(Items(), sets), {{"i", QLatin1String(item)}});
  }
  void Export(QAction* action, const QString& path) {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Files({path}));
    action->trigger();
  }
  void Import(QAction* action, const QString& path) {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Files({path}));
    action->trigger();
  }
  // What the period's bill rows hold, to see that nothing was written.
  static QString Fingerprint() {
    return Scalar(QStringLiteral("Select Group_Concat(IfNull(SBL, '') || '/' || IfNull(SDL, '') || '/' || IfNull(SBLock, '') "
                                 "|| '/' || IfNull(SDLock, '') || '/' || IfNull(UpdateA, ''), ';') From %1 Where Period = 2")
                      .arg(Items()))
        .toString();
  }

  std::unique_ptr<TfmProgressPaymentA> window;
  int savedDelay_ = 1000;
};

TEST_F(FrameExchange, FiguresTravelToAnotherProjectLockedWithOneStamp) {
  SetItem("c1U1i1", "SBL = 10, SDL = 8");
  SetItem("c1U2i2", "SBL = 3.25, SDL = 3");
  OpenItems();
  const QString declared = File("d.JSZFS"), approved = File("d.JSZFD");
  Export(window->actExportSS, declared);
  EXPECT_EQ(shown_, QStringList{"导出完成"});
  Export(window->actExportSD, approved);
  ASSERT_TRUE(QFileInfo::exists(declared));
  ASSERT_TRUE(QFileInfo::exists(approved));
  // A character outside the Base64 alphabet in a line does not disturb the reading.
  {
    QFile file(declared);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.insert(bytes.indexOf("\r\n") + 2, "#\t");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }

  QTemporaryDir other;
  SwitchProject(other);
  // A row the file does not name keeps its figures and its lock.
  SetItem("c1U1i2", "SBL = 5, SBLock = 1, UpdateA = '20000101000000000'");
  OpenItems();
  const QString equalStamp = Item("c1U2i1", "UpdateA").toString();
  shown_.clear();
  Import(window->actImportSS, declared);
  EXPECT_EQ(shown_, QStringList{"导入成功"});
  EXPECT_EQ(Item("c1U1i1", "SBL").toDouble(), 10);
  EXPECT_EQ(Item("c1U2i2", "SBL").toDouble(), 3.25) << "under the unit project named 12";
  EXPECT_EQ(Item("c1U1i1", "SBLock").toInt(), 1);
  EXPECT_EQ(Item("c1U2i1", "SBLock").toInt(), 1) << "a matched row with equal figures is locked";
  EXPECT_EQ(Count(QStringLiteral("Select Count(Distinct UpdateA) From %1 Where Period = 2 And SBL In (10, 3.25)").arg(Items())), 1);
  EXPECT_EQ(Item("c1U2i1", "UpdateA").toString(), equalStamp) << "and keeps its stamp";
  EXPECT_EQ(Item("c1U1i2", "SBL").toDouble(), 0) << "the file's 0 for a row it names";
  EXPECT_EQ(Item("c1U1i2", "SBLock").toInt(), 1);

  shown_.clear();
  Import(window->actImportSD, approved);
  EXPECT_EQ(shown_, QStringList{"导入成功"});
  EXPECT_EQ(Item("c1U1i1", "SDL").toDouble(), 8);
  EXPECT_EQ(Item("c1U2i2", "SDL").toDouble(), 3);
  EXPECT_EQ(Item("c1U1i1", "SDLock").toInt(), 1);
  // The frame shown reads what the imports wrote.
  EXPECT_EQ(Shown(OpenItems(), "c1U1i1", "SDL").toDouble(), 8);
}

TEST_F(FrameExchange, AFileOfAnotherTreeIsRefusedAndAnotherPeriodsNameAsked) {
  OpenItems();
  const QString path = File("t.JSZFS");
  SetItem("c1U1i1", "SBL = 10");
  Export(window->actExportSS, path);
  SetItem("c1U1i1", "SBL = 0");
  const QString before = Fingerprint();
  const QString unit2 = UnitNode("c1", 2, "c1U2");
  const QString periodKey = PeriodNode("c1", 2);
  struct TCase {
    const char* what;
    std::function<void()> change, undo;
  } cases[] = {
      {"a tree row more in the period",
       [&] { Insert("ProgreChildTree", {{"GUIDA", "extra"}, {"GUIDB", periodKey}, {"GUIDE", "c1"}, {"Name", "新单位"},
                                        {"CJZLeve", 3}, {"Period", 2}, {"IsDel", 0}}); },
       [] { Exec("Delete From ProgreChildTree Where GUIDA = 'extra'"); }},
      {"a tree row fewer in the period", [&] { Exec("Update ProgreChildTree Set IsDel = -1 Where GUIDA = :k", {{"k", unit2}}); },
       [&] { Exec("Update ProgreChildTree Set IsDel = 0 Where GUIDA = :k", {{"k", unit2}}); }},
      {"a node named otherwise", [&] { Exec("Update ProgreChildTree Set Name = '12.0' Where GUIDA = :k", {{"k", unit2}}); },
       [&] { Exec("Update ProgreChildTree Set Name = '12' Where GUIDA = :k", {{"k", unit2}}); }},
  };
  for (const TCase& c : cases) {
    c.change();
    shown_.clear();
    Import(window->actImportSS, path);
    EXPECT_EQ(shown_, QStringList{"导入数据与所在期数工程树不匹配，取消导入"}) << c.what;
    EXPECT_EQ(Fingerprint(), before) << c.what;
    c.undo();
  }

  // Another period's name: asked first, and declined nothing is written.
  Exec("Update ProgreTree Set Name = '第二期' Where GUIDA = :k", {{"k", periodKey}});
  shown_.clear();
  answer_ = 2;
  Import(window->actImportSS, path);
  EXPECT_EQ(shown_, QStringList{"导入文件的合同或期数与当前期数不一致，是否继续导入？"});
  EXPECT_EQ(Fingerprint(), before);
  answer_ = 1;
  Import(window->actImportSS, path);
  EXPECT_EQ(Item("c1U1i1", "SBL").toDouble(), 10);

  // A closed period takes no file.
  ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", PageNode("c1", 1, 1)));
  window->NavigateToNavRow();
  widgets::DialogHook dialogs;
  window->ImportSSData();
  window->ImportSDData();
  EXPECT_TRUE(dialogs.Requests().empty());
}

TEST_F(FrameExchange, RunExchangeTakesTheDirectionAndTheSideAndAsksForAPeriodFirst) {
  Show();
  ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", Root("c1")));  // no period row
  const struct {
    int direction, kind;
    const char* said;
  } cases[] = {{1, 0, "请选择需要导出的进度申报期数！"},
               {1, 1, "请选择需要导出的进度申报期数！"},
               {0, 0, "请选择需要导入的进度申报期数！"},
               {0, 1, "请选择需要导入的合同组价期数！"}};
  for (const auto& c : cases) {
    widgets::DialogHook dialogs;
    shown_.clear();
    window->RunExchange(c.direction, c.kind);
    EXPECT_EQ(shown_, QStringList{QString::fromUtf8(c.said)}) << c.direction << "/" << c.kind;
    EXPECT_TRUE(dialogs.Requests().empty()) << "no file asked for";
  }
  // On the period's page: an export of the approved side proposes its own file.
  ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", PageNode("c1", 2, 1)));
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Cancel());
  window->RunExchange(1, 1);
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_TRUE(dialogs.Requests().front().filter.contains("JSZFD"));
}

TEST_F(FrameExchange, AFailedExportSaysSoAndKeepsTheOldFile) {
  OpenItems();
  const QString path = File("old.JSZFS");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  Exec("Alter Table ProgreHTNCSXM Rename To ProgreHTNCSXM_gone");
  Export(window->actExportSS, path);
  Exec("Alter Table ProgreHTNCSXM_gone Rename To ProgreHTNCSXM");
  EXPECT_EQ(shown_.size(), 2);
  EXPECT_EQ(shown_.value(0), QStringLiteral("导出送审数据文件已存在，是否继续？"));
  EXPECT_TRUE(shown_.value(1).startsWith(QStringLiteral("TfmProgressPaymentA.ExchangeDataFile"))) << shown_.value(1).toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("old"));
  EXPECT_EQ(QDir(appDir_.path()).entryList(QDir::Files).size(), 1) << "no temporary file left beside it";
}

// The lock test looks at the items sheet's cursor row only: a locked cursor row refuses the import
// before any file is asked for; rows locked elsewhere are overwritten and stay locked, as in the
// ordinary window. A quantity import overwrites a locked row and unlocks it, as the ordinary
// window's does.
TEST_F(FrameExchange, LocksDecideAsInTheOrdinaryWindow) {
  OpenItems();
  const QString declared = File("l.JSZFS"), approved = File("l.JSZFD");
  SetItem("c1U1i1", "SBL = 10, SDL = 9");
  SetItem("c1U2i1", "SBL = 20, SDL = 19");
  Export(window->actExportSS, declared);
  Export(window->actExportSD, approved);
  SetItem("c1U1i1", "SBL = 0, SDL = 0");
  SetItem("c1U2i1", "SBL = 0, SDL = 0");

  struct TCase {
    const char* command;
    bool cursorLocked;
    bool imported;  // the figures went in
  } cases[] = {{"SS", true, false}, {"SS", false, true}, {"SD", true, false}, {"SD", false, true}};
  for (const TCase& c : cases) {
    const bool ss = QLatin1String(c.command) == QLatin1String("SS");
    const char* lock = ss ? "SBLock" : "SDLock";
    const char* figure = ss ? "SBL" : "SDL";
    SetItem("c1U1i1", QStringLiteral("SBL = 0, SDL = 0, SBLock = 0, SDLock = 0"));
    SetItem("c1U2i1", QStringLiteral("SBL = 0, SDL = 0, SBLock = 0, SDLock = 0"));
    // The other unit's row is locked in every case; the cursor row of c1U1 when the case says so.
    SetItem("c1U2i1", QStringLiteral("%1 = 1").arg(QLatin1String(lock)));
    if (c.cursorLocked) SetItem("c1U1i1", QStringLiteral("%1 = 1").arg(QLatin1String(lock)));
    TfmProFBFXA& items = OpenItems();
    window->RefreshPeriodFrames();  // the frame reads the locks just set
    items.GotoNode(items.FindNode("GUIDC", "c1U1i1"));
    shown_.clear();
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Files({ss ? declared : approved}));
    (ss ? window->actImportSS : window->actImportSD)->trigger();
    const std::string what = std::string(c.command) + (c.cursorLocked ? " cursor locked" : " other locked");
    EXPECT_EQ(dialogs.PendingAnswers(), c.imported ? 0 : 1) << what;
    EXPECT_EQ(shown_.size(), 1) << what;
    EXPECT_EQ(Item("c1U2i1", figure).toDouble(), c.imported ? (ss ? 20 : 19) : 0) << what;
    EXPECT_EQ(Item("c1U2i1", lock).toInt(), 1) << what;
    EXPECT_EQ(Item("c1U1i1", figure).toDouble(), c.imported ? (ss ? 10 : 9) : 0) << what;
  }

  // The quantity import on the same rows: both locked, both written and unlocked.
  SetItem("c1U1i1", "SBL = 0, SBLock = 1");
  SetItem("c1U2i1", "SBL = 0, SBLock = 1");
  db::MemTable matches, none;
  MakeMatches(matches);
  MakeMatches(none);
  for (const char* item : {"c1U1i1", "c1U2i1"}) AddMatch(matches, Item(item, "GUIDA").toString(), 4);
  window->LoadFromGCLBegin();
  window->LoadFromCJZorGCFXData(matches, none, 0, 0);
  for (const char* item : {"c1U1i1", "c1U2i1"}) {
    EXPECT_EQ(Item(item, "SBL").toDouble(), 4) << item;
    EXPECT_EQ(Item(item, "SBLock").toInt(), 0) << item;
  }
}

class FrameQuantities : public FrameExchange {
 protected:
  void SetUp() override {
    FrameExchange::SetUp();
    MakeMatches(items_);
    MakeMatches(measures_);
    OpenItems();
  }
  void Match(const char* item, double quantity) { AddMatch(items_, Item(item, "GUIDA").toString(), quantity); }
  void Apply(int keep) {
    window->LoadFromGCLBegin();
    window->LoadFromCJZorGCFXData(items_, measures_, 0, keep);
  }
  db::MemTable items_, measures_;
};

TEST_F(FrameQuantities, KeepDeclaredOrOverwriteAndTheApprovedQuantityFilledWhereItIsZero) {
  struct TCase {
    int keep;
    double sbl, sdl;         // the row before
    double wantSBL, wantSDL;  // after importing 7
  } cases[] = {
      {1, 0, 0, 7, 7}, {1, 5, 0, 5, 0}, {0, 5, 0, 7, 7}, {0, 5, 6, 7, 6},
  };
  for (const TCase& c : cases) {
    SetItem("c1U1i1", QStringLiteral("SBL = %1, SDL = %2, SBBLTag = 1").arg(c.sbl).arg(c.sdl));
    items_.EmptyTable();
    Match("c1U1i1", 7);
    shown_.clear();
    Apply(c.keep);
    const std::string what = "keep " + std::to_string(c.keep) + " SBL " + std::to_string(c.sbl) + " SDL " + std::to_string(c.sdl);
    EXPECT_EQ(Item("c1U1i1", "SBL").toDouble(), c.wantSBL) << what;
    EXPECT_EQ(Item("c1U1i1", "SDL").toDouble(), c.wantSDL) << what;
    const bool wrote = c.wantSBL != c.sbl;
    EXPECT_EQ(shown_, wrote ? QStringList{"导入成功"} : QStringList{}) << what;
    if (wrote) EXPECT_EQ(Item("c1U1i1", "SBBLTag").toInt(), 0) << what;
  }
  // The frame shown reads the quantity written, and the recalculation priced it.
  EXPECT_EQ(Shown(*qobject_cast<TfmProFBFXA*>(ActivePanelFrame()), "c1U1i1", "SBL").toDouble(), 7);
  EXPECT_EQ(Item("c1U1i1", "SBMoney").toDouble(), 140);
}

TEST_F(FrameQuantities, EqualQuantitiesAreSilentAndAFailedWriteSaysSoAndWritesNothing) {
  SetItem("c1U1i1", "SBL = 7");
  SetItem("c1U1i2", "SBL = 2");
  const QString before = Fingerprint();
  Match("c1U1i1", 7);
  Match("c1U1i2", 2);
  Apply(0);
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(Fingerprint(), before);

  items_.EmptyTable();
  Match("c1U1i1", 8);
  Exec(QStringLiteral("Create Trigger fail_sbl Before Update Of SBL On %1 Begin Select Raise(Abort, 'locked'); End").arg(Items()));
  Apply(0);
  Exec("Drop Trigger fail_sbl");
  EXPECT_EQ(shown_, QStringList{"导入失败"});
  EXPECT_EQ(Fingerprint(), before);
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(FrameQuantities, ACancelledFileChoiceLeavesThePeriodsSheetsFilled) {
  Exec("Delete From ProgreRGFTC Where Period = 2");
  widgets::DialogHook dialogs;
  dialogs.Push(widgets::DialogAnswer::Cancel());
  window->actSelGCLCJZ->trigger();
  EXPECT_EQ(dialogs.PendingAnswers(), 0) << "the file was asked for";
  EXPECT_GT(Count("Select Count(*) From ProgreRGFTC Where Period = 2 And IsDel = 0"), 0);
  EXPECT_TRUE(shown_.isEmpty());
  // A closed period takes no quantities.
  ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", PageNode("c1", 1, 1)));
  window->NavigateToNavRow();
  window->actImportFromCJZExecute(1);
  window->actImportFromExcelExecute();
  window->actImportFromJLGLExecute();
  EXPECT_EQ(dialogs.Requests().size(), 1u);
}

TEST_F(FrameQuantities, TheMeasurementImportOfAContractWithoutStagesSaysSo) {
  widgets::DialogHook dialogs;
  window->actSelGCLJL->trigger();
  EXPECT_EQ(shown_, QStringList{"计量管理中对应阶段未创建"});
  EXPECT_TRUE(dialogs.Requests().empty());
}

// 设置范围 on the labour page: the range rows of the period built by one upsert per key.
TEST_F(FrameExchange, TheLabourRangeBuildsItsRowsOncePerKey) {
  Show();
  const QString page = PageNode("c1", 2, 3);
  ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", page));
  window->NavigateToNavRow();
  // Period 1 in the range of both unit projects; its approved quantity for one item only.
  for (const char* unit : {"c1U1", "c1U2"})
    Insert("ProgreXSFW", {{"GUIDA", QStringLiteral("x") + QLatin1String(unit)}, {"GUIDB", QLatin1String(unit)},
                          {"GUIDC", PeriodNode("c1", 1)}, {"GUIDD", "c1"}, {"GUIDE", PeriodNode("c1", 2)},
                          {"JQXS", 100}, {"TZQXS", 110}, {"IsDel", 0}, {"SID", QLatin1String(unit) == QLatin1String("c1U1") ? 12 : 13}});
  Exec(QStringLiteral("Update %1 Set SDL = 40 Where GUIDC = 'c1U1i1' And Period = 1").arg(Items()));
  Exec(QStringLiteral("Delete From %1 Where GUIDC = 'c1U1i2' And Period = 1").arg(Items()));
  const auto confirm = [] {
    return widgets::DialogAnswer::Drive([](QDialog& dialog) {
      static_cast<TfmRGFTCRange&>(dialog).btnOK->click();
      return dialog.result();
    });
  };
  for (int round = 0; round < 2; ++round) {
    widgets::DialogHook dialogs;
    dialogs.Push(confirm());
    window->actRGTCSetFW->trigger();
  }
  EXPECT_TRUE(shown_.isEmpty()) << shown_.join('|').toStdString();
  const std::vector<QVariantList> rows =
      Rows("Select GUIDC, DataID, Parent, Code, JSGCL, Count(*) Over (Partition By GUIDA) From ProgreRGFTC "
           "Where IsType = 1 And Period = 2 Order By GUIDC");
  ASSERT_EQ(rows.size(), 4u) << "two items of two unit projects, once each";
  for (const QVariantList& r : rows) {
    EXPECT_EQ(r[5].toInt(), 1);
    EXPECT_EQ(r[1].toString(), r[2].toString() + (r[0].toString().startsWith("c1U1") ? "00000012" : "00000013"));
    EXPECT_EQ(r[3].toString(), QStringLiteral("第1期"));
  }
  EXPECT_EQ(rows[0][4].toDouble(), 40);
  EXPECT_EQ(rows[1][4].toDouble(), 0) << "no row of the item in the range's period: no quantity";

  // A failed write is said and leaves nothing; cancelled, or in a closed period: nothing written.
  Exec("Delete From ProgreRGFTC Where IsType = 1");
  Exec("Create Trigger fail_rows Before Insert On ProgreRGFTC When New.IsType = 1 Begin Select Raise(Abort, 'locked'); End");
  {
    widgets::DialogHook dialogs;
    dialogs.Push(confirm());
    window->SetRGTC_FW();
  }
  Exec("Drop Trigger fail_rows");
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_.front().contains("locked")) << shown_.front().toStdString();
  {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Reject());
    window->SetRGTC_FW();
  }
  ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", PageNode("c1", 1, 3)));
  window->NavigateToNavRow();
  {
    widgets::DialogHook dialogs;
    dialogs.Push(confirm());
    window->SetRGTC_FW();
  }
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1"), 0);
}

}  // namespace
}  // namespace progress_test
