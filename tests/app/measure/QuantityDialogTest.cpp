// The detail-quantity dialog: component files read into a batch of the stage, rows ticked for a
// stage row and the window called back, re-imports that drop or keep the lines of the batch before.
#include "JGKFixture.h"
#include "MeterageTestProject.h"

#include "app/measure/uMeterageAttributeRange.h"
#include "app/measure/uMeterageJGK.h"
#include "app/measure/uMeterageMXGCL.h"
#include "app/import/uImportXLS.h"
#include "app/tools/uCommon.h"
#include "platform/widgets/GridView.h"
#include "tests/app/import/SheetFixture.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>

namespace {

using measure_test::MeterageProject;
using measure_test::TJGKShape;
using measure_test::WriteJGK;

// Puts the dialog on unit U1 of node N1 with two items, each having a stage row in stage S1. The
// callbacks only write short texts into events, so tests check which calls were made and in what
// order; nothing here creates detail lines in response.
class QuantityDialog : public MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    AddTreeNode("N1", "U1", "", 3, "00000001");
    AddItem("N1", "U1", "I1", 1, 1);
    AddItem("N1", "U1", "I2", 1, 1);
    AddStage("N1", "S1", "一期");
    // Kept as text, because the dialog and its callbacks pass stage rows as strings.
    row1 = QString::number(AddStageRow("N1", "U1", "I1", "S1"));
    row2 = QString::number(AddStageRow("N1", "U1", "I2", "S1"));
    // The stage reaches the dialog through the range form, not through a field of its own as node,
    // unit and item do.
    GetMeterageAttributeRangeForm()->CurrentStage = "S1";
    dialog.NodeGUID = "N1";
    dialog.ProjectGUID = "U1";
    dialog.ItemGUID = "I1";
    dialog.OnFileImported = [this](int kind, const QString& stage, const QString& path, const QString& batch,
                                   const QString& previous) {
      // A batch key differs from run to run, so the log shows just whether there was a batch
      // before: "-" for none, "old" otherwise.
      events << QString("file %1 %2 %3 %4").arg(kind).arg(stage, QFileInfo(path).fileName(), previous.isEmpty() ? "-" : "old");
      Q_UNUSED(batch);
    };
    dialog.OnSelect = [this](int kind, const QString&, const db::DataSet& list, const QString&, const QString& stageRow,
                             const QString& item, const QString&) {
      // Anything other than row1 is logged as row2, which is enough with two stage rows.
      events << QString("select %1 %2 %3 %4").arg(kind).arg(list.FieldByName("GJName").AsString(), stageRow == row1 ? "row1" : "row2", item);
    };
    dialog.OnUnselect = [this](int kind, const QString&, const db::DataSet& list, const QString&, const QString&,
                               const QString&, const QString&) {
      events << QString("unselect %1 %2").arg(kind).arg(list.FieldByName("GJName").AsString());
    };
    dialog.OnBeforeChange = [this] { events << "begin"; };
    dialog.OnAfterChange = [this] { events << "end"; };
    dialog.show();
    // Answers the choice box with the number in choice: 0 deletes the lines, 1 keeps them, 2
    // cancels. The question is kept in asked.
    choices_ = SetChoiceBoxHook([this](const QString&, const QString& text, const QStringList&) {
      asked << text;
      return choice;
    });
  }
  void TearDown() override {
    // Put back first, since the hook refers to this fixture.
    SetChoiceBoxHook(choices_);
    MeterageProject::TearDown();
  }
  QString File(const char* name, TJGKShape shape = TJGKShape::Plain) { return WriteJGK(QDir(Folder()).filePath(name), shape); }
  // Gives a row counted from 0, as ToggleRow takes it, or -1 if the name is not listed. The row
  // order of the list is not assumed.
  int RowOf(db::DataSet& list, const char* name) {
    for (int r = 0; r < list.RecordCount(); ++r)
      if (list.RowValue(r, list.FieldIndex("GJName")).toString() == QString::fromUtf8(name)) return r;
    return -1;
  }

  // Built together with the fixture, before SetUp has connected the project database, and
  // destroyed after TearDown has disconnected it. Its constructor and destructor must therefore do
  // without the connection.
  TfmMeterageMXGCL dialog;
  QString row1, row2;
  QStringList events, asked;
  int choice = 0;
  TChoiceBoxHook choices_;
};

// Follows one import from the file to the stage, the summary and detail tables and the lists on
// screen. The double quotes in the file name check that the path survives on its way into SQL and
// the callback.
TEST_F(QuantityDialog, AComponentFileBecomesTheStagesBatch) {
  dialog.ShowForStageRow(row1);
  EXPECT_TRUE(dialog.rbJGK->isChecked());  // a stage without files shows the component source
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 0);
  ASSERT_TRUE(dialog.LoadJGK(File("图纸\"一\".JGK"))) << shown_.join('\n').toStdString();
  const QString batch = dialog.JGKBatch;
  // The stage remembers its component batch in GUIDB.
  EXPECT_EQ(Text("Select GUIDB From MeterageAttr Where GUIDA='S1'"), batch);
  EXPECT_EQ(events, QStringList{"file 0 S1 图纸\"一\".JGK -"});
  // || binds tighter than =, so the last part compares GUIDA with GUIDC followed by SID: a
  // summary's key is its batch key plus its own row number.
  EXPECT_EQ(Column("Select GJName||'|'||GJGCL||'|'||Code||'|'||GJCode||'|'||GJUnit||'|'||HTGUID||'|'||(GUIDA=GUIDC||SID) From "
                   "MeterageMXGCL Order By SID"),
            (QStringList{"梁|2.5|G1||m3|N1|1", "柱|4|G2||m3|N1|1"}));
  // Details hang on the summary of their attribute name; one has none.
  EXPECT_EQ(Column("Select D.GJCode||'|'||IFNULL(B.GJName,'none')||'|'||D.GUIDC||'|'||D.AutoID||D.PID From MeterageMXGCLB D "
                   "Left Join MeterageMXGCL B On B.GUIDA=D.GUIDB Order By D.SID")
                .replaceInStrings(batch, "B"),
            (QStringList{"KL1|梁|B|12", "KL2|梁|B|12", "Z1|none|B|12"}));
  // The detail keys share their first 38 characters and differ after them.
  EXPECT_EQ(Count("Select Count(Distinct Substr(GUIDA,1,38)) From MeterageMXGCLB"), 1);
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 2);
  // The detail tree follows the summary row.
  dialog.qryJgkHZ.SetRecNo(RowOf(dialog.qryJgkHZ, "梁") + 1);
  dialog.TabViewHZCellClick();
  EXPECT_EQ(dialog.qryJgkMX.RecordCount(), 2);
  EXPECT_EQ(dialog.cbName->count(), 3);  // 所有, 梁, 柱
}

// With two summaries of the same name the join yields a row for each pair: KL1 and KL2 under G1
// and G3 make four, and Z1 without a summary adds one, five in all.
TEST_F(QuantityDialog, ADetailGoesUnderEverySummaryOfItsAttributeName) {
  dialog.ShowForStageRow(row1);
  ASSERT_TRUE(dialog.LoadJGK(File("twins.JGK", TJGKShape::TwinSummaries))) << shown_.join('\n').toStdString();
  EXPECT_EQ(Column("Select IFNULL(B.Code,'none')||'|'||D.GJCode From MeterageMXGCLB D "
                   "Left Join MeterageMXGCL B On B.GUIDA=D.GUIDB Order By D.SID"),
            (QStringList{"G1|KL1", "G3|KL1", "G1|KL2", "G3|KL2", "none|Z1"}));
  // The copies of one detail need keys of their own; five distinct keys for five rows show it.
  EXPECT_EQ(Count("Select Count(Distinct GUIDA) From MeterageMXGCLB"), 5);
  // Either summary row shows both details.
  for (const char* group : {"G1", "G3"}) {
    ASSERT_TRUE(dialog.qryJgkHZ.Locate("Code", group)) << group;
    dialog.TabViewHZCellClick();
    EXPECT_EQ(dialog.qryJgkMX.RecordCount(), 2) << group;
  }
}

// A tick is stored in the quantity row together with the stage row it was made for, which hides
// that row from the other stage rows.
TEST_F(QuantityDialog, TicksBelongToTheirStageRow) {
  dialog.ShowForStageRow(row1);
  ASSERT_TRUE(dialog.LoadJGK(File("a.JGK")));
  events.clear();
  dialog.ToggleRow(0, RowOf(dialog.qryJgkHZ, "梁"));
  EXPECT_EQ(events, (QStringList{"begin", "select 0 梁 row1 I1", "end"}));
  // GUIDD holds the SID of the stage row that owns the tick, and the other three columns its node,
  // unit and item.
  EXPECT_EQ(Text("Select IsSel||'|'||GUIDD||'|'||HTGUID||GCGUID||XMGUID From MeterageMXGCL Where GJName='梁'"),
            "1|" + row1 + "|N1U1I1");
  // Another stage row of the stage does not see it.
  dialog.ItemGUID = "I2";
  dialog.ShowForStageRow(row2);
  // 梁 is taken by row1, so row2 is offered 柱 alone.
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 1);
  dialog.ItemGUID = "I1";
  dialog.ShowForStageRow(row1);
  ASSERT_EQ(dialog.qryJgkHZ.RecordCount(), 2);
  events.clear();
  // The same call on a ticked row removes the tick, after which both rows are free again for row2.
  dialog.ToggleRow(0, RowOf(dialog.qryJgkHZ, "梁"));
  EXPECT_EQ(events, (QStringList{"begin", "unselect 0 梁", "end"}));
  dialog.ShowForStageRow(row2);
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 2);
  // "全选": the window's batch events once around one select per unticked row.
  dialog.ToggleRow(0, RowOf(dialog.qryJgkHZ, "柱"));
  events.clear();
  dialog.SetSelCheck(true);
  // 柱 was ticked just before, so one select is left. The item reads I1 because ItemGUID was not
  // changed back when row2 was shown.
  EXPECT_EQ(events, (QStringList{"begin", "select 0 梁 row2 I1", "end"}));
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCL Where IsSel=1"), 2);
  events.clear();
  dialog.SetSelCheck(false);
  // begin, two unselects and end.
  EXPECT_EQ(events.size(), 4);
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCL Where IsSel=1"), 0);
}

// Imports over an existing batch with each of the three answers in turn, following one detail line
// that refers to the batch before.
TEST_F(QuantityDialog, AReimportDropsOrKeepsTheLinesOfTheBatchBefore) {
  dialog.ShowForStageRow(row1);
  ASSERT_TRUE(dialog.LoadJGK(File("a.JGK")));
  const QString first = dialog.JGKBatch;
  const qint64 line = AddLine(row1.toLongLong(), "N1", "U1", "I1", "S1", "2.5");
  // The callbacks of this fixture create no lines, so the link to the batch is set by hand in
  // GUIDE.
  Exec("Update MeterageB Set GUIDE=:b Where SID=:s", {{"b", first}, {"s", line}});
  // 保留: the line stays, no longer linked.
  choice = 1;
  widgets::DialogHook hook;
  // File() writes the database right here, so the path exists before the import asks for it.
  hook.Push(widgets::DialogAnswer::Files({File("b.JGK")}));
  dialog.actImportExecute();
  EXPECT_EQ(asked, QStringList{"是否删除已引用的工程量数据?"});
  EXPECT_NE(dialog.JGKBatch, first);
  // A kept line has a single apostrophe in GUIDE, neither empty nor null. With null the whole
  // concatenation would be null and the comparison would fail.
  EXPECT_EQ(Text("Select IsDel||'|'||GUIDE From MeterageB Where SID=:s", {{"s", line}}), "0|'");
  // The replaced batch stays in the table, its two summaries marked as deleted.
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCL Where GUIDC=:b And IsDel=-1", {{"b", first}}), 2);
  // 删除: the lines of the batch before go.
  const QString second = dialog.JGKBatch;
  // The first import cut the link, so it is set again, now to the current batch.
  Exec("Update MeterageB Set GUIDE=:b Where SID=:s", {{"b", second}, {"s", line}});
  choice = 0;
  hook.Push(widgets::DialogAnswer::Files({File("c.JGK")}));
  dialog.actImportExecute();
  EXPECT_EQ(Count("Select IsDel From MeterageB Where SID=:s", {{"s", line}}), -1);
  // 取消: nothing, not even the file dialog.
  choice = 2;
  dialog.actImportExecute();
  // No answer was queued for the cancelled import, and the two queued before have been used.
  EXPECT_EQ(hook.PendingAnswers(), 0);
  // Many files one after another: the project connection keeps no file attached.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(dialog.LoadJGK(File("d.JGK"))) << i;
  // Eleven loads exceed SQLite's default limit of ten attached databases, so files left attached
  // would stop the loop. Each load retires the batch before it, which leaves the two summaries of
  // the last one.
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCL Where IsDel=0"), 2);
}

// A good file is loaded first, so the test can show that a failed import leaves the earlier batch
// in place.
TEST_F(QuantityDialog, FilesThatCannotBeReadChangeNothing) {
  dialog.ShowForStageRow(row1);
  ASSERT_TRUE(dialog.LoadJGK(File("good.JGK")));
  const QString kept = dialog.JGKBatch;
  events.clear();
  const QString damaged = QDir(Folder()).filePath("damaged.JGK");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins like an SQLite database but continues with filler, so a look at the first bytes alone
    // would accept it.
    file.write(QByteArray("SQLite format 3") + QByteArray(3000, '\x5a'));
  }
  // The File() calls run while the list is built, before the first pass; missing.JGK is never
  // written.
  for (const QString& path : {damaged, File("view.JGK", TJGKShape::SummaryIsView), File("nodetail.JGK", TJGKShape::NoDetails),
                              File("short.JGK", TJGKShape::MissingColumn), QDir(Folder()).filePath("missing.JGK")}) {
    SCOPED_TRACE(path.toStdString());
    shown_.clear();
    EXPECT_FALSE(dialog.LoadJGK(path));
    ASSERT_EQ(shown_.size(), 1);
    EXPECT_TRUE(shown_[0].startsWith("TfmMeterageMXGCL.LoadJGK\n")) << shown_[0].toStdString();
    // One message per file, and it must go on after the method name and line break, so a failure
    // without a reason is caught.
    EXPECT_GT(shown_[0].size(), QString("TfmMeterageMXGCL.LoadJGK\n").size());
  }
  EXPECT_TRUE(events.isEmpty());
  EXPECT_EQ(dialog.JGKBatch, kept);
  EXPECT_EQ(Text("Select GUIDB From MeterageAttr Where GUIDA='S1'"), kept);
  // Counted without a filter on IsDel, so rows left over from a failed import would show even if
  // marked deleted. The 2 and 3 come from good.JGK.
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCL"), 2);
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCLB"), 3);
  // Calls the reader directly to check the reason itself: the view is refused for not being a
  // table.
  measure::TJGKFile file;
  QString error;
  EXPECT_FALSE(measure::ReadJGKFile(QDir(Folder()).filePath("view.JGK"), file, error));
  EXPECT_TRUE(error.contains("不是数据表")) << error.toStdString();
}

// Filters by a name in the list, by a text that is no name, and by the first entry again.
TEST_F(QuantityDialog, FiltersNarrowTheListAndAllReopensIt) {
  dialog.ShowForStageRow(row1);
  ASSERT_TRUE(dialog.LoadJGK(File("a.JGK")));
  dialog.cbName->setCurrentText("柱");
  dialog.actQueryExecute();
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 1);
  // The text has a quote and a statement in it. It must be compared as an ordinary name: no row
  // matches and the table is still there.
  dialog.cbName->setCurrentText("它'); DROP TABLE MeterageA; --");
  dialog.actQueryExecute();
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 0);
  EXPECT_TRUE(dmData().ConJS.TableExists("MeterageA"));
  // Entry 0 is 所有, which lifts the filter, so both summaries return.
  dialog.cbName->setCurrentIndex(0);
  dialog.actQueryExecute();
  EXPECT_EQ(dialog.qryJgkHZ.RecordCount(), 2);
}

// Imports a one-row workbook through the file dialog and the import window, both answered from the
// queue.
TEST_F(QuantityDialog, AWorkbookBecomesTheStagesOtherBatch) {
  dialog.ShowForStageRow(row1);
  // The workbook source is number 1 here, while the import callback below reports it as kind 2.
  dialog.SwitchSource(1);
  const QString book = import_test::WriteBook(
      QDir(Folder()).filePath("明细.xls"),
      {{"明细", {{import_test::T("构件编号"), import_test::T("构件名称"), import_test::T("工程量（基本量）")},
                 {import_test::T("KZ1"), import_test::T("柱"), import_test::N(3)}}}});
  widgets::DialogHook hook;
  hook.Push(widgets::DialogAnswer::Files({book}));
  // Has to stay second in the queue: the static_cast is unchecked, so a different dialog at this
  // point would be undefined behaviour.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& w = static_cast<TfmImportXLS&>(d);
    w.TabViewXls->SelectRows({0});  // the header row is no data
    // Marks the selected row as no data and then removes the marked rows, which leaves KZ1 alone
    // for the import.
    w.actMarkDataNExecute();
    w.actDelExecute();
    w.done(QDialog::Accepted);
    return w.result();
  }));
  ASSERT_TRUE(dialog.LoadExcel()) << shown_.join('\n').toStdString();
  EXPECT_FALSE(dialog.ExcelBatch.isEmpty());
  // Workbook batches are kept in the stage's GUIDC, beside the component batch in GUIDB, so a
  // stage can have one of each.
  EXPECT_EQ(Text("Select GUIDC From MeterageAttr Where GUIDA='S1'"), dialog.ExcelBatch);
  // GUIDB of a workbook row is the stage and GUIDC the batch, so the last part gives 1 when the
  // batch matches.
  EXPECT_EQ(Text("Select Code||'|'||Name||'|'||GCL||'|'||GUIDB||'|'||HTGUID||'|'||(GUIDC=:b) From MeterageMXGCLE",
                 {{"b", dialog.ExcelBatch}}),
            "KZ1|柱|3|S1|N1|1");
  // value(0) gives an empty text if nothing was logged, so the test fails here without reading
  // past the list.
  EXPECT_EQ(events.value(0), "file 2 S1 明细.xls -");
  EXPECT_EQ(dialog.qryExcel.RecordCount(), 1);
}

// The counterpart for workbooks: the message must name the file, since the user picked it in a
// dialog.
TEST_F(QuantityDialog, AnUnreadableWorkbookIsNamedAndChangesNothing) {
  dialog.ShowForStageRow(row1);
  dialog.SwitchSource(1);
  const QString damaged = QDir(Folder()).filePath("坏.xls");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, '\x07'));
  }
  widgets::DialogHook hook;
  // Only the file choice is queued, because the import is to fail before its window needs an
  // answer.
  hook.Push(widgets::DialogAnswer::Files({damaged}));
  EXPECT_FALSE(dialog.LoadExcel());
  ASSERT_FALSE(shown_.isEmpty());
  EXPECT_TRUE(shown_.last().contains("坏.xls")) << shown_.last().toStdString();
  EXPECT_TRUE(dialog.ExcelBatch.isEmpty());
  EXPECT_EQ(Count("Select Count(*) From MeterageMXGCLE"), 0);
  // The stage must not point to a batch that was never stored; IFNULL turns an unset column into
  // the empty text compared here.
  EXPECT_EQ(Text("Select IFNULL(GUIDC,'') From MeterageAttr Where GUIDA='S1'"), "");
  EXPECT_TRUE(events.isEmpty());
}

}  // namespace
