#pragma once
// Builds an unpacked pricing project from a short description: the Config, the audit list, the
// tree, each node's summary values and library names, and each node's grids, all written with the
// format layer's own writers.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Members.h"
#include "platform/zip/Pack.h"
#include "tests/support/FileBytes.h"

namespace import_test {

struct NodeSpec {
  int Id = 0;
  int ParentId = -1;
  QString Caption;
  int Types = 0;
  int SerialNumber = 0;
  QMap<int, QString> Values;  // summary values by index 1..140; the rest "0"
  QMap<int, QStringList> Texts;  // system texts by index
  QMap<int, gcfx::GridFile> Grids;  // by grid kind
};

inline gcfx::GridCell Cell(const QString& text, const QString& notes = QString()) {
  gcfx::GridCell cell;
  cell.Text = text;
  cell.Notes = notes;
  return cell;
}

inline gcfx::GridCell NoData() {
  gcfx::GridCell cell;
  cell.Empty = 1;
  return cell;
}

// A plain row of cells by position.
inline gcfx::GridRow PlainRow(int rowNo, const QStringList& texts) {
  gcfx::GridRow row;
  row.RowNo = rowNo;
  row.StructType = gcfx::kRowPlain;
  for (const QString& text : texts) row.Cells << Cell(text);
  return row;
}

inline gcfx::GridFile PlainGrid(const QList<gcfx::GridRow>& rows) {
  gcfx::GridFile grid;
  grid.BaseInfo.FixedRows = 1;
  grid.BaseInfo.InfoType = 1;
  grid.BaseInfo.Content = QStringLiteral("表头");
  grid.Rows = rows;
  return grid;
}

// The older "|"-separated programme text of a bid-parameter cell: rows of cell texts.
inline QString PipeText(const QList<QStringList>& rows) {
  const auto field = [](const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; };
  const int columns = 4;
  QString text = field(QStringLiteral("计算程序")) + QStringLiteral("0|a|b|c|") + QString::number(columns) + QLatin1Char('|');
  for (int i = 0; i < columns; ++i) text += field(QStringLiteral("列")) + QStringLiteral("1|2|3|");
  text += QString::number(rows.size() + 1) + QStringLiteral("|f|0|");
  for (int i = 0; i < columns; ++i) text += field(QStringLiteral("n")) + field(QStringLiteral("m")) + QStringLiteral("1|2|3|4|");
  for (const QStringList& row : rows) {
    text += QStringLiteral("1|2|3|4|5|");
    for (int i = 0; i < columns; ++i) text += field(row.value(i));
  }
  return text;
}

// A row of a tree grid under the parent row (below 0 for none).
inline gcfx::GridRow TreeRow(int rowNo, int parentRow, const QStringList& texts) {
  gcfx::GridRow row = PlainRow(rowNo, texts);
  row.StructType = gcfx::kRowTree;
  row.ParentRow = parentRow;
  return row;
}

// A bill-type grid whose cells are known by field number: one cell definition per field, in order.
inline gcfx::GridFile BillGrid(const QList<int>& fields, const QList<gcfx::GridRow>& rows) {
  gcfx::GridFile grid = PlainGrid(rows);
  grid.BaseInfo.InfoType = 2;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    gcfx::GridCellDefinition definition;
    definition.Position = int(i);
    definition.FieldIndex = fields[i];
    grid.CellDefinitions << definition;
  }
  return grid;
}

// A bill row of the paragraph type under the parent row, with its library and profession names.
inline gcfx::GridRow BillRow(int rowNo, int parentRow, int paragraphType, const QStringList& texts,
                             const QString& dbName = QString(), const QString& zyName = QString()) {
  gcfx::GridRow row = PlainRow(rowNo, texts);
  row.StructType = gcfx::kRowBill;
  row.ParentRow = parentRow;
  row.RowType = quint8(paragraphType);
  row.DbName = dbName;
  row.ZyName = zyName;
  return row;
}

// The fields of the bill grid below, in cell order.
inline const QList<int> kBillFields = {3, 4, 5, 2001, 2004, 2008, 36, 20, 9, 32};

// A division with a bill item, a quota with a resource, a priced item read as a quota, the
// division's subtotal, a quota measure below the quota, an assessment measure and a nameless row.
inline gcfx::GridFile SmallBillGrid() {
  const QString labour = QStringLiteral("地区人工费调整1|x|人工费调整4|abcd3|10%2|2.5|尾");
  return BillGrid(kBillFields,
                  {BillRow(2, -1, 5, {"A", "土石方工程", "", "", "", "", "", "", "", ""}),
                   BillRow(3, 2, 4, {"010101001  ", " 挖土方 ", "m3", "[10]", "500", "80", "50", labour, "单价【说明】", " - "},
                           "XM_N3QD"),
                   BillRow(4, 3, 3, {"AA0001", "人工挖土", "m3", "10", "300", "60", "", "", "无标记", ""}, "DE_SC15", "TJ"),
                   BillRow(5, 3, 2, {"", "计算项", "", "1", "20", "", "", "", "", ""}),
                   BillRow(6, 4, 0, {"C001", "钢筋 Φ10", "t", "0.5", "100", "", "", "", "", ""}),
                   BillRow(7, 2, 7, {"", "小计", "", "", "800", "120", "60", "", "", ""}),
                   BillRow(8, 4, 10, {"", "脚手架", "m2", "30", "40", "", "", "", "", ""}),
                   BillRow(9, 3, 12, {"", "评估项", "", "", "", "", "", "", "", ""}),
                   BillRow(10, 2, 4, {"X", "", "", "", "", "", "", "", "", ""})});
}

// Total-price measures (a rate-based item under the safety bill item, one folded into its bill
// item), then unit-price measures (a bill item with a quota and its quota measure, a rate-based
// item under the bill item, a sub-division without a heading and a rate-based item in it) and an
// assessment measure.
inline gcfx::GridFile SmallMeasureGrid() {
  const QList<int> fields = {3, 4, 5, 2001, 2004, 36, 42};
  const QString fee = QStringLiteral("22,6;23,2;24,2.分部分项合价12说明");
  return BillGrid(fields, {BillRow(2, -1, 5, {"", "一、总价措施项目", "", "", "", "", ""}),
                           BillRow(3, 2, 4, {"011707001", "安全文明施工费", "项", "1", "1000", "", ""}, "XM_N3QD"),
                           BillRow(4, 3, 2, {"", "环境保护", "3.5%", "", "35", "", fee}),
                           BillRow(5, 2, 4, {"011707002", "夜间施工", "m2", "20", "40", "", ""}, "XM_N3QD"),
                           BillRow(6, 5, 2, {"", "夜间施工增加费", "5‰", "分部分项合价*费率", "40", "", ""}),
                           BillRow(7, -1, 5, {"", "二、单价措施项目", "", "", "", "", ""}),
                           BillRow(8, 7, 4, {"011701001", "脚手架", "m2", "100", "900", "", ""}, "XM_N3QD"),
                           BillRow(9, 8, 3, {"AA0002", "搭设", "m2", "100", "900", "", ""}, "DE_SC15", "TJ"),
                           BillRow(10, 9, 10, {"", "垂直运输", "", "", "", "", ""}),
                           BillRow(11, 8, 2, {"", "超高降效", "", "", "", "", ""}),
                           BillRow(12, 7, 5, {"", "小节", "", "", "", "", ""}),
                           BillRow(13, 12, 2, {"", "其他", "", "", "", "", ""}),
                           BillRow(14, 8, 12, {"", "评估", "", "", "", "", ""})});
}

// Other items: a heading with provisional sums and day work (the labour heading, its items, its
// subtotal and a user heading), specialist provisional prices under a user heading, other items and
// service fees.
inline gcfx::GridFile SmallOtherItemsGrid() {
  const QList<int> fields = {3, 4, 5, 2001, 2004, 28};
  return BillGrid(fields, {BillRow(2, -1, 5, {"", "其他项目", "", "", "", ""}),
                           BillRow(3, 2, 5, {"", "暂列金额", "", "", "", ""}),
                           BillRow(4, 3, 2, {"", "不可预见费", "元", "", "5000", ""}),
                           BillRow(5, 2, 5, {"", "计日工", "", "", "", ""}),
                           BillRow(6, 5, 5, {"", "人工", "", "", "", ""}),
                           BillRow(7, 6, 1, {"R01  ", "木工", "工日", "10", "3000", ""}),
                           BillRow(8, 6, 2, {"X", "管理费", "10%", "", "300", ""}),
                           BillRow(9, 6, 7, {"", "小计", "", "", "3300", ""}),
                           BillRow(10, 5, 8, {"", "材料", "", "", "", ""}),
                           BillRow(11, 10, 1, {"M01", "水泥", "t", "2", "600", ""}),
                           BillRow(12, 2, 8, {"", "专业工程暂估价表", "", "", "", ""}),
                           BillRow(13, 12, 1, {"Z1", "幕墙", "", "", "80000", "幕墙工程"}),
                           BillRow(14, -1, 5, {"", "其他", "", "", "", ""}),
                           BillRow(15, 14, 1, {"", "检验费", "", "", "100", ""}),
                           BillRow(16, 14, 1, {"", "", "", "", "1", ""}),
                           BillRow(17, -1, 5, {"", "总承包服务费", "", "", "", ""}),
                           BillRow(18, 17, 1, {"F1", "总包服务", "", "", "2000", "协调"})});
}

// Resources: labour, an owner-supplied main material met twice at one quota price and once at
// another, a provisional and price-adjusted material, and a nameless row.
inline gcfx::GridFile SmallResourceGrid() {
  const QList<int> fields = {1, 2, 4, 5, 6, 7, 11, 15, 35, 28};
  return BillGrid(fields, {PlainRow(1, {"R001", "综合工日", "工日", "10", "50", "60", "人工", "", "", ""}),
                           PlainRow(2, {"C001", "钢筋 HRB400", "t", "10", "4000", "4200", "甲供主材", "", "", "自提"}),
                           PlainRow(3, {"C001", "钢筋 HRB400", "t", "5", "4000", "4200", "甲供主材", "", "", "自提"}),
                           PlainRow(4, {"C001", "钢筋 HRB400", "t", "1", "4100", "4200", "甲供主材", "", "", "自提"}),
                           PlainRow(5, {"C002", "水泥", "t", "2", "300", "320", "甲供材料", "*", "True", ""}),
                           PlainRow(6, {"C003", "", "t", "2", "300", "320", "", "", "", ""})});
}

// Price-index materials by position: a row, a row without a name, a row without indices.
inline gcfx::GridFile SmallPriceIndexGrid() {
  gcfx::GridRow third = PlainRow(3, {"水泥", "t", "0.1"});
  third.Cells << NoData() << NoData();
  return PlainGrid({PlainRow(1, {"钢材 Φ12", "t", "0.2", "4000", "4100", "x"}), PlainRow(2, {"", "t", "", "1", "1"}), third});
}

struct PricingProjectBuilder {
  gcfx::Config Config;
  int AuditVerson = 1;
  QList<NodeSpec> Nodes;

  PricingProjectBuilder() {
    Config.Kind = QStringLiteral("Gcxx");
    Config.FieldsRead = true;
    Config.FormatVersion = 4;
    Config.ProjectType = QStringLiteral("清单计价");
    Config.PassWord = QStringLiteral("secret");
    Config.EditPassWord = QStringLiteral("edit-secret");
    Config.FileVersion = 3.01;
  }

  NodeSpec& Node(int id) {
    for (NodeSpec& node : Nodes)
      if (node.Id == id) return node;
    Nodes << NodeSpec{};
    Nodes.back().Id = id;
    return Nodes.back();
  }

  // A pricing file carries every grid member of each node, empty or not: the ones a node was not
  // given are added empty (the project's 1001-1003 and 1005, a single item's 2001, a unit
  // project's 3001, 3003-3005, 3007, 3010 and 3014).
  PricingProjectBuilder& WithEveryGrid() {
    for (NodeSpec& node : Nodes) {
      const QList<int> kinds = node.Types == 0   ? QList<int>{0, 1, 2, 4}
                               : node.Types == 1 ? QList<int>{15}
                                                 : QList<int>{20, 29, 22, 23, 24, 26, 33};
      for (int kind : kinds)
        if (!node.Grids.contains(kind)) node.Grids[kind] = PlainGrid({});
    }
    return *this;
  }

  QString AuditFolder(const QString& root) const { return root + QLatin1Char('/') + QString::number(AuditVerson) + QLatin1Char('/'); }

  QString GridPath(const QString& root, int nodeId, int gridKind) const {
    return AuditFolder(root) + QString::number(nodeId) + QLatin1Char('/') + gcfx::GridMemberName(gridKind);
  }

  bool Write(const QString& root) const {
    bool ok = testsupport::WriteFileBytes(root + QStringLiteral("/Config"), gcfx::WriteConfig(Config));
    gcfx::AuditMember audit;
    audit.Records = {{0, QStringLiteral("初始"), 0}, {AuditVerson, QStringLiteral("当前"), 0}};
    ok = ok && testsupport::WriteFileBytes(root + QStringLiteral("/Audit"), gcfx::WriteAudit(audit));
    gcfx::TreeMember tree;
    gcfx::SysDataMember sysData;
    for (const NodeSpec& node : Nodes) {
      tree.Nodes << gcfx::TreeRecord{node.Id, node.ParentId, node.Caption, node.SerialNumber, node.Types, 1};
      gcfx::SysDataRecord entry;
      entry.NodeId = node.Id;
      entry.Kind = node.Types;
      entry.FirstValue = 0;
      entry.Values = QStringList(gcfx::kSysValueCount, QStringLiteral("0"));
      for (auto it = node.Values.begin(); it != node.Values.end(); ++it) entry.Values[it.key()] = it.value();
      entry.FirstText = 0;
      entry.Texts = QStringList(gcfx::SysTextCount(node.Types));
      for (auto it = node.Texts.begin(); it != node.Texts.end(); ++it)
        for (qsizetype i = 0; i < it.value().size(); ++i) entry.Texts[it.key() + i] = it.value()[i];
      sysData.Entries << entry;
      for (auto it = node.Grids.begin(); it != node.Grids.end(); ++it)
        ok = ok && testsupport::WriteFileBytes(GridPath(root, node.Id, it.key()), gcfx::WriteGridFile(it.value()));
    }
    ok = ok && testsupport::WriteFileBytes(AuditFolder(root) + QStringLiteral("Tree"), gcfx::WriteTree(tree));
    ok = ok && testsupport::WriteFileBytes(AuditFolder(root) + QStringLiteral("SysData"), gcfx::WriteSysData(sysData));
    return ok;
  }

  // The project written into `folder` and packed into `file` as the pricing program packs one.
  bool WritePacked(const QString& folder, const QString& file) const {
    if (!Write(folder)) return false;
    zip::Pack(file, zip::FolderEntries(folder, QString(), true));
    return true;
  }
};

// One project (file id 5), two single items, three unit projects; the project's information,
// compilation notes and bid summary, a single item's and the unit projects' information.
inline PricingProjectBuilder SmallProject() {
  PricingProjectBuilder b;
  NodeSpec& project = b.Node(5);
  project.Caption = QStringLiteral("综合楼工程");
  project.Types = 0;
  project.Values[85] = QStringLiteral("999");
  project.Texts[13] = {QStringLiteral("X1"), QStringLiteral("D1"), QStringLiteral("清单库"), QStringLiteral("定额库")};
  project.Grids[0] = PlainGrid({PlainRow(1, {"1", "", "工程名称", "综合楼"}), PlainRow(2, {"2", "", "", "无名"}),
                                PlainRow(3, {"3", "", "建设单位", "某'公司"})});
  project.Grids[1] = PlainGrid({PlainRow(1, {"1", "工程概况", "{\\rtf1 本工程\\par 共三层}"}),
                                PlainRow(2, {"2", "编制依据", "纯文本"})});
  project.Grids[2] = PlainGrid(
      {PlainRow(1, {"1", "投标报价", "", PipeText({{"A", "分部分项", "分部分项合价", "100%"}, {" ", "空行", "", ""},
                                                    {"B", "规费", "人工费", "3.5%"}})}),
       PlainRow(2, {"2", "", "", ""})});
  gcfx::GridRow total = PlainRow(2, {"", "1", "合计", "1500.5"});
  project.Grids[4] = PlainGrid({PlainRow(1, {"", "1", "一号楼", "1000", "20", "10"}), total});
  NodeSpec& first = b.Node(7);
  first.ParentId = 5, first.Caption = QStringLiteral("一号楼"), first.Types = 1, first.SerialNumber = 1;
  first.Grids[15] = PlainGrid({PlainRow(1, {"1", "", "结构类型", "框架"})});
  NodeSpec& second = b.Node(6);
  second.ParentId = 5, second.Caption = QStringLiteral("二号楼"), second.Types = 1, second.SerialNumber = 2;
  second.Values[5] = QStringLiteral("33");  // its own value, not the sum
  second.Grids[15] = PlainGrid({PlainRow(1, {"1", "", "", "无名"})});
  struct Unit {
    int id, parent, serial;
    const char* caption;
    const char* value5;
  };
  for (const Unit& u : {Unit{9, 7, 1, "建筑", "100"}, Unit{8, 7, 2, "安装", "20.5"}, Unit{4, 6, 1, "装饰", "7"}}) {
    NodeSpec& unit = b.Node(u.id);
    unit.ParentId = u.parent, unit.Caption = QString::fromUtf8(u.caption), unit.Types = 2, unit.SerialNumber = u.serial;
    unit.Values[5] = QString::fromUtf8(u.value5);
    unit.Texts[8] = {QStringLiteral("土建工程")};
    unit.Grids[20] = PlainGrid({PlainRow(1, {"1", "", "工程名称", unit.Caption})});
    if (u.id == 9) unit.Grids[22] = SmallBillGrid();
    if (u.id == 9) unit.Grids[23] = SmallMeasureGrid();
    if (u.id == 9) unit.Grids[24] = SmallOtherItemsGrid();
    if (u.id == 9) unit.Grids[26] = SmallResourceGrid();
    if (u.id == 9) unit.Grids[33] = SmallPriceIndexGrid();
    if (u.id == 9)
      unit.Grids[29] = PlainGrid({TreeRow(2, -1, {"A  ", "1分部分项工程费", "", "", "100"}),
                                  TreeRow(3, 2, {"D", "1.2 安全 文明", "", "2%", "2"}),
                                  TreeRow(4, 2, {"D1", "规费", "", "", "3"}), TreeRow(5, 3, {"9", "税金", "", "", "4"}),
                                  TreeRow(6, -1, {"", "", "", "", ""})});
  }
  return b.WithEveryGrid();
}

}  // namespace import_test
