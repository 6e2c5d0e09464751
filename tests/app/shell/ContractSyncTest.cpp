// Contract changes that windows hear of: renames and module syncs broadcast once committed, applied
// marks and amounts through the open ledger windows, and deleting a custom ledger with the main
// window's menu.
#include "app/shell/uContractSync.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/NavBar.h"

#include "ShellTestUtil.h"
#include "TestForms.h"
#include "TestProject.h"

#include <gtest/gtest.h>

namespace {

// Both keys hold no quote, which matters in the one script below that pastes them into SQL
// literals with arg. Elsewhere they are bound as parameters.
const QString kA = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}-C");
const QString kB = QStringLiteral("{BBBBBBBB-0000-0000-0000-000000000002}-C");

// The message number is kept beside the decoded event because one handler collects several kinds
// of notice.
struct LedgerMessage {
  quint32 message;
  TMsgInfoEvent event;
};

// A module window that also keeps the ledger notices it receives.
class TfmLedgerWatcher : public TfmTestLedger {
 public:
  using TfmTestLedger::TfmTestLedger;
  std::vector<LedgerMessage> notices;
  sys::LResult WndProc(quint32 message, sys::WParam w, sys::LParam l) override {
    // A range test: it relies on the ledger and amount messages being numbered between these two
    // ends. The event is decoded here, while the message is being handled, and the base class
    // still gets the message afterwards and fills infos.
    if (message >= WM_LEDGERAPPLIED && message <= WM_CONTRACTAMOUNT2) notices.push_back({message, MsgInfoFromLParam(l)});
    return TfmTestLedger::WndProc(message, w, l);
  }
};

class ContractSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form list and the host must be in place before a test opens a window through Open.
    CreateModuleFormList();
    SetModuleFormHost(&host_);
    for (const char* name : {"TfmContractTai", "TfmContractQZ", "TfmContractWLHJ", "TfmMeterage", "TfmProjectInfo"})
      RegisterModuleFormClass(name, [](QWidget* owner) { return new TfmLedgerWatcher(owner); });
    // The hook reads answer_ at each call, so a test can change the user's answer between two
    // steps without installing it again.
    hook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return answer_;
    });
    // Each contract gets a row in both tables with a name only. Marks and amounts are left unset,
    // so a test can tell a written column from an untouched one.
    for (const auto& [guid, name] : {std::pair{kA, QStringLiteral("一号合同")}, std::pair{kB, QStringLiteral("二号合同")}}) {
      ExecProjectSQLEx("Insert Into ContractHT (GUIDA, Name) Values (:G, :N)", {{"G", guid}, {"N", name}});
      ExecProjectSQLEx("Insert Into ContractHTA (GUIDA, Name) Values (:G, :N)", {{"G", guid}, {"N", name}});
    }
  }
  void TearDown() override {
    SetMessageBoxHook(hook_);
    // host_ is a member of the fixture, so the registry must not keep its address once the test is
    // over.
    SetModuleFormHost(nullptr);
  }
  static TfmLedgerWatcher* Open(const QString& className, int formType, int number, const QString& caption,
                                const QString& guid = {}) {
    // The cast holds because each class name registered in SetUp creates a TfmLedgerWatcher. A new
    // class name has to be registered there before it is opened here.
    return static_cast<TfmLedgerWatcher*>(OpenModuleForm(caption, className, "台账管理", formType, number, 0, 0, 0, guid));
  }
  QVariant Scalar(const QString& sql, const db::Params& params = {}) { return project_.Scalar(sql, params); }
  // Comparing the whole list of types checks number and kind together: a message sent twice fails
  // as surely as a wrong one.
  static std::vector<int> InfoTypes(const TfmLedgerWatcher* w) {
    std::vector<int> types;
    for (const auto& e : w->infos) types.push_back(e.MsgType);
    return types;
  }

  TemplateProject project_;
  TabHost host_;
  TMessageBoxHook hook_;
  struct Shown {
    QString text;
    int kind;
  };
  std::vector<Shown> shown_;
  // 1 stands for agreement: the deletion test goes ahead with it and is stopped by 3.
  int answer_ = 1;
};

TEST_F(ContractSyncTest, ARenameWithQuotesReachesEveryRootAndLinkAndIsBroadcast) {
  // Without the roots the three tree tables would have no row for the rename to change.
  for (const QString& c : {kA, kB}) ASSERT_TRUE(EnsureContractModuleRoots(c));
  // These rows hold the contract's name next to its key, so a rename must reach the copy too. Only
  // the first contract gets a ContractHJA row, which is why the check on the second one skips that
  // table.
  ExecProjectScript(QString("Insert Into ContractQZA (GUIDA, GLHTID, GLHT) Values ('q1', '%1', '一号合同'), ('q2', '%2', '二号合同');"
                            "Insert Into ContractHJA (GUIDA, GLHTID, GLHT) Values ('h1', '%1', '一号合同');")
                        .arg(kA, kB));
  // Opened after the roots are made, so infos holds only what the rename sends.
  TfmLedgerWatcher* measure = Open("TfmMeterage", 7, 0, "计量管理");
  TfmLedgerWatcher* visas = Open("TfmContractQZ", 4, 2, "签证台账");
  TfmLedgerWatcher* info = Open("TfmProjectInfo", 1, 0, "基本信息");
  const QString names[] = {
      "Select Name From MeterageTree Where GUIDB=:C", "Select Name From ProgreTree Where GUIDB=:C",
      "Select Name From FinishWork_Tree Where GUIDD=:C", "Select GLHT From ContractQZA Where GLHTID=:C",
      "Select GLHT From ContractHJA Where GLHTID=:C"};

  // Quotes, semicolon and double dash all have a meaning in SQL. The name reads back unchanged
  // only if it travels as a value, and the second contract's names show that the condition on the
  // key still applied.
  const QString typed = QStringLiteral("新'合同\" ; Drop Table ContractHT; --");
  EXPECT_TRUE(RenameContractInModules(kA, typed));
  for (const QString& sql : names) {
    SCOPED_TRACE(sql.toStdString());
    EXPECT_EQ(Scalar(sql, {{"C", kA}}).toString(), typed);
    if (!sql.contains("ContractHJA")) {
      EXPECT_EQ(Scalar(sql, {{"C", kB}}).toString(), "二号合同");
    }
  }
  EXPECT_TRUE(dmData().ConJS.TableExists("ContractHT"));
  // The same rename is told in two ways: the measuring window hears that contracts changed, the
  // visa window that the project did, and the project information window hears nothing.
  EXPECT_EQ(InfoTypes(measure), std::vector<int>{MSG_CONTRACTSCHANGED});
  EXPECT_EQ(InfoTypes(visas), std::vector<int>{MSG_PROJECTCHANGED});
  EXPECT_TRUE(info->infos.empty());

  // A rename the database refuses half-way changes no name and tells no window.
  ExecProjectScript("Create Trigger Refuse Before Update On ContractHJA Begin Select Raise(Abort, 'refused'); End;");
  EXPECT_FALSE(RenameContractInModules(kA, "第三个名字"));
  for (const QString& sql : names) EXPECT_EQ(Scalar(sql, {{"C", kA}}).toString(), typed) << sql.toStdString();
  // Still the single message of the first, successful rename.
  EXPECT_EQ(measure->infos.size(), 1u);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ContractSyncTest, ASyncIsBroadcastOnlyOnceItIsCommitted) {
  TfmLedgerWatcher* measure = Open("TfmMeterage", 7, 0, "计量管理");

  // No roots were made beforehand, so the live row counted next comes from the sync itself.
  EXPECT_TRUE(SyncContractModules(kA, 0));
  EXPECT_EQ(Scalar("Select Count(*) From ProgreTree Where GUIDE=:C And IsDel=0", {{"C", kA}}).toInt(), 1);
  EXPECT_EQ(InfoTypes(measure), std::vector<int>{MSG_CONTRACTSCHANGED});

  // Inside the caller's transaction the windows hear of it at the commit, or not at all.
  for (int code : {0, -1}) {
    SCOPED_TRACE(code);
    measure->infos.clear();
    bool owner = false;
    // owner comes back true when this call started the transaction, and only then does the
    // matching end call below decide its outcome.
    BeginProjectTransaction(owner);
    ASSERT_TRUE(owner);
    EXPECT_TRUE(SyncContractModules(kB, 0));
    EXPECT_TRUE(measure->infos.empty());
    // Code 0 commits and -1 rolls back, so the first pass expects one message and one row, the
    // second none of either.
    EndProjectTransaction(owner, code);
    EXPECT_EQ(measure->infos.size(), code == 0 ? 1u : 0u);
    EXPECT_EQ(Scalar("Select Count(*) From MeterageTree Where GUIDE=:C", {{"C", kB}}).toInt(), code == 0 ? 1 : 0);
    // Clears the row the first pass committed. Otherwise the second pass would count 1 instead of
    // 0 although its own insert was rolled back.
    if (code == 0) ExecProjectSQLEx("Delete From MeterageTree Where GUIDE=:C", {{"C", kB}});
  }

  measure->infos.clear();
  // With 1 the sync takes the contract out again: no row with IsDel=0 is left in the three tables,
  // and the windows get the same message as for an addition.
  EXPECT_TRUE(SyncContractModules(kA, 1));
  for (const char* sql : {"Select Count(*) From MeterageTree Where GUIDE=:C And IsDel=0",
                          "Select Count(*) From ProgreTree Where GUIDE=:C And IsDel=0",
                          "Select Count(*) From FinishWork_Tree Where GUIDD=:C And IsDel=0"})
    EXPECT_EQ(Scalar(sql, {{"C", kA}}).toInt(), 0) << sql;
  EXPECT_EQ(InfoTypes(measure), std::vector<int>{MSG_CONTRACTSCHANGED});

  measure->infos.clear();
  // 2 is neither of the two known operations, so it is refused without a broadcast.
  EXPECT_FALSE(SyncContractModules(kA, 2));
  EXPECT_TRUE(measure->infos.empty());
}

TEST_F(ContractSyncTest, AFailedSyncLeavesEveryModuleTableAsItWas) {
  ASSERT_TRUE(EnsureContractModuleRoots(kA));
  // Together with the root this gives MeterageTree the six live rows counted after the failure.
  ASSERT_TRUE(CreateModuleDefaultNodes(kA, 7));
  const QString root = Scalar("Select GUIDA From MeterageTree Where ProType=1").toString();
  // A row hanging on the root through GUIDD, to see that dependent rows are restored along with
  // the trees.
  ExecProjectSQLEx("Insert Into ContractFjList (GUIDA, GUIDD, IsDel) Values ('fj', :R, 0)", {{"R", root}});
  // The refusal comes from one table among several, so whatever was changed before it has to be
  // undone.
  ExecProjectScript("Create Trigger Refuse Before Update On FinishWork_Tree Begin Select Raise(Abort, 'refused'); End;");
  TfmLedgerWatcher* measure = Open("TfmMeterage", 7, 0, "计量管理");

  EXPECT_FALSE(SyncContractModules(kA, 1));
  EXPECT_EQ(Scalar("Select Count(*) From MeterageTree Where IsDel=0").toInt(), 6);
  EXPECT_EQ(Scalar("Select IsDel From ContractFjList").toInt(), 0);
  EXPECT_EQ(Scalar("Select Count(*) From ProgreTree Where IsDel=0").toInt(), 1);
  EXPECT_TRUE(measure->infos.empty());
}

TEST_F(ContractSyncTest, AppliedMarksGoThroughTheOpenLedgerWindowsAndIntoTheDatabase) {
  // The row has no GUIDB, so it is tied to neither of the ledgers opened later.
  ExecProjectSQL("Insert Into ContractQZA (GUIDA, IsApply) Values ('v', 0)");
  // The second argument picks the table: 0 marks a contract in ContractHTA, 1 a row in
  // ContractQZA. Any other value, such as the 2 tried at the end, is refused.
  EXPECT_TRUE(SetLedgerApplied(kA, 0, 1));  // no window open: the database alone
  EXPECT_EQ(Scalar("Select IsApply From ContractHTA Where GUIDA=:C", {{"C", kA}}).toInt(), 1);

  TfmLedgerWatcher* contracts = Open("TfmContractTai", 3, 1, "合同台账");
  TfmLedgerWatcher* visas = Open("TfmContractQZ", 4, 2, "签证台账");
  TfmLedgerWatcher* custom = Open("TfmContractQZ", 5, 3, "自定义", "L");
  TfmLedgerWatcher* letters = Open("TfmContractWLHJ", 6, 3, "往来函件", "M");

  EXPECT_TRUE(SetLedgerApplied(kB, 0, 1));
  ASSERT_EQ(contracts->notices.size(), 1u);
  EXPECT_EQ(contracts->notices[0].message, WM_LEDGERAPPLIED);
  EXPECT_EQ(contracts->notices[0].event.MsgValue, kB);
  EXPECT_EQ(contracts->notices[0].event.MsgValueA, "1");
  // The mark is in the database although a window was open, unlike the amounts in the next test,
  // which are left to the window.
  EXPECT_EQ(Scalar("Select IsApply From ContractHTA Where GUIDA=:C", {{"C", kB}}).toInt(), 1);

  EXPECT_TRUE(SetLedgerApplied("v", 1, 1));
  // Both windows of class TfmContractQZ are told, whatever their form type and number. The letters
  // window, of another class, is not.
  for (TfmLedgerWatcher* w : {visas, custom}) {
    ASSERT_EQ(w->notices.size(), 1u);
    EXPECT_EQ(w->notices[0].message, WM_LEDGERROWAPPLIED);
    EXPECT_EQ(w->notices[0].event.MsgValue, "v");
    EXPECT_EQ(w->notices[0].event.MsgValueA, "1");
  }
  EXPECT_TRUE(letters->notices.empty());
  // The one notice is from the contract mark above; a row mark does not go to the contract ledger.
  EXPECT_EQ(contracts->notices.size(), 1u);
  EXPECT_EQ(Scalar("Select IsApply From ContractQZA Where GUIDA='v'").toInt(), 1);
  EXPECT_FALSE(SetLedgerApplied("v", 2, 0));
}

TEST_F(ContractSyncTest, AnAmountGoesToTheOpenContractLedgerOrStraightIntoTheDatabase) {
  // The number picks the column, as the checks here show: 0 is ShiFuMoney, 1 YingFuMoney, 2
  // JSMoney. 3 is refused, and so is a key that matches no row.
  EXPECT_TRUE(UpdateContractLedgerAmount(kA, 2, 1234.56789));  // unrounded
  EXPECT_DOUBLE_EQ(Scalar("Select JSMoney From ContractHTA Where GUIDA=:C", {{"C", kA}}).toDouble(), 1234.56789);
  EXPECT_FALSE(UpdateContractLedgerAmount("{no ledger row}", 2, 1));
  EXPECT_FALSE(UpdateContractLedgerAmount(kA, 3, 1));

  TfmLedgerWatcher* contracts = Open("TfmContractTai", 3, 1, "合同台账");
  EXPECT_TRUE(UpdateContractLedgerAmount(kB, 1, 88.5));
  ASSERT_EQ(contracts->notices.size(), 1u);
  EXPECT_EQ(contracts->notices[0].message, WM_CONTRACTAMOUNT1);
  EXPECT_EQ(contracts->notices[0].event.MsgValue, kB);
  // The amount travels as text, so the receiving window has to turn it back into a number.
  EXPECT_EQ(contracts->notices[0].event.MsgValueA, "88.5");
  EXPECT_TRUE(Scalar("Select YingFuMoney From ContractHTA Where GUIDA=:C", {{"C", kB}}).isNull());  // the window writes it

  // A ledger window that is gone is not open, whatever the registry still holds.
  delete contracts;
  EXPECT_TRUE(UpdateContractLedgerAmount(kB, 0, 7));
  EXPECT_EQ(Scalar("Select ShiFuMoney From ContractHTA Where GUIDA=:C", {{"C", kB}}).toDouble(), 7.0);
}

// The main window's menu as the test sees it.
class FakeLedgerMenu : public TCustomLedgerMenu {
 public:
  void RemoveLedgerItem(const QString& ledgerGuid) override { calls << "remove " + ledgerGuid; }
  // A wrong bar leaves "reload?" in the list, so the one comparison of calls checks the argument
  // too.
  void ReloadAndOpenSelected(widgets::NavBar* bar) override { calls << (bar == expectedBar ? "reload" : "reload?"); }
  QStringList calls;
  widgets::NavBar* expectedBar = nullptr;
};

TEST_F(ContractSyncTest, ACustomLedgerIsDeletedOnlyWhenNothingOfItIsAppliedAndTheUserAgrees) {
  // The detail row belongs to the ledger through GUIDB and starts out applied, which blocks the
  // deletion.
  ExecProjectScript("Insert Into ContractTZGNBtn (GUIDA, Name) Values ('L', '自定义');"
                    "Insert Into ContractQZA (GUIDA, GUIDB, IsApply, IsDel) Values ('r1', 'L', 1, 0);");
  FakeLedgerMenu menu;
  widgets::NavBar bar;  // the ledger window's, passed on to the menu
  menu.expectedBar = &bar;
  // The former menu is kept to be put back at the end, because menu is a local and must not stay
  // registered after it is gone.
  TCustomLedgerMenu* before = SetCustomLedgerMenu(&menu);
  // Deleting marks the row with -1 and does not remove it. An unset IsDel reads as 0 and counts as
  // not deleted.
  const auto deleted = [this] { return Scalar("Select IsDel From ContractTZGNBtn Where GUIDA='L'").toInt() == -1; };

  EXPECT_FALSE(DeleteCustomLedger(menu.expectedBar, "L"));
  // One message only: the refusal comes before the user is asked anything.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "当前自定义台账已有明细台账被应用，删除失败！");
  EXPECT_EQ(shown_[0].kind, 4);

  ExecProjectSQL("Update ContractQZA Set IsApply=0");
  shown_.clear();
  answer_ = 3;
  EXPECT_FALSE(DeleteCustomLedger(menu.expectedBar, "L"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "确定删除当前自定义台账？");
  EXPECT_EQ(shown_[0].kind, 6);
  EXPECT_FALSE(deleted());

  ExecProjectScript("Create Trigger Refuse Before Update On ContractQZA Begin Select Raise(Abort, 'refused'); End;");
  shown_.clear();
  answer_ = 1;
  EXPECT_FALSE(DeleteCustomLedger(menu.expectedBar, "L"));
  // The user agrees this time, so the question comes first and the failure second.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].text, "删除自定义台账失败！");
  EXPECT_EQ(shown_[1].kind, 3);
  EXPECT_FALSE(deleted());
  // None of the three failed attempts touched the menu; it changes only after the database has.
  EXPECT_TRUE(menu.calls.isEmpty());

  ExecProjectSQL("Drop Trigger Refuse");
  EXPECT_TRUE(DeleteCustomLedger(menu.expectedBar, "L"));
  EXPECT_TRUE(deleted());
  EXPECT_EQ(Scalar("Select IsDel From ContractQZA Where GUIDA='r1'").toInt(), -1);
  // Order matters here: the item is taken out before the menu is reloaded and a ledger opened.
  EXPECT_EQ(menu.calls, QStringList({"remove L", "reload"}));

  // Without the main window's menu there is no item to take out; the ledger still goes.
  SetCustomLedgerMenu(nullptr);
  ExecProjectSQL("Insert Into ContractTZGNBtn (GUIDA, Name) Values ('M', '另一个')");
  // With no menu registered this call has to do nothing.
  RemoveCustomLedgerMenuItem("M");
  EXPECT_TRUE(DeleteCustomLedger(nullptr, "M"));
  EXPECT_EQ(Scalar("Select IsDel From ContractTZGNBtn Where GUIDA='M'").toInt(), -1);
  // Still the two calls from before, so the fake menu heard nothing once it was unregistered.
  EXPECT_EQ(menu.calls.size(), 2);
  SetCustomLedgerMenu(before);
}

}  // namespace
