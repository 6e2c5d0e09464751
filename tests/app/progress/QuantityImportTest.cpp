// Quantities handed over by the import wizards, written into a period's items and unit-price
// measures; the window's handlers and the measured-quantity picker.
#include "app/import/uImportJDGCLByXLS.h"
#include "app/progress/uProgreQuantityImport.h"
#include "app/progress/uProgreSelSBL.h"
#include "app/progress/uProgressPayment.h"
#include "app/tools/uDataModule.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QComboBox>

namespace progress_test {
namespace {

using namespace progress;

// Calls the writing function directly, with no window. A period row's key is the bill key followed
// by the period number: c1U1i11 is item c1U1i1 in period 1, and c1U1j11 is the measure c1U1j1.
class QuantityImport : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    NewPeriod("c1", "第1期", "2024-01-01", "2024-01-31");
    // cond_ supplies the UpdateA stamp that written rows are expected to carry, and its counter is
    // checked after a write.
    InitCalcCond(cond_, modGCLEnd);
  }
  static QString Items() { return QuotedItemTable("c1"); }
  // A period row's columns by its key (items first, then the measures).
  static QVariantList Row(const QString& key, const char* columns) {
    // The columns go in as text, so a list such as "SBL, SDL" works and the values come back in
    // that order. A key found in neither table gives an empty list, and a comparison with expected
    // values then fails.
    for (const QString& table : {Items(), QStringLiteral("ProgreHTNCSXM")}) {
      const auto rows = Rows(QStringLiteral("Select %1 From %2 Where GUIDA = :k").arg(QLatin1String(columns), table),
                             {{"k", key}});
      if (!rows.empty()) return rows[0];
    }
    return {};
  }
  // Runs against both tables, since a key is expected in just one of them and the other update
  // then changes nothing. The assignments may therefore name only columns that both tables have,
  // or a statement fails.
  static void Set(const QString& key, const QString& assignments) {
    Exec(QStringLiteral("Update %1 Set %2 Where GUIDA = :k").arg(Items(), assignments), {{"k", key}});
    Exec(QStringLiteral("Update ProgreHTNCSXM Set %1 Where GUIDA = :k").arg(assignments), {{"k", key}});
  }
  // Returns the number of rows written. The measures are a pointer so that a test can hand over no
  // list at all, which differs from an empty one.
  int Write(const std::vector<TImportedQuantity>& items, const std::vector<TImportedQuantity>* measures, bool keep,
            TQuantityTarget target) {
    return WriteImportedQuantities("c1", 1, items, measures, keep, target, cond_);
  }
  TCalcCond cond_;
};

// Three starting states meet one declared import: an item with an approved quantity of 0, an item
// with 3 already approved, and a measure with both quantities 0.
TEST_F(QuantityImport, DeclaredQuantitiesFillAnEmptyApprovedOneAndUnlockTheRow) {
  ASSERT_FALSE(Row("c1U1j11", "SID").isEmpty()) << "the unit-price measure of the period";
  Set("c1U1i11", "SBL = 1, SDL = 0, SBBLTag = 1, SDBLTag = 1, SBLock = 1");
  Set("c1U1i21", "SBL = 1, SDL = 3, SBBLTag = 1, SBLock = 0");
  Set("c1U1j11", "SBL = 0, SDL = 0, SBBLTag = 1, SDBLTag = 1");
  // The key "unknown" has no row in the period; it is passed over without an error and left out of
  // the count, hence 3 for four entries.
  const std::vector<TImportedQuantity> items{{"c1U1i11", 5}, {"c1U1i21", 7}, {"unknown", 9}};
  const std::vector<TImportedQuantity> measures{{"c1U1j11", 4}};
  EXPECT_EQ(Write(items, &measures, false, TQuantityTarget::Declared), 3);
  const char* columns = "SBL, SDL, SBBLTag, SDBLTag, SBLock, UpdateA";
  // A locked item is overwritten and unlocked.
  const QVariantList first = Row("c1U1i11", columns);
  // The approved tag at index 3 falls between this check and the next one, so nothing is asserted
  // about it for an item.
  EXPECT_EQ(first.mid(0, 3), (QVariantList{5.0, 5.0, 0}));
  EXPECT_EQ(first.mid(4), (QVariantList{0, cond_.UpdateA}));
  EXPECT_EQ(Row("c1U1i21", columns).mid(0, 3), (QVariantList{7.0, 3.0, 0})) << "an approved quantity is kept";
  // A measure whose approved quantity follows also drops its approved tag.
  EXPECT_EQ(Row("c1U1j11", columns).mid(0, 4), (QVariantList{4.0, 4.0, 0, 0}));
  // The 4 agrees with three items plus one measure handed over: 0.3 x 4 = 1.2 is cut to 1. The
  // three rows written would give 0.9 and so 0.
  EXPECT_EQ(cond_.SumCount, 1) << "trunc(0.3 x 4)";
}

// Keep is true in both calls. Whether a row is skipped depends on the quantity of the target side
// only, so the first call looks at SDL and the second at SBL.
TEST_F(QuantityImport, ApprovedQuantitiesAndKeepingWhatIsFilled) {
  // The tag and the lock are set on both items so that a skipped row can be told from a written
  // one: the skipped row keeps 1 and 1, the written row ends with 0 and 0.
  Set("c1U1i11", "SBL = 2, SDL = 6, SDBLTag = 1, SDLock = 1");
  Set("c1U1i21", "SBL = 2, SDL = 0, SDBLTag = 1, SDLock = 1");
  Set("c1U2i11", "SBL = 0, SDL = 0");
  // "忽略导入": a positive approved quantity stays, an empty one is filled.
  EXPECT_EQ(Write({{"c1U1i11", 8}, {"c1U1i21", 8}}, nullptr, true, TQuantityTarget::Approved), 1);
  EXPECT_EQ(Row("c1U1i11", "SBL, SDL, SDBLTag, SDLock"), (QVariantList{2.0, 6.0, 1, 1}));
  // The declared 2 stays as it was: an approved import does not write back to the declared side.
  EXPECT_EQ(Row("c1U1i21", "SBL, SDL, SDBLTag, SDLock"), (QVariantList{2.0, 8.0, 0, 0}));
  // The declared side with "忽略导入": a positive declared quantity stays.
  EXPECT_EQ(Write({{"c1U1i11", 9}, {"c1U2i11", 9}}, nullptr, true, TQuantityTarget::Declared), 1);
  EXPECT_EQ(Row("c1U1i11", "SBL").value(0).toDouble(), 2.0);
  // The declared 9 also fills the approved quantity, which was 0.
  EXPECT_EQ(Row("c1U2i11", "SBL, SDL"), (QVariantList{9.0, 9.0}));
}

TEST_F(QuantityImport, EqualQuantitiesWriteNothingAndAFailedWriteUndoesAll) {
  // The stamp "old" is the witness: a row that is written gets a new UpdateA, so "old" still being
  // there proves that the row was not touched.
  Set("c1U1i11", "SBL = 5, UpdateA = 'old'");
  Set("c1U1i21", "SBL = 1, UpdateA = 'old'");
  EXPECT_EQ(Write({{"c1U1i11", 5}}, nullptr, false, TQuantityTarget::Declared), 0);
  EXPECT_EQ(Row("c1U1i11", "UpdateA").value(0).toString(), "old");
  // A run that writes nothing must not leave a transaction open either.
  EXPECT_FALSE(dmData().ConJS.InTransaction());
  // The second row's write fails: the first row's is undone with it.
  Exec(QStringLiteral("Create Trigger refuse Before Update Of SBL On %1 When new.SBL = 99 "
                      "Begin Select Raise(Abort, 'refused'); End")
           .arg(Items()));
  // The trigger refuses only the value 99, so the first item's 6 goes through before the second
  // item fails. The error reaches the caller, after the transaction has been ended.
  EXPECT_ANY_THROW(Write({{"c1U1i11", 6}, {"c1U1i21", 99}}, nullptr, false, TQuantityTarget::Declared));
  EXPECT_EQ(Row("c1U1i11", "SBL, UpdateA"), (QVariantList{5.0, "old"}));
  EXPECT_FALSE(dmData().ConJS.InTransaction());
}

// The same project with the real window on the first period's page of type 1, for tests that go
// through its handlers and actions.
class QuantityWindow : public QuantityImport {
 protected:
  void SetUp() override {
    QuantityImport::SetUp();
    window = std::make_unique<TfmProgressPayment>();
    window->resize(1024, 600);
    window->show();
    // The window can open this node only because the base SetUp has already added the period.
    ASSERT_TRUE(window->Sheets().qryTreeNavBar->Locate("GUIDA", PageNode("c1", 1, 1)));
    window->OpenNavNode();
  }
  void TearDown() override {
    // The window goes first, while the database its queries use is still connected.
    window.reset();
    QuantityImport::TearDown();
  }
  // Match rows as a wizard hands them over.
  static std::unique_ptr<db::MemTable> Matches(const std::vector<TImportedQuantity>& rows) {
    // The fields have to be defined before CreateDataSet. An empty list of rows gives an open
    // table with no records, which stands for a wizard that matched nothing.
    auto table = std::make_unique<db::MemTable>();
    table->AddFieldDef("GUIDA", db::FieldType::Text);
    table->AddFieldDef("GCL", db::FieldType::Float);
    table->CreateDataSet();
    for (const TImportedQuantity& row : rows) {
      table->Append();
      table->FieldByName("GUIDA").SetAsString(row.GUIDA);
      table->FieldByName("GCL").SetAsFloat(row.GCL);
      table->Post();
    }
    return table;
  }
  std::unique_ptr<TfmProgressPayment> window;
};

// Four imports in a row: an equal quantity, a changed one, another target and a refused write. The
// handler returns true in each case, so the outcome has to be read from the messages, the flag and
// the table.
TEST_F(QuantityWindow, TheHandlersWriteAndSayHowItWent) {
  Set("c1U1i11", "SBL = 5");
  auto items = Matches({{"c1U1i11", 5}});
  auto measures = Matches({});
  // Comes before the write, as with a real wizard: it prepares the window's Cond, whose UpdateA is
  // the stamp checked further down.
  window->BeginQuantityImport();
  EXPECT_EQ(window->Sheets().Cond.IsType, modGCLEnd);
  EXPECT_TRUE(window->WriteImportedQuantities(*items, measures.get(), 0, 0, QString()));
  EXPECT_EQ(shown_, QStringList{"导入成功"}) << "nothing differed";
  // The success message does not mean that rows changed; this flag does, and it stays false when 5
  // meets 5.
  EXPECT_FALSE(window->QuantitiesImported());

  items = Matches({{"c1U1i11", 12.5}});
  shown_.clear();
  window->BeginQuantityImport();
  EXPECT_TRUE(window->WriteImportedQuantities(*items, measures.get(), 0, 0, QString()));
  EXPECT_EQ(shown_, QStringList{"导入成功"});
  EXPECT_TRUE(window->QuantitiesImported());
  EXPECT_EQ(Row("c1U1i11", "SBL, UpdateA"), (QVariantList{12.5, window->Sheets().Cond.UpdateA}));
  // Another target writes nothing.
  items = Matches({{"c1U1i11", 3}});
  shown_.clear();
  // The fourth argument picks the target: 0 wrote the declared quantity above, while 2 leaves the
  // table alone and shows no message.
  EXPECT_TRUE(window->WriteImportedQuantities(*items, nullptr, 0, 2, QString()));
  EXPECT_TRUE(shown_.isEmpty());
  EXPECT_EQ(Row("c1U1i11", "SBL").value(0).toDouble(), 12.5);

  // Without a When clause the trigger refuses each update of SBL, whatever the value.
  Exec(QStringLiteral("Create Trigger refuse Before Update Of SBL On %1 Begin Select Raise(Abort, 'refused'); End")
           .arg(Items()));
  items = Matches({{"c1U1i11", 4}});
  window->BeginQuantityImport();
  EXPECT_TRUE(window->WriteImportedQuantities(*items, nullptr, 0, 0, QString()));
  // The refused write ends in a message instead of an exception, and the 12.5 of the earlier
  // import is still there.
  EXPECT_EQ(shown_, QStringList{"导入失败"});
  EXPECT_EQ(Row("c1U1i11", "SBL").value(0).toDouble(), 12.5);
}

// The remark is posted in one sheet but not yet saved when the import runs. It has to reach the
// table before the sheets are read again, or the reload would replace it with the stored value.
TEST_F(QuantityWindow, AnImportKeepsTheEditsPendingInTheOtherSheets) {
  ASSERT_TRUE(window->Sheets().qryChildTreeHTN->Locate("GUIDA", UnitNode("c1", 1, "c1U1")));
  window->ChildTreeViewAClick();
  db::Query& others = *window->Sheets().qryHTNQTXM;
  ASSERT_TRUE(others.Active() && !others.IsEmpty());
  // The key is kept because the import may reload the sheet and move its current row.
  const QString row = others.FieldByName("GUIDA").AsString();
  others.Edit();
  others.FieldByName("Remarks").SetAsString("导入前的备注");
  others.Post();
  // The workbook wizard confirms a declared quantity for one item.
  auto items = Matches({{"c1U1i11", 6}});
  auto measures = Matches({});
  widgets::DialogHook dialogs;
  // The lambda plays the user while the wizard is open and calls its two callbacks in the order
  // they need: prepare, then hand over the matches. The cast holds because the action below opens
  // this wizard.
  dialogs.Push(widgets::DialogAnswer::Drive([&](QDialog& dialog) {
    auto& wizard = static_cast<TfmImportJDGCLByXLS&>(dialog);
    wizard.OnBeforeComplete();
    wizard.OnCompletes(*items, *measures, QString(), 0, 0);
    return int(QDialog::Accepted);
  }));
  window->actImportFromExcel->trigger();
  ASSERT_EQ(shown_, QStringList{"导入成功"});
  EXPECT_DOUBLE_EQ(Row("c1U1i11", "SBL").value(0).toDouble(), 6);
  // Read straight from the table, so it proves that the remark was saved; the check on the sheet
  // below proves that it survived the reload.
  EXPECT_EQ(Scalar("Select Remarks From ProgreHTNQTXM Where GUIDA = :k", {{"k", row}}).toString(), "导入前的备注");
  ASSERT_TRUE(others.Locate("GUIDA", row));
  EXPECT_EQ(others.FieldByName("Remarks").AsString(), "导入前的备注") << "what the sheet shows after the import";
}

TEST_F(QuantityWindow, TheMeasurementImportNeedsTheContractsStages) {
  // No measurement node for the contract.
  window->actImportFromJLGL->trigger();
  // The message is the whole result: no dialog answer is queued, because the action stops before
  // it opens one.
  EXPECT_EQ(shown_, QStringList{"计量管理中对应阶段未创建"});
}

TEST_F(QuantityWindow, ThePickerListsTheItemsMeasuredLinesByStage) {
  TfmProgreSelSBL& picker = *GetProgreSelSBLForm();
  EXPECT_EQ(GetProgreSelSBLForm(), &picker) << "one form";
  QString quantity, record;
  // A key made only of blanks is refused with an exception, unlike a valid key without lines,
  // which returns false.
  EXPECT_ANY_THROW(picker.LoadStages("  ", quantity, record));
  {
    // An item without measured lines: only "所有阶段", and 确定 returns nothing.
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Accept());
    EXPECT_FALSE(picker.LoadStages("c1U1i1", quantity, record));
    EXPECT_EQ(picker.cbbStage->count(), 1);
    EXPECT_EQ(picker.cbbStage->itemText(0), "所有阶段");
  }
  // GUIDC names the bill item c1U1i1, not its period row c1U1i11, so measured lines are shared by
  // the periods of a contract.
  Insert("MeterageA", {{"GUIDA", "ma"}, {"GUIDC", "c1U1i1"}, {"Code", "010101001"}, {"Name", "挖土方"}, {"Unit", "m3"},
                       {"ProID", 1}, {"IsDel", 0}});
  Insert("MeterageB", {{"SID", 7}, {"XMGUID", "ma"}, {"Adderss", "第一阶段"}, {"JieG", "12.5"}, {"Level", 0}, {"IsDel", 0}});
  Insert("MeterageB", {{"SID", 8}, {"XMGUID", "ma"}, {"Adderss", "第二阶段"}, {"JieG", ""}, {"Level", 0}, {"IsDel", 0}});
  // A level 1 line does not count: of three lines, two are visible and two stages are offered
  // beside "所有阶段".
  Insert("MeterageB", {{"SID", 9}, {"XMGUID", "ma"}, {"Adderss", "明细"}, {"JieG", "1"}, {"Level", 1}, {"IsDel", 0}});
  {
    widgets::DialogHook dialogs;
    dialogs.Push(widgets::DialogAnswer::Drive([&picker](QDialog&) {
      EXPECT_EQ(picker.cbbStage->count(), 3);
      EXPECT_EQ(picker.VisibleRows(), 2);
      picker.cbbStage->setCurrentIndex(2);
      picker.ExecuteFilter();
      EXPECT_EQ(picker.VisibleRows(), 1);
      picker.CancelFilter();
      EXPECT_EQ(picker.VisibleRows(), 2);
      // The filter is set again after being cancelled, so the dialog is accepted with the second
      // stage alone. Its JieG is empty, which is why the quantity comes back as "0" and not 12.5.
      picker.cbbStage->setCurrentIndex(2);
      picker.ExecuteFilter();
      return int(QDialog::Accepted);
    }));
    ASSERT_TRUE(picker.LoadStages("c1U1i1", quantity, record));
    EXPECT_EQ(quantity, "0") << "an empty result reads 0";
    EXPECT_EQ(record, "ma");
  }
  // The sheet's command takes the picked quantity into the current item.
  ASSERT_TRUE(window->Sheets().qryChildTreeHTN->Locate("GUIDA", UnitNode("c1", 1, "c1U1")));
  window->ChildTreeViewAClick();
  // The command works on the current row, so the period's item has to be located first.
  ASSERT_TRUE(window->Sheets().qryHTNFBFX->Locate("GUIDA", "c1U1i11"));
  {
    widgets::DialogHook dialogs;
    // Accepted without choosing a stage this time, so the first stage's 12.5 arrives; the second
    // stage has nothing to add.
    dialogs.Push(widgets::DialogAnswer::Accept());
    window->actSelGCL->trigger();
  }
  EXPECT_DOUBLE_EQ(window->Sheets().qryHTNFBFX->FieldByName("SBL").AsFloat(), 12.5);
  // The key of the measured record is stored with the quantity, so the item can be traced back to
  // it.
  EXPECT_EQ(window->Sheets().qryHTNFBFX->FieldByName("GUIDF").AsString(), "ma");
}

}  // namespace
}  // namespace progress_test
