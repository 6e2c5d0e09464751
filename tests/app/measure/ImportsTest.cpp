// What the imports of measurement write: quantities of a stage from wizard matches, a sheet's bill
// from a spreadsheet import, an extra project's tree and bill from a cost-data package.
#include "MeterageTestProject.h"

#include "app/contract/uCJZBillFile.h"
#include "app/measure/uMeterageImports.h"
#include "app/measure/uMeterageProjects.h"
#include "platform/db/MemTable.h"
#include "tests/app/contract/CJZPackageBuilder.h"

#include <QDir>

namespace {

using measure_test::MeterageProject;
using measure_test::Typed;

// Matches as the wizards hand them over.
struct Match {
  const char* child;
  const char* parent;
  const char* gcl;
};

class StageQuantities : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    AddTreeNode("N1", "U1", "", 3, "00000001");
    AddTreeNode("N1", "U2", "", 3, "00000002");
    AddItem("N1", "U1", "I1", 1, 1);
    AddItem("N1", "U2", "I2", 1, 1);
    AddItem("N1", "U1", "I3", 1, 1);
    AddStage("N1", "S1", "一期");
    AddStage("N1", "S2", "二期");
    s1 = AddStageRow("N1", "U1", "I1", "S1", "5", "5");
    s2 = AddStageRow("N1", "U2", "I2", "S1", "", "");
    AddStageRow("N1", "U1", "I1", "S2");
    old = AddLine(s1, "N1", "U1", "I1", "S1", "5", "5", 0, "E1");
    Insert("MeterageMXGCLE", {{"GUIDA", "E1"}, {"IsSel", 1}, {"XMGUID", "I1"}, {"ISDEL", 0}});
    for (const char* f : {"Child", "Parent", "GCL", "Code", "Name", "Unit"}) matches.AddFieldDef(f, db::FieldType::Text, 100);
    matches.CreateDataSet();
  }
  void Matches(std::initializer_list<Match> rows) {
    matches.EmptyTable();
    for (const Match& m : rows) {
      matches.Append();
      matches.FieldByName("Child").SetAsString(m.child);
      matches.FieldByName("Parent").SetAsString(m.parent);
      matches.FieldByName("GCL").SetAsString(m.gcl);
      matches.FieldByName("Code").SetAsString("010101");
      matches.FieldByName("Name").SetAsString("挖土");
      matches.FieldByName("Unit").SetAsString("m3");
      matches.Post();
    }
  }
  QStringList Lines(const char* item) {
    return Column("Select JieG||'|'||JSS||'|'||IFNULL(JieD,'')||'|'||GCGUID||'|'||HTGUID||'|'||IFNULL(Code,'') From MeterageB Where Level=1 "
                  "And IsDel=0 And XMGUID=:i And AttribGUID='S1' Order By SID",
                  {{"i", QString::fromLatin1(item)}});
  }
  QString StageRow(qint64 sid) { return Text("Select IFNULL(JieG,'')||'|'||IFNULL(JSS,'') From MeterageB Where SID=:s", {{"s", sid}}); }
  db::MemTable matches;
  qint64 s1 = 0, s2 = 0, old = 0;
};

TEST_F(StageQuantities, DetailSumReplacesOrKeepsTheLines) {
  SetInputModeRow(0);
  // Mode 1 keeps an item that has lines; fills one that has none; an item without a stage row in
  // the stage (I3) is skipped.
  Matches({{"I1", "", "7"}, {"", "I2", "2.34567"}, {"I3", "", "9"}});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 1, "N1"));
  EXPECT_EQ(Lines("I1"), QStringList{"5|5||U1|N1|"});
  EXPECT_EQ(Lines("I2"), QStringList{"2.346|2.34567|阶段S1|U2|N1|010101"});  // filed under its own unit
  EXPECT_EQ(StageRow(s2), "2.34567|");
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where XMGUID='I3'"), 0);
  // Mode 0 replaces the lines and frees their quantity rows.
  Matches({{"I1", "", "7"}});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 0, "N1"));
  EXPECT_EQ(Lines("I1"), QStringList{"7|7|阶段S1|U1|N1|010101"});
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", old}}), -1);
  EXPECT_EQ(Count("Select IsSel From MeterageMXGCLE Where GUIDA='E1'"), 0);
  // Any other mode fills nothing.
  Matches({{"I2", "", "99"}});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 5, "N1"));
  EXPECT_EQ(Lines("I2").size(), 1);
  EXPECT_EQ(StageRow(s2), "2.34567|");
}

TEST_F(StageQuantities, ManualModeFillsTheStageRows) {
  SetInputModeRow(1);
  Matches({{"I1", "", "7.0004"}, {"I2", "", "3"}});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 1, "N1"));
  EXPECT_EQ(StageRow(s1), "5|5");  // a formula is kept
  EXPECT_EQ(StageRow(s2), "3|3");
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 7, "N1"));  // acts as 1
  EXPECT_EQ(StageRow(s1), "5|5");
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 0, "N1"));
  EXPECT_EQ(StageRow(s1), "7|7.0004");
  EXPECT_EQ(Lines("I1").size(), 1);  // lines are not touched in manual mode
}

// Two imported items matched to one measured item (several items of one code): what the first
// wrote counts as present for the second when existing data is kept, and is replaced when not.
TEST_F(StageQuantities, TwoMatchesOfOneItemKeepTheFirstOrTheLast) {
  SetInputModeRow(0);
  Matches({{"I2", "", "2"}, {"I2", "", "3"}});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 1, "N1"));
  EXPECT_EQ(Lines("I2"), QStringList{"2|2|阶段S1|U2|N1|010101"});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 0, "N1"));
  EXPECT_EQ(Lines("I2"), QStringList{"3|3|阶段S1|U2|N1|010101"});

  SetInputModeRow(1);
  Exec("Update MeterageB Set JieG='',JSS=NULL Where SID=:s", {{"s", s2}});
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 1, "N1"));
  EXPECT_EQ(StageRow(s2), "2|2");
  ASSERT_TRUE(measure::LoadCJZorGCFXData(matches, "S1", 0, "N1"));
  EXPECT_EQ(StageRow(s2), "3|3");
}

TEST_F(StageQuantities, AFailureWritesNothing) {
  SetInputModeRow(0);
  Exec("Create Trigger Refuse Before Insert On MeterageB Begin Select Raise(Abort,'拒绝'); End;");
  Matches({{"I1", "", "7"}});
  EXPECT_FALSE(measure::LoadCJZorGCFXData(matches, "S1", 0, "N1"));
  EXPECT_TRUE(shown_.last().startsWith("TfmMeterage.LoadCJZorGCFXData\n"));
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", old}}), 0);
  EXPECT_EQ(StageRow(s1), "5|5");
}

TEST_F(MeterageProject, ASpreadsheetBillReplacesTheSheetOfItsUnit) {
  AddTreeNode("G3P", "U1", "", 3, "00000001");
  AddStage("G3P", "S1", "一期");
  AddItem("G3P", "U1", "K1", 3, 1);  // another sheet of the unit keeps its item
  AddStageRow("G3P", "U1", "K1", "S1");
  db::MemTable rows;
  for (const char* f : {"Code", "Name", "Unit", "YSGCL", "QBGCL", "XMTZ", "SumGCL"}) rows.AddFieldDef(f, db::FieldType::Text, 100);
  rows.CreateDataSet();
  const auto add = [&](const char* code, const char* name, const char* ysgcl) {
    rows.Append();
    rows.FieldByName("Code").SetAsString(code);
    rows.FieldByName("Name").SetAsString(QString::fromUtf8(name));
    rows.FieldByName("YSGCL").SetAsString(ysgcl);
    rows.FieldByName("QBGCL").SetAsString("x");
    rows.FieldByName("SumGCL").SetAsString("99");
    rows.Post();
  };
  add("0101", "挖土", "12.5");
  add("0102", "回填", "");
  ASSERT_TRUE(measure::ReplaceSheetItems(rows, 1, "G3P", "U1"));
  ASSERT_TRUE(measure::ReplaceSheetItems(rows, 1, "G3P", "U1"));  // twice: the first goes
  EXPECT_EQ(Column("Select Code||'|'||YSGCL||'|'||QBGCL||'|'||GCL||'|'||ProID||'|'||IFNULL(SumGCL,'')||'|'||(OrderIndex=SID) From "
                   "MeterageA Where IsDel=0 And QDType=1 Order By SID"),
            (QStringList{"0101|12.5|0.0|0.0|1||1", "0102|0.0|0.0|0.0|1||1"}));
  EXPECT_EQ(Count("Select Count(*) From MeterageA Where IsDel=-1"), 2);
  // One stage row per item of the unit and stage: none twice.
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where IsDel=0 And Level=0"), 3);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where IsDel=0 And XMGUID='K1'"), 1);
}

class PackageBill : public MeterageProject {
 protected:
  QString WritePackage(const char* name) {
    cjztest::Package p(QDir(Folder()).filePath(QStringLiteral("pkg-") + name));
    using cjztest::El;
    const auto unit = [](const QString& code) {
      return cjztest::UnitDocument(QStringLiteral("土建"),
                                   {El(QStringLiteral("分部分项清单"), {}, {cjztest::BillItem(code, "挖土", "m3", "2", "3.5", "0")})});
    };
    // The second unit sits in a grouping element, so that its key comes after the counted children.
    p.Write(QStringLiteral("Project"),
            cjztest::ProjectRoot(QStringLiteral("4"), QStringLiteral("学校"),
                                 cjztest::Structure({cjztest::Node(QStringLiteral("单项工程"), QStringLiteral("一号楼"), QStringLiteral("DX1.xml"),
                                                                   {cjztest::Node(QStringLiteral("单位工程"), QStringLiteral("土建"), QStringLiteral("A.xml")),
                                                                    El(QStringLiteral("分组"), {}, {cjztest::Node(QStringLiteral("单位工程"), QStringLiteral("安装"), QStringLiteral("B.xml"))})})})));
    p.Write(QStringLiteral("A.xml"), unit(QStringLiteral("A1")));
    p.Write(QStringLiteral("B.xml"), unit(QStringLiteral("B1")));
    const QString archive = QDir(Folder()).filePath(QString::fromLatin1(name) + ".CJZ");
    p.Zip(archive);
    return archive;
  }
  widgets::DialogHook hook;
};

TEST_F(PackageBill, APackageReplacesTheProjectsTreeAndBill) {
  AddTreeNode("G3P", "OLD", "", 1, "00000001");
  AddItem("G3P", "OLD", "OI", 1, 1);
  AddStage("G3P", "S1", "一期");
  AddStageRow("G3P", "OLD", "OI", "S1");
  TCJZBillFiles files;
  files.ModuleName = QStringLiteral("计量管理");
  bool cancelled = false;
  hook.Push(widgets::DialogAnswer::Cancel());
  EXPECT_FALSE(measure::ImportProjectBill(files, 1, "G3P", nullptr, cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Count("Select IsDel From MeterageChildTree Where GUIDA='OLD'"), 0);

  hook.Push(widgets::DialogAnswer::Files({WritePackage("a")}));
  ASSERT_TRUE(measure::ImportProjectBill(files, 1, "G3P", nullptr, cancelled)) << shown_.join('\n').toStdString();
  EXPECT_EQ(Count("Select IsDel From MeterageChildTree Where GUIDA='OLD'"), -1);
  EXPECT_EQ(Count("Select IsDel From MeterageA Where GUIDA='OI'"), -1);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where XMGUID='OI' And IsDel=0"), 0);
  EXPECT_EQ(Column("Select Name||'|'||Leve||'|'||DataID From MeterageChildTree Where IsDel=0 And HTGUID='G3P' Order By DataID"),
            (QStringList{"学校|1|00000001", "一号楼|2|0000000100000001", "土建|3|000000010000000100000001",
                         "安装|3|000000010000000100000003"}));
  EXPECT_EQ(Column("Select Code||'|'||(GCGUID=GUIDB)||'|'||HTGUID From MeterageA Where IsDel=0 And ProID=1 Order By Code"),
            (QStringList{"A1|1|G3P", "B1|1|G3P"}));
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where IsDel=0 And Level=0"), 2);
  // A unit typed under the single project takes a key after the imported ones.
  hook.Push(Typed("给排水"));
  const QString single = Text("Select GUIDA From MeterageChildTree Where Name='一号楼' And IsDel=0");
  measure::AddTree("G3P", measure::ReadTreeRow(single), true, 3);
  EXPECT_EQ(Text("Select DataID From MeterageChildTree Where Name='给排水'"), "000000010000000100000004");
}

}  // namespace
