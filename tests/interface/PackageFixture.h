/*
 * Builds in memory the pricing projects that the package tests convert. Rows are made from maps of
 * field number to text, gathered into grids, and hung on the builder's nodes under their GridKind;
 * PackageProject joins it all and returns the builder by value, so a test can still change or
 * remove nodes and grids before writing it out. Parents are given by row number inside a grid and
 * by node id inside the project, with -1 for a row without a parent. The amounts are typed in, not
 * calculated, and the expectations in PackageTest.cpp rest on them, so a changed value has to be
 * changed there as well.
 */
#pragma once
// Pricing projects for the package tests, made with the import tests' builder: a construction
// project with two single projects and three unit projects, one of them fully priced (bill items
// with quotas and resources, measures, other items, claims, materials, fees).
#include <QDir>
#include <QString>
#include <QStringList>

#include "tests/app/import/PricingProjectBuilder.h"

namespace qvjsjktest {

using import_test::BillGrid;
using import_test::BillRow;
using import_test::PlainGrid;
using import_test::PlainRow;
using import_test::PricingProjectBuilder;
using import_test::TreeRow;

// Grid kinds of the builder (grid file number minus its base).
enum GridKind {
  kInfo = 0, kNotes = 1, kPrograms = 2, kBidSummary = 4, kProjectOthers = 5, kReview = 9, kProvisional = 14,
  kSingleInfo = 15, kUnitInfo = 20, kBill = 22, kMeasures = 23, kOthers = 24, kClaims = 25, kMaterials = 26,
  kFees = 29
};

// A grid snapshot text as the pricing program keeps one in a cell: base kind, one definition per
// field 1..n, one fixed row.
inline QString SnapshotText(const QList<QStringList>& rows, int fields = 5) {
  // Writes the length in UTF-16 units, a bar and the text. The length alone marks the end, so a
  // text may hold a bar itself: 标题|0 is written as 4|标题|0.
  const auto sized = [](const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; };
  QString text = sized(QStringLiteral("程序")) + QStringLiteral("0|0|-1|-1|") + QString::number(fields) + QLatin1Char('|');
  // Nothing separates the sized name from the numbers after it. For field 2 this appends 2|列2 and
  // then 2|2|0|, giving 2|列22|2|0|.
  for (int f = 1; f <= fields; ++f) text += sized(QStringLiteral("列%1").arg(f)) + QStringLiteral("%1|%2|0|").arg(f).arg(f);
  // The row count includes the fixed row, so one data row gives 2|2|1|. The second number is the
  // column count and must match the number of rounds in the next loop.
  text += QStringLiteral("%1|2|1|").arg(rows.size() + 1);
  for (int c = 0; c < 2; ++c) text += sized(QStringLiteral("标题|%1").arg(c)) + sized(QStringLiteral("n")) + QStringLiteral("0|1|0|0|");
  for (const QStringList& row : rows) {
    text += QStringLiteral("22|22|0|0|-1|");
    // A row with fewer texts than fields is filled up, because value() returns an empty text past
    // the end and that is written as 0|. Each row therefore has the same number of cells.
    for (int f = 0; f < fields; ++f) text += sized(row.value(f));
  }
  return text;
}

// A unit needs the grid to be there even when it has no rows: one package test removes the claims
// grid and expects the conversion to fail.
inline gcfx::GridFile EmptyBillGrid() { return BillGrid({3, 4}, {}); }

// 36 cells of a material-table row from the given fields.
inline gcfx::GridRow MaterialRow(int rowNo, const QMap<int, QString>& fields) {
  QStringList cells;
  // Fields count from 1 and cells from 0, so field 7 lands in cells[6]. Fields missing from the
  // map become empty cells, which keeps the later ones in place.
  for (int f = 1; f <= 36; ++f) cells << fields.value(f);
  return PlainRow(rowNo, cells);
}

// Priced writes its cells in this order and each grid below passes the same list to BillGrid, so
// the two agree by position: field 2001 is cells[4]. A field that is not listed here is dropped
// without notice when a row names it.
inline const QList<int> kPricedFields = {3, 4, 5, 8, 2001, 2004, 2008, 36, 20, 9, 17, 30, 28, 19, 32, 34, 6, 12, 42, 2002, 2003, 38};

// A bill row by field.
inline gcfx::GridRow Priced(int rowNo, int parentRow, int type, const QMap<int, QString>& fields,
                            const QString& dbName = QString(), const QString& zyName = QString(),
                            const QString& oldCode = QString()) {
  QStringList cells;
  for (int field : kPricedFields) cells << fields.value(field);
  gcfx::GridRow row = BillRow(rowNo, parentRow, type, cells, dbName, zyName);
  // The old code is set on the finished row. C001 ties the steel row of the bill to the material
  // row of PackageProject.
  row.OldBh = oldCode;
  return row;
}

inline gcfx::GridFile PricedBillGrid() {
  const QString labour = SnapshotText({{"A", "定额人工费", "分部分项定额人工费*费率", "12%", "2.5"}});
  // Row 2 carries the labour snapshot in field 20, from which the package takes the rate 12 and
  // the price 2.5. The resource rows hold a consumption in field 19 and a total in brackets in
  // field 2001: with the quota's quantity 10, 0.05 gives [0.5] and 0.3 gives [3].
  return BillGrid(kPricedFields, {
      Priced(1, -1, 5, {{3, "0101"}, {4, "土石方工程"}}),
      Priced(2, 1, 4, {{3, "010101001*"}, {4, "挖土方"}, {5, "m3"}, {8, "50"}, {2001, "10"}, {2004, "500"}, {36, "150"},
                       {30, "土质：一类"}, {28, "挖土"}, {20, labour}}, "XM_N3QD"),
      Priced(3, 2, 3, {{3, "AA0001"}, {4, "人工挖土"}, {5, "m3"}, {2001, "10"}, {2004, "300"}}, "DE_SC15", "TJ"),
      Priced(4, 3, 0, {{4, "钢筋 HRB400"}, {5, "t"}, {6, "4000"}, {8, "4200"}, {2001, "[0.5]"}, {19, "0.05"}, {32, "-"}, {36, "*"}, {38, "甲供材料"}},
             "", "", "C001"),
      Priced(5, 3, 0, {{4, "综合工日"}, {5, "工日"}, {6, "50"}, {8, "60"}, {2001, "[3]"}, {19, "0.3"}}, "", "", "R001"),
      Priced(6, 2, 1, {{4, "计算项"}, {2001, "2"}, {2004, "20"}}),
      Priced(7, 1, 7, {{4, "小计"}, {2004, "800"}, {2008, "120"}, {36, "60"}, {2002, "700"}, {2003, "750"}}),
      Priced(8, -1, 5, {{3, "0104"}, {4, "砌筑工程"}}),
      Priced(9, 8, 4, {{3, "010401001"}, {4, "砖基础"}, {5, "m3"}, {2001, "5"}, {2004, "400"}}, "XM_N3QD"),
      Priced(10, 8, 4, {{3, "010401002"}, {4, "砖墙"}, {5, "m3"}, {2001, "2.5"}, {2004, "100"}}, "XM_N3QD"),
      Priced(11, -1, 13, {{4, "合计"}, {2004, "1300"}, {36, "200"}}),
  });
}

inline gcfx::GridFile PricedMeasureGrid() {
  const QString packed = QStringLiteral("21,2;23,3;24,4.-1100说明文字");
  // Rated rows keep their rate in field 5, where other rows have the unit, once in percent and
  // once in per mille. Both ways of writing it are needed, because the package has to give 5‰ as
  // 0.5 percent.
  return BillGrid(kPricedFields, {
      Priced(1, -1, 5, {{4, "总价措施项目"}, {2004, "140"}}),
      Priced(2, 1, 4, {{3, "011707001"}, {4, "安全文明施工费"}, {5, "项"}, {2004, "100"}}, "XM_N3QD"),
      Priced(3, 2, 2, {{4, "环境保护"}, {5, "3.5%"}, {2001, "分部分项合价*费率"}, {2004, "35"}, {42, packed}}),
      Priced(4, 1, 2, {{3, "011707002"}, {4, "夜间施工增加费"}, {5, "5‰"}, {2001, "分部分项合价*费率"}, {2004, "40"}}),
      Priced(5, -1, 5, {{4, "单价措施项目"}}),
      Priced(6, 5, 4, {{3, "011701001"}, {4, "脚手架"}, {5, "m2"}, {2001, "100"}, {2004, "900"}}, "XM_N3QD"),
      Priced(7, 6, 3, {{3, "AA0002"}, {4, "搭设"}, {5, "m2"}, {2001, "100"}, {2004, "900"}}, "DE_SC15", "TJ"),
      Priced(8, 5, 7, {{4, "小计"}, {2004, "900"}}),
  });
}

inline gcfx::GridFile PricedOtherItemsGrid() {
  // Row 10 hangs under no heading, which is what brings about the section 其他 in the package. Row 6
  // sits two levels deep, below the machine heading of the day work.
  return BillGrid(kPricedFields, {
      Priced(1, -1, 5, {{4, "暂列金额"}}),
      Priced(2, 1, 1, {{4, "不可预见费"}, {5, "元"}, {2004, "5000"}}),
      Priced(3, 1, 7, {{4, "小计"}, {2004, "5000"}}),
      Priced(4, -1, 5, {{4, "计日工"}}),
      Priced(5, 4, 5, {{4, "机械"}}),
      Priced(6, 5, 1, {{3, "J01"}, {4, "挖掘机"}, {5, "台班"}, {2001, "2"}, {8, "800"}, {2004, "1600"}}),
      Priced(7, 4, 2, {{4, "综合费"}, {5, "10%"}, {2001, "计日工人工费+计日工材料费"}, {2004, "160"}}),
      Priced(8, -1, 5, {{4, "总承包服务费"}}),
      Priced(9, 8, 2, {{3, "F1"}, {4, "总包服务"}, {5, "2%"}, {2004, "200"}, {28, "协调"}}),
      Priced(10, -1, 1, {{4, "检验费"}, {5, "项"}, {2004, "100"}}),
      Priced(11, -1, 13, {{4, "合计"}, {2004, "17060"}}),
  });
}

inline gcfx::GridFile PricedClaimsGrid() {
  // Row 4 leaves out unit and quantity on purpose; the package is expected to fill in 项 and 1.
  return BillGrid(kPricedFields, {
      Priced(1, -1, 5, {{4, "索赔"}}),
      Priced(2, 1, 1, {{3, "1"}, {4, "停工索赔"}, {5, "元"}, {2001, "1"}, {8, "500"}, {2004, "500"}}),
      Priced(3, -1, 5, {{4, "现场签证"}}),
      Priced(4, 3, 2, {{3, "2"}, {4, "签证一"}, {2004, "300"}}),
  });
}

inline gcfx::GridFile FeeGrid() {
  // The second argument is the parent row, so rows 3 and 4 belong to row 2 and their 100 + 20 make
  // its 120. The total is 1300 + 120 + 128 = 1548.
  return PlainGrid({TreeRow(1, -1, {"A", "1 分部分项工程费", "FBFXHJ", "", "1300"}),
                    TreeRow(2, -1, {"B", "2 规费", "", "", "120"}),
                    TreeRow(3, 2, {"B1", "社会保险费", "人工费", "10%", "100", "人工费"}),
                    TreeRow(4, 2, {"B2", "住房公积金", "人工费", "2%", "20", "人工费"}),
                    TreeRow(5, -1, {"C", "3 销项增值税额", "A+B", "9%", "128"}),
                    TreeRow(6, -1, {"D", "4 工程造价", "A+B+C", "", "1548", "", "10000"})});
}

inline void EmptyUnitGrids(import_test::NodeSpec& unit) {
  // The caption is copied into the grid here, so it has to be set before this call.
  unit.Grids[kUnitInfo] = PlainGrid({PlainRow(1, {"1", "", "工程名称", unit.Caption})});
  for (int kind : {kBill, kMeasures, kOthers, kClaims}) unit.Grids[kind] = EmptyBillGrid();
  unit.Grids[kMaterials] = PlainGrid({});
  unit.Grids[kFees] = PlainGrid({});
}

// Project 5 with single projects 7 (units 9 and 8) and 6 (unit 4), in that node order.
inline PricingProjectBuilder PackageProject(const QString& projectType = QStringLiteral("13规范清单计价(15定额)一般计税")) {
  PricingProjectBuilder b;
  b.Config.SsgcId = -1;
  b.Config.SjgcId = 1;
  b.Config.ProjectType = projectType;
  import_test::NodeSpec& project = b.Node(5);
  project.Caption = QStringLiteral("综合楼工程");
  project.Types = 0;
  // These four values lead to the expected 评标价: 1000 - 30 - 20 - 50 = 900.
  project.Values[85] = QStringLiteral("1000");  // 费用合计
  project.Values[41] = QStringLiteral("30");    // 安全文明措施费
  project.Values[82] = QStringLiteral("20");    // 规费
  project.Values[87] = QStringLiteral("50");    // 工程_暂列金额
  // The spaces around P-01 and the date in Chinese form are there to be normalised; the package
  // must hold P-01 and 2019-01-05.
  project.Grids[kInfo] = PlainGrid({PlainRow(1, {"1", "", "工程名称", "综合楼"}), PlainRow(2, {"2", "", "建设单位", "某公司"}),
                                    PlainRow(3, {"3", "", "编制日期", "2019年1月5日"}),
                                    PlainRow(4, {"4", "", "工程编号", " P-01 "})});
  project.Grids[kNotes] = PlainGrid({PlainRow(1, {"1", "工程概况", "{\\rtf1 本工程\\par 共三层}"}),
                                     PlainRow(2, {"2", "", "纯文本"})});
  // The middle row of the snapshot has no variable and must not appear in the package, so that B
  // becomes number 2.
  project.Grids[kPrograms] = PlainGrid(
      {PlainRow(1, {"1", "综合单价程序", "",
                    SnapshotText({{"A", "定额人工费", "分部分项定额人工费*费率", "3.5%", "2"}, {"", "空行", "", "", ""},
                                  {"B", "管理费", "(定额人工费+定额机械费)*费率", "", "1"}})})});
  project.Grids[kBidSummary] = PlainGrid({PlainRow(1, {"", "", "", "", ""}), PlainRow(2, {"", "1", "合计", "1500.5"})});
  project.Grids[kProjectOthers] = PlainGrid({});
  project.Grids[kReview] = PlainGrid({PlainRow(1, {"1", "", "钢筋 HRB400 ", "", "t", "4000", "", "", "", "", "zb001", "成都", "某厂", "优", "说明"})});
  // The tender code is in capitals here and in small letters in the review grid above. The
  // provisional price list is expected to match the two and write zb001.
  project.Grids[kProvisional] = PlainGrid({PlainRow(1, {"1", "", "ZB001", "钢筋", "HRB400", "t"})});
  // Nodes are created in the order 7, 6, 9, 8, 4, which differs from the order of their ids, so
  // the tests can see that the package follows the node order.
  import_test::NodeSpec& first = b.Node(7);
  first.ParentId = 5, first.Caption = QStringLiteral("一号楼"), first.Types = 1, first.SerialNumber = 1;
  first.Grids[kSingleInfo] = PlainGrid({PlainRow(1, {"1", "", "工程规模", " 2000 "})});
  import_test::NodeSpec& second = b.Node(6);
  second.ParentId = 5, second.Caption = QStringLiteral("二号楼"), second.Types = 1, second.SerialNumber = 2;
  second.Grids[kSingleInfo] = PlainGrid({PlainRow(1, {"1", "", "工程名称", "二号楼住宅"})});
  struct Unit {
    int id, parent, serial;
    const char* caption;
  };
  for (const Unit& u : {Unit{9, 7, 1, "建筑"}, Unit{8, 7, 2, "安装"}, Unit{4, 6, 1, "装饰"}}) {
    import_test::NodeSpec& unit = b.Node(u.id);
    unit.ParentId = u.parent, unit.Caption = QString::fromUtf8(u.caption), unit.Types = 2, unit.SerialNumber = u.serial;
    // This fills in the whole set of grids, so it must come before the priced grids of unit 9,
    // which replace some of them.
    EmptyUnitGrids(unit);
  }
  // Node 9 was made in the loop above, so this picks it up again with its parent and caption.
  import_test::NodeSpec& priced = b.Node(9);
  priced.Grids[kUnitInfo] = PlainGrid({PlainRow(1, {"1", "", "工程名称", "建筑"}), PlainRow(2, {"2", "", "结构类型", " 框架 "}),
                                       PlainRow(3, {"3", "", "工程规模", "1000"})});
  priced.Grids[kBill] = PricedBillGrid();
  priced.Grids[kMeasures] = PricedMeasureGrid();
  priced.Grids[kOthers] = PricedOtherItemsGrid();
  priced.Grids[kClaims] = PricedClaimsGrid();
  // Field 19 holds the risk as 5%, which the package writes as 0.05, and field 23 the base price
  // 4100 that stands beside the price 4200.
  priced.Grids[kMaterials] = PlainGrid({MaterialRow(1, {{1, "C001"}, {2, "钢筋 HRB400"}, {4, "t"}, {5, "0.5"}, {6, "4000"},
                                                        {7, "4200"}, {11, "甲供材料"}, {14, "备注一"}, {15, "*"},
                                                        {19, "5%"}, {23, "4100"}, {30, "四川"}, {35, "True"}})});
  priced.Grids[kFees] = FeeGrid();
  return b;
}

}  // namespace qvjsjktest
