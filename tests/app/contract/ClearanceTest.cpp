// Clearance of a saved contract bill: which rows take edits, the typed and button edits, the
// owner-supplied mark moving a material between its two tables, and the save with its switch of
// the corrected labour prices, its rollback and its propagation into the modules.
#include "BillTestUtil.h"
#include "ContractTestUtil.h"
#include "app/calc/uProjectDrivers.h"
#include "app/contract/uCJZBillData.h"
#include "app/contract/uCJZClearance.h"

#include <gtest/gtest.h>

namespace {

using billtest::InsertRow;

// Goes through the eight combinations of box, opening state and edit flag. When box and opening
// state disagree, the edit flag makes no difference: ticked with 0 gives {1, true, true} either
// way. When both are on, the flag alone decides: {0, false, false} without edits, {1, false, true}
// with them. When both are off, edited prices still ask for nothing.
TEST(ClearanceSwitchTable, TheCheckBoxAndTheOpeningStateGiveTheSwitch) {
  struct Case {
    bool ticked;
    int applyJP;
    bool changed;
    TClearanceSwitch expected;
  };
  const Case cases[] = {
      {true, 1, false, {0, false, false}}, {true, 1, true, {1, false, true}},
      {true, 0, false, {1, true, true}},   {true, 0, true, {1, true, true}},
      {false, 1, false, {2, true, true}},  {false, 1, true, {2, true, true}},
      {false, 0, false, {0, false, false}}, {false, 0, true, {0, false, false}},
  };
  // The cases share one expectation, so the three inputs are streamed into the message to tell
  // which row failed.
  for (const Case& c : cases)
    EXPECT_EQ(ClearanceSwitch(c.ticked, c.applyJP, c.changed), c.expected)
        << c.ticked << " " << c.applyJP << " " << c.changed;
}

// Fills a project database with one contract HT1, loads it as the window would and runs the
// clearance without a window. Tests edit the loaded datasets, call Save, then read the database
// itself through Stored, so a value that changed only in memory does not pass.
class Clearance : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    // The three totals are worked out from the quantity, so the rows start consistent. FB with
    // quantity 4, base price 3 and corrected price 6 gets totals 12, 24 and 24.
    const auto item = [](const QString& table, const QString& guid, int proID, double gcl, double base, double jp,
                         double inForce, int setJP) {
      InsertRow(table, {{"GUIDA", guid}, {"GUIDD", "HT1"}, {"GUIDE", "U1"}, {"IsDel", 0}, {"ProID", proID},
                        {"GCL", gcl}, {"BaseDERGF", base}, {"BaseDERGFHJ", base * gcl}, {"DERGFJP", jp},
                        {"DERGFJPHJ", jp * gcl}, {"DERGF", inForce}, {"DERGFHJ", inForce * gcl}, {"IsSetJP", setJP},
                        {"UpdateA", "0"}});
    };
    item("CJZDWFBFX", "F0", 0, 0, 0, 0, 0, 0);    // a division
    item("CJZDWFBFX", "FA", 1, 10, 5, 0, 5, 0);   // never corrected
    item("CJZDWFBFX", "FB", 1, 4, 3, 6, 6, 1);    // corrected, in force
    item("CJZDWFBFX", "FC", 1, 2, 7, 9, 9, 1);    // corrected, in force
    item("CJZDWFBFX", "FR", 1, 1, 8, 0, 8, 2);    // reset earlier
    item("CJZDWFBFX", "FQ", 2, 3, 1, 0, 1, 0);    // a quota line
    // The measure tables take the same columns as the bill items, so the save's stamp can be
    // checked in more than one table.
    item("CJZDWDJCSXM", "DA", 1, 3, 2, 0, 2, 0);
    item("CJZDWZJCSXM", "ZA", 1, 1, 0, 0, 0, 0);
    // A row of another contract in the same table. The save must leave its UpdateA at "0", which
    // shows that it is limited to HT1.
    InsertRow("CJZDWFBFX", {{"GUIDA", "OTHER"}, {"GUIDD", "HT2"}, {"IsDel", 0}, {"ProID", 1}, {"UpdateA", "0"}});
    InsertRow("CJZDWGLJHZ", {{"GUIDA", "M1"}, {"GUIDD", "HT1"}, {"GUIDE", "U1"}, {"IsDel", 0}, {"AutoID", 3},
                             {"Code", "C01"}, {"Name", "水泥"}, {"DW", "t"}, {"GGXH", "P.O42.5"}, {"SL", 5},
                             {"CLDJ", 400}, {"BZ", "袋装"}, {"IsJGCL", 0}});
    // Agrees with M1 in code, name, unit, model and price, so it is the row that the
    // owner-supplied mark on M1 takes out of this table and later brings back.
    InsertRow("CJZDWZZXXCE", {{"GUIDA", "Z1"}, {"GUIDD", "HT1"}, {"GUIDE", "U1"}, {"IsDel", 0}, {"GLCLCode", "C01"},
                              {"CLMC", "水泥"}, {"Unit", "t"}, {"GGXH", "P.O42.5"}, {"JZPrice", 400}});
    Load();
  }
  // Replaces the data and the clearance together, because the clearance is built on *data_.
  // Unsaved edits and the opening state FApplyJP are lost, so a test that loads again has to set
  // FApplyJP again.
  void Load() {
    data_ = std::make_unique<TCJZBillData>();
    TCJZBillFilter filter;
    filter.Owner.Kind = 1;
    filter.Owner.HTGUID = "HT1";
    ASSERT_TRUE(LoadCJZTables(*data_, true, filter));
    clearance_ = std::make_unique<TCJZClearance>(*data_);
    clearance_->FHTGUID = "HT1";
  }
  db::Query& Items() { return data_->qryDWFBFX; }
  // The edit functions work on the current row, so a test moves here first. ASSERT_TRUE needs a
  // function returning void.
  void Go(const QString& guid) { ASSERT_TRUE(Items().Locate("GUIDA", guid)) << guid.toStdString(); }
  double Stored(const QString& guid, const QString& column, const QString& table = "CJZDWFBFX") {
    return billtest::Value(table, guid, column).toDouble();
  }
  bool Save(bool ticked) {
    calc::TDriverServices services;
    // Counts the calls to the modules. This is how the tests tell a save that was propagated from
    // one that was rolled back.
    services.SendToModule = [this](calc::TModuleWindow, int, const QString&) { ++told_; };
    return clearance_->Save(ticked, nullptr, services);
  }
  std::unique_ptr<TCJZBillData> data_;
  // Declared after data_ and therefore destroyed before the tables it was built on.
  std::unique_ptr<TCJZClearance> clearance_;
  int told_ = 0;
};

// Edits are accepted on rows with ProID 1. F0 (ProID 0) and FQ (ProID 2) are tried first, and
// FJPChanged has to be still false after them.
TEST_F(Clearance, OnlyBillItemsTakeEditsAndTypedTextsAreRoundedOrZero) {
  Go("F0");
  clearance_->SetClearedQuantity(Items(), "5");
  clearance_->CopyContractQuantity(Items());
  Go("FQ");
  clearance_->SetCorrectedPrice(Items(), "5");
  EXPECT_TRUE(Items().FieldByName("DERGFJP").AsFloat() == 0);
  EXPECT_FALSE(clearance_->FJPChanged);
  Go("FA");
  clearance_->SetClearedQuantity(Items(), "abc");
  EXPECT_EQ(Items().FieldByName("QBGCL").AsFloat(), 0);
  clearance_->CopyContractQuantity(Items());  // "同"
  EXPECT_EQ(Items().FieldByName("QBGCL").AsFloat(), 10);
  // 4.456 is rounded to 4.46 before the total is formed, so the total is 4.46 × 10 = 44.6 and not
  // 44.56.
  clearance_->SetCorrectedPrice(Items(), "4.456");
  EXPECT_EQ(Items().FieldByName("DERGFJP").AsFloat(), 4.46);
  EXPECT_EQ(Items().FieldByName("DERGFJPHJ").AsFloat(), 44.6);
  EXPECT_EQ(Items().FieldByName("IsSetJP").AsInteger(), 1);
  Go("FB");
  clearance_->ResetCorrectedPrice(Items());  // "重置"
  EXPECT_EQ(Items().FieldByName("DERGFJP").AsFloat(), 0);
  EXPECT_EQ(Items().FieldByName("IsSetJP").AsInteger(), 2);
  EXPECT_TRUE(clearance_->FJPChanged);
  // The edits are kept by row key with the new IsSetJP value: 1 for a typed price, 2 for a reset.
  // The refused edit on FQ leaves no entry.
  EXPECT_EQ(clearance_->FJPEdits, (QHash<QString, int>{{"FA", 1}, {"FB", 2}}));
}

// Box and opening state are both on and prices were edited, which is the {1, false, true} row of
// the switch table: the edited items are rewritten and FC keeps its price.
TEST_F(Clearance, AnUnchangedSwitchWritesTheChangedItemsAndStampsEveryRow) {
  clearance_->FApplyJP = 1;
  Go("FA");
  clearance_->SetClearedQuantity(Items(), "12");
  clearance_->SetCorrectedPrice(Items(), "6");
  Go("FB");
  clearance_->ResetCorrectedPrice(Items());
  ASSERT_TRUE(Save(true));
  EXPECT_EQ(Stored("FA", "QBGCL"), 12);
  EXPECT_EQ(Stored("FA", "DERGF"), 6);  // the correction is in force
  // The total uses the contract quantity, not the cleared one just typed: 6 × 10 = 60, not 6 × 12
  // = 72.
  EXPECT_EQ(Stored("FA", "DERGFHJ"), 60);
  EXPECT_EQ(Stored("FB", "DERGF"), 3);  // reset: the base price
  EXPECT_EQ(Stored("FC", "DERGF"), 9);  // untouched
  // One stamp is shared by the whole save. Rows that nobody edited, in four different tables, must
  // carry exactly the text found on FA.
  const QString stamp = billtest::Value("CJZDWFBFX", "FA", "UpdateA").toString();
  EXPECT_EQ(stamp.size(), 17);
  for (const auto& [table, guid] : {std::pair{"CJZDWFBFX", "F0"}, std::pair{"CJZDWDJCSXM", "DA"},
                                    std::pair{"CJZDWGLJHZ", "M1"}, std::pair{"CJZDWZZXXCE", "Z1"}})
    EXPECT_EQ(billtest::Value(table, guid, "UpdateA").toString(), stamp) << table;
  EXPECT_EQ(billtest::Value("CJZDWFBFX", "OTHER", "UpdateA").toString(), "0");
  EXPECT_EQ(clearance_->FApplyJP, 1);
  EXPECT_GT(told_, 0);
}

TEST_F(Clearance, SwitchingTheCorrectionOnAndOffPutsThePricesInForce) {
  // On: the corrected items take their corrected price, reset ones their base price.
  clearance_->FApplyJP = 0;
  ASSERT_TRUE(Save(true));
  EXPECT_EQ(Stored("FB", "DERGF"), 6);
  // FR was reset earlier (IsSetJP 2) and has a corrected price of 0. Switching on must give it its
  // base price 8, not that 0.
  EXPECT_EQ(Stored("FR", "DERGF"), 8);
  EXPECT_EQ(clearance_->FApplyJP, 1);
  // Off, with an item reset in the same save: every item goes back to its base price.
  Load();
  // Load made a new clearance object, so the opening state is set by hand to what the first save
  // left.
  clearance_->FApplyJP = 1;
  Go("FC");
  clearance_->ResetCorrectedPrice(Items());
  ASSERT_TRUE(Save(false));
  EXPECT_EQ(Stored("FB", "DERGF"), 3);
  // Totals follow the price put in force: FB 3 × 4 = 12 and FC 7 × 2 = 14.
  EXPECT_EQ(Stored("FB", "DERGFHJ"), 12);
  EXPECT_EQ(Stored("FC", "DERGF"), 7);
  EXPECT_EQ(Stored("FC", "DERGFHJ"), 14);
  EXPECT_EQ(Stored("FA", "DERGF"), 5);
  EXPECT_EQ(clearance_->FApplyJP, 0);
}

TEST_F(Clearance, TheOwnerSuppliedMarkMovesTheMaterialAndRevivesItsRow) {
  db::Query& materials = data_->qryDWGLJHZ;
  ASSERT_TRUE(materials.Locate("GUIDA", "M1"));
  // This filter hides rows with IsDel -1. The mark has to find such a hidden row to revive it, and
  // must put the caller's filter back afterwards.
  data_->qryDWFBRTGCLJSB.SetFilter("IsDel >= 0");
  data_->qryDWFBRTGCLJSB.SetFiltered(true);
  clearance_->SetOwnerSupplied("1");
  EXPECT_EQ(data_->qryDWFBRTGCLJSB.Filter(), "IsDel >= 0");
  ASSERT_EQ(data_->qryDWFBRTGCLJSB.RecordCount(), 1);
  EXPECT_EQ(data_->qryDWFBRTGCLJSB.FieldByName("CLName").AsString(), "水泥");
  EXPECT_EQ(data_->qryDWFBRTGCLJSB.FieldByName("Price").AsFloat(), 400);
  EXPECT_EQ(data_->qryDWFBRTGCLJSB.FieldByName("Remarks").AsString(), "袋装");
  EXPECT_EQ(data_->qryDWFBRTGCLJSB.FieldByName("GUIDD").AsString(), "HT1");
  // Remembered so that the end of the test can prove that the first row was revived and not
  // replaced by a new one.
  const QString supplied = data_->qryDWFBRTGCLJSB.FieldByName("GUIDA").AsString();
  // Off and on again: the rows come back, no second one is appended.
  clearance_->SetOwnerSupplied("0");
  clearance_->SetOwnerSupplied("1");
  clearance_->SetOwnerSupplied("x");  // no number: off
  clearance_->SetOwnerSupplied("1");
  ASSERT_TRUE(Save(false));
  // The counts have no IsDel condition, so a second row would show up even if it were marked as
  // deleted.
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWFBRTGCLJSB").toInt(), 1);
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWZZXXCE").toInt(), 1);
  EXPECT_EQ(billtest::Value("CJZDWFBRTGCLJSB", supplied, "IsDel").toInt(), 0);
  EXPECT_EQ(billtest::Value("CJZDWZZXXCE", "Z1", "IsDel").toInt(), -1);
  EXPECT_EQ(billtest::Value("CJZDWGLJHZ", "M1", "IsJGCL").toInt(), 1);
}

TEST_F(Clearance, AMaterialWithoutModelMovesAndComesBack) {
  // As the package reader stores it: no model is null, in the materials and the price table.
  InsertRow("CJZDWGLJHZ", {{"GUIDA", "M2"}, {"GUIDD", "HT1"}, {"GUIDE", "U1"}, {"IsDel", 0}, {"AutoID", 4},
                           {"Code", "C02"}, {"Name", "砂"}, {"DW", "m3"}, {"SL", 2}, {"CLDJ", 90}, {"IsJGCL", 0}});
  InsertRow("CJZDWZZXXCE", {{"GUIDA", "Z2"}, {"GUIDD", "HT1"}, {"GUIDE", "U1"}, {"IsDel", 0}, {"GLCLCode", "C02"},
                            {"CLMC", "砂"}, {"Unit", "m3"}, {"JZPrice", 90}});
  Load();
  ASSERT_TRUE(data_->qryDWGLJHZ.Locate("GUIDA", "M2"));
  // Counts live rows only. Both tables name the material's code GLCLCode, so one query text serves
  // for either.
  const auto live = [this](const char* table) {
    return Scalar(QStringLiteral("Select Count(*) From %1 Where GLCLCode = 'C02' And IsDel = 0").arg(table)).toInt();
  };
  // Saves after each change, so each search for the counterpart also meets rows already stored
  // with IsDel -1. M2 and Z2 have no GGXH value; a comparison that treats two missing models as
  // different would append rows instead of reviving them.
  for (const char* mark : {"1", "0", "1", "0"}) {
    clearance_->SetOwnerSupplied(mark);
    ASSERT_TRUE(Save(false));
    const bool on = QString(mark) == "1";
    EXPECT_EQ(live("CJZDWFBRTGCLJSB"), on ? 1 : 0) << mark;
    EXPECT_EQ(live("CJZDWZZXXCE"), on ? 0 : 1) << mark;
  }
  EXPECT_EQ(billtest::Value("CJZDWZZXXCE", "Z2", "IsDel").toInt(), 0);
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWFBRTGCLJSB Where GLCLCode = 'C02'").toInt(), 1);
  EXPECT_EQ(Scalar("Select Count(*) From CJZDWZZXXCE Where GLCLCode = 'C02'").toInt(), 1);
}

TEST_F(Clearance, ARolledBackSaveIsReportedAndNothingIsWrittenOrPropagated) {
  // The save stamps rows in this table as well, so the trigger makes it fail even though the test
  // edits only a bill item.
  Exec("CREATE TRIGGER Refuse BEFORE UPDATE ON CJZDWZZXXCE BEGIN SELECT RAISE(ABORT, '拒绝'); END");
  clearance_->FApplyJP = 1;
  Go("FA");
  clearance_->SetClearedQuantity(Items(), "12");
  EXPECT_FALSE(Save(false));
  EXPECT_EQ(Texts().size(), 1);
  EXPECT_TRUE(Texts().value(0).contains("拒绝")) << Texts().value(0).toStdString();
  EXPECT_EQ(Stored("FA", "QBGCL"), 0);
  // Saving unticked from state 1 would have put FB back to its base price 3. The 6 shows that the
  // price switch was rolled back too.
  EXPECT_EQ(Stored("FB", "DERGF"), 6);
  EXPECT_EQ(billtest::Value("CJZDWFBFX", "FA", "UpdateA").toString(), "0");
  EXPECT_EQ(clearance_->FApplyJP, 1);
  EXPECT_EQ(told_, 0);
}

}  // namespace
