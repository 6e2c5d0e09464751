/*
 * Adds and deletes rows of a fee summary that is both a tree, through Parent and DataID, and a set
 * of formulas in JSJC that name other rows by code. Both operations act on the dataset's current
 * row, so a test moves the cursor first, calls the function and then checks tree keys, codes and
 * formulas together. Added rows stay unsaved in the dataset, and deleted ones are only marked
 * through IsDel and hidden by a filter. The last two tests cover the code check and the text
 * extraction on their own.
 */
#include "FeeTestProject.h"

#include "app/calc/uFeeSummaryRows.h"
#include "platform/db/Field.h"

namespace {

using calc_test::FeeTestProject;

const QString kTop = QStringLiteral("00000000");
// Tree key of row A. A child's key is its parent's key plus an eight-digit number, so A.1 is this
// key followed by 00000001, and a whole subtree shares its root's key as prefix.
const QString kA = QStringLiteral("0000000000000001");

// A period's fee summary: user rows A (children A.1, A.3, grandchild A.1.1), B and D, and the
// system row C, each base naming some of the others.
class FeeSummaryRows : public FeeTestProject {
 protected:
  void SetUp() override {
    FeeTestProject::SetUp();
    // SonCount of A is 3 although it has two children, because it records the highest number
    // handed out and not how many rows there are. X and A.10 are operands without a row. C has
    // IsType 1, which makes it a system row; the others have 1000.
    Exec("Insert Into ProgreFYHZ (GUIDA, GUIDB, Code, JSJC, IsType, Parent, DataID, SonCount, IsDel) Values "
         "('GA', 'NAV', 'A', 'A.1+A.3', 1000, :top, :a, 3, 0), "
         "('GA1', 'NAV', 'A.1', 'A.1.1', 1000, :a, :a || '00000001', 1, 0), "
         "('GA11', 'NAV', 'A.1.1', '', 1000, :a || '00000001', :a || '0000000100000001', 0, 0), "
         "('GA3', 'NAV', 'A.3', '', 1000, :a, :a || '00000003', 0, 0), "
         "('GB', 'NAV', 'B', 'A.1+X', 1000, :top, '0000000000000002', 0, 0), "
         "('GC', 'NAV', 'C', '(A+A.3)*B', 1, :top, '0000000000000003', 0, 0), "
         "('GD', 'NAV', 'D', 'A.10+A.1', 1000, :top, '0000000000000004', 0, 0)",
         {{"top", kTop}, {"a", kA}});
    // SID order keeps the rows as inserted, so D is the last one, which the append test relies on.
    fees_ = OpenQuery("Select * From ProgreFYHZ Where GUIDB = 'NAV' Order By SID");
    context_.NavBarGUIDA = QStringLiteral("NAV");
    context_.HTGUID = QStringLiteral("HT1");
    context_.Period = 2;
    context_.ProID = 1;
    context_.TableName = QStringLiteral("ProgreFYHZ");
  }
  // Finds the row by code among the rows the filter lets through, so a deleted row is visible here
  // only after the filter is switched off.
  QString Text(const char* code, const char* field) {
    const int row = fees_->FindRow("Code", QString::fromUtf8(code));
    EXPECT_GE(row, 0) << code;
    return row < 0 ? QString() : db::ValueToText(fees_->RowValue(row, fees_->FieldIndex(field)));
  }
  QString Current(const char* field) { return fees_->FieldByName(field).AsString(); }
  // Sets the current row, which is the parent or the row to delete for the functions under test.
  void GoTo(const char* code) { ASSERT_TRUE(fees_->Locate("Code", QString::fromUtf8(code))); }

  std::unique_ptr<db::Query> fees_;
  TFeeRowContext context_;
};

TEST_F(FeeSummaryRows, AChildTakesTheFirstFreeCodeAndJoinsItsParentsBase) {
  GoTo("A");
  context_.Name = QStringLiteral("新增费用");
  context_.ZFGroupID = QStringLiteral("G1");
  context_.ZFID = 7;
  const QString guid = AddFeeSummaryChildRow(*fees_, context_);

  // The free code between A.1 and A.3 is used, but it joins the end of the base.
  EXPECT_EQ(Text("A", "JSJC"), "A.1+A.3+A.2");
  const int row = fees_->FindRow("Code", "A.2");
  ASSERT_GE(row, 0);
  EXPECT_EQ(fees_->FindRow("GUIDA", guid), row);
  EXPECT_EQ(row, fees_->FindRow("Code", "A") + 1);  // right after its parent
  EXPECT_EQ(Text("A.2", "GUIDB"), "NAV");
  EXPECT_EQ(Text("A.2", "GUIDC"), "GA");
  EXPECT_EQ(Text("A.2", "GUIDE"), "HT1");
  EXPECT_EQ(Text("A.2", "Name"), "新增费用");
  EXPECT_EQ(Text("A.2", "Period"), "2");
  EXPECT_EQ(Text("A.2", "ProID"), "1");
  EXPECT_EQ(Text("A.2", "IsType"), "1000");
  EXPECT_EQ(Text("A.2", "ZFType"), "1");
  EXPECT_EQ(Text("A.2", "Tax"), "100");
  EXPECT_EQ(Text("A.2", "TaxLabel"), "100");
  EXPECT_EQ(Text("A.2", "ZFGroupID"), "G1");
  EXPECT_EQ(Text("A.2", "ZFID"), "7");
  // The tree key follows the highest child number handed out, which the parent row records.
  EXPECT_EQ(Text("A.2", "Parent"), kA);
  // Code and key are numbered apart: the code fills the gap at 2, while the key takes SonCount + 1
  // = 4 and so never reuses the key of an earlier child.
  EXPECT_EQ(Text("A.2", "DataID"), kA + "00000004");
  // Read from the table without a save in between: the counter is stored at once, although the new
  // row itself is still pending.
  EXPECT_EQ(Scalar("Select SonCount From ProgreFYHZ Where GUIDA = 'GA'").toInt(), 4);
  EXPECT_EQ(fees_->Filter(), " IsDel >=0");
  EXPECT_TRUE(fees_->Filtered());
}

TEST_F(FeeSummaryRows, AChildOfTheLastRowIsAppendedAndAnEmptyBaseBecomesItsCode) {
  GoTo("B");
  AddFeeSummaryChildRow(*fees_, context_);
  EXPECT_EQ(Text("B", "JSJC"), "A.1+X+B.1");
  EXPECT_EQ(Text("B.1", "Name"), "0");
  EXPECT_EQ(Text("B.1", "ZFGroupID"), "");

  GoTo("A.3");
  AddFeeSummaryChildRow(*fees_, context_);
  // An empty base takes the code alone, with no plus sign in front.
  EXPECT_EQ(Text("A.3", "JSJC"), "A.3.1");

  GoTo("D");
  ASSERT_EQ(fees_->RecNo(), fees_->RecordCount());
  AddFeeSummaryChildRow(*fees_, context_);
  // Row numbers of FindRow start at 0 and RecNo at 1, hence the - 1 for the last row.
  EXPECT_EQ(fees_->FindRow("Code", "D.1"), fees_->RecordCount() - 1);
  EXPECT_EQ(Text("D.1", "DataID"), "000000000000000400000001");
}

// Rows added since the last save are not in the table yet; keys handed out meanwhile must not meet
// theirs, or deleting one row would take the other with it.
TEST_F(FeeSummaryRows, RowsAddedBeforeASaveGetKeysOfTheirOwn) {
  GoTo("B");
  AddFeeSummaryRow(*fees_, context_);
  // The new row is the current one after the call, so Current reads its fields.
  const QString first = Current("DataID");
  AddFeeSummaryRow(*fees_, context_);
  const QString second = Current("DataID");
  EXPECT_EQ(first, kTop + "00000005");
  // D holds top-level number 4, so the first new row gets 5. The second must count that unsaved
  // row too, or both would get 5.
  EXPECT_EQ(second, kTop + "00000006");
  EXPECT_EQ(Current("Parent"), kTop);
  EXPECT_EQ(Current("IsType"), "1000");
  EXPECT_EQ(Current("IsDrf"), "1");
  EXPECT_EQ(Current("GUIDB"), "NAV");
  EXPECT_EQ(Current("GUIDE"), "HT1");
  EXPECT_EQ(Current("Period"), "2");
  EXPECT_EQ(Current("IsDel"), "0");
  EXPECT_EQ(Current("GUIDA").size(), 40);

  // A child of the unsaved row is keyed below it.
  fees_->Edit();
  // The row gets a code first, because the codes of its children are built from it.
  fees_->FieldByName("Code").SetAsString("N");
  fees_->Post();
  AddFeeSummaryChildRow(*fees_, context_);
  GoTo("N");
  AddFeeSummaryChildRow(*fees_, context_);
  EXPECT_EQ(Text("N.1", "DataID"), second + "00000001");
  // N is not in the table yet, so its next child number has to come from the dataset.
  EXPECT_EQ(Text("N.2", "DataID"), second + "00000002");
  EXPECT_EQ(Text("N", "JSJC"), "N.1+N.2");
}

TEST_F(FeeSummaryRows, DeletingARowTakesItsSubtreeAndTheirCodesOutOfEveryBase) {
  GoTo("A");
  ASSERT_TRUE(DeleteFeeSummaryRow(*fees_));

  EXPECT_EQ(fees_->Filter(), " IsDel >= 0");
  EXPECT_EQ(fees_->RecordCount(), 3);
  for (const char* code : {"A", "A.1", "A.1.1", "A.3"}) EXPECT_LT(fees_->FindRow("Code", code), 0) << code;
  EXPECT_EQ(Text("B", "JSJC"), "X");
  // From (A+A.3)*B both operands in the bracket go, and the empty bracket goes with its
  // multiplication sign; what is left must still be a valid formula.
  EXPECT_EQ(Text("C", "JSJC"), "B");
  EXPECT_EQ(Text("D", "JSJC"), "A.10");  // a longer code that merely starts like a deleted one stays
  // The deleted rows are still in the dataset with IsDel -1, so the next save can pass the
  // deletion on.
  fees_->SetFiltered(false);
  EXPECT_EQ(Text("A.1.1", "IsDel"), "-1");
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(FeeSummaryRows, SystemRowsAreNotDeleted) {
  GoTo("C");
  EXPECT_FALSE(DeleteFeeSummaryRow(*fees_));
  EXPECT_EQ(shown_, QStringList({"系统数据禁止删除。"}));
  EXPECT_EQ(Text("C", "IsDel"), "0");
  // The refusal comes before any edit, so the sheet does not count as changed.
  EXPECT_FALSE(fees_->UpdatesPending());
}

TEST_F(FeeSummaryRows, RemovingCodesLeavesTheCursorWhereItWas) {
  GoTo("B");
  // Only the formulas change; rows A.1 and B themselves stay, which is why B can still be the
  // current row.
  RemoveCodesFromFeeFormulas({"A.1", "B"}, *fees_);
  EXPECT_EQ(Current("Code"), "B");
  EXPECT_EQ(Text("B", "JSJC"), "X");
  EXPECT_EQ(Text("D", "JSJC"), "A.10");
  EXPECT_EQ(Text("A", "JSJC"), "A.3");
  RemoveCodesFromFeeFormulas({}, *fees_);
  EXPECT_EQ(Text("A", "JSJC"), "A.3");
}

TEST(FeeCodes, ALetterCodeIsALetterAndForLongerCodesADotAfterIt) {
  // Blanks around the code and lower case are accepted, and nothing has to follow the dot. A blank
  // text is invalid but brings no message, unlike a wrong one.
  const struct {
    const char* text;
    bool valid;
    bool told;
  } cases[] = {
      {"A", true, false},   {"A.1", true, false}, {" b.2 ", true, false}, {"Z.", true, false},
      {"1A", false, true},  {"AB", false, true},  {"甲.1", false, true},  {".1", false, true},
      {"", false, false},   {"   ", false, false},
  };
  for (const auto& c : cases) {
    QStringList shown;
    const TMessageBoxHook saved = SetMessageBoxHook([&](const QString& text, int) {
      shown << text;
      return 1;
    });
    EXPECT_EQ(ValidateLetterCode(QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_EQ(shown, c.told ? QStringList({"输入编码格式错误。"}) : QStringList()) << c.text;
    // The hook writes to the local list by reference, so the saved one must be back before that
    // list goes out of scope.
    SetMessageBoxHook(saved);
  }
}

TEST(FeeCodes, TextBetweenTwoMarks) {
  // The part runs from the first start mark to the first end mark after it: a[b]c] gives b. In ][x
  // the end mark comes too early and does not count.
  const struct {
    const char* text;
    const char* start;
    const char* end;
    bool found;
    const char* part;
  } cases[] = {
      {"[x]", "[", "]", true, "x"},         {"a[b]c]", "[", "]", true, "b"},
      {"<<名称>>", "<<", ">>", true, "名称"}, {"][x", "[", "]", false, ""},
      {"[x", "[", "]", false, ""},          {"x]", "[", "]", false, ""},
      {"[]", "[", "]", true, ""},
  };
  for (const auto& c : cases) {
    // Starts with other text to show that a failed search empties the output instead of leaving
    // it.
    QString part = QStringLiteral("stale");
    EXPECT_EQ(ExtractBetween(QString::fromUtf8(c.text), QString::fromUtf8(c.start), QString::fromUtf8(c.end), part),
              c.found)
        << c.text;
    EXPECT_EQ(part, QString::fromUtf8(c.part)) << c.text;
  }
}

}  // namespace
