/*
 * Checks change counters kept for a contract, a unit project and a table, first in memory and then
 * as rows of modCount in a project database. Adding to a kind also raises the sum; a
 * THTTbDataModCount keeps the counters of each unit project it has been switched to and saves them
 * together. A saved counter makes five rows, with ModType 0 for the sum and 1 to 4 for FB, QD, DE
 * and CL. The argument of SaveModCount decides whether the contract's rows are replaced, added to
 * or not written.
 */
#include <gtest/gtest.h>

#include "ProjectDbTestUtil.h"
#include "app/tools/uModCountTools.h"

namespace {

TEST(ModCount, KindsAddToTheirCounterAndTheSum) {
  TClassModCount c("HT", "DW", "CJZDWFBFX");
  c.ModCount_FBAdd(1);
  c.ModCount_QDAdd(2);
  c.ModCount_DEAdd(3);
  c.ModCount_CLAdd(4);
  EXPECT_EQ(c.FModCount_FB, 1);
  EXPECT_EQ(c.FModCount_QD, 2);
  EXPECT_EQ(c.FModCount_DE, 3);
  EXPECT_EQ(c.FModCount_CL, 4);
  EXPECT_EQ(c.FModCount_Sum, 10);
  c.InitModCount();
  EXPECT_EQ(c.FModCount_Sum + c.FModCount_CL, 0);
}

TEST(ModCount, UnitProjectMadeCurrentTwiceKeepsItsCounters) {
  THTTbDataModCount contract("HT", true);
  contract.ReadDwgcModCount("DW1");
  // The pointer stays valid while another unit project is current: the contract keeps the old
  // counters and returns the same object when DW1 is read again.
  TClassModCount* fbfx = contract.FFBFXModCount;
  fbfx->ModCount_QDAdd(1);
  contract.ReadDwgcModCount("DW2");
  EXPECT_NE(contract.FFBFXModCount, fbfx);
  contract.ReadDwgcModCount("DW1");
  EXPECT_EQ(contract.FFBFXModCount, fbfx);
  EXPECT_EQ(contract.FFBFXModCount->FModCount_QD, 1);
  // Three tables for each of the two unit projects; reading DW1 the second time adds none.
  EXPECT_EQ(contract.ModList().size(), 6u);
  EXPECT_EQ(contract.FZJCSModCount->FTableName, "CJZDWZJCSXM");
  EXPECT_EQ(contract.FDJCSModCount->FDWGUID, "DW1");
}

class ModCountDb : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override { CreateProject({"modCount"}); }
  // The condition is pasted into the statement as SQL text, so only literals from the tests belong
  // here.
  int Count(const QString& where) { return Scalar("Select count(*) From modCount Where " + where).toInt(); }
  int Value(const QString& where) { return Scalar("Select ModCount From modCount Where " + where).toInt(); }
  // Two unit projects: DW1 with 2 bill items and 3 quota items in the sub-item table and one material
  // in the measures table; DW2 with one division row.
  void Fill(THTTbDataModCount& contract) {
    // DW1 ends with 2 + 3 + 1 = 6 and DW2 with 1, so the contract's sum is 7.
    contract.ReadDwgcModCount("DW1");
    contract.FFBFXModCount->ModCount_QDAdd(1);
    contract.FFBFXModCount->ModCount_QDAdd(1);
    contract.FFBFXModCount->ModCount_DEAdd(3);
    contract.FDJCSModCount->ModCount_CLAdd(1);
    contract.ReadDwgcModCount("DW2");
    contract.FFBFXModCount->ModCount_FBAdd(1);
  }
};

TEST_F(ModCountDb, PackageImportReplacesTheContractsRows) {
  // A row of another contract, which must survive the replacement.
  ExecProjectSQL("Insert Into modCount (IsDel, GUIDE, ModType, ModCount) Values (0, 'other', 0, 9)");
  THTTbDataModCount contract("HT", true);
  Fill(contract);
  ASSERT_TRUE(contract.SaveModCount(1));
  ASSERT_TRUE(contract.SaveModCount(1));  // again: one set
  // Six counters of five rows each, plus five rows of contract totals, make 35. Had the second
  // save not removed the first set, there would be 70.
  EXPECT_EQ(Count("GUIDE = 'HT'"), 6 * 5 + 5);
  EXPECT_EQ(Count("GUIDE = 'HT' And IsDel = 0 And GUIDA Like '{%}-C'"), 35);
  EXPECT_EQ(Value("GUIDB = 'DW1' And TableName = 'CJZDWFBFX' And ModType = 0"), 5);
  EXPECT_EQ(Value("GUIDB = 'DW1' And TableName = 'CJZDWFBFX' And ModType = 2"), 2);
  EXPECT_EQ(Value("GUIDB = 'DW1' And TableName = 'CJZDWFBFX' And ModType = 3"), 3);
  EXPECT_EQ(Value("GUIDB = 'DW1' And TableName = 'CJZDWDJCSXM' And ModType = 4"), 1);
  EXPECT_EQ(Value("GUIDB = 'DW2' And TableName = 'CJZDWFBFX' And ModType = 1"), 1);
  // Contract totals: empty unit and table.
  EXPECT_EQ(Value("GUIDE = 'HT' And GUIDB = '' And TableName = '' And ModType = 0"), 7);
  EXPECT_EQ(Value("GUIDE = 'HT' And GUIDB = '' And TableName = '' And ModType = 4"), 1);
  EXPECT_EQ(contract.FCurHTModCount_Sum, 7);
  EXPECT_EQ(Count("GUIDE = 'other'"), 1);
  EXPECT_FALSE(ProjectTransactionActive());
}

// The first save inserts the five rows of the counter; the second finds them and writes the new
// value, 2 + 1 = 3, into the same row.
TEST_F(ModCountDb, LiveCountersAreUpdatedInPlace) {
  TClassModCount c("HT", "DW", "CJZDWFBFX");
  c.ModCount_QDAdd(2);
  ASSERT_TRUE(c.SaveModCount_CJZ());
  c.ModCount_QDAdd(1);
  ASSERT_TRUE(c.SaveModCount_CJZ());
  EXPECT_EQ(Count("1=1"), 5);
  EXPECT_EQ(Value("ModType = 2"), 3);
}

// Mode 2 marks its rows with IsDel 2 and leaves earlier sets in place, so two saves give 2 * 35
// rows. An unknown mode counts as success and writes nothing.
TEST_F(ModCountDb, PricingProjectImportAddsAStagedSetEachTime) {
  THTTbDataModCount contract("HT", true);
  Fill(contract);
  ASSERT_TRUE(contract.SaveModCount(2));
  ASSERT_TRUE(contract.SaveModCount(2));
  EXPECT_EQ(Count("IsDel = 2"), 2 * 35);
  EXPECT_EQ(Count("IsDel <> 2"), 0);
  EXPECT_TRUE(contract.SaveModCount(7));  // writes nothing
  EXPECT_EQ(Count("1=1"), 70);
}

TEST_F(ModCountDb, FailureRollsBackEverything) {
  ExecProjectSQL("Insert Into modCount (IsDel, GUIDE, ModType, ModCount) Values (0, 'HT', 0, 9)");
  // Raise(Abort) undoes only the refused statement and leaves the transaction open. The deleted
  // old row therefore comes back only if SaveModCount rolls the whole transaction back.
  ExecProjectSQL("Create Trigger NoMaterials Before Insert On modCount When New.ModType = 4 And New.GUIDB = 'DW2' "
                 "Begin Select Raise(Abort, 'refused'); End");
  THTTbDataModCount contract("HT", true);
  Fill(contract);
  EXPECT_FALSE(contract.SaveModCount(1));
  EXPECT_EQ(Count("1=1"), 1);  // the old row is back, nothing new went in
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_FALSE(Db().InTransaction());
}

}  // namespace
