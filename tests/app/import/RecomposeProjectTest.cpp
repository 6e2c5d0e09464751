// The over-quantity recomposition project built from memory tables of the settlement window and a
// contract whose bill came from a pricing project (kind 2) or a cost-data package (kind 1), its grid
// rows checked cell by cell, and one project written and read back from the archive.
#include <QDir>
#include <QFile>

#include "app/import/uBillGridLoader.h"
#include "app/import/uGCFXProject.h"
#include "app/import/uMeasureGridLoader.h"
#include "app/import/uRecomposeProject.h"
#include "archive/qvnewupdate.h"
#include "platform/db/MemTable.h"
#include "platform/gcfx/GridFile.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/IniFile.h"
#include "tests/app/import/ExchangeFixture.h"

namespace {

using nlohmann::ordered_json;

// FXWGCL stays a text field, so an over-quantity such as "0.0001" reaches the code under test
// exactly as written.
void MakeTable(db::MemTable& table, const QStringList& fields) {
  for (const QString& f : fields)
    table.AddFieldDef(f, f == "CJZLeve" || f == "IsSel" || f == "SID" ? db::FieldType::Integer : db::FieldType::Text);
  table.CreateDataSet();
}

// Values go in by position, so each list must follow the field order given to MakeTable and must
// not be longer than it.
void AddRow(db::MemTable& table, const QVariantList& values) {
  table.Append();
  for (int i = 0; i < values.size(); ++i) table.Fields(i).SetValue(values[i]);
  table.Post();
}

QString Cell(const ordered_json& row, int field) {
  for (const auto& cell : row["CellInfo"])
    if (cell["FieldBh"] == field) return QString::fromStdString(cell["CellText"].get<std::string>());
  return "<none>";
}

// Gives false both for null notes and for a missing cell, so a false answer alone does not prove
// that the cell exists.
bool HasNotes(const ordered_json& row, int field) {
  for (const auto& cell : row["CellInfo"])
    if (cell["FieldBh"] == field) return !cell["Notes"].is_null();
  return false;
}

// A grid file as the pricing program writes it: binary numbers and GBK text.
QByteArray Stored1014() {
  // The fixture stores these bytes and the tests build them again to compare, so the content has
  // to be the same on each call.
  gcfx::GridFile file;
  gcfx::GridRow row;
  row.StructType = gcfx::kRowPlain;
  gcfx::GridCell cell;
  cell.Text = QStringLiteral("工程造价指标");
  row.Cells << cell;
  file.Rows << row;
  return gcfx::WriteGridFile(file);
}

// Sets up one bill under two contracts, HTG from a pricing project and HTC from a package, and a
// third contract, HTN, without a file. The memory tables start empty; Tree() fills them for the
// node key a test needs.
class RecomposeProject : public exchange_test::ExchangeFixture {
 protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    // ConfigFileName is shared by the whole program, so the old value is kept here and put back in
    // TearDown.
    savedConfig_ = ConfigFileName;
    ConfigFileName = AppDir + "config.ini";
    // The ending of IsHTQD tells the contracts apart: .GCFX leads to kind 2, .CJZ to kind 1, and
    // an empty text means nothing can be built. N2 has a stored head for grid 3003 but none for
    // 3004, which brings out the default head.
    Db().Execute(
        "Insert Into ContractHT (GUIDA, Name, IsDel, IsHTQD) Values ('HTG', '重组', 0, 'x.GCFX'), ('HTC', '包', 0, 'y.CJZ'),"
        "  ('HTN', '无', 0, '');"
        "Insert Into CJZTree (GUIDA, GUIDD, AutoID, PID, GCFX_XmkName, GCFX_XmkIndex, GCFX_DekName, GCFX_DekIndex, GCFX_JSMB) Values"
        "  ('N0', 'HTG', 1, 0, '清单库', '2', '定额库', '3', '模板'), ('N1', 'HTG', 2, 1, '', '', '', '', ''),"
        "  ('N2', 'HTG', 3, 2, '清单库', '2', '定额库', '3', '');"
        "Insert Into GCFX_ProjectFile (GUIDA, GUIDB, GUIDE, GCFX_Level, GCFX_FixedRows, GCFX_FixedCols, GCFX_InfoType, GCFX_HeadInfo)"
        "  Values ('3003', 'N2', 'HTG', 3, 3, 1, 2, '头');"
        "Insert Into GCFX_ProjectFile (GUIDA, GUIDE, GCFX_ProjectType, GCFX_GcFileVersion, GCFX_ProjectVersion) Values"
        "  ('SysProType', 'HTG', '建筑工程', '4', '3.5');"
        "Insert Into CJZJSCX (GUIDA, GUIDD, Name) Values ('P1', 'HTG', '一'), ('P2', 'HTG', '二'), ('P3', 'HTG', '三');");
    // Bill item B1 (48, over-quantity 12) with quota Q1 (96) and resource R1; B2 of quantity 0 with
    // quota Q2; B4 whose stored source quantity is 0 with quota Q4; B3 not chosen.
    const char* bill =
        "Insert Into CJZDWFBFX (GUIDA, GUIDE, GUIDD, AutoID, PID, ProID, DataID, Code, Name, Unit, GCL, ZHDJ, ZHHJ, RGF,"
        " CLF, JXF, ZHFDJ, DERGF, DEDJ, DECLF, DEJXF, XHL, GGXH, DEHJ, CLFHJ, JXFHJ, ZHFHJ, DERGFHJ, ZJFHJ, DECLFHJ, DEJXFHJ,"
        " Remarks, XMTZ) Values"
        " ('B1', 'N2', '%1', 10, 0, 1, '00000001', '010101001001', '挖土方', 'm3', 48, 10, 480, 2, 3, 1, 0, 1.5, 8, 2.5,"
        "  0.8, '1', '', 0, 0, 0, 0, 0, 0, 0, 0, '备注', '特征'),"
        " ('Q1', 'N2', '%1', 11, 10, 2, '0000000100000001', 'A1-1', '人工挖土', '10m3', 96, 5, 480, 1, 1, 1, 1, 1, 4, 1, 1,"
        "  '', '', 0, 0, 0, 0, 0, 0, 0, 0, '', ''),"
        " ('R1', 'N2', '%1', 12, 11, 3, '000000010000000100000001', '00001', '综合工日', '工日', 48, 100, 4800, 0, 0, 0, 0, 0,"
        "  100, 0, 0, '', '二类', 4800, 1, 2, 3, 4, 5, 6, 7, '', ''),"
        " ('B2', 'N2', '%1', 20, 0, 1, '00000002', '010101001002', '回填', 'm3', 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '',"
        "  0, 0, 0, 0, 0, 0, 0, 0, '', ''),"
        " ('Q2', 'N2', '%1', 21, 20, 2, '0000000200000001', 'A1-2', '夯实', 'm3', 7, 10, 70, 0, 0, 0, 0, 0, 0, 0, 0, '', '',"
        "  0, 0, 0, 0, 0, 0, 0, 0, '', ''),"
        " ('B3', 'N2', '%1', 30, 0, 1, '00000003', '010101001003', '不选', 'm3', 5, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, '', '',"
        "  0, 0, 0, 0, 0, 0, 0, 0, '', ''),"
        " ('B4', 'N2', '%1', 40, 0, 1, '00000004', '010101001004', '零源', 'm3', 5, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, '', '',"
        "  0, 0, 0, 0, 0, 0, 0, 0, '', ''),"
        " ('Q4', 'N2', '%1', 41, 40, 2, '0000000400000001', 'A1-4', '零源子目', 'm3', 6, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0, '',"
        "  '', 0, 0, 0, 0, 0, 0, 0, 0, '', '')";
    // The stored grid 1014 is the member's bytes as the import kept them.
    Db().Execute("Insert Into GCFX_ProjectFile (GUIDA, GUIDE, GCFX_Text) Values ('1014', 'HTG', :t)", {{"t", Stored1014()}});
    // arg() replaces every %1, so all rows of the bill go to this contract.
    Db().Execute(QString::fromUtf8(bill).arg("HTG"));
    // The same rows go to HTC under node C2. The quotes are part of the searched text, so only the
    // whole value 'N2' is exchanged.
    Db().Execute(QString::fromUtf8(bill).arg("HTC").replace("'N2'", "'C2'"));
    // Only HTG gets stored cells. B2 and the programme row P2 have none, Q2 has a single cell, and
    // the 2013 cell of B4 starts with 0. These gaps drive the fallback cases in the tests.
    Db().Execute(
        "Insert Into GCFX_FileData (GUIDB, GUIDE, GCFX_RowGUID, GCFX_RowData, GCFX_Pt, GCFX_IsUserDefine, GCFX_RowStructType,"
        " GCFX_ZYName) Values"
        " ('N2', 'HTG', 'B1', '{\"2013\":{\"Text\":\"48|jjb_dehj1\",\"Notes\":\"\"},\"7\":{\"Text\":\"3\",\"Notes\":\"\"},"
        "   \"9\":{\"Text\":\"存\",\"Notes\":\"注\"}}', '4', -1, 2, ''),"
        " ('N2', 'HTG', 'Q1', '{\"2013\":{\"Text\":\"96\",\"Notes\":\"\"},\"7\":{\"Text\":\"2\",\"Notes\":\"\"},"
        "   \"2008\":{\"Text\":\"存2008\",\"Notes\":\"\"}}', '3', 0, 2, ''),"
        " ('N2', 'HTG', 'R1', '{\"19\":{\"Text\":\"0.5\",\"Notes\":\"\"},\"5\":{\"Text\":\"工日\",\"Notes\":\"\"},"
        "   \"4\":{\"Text\":\"综合工日\",\"Notes\":\"\"},\"32\":{\"Text\":\"-\",\"Notes\":\"\"},\"3\":{\"Text\":\"00001\",\"Notes\":\"\"},"
        "   \"2001\":{\"Text\":\"48\",\"Notes\":\"\"}}', '0', 0, 2, '人工'),"
        " ('N2', 'HTG', 'Q2', '{\"2008\":{\"Text\":\"存Q2\",\"Notes\":\"\"}}', '3', 0, 2, ''),"
        " ('N2', 'HTG', 'B4', '{\"2013\":{\"Text\":\"0\",\"Notes\":\"\"}}', '4', 0, 2, ''),"
        " ('N0', 'HTG', 'P1', '{\"0\":{\"Text\":\"1\",\"Notes\":\"\"},\"1\":{\"Text\":\"一\",\"Notes\":\"n\"}}', '2', -1, 0, ''),"
        " ('N0', 'HTG', 'P3', '{\"3\":{\"Text\":\"x\",\"Notes\":\"\"}}', '1', 0, 1, '')");
    MakeTable(tree_, {"CJZLeve", "Name", "GUIDA", "GUIDC", "GUIDD"});
    MakeTable(bills_, {"IsSel", "GUIDB", "GUIDC", "SID", "FXWGCL"});
    MakeTable(measures_, {"IsSel", "GUIDB", "GUIDC", "SID", "FXWGCL"});
  }
  // The key becomes the GUIDC of the unit project's row and must match the GUIDB of the bill rows:
  // N2 for HTG, C2 for HTC.
  void Tree(const QString& unitKey) {
    AddRow(tree_, {1, "项目", "T0", "N0", ""});
    AddRow(tree_, {2, "单项", "T1", "N1", "N0"});
    AddRow(tree_, {3, "单位", "T2", unitKey, "N1"});
    // NX has neither a CJZTree row nor bill rows, which makes it the node with default values and
    // an empty grid.
    AddRow(tree_, {3, "无树", "T3", "NX", "N1"});
    // The first value marks a row as chosen, so B3 with 0 must stay out. The last is the
    // over-quantity that takes the place of the contract quantity.
    for (const QVariantList& row : {QVariantList{1, "T2", "B1", 501, "12"}, QVariantList{1, "T2", "B2", 502, "3"},
                                    QVariantList{0, "T2", "B3", 503, "9"}, QVariantList{1, "T2", "B4", 504, "2"},
                                    QVariantList{1, "T3", "B1", 505, "1"}})
      AddRow(bills_, row);
  }
  void TearDown() override {
    ConfigFileName = savedConfig_;
    ExchangeFixture::TearDown();
  }
  // For a unit project, document 0 is the bill grid and document 1 the measure grid. For the root
  // project, document 0 is grid 1003.
  ordered_json Grid(const TRecomposeProject& project, int node, int document) {
    return ordered_json::parse(project.Nodes[node].GridDocuments[document].toStdString());
  }
  db::MemTable tree_, bills_, measures_;
  QString savedConfig_;
};

TEST_F(RecomposeProject, ChosenItemsCarryTheOverQuantityAndTheirQuotasAndResourcesScaleToIt) {
  Tree("N2");
  TRecomposeProject project;
  // The measure table comes before the bill table. Both have the same type, so the compiler does
  // not notice when they are swapped.
  ASSERT_TRUE(BuildRecomposeProject({"HTG", &tree_, &measures_, &bills_}, project));
  EXPECT_EQ(project.BillFileKind, 2);
  EXPECT_EQ(project.ProjectType, "建筑工程");
  EXPECT_EQ(project.ProjectVersion, "3.5");
  // One node per tree row in table order: 0 is the root, 2 the unit project and 3 the row without
  // a CJZTree entry.
  ASSERT_EQ(project.Nodes.size(), 4);
  const TZxgcNode& unit = project.Nodes[2].Node;
  EXPECT_EQ(unit.Types, 2);
  // Id and ParentId are the AutoID 3 and PID 2 of the CJZTree row N2, not the keys of the window's
  // own tree.
  EXPECT_EQ(unit.Id, 3);
  EXPECT_EQ(unit.ParentId, 2);
  EXPECT_EQ(unit.SerialNumber, 3);
  EXPECT_EQ(unit.XmkName + unit.XmkIndex + unit.DekName + unit.DekIndex, "清单库2定额库3");
  // A tree row without its CJZTree row.
  const TZxgcNode& lost = project.Nodes[3].Node;
  EXPECT_EQ(lost.Id, 0);
  EXPECT_EQ(lost.ParentId, 0);
  EXPECT_EQ(lost.XmkName + lost.DekName, "");
  // Each index falls back to "0" where the names stay empty, hence "00" for the two joined.
  EXPECT_EQ(lost.XmkIndex + lost.DekIndex, "00");
  EXPECT_EQ(project.Nodes[0].ProjectGridText, Stored1014());
  EXPECT_EQ(project.Nodes[0].Node.PricingTemplate, "模板");

  const ordered_json bills = Grid(project, 2, 0);
  EXPECT_EQ(bills["GridId"], "3003");
  EXPECT_EQ(bills["FixedRows"], 3);
  EXPECT_EQ(bills["Content"], "头");
  const ordered_json measures = Grid(project, 2, 1);
  EXPECT_EQ(measures["GridId"], "3004");
  EXPECT_EQ(measures["FixedRows"], 2);  // no stored head: the defaults
  EXPECT_EQ(measures["RowInfo"].size(), 0u);
  const ordered_json& rows = bills["RowInfo"];
  // The grid is flat: each bill item is followed by its quotas and their resources. B3 was not
  // chosen and leaves no gap.
  ASSERT_EQ(rows.size(), 7u);  // B1 Q1 R1, B2 Q2, B4 Q4
  const ordered_json &b1 = rows[0], &q1 = rows[1], &r1 = rows[2], &q2 = rows[4], &q4 = rows[6];
  // The SID comes from the chosen row of the window; quotas and resources have no such row and get
  // 0.
  EXPECT_EQ(b1["SID"], 501);
  EXPECT_EQ(b1["IsUserDefine"], true);  // stored as -1 by the import
  EXPECT_EQ(Cell(b1, 2001), "12");
  EXPECT_EQ(Cell(b1, 3), "010101001001");
  EXPECT_EQ(Cell(b1, 2004), "120");  // ZHDJ 10 × 12
  EXPECT_EQ(Cell(b1, 2003), "36");   // 12 × stored cell 7
  EXPECT_EQ(Cell(b1, 21), "1`12");
  // The leading number is the over-quantity and the totals are unit prices times 12: DEDJ 8 gives
  // 96, ZHDJ 10 gives 120, RGF 2 gives 24, CLF 3 gives 36 and JXF 1 gives 12. The stored 48 and
  // its total of 1 are not carried over.
  EXPECT_EQ(Cell(b1, 2013), "12|jjb_dehj96jjb_zjfhj36jjb_hj120jjb_zhfhj0jjb_rghj24jjb_clhj36jjb_jxhj12");
  EXPECT_EQ(Cell(b1, 10), "");  // ZHFDJ 0 is written empty
  EXPECT_EQ(Cell(b1, 9), "存");
  EXPECT_TRUE(HasNotes(b1, 9));
  EXPECT_FALSE(HasNotes(b1, 37));
  EXPECT_EQ(Cell(q1, 2001), "24");  // 96 / 48 × 12
  // ParentRow is the RowNo of the parent within this grid, so inserting or dropping a row moves
  // the references as well.
  EXPECT_EQ(q1["ParentRow"], 0);
  EXPECT_EQ(q1["SID"], 0);
  // With a basis for scaling, the figured value replaces the stored text 存2008. Q2 below has no
  // basis and keeps its stored text.
  EXPECT_EQ(Cell(q1, 2008), "24");  // RGF 1 × 24
  EXPECT_EQ(Cell(r1, 2001), "[12]");  // 0.5 per unit of 24 labour, shown in brackets
  // The unit price 100 times the scaled quantity 12.
  EXPECT_EQ(Cell(r1, 2004), "1200");
  EXPECT_EQ(Cell(r1, 19), "0.5");
  // The specification from GGXH is added to the name after a space, although the stored cell 4
  // holds the name alone.
  EXPECT_EQ(Cell(r1, 4), "综合工日 二类");
  EXPECT_EQ(Cell(r1, 3), "00001");
  // Scaled from 48 to 12 like the quantity, this 1 would have become 0.25.
  EXPECT_EQ(Cell(r1, 2010), "1");  // source totals stay
  EXPECT_EQ(r1["ParentRow"], 1);
  // GCL 0, and a stored source quantity of 0, give no basis: the quotas keep their source texts.
  EXPECT_EQ(Cell(q2, 2001), "7");
  EXPECT_EQ(Cell(q2, 2004), "70");
  EXPECT_EQ(Cell(q2, 2008), "存Q2");
  // The source quantity comes from the stored 2013 cell, not from GCL. GCL is 5 here, so scaling
  // by it would have given 6 / 5 × 2 = 2.4.
  EXPECT_EQ(Cell(q4, 2001), "6");
  EXPECT_EQ(Cell(q4, 2004), "12");
  // The row number equals the position in the array, which is what lets ParentRow point at a row.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]["RowNo"], int(i));
  // The other unit project's tree row has its own candidate, but no bill rows of its node.
  EXPECT_EQ(Grid(project, 3, 0)["RowInfo"].size(), 0u);

  // Grid 1003: one row per programme row, each on its own row number.
  const ordered_json programme = Grid(project, 0, 0);
  ASSERT_EQ(programme["RowInfo"].size(), 3u);
  EXPECT_EQ(programme["RowInfo"][2]["RowNo"], 2);
  EXPECT_EQ(programme["RowInfo"][0]["IsUserDefine"], true);
  EXPECT_EQ(programme["RowInfo"][0]["CellInfo"][1]["CellText"], "一");
  EXPECT_EQ(programme["RowInfo"][0]["CellInfo"][1]["Notes"], "n");
  // P1 has two stored cells, yet its row is written with seven.
  EXPECT_EQ(programme["RowInfo"][0]["CellInfo"].size(), 7u);
  // P2 has no stored row data. Its row is still written to keep the numbering, but without a cell
  // list.
  EXPECT_FALSE(programme["RowInfo"][1].contains("CellInfo"));
}

// A resource takes its quota's rounded quantity: its own quantity, consumption and leading total
// stay exact, only its money is figured on its quantity rounded by the quantity mask.
TEST_F(RecomposeProject, ScaledResourcesRoundOnlyTheirMoney) {
  // In the second case 96 / 48 × 0.0013 is 0.0026, which the mask rounds to 0.003. Half of that is
  // 0.0015, whereas half of the unrounded value would be 0.0013, so the texts show which quantity
  // the resource follows.
  const struct {
    const char* overQuantity;
    const char* quota;  // Q1: 96 / 48 × the over-quantity, by the quantity mask
    struct {
      int field;
      const char* text;
    } resource[6];
  } cases[] = {
      // 0.0002 rounds to 0: the resource follows its quota down to 0, not back to its source texts.
      {"0.0001", "", {{2001, "[0]"}, {2004, ""}, {2002, ""}, {19, ""}, {26, ""},
                      {2013, "0|jjb_dehj0jjb_zjfhj0jjb_hj0jjb_zhfhj0jjb_rghj0jjb_clhj0jjb_jxhj0"}}},
      // 0.5 per unit of a quota of 0.003 is 0.0015, money on 0.002.
      {"0.0013", "0.003", {{2001, "[0.002]"}, {2004, "0.2"}, {2002, "0.2"}, {19, "0.5"}, {26, "0.0015"},
                           {2013, "0.0015|jjb_dehj0.2jjb_zjfhj0jjb_hj0.2jjb_zhfhj0jjb_rghj0jjb_clhj0jjb_jxhj0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overQuantity);
    // SetUp runs once for both cases, so the rows of the case before have to be removed or the
    // item would be there twice.
    tree_.EmptyTable();
    bills_.EmptyTable();
    // With the unit project as the only tree row, it becomes node 0, which is the index used for
    // the grid below.
    AddRow(tree_, {3, "单位", "T2", "N2", "N1"});
    AddRow(bills_, {1, "T2", "B1", 501, c.overQuantity});
    TRecomposeProject project;
    ASSERT_TRUE(BuildRecomposeProject({"HTG", &tree_, &measures_, &bills_}, project));
    const ordered_json rows = Grid(project, 0, 0)["RowInfo"];
    ASSERT_EQ(rows.size(), 3u);
    const ordered_json &q1 = rows[1], &r1 = rows[2];
    // The quota shows a zero quantity as empty text, while its resource shows it as "[0]".
    EXPECT_EQ(Cell(q1, 2001), QString::fromUtf8(c.quota));  // 0 is written empty
    for (const auto& cell : c.resource) EXPECT_EQ(Cell(r1, cell.field), QString::fromUtf8(cell.text)) << cell.field;
  }
}

TEST_F(RecomposeProject, ACostDataPackageWritesBillItemsOnlyWithoutStoredCells) {
  Tree("C2");
  TRecomposeProject project;
  // A package brings no project type of its own. Without one in the configuration the build stops
  // with a message, and it goes through once the type is written under the contract's key.
  EXPECT_FALSE(BuildRecomposeProject({"HTC", &tree_, &measures_, &bills_}, project));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "工程类型不能为空，请重新选择！");
  EXPECT_EQ(shown_[0].kind, 4);

  sys::IniFile config(ConfigFileName);
  config.WriteString("HTC", "ProjectType", "市政");
  config.WriteString("HTC", "ProjectTypeCSBF", "一般计税");
  ASSERT_TRUE(BuildRecomposeProject({"HTC", &tree_, &measures_, &bills_}, project));
  EXPECT_EQ(project.BillFileKind, 1);
  EXPECT_EQ(project.ProjectType, "市政");
  EXPECT_EQ(project.Nodes[2].TaxMethod, "一般计税");
  EXPECT_EQ(project.Nodes[0].GridDocuments.size(), 0);  // no project grid from a package
  const ordered_json rows = Grid(project, 2, 0)["RowInfo"];
  // The bill of HTC holds Q1, R1, Q2 and Q4 as well; from a package they are left out.
  ASSERT_EQ(rows.size(), 3u);  // B1, B2, B4
  EXPECT_EQ(Cell(rows[0], 2001), "12");
  EXPECT_EQ(Cell(rows[0], 5), "m3");
  // The price cell is not written at all, whereas cell 9 is written empty because there is no
  // stored text to fill it.
  EXPECT_EQ(Cell(rows[0], 2004), "<none>");
  EXPECT_EQ(Cell(rows[0], 9), "");
  // HTC has no GCFX_FileData rows, so there is no note to take over.
  for (const auto& row : rows)
    for (const auto& cell : row["CellInfo"]) EXPECT_TRUE(cell["Notes"].is_null());
}

TEST_F(RecomposeProject, NothingIsBuiltFromAClosedTableOrWithoutAPricingFile) {
  Tree("N2");
  TRecomposeProject project;
  EXPECT_FALSE(BuildRecomposeProject({"HTN", &tree_, &measures_, &bills_}, project));
  // CreateDataSet is not called on this table. Being closed is enough to refuse the build, even
  // though the contract and the other tables are in order.
  db::MemTable closed;
  EXPECT_FALSE(BuildRecomposeProject({"HTG", &tree_, &closed, &bills_}, project));
  LoadProjectVersions("HTN", project);
  // For a contract with no stored project data the type stays empty and both versions become "0".
  EXPECT_EQ(project.ProjectType + "/" + project.FormatVersion + "/" + project.ProjectVersion, "/0/0");
}

TEST_F(RecomposeProject, TheWrittenFileReadsBackWithTheItemsAndQuantities) {
  Tree("N2");
  // The library is loaded from the program folder further down, so the built one is copied there
  // first.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/qvnewupdate.so"), AppDir + "qvnewupdate.so"));
  const QString folder = PrepareExchangeFolder("HTG", 5, 0);
  TGCFXProject writer;
  writer.SetFileName(folder + kRecomposeFileName);
  ASSERT_TRUE(writer.SaveRecomposeProject("HTG", tree_, measures_, bills_));
  // Hidden entries and folders are listed too, so a work file left behind by the save would fail
  // the test.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({kRecomposeFileName}));

  // Outside the exchange folder, so that unpacking does not mix with the saved file. The trailing
  // slash matters because member names are simply appended.
  const QString unpacked = place_.path() + "/unpacked/";
  QDir().mkpath(unpacked);
  auto library = sys::DynamicLibrary::Load(AppDir + "qvnewupdate.so");
  ASSERT_TRUE(library.Ok());
  // The type comes from the declaration in the header, so a changed signature breaks the call
  // below at compile time instead of at run time.
  auto unzip = library.Value().Bind<decltype(&::UnzipQvgcFile_2014)>("UnzipQvgcFile_2014");
  ASSERT_TRUE(unzip.Ok());
  const QString target = folder + kRecomposeFileName;
  ASSERT_EQ(unzip.Value()(reinterpret_cast<const char16_t*>(target.utf16()),
                          reinterpret_cast<const char16_t*>(unpacked.utf16()), u"", nullptr, -1, nullptr, 0, 0, 1, 0, 1),
            0);
  gcfx::GridFile grid;
  QString rowsError;
  // The middle part of the member name is the node's Id, 3 for the unit project, while the root
  // project's grid further down lies under 1.
  ASSERT_TRUE(gcfx::ReadGridFile(exchange_test::FileBytes(unpacked + "0/3/3003"), grid, true, &rowsError));
  EXPECT_TRUE(rowsError.isEmpty()) << rowsError.toStdString();
  ASSERT_EQ(grid.Rows.size(), 10);  // seven rows and three summary rows
  EXPECT_EQ(grid.HeaderRows, 2);    // the header template's rows, though the stored head has three fixed rows
  // Cells are addressed by column position here, not by field number: column 2 holds the code that
  // field 3 has in the document, and column 48 the quantity of field 2001.
  EXPECT_EQ(grid.Rows[0].Cells[2].Text, "010101001001");
  EXPECT_EQ(grid.Rows[0].Cells[48].Text, "12");
  EXPECT_EQ(grid.Rows[1].Cells[48].Text, "24");
  EXPECT_EQ(grid.Rows[2].Cells[48].Text, "[12]");
  EXPECT_EQ(grid.Rows[4].Cells[48].Text, "7");
  EXPECT_EQ(exchange_test::FileBytes(unpacked + "0/1/1014"), Stored1014());

  // The settlement window reads the file back through the grid loaders.
  TGCFXProject reader;
  reader.SetUnpackFolder(unpacked);
  // The audit, the tree and the system data are loaded one by one before the unit grids, so a
  // failure names the step that broke.
  ASSERT_TRUE(reader.LoadAudit());
  ASSERT_TRUE(reader.LoadGcTree(true));
  ASSERT_TRUE(reader.LoadSysData(true));
  TUnitBillGrids billGrids;
  TUnitMeasureGrids measureGrids;
  ASSERT_TRUE(reader.LoadUnitGrids(billGrids, measureGrids));
  // The key is the Id the node had when the project was built.
  ASSERT_EQ(billGrids.count(3), 1u);
  QStringList read;
  QList<int> keys = billGrids[3]->Records().keys();
  // The keys are put in row order because the result is compared as an ordered list.
  std::sort(keys.begin(), keys.end());
  for (int rowNo : keys) {
    const auto found = billGrids[3]->Records().constFind(rowNo);
    if (found == billGrids[3]->Records().constEnd()) continue;
    read << found->Text("Code") + " " + found->QuantityText + " " + QString::number(found->Base.ProID);
  }
  // The last number is ProID: 1 for a bill item, 2 for a quota, 3 for a resource. The resource
  // shown as "[12]" reads back as 12, and the three summary rows of the file do not become
  // records.
  EXPECT_EQ(read, QStringList({"010101001001 12 1", "A1-1 24 2", "00001 12 3", "010101001002 3 1", "A1-2 7 2",
                               "010101001004 2 1", "A1-4 6 2"}))
      << read.join(", ").toStdString();
}

}  // namespace
