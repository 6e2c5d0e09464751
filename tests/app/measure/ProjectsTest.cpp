// Extra projects of a contract and their project trees.
#include "MeterageTestProject.h"

#include "app/measure/uMeterageProjects.h"

namespace {

using measure_test::MeterageProject;
using measure_test::Typed;

// Adds the navigation of contract C1 to the project, so tests can start from entries A300 and
// A400, and holds the queue of dialog answers.
class Projects : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    AddNavigation();
  }
  widgets::DialogHook hook;
  QStringList seen;
};

// Covers naming on creation and on renaming: trimming, clashes within a group, blanks and
// cancelling.
TEST_F(Projects, AnExtraProjectIsNamedOncePerGroupInAnyLetterCase) {
  // The answers are used up in this order by the five AddExtraProject calls below, so a call added
  // or removed shifts the rest. Only the first and the last record what the box showed.
  hook.Push(Typed(" Lu Qiao ", &seen)).Push(Typed("LU qiao")).Push(Typed("  ")).Push(Typed(nullptr)).Push(Typed("园林", &seen));
  const QString first = measure::AddExtraProject(measure::ReadNavNode("A300"));
  ASSERT_FALSE(first.isEmpty());
  // The name is stored trimmed. The project hangs under group G3 with kind 3, not under the add
  // entry A300 with its kind 300.
  EXPECT_EQ(Text("Select Name||'|'||GUIDB||'|'||ProType||'|'||GUIDE||'|'||IsShow||'|'||IsDel From MeterageTree Where GUIDA=:g",
                 {{"g", first}}),
            "Lu Qiao|G3|3|C1|1|0");
  EXPECT_TRUE(measure::AddExtraProject(measure::ReadNavNode("A300")).isEmpty());
  // The clash is found despite the different letter case, and the message quotes the name as
  // typed, not the stored one.
  EXPECT_EQ(shown_, QStringList{"【合同外工程量管理】 中已存在相同的工程名【 LU qiao 】"});
  EXPECT_TRUE(measure::AddExtraProject(measure::ReadNavNode("A300")).isEmpty());  // blanks only
  EXPECT_TRUE(measure::AddExtraProject(measure::ReadNavNode("A300")).isEmpty());  // cancelled
  const QString other = measure::AddExtraProject(measure::ReadNavNode("A400"));
  EXPECT_EQ(Count("Select ProType From MeterageTree Where GUIDA=:g", {{"g", other}}), 4);
  // The caption for the second group is spelled with 其它, while its navigation row has 其他; the two
  // texts do not match.
  EXPECT_EQ(seen, (QStringList{"新增合同外工程量管理|请输入新增名称|", "新增其它工程量管理|请输入新增名称|"}));
  EXPECT_EQ(ProjectModified, 1);

  // Renamed only to a free name; the same name in other letter case is no change.
  hook.Push(Typed("lu qiao", &seen)).Push(Typed("园林")).Push(Typed("路桥二"));
  const measure::TNavNode project = measure::ReadNavNode(first);
  EXPECT_FALSE(measure::RenameExtraProject(project));
  EXPECT_EQ(seen.last(), "提示|请输入新的名称：|Lu Qiao");
  // The other project is moved into G3 because names clash only within a group; without the move
  // 园林 would be free for the rename.
  Exec("Update MeterageTree Set GUIDB='G3' Where GUIDA=:g", {{"g", other}});
  EXPECT_FALSE(measure::RenameExtraProject(project));
  EXPECT_EQ(shown_.last(), "【合同外工程量管理】 中已存在相同的工程名【 园林 】");
  EXPECT_TRUE(measure::RenameExtraProject(project));
  EXPECT_EQ(Text("Select Name From MeterageTree Where GUIDA=:g", {{"g", first}}), "路桥二");
}

// A project, one tree node and one item under it, to show that the deletion reaches all three
// tables.
TEST_F(Projects, DeletingAProjectTakesItsTree) {
  hook.Push(Typed("路桥"));
  const QString project = measure::AddExtraProject(measure::ReadNavNode("A300"));
  AddTreeNode(project, "T1", "", 1, "00000001");
  AddItem(project, "T1", "I1", 1, 1);
  // Anything declined leaves the project as it is; the question is recorded either way.
  answer_ = 3;
  EXPECT_FALSE(measure::DeleteExtraProject(measure::ReadNavNode(project)));
  EXPECT_EQ(shown_.last(), "确认要删除合同外项目【路桥】 ?");
  answer_ = 1;
  EXPECT_TRUE(measure::DeleteExtraProject(measure::ReadNavNode(project)));
  // Deleting sets IsDel to -1 and keeps the rows, so Count reads the flag here and does not count
  // rows.
  EXPECT_EQ(Count("Select IsDel From MeterageTree Where GUIDA=:g", {{"g", project}}), -1);
  EXPECT_EQ(Count("Select IsDel From MeterageChildTree Where GUIDA='T1'"), -1);
  EXPECT_EQ(Count("Select IsDel From MeterageA Where GUIDA='I1'"), -1);
}

TEST_F(Projects, TreeKeysAreNeverReused) {
  // Another project's tree already holds top-level keys.
  AddTreeNode("X", "X1", "", 1, "00000007");
  // Even with the row marked deleted and belonging to another node, its number 00000007 counts:
  // the next top key is 00000008.
  Exec("Update MeterageChildTree Set IsDel=-1");
  hook.Push(Typed("一号楼", &seen));
  // An empty TTreeRow means there is no current row, so the new node goes to the top level. The
  // flag chooses child or sibling, and the last argument is the level: 2 for a single project, 3
  // for a unit.
  const QString single = measure::AddTree("G3P", measure::TTreeRow{}, false, 2);
  ASSERT_FALSE(single.isEmpty());
  // AddTree returns the GUIDC, but ReadTreeRow wants the GUIDA, hence the lookup.
  const QString singleGuid = Text("Select GUIDA From MeterageChildTree Where GUIDC=:c", {{"c", single}});
  EXPECT_EQ(Text("Select DataID||'|'||IFNULL(Parent,'')||'|'||IFNULL(GUIDD,'')||'|'||Leve||'|'||Level||'|'||GUIDB||'|'||HTGUID "
                 "From MeterageChildTree Where GUIDC=:c",
                 {{"c", single}}),
            "00000008|||2|2|G3P|G3P");
  EXPECT_EQ(seen.last(), "提示|请输入同级单项:|");

  hook.Push(Typed("土建", &seen)).Push(Typed("安装"));
  const QString unit1 = measure::AddTree("G3P", measure::ReadTreeRow(singleGuid), true, 3);
  EXPECT_EQ(seen.last(), "提示|请输入子级单位:|");
  const QString unit1Guid = Text("Select GUIDA From MeterageChildTree Where GUIDC=:c", {{"c", unit1}});
  const QString unit2 = measure::AddTree("G3P", measure::ReadTreeRow(unit1Guid), false, 3);  // a sibling of the unit
  // A child key is the parent's DataID followed by eight more digits: 00000008 and 00000001 give
  // 0000000800000001. The sibling takes the next number and the same parent.
  EXPECT_EQ(Column("Select DataID||'|'||GUIDD From MeterageChildTree Where Leve=3 Order By SID"),
            (QStringList{"0000000800000001|" + single, "0000000800000002|" + single}));
  // A deleted child keeps its number: the next one goes on after it.
  answer_ = 1;
  ASSERT_TRUE(measure::DeleteTreeNode(measure::ReadTreeRow(
      Text("Select GUIDA From MeterageChildTree Where GUIDC=:c", {{"c", unit2}}))));
  EXPECT_EQ(shown_.last(), "确认要删除单位工程 【安装】 ?");
  hook.Push(Typed("给排水"));
  measure::AddTree("G3P", measure::ReadTreeRow(singleGuid), true, 3);
  EXPECT_EQ(Text("Select Max(DataID) From MeterageChildTree Where Leve=3"), "0000000800000003");
  // The count includes the deleted child: 土建, 安装 and 给排水 make 3, although two are left.
  EXPECT_EQ(Count("Select SonCount From MeterageChildTree Where GUIDA=:g", {{"g", singleGuid}}), 3);
  // Cancelled: nothing, not even the parent's count.
  hook.Push(Typed(nullptr));
  EXPECT_TRUE(measure::AddTree("G3P", measure::ReadTreeRow(singleGuid), true, 3).isEmpty());
  EXPECT_EQ(Count("Select SonCount From MeterageChildTree Where GUIDA=:g", {{"g", singleGuid}}), 3);
  EXPECT_EQ(measure::NextTopDataID(), "00000009");
}

// The row names a parent that is not in the table, so a sibling has nowhere to go. The refusal
// comes before the input box: no dialog is requested.
TEST_F(Projects, ASiblingWithoutItsParentIsRefused) {
  AddTreeNode("G3P", "S", "gone", 2, "0000000100000001");
  EXPECT_TRUE(measure::AddTree("G3P", measure::ReadTreeRow("S"), false, 2).isEmpty());
  EXPECT_EQ(shown_, QStringList{"未找到父节点"});
  EXPECT_EQ(hook.Requests().size(), 0u);
}

// Checks which of the six menu entries are enabled for each kind of row, including no row at all.
TEST_F(Projects, TheTreeMenuFollowsTheCurrentRow) {
  AddTreeNode("G3P", "P", "", 1, "00000001");
  AddTreeNode("G3P", "S", "P", 2, "0000000100000001");
  AddTreeNode("G3P", "U", "S", 3, "000000010000000100000001");
  AddTreeNode("G3P", "E", "", 2, "00000002");
  // Digit order: sibling single, sibling unit, child single, child unit, edit, remove. So 010011
  // for a unit allows a sibling unit, editing and removing.
  const auto text = [](const measure::TTreeMenu& m) {
    return QString("%1%2%3%4%5%6").arg(m.siblingSingle).arg(m.siblingUnit).arg(m.childSingle).arg(m.childUnit).arg(m.edit).arg(m.remove);
  };
  EXPECT_EQ(text(measure::TreeMenuFor({})), "110000");
  EXPECT_EQ(text(measure::TreeMenuFor(measure::ReadTreeRow("P"))), "101011");  // its first child is a single project
  // The fixture leaves SonCount at 0 for all four rows, so the menu cannot be taking the kind of
  // children from that count.
  EXPECT_EQ(text(measure::TreeMenuFor(measure::ReadTreeRow("S"))), "100111");
  EXPECT_EQ(text(measure::TreeMenuFor(measure::ReadTreeRow("E"))), "101111");  // no children: both
  EXPECT_EQ(text(measure::TreeMenuFor(measure::ReadTreeRow("U"))), "010011");
}

}  // namespace
