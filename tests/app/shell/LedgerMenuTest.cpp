// The custom ledgers in the main window's ledger menu: filled from ContractTZGNBtn, clicked open,
// added through the custom-ledger dialog and taken out when a ledger is deleted.
#include "app/shell/uContractSync.h"
#include "app/shell/uLedgerMenu.h"
#include "platform/db/Query.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include "MainWindowFixture.h"
#include "TestForms.h"

#include <gtest/gtest.h>

namespace {

using mainwindow::MainWindowTest;

// One menu item as plain values, so a test can compare the whole menu, order included, with a
// single EXPECT_EQ through the defaulted operator==.
struct ItemSeen {
  QString caption, hint;
  int tag, image, autoId;
  bool operator==(const ItemSeen&) const = default;
};

// Walks the group from index 0 upwards, so the result also proves the order. autoId comes from the
// dynamic property LargeImageIndex; an item without that property yields an invalid QVariant,
// which toInt turns into 0.
std::vector<ItemSeen> Items(widgets::NavBarGroup* group) {
  std::vector<ItemSeen> items;
  for (int i = 0; i < group->ItemCount(); ++i) {
    widgets::NavBarItem* item = group->Item(i);
    items.push_back({item->Caption(), item->Hint(), item->Tag, item->ImageIndex(),
                     item->property("LargeImageIndex").toInt()});
  }
  return items;
}

class LedgerMenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    main_ = std::make_unique<TfmNewMain>();
    // Set before the project is opened, so that a request to end the program does nothing while a
    // test runs.
    main_->EndProgram = [](int) {};
    ASSERT_TRUE(projectroutines::OpenProjectByRoutines(MakeProjectFile(QStringLiteral("甲"))));
    // Row 3 shares position 2 with row 2 but has IsDel -1, so a refill that ignored the mark would
    // show it right beside 监理函件. The two live rows are stored against their positions (3 before
    // 2), which makes the sorting visible.
    dmData().ConJS.Execute(QStringLiteral(
        "INSERT INTO ContractTZGNBtn (AutoID, GUIDA, Name, Type, Position, ImgIndex, IsDel) VALUES "
        "(1, '{V}-C', '变更台账', 1, 3, 1, 0), (2, '{W}-C', '监理函件', 2, 2, 1, 0), (3, '{X}-C', '作废', 1, 2, 1, -1)"));
    // A global that outlives each window; the tests below read it after a click or an insertion,
    // so it must not carry a value over from an earlier test.
    LedgerMenuItemIndex = 0;
  }
  TfmNewMain& Window() { return *main_; }
};

TEST_F(LedgerMenuTest, TheMenuHoldsTheLiveLedgersAtTheirPositions) {
  TfmNewMain& main = Window();
  main.RefreshLedgerMenu();
  // Behind the two fixed ledgers come position 2 and then position 3. For a custom item the hint
  // is the row's GUIDA, the tag its Type and the last number its AutoID: 监理函件 has Type 2 and
  // AutoID 2, 变更台账 has 1 and 1.
  const std::vector<ItemSeen> expected = {
      {"合同台账", "", 0, 0, 0}, {"签证台账", "", 0, 1, 0}, {"监理函件", "{W}-C", 2, 1, 2}, {"变更台账", "{V}-C", 1, 1, 1}};
  EXPECT_EQ(Items(main.dxnvbrgrpTZGL), expected);
  // A refill replaces the custom items; the fixed two stay.
  main.RefreshLedgerMenu();
  // Gives work posted by the refill its turn first, so an item added or dropped late would show up
  // in the comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(Items(main.dxnvbrgrpTZGL), expected);
  // Filling the menu also leaves a folder for each live custom ledger below the project's annex
  // folder.
  for (const char* name : {"监理函件", "变更台账"})
    EXPECT_TRUE(QFileInfo(NormalizeFolder(ProjectAnnexDir) + "台账管理/" + QString::fromUtf8(name)).isDir()) << name;

  // A deleted ledger leaves the menu.
  RemoveCustomLedgerMenuItem("{W}-C");
  QCoreApplication::processEvents();
  // Two fixed items and two custom ones, less the removed one.
  EXPECT_EQ(main.dxnvbrgrpTZGL->ItemCount(), 3);
  EXPECT_EQ(main.MenuTZGL->ItemByHint("{W}-C"), nullptr);
}

TEST_F(LedgerMenuTest, AClickOpensTheLedgerWindowOfItsKind) {
  std::vector<QString> made;
  // Each factory notes its class name in made and returns a test ledger. The name is captured by
  // value because the list the loop runs over is gone after the loop; made is captured by
  // reference, so these factories must be replaced before the test returns.
  for (const QString& name : {QStringLiteral("TfmContractQZ"), QStringLiteral("TfmContractWLHJ")})
    RegisterModuleFormClass(name, [name, &made](QWidget* owner) -> TfmBaseForm* {
      made.push_back(name);
      return new TfmTestLedger(owner);
    });
  TfmNewMain& main = Window();
  main.RefreshLedgerMenu();
  main.CustomLedgerItemClick(main.MenuTZGL->ItemByHint("{W}-C"));
  // The item's index in the group: the fixed ledgers hold 0 and 1, and 监理函件 follows at 2.
  EXPECT_EQ(LedgerMenuItemIndex, 2);
  ASSERT_EQ(made, std::vector<QString>{"TfmContractWLHJ"});
  EXPECT_NE(ModuleWindowHandles.ContractWLHJ, 0u);
  db::MemTable& list = ModuleFormList();
  // The key of an open window joins class name, a number, caption and hint. A fixed ledger has an
  // empty hint, so the key looked up for 签证台账 further down ends with its caption.
  ASSERT_TRUE(list.Locate("FormNameA", "TfmContractWLHJ3监理函件{W}-C"));
  EXPECT_EQ(list.FieldByName("FormType").AsInteger(), 6);
  EXPECT_EQ(ModuleFormOf(ModuleWindowHandles.ContractWLHJ)->IEditID, 2) << "the ledger's AutoID";

  main.CustomLedgerItemClick(main.MenuTZGL->ItemByCaption("签证台账"));
  EXPECT_EQ(made.back(), "TfmContractQZ");
  ASSERT_TRUE(list.Locate("FormNameA", "TfmContractQZ2签证台账"));
  EXPECT_EQ(list.FieldByName("FormType").AsInteger(), 4);
  // Registered classes cannot be taken back: later tests find a factory that makes nothing.
  for (const QString& name : {QStringLiteral("TfmContractQZ"), QStringLiteral("TfmContractWLHJ")})
    RegisterModuleFormClass(name, [](QWidget*) -> TfmBaseForm* { return nullptr; });
}

TEST_F(LedgerMenuTest, ALedgerIsAddedThroughTheDialog) {
  TfmNewMain& main = Window();
  main.RefreshLedgerMenu();
  QString error;
  // With no dialog callback set, nothing is inserted: the result is 0 and the user gets one
  // notice.
  EXPECT_EQ(main.InsertContractType(main.MenuTZGL, main.dxnvbrgrpTZGL, 2, QString(), error, 1, main.qryTZGL), 0);
  EXPECT_EQ(shown, QStringList{kUnderDevelopment}) << "no dialog yet";

  std::vector<int> modes;
  // Stands in for the user: it hands back a name and the ledger's kind through the reference
  // parameters and accepts with true. With visa false the new ledger gets Type 2, as the checks on
  // Tag and Type show.
  services.CustomLedgerDialog = [&modes](int mode, const QString&, int, db::Query*, QString& name, bool& visa) {
    modes.push_back(mode);
    name = QStringLiteral("往来函件二");
    visa = false;
    return true;
  };
  SetMainWindowServices(services);
  ASSERT_EQ(main.InsertContractType(main.MenuTZGL, main.dxnvbrgrpTZGL, 2, QString(), error, 1, main.qryTZGL), 1);
  EXPECT_TRUE(error.isEmpty());
  // The new item is looked for at the front of the group, while LedgerMenuItemIndex ends at 4, the
  // number of items the menu held before the insertion (two fixed, two custom).
  widgets::NavBarItem* added = main.dxnvbrgrpTZGL->Item(0);
  EXPECT_EQ(added->Caption(), "往来函件二");
  EXPECT_EQ(added->Tag, 2) << "a correspondence ledger";
  // The length of a GUID in braces, 38 characters, plus the two characters of the "-C" ending that
  // the seeded keys carry too.
  EXPECT_EQ(added->Hint().size(), 40);
  db::Query& query = *main.qryTZGL;
  ASSERT_TRUE(query.Locate("GUIDA", added->Hint()));
  EXPECT_EQ(query.FieldByName("Name").AsString(), "往来函件二");
  EXPECT_EQ(query.FieldByName("Type").AsInteger(), 2);
  EXPECT_EQ(query.FieldByName("Position").AsInteger(), 5);
  // One above the highest AutoID of the live rows, which is 2; the deleted row's 3 does not push
  // it to 4.
  EXPECT_EQ(query.FieldByName("AutoID").AsInteger(), 3);
  EXPECT_EQ(query.Tag(), 1) << "to be written by the ledger window's save";
  EXPECT_EQ(LedgerMenuItemIndex, 4);
  EXPECT_TRUE(QFileInfo(NormalizeFolder(ProjectAnnexDir) + "台账管理/往来函件二").isDir());
}

}  // namespace
