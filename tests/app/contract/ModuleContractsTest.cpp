// The module contract chooser: offered contracts, ticks, the write of IsShow and the module message.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uImportYSHT.h"
#include "app/contract/uModuleContracts.h"
#include "app/shell/uModuleForms.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "platform/sys/WindowMessages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// Each contract differs in one respect. A has a bill and both roots, B has a bill but loses its
// measurement root, and N has roots but no bill. D has a bill too, so only its deletion can keep
// it off the list.
class ModuleContracts : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("A", "00000000", "0000000000000001", 1, "中山路改造", "HT-1");
    AddLedgerRow("B", "00000000", "0000000000000002", 1, "滨江大道", "HT-2");
    AddLedgerRow("N", "00000000", "0000000000000003", 1, "无清单合同", "HT-3");
    AddLedgerRow("D", "00000000", "0000000000000004", 1, "已删合同", "HT-4", 0, -1);
    Exec("Update ContractHT Set IsHTQD = 'bill.cjz' Where GUIDA In ('A', 'B', 'D')");
    for (const char* c : {"A", "B", "N"}) ASSERT_TRUE(EnsureContractModuleRoots(c));
    // From here A alone is shown in ProgreTree, which gives kind 8 its starting ticks of A=1 and
    // B=0.
    Exec("Update ProgreTree Set IsShow = 1 Where GUIDE = 'A'");
    Exec("Delete From MeterageTree Where GUIDE = 'B'");  // B has no measurement root
    Exec("Update MeterageTree Set IsShow = 1");
  }
  // GUIDA=IsSel of the list's rows.
  static QStringList Ticks(db::MemTable& list) {
    // Column 0 is IsSel and column 1 is GUIDA. RecordCount follows an active filter, so hidden
    // rows are left out.
    QStringList ticks;
    for (int r = 0; r < list.RecordCount(); ++r) ticks << list.RowValue(r, 1).toString() + "=" + list.RowValue(r, 0).toString();
    return ticks;
  }
  QStringList Shown(const QString& table) {
    QStringList rows;
    db::Query q(&dmData().ConJS);
    q.SetSQL("Select GUIDE, IsShow From " + table + " Where IsDel >= 0 Order By GUIDE, SID");
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) rows << q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
    // Equal rows of one contract collapse into one entry, while mixed rows leave two, such as A=0
    // and A=1. A single entry per contract therefore proves that all its live rows agree.
    rows.removeDuplicates();
    return rows;
  }
};

TEST_F(ModuleContracts, OnlyLiveContractsWithABillAreOfferedTickedByTheirRoots) {
  db::MemTable list;
  CreateModuleContractList(list);
  struct Case {
    int kind;
    QStringList ticks;
  };
  // N and D must be absent for every kind. Kinds 9 and 5 still list A and B, but unticked.
  for (const Case& c : {Case{8, {"A=1", "B=0"}}, Case{7, {"A=1", "B=0"}}, Case{9, {"A=0", "B=0"}}, Case{5, {"A=0", "B=0"}}}) {
    // The same list is loaded again for each kind, so a load has to replace the earlier rows.
    // Appending would give four entries on the second pass.
    LoadModuleContracts(list, c.kind);
    EXPECT_EQ(Ticks(list), c.ticks) << c.kind;
  }
}

TEST_F(ModuleContracts, OkWritesTheTickOnEveryTreeRowOfEachListedContract) {
  db::MemTable list;
  CreateModuleContractList(list);
  LoadModuleContracts(list, 8);
  // Locate moves the cursor to the row that Edit then changes. The two edits swap the loaded
  // ticks, A from 1 to 0 and B from 0 to 1, so both directions are written.
  list.Locate("GUIDA", "A");
  list.Edit();
  list.FieldByName("IsSel").SetAsInteger(0);
  list.Post();
  list.Locate("GUIDA", "B");
  list.Edit();
  list.FieldByName("IsSel").SetAsInteger(1);
  list.Post();
  // A row below A's root that was shown before.
  Exec("Insert Into ProgreTree (GUIDA, GUIDE, Name, ProType, IsShow) Values ('A-1', 'A', '第1期', 2, 1)");
  QString error;
  ASSERT_TRUE(ApplyModuleContracts(list, 8, error)) << error.toStdString();
  EXPECT_EQ(Shown("ProgreTree"), (QStringList{"A=0", "B=1", "N=0"}));
  // B was ticked: its default nodes are there, all shown.
  EXPECT_GT(Scalar("Select Count(*) From ProgreTree Where GUIDE = 'B' And IsDel >= 0").toInt(), 1);
}

TEST_F(ModuleContracts, AWriteFailingOnTheLastContractTakesBackTheEarlierTicksAndNewNodes) {
  db::MemTable list;
  CreateModuleContractList(list);
  LoadModuleContracts(list, 8);
  for (const auto& [guid, tick] : {std::pair{"A", 0}, std::pair{"B", 1}}) {
    ASSERT_TRUE(list.Locate("GUIDA", guid));
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(tick);
    list.Post();
  }
  // The filter hides B while its tick is pending. The error from B below shows that applying
  // reaches hidden rows too, and the filter must be back afterwards even though the write failed.
  list.SetFilter("GUIDA = 'A'");
  list.SetFiltered(true);
  // Counted without a condition on IsDel, so nodes left behind but marked deleted would also show
  // up in the later comparison.
  const int bRows = Scalar("Select Count(*) From ProgreTree Where GUIDE = 'B'").toInt();
  // Only updates of IsShow on B's rows abort. Inserts still pass, so B's default nodes can be
  // created before the failure and there is something to roll back.
  Exec("Create Trigger NoShowB Before Update Of IsShow On ProgreTree When NEW.GUIDE = 'B' "
       "Begin Select Raise(Abort, 'B locked'); End");
  QString error;
  EXPECT_FALSE(ApplyModuleContracts(list, 8, error));
  EXPECT_TRUE(error.contains("B locked")) << error.toStdString();
  EXPECT_EQ(Shown("ProgreTree"), (QStringList{"A=1", "B=0", "N=0"}));  // A's untick is taken back
  EXPECT_EQ(Scalar("Select Count(*) From ProgreTree Where GUIDE = 'B'").toInt(), bRows);  // no default nodes left
  EXPECT_EQ(list.Filter(), "GUIDA = 'A'");
  EXPECT_TRUE(list.Filtered());
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(ModuleContracts, AFilterOnTheNameKeepsTheTicksAndAQuoteIsJustAText) {
  TfmImportYSHT chooser;
  chooser.FModuleKind = 8;
  chooser.LoadEdit();
  // Index 1 selects the name as the filter column. Of the two offered contracts only A's name
  // contains the text typed below.
  chooser.cxComboBox1->setCurrentIndex(1);
  EXPECT_TRUE(chooser.cxButton1->isEnabled());
  chooser.edtFilter->setText("路");
  chooser.ToggleFilter();
  EXPECT_EQ(chooser.cxButton1->text(), "取消过滤");
  EXPECT_EQ(Ticks(chooser.kmtList), QStringList{"A=1"});
  chooser.ToggleFilter();
  EXPECT_EQ(Ticks(chooser.kmtList), (QStringList{"A=1", "B=0"}));
  // If the quote ended the literal, the Or part would match every name and both rows would remain.
  // Taken as plain text it matches no name, so the list is empty.
  chooser.edtFilter->setText("路' Or Name like '%");
  chooser.ToggleFilter();
  EXPECT_TRUE(chooser.kmtList.IsEmpty());
}

// Registers a window as the progress module's main window for the object's lifetime and records
// the messages sent to it, in order.
class ModuleWindow {
 public:
  ModuleWindow() {
    handle_ = sys::RegisterWindow(&owner_, [this](quint32 message, sys::WParam, sys::LParam) {
      received.push_back(message);
      return sys::LResult{0};
    });
    ModuleWindowHandles.ProgreMain = handle_;
  }
  ~ModuleWindow() {
    // The shared handle is cleared before the window is unregistered, so it never refers to a
    // window that is gone.
    ModuleWindowHandles.ProgreMain = 0;
    sys::UnregisterWindow(handle_);
  }
  std::vector<quint32> received;

 private:
  QObject owner_;
  sys::WindowHandle handle_ = 0;
};

TEST_F(ModuleContracts, AFailedWriteKeepsTheChooserOpenAndTellsNoModule) {
  ModuleWindow progress;
  // With no When clause, this trigger blocks IsShow updates on every ProgreTree row, whichever
  // contract comes first.
  Exec("Create Trigger NoShow Before Update Of IsShow On ProgreTree Begin Select Raise(Abort, 'locked'); End");
  widgets::DialogHook hook;
  bool stayedOpen = false;
  // The answer must be queued before the chooser opens, because it runs in place of a user while
  // the dialog is up.
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& chooser = static_cast<TfmImportYSHT&>(dialog);
    chooser.btnOK->click();
    stayedOpen = chooser.isVisible() && chooser.result() != QDialog::Accepted;
    // The failed OK leaves the dialog open, so the driver ends it as a cancel, and
    // ChooseModuleContracts returns false.
    return int(QDialog::Rejected);
  }));
  EXPECT_FALSE(ChooseModuleContracts(8));
  EXPECT_TRUE(stayedOpen);
  // Stops the test here when no text was reported, since last() needs a non-empty list.
  ASSERT_FALSE(Texts().isEmpty());
  EXPECT_TRUE(Texts().last().contains("locked"));
  EXPECT_TRUE(progress.received.empty());
  EXPECT_EQ(Shown("ProgreTree"), (QStringList{"A=1", "B=0", "N=0"}));
}

TEST_F(ModuleContracts, OkTellsTheModuleWindowAndViewingOnlyOffersClose) {
  ModuleWindow progress;
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    static_cast<TfmImportYSHT&>(dialog).btnOK->click();
    // Returns the result that the OK click set, so the call below succeeds only if the click
    // itself accepted the dialog.
    return dialog.result();
  }));
  EXPECT_TRUE(ChooseModuleContracts(8));
  // Comparing the whole vector requires exactly one message, so a repeated or additional one fails
  // too.
  EXPECT_EQ(progress.received, std::vector<quint32>{2084});

  bool closeOnly = false;
  hook.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& chooser = static_cast<TfmImportYSHT&>(dialog);
    // Viewing is recognised by three signs together: OK is hidden, the remaining button reads as
    // close, and the grid cannot be edited.
    closeOnly = chooser.btnOK->isHidden() && chooser.btnCancel->text() == "关闭" && !chooser.gdList->Options().editing;
    return int(QDialog::Rejected);
  }));
  EXPECT_EQ(ShowModuleContracts(8), int(QDialog::Rejected));
  EXPECT_TRUE(closeOnly);
}

}  // namespace
