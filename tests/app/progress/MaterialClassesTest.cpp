// The material classes of a period: the root made on first showing with the previous period's
// classes copied in their nesting, the keys, the name dialog, adding, renaming and deleting with
// their refusals, and the catalogue.
#include "app/progress/uCLClass.h"
#include "app/progress/uCLClassEdit.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/progress/ClassNameAnswer.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QLineEdit>
#include <QPushButton>

namespace progress_test {
namespace {

using namespace progress;

// Fixture for the class tree, with a helper that turns a period's stored nesting into a list that
// can be compared at once.
class MaterialClassesTest : public AdjustProject {
 protected:
  // Set in the constructor, because GoogleTest runs SetUp after it and the project is made there.
  // One period is enough: the test that needs a second makes it itself.
  MaterialClassesTest() { periods_ = 1; }
  // Below the class, the names of its live children and their children, "parent>child".
  QStringList Nesting(int period) {
    // Each class is joined to its parent by key. The root drops out, since its GUIDB is the page
    // node and not a class. The order by SID makes the order of the pairs part of what is checked.
    QStringList pairs;
    for (const QVariantList& row :
         Rows("Select c.Name, p.Name From ProgreChildTree c Join ProgreChildTree p On p.GUIDA = c.GUIDB Where "
              "c.IsType = 5 And c.IsDel >= 0 And c.Period = :p Order By c.SID",
              {{"p", period}}))
      pairs << row.value(1).toString() + ">" + row.value(0).toString();
    return pairs;
  }
};

// Period 1 gets its root, then a nesting with one name used twice, and period 2 has to repeat that
// nesting under new keys.
TEST_F(MaterialClassesTest, TheFirstShowingMakesTheRootAndTheNextPeriodCopiesTheClassesWithTheirNesting) {
  OpenMaterial(1);
  ASSERT_EQ(S().qryCLTCTree->RecordCount(), 1) << "period 1: the root only";
  const QString root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
  const auto rootRow = Rows("Select Name, GUIDB, GUIDC, IsDel, CJZLeve, Parent, DataID, Level, Period From ProgreChildTree "
                            "Where GUIDA = :g",
                            {{"g", root}});
  EXPECT_EQ(rootRow.front()[0].toString(), "材料自分类");
  EXPECT_EQ(rootRow.front()[1].toString(), PageNode("c1", 1, 4));
  EXPECT_EQ(rootRow.front()[2].toString(), PageNode("c1", 1, 4));
  // Not 0, yet live: the queries of live classes ask for IsDel >= 0.
  EXPECT_EQ(rootRow.front()[3].toInt(), 7);
  EXPECT_EQ(rootRow.front()[4].toInt(), 1);
  EXPECT_EQ(rootRow.front()[5].toString(), "00000000");
  // "00000000" and the count of the table's rows of level 1 (the project trees' single projects).
  const int levelOne = Count("Select Count(*) From ProgreChildTree Where Level = 1 And GUIDA <> :g", {{"g", root}});
  // The count leaves out the root itself, so it is the number of level 1 rows there were before
  // it. With 2 such rows the key would be "00000000" followed by "00000002".
  EXPECT_EQ(rootRow.front()[6].toString(), QString("00000000%1").arg(levelOne, 8, 10, QChar('0')));
  EXPECT_EQ(rootRow.front()[7].toInt(), 1);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsType = 5 And GUIDA = :g And GUIDC = :n And Parent = '00000000'",
                  {{"g", root}, {"n", PageNode("c1", 1, 4)}}),
            1)
      << "its money twin";
  // Opening the page a second time has to find the root and not add another.
  OpenMaterial(1);
  EXPECT_EQ(S().qryCLTCTree->RecordCount(), 1) << "made once";

  // Two classes named alike: a child follows the one of its parent's name copied last before it.
  const QString steel = AddClass(1, "钢材", root);
  AddClass(1, "螺纹钢", steel);
  const QString cement = AddClass(1, "水泥", root);
  const QString steel2 = AddClass(1, "钢材", cement);
  AddClass(1, "圆钢", steel2);
  // A child's DataID is its parent's with eight more digits, so the first child of the root ends
  // in "00000001".
  EXPECT_EQ(Scalar("Select DataID From ProgreChildTree Where GUIDA = :g", {{"g", steel}}).toString(),
            rootRow.front()[6].toString() + "00000001");
  // A material in a copied class, so that the check for no materials in period 2 has something to
  // catch.
  Insert("ProgreCLTC", {{"GUIDA", "m1"}, {"GUIDB", steel}, {"GUIDE", "c1"}, {"Period", 1}, {"Name", "钢筋"}, {"IsDel", 0}});

  NewPeriod("c1", "第2期", "2024-02-01", "2024-02-28");
  S().OpenSQLNavigation();
  OpenMaterial(2);
  EXPECT_EQ(Nesting(2), (QStringList{"材料自分类>钢材", "钢材>螺纹钢", "材料自分类>水泥", "水泥>钢材", "钢材>圆钢"}));
  // "钢材" occurs twice in period 2, so the check starts from the unique "圆钢" and goes up two
  // levels: its parent's parent has to be the new "水泥".
  const QString copiedRound = ClassKey(2, "圆钢");
  EXPECT_EQ(Scalar("Select p.GUIDB From ProgreChildTree c Join ProgreChildTree p On p.GUIDA = c.GUIDB Where c.GUIDA = :g",
                   {{"g", copiedRound}})
                .toString(),
            ClassKey(2, "水泥"))
      << "圆钢 under the 钢材 below 水泥";
  EXPECT_EQ(Count("Select Count(*) From ProgreCLTC Where Period = 2"), 0) << "no materials";
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), 0) << "no fee items";
  // The root and the five copied classes, each with its money row.
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where IsType = 5 And Period = 2"), 6);
}

// One class tree is taken through all three actions, so the steps build on each other: "螺纹钢" is
// added under "钢材", given a material, renamed and at last deleted.
TEST_F(MaterialClassesTest, AddingEditingAndDeletingAClassWithTheirRefusals) {
  OpenMaterial(1);
  const QString root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
  // Answers are queued before the action that opens the dialog. Refusals that come before any
  // dialog get no answer, and the check at the end that none is left over shows that every queued
  // one was used.
  widgets::DialogHook hook;
  hook.Push(Named("  钢材  "));
  ASSERT_TRUE(Classes().actCLTCAddExecute());
  const QString steel = ClassKey(1, "钢材");
  ASSERT_FALSE(steel.isEmpty()) << "trimmed when added";
  EXPECT_EQ(Scalar("Select GUIDD From ProgreChildTree Where GUIDA = :g", {{"g", steel}}).toString(), root);

  // A duplicate name is refused by the dialog, which stays open.
  ChooseClass("钢材");
  // Drives the open dialog through two refused names and one accepted, all in one showing: a
  // refusal must leave it open for another try. The cast holds because adding a class opens this
  // form.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& edit = static_cast<TfmCLClassEdit&>(dialog);
    edit.edtName->setText("钢材");
    edit.btnOK->click();
    EXPECT_TRUE(dialog.isVisible());
    // The name a class is added under: with blanks around it, still the same name.
    edit.edtName->setText(" 钢材 ");
    edit.btnOK->click();
    EXPECT_TRUE(dialog.isVisible());
    edit.edtName->setText("螺纹钢");
    edit.btnOK->click();
    return dialog.result();
  }));
  ASSERT_TRUE(Classes().actCLTCAddExecute());
  EXPECT_TRUE(shown_.contains("材料分类名称已经存在，请重新输入"));
  const QString rebar = ClassKey(1, "螺纹钢");
  EXPECT_EQ(Scalar("Select GUIDB From ProgreChildTree Where GUIDA = :g", {{"g", rebar}}).toString(), steel);

  // Under a leaf that holds materials: refused.
  Insert("ProgreCLTC", {{"GUIDA", "m1"}, {"GUIDB", rebar}, {"GUIDE", "c1"}, {"Period", 1}, {"Name", "钢筋"}, {"IsDel", 0}});
  // The class is chosen again so that the action works on it; the refusal comes from its material,
  // before a name is asked for.
  ChooseClass("螺纹钢");
  EXPECT_FALSE(Classes().actCLTCAddExecute());
  EXPECT_EQ(shown_.back(), "分类[螺纹钢]已经导入材料数据，不允许分类！");

  // Renames: to another live class's name refused, to its own accepted; spaces stay.
  ChooseClass("螺纹钢");
  hook.Push(Named("钢材"));
  EXPECT_FALSE(Classes().actCLTCEditExecute());
  // Confirming the name unchanged is no duplicate: the check leaves out the class being renamed.
  hook.Push(Named("螺纹钢"));
  EXPECT_TRUE(Classes().actCLTCEditExecute());
  // Unlike adding, renaming does not trim, so from here on the class has to be looked up with its
  // blanks.
  hook.Push(Named(" 盘螺 "));
  EXPECT_TRUE(Classes().actCLTCEditExecute());
  EXPECT_EQ(Scalar("Select Name From ProgreChildTree Where GUIDA = :g", {{"g", rebar}}).toString(), " 盘螺 ");
  ASSERT_TRUE(S().qryCLTCTree->Locate("Name", "材料自分类"));
  EXPECT_FALSE(Classes().actCLTCEditExecute());
  EXPECT_EQ(shown_.back(), "系统数据，不能编辑。");

  // Deleting: the root, a class with children, a class with materials refused; an empty leaf goes.
  EXPECT_FALSE(Classes().actCLTCDelExecute());
  EXPECT_EQ(shown_.back(), "系统数据，不能删除。");
  ChooseClass("钢材");
  EXPECT_FALSE(Classes().actCLTCDelExecute());
  EXPECT_EQ(shown_.back(), "材料分类存在子级，不能删除。");
  ChooseClass(" 盘螺 ");
  EXPECT_FALSE(Classes().actCLTCDelExecute());
  EXPECT_EQ(shown_.back(), "材料分类存在调差材料明细，不能删除。");
  // Materials soft-deleted with IsDel = −1 no longer count, so the class is now an empty leaf and
  // may go.
  Exec("Update ProgreCLTC Set IsDel = -1");
  ChooseClass(" 盘螺 ");
  EXPECT_TRUE(Classes().actCLTCDelExecute());
  // Class and money row are marked together and stay in their tables; if one were left live, the
  // totals and the tree would disagree.
  EXPECT_EQ(Count("Select Count(*) From ProgreChildTree Where GUIDA = :g And IsDel = -1", {{"g", rebar}}), 1);
  EXPECT_EQ(Count("Select Count(*) From FYHZ Where GUIDA = :g And IsDel = -1", {{"g", rebar}}), 1);
  EXPECT_FALSE(S().qryCLTCTree->Locate("GUIDA", rebar)) << "gone from the tree";
  EXPECT_EQ(S().qryCLTCTree->FieldByName("GUIDA").AsString(), steel) << "its parent is current";
  EXPECT_EQ(hook.PendingAnswers(), 0);
}

// The catalogue holds a nested entry, one whose name the period already has, and a deleted one.
TEST_F(MaterialClassesTest, CatalogueClassesLandUnderTheRootAndThoseThePeriodHasAreSkipped) {
  // The table is emptied first, so that the row count checked in the dialog depends on these four
  // rows alone.
  Exec("Delete From CLClass");
  Insert("CLClass", {{"GUIDA", "k1"}, {"Name", "黑色金属"}, {"Parent", "0"}, {"DataID", "00000001"}, {"IsDel", 0}});
  // A child by the catalogue's own keys: its Parent is the DataID of "黑色金属", and its DataID
  // continues it by eight digits.
  Insert("CLClass", {{"GUIDA", "k2"}, {"Name", "钢材"}, {"Parent", "00000001"}, {"DataID", "0000000100000001"}, {"IsDel", 0}});
  Insert("CLClass", {{"GUIDA", "k3"}, {"Name", "木材"}, {"Parent", "0"}, {"DataID", "00000002"}, {"IsDel", 0}});
  Insert("CLClass", {{"GUIDA", "k4"}, {"Name", "作废"}, {"Parent", "0"}, {"DataID", "00000003"}, {"IsDel", -1}});
  OpenMaterial(1);
  const QString root = S().qryCLTCTree->FieldByName("GUIDA").AsString();
  // Made before the import, so that ticking every entry includes one the period already has.
  AddClass(1, "木材", root);
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& catalogue = static_cast<TfmCLClass&>(dialog);
    EXPECT_EQ(catalogue.qryList->RecordCount(), 3) << "live rows only";
    catalogue.SetAllTicks(1);
    catalogue.btnOK->click();
    return dialog.result();
  }));
  ASSERT_TRUE(Classes().actCLTCTreeAddClassExecute());
  // "木材" appears once, from before the import. "钢材" lands directly under the root although the
  // catalogue has it below "黑色金属": the catalogue's nesting is not taken over.
  EXPECT_EQ(Nesting(1), (QStringList{"材料自分类>木材", "材料自分类>黑色金属", "材料自分类>钢材"}));
}

}  // namespace
}  // namespace progress_test
