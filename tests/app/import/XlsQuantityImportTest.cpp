// The spreadsheet quantity import: field maps, targets, matching over the chosen unit projects'
// sheets, the hand-over per target and the links of the match preview.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/import/uXlsQuantityImport.h"
#include "app/import/uImportJDGCLByXLSView.h"
#include "app/import/uBillMatchTree.h"
#include "platform/widgets/GridColumn.h"
#include "tests/app/import/SheetFixture.h"

namespace {

using import_test::N;
using import_test::T;
using import_test::WriteBook;

// The row counts from 0 while RecNo counts from 1, so callers pass RecNo() - 1 for the current
// record. The cursor is not moved.
QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

TEST(FieldMap, AMissingOrEmptyValueReadsTheTargetsOwnField) {
  // Parent has an empty value and Name is missing, so both fall back to their own names. The
  // lower-case child is found as Child, so case does not matter.
  const TFieldMap map("Key=GUIDC;Parent=;GCL=YSGCL;child=GUIDA");
  EXPECT_EQ(map.SourceOf("Key"), "GUIDC");
  EXPECT_EQ(map.SourceOf("Parent"), "Parent");
  EXPECT_EQ(map.SourceOf("Name"), "Name");
  EXPECT_EQ(map.SourceOf("Child"), "GUIDA");
}

// Sets up a project p with the unit projects u1 and u2, their bill items and measures, and a model
// with two stages. The tests then open sheets for u1 and follow the quantities through matching,
// linking and handing over.
class XlsQuantityImport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* f : {"GUIDC", "GUIDD", "GUIDA", "Name"}) tree_.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
    tree_.AddFieldDef("Leve", db::FieldType::Integer);
    tree_.CreateDataSet();
    for (const auto& [key, parent, foreign, name, leve] :
         {std::tuple{"p", "", "P", "项目", 1}, std::tuple{"u1", "p", "U1", "土建", 3}, std::tuple{"u2", "p", "U2", "安装", 3}}) {
      tree_.Append();
      tree_.FieldByName("GUIDC").SetAsString(key);
      tree_.FieldByName("GUIDD").SetAsString(parent);
      tree_.FieldByName("GUIDA").SetAsString(foreign);
      tree_.FieldByName("Name").SetAsString(QString::fromUtf8(name));
      tree_.FieldByName("Leve").SetAsInteger(leve);
      tree_.Post();
    }
    for (db::MemTable* t : {&items_, &measures_}) {
      for (const char* f : {"GUIDA", "GUIDB", "GUIDC", "GUIDD", "Code", "Name", "Unit"}) t->AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
      t->AddFieldDef("ProID", db::FieldType::Integer);
      t->CreateDataSet();
    }
    // s1 and s2 agree in code, name and unit, so sheet rows can be told apart for them by order
    // alone: the first matching row goes to s1, the second to s2.
    Item(items_, "s1", "U1", "A1", "挖土", "m3");
    Item(items_, "s2", "U1", "A1", "挖土", "m3");
    Item(items_, "h", "U1", "", "土石方工程", "", 0);
    Item(items_, "x", "U1", "", "说明", "", 5);
    Item(items_, "s3", "U2", "A1", "挖土", "m3");
    Item(measures_, "c1", "U1", "M1", "脚手架", "项");
    // The stages must be set before the bills are loaded, because loading creates one JD_ field
    // for each stage name.
    model_.SetStages({"J1=一期", "J2=二期"});
    // The tree's Foreignkey is read from GUIDA and that of the bills from GUIDB. Both hold values
    // such as U1, which ties an item to its unit project.
    model_.SetFieldMap(tree_, "Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDA");
    const QString map = "Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=YSGCL;Child=GUIDA";
    model_.LoadFBFXBills(items_, map);
    model_.LoadCSXMBills(measures_, map);
  }

  static void Item(db::MemTable& t, const char* key, const char* unit, const char* code, const char* name, const char* uom,
                   int proID = 1) {
    t.Append();
    t.FieldByName("GUIDA").SetAsString(QStringLiteral("G-") + key);
    t.FieldByName("GUIDC").SetAsString(key);
    t.FieldByName("GUIDB").SetAsString(unit);
    t.FieldByName("Code").SetAsString(code);
    t.FieldByName("Name").SetAsString(QString::fromUtf8(name));
    t.FieldByName("Unit").SetAsString(uom);
    t.FieldByName("ProID").SetAsInteger(proID);
    t.Post();
  }

  // Ticks u1, opens a sheet for its side and chooses the import columns (0: none) of 一期 and 二期.
  TExcelBook* OpenSide(int part, const std::vector<std::vector<QVariant>>& rows, int first, int second) {
    // Ticks are taken once. After that the table carries a filter, so a second call for the other
    // side keeps the chosen unit and the sheet already opened for it.
    if (model_.TBSourceGCS.Filter().isEmpty()) EXPECT_EQ(model_.TakeTicks({{"u1", true}, {"p", true}}), "");
    // UnitOfCurrentRow depends on the cursor, so u1 has to be located first.
    EXPECT_TRUE(model_.TBSourceGCS.Locate("Key", "u1"));
    TSelUnitPro* unit = model_.UnitOfCurrentRow();
    EXPECT_TRUE(unit);
    TUnitProject& side = part == 0 ? unit->FBFX : unit->CSXM;
    QString error;
    // The counter gives each workbook its own file name, so a second sheet does not overwrite the
    // first.
    EXPECT_TRUE(side.AddExcel(WriteBook(dir_.filePath(QStringLiteral("%1.xls").arg(++books_)), {{"S", rows}}), error));
    TExcelBook* book = side.CurBook();
    // The import table has one row per stage in the order they were set, so the first row is 一期
    // and the next 二期. Columns count from 1: after code, name and unit, the first quantity is
    // column 4.
    book->TBImportJD.First();
    TExcelBook::ChooseColumn(book->TBImportJD, first);
    book->TBImportJD.Next();
    TExcelBook::ChooseColumn(book->TBImportJD, second);
    return book;
  }

  QTemporaryDir dir_;
  int books_ = 0;
  db::MemTable tree_, items_, measures_;
  // Declared after the tables it is loaded from, so it is destroyed before them.
  TXlsQuantityImport model_;
};

TEST_F(XlsQuantityImport, BillsAreLoadedThroughTheMapAndCountedUpTheTree) {
  // s1, s2, h and s3 remain; x has ProID 5 and is dropped.
  EXPECT_EQ(model_.TBFBFXSourceQD.RecordCount(), 4) << "rows whose own ProID is above 1 are left out";
  EXPECT_TRUE(model_.TBFBFXSourceQD.FindField("JD_一期"));
  EXPECT_TRUE(model_.TBCSXMSourceQD.FindField("JD_二期"));
  EXPECT_EQ(Text(model_.TBFBFXSourceQD, 0, "Key"), "s1");
  EXPECT_EQ(Text(model_.TBFBFXSourceQD, 0, "GUIDA"), "G-s1");
  EXPECT_EQ(Text(model_.TBFBFXSourceQD, 0, "Child"), "") << "Child is read from no map";
  // An empty text means the ticks were accepted; any other text is the message for the user.
  EXPECT_EQ(model_.TakeTicks({}), "请选择单位工程");
  EXPECT_EQ(model_.TakeTicks({{"u1", true}, {"p", true}}), "");
  EXPECT_EQ(model_.TBSourceGCS.RecordCount(), 2) << "restricted to the chosen rows";
  // The project row adds up both units: s1, s2 and s3 give 3, even though u2 is not ticked. The
  // heading h is loaded but not counted.
  EXPECT_EQ(Text(model_.TBSourceGCS, 0, "FBFXQDCount") + "/" + Text(model_.TBSourceGCS, 0, "CSXMQDCount"), "3/1");
  EXPECT_EQ(Text(model_.TBSourceGCS, 1, "FBFXQDCount"), "2");
  EXPECT_EQ(model_.UnitOfRow(0), nullptr) << "the project row is no unit project";
}

TEST_F(XlsQuantityImport, EachTargetIsHandedOverWithItsOwnQuantities) {
  // Two equal rows are given for the two equal items, and the second leaves its 二期 cell empty.
  OpenSide(0, {{T("项目编码"), T("名称"), T("单位"), T("一期"), T("二期")}, {T("A1"), T("挖土"), T("m3"), N(1), N(10)},
               {T("A1"), T("挖土"), T("m3"), N(2), QVariant()}},
           4, 5);
  OpenSide(1, {{T("项目编码"), T("名称"), T("单位"), T("一期")}, {T("M1"), T("脚手架"), T("项"), N(3)}}, 4, 0);
  QString error;
  ASSERT_TRUE(model_.MatchAll(error)) << error.toStdString();
  EXPECT_EQ(Text(model_.TBSourceGCS, 0, "FBFXMatchCount") + "/" + Text(model_.TBSourceGCS, 0, "CSXMMatchCount"), "2/1")
      << "counted on the project row too";
  QStringList calls;
  model_.OnBeforeComplete = [&] { calls << "before"; };
  model_.OnAfterComplete = [&] { calls << "after"; };
  // Called once per target with the rows of both sides. Each call is flattened into text, so one
  // comparison covers order, targets and quantities.
  model_.OnCompletes = [&](db::DataSet& fbfx, db::DataSet& csxm, const QString& key, int mode, int skip) {
    QStringList rows;
    for (db::DataSet* t : {&fbfx, &csxm})
      for (int r = 0; r < t->RecordCount(); ++r) rows << Text(*t, r, "Parent") + "=" + Text(*t, r, "GCL");
    calls << key + "(" + rows.join(',') + ")" + QString::number(mode) + QString::number(skip);
    return true;
  };
  model_.HandOver(0, 1);
  // The empty 二期 cell of the second row hands over 0.
  EXPECT_EQ(calls, (QStringList{"before", "J1(s1=1,s2=2,c1=3)01", "after", "J2(s1=10,s2=0)01", "after"}));

  calls.clear();
  // With OnCompletes cleared, the hand-over falls back to OnComplete, which is called separately
  // for each side, with kind 0 for items and 1 for measures.
  model_.OnCompletes = nullptr;
  model_.OnComplete = [&](db::DataSet& rows, const QString& kind, int skip) {
    calls << kind + ":" + QString::number(rows.RecordCount()) + ":" + QString::number(skip);
    return true;
  };
  model_.HandOver(-1, 0);
  // For the second target the measure side has no rows but is still reported, as 1:0:0.
  EXPECT_EQ(calls, (QStringList{"before", "0:2:0", "1:1:0", "after", "0:2:0", "1:0:0", "after"}));
}

TEST_F(XlsQuantityImport, ATargetWithoutAnyColumnIsNotHandedOver) {
  // Column 0 leaves 一期 unchosen and column 4 goes to 二期, so J1 has no column on either side and is
  // passed over.
  OpenSide(0, {{T("项目编码"), T("名称"), T("单位"), T("二期")}, {T("A1"), T("挖土"), T("m3"), N(1)}}, 0, 4);
  QString error;
  ASSERT_TRUE(model_.MatchAll(error)) << error.toStdString();
  QStringList keys;
  model_.OnCompletes = [&](db::DataSet&, db::DataSet&, const QString& key, int, int) {
    keys << key;
    return true;
  };
  model_.HandOver(-1, 0);
  EXPECT_EQ(keys, QStringList{"J2"});
}

TEST_F(XlsQuantityImport, MatchingNeedsASheetAndRightColumnChoices) {
  QString error;
  EXPECT_FALSE(model_.MatchAll(error));
  EXPECT_EQ(error, "未打开任何Excel文件!");
  // A sheet is open now, so matching gets past the first check and stops at the missing code
  // column.
  OpenSide(0, {{T("x"), T("y")}}, 0, 0);
  EXPECT_FALSE(model_.MatchAll(error));
  EXPECT_EQ(error, "请选择 【项目编码】 的匹配列");
}

TEST_F(XlsQuantityImport, StageNamesAreAnyTextAfterTheirKey) {
  // Stage names end up in field names, so quotes, brackets and text that looks like SQL must be
  // kept literally. The bills are loaded again because their fields still carry the names from
  // SetUp.
  model_.SetStages({"J1=一期' Or 1=1 --", "J2=[二期] (b)"});
  const QString map = "Key=GUIDC;Parent=GUIDD;Foreignkey=GUIDB;GCL=YSGCL;Child=GUIDA";
  model_.LoadFBFXBills(items_, map);
  model_.LoadCSXMBills(measures_, map);
  EXPECT_TRUE(model_.TBFBFXSourceQD.FindField("JD_一期' Or 1=1 --"));
  // The sheet's titles differ from the stage names, which does no harm because the columns are
  // chosen by number. The B9 row matches no item and stays free for the link below.
  OpenSide(0, {{T("项目编码"), T("名称"), T("单位"), T("一期"), T("二期")}, {T("A1"), T("挖土"), T("m3"), N(1), N(10)},
               {T("B9"), T("别的"), T("m3"), N(7), N(70)}},
           4, 5);
  QString error;
  ASSERT_TRUE(model_.MatchAll(error)) << error.toStdString();
  QStringList calls;
  model_.OnCompletes = [&](db::DataSet& fbfx, db::DataSet&, const QString& key, int, int) {
    for (int r = 0; r < fbfx.RecordCount(); ++r) calls << key + ":" + Text(fbfx, r, "Parent") + "=" + Text(fbfx, r, "GCL");
    return true;
  };
  model_.HandOver(0, 1);
  // The one A1 row goes to s1. s2 finds no row and is therefore not handed over.
  EXPECT_EQ(calls, (QStringList{"J1:s1=1", "J2:s1=10"}));
  // A link by hand copies the quantities of both names.
  ASSERT_TRUE(model_.TBSourceGCS.Locate("Key", "u1"));
  // Follows the current unit row, so u1 is located just before.
  model_.ShowUnitBills();
  db::MemTable& bills = model_.TBFBFXSourceQD;
  ASSERT_TRUE(bills.Locate("Key", "s1"));
  // Returns the free sheet rows for the current bill item, or null. The cursor in that table
  // decides which row LinkSheetRow takes, so it has to be placed between the two calls.
  db::MemTable* rows = model_.BeginSheetLink(0);
  ASSERT_TRUE(rows && rows->Locate("Name", "别的"));
  model_.LinkSheetRow(0);
  model_.EndSheetLink(0);
  EXPECT_EQ(Text(bills, bills.RecNo() - 1, "JD_一期' Or 1=1 --") + "/" + Text(bills, bills.RecNo() - 1, "JD_[二期] (b)"),
            "7/70");
  // The preview shows them under their whole names.
  TfmImportJDGCLByXLSView view(model_);
  // The field keeps its JD_ prefix, while the caption shows the stage name without it.
  const widgets::GridColumn* shown = view.BillTrees[0]->ColumnByFieldName("JD_一期' Or 1=1 --");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->Caption(), "一期' Or 1=1 --");
}

TEST_F(XlsQuantityImport, PreviewLinksMoveSheetRowsAndCountsAtOnce) {
  // The A1 row is matched to s1. The other two fit no item and remain for linking by hand.
  OpenSide(0, {{T("项目编码"), T("名称"), T("单位"), T("一期")}, {T("A1"), T("挖土"), T("m3"), N(1)},
               {T("B9"), T("别的"), T("m3"), N(5)}, {T("C9"), T("另一"), T("m3"), N(6)}},
           4, 0);
  QString error;
  ASSERT_TRUE(model_.MatchAll(error));
  ASSERT_TRUE(model_.TBSourceGCS.Locate("Key", "u1"));
  model_.ShowUnitBills();
  db::MemTable& bills = model_.TBFBFXSourceQD;
  ASSERT_TRUE(bills.Locate("Key", "s1"));
  EXPECT_TRUE(model_.HasSheetMatch(0));
  // 二期 has no column in this sheet and is therefore not listed.
  EXPECT_EQ(model_.ImportColumnsInUse(0), (QList<std::pair<QString, QString>>{{"JD_一期", "一期"}}));
  // Asks for the free rows anew each time, so a list taken after a link shows its effect at once.
  auto candidates = [&] {
    db::MemTable* rows = model_.BeginSheetLink(0);
    QStringList names;
    for (int r = 0; rows && r < rows->RecordCount(); ++r) names << Text(*rows, r, "Name");
    return names;
  };
  // The title row is staged too and is free.
  EXPECT_EQ(candidates(), (QStringList{"名称", "别的", "另一"})) << "never a row taken by another item";
  db::MemTable* rows = model_.BeginSheetLink(0);
  ASSERT_TRUE(rows->Locate("Name", "别的"));
  model_.LinkSheetRow(0);
  // s1 had 1 from its matched row and takes 5 from the newly linked one; the quantity is replaced,
  // not added.
  EXPECT_EQ(Text(bills, bills.RecNo() - 1, "JD_一期"), "5");
  EXPECT_EQ(candidates(), (QStringList{"名称", "挖土", "另一"})) << "the former row is free again";
  model_.EndSheetLink(0);
  EXPECT_EQ(Text(model_.TBSourceGCS, model_.TBSourceGCS.RecNo() - 1, "FBFXMatchCount"), "1") << "reused, not added";

  ASSERT_TRUE(bills.Locate("Key", "s2"));
  // The sheet had a single A1 row, which went to s1, so s2 starts without a match and its link
  // raises the count.
  EXPECT_FALSE(model_.HasSheetMatch(0));
  rows = model_.BeginSheetLink(0);
  ASSERT_TRUE(rows->Locate("Name", "另一"));
  model_.LinkSheetRow(0);
  model_.EndSheetLink(0);
  // Without the filter, rows 0 and 1 are the project and u1. The expected 22 is their two counts
  // of 2 written side by side.
  model_.TBSourceGCS.SetFiltered(false);
  EXPECT_EQ(Text(model_.TBSourceGCS, 0, "FBFXMatchCount") + Text(model_.TBSourceGCS, 1, "FBFXMatchCount"), "22")
      << "up the whole path";
  model_.TBSourceGCS.SetFiltered(true);
  // The unit and its bills are selected again after the filter change, so that s1 is the current
  // item when the link is removed.
  ASSERT_TRUE(model_.TBSourceGCS.Locate("Key", "u1"));
  model_.ShowUnitBills();
  ASSERT_TRUE(bills.Locate("Key", "s1"));
  // Removing the link empties the quantity instead of setting it to 0 and lowers the count on u1
  // and on the project, from 2 to 1 each.
  model_.UnlinkSheetRow(0);
  EXPECT_EQ(Text(bills, bills.RecNo() - 1, "JD_一期"), "");
  EXPECT_FALSE(model_.HasSheetMatch(0));
  model_.TBSourceGCS.SetFiltered(false);
  EXPECT_EQ(Text(model_.TBSourceGCS, 0, "FBFXMatchCount") + Text(model_.TBSourceGCS, 1, "FBFXMatchCount"), "11");
}

}  // namespace
