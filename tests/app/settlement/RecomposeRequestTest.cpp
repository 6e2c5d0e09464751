// The over-quantity item choice and the project mode dialog of the unit-price recomposition.
#include "app/settlement/uSelCZJQD.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace settle_test {
namespace {

using namespace settlement;

// Fixture with one contract, c1, and its settlement bill. Settings go to config.ini under AppDir
// because the global ConfigFileName is swapped in SetUp and put back in TearDown. Without that,
// later tests in the same process would keep using this path.
class RecomposeRequestTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    savedConfig_ = ConfigFileName;
    ConfigFileName = AppDir + "config.ini";
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
    // An Update changes only rows that already exist, so the bill is opened before the
    // FinishWork_JSFBFX edits below. The window is then dropped so that no sheet loaded before
    // those edits stays open.
    Open(Node("c1", nkBill));
    window.reset();
    // Over-quantity items: i1 of both units; i2 of unit 1 is not marked adjusted; i2 of unit 2 has none.
    Exec("Update FinishWork_JSFBFX Set FXWGCL = 12, IsTZ = 1 Where GUIDC In ('c1U1i1', 'c1U2i1')");
    // This row fails only on IsTZ and the next one only on FXWGCL, so a filter that lost either
    // condition would offer an extra item.
    Exec("Update FinishWork_JSFBFX Set FXWGCL = 3, IsTZ = 0 Where GUIDC = 'c1U1i2'");
    Exec("Update FinishWork_JSFBFX Set FXWGCL = 0, IsTZ = 1 Where GUIDC = 'c1U2i2'");
  }
  void TearDown() override {
    ConfigFileName = savedConfig_;
    SettleProject::TearDown();
  }
  // Returned unshown, so a test can install its DialogHook first: showing may already request the
  // mode dialog.
  std::unique_ptr<TfmSelCZJQD> Dialog() {
    auto d = std::make_unique<TfmSelCZJQD>();
    d->ContractGUID = "c1";
    d->NavNodeGUID = Node("c1", nkBill);
    d->UnitGUID = TreeRow("c1", "c1U1", 3);
    return d;
  }
  // Gives one "Code:IsSel" string per row the filter lets through, such as "010101001:1" for a
  // ticked item.
  static QStringList Shown(db::DataSet& list) {
    QStringList rows;
    for (int r = 0; r < list.RecordCount(); ++r)
      rows << list.RowValue(r, list.FieldIndex("Code")).toString() + ":" + list.RowValue(r, list.FieldIndex("IsSel")).toString();
    return rows;
  }
  QString savedConfig_;
};

TEST_F(RecomposeRequestTest, OnlyOverQuantityAdjustedItemsAreOfferedPerUnitProject) {
  auto d = Dialog();
  d->show();
  EXPECT_FALSE(d->btnMode->isVisible()) << "a bill without cost-data package";
  EXPECT_EQ(Shown(*d->qryList), QStringList{"010101001:1"});
  ASSERT_TRUE(d->qryTree->Locate("GUIDA", TreeRow("c1", "c1U2", 3)));
  d->ShowFocusedUnit();
  EXPECT_EQ(Shown(*d->qryList), QStringList{"010101001:1"});
  d->btnUnSelClick();
  EXPECT_EQ(Shown(*d->qryList), QStringList{"010101001:0"});
  // Both units' items carry the same code, so the filtered lists look alike; only the unfiltered
  // list proves that unit 1 kept its tick.
  d->qryList->SetFiltered(false);
  EXPECT_EQ(Shown(*d->qryList), (QStringList{"010101001:1", "010101001:0"})) << "only the focused unit unticked";
}

TEST_F(RecomposeRequestTest, ThePackageBasedContractOpensTheModeDialogUnlessHidden) {
  Exec("Update ContractHT Set IsHTQD = 'bill.CJZ' Where GUIDA = 'c1'");
  {
    widgets::DialogHook hook;
    // The answer is queued before show(), which requests the mode dialog itself.
    hook.Push(widgets::DialogAnswer::Reject());
    auto d = Dialog();
    d->show();
    EXPECT_TRUE(d->btnMode->isVisible());
    ASSERT_EQ(hook.Requests().size(), 1u);
    EXPECT_EQ(hook.Requests()[0].objectName, "TfmCJZCZJSelMode");
  }
  // The section name is the contract's GUID, so the setting hides the dialog for c1 only.
  sys::IniFile(ConfigFileName).WriteBool("c1", "IsHide", true);
  widgets::DialogHook hook;
  auto d = Dialog();
  d->show();
  EXPECT_TRUE(d->btnMode->isVisible());
  EXPECT_TRUE(hook.Requests().empty()) << "hidden for the contract";
}

TEST_F(RecomposeRequestTest, TheModeIsWrittenForTheContract) {
  // Every case writes to the same section, so order matters: options 1 and 3 must blank the
  // "201805" left by 0 and 2. Option 9 comes last because the read-back after the loop expects it.
  struct Case {
    int option;
    const char* type;
    const char* csbf;
  } cases[] = {{0, "13规范清单计价(15定额)简易计税", "201805"},
               {1, "13规范清单计价(15定额)简易计税", ""},
               {2, "13规范清单计价(15定额)增值税", "201805"},
               {3, "13规范清单计价(15定额)增值税", ""},
               {4, "13规范清单计价(15定额)", ""},
               {9, "抗震加固计价", ""}};
  for (const Case& c : cases) {
    TfmCJZCZJSelMode d;
    d.ContractGUID = "c1";
    d.show();
    d.Options[c.option]->setChecked(true);
    d.cbIsHide->setChecked(c.option == 9);
    ASSERT_TRUE(d.btnOKClick());
    const sys::IniFile config(ConfigFileName);
    EXPECT_EQ(config.ReadString("c1", "ProjectType"), QString::fromUtf8(c.type)) << c.option;
    EXPECT_EQ(config.ReadString("c1", "ProjectTypeCSBF"), QString::fromUtf8(c.csbf)) << c.option;
    // The default -1 keeps a missing key from passing as option 0.
    EXPECT_EQ(config.ReadInteger("c1", "ProjectTypeTag", -1), c.option);
    EXPECT_EQ(config.ReadBool("c1", "IsHide"), c.option == 9);
  }
  TfmCJZCZJSelMode again;
  again.ContractGUID = "c1";
  again.show();
  EXPECT_TRUE(again.Options[9]->isChecked()) << "read back on showing";
  EXPECT_FALSE(again.Options[8]->isVisible());
  EXPECT_EQ(again.TipDuration(0), 4000);
  EXPECT_EQ(again.TipDuration(1), 2000);
  // Nothing was stored for c2, so no option is checked and OK must refuse with a message.
  TfmCJZCZJSelMode none;
  none.ContractGUID = "c2";
  none.show();
  shown_.clear();
  EXPECT_FALSE(none.btnOKClick());
  EXPECT_EQ(shown_, QStringList{"有什么没选择？"});
}

}  // namespace
}  // namespace settle_test

#include "app/import/uExchangeTasks.h"
#include "app/settlement/uFinishWorkMain.h"

#include <QAction>
#include <QDir>

namespace settle_test {
namespace {

TEST_F(RecomposeRequestTest, WithoutTheBudgetProgramNothingIsAskedOrWritten) {
  TfmFinishWorkMain& w = Window();
  Open(Node("c1", nkBill));
  ChooseBillRow("c1U1");
  widgets::DialogHook hook;
  // Cleared after the bill is opened and the row chosen, so the count covers only what the action
  // shows.
  shown_.clear();
  w.actCLZJ->trigger();
  EXPECT_EQ(shown_.size(), 1) << "the check's own message";
  EXPECT_TRUE(hook.Requests().empty()) << "no item choice";
  EXPECT_FALSE(QFile::exists(PrepareExchangeFolder("c1", 5, 0) + kRecomposeFileName));
}

}  // namespace
}  // namespace settle_test
