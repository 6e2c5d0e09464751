// The labour stage templates dialog: refusals of its editors, new stage keys, deleting a template
// in use and the save that clears its traces.
#include "app/settlement/uAdjustStages.h"
#include "app/settlement/uFinishWorkSetRGTCJD.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

namespace settle_test {
namespace {

using namespace settlement;

// Tests the stage templates dialog on two stored templates: T1 with a key and two stages, T2 with
// neither key nor stages. Open sets the current template and shows the dialog; the tests then move
// the cursor of qryTree or qrySetRGFTC, call the editors and buttons directly, and check the
// dialog's tables, the messages in shown_ and the database. Template deletions are held in the
// dialog until btnSaveClick, so the order of delete, close and save matters. The last test covers
// the ticking of unit projects.
class StageTemplatesTest : public SettleProject {
 protected:
  void SetUp() override {
    SettleProject::SetUp();
    // SonCount 2 matches the two stages below; the next stage under T1 is numbered 3 from it.
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "T1"}, {"GUIDB", ""}, {"IsType", 1}, {"UseType", 1}, {"IsDel", 0},
                                  {"Name", "模板一"}, {"DataID", "00000001"}, {"SonCount", 2}});
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "S1"}, {"GUIDB", "T1"}, {"IsType", 3}, {"UseType", 1}, {"IsDel", 0},
                                  {"Name", "一期"}, {"DateB", "2024-01-01"}, {"DateE", "2024-06-30"}, {"JQXS", 10}});
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "S2"}, {"GUIDB", "T1"}, {"IsType", 3}, {"UseType", 1}, {"IsDel", 0},
                                  {"Name", "二期"}, {"DateB", "2024-07-01"}, {"DateE", "2024-12-31"}, {"JQXS", 20}});
    // Without a DataID the template offers no prefix for its stages' keys, which covers the
    // zero-filled case.
    Insert("FinishWork_RGFTCMB", {{"GUIDA", "T2"}, {"GUIDB", ""}, {"IsType", 1}, {"UseType", 1}, {"IsDel", 0},
                                  {"Name", "无键模板"}, {"SonCount", 0}});
  }
  // CurrentTemplate is set before show so that the dialog opens on that template. The caller owns
  // the dialog and decides when it is destroyed.
  std::unique_ptr<TfmFinishWorkSetRGTCJD> Open(const QString& current = "T1") {
    auto d = std::make_unique<TfmFinishWorkSetRGTCJD>();
    d->CurrentTemplate = current;
    d->show();
    return d;
  }
};

TEST_F(StageTemplatesTest, StageEditorsRefuseDuplicatesEqualDatesAndSecondPoints) {
  auto d = Open();
  ASSERT_EQ(d->TemplateGUID(), "T1");
  EXPECT_EQ(d->qrySetRGFTC->RecordCount(), 2) << "the template's stages only";
  ASSERT_TRUE(d->qrySetRGFTC->Locate("GUIDA", "S2"));
  // Blanks around the name are ignored in the comparison, so this equals the name of S1. The
  // refused edit leaves 二期 in place.
  EXPECT_FALSE(d->SetStageName(" 一期 "));
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("Name").AsString(), "二期");
  ASSERT_TRUE(d->qrySetRGFTC->Locate("GUIDA", "S1"));
  // The name is changed in the database and in the dialog's own rows, so the next check holds
  // whichever of the two the duplicate search reads.
  Exec("Update FinishWork_RGFTCMB Set Name = 'Phase' Where GUIDA = 'S1'");
  d->qrySetRGFTC->Edit();
  d->qrySetRGFTC->FieldByName("Name").SetValue("Phase");
  d->qrySetRGFTC->Post();
  ASSERT_TRUE(d->qrySetRGFTC->Locate("GUIDA", "S2"));
  EXPECT_FALSE(d->SetStageName("PHASE")) << "case ignored";
  EXPECT_TRUE(d->SetStageName("Phase 2"));
  shown_.clear();
  // An end equal to the start is refused too: both would be 2024-07-01. The old end stays.
  EXPECT_FALSE(d->SetStageEnd(d->qrySetRGFTC->FieldByName("DateB").AsString()));
  EXPECT_EQ(shown_, QStringList{"结束日期必须大于开始日期！"});
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("DateE").AsString(), "2024-12-31");
  // A date without leading zeros is accepted and stored in the form DateText gives.
  EXPECT_TRUE(d->SetStageEnd("2025-1-5"));
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("DateE").AsString(), DateText(QDate(2025, 1, 5)));
  // The arguments are the text so far and the key pressed. A point is accepted after 12 but not
  // after 1.2, which already has one.
  EXPECT_TRUE(CoefficientKeyAccepted("12", '.'));
  EXPECT_FALSE(CoefficientKeyAccepted("1.2", '.'));
  EXPECT_FALSE(CoefficientKeyAccepted("12", 'a'));
  // "批": the current stage's value into every stage.
  d->FillCoefficient("JQXS");
  // The cursor stood on S2 with 20 while S1 had 10, so finding 20 here shows that the value was
  // copied across.
  ASSERT_TRUE(d->qrySetRGFTC->Locate("GUIDA", "S1"));
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("JQXS").AsFloat(), 20);
}

TEST_F(StageTemplatesTest, NewStagesAreKeyedUnderTheirTemplateAndNamelessOnesAreDropped) {
  auto d = Open("T2");
  ASSERT_EQ(d->TemplateGUID(), "T2");
  EXPECT_FALSE(d->BtnDel->isEnabled());
  ASSERT_TRUE(d->btnAddClick());
  // The key is eight digits for the template followed by eight for the stage. T2 has no key, so
  // the first half is zeros: 00000000 + 00000001.
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("DataID").AsString(), "0000000000000001");
  shown_.clear();
  // A further stage is refused while one has no name, and the message tells the user why.
  EXPECT_FALSE(d->btnAddClick()) << "the first stage has no name yet";
  EXPECT_EQ(shown_, QStringList{"请填写阶段名称！"});
  ASSERT_TRUE(d->SetStageName("甲"));
  ASSERT_TRUE(d->btnAddClick());
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("DataID").AsString(), "0000000000000002");
  // The second stage is still nameless. Saving does not fail on it but leaves it out.
  ASSERT_TRUE(d->btnSaveClick());
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB Where GUIDB = 'T2'"), 1) << "the nameless stage dropped";
  // SonCount is 2 although one stage was stored: it follows the numbers given out, not the rows
  // kept.
  EXPECT_EQ(Count("Select SonCount From FinishWork_RGFTCMB Where GUIDA = 'T2'"), 2);
  // Under a keyed template the stage takes its key.
  ASSERT_TRUE(d->qryTree->Locate("GUIDA", "T1"));
  // Locate moves the cursor; the click handler is what makes T1 the template that new stages go
  // under.
  d->trMobanClick();
  ASSERT_TRUE(d->btnAddClick());
  // T1 has the key 00000001 and a SonCount of 2, so its next stage gets 00000001 + 00000003.
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("DataID").AsString(), "0000000100000003");
  EXPECT_EQ(d->qrySetRGFTC->FieldByName("Parent").AsString(), "00000001");
}

TEST_F(StageTemplatesTest, TemplatesAreNamedOnceAndAppliedOnlyWithStages) {
  auto d = Open("T2");
  shown_.clear();
  EXPECT_FALSE(d->AddTemplate("模板一"));
  EXPECT_EQ(shown_, QStringList{"已存在此模板！"});
  // The hook records requested dialogs. No answer is queued yet, because T2 must be turned down
  // before the mode is asked.
  widgets::DialogHook hook;
  d->BtnApplyClick();
  EXPECT_EQ(shown_.last(), "当前模板没有阶段信息，请先增加阶段再应用模板！");
  EXPECT_EQ(d->ApplyMode, 0);
  EXPECT_TRUE(hook.Requests().empty()) << "no mode asked";
  ASSERT_TRUE(d->qryTree->Locate("GUIDA", "T1"));
  d->trMobanClick();
  // The answer has to be queued before the click, which opens the mode dialog. Cancelling there
  // leaves both ApplyMode and this dialog's result at 0.
  hook.Push(widgets::DialogAnswer::Result(QDialog::Rejected));  // "取消"
  d->BtnApplyClick();
  EXPECT_EQ(d->ApplyMode, 0);
  EXPECT_EQ(d->result(), 0);
}

TEST_F(StageTemplatesTest, DeletingATemplateInUseWaitsForTheSave) {
  // R1 is an item row that uses T1 and R1S1 its stage row. The save treats them differently: R1 is
  // emptied of the template, R1S1 is marked deleted.
  Insert("FinishWork_RGFTC", {{"GUIDA", "R1"}, {"IsType", 0}, {"MoBanGUID", "T1"}, {"MoBanSonGUID", "T1"},
                              {"Mould", "模板一"}, {"ZBSL", 3}, {"JCHJ", 50}, {"IsDel", 0}});
  Insert("FinishWork_RGFTC", {{"GUIDA", "R1S1"}, {"IsType", 1}, {"MoBanGUID", "T1"}, {"MoBanSonGUID", "S1"},
                              {"ZBSL", 3}, {"IsDel", 0}});
  Insert("FinishWork_ChildTree", {{"GUIDA", "U1"}, {"IsType", 4}, {"MouldGUID", "T1"}, {"IsDel", 0}});
  // U2 refers to another template and must come through the save unchanged.
  Insert("FinishWork_ChildTree", {{"GUIDA", "U2"}, {"IsType", 4}, {"MouldGUID", "T9"}, {"IsDel", 0}});
  {
    // The inner scope destroys this dialog before the next one opens, so the second round starts
    // from what the database holds.
    auto d = Open();
    // answer_ is what the message box returns. The 1 set further down stays in force for the
    // second dialog as well.
    answer_ = 2;  // cancel
    EXPECT_FALSE(d->D1Click());
    EXPECT_EQ(d->TemplateState, 0);
    answer_ = 1;
    shown_.clear();
    ASSERT_TRUE(d->D1Click());
    EXPECT_EQ(shown_.size(), 1);
    // State 1 means a deletion is waiting in the dialog; after the save it becomes 2.
    EXPECT_EQ(d->TemplateState, 1);
    EXPECT_EQ(d->DeletedTemplates, QStringList{"T1"});
    // Closing this way must drop the waiting deletion, so T1 is still there for the second round.
    d->reject();
  }
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB Where IsDel = -1"), 0) << "closed without saving";
  EXPECT_EQ(Scalar("Select MoBanGUID From FinishWork_RGFTC Where GUIDA = 'R1'").toString(), "T1");

  auto d = Open();
  ASSERT_TRUE(d->D1Click());
  ASSERT_TRUE(d->btnSaveClick());
  EXPECT_EQ(d->TemplateState, 2);
  // Three rows are marked: T1 itself and its stages S1 and S2. None is removed from the table.
  EXPECT_EQ(Count("Select Count(*) From FinishWork_RGFTCMB Where IsDel = -1 And (GUIDA = 'T1' Or GUIDB = 'T1')"), 3);
  // The row itself stays. Its template name, both template keys, stage quantity and JCHJ are
  // cleared.
  EXPECT_EQ(Rows("Select Mould, MoBanGUID, MoBanSonGUID, ZBSL, JCHJ From FinishWork_RGFTC Where GUIDA = 'R1'").front(),
            (QVariantList{"", "", "", 0.0, 0.0}));
  EXPECT_EQ(Count("Select IsDel From FinishWork_RGFTC Where GUIDA = 'R1S1'"), -1);
  EXPECT_EQ(Scalar("Select MouldGUID From FinishWork_ChildTree Where GUIDA = 'U1'").toString(), "");
  EXPECT_EQ(Scalar("Select MouldGUID From FinishWork_ChildTree Where GUIDA = 'U2'").toString(), "T9");
  // A template no row uses goes at once, without a question.
  shown_.clear();
  ASSERT_TRUE(d->qryTree->Locate("GUIDA", "T2"));
  d->trMobanClick();
  ASSERT_TRUE(d->D1Click());
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(StageTemplatesTest, UnitProjectsTickTheirTemplateAndCarryTicksUpAndDown) {
  // Rows are linked by GUIDD, which holds the GUIDC of the parent: A and B have p there, the GUIDC
  // of P.
  db::MemTable tree;
  for (const char* f : {"GUIDA", "GUIDC", "GUIDD", "Name", "MouldGUID"}) tree.AddFieldDef(f, db::FieldType::Text);
  tree.AddFieldDef("SonCount", db::FieldType::Integer);
  tree.CreateDataSet();
  const auto add = [&tree](const char* a, const char* c, const char* parent, const char* name, int sons, const char* mould) {
    tree.Append();
    tree.FieldByName("GUIDA").SetValue(a);
    tree.FieldByName("GUIDC").SetValue(c);
    tree.FieldByName("GUIDD").SetValue(parent);
    tree.FieldByName("Name").SetValue(name);
    tree.FieldByName("SonCount").SetValue(sons);
    tree.FieldByName("MouldGUID").SetValue(mould);
    tree.Post();
  };
  add("P", "p", "", "项目", 2, "");
  // A carries T1, the current template, and so starts ticked. B carries none and starts unticked.
  add("A", "a", "p", "土建", 0, "T1");
  add("B", "b", "p", "安装", 0, "");
  auto d = std::make_unique<TfmFinishWorkSetRGTCJD>();
  d->CurrentTemplate = "T1";
  // The projects are handed over after CurrentTemplate is set and before show, so the ticks are
  // there when the dialog appears.
  d->LoadProjects(tree);
  d->show();
  // TickedUnits answers with GUIDA and leaves out the project row P, while ToggleUnit below takes
  // a GUIDC.
  EXPECT_EQ(d->TickedUnits(), QStringList{"A"});
  EXPECT_EQ(d->kmtSelGC.RowValue(0, d->kmtSelGC.FieldIndex("IsSel")).toInt(), 1) << "the parent follows";
  d->ToggleUnit("a");
  EXPECT_TRUE(d->TickedUnits().isEmpty());
  EXPECT_EQ(d->kmtSelGC.RowValue(0, d->kmtSelGC.FieldIndex("IsSel")).toInt(), 0);
  // Toggling the parent ticks both units under it, including B, which has no template.
  d->ToggleUnit("p");
  EXPECT_EQ(d->TickedUnits(), (QStringList{"A", "B"}));
  // Choosing a name leaves ticked just the units that bear it, so A loses the tick it had.
  d->Cbb_TreeZYLBChange("安装");
  EXPECT_EQ(d->TickedUnits(), QStringList{"B"});
  EXPECT_EQ(d->Cbb_TreeZYLB->count(), 2);
}

}  // namespace
}  // namespace settle_test
