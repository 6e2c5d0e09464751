// The read modes that hand a pricing project's bill to the contract and settlement windows:
// data sets and memory tables filled with the columns they have, and loaded grids by unit project.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <QTemporaryDir>

#include "app/import/uBillGridLoader.h"
#include "app/import/uGCFXProject.h"
#include "app/import/uMeasureGridLoader.h"
#include "app/shell/uShowProgress.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "tests/app/tools/ProjectDbTestUtil.h"

namespace {

using import_test::SmallProject;

// A memory table of the columns, all read back as one text per row.
struct Table {
  db::MemTable data;
  QStringList columns;

  // The list order becomes both the field order and the order of values in Rows(). The definitions
  // must be added before CreateDataSet, which builds the table from them.
  explicit Table(const QList<QPair<QString, db::FieldType>>& fields) {
    for (const auto& [name, type] : fields) {
      data.AddFieldDef(name, type);
      columns << name;
    }
    data.CreateDataSet();
  }
  // Walks the table's own cursor and leaves it at the end. An empty table gives an empty list, so
  // the same call also serves to check that nothing was written.
  QStringList Rows() {
    QStringList rows;
    for (data.First(); !data.Eof(); data.Next()) {
      QStringList values;
      for (const QString& c : columns) values << data.FieldByName(c).AsString();
      rows << values.join(QLatin1Char('|'));
    }
    return rows;
  }
};

// Writes the small project into a temporary folder for each test and points reader_ at it. Tests
// that change or damage the project write their own copy and use their own readers.
class PricingProjectReadModes : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override {
    CreateProjectFromTemplate();
    // A failed ASSERT in SetUp keeps the test body from running, so no test reads a half-written
    // project.
    ASSERT_TRUE(files_.isValid());
    ASSERT_TRUE(SmallProject().Write(files_.path()));
    // This key is what the HTGUID column of the expected rows holds.
    reader_.SetContractKey(QStringLiteral("HT-9"));
    reader_.SetUnpackFolder(files_.path());
  }

  QTemporaryDir files_;
  TGCFXProject reader_;
};

using T = db::FieldType;

TEST_F(PricingProjectReadModes, TreeAndBillDataSetsTakeTheColumnsTheyHave) {
  Table tree({{"AUTOID", T::Integer}, {"PID", T::Integer}, {"DataID", T::Text}, {"Leve", T::Integer}, {"Name", T::Text},
              {"HTGUID", T::Text}});
  Table bill({{"AUTOID", T::Integer}, {"DataID", T::Text}, {"Name", T::Text}, {"ProID", T::Integer}, {"ColorID", T::Integer},
              {"QDType", T::Text}, {"YSGCL", T::Float}, {"PID", T::Integer}, {"HTGUID", T::Text}});
  ASSERT_TRUE(reader_.ReadDataB(tree.data, bill.data));
  // DataID gains eight digits per level, so 7 has sixteen digits, level 2 and parent 5. Rows come
  // in tree order, not by AUTOID: 9 precedes 8 and 7 precedes 6.
  EXPECT_EQ(tree.Rows(), (QStringList{"5|-1|00000001|1|综合楼工程|HT-9", "7|5|0000000100000001|2|一号楼|HT-9",
                                      "9|7|000000010000000100000001|3|建筑|HT-9", "8|7|000000010000000100000002|3|安装|HT-9",
                                      "6|5|0000000100000002|2|二号楼|HT-9", "4|6|000000010000000200000001|3|装饰|HT-9"}));
  // Headings and bill items of the bill, then of the measures (QDType 2 total-price, 3 unit-price);
  // quotas, resources and rows folded or read as quotas stay out.
  EXPECT_EQ(bill.Rows(), (QStringList{"2|00000001|土石方工程|0|0|1|0|-1|HT-9", "3|0000000100000001|挖土方|1|1|1|10|2|HT-9",
                                      "2|00000001|一、总价措施项目|0|0|2|0|0|HT-9",
                                      "3|0000000100000001|安全文明施工费|1|1|2|1|2|HT-9",
                                      "5|0000000100000002|夜间施工|1|1|2|1|2|HT-9",
                                      "7|00000002|二、单价措施项目|0|0|3|0|0|HT-9",
                                      "8|0000000200000001|脚手架|1|1|3|100|7|HT-9", "12|0000000200000002|小节|0|0|3|0|7|HT-9",
                                      "13|000000020000000200000001|其他|1|1|3|1|12|HT-9"}));
  // The read consumed the nodes.
  EXPECT_TRUE(reader_.NodeIds().isEmpty());
  // Node 9 is the unit project whose rows were just read, so nodes have to be looked up before the
  // read, not after it.
  EXPECT_EQ(reader_.Node(9), nullptr);
}

TEST_F(PricingProjectReadModes, AMeasureRowOutsideBothClassesIsStillAMeasureRow) {
  // A top-level division without a class marker, a fee row and a bill item under it: class 0.
  import_test::PricingProjectBuilder project = SmallProject();
  // The first number is the row, the second its parent (-1 for none), the third its kind. In the
  // rows expected below, kind 5 gives ProID 0, kind 1 gives -1 and kind 4 gives 1.
  project.Node(9).Grids[23].Rows << import_test::BillRow(15, -1, 5, {"", "其他措施", "", "", "", "", ""})
                                 << import_test::BillRow(16, 15, 1, {"", "说明", "", "", "", "", ""})
                                 << import_test::BillRow(17, 15, 4, {"011799001", "无类措施", "项", "1", "", "", ""});
  QTemporaryDir folder;
  ASSERT_TRUE(project.Write(folder.path()));
  TGCFXProject reader;
  reader.SetUnpackFolder(folder.path());
  Table tree({{"Name", T::Text}});
  Table bill({{"Name", T::Text}, {"ProID", T::Integer}, {"ColorID", T::Integer}, {"QDType", T::Text}});
  ASSERT_TRUE(reader.ReadDataB(tree.data, bill.data));
  // Measures follow the bill and the new rows close their grid, so they are the last three. Class
  // 0 gives QDType 1, the value the bill's own rows carry, so QDType alone does not tell the two
  // apart.
  EXPECT_EQ(bill.Rows().mid(bill.Rows().size() - 3), (QStringList{"其他措施|0|0|1", "说明|-1|0|1", "无类措施|1|1|1"}));
  // The quantity tables take measure items of the two classes only.
  const QList<QPair<QString, db::FieldType>> fields = {{"Name", T::Text}};
  Table bills(fields), totalPrice(fields), unitPrice(fields);
  // A fresh reader is needed because the first one gave up its nodes in ReadDataB.
  TGCFXProject tables;
  tables.SetUnpackFolder(folder.path());
  ASSERT_TRUE(tables.ReadDataC(bills.data, totalPrice.data, unitPrice.data));
  EXPECT_FALSE(totalPrice.Rows().contains(QStringLiteral("无类措施")));
  EXPECT_FALSE(unitPrice.Rows().contains(QStringLiteral("无类措施")));
  // The four are the two total-price and two unit-price items the small project already had, so
  // neither the heading nor the fee row got in either.
  EXPECT_EQ(totalPrice.Rows().size() + unitPrice.Rows().size(), 4);
}

TEST_F(PricingProjectReadModes, QuantityTablesTakeOnlyBillItemsByMeasureKind) {
  const QList<QPair<QString, db::FieldType>> fields = {{"Code", T::Text}, {"Name", T::Text}, {"ProID", T::Integer},
                                                       {"GCL", T::Float},  {"JdPath", T::Text}, {"IsApply", T::Integer}};
  Table bills(fields), totalPrice(fields), unitPrice(fields);
  ASSERT_TRUE(reader_.ReadDataC(bills.data, totalPrice.data, unitPrice.data));
  // JdPath joins the names of the single item and the unit project and leaves out the root
  // project. The heading 土石方工程 has no row here.
  EXPECT_EQ(bills.Rows(), QStringList{"010101001|挖土方|1|10|一号楼\\建筑|0"});
  EXPECT_EQ(totalPrice.Rows(), (QStringList{"011707001|安全文明施工费|1|1|一号楼\\建筑|0", "011707002|夜间施工|1|1|一号楼\\建筑|0"}));
  // 其他 has an empty code and is still taken, while the heading 小节 is not: the kind of row decides,
  // not the code.
  EXPECT_EQ(unitPrice.Rows(), (QStringList{"011701001|脚手架|1|100|一号楼\\建筑|0", "|其他|1|1|一号楼\\建筑|0"}));
}

TEST_F(PricingProjectReadModes, UnitGridsAreHandedOverByFileIdWithTheirRows) {
  TUnitBillGrids bills;
  TUnitMeasureGrids measures;
  ASSERT_TRUE(reader_.ReadDataD(bills, measures));
  // The counts are asserted first because the lines below dereference the loaders stored under the
  // key.
  ASSERT_EQ(bills.count(9), 1u);
  ASSERT_EQ(measures.count(9), 1u);
  // Records are keyed by row number. value() gives a default record for a missing row, so a lost
  // row shows up as a failed comparison and not as a crash.
  EXPECT_EQ(bills.at(9)->Records().value(3).Text("Code"), "010101001");
  EXPECT_EQ(measures.at(9)->Records().value(8).Text("Code"), "011701001");
  EXPECT_EQ(measures.at(9)->Records().value(8).CSType, 2);
  // Unit projects with empty grids still get their loaders.
  EXPECT_TRUE(bills.at(8)->Records().isEmpty());
  // Nothing was written.
  EXPECT_EQ(Scalar("SELECT count(*) FROM CJZDWFBFX").toInt(), 0);
}

TEST_F(PricingProjectReadModes, TheGaugeIsSizedByTheSingleItemsAndUnitProjectsAndRunsToItsEnd) {
  // The project of the fixture: six nodes, of them two single items and three unit projects.
  Table tree({{"Name", T::Text}}), bill({{"Name", T::Text}}), third({{"Name", T::Text}});
  // The import's maximum comes to 2 + 21 + 15 = 38, that of the other two modes to 6 + 6 + 1 = 13.
  // The last two modes share the tables, whose rows are not checked here.
  const struct {
    const char* mode;
    std::function<bool(TGCFXProject&)> read;
    int maximum;
  } cases[] = {
      {"import", [](TGCFXProject& r) { return r.ReadData(); }, 2 + 7 * 3 + 15},
      {"data sets", [&](TGCFXProject& r) { return r.ReadDataB(tree.data, bill.data); }, 6 + 2 * 3 + 1},
      {"tables", [&](TGCFXProject& r) { return r.ReadDataC(tree.data, bill.data, third.data); }, 6 + 2 * 3 + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    TGCFXProject reader;
    reader.SetContractKey(QStringLiteral("HT-9"));
    reader.SetUnpackFolder(files_.path());
    ASSERT_TRUE(c.read(reader));
    const TfmShowProgress* gauge = ShowProgressForm();
    EXPECT_EQ(gauge->Maximum(), c.maximum);
    // The gauge must reach nine tenths, compared in whole numbers: at least 35 of 38, or 12 of 13.
    EXPECT_GE(gauge->Position() * 10, gauge->Maximum() * 9);
    EXPECT_EQ(gauge->Label(), QStringLiteral("正在解析数据，请稍后……"));
  }
}

TEST_F(PricingProjectReadModes, AProjectThatCannotBeReadAnswersFalseInEveryMode) {
  for (const char* member : {"Audit", "1/Tree", "1/SysData"}) {
    SCOPED_TRACE(member);
    QTemporaryDir folder;
    ASSERT_TRUE(SmallProject().Write(folder.path()));
    // The removal is asserted so that a wrong member name fails here and not as a puzzling read
    // result.
    ASSERT_TRUE(QFile::remove(folder.path() + QLatin1Char('/') + QString::fromLatin1(member)));
    Table tree({{"Name", T::Text}}), bill({{"Name", T::Text}}), third({{"Name", T::Text}});
    TUnitBillGrids bills;
    TUnitMeasureGrids measures;
    TGCFXProject b, c, d;
    for (TGCFXProject* reader : {&b, &c, &d}) reader->SetUnpackFolder(folder.path());
    EXPECT_FALSE(b.ReadDataB(tree.data, bill.data));
    EXPECT_FALSE(c.ReadDataC(tree.data, bill.data, third.data));
    EXPECT_FALSE(d.ReadDataD(bills, measures));
    // A failed read must leave the caller's tables as empty as they were, with no rows from the
    // part read before the failure.
    EXPECT_TRUE(tree.Rows().isEmpty());
    EXPECT_TRUE(bill.Rows().isEmpty());
    EXPECT_TRUE(bills.empty());
  }
}

TEST_F(PricingProjectReadModes, AMissingBillOrMeasureGridStopsEveryModeWithOneMessageNamingIt) {
  // Members are named by node and grid. Node 8 has empty grids, yet its 3003 file must exist: an
  // empty grid is accepted, a missing one is not.
  for (const char* member : {"1/8/3003", "1/4/3004", "1/5/1005"}) {
    SCOPED_TRACE(member);
    QTemporaryDir folder;
    ASSERT_TRUE(SmallProject().Write(folder.path()));
    ASSERT_TRUE(QFile::remove(folder.path() + QLatin1Char('/') + QString::fromLatin1(member)));
    // The windows read only the unit projects' bill-item and measure grids.
    const bool read = QString::fromLatin1(member).endsWith(QStringLiteral("1005"));
    Table tree({{"Name", T::Text}}), bill({{"Name", T::Text}}), third({{"Name", T::Text}});
    TUnitBillGrids bills;
    TUnitMeasureGrids measures;
    TGCFXProject b, c, d;
    for (TGCFXProject* reader : {&b, &c, &d}) reader->SetUnpackFolder(folder.path());
    // Messages pile up in shown_, so it is cleared for each member to make the count below hold
    // for this one alone.
    shown_.clear();
    EXPECT_EQ(b.ReadDataB(tree.data, bill.data), read);
    EXPECT_EQ(c.ReadDataC(tree.data, bill.data, third.data), read);
    EXPECT_EQ(d.ReadDataD(bills, measures), read);
    if (read) {
      EXPECT_TRUE(shown_.empty());
      continue;
    }
    EXPECT_TRUE(tree.Rows().isEmpty());
    EXPECT_TRUE(bill.Rows().isEmpty());
    EXPECT_TRUE(third.Rows().isEmpty());
    EXPECT_TRUE(bills.empty());
    // Three boxes for three readers: each mode stops at the missing grid and reports it once.
    ASSERT_EQ(shown_.size(), 3u);
    for (const auto& box : shown_) EXPECT_EQ(box.text, QStringLiteral("没有找到对应的文件\r") + QString::fromLatin1(member));
  }
}

}  // namespace
