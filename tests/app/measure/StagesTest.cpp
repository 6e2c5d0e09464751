// Stages of a node: the stage maintenance dialog, what its save carries into the other tables,
// the order counter and the stage range dialog.
#include "MeterageTestProject.h"

#include "app/measure/uMeterageAttributeRange.h"
#include "app/measure/uMeterageSetAttribute.h"
#include "app/measure/uMeterageStages.h"
#include "app/tools/uDateText.h"
#include "platform/widgets/Dialogs.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using measure_test::MeterageProject;

// Fixture for the stage dialogs of node N1. The tests run a dialog without showing it: Open loads
// the node, Rename edits the current stage, and Save plays the closing of the window, which is
// where the changes go to the database. Results are read from the tables, messages from shown_.
class Stages : public MeterageProject {
 protected:
  // Only I1 and I2 can receive stage rows in these tests: H0 is a heading and J1 belongs to
  // another node. The extra MeterageB row on level 1 carries the largest OrderIndex, 41, so new
  // stages must start at 42.
  void SetUp() override {
    MeterageProject::SetUp();
    AddTreeNode("N1", "U1", "", 3, "00000001");
    AddItem("N1", "U1", "H0", 1, 0);
    AddItem("N1", "U1", "I1", 1, 1, "H0");
    AddItem("N1", "U1", "I2", 3, 1);
    AddItem("N2", "U2", "J1", 1, 1);
    Exec("Insert Into MeterageB (Level, OrderIndex, IsDel) Values (1, 41, 0)");
  }
  // The node has to be set before the refresh, which loads its stages. Opening the same dialog
  // again takes the saved names as the new starting point.
  void Open(TfmMeterageSetAttribute& dialog, const QString& node = "N1") {
    dialog.NodeGUID = node;
    dialog.DataRefresh();
  }
  // Changes the row the query stands on, so the caller moves there first. The row is not posted
  // here.
  static void Rename(TfmMeterageSetAttribute& dialog, const QString& name) {
    dialog.qryList.Edit();
    dialog.qryList.FieldByName("Name").SetText(name);
  }
  // For closings that are allowed: the return value of FormCloseQuery says whether the window may
  // close, while the result it changes tells whether something was saved (Accepted) or not
  // (Rejected). Tests in which the window must stay open call FormCloseQuery themselves.
  static int Save(TfmMeterageSetAttribute& dialog) {
    int result = QDialog::Accepted;
    EXPECT_TRUE(dialog.FormCloseQuery(result));
    return result;
  }
  // A shift by 0 days only formats the date, so the expected text follows the program's own date
  // format.
  static QString DateText(const QDate& date) {
    QString text;
    ShiftDateToText(duDay, 0, text, date);
    return text;
  }
};

TEST_F(Stages, NewStagesGetTheirDatesAndStageRows) {
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  EXPECT_EQ(Save(dialog), int(QDialog::Rejected));  // nothing changed
  dialog.actAddStageExecute();
  const QDate today = QDate::currentDate();
  EXPECT_EQ(dialog.qryList.FieldByName("DateB").AsString(), DateText(today));
  EXPECT_EQ(dialog.qryList.FieldByName("DateE").AsString(), DateText(today.addMonths(1)));
  // A second stage only once the first has a name.
  dialog.actAddStageExecute();
  EXPECT_EQ(shown_, QStringList{"请填写阶段名称！"});
  EXPECT_EQ(dialog.qryList.RecordCount(), 1);
  int result = QDialog::Accepted;
  EXPECT_FALSE(dialog.FormCloseQuery(result));  // the window stays open
  EXPECT_EQ(shown_.size(), 2);
  Rename(dialog, "一期");
  dialog.actAddStageExecute();
  // The next stage begins the day after the previous one ends: the first ends one month from
  // today, so this one starts a day later.
  EXPECT_EQ(dialog.qryList.FieldByName("DateB").AsString(), DateText(today.addMonths(1).addDays(1)));
  Rename(dialog, "YiQi");
  dialog.actAddStageExecute();
  // The new stage has to be the current row, or the rename would hit another one. A name already
  // taken is refused during the edit and leaves the field empty.
  dialog.qryList.Last();
  Rename(dialog, "yiqi");  // taken in another letter case
  EXPECT_EQ(shown_.last(), "阶段名称重复");
  EXPECT_EQ(dialog.qryList.FieldByName("Name").AsString(), "");
  Rename(dialog, "三期");

  EXPECT_EQ(Save(dialog), int(QDialog::Accepted));
  ASSERT_EQ(dialog.Stages.size(), 3);
  // Entries have the form "key=name". The key of a new stage is made by the dialog, so only the
  // end can be compared.
  EXPECT_TRUE(dialog.Stages[0].endsWith("=一期"));
  EXPECT_EQ(Count("Select Count(*) From MeterageAttr Where HTGUID='N1' And ISDEL=0"), 3);
  // One stage row per item of the node and stage; one OrderIndex per stage, after the largest.
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0"), 6);
  // Counted on from 41, the largest index in the table, which belongs to a row of another level.
  EXPECT_EQ(Column("Select Distinct OrderIndex From MeterageB Where Level=0 Order By 1"), (QStringList{"42", "43", "44"}));
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0 And XMGUID='H0'"), 0);
  // The quantity of a new stage row is an empty string, not null; a null would turn the whole
  // joined text into null.
  EXPECT_EQ(Text("Select Adderss||'|'||JieG||'|'||IsType||'|'||GCGUID From MeterageB Where XMGUID='I2' "
                 "And Adderss='一期'"),
            "一期||1|U1");
}

TEST_F(Stages, AStoredStageRenamedToBlanksIsNotSaved) {
  AddStage("N1", "S1", "一期");
  AddStage("N1", "S2", "二期");
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  dialog.actAddStageExecute();
  Rename(dialog, "三期");  // the newest stage has its name
  // The nameless stage is neither the newest nor the current one when saving, so the check has to
  // go through all stages.
  ASSERT_TRUE(dialog.qryList.Locate("GUIDA", "S1"));
  Rename(dialog, "   ");
  dialog.qryList.Last();
  dialog.btnOK->click();  // 保存
  EXPECT_EQ(shown_, QStringList{"请填写阶段名称！"});
  EXPECT_EQ(dialog.qryList.FieldByName("GUIDA").AsString(), "S1");  // on the stage to name
  EXPECT_EQ(Text("Select Name From MeterageAttr Where GUIDA='S1'"), "一期");
  // Nothing is saved in part: the third stage has a proper name but is held back too.
  EXPECT_EQ(Count("Select Count(*) From MeterageAttr"), 2);
  // Nor can another stage be added before it is named.
  dialog.btnAddStage->click();
  EXPECT_EQ(shown_.size(), 2);
  EXPECT_EQ(dialog.qryList.RecordCount(), 3);
  // The refused save left the query on S1, so this names the right stage without another Locate.
  Rename(dialog, "首期");
  EXPECT_EQ(Save(dialog), int(QDialog::Accepted));
  EXPECT_EQ(Text("Select Name From MeterageAttr Where GUIDA='S1'"), "首期");
}

TEST_F(Stages, AStageAddedAndDeletedBeforeSavingLeavesNothing) {
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  dialog.actAddStageExecute();
  Rename(dialog, "一期");
  dialog.actDelStageExecute();
  // The flag is set even though the stage never reached the database, and the save then ends as
  // Accepted with an empty list.
  EXPECT_TRUE(dialog.StageDeleted);
  EXPECT_EQ(dialog.qryList.RecordCount(), 0);
  EXPECT_EQ(Save(dialog), int(QDialog::Accepted));
  EXPECT_TRUE(dialog.Stages.isEmpty());
  EXPECT_EQ(Count("Select Count(*) From MeterageAttr"), 0);
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0"), 0);
}

TEST_F(Stages, RenamingReachesStageRowsAndAnnexNames) {
  AddStage("N1", "S1", "一期");
  const qint64 row = AddStageRow("N1", "U1", "I1", "S1");
  // Annexes hang on the stage by GUIDF and repeat its name in brackets, once before a file
  // extension and once at the very end. Both forms must be renamed with the rest of the name left
  // alone.
  Insert("ContractFjList", {{"GUIDA", "F1"}, {"GUIDF", "S1"}, {"FJName", "图纸 明细 [一期].JGK"}, {"IsDel", 0}});
  Insert("ContractFjList", {{"GUIDA", "F2"}, {"GUIDF", "S1"}, {"FJName", "清单[一期]"}, {"IsDel", 0}});
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  Rename(dialog, "第一期");
  dialog.qryList.Edit();
  dialog.qryList.FieldByName("DateE").SetValue("2024-02-15");
  dialog.qryList.Post();
  // The remark is edited outside the grid and written to the stage on saving.
  dialog.memRemark->setPlainText("共同备注");
  ASSERT_EQ(Save(dialog), int(QDialog::Accepted));
  EXPECT_EQ(dialog.Stages, QStringList{"S1=第一期"});
  // Stage rows hold their own copy of the stage's name and end date, so a save must carry both
  // over.
  EXPECT_EQ(Text("Select Adderss||'|'||DateE From MeterageB Where SID=:s", {{"s", row}}), "第一期|2024-02-15");
  EXPECT_EQ(Text("Select FJName From ContractFjList Where GUIDA='F1'"), "图纸 明细 [第一期].JGK");
  EXPECT_EQ(Text("Select FJName From ContractFjList Where GUIDA='F2'"), "清单[第一期]");
  EXPECT_EQ(Text("Select Remark From MeterageAttr Where GUIDA='S1'"), "共同备注");
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where Level=0"), 1);  // no stage rows twice
}

// A stage name with blanks in it: the annex names end with it in brackets all the same.
TEST_F(Stages, AStageNameWithBlanksIsRenamedInItsAnnexNames) {
  AddStage("N1", "S1", "第 1 期");
  Insert("ContractFjList", {{"GUIDA", "F1"}, {"GUIDF", "S1"}, {"FJName", "图纸 [第 1 期].xlsx"}, {"IsDel", 0}});
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  Rename(dialog, "第 2 期 土方");
  ASSERT_EQ(Save(dialog), int(QDialog::Accepted));
  EXPECT_EQ(Text("Select FJName From ContractFjList Where GUIDA='F1'"), "图纸 [第 2 期 土方].xlsx");
  // Loaded again so that the second rename looks for the name just saved, "第 2 期 土方", and not for
  // the first one.
  Open(dialog);
  Rename(dialog, "三期");
  ASSERT_EQ(Save(dialog), int(QDialog::Accepted));
  EXPECT_EQ(Text("Select FJName From ContractFjList Where GUIDA='F1'"), "图纸 [三期].xlsx");
}

TEST_F(Stages, DeletingAStageTakesItsDataAndFiles) {
  AddStage("N1", "S1", "一期");
  AddStage("N1", "S2", "二期");
  // Ties two files to S1 by their keys; rows elsewhere that carry these keys must go with the
  // stage.
  Exec("Update MeterageAttr Set GUIDB='JGK1', GUIDC='XLS1' Where GUIDA='S1'");
  const qint64 row = AddStageRow("N1", "U1", "I1", "S1");
  AddLine(row, "N1", "U1", "I1", "S1", "2");
  const qint64 kept = AddStageRow("N1", "U1", "I1", "S2");
  const qint64 fromFile = AddLine(kept, "N1", "U1", "I1", "S2", "3");
  // This line lies under S2, which stays, but came from the file of S1. It is deleted while its
  // stage row is kept.
  Exec("Update MeterageB Set GUIDE='JGK1' Where SID=:s", {{"s", fromFile}});
  Insert("MeterageMXGCL", {{"GUIDA", "M1"}, {"GUIDC", "JGK1"}, {"IsDel", 0}});
  Insert("MeterageMXGCLB", {{"GUIDA", "MB1"}, {"GUIDC", "JGK1"}, {"IsDel", 0}});
  // E1 comes from the stage's own file XLS1 and is removed from the table. E2 has another file key
  // and only names the stage, so it is just marked with -1.
  Insert("MeterageMXGCLE", {{"GUIDA", "E1"}, {"GUIDC", "XLS1"}, {"GUIDB", "S1"}, {"ISDEL", 0}});
  Insert("MeterageMXGCLE", {{"GUIDA", "E2"}, {"GUIDC", "XLS0"}, {"GUIDB", "S1"}, {"ISDEL", 0}});
  Insert("ContractFjList", {{"GUIDA", "F1"}, {"GUIDF", "S1"}, {"IsDel", 0}});
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  dialog.actDelStageExecute();  // the first: S1
  ASSERT_EQ(Save(dialog), int(QDialog::Accepted));
  EXPECT_TRUE(dialog.StageDeleted);
  EXPECT_EQ(dialog.Stages, QStringList{"S2=二期"});
  EXPECT_EQ(Count("Select Count(*) From MeterageB Where AttribGUID='S1' And IsDel=0"), 0);
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", fromFile}}), -1);  // taken from the dropped file
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", kept}}), 0);
  EXPECT_EQ(Count("Select IsDel From MeterageMXGCL Where GUIDA='M1'"), -1);
  EXPECT_EQ(Count("Select IsDel From MeterageMXGCLB Where GUIDA='MB1'"), -1);
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCLE Where GUIDA='E1'"), 0);
  EXPECT_EQ(Count("Select ISDEL From MeterageMXGCLE Where GUIDA='E2'"), -1);
  EXPECT_EQ(Count("Select IsDel From ContractFjList Where GUIDA='F1'"), -1);
}

TEST_F(Stages, AFailedSaveKeepsTheCommittedStages) {
  AddStage("N1", "S1", "一期");
  TfmMeterageSetAttribute dialog;
  Open(dialog);
  // Stands for the list left by an earlier successful save; a failed one may not empty or extend
  // it.
  dialog.Stages = QStringList{"S1=一期"};
  dialog.actAddStageExecute();
  Rename(dialog, "二期");
  // The trigger lets every insert of a stage row fail, so the save breaks off although the stage
  // itself could be stored.
  Exec("Create Trigger Refuse Before Insert On MeterageB Begin Select Raise(Abort,'拒绝'); End;");
  EXPECT_EQ(Save(dialog), int(QDialog::Rejected));
  EXPECT_EQ(dialog.Stages, QStringList{"S1=一期"});
  EXPECT_TRUE(shown_.last().startsWith("TfmMeterageSetAttribute.FormCloseQuery\n")) << shown_.last().toStdString();
  // The new stage is rolled back together with its rows.
  EXPECT_EQ(Count("Select Count(*) From MeterageAttr"), 1);
}

TEST_F(Stages, TheOrderCounterRunsOnFromTheTable) {
  // The counter outlives single calls, so it is reset to make it read the table again: 41 gives
  // 42. The following 43 comes without any row having been written in between.
  measure::ResetOrderIndex();
  EXPECT_EQ(measure::NextOrderIndex(), 42);
  EXPECT_EQ(measure::NextOrderIndex(), 43);
  QDate from, to;
  // A text with only a month stands for the whole month: the next stage starts on 1 March and ends
  // one month later, on 1 April.
  measure::NewStageDates("2024年2月", from, to);
  EXPECT_EQ(from, QDate(2024, 3, 1));
  EXPECT_EQ(to, QDate(2024, 4, 1));
  EXPECT_THROW(measure::NewStageDates("二月", from, to), std::exception);
}

TEST_F(Stages, TheRangeDialogKeepsTheCurrentStage) {
  AddStage("N1", "S1", "一期");
  AddStage("N1", "S2", "二期");
  AddStage("N1", "S3", "三期");
  TfmMeterageAttributeRange dialog;
  dialog.NodeGUID = "N1";
  dialog.CurrentStage = "S2";
  // These keys tick the boxes of S2 and S3 when the dialog is loaded.
  dialog.PreviousStages = QStringList{"S2", "S3"};
  dialog.DataRefresh();
  ASSERT_EQ(dialog.StageBoxes.size(), 3);
  EXPECT_EQ(dialog.StageBoxes[0]->text(), "一期 (2024-01-01-2024-01-31)");
  EXPECT_FALSE(dialog.StageBoxes[0]->isChecked());
  EXPECT_TRUE(dialog.StageBoxes[1]->isChecked());
  EXPECT_FALSE(dialog.StageBoxes[1]->isEnabled());  // the current stage stays ticked
  EXPECT_TRUE(dialog.StageBoxes[2]->isChecked());
  int result = QDialog::Accepted;
  // An unchanged choice turns Accepted into Rejected, so the caller need not reload anything.
  dialog.FormCloseQuery(result);
  EXPECT_EQ(result, int(QDialog::Rejected));  // the same stages as before
  dialog.StageBoxes[2]->setChecked(false);
  dialog.StageBoxes[0]->setChecked(true);
  result = QDialog::Accepted;
  dialog.FormCloseQuery(result);
  EXPECT_EQ(result, int(QDialog::Accepted));
  EXPECT_EQ(dialog.SelectedStages, (QStringList{"S1=一期", "S2=二期"}));
  // Cancel goes back to the confirmed choice.
  dialog.StageBoxes[2]->setChecked(true);
  // Passing Rejected plays Cancel. The boxes return to S1 and S2 as last confirmed, not to
  // PreviousStages, in which S3 was ticked.
  result = QDialog::Rejected;
  dialog.FormCloseQuery(result);
  EXPECT_FALSE(dialog.StageBoxes[2]->isChecked());
  EXPECT_TRUE(dialog.StageBoxes[0]->isChecked());
}

}  // namespace
