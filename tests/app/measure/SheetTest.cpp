// The bill sheet of measurement: stage columns, quantities as shown, stage formulas in manual mode,
// warnings and the expand state.
#include "MeterageTestProject.h"

#include "app/calc/uExpression.h"
#include "app/measure/uFmeMeterageQD.h"
#include "app/measure/uMeterageCalc.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using measure_test::MeterageProject;

// Fixture that puts a small bill into the project database and opens a real sheet frame on it. The
// tests act on the frame through its query, buttons and tree, then read the tables with SQL, so
// they check what was stored as well as what is shown. Heading H0 owns items I1 and I2; D1 stands
// beside H0 on level 1.
class Sheet : public MeterageProject {
 protected:
  // The rows are inserted before SetContract and LoadItems, because the frame works on what it
  // read at that moment; a later change by SQL needs another load. I1 gets the quantities 3 and
  // 2.5 (formula 1+1.5), which make its stored total of 5.5.
  void SetUp() override {
    MeterageProject::SetUp();
    InitFunctionTable();
    AddTreeNode("N1", "U1", "", 3, "00000001");
    AddItem("N1", "U1", "H0", 1, 0, "", QVariant(), QVariant(), 1);
    AddItem("N1", "U1", "I1", 1, 1, "H0", 12.5, 0, 2);
    AddItem("N1", "U1", "I2", 1, 1, "H0", 3, 2, 3);
    AddItem("N1", "U1", "D1", 3, 1, "", 1, QVariant(), 4);
    Exec("Update MeterageA Set Level=1 Where GUIDA In ('H0','D1')");
    Exec("Update MeterageA Set Level=2 Where GUIDA In ('I1','I2')");
    AddStage("N1", "S1", "一期");
    AddStage("N1", "S2", "二期");
    r11 = AddStageRow("N1", "U1", "I1", "S1", "3.0", "3.0");
    r12 = AddStageRow("N1", "U1", "I1", "S2", "2.5", "1+1.5");
    r21 = AddStageRow("N1", "U1", "I2", "S1", "0", "0");
    AddStageRow("N1", "U1", "I2", "S2", "");
    Exec("Update MeterageA Set SumGCL=5.5 Where GUIDA='I1'");
    // Set directly, not summed from I2's stage rows: 2.5 lies between its cleared quantity 2 and
    // its budget 3, which the warning test relies on.
    Exec("Update MeterageA Set SumGCL=2.5 Where GUIDA='I2'");
    sheet.QDType = 1;
    sheet.SetContract("N1");
    sheet.LoadItems("U1");
  }
  // Reads the rows by index instead of locating the item, and gives -1 for a key that is not
  // loaded.
  int RowOf(const char* item) {
    for (int r = 0; r < sheet.qryList.RecordCount(); ++r)
      if (sheet.qryList.RowValue(r, sheet.qryList.FieldIndex("GUIDA")).toString() == item) return r;
    return -1;
  }
  // Makes the item the current row and then runs the click handler, as a click in the tree would.
  // A failed ASSERT leaves only this helper, not the calling test.
  void Focus(const char* item) {
    ASSERT_TRUE(sheet.qryList.Locate("GUIDA", QString::fromLatin1(item)));
    sheet.gdTreeListClick(false);
  }
  // Types into the stage cell of the current row as the grid does.
  void Type(int stage, const QString& text) {
    // The stage counts from 0 while the fields are named from S1, so stage 0 is typed into S1.
    // Pending events are run before returning, so that work the frame queues on an edit is done
    // when the test reads the database.
    sheet.qryList.Edit();
    sheet.qryList.FieldByName(QString("S%1").arg(stage + 1)).SetText(text);
    QCoreApplication::processEvents();
  }
  // Gives "formula|quantity". A null formula reads as 'null' and so differs from an empty one.
  static QString StageRow(qint64 sid) { return Text("Select IFNULL(JSS,'null')||'|'||JieG From MeterageB Where SID=:s", {{"s", sid}}); }
  TFmeMeterageFBFX sheet;
  qint64 r11 = 0, r12 = 0, r21 = 0;
};

TEST_F(Sheet, StageColumnsComeBeforeTheRemarks) {
  ASSERT_EQ(sheet.Stages.size(), 2);
  widgets::TreeList& tree = *sheet.gdTreeList;
  // Hidden bands are skipped, so the list is what the user sees, from left to right.
  QStringList bands;
  for (int i = 0; i < tree.BandCount(); ++i)
    if (tree.Band(i)->Visible()) bands << tree.Band(i)->Caption();
  EXPECT_EQ(bands, (QStringList{"项目编码", "项目名称", "单位", "预算工程量", "清标工程量", "合计工程量", "一期", "二期", "备注"}));
  EXPECT_EQ(tree.ColumnByFieldName("Remarks")->BandIndex(), sheet.StageColumn(1)->BandIndex() + 1);
  // Without stages the remarks follow the totals at once; with one stage again after it.
  Exec("Update MeterageAttr Set ISDEL=-1 Where GUIDA='S2'");
  // The stage is only marked as deleted in the table; SetContract has to run again for the sheet
  // to notice. The second stage column still exists afterwards but is hidden.
  sheet.SetContract("N1");
  EXPECT_EQ(sheet.Stages.size(), 1);
  EXPECT_FALSE(sheet.StageColumn(1)->Visible());
  EXPECT_EQ(tree.ColumnByFieldName("Remarks")->BandIndex(), sheet.StageColumn(0)->BandIndex() + 1);
  sheet.ClearStageColumns();
  EXPECT_FALSE(sheet.StageColumn(0)->Visible());
}

TEST_F(Sheet, QuantitiesShowAsNumbers) {
  // Stored as "3.0": trailing zeros are dropped for display.
  EXPECT_EQ(sheet.StageCellText(RowOf("I1"), 0), "3");
  EXPECT_EQ(sheet.StageCellText(RowOf("I1"), 1), "2.5");
  // A quantity of 0 shows as an empty cell, just like H0 below, which has no stage rows at all.
  EXPECT_EQ(sheet.StageCellText(RowOf("I2"), 0), "");
  EXPECT_EQ(sheet.StageCellText(RowOf("H0"), 0), "");
  // 2^24 + 1, the first whole number single precision cannot hold; it would come out as 16777216.
  EXPECT_EQ(measure::QuantityDisplay("16777217"), "16777217");  // double precision
  EXPECT_EQ(measure::QuantityDisplay("abc"), "");
  EXPECT_EQ(measure::QuantityDisplay("-2.0"), "-2");
  // The formula is the cell's edit value.
  EXPECT_EQ(sheet.qryList.RowValue(RowOf("I1"), sheet.qryList.FieldIndex("S2")).toString(), "1+1.5");
  EXPECT_FALSE(sheet.qryList.UpdatesPending());
  // Headings show no quantities in any column.
  const widgets::TreeNode heading = sheet.gdTreeList->FindNodeByKey("H0");
  ASSERT_TRUE(heading);
  EXPECT_EQ(sheet.gdTreeList->DisplayTextOf(heading.Index(sheet.gdTreeList->ColumnByFieldName("YSGCL")->Id())), "");
}

TEST_F(Sheet, TheWarningsOfTheTotals) {
  EXPECT_EQ(sheet.SumWarningOfRow(RowOf("I1")), 0);  // 5.5 of 12.5; a cleared quantity of 0 warns never
  EXPECT_EQ(sheet.SumWarningOfRow(RowOf("I2")), 2);  // 2.5 over the cleared 2, within the budget 3
  EXPECT_EQ(measure::SumWarning(7, 3, 2), 1);        // over both: the budget speaks
  // A missing budget does not silence the warning, whereas a missing total, as in the next line,
  // gives none.
  EXPECT_EQ(measure::SumWarning(7, QVariant(), QVariant()), 1);
  EXPECT_EQ(measure::SumWarning(QVariant(), 1, 1), 0);
  EXPECT_EQ(measure::SumWarningHint(1), "当前合计工程量超过预算工程量");
  EXPECT_EQ(measure::SumWarningHint(2), "当前合计工程量超过清标工程量");
}

TEST_F(Sheet, StageFormulasInManualMode) {
  // The mode comes before Focus, so the row is entered in manual mode. Whether the stage cells can
  // be edited then depends on the row: not on heading H0, but on item I1.
  sheet.SetEntryMode(1);
  Focus("H0");
  EXPECT_FALSE(sheet.StageCellsEditable());
  Focus("I1");
  EXPECT_TRUE(sheet.StageCellsEditable());
  EXPECT_TRUE(sheet.StageColumn(0)->Editing());
  // Listens from before the first entry, so the single error counted further down also proves that
  // the valid formulas reported none.
  QSignalSpy errors(&sheet, &TFmeMeterageQD::SheetError);

  // A formula typed in the cell is stored without blanks and in capitals. 12.5 * 2 gives 25, and
  // with the 2.5 of the second stage the item's total becomes 27.5.
  Type(0, " ysgcl * 2 ");
  EXPECT_EQ(StageRow(r11), "YSGCL*2|25");
  EXPECT_DOUBLE_EQ(Number("Select SumGCL From MeterageA Where GUIDA='I1'"), 27.5);
  EXPECT_EQ(sheet.StageCellText(RowOf("I1"), 0), "25");
  // The same formula in other letter case writes nothing.
  Exec("Update MeterageB Set JieG='99' Where SID=:s", {{"s", r11}});
  // The 99 written past the sheet is a marker: any recalculation would put 25 back.
  Type(0, "YsGcl*2");
  EXPECT_EQ(StageRow(r11), "YSGCL*2|99");
  // A formula that does not evaluate changes nothing and is reported.
  Type(0, "2*(");
  EXPECT_EQ(StageRow(r11), "YSGCL*2|99");
  ASSERT_EQ(errors.size(), 1);
  EXPECT_FALSE(errors.at(0).at(0).toString().contains(';'));
  // Cleared: 0 with an empty formula, the item summed again.
  Type(0, "");
  // The formula is an empty string, not null. Only the second stage is left in the total, hence
  // 2.5.
  EXPECT_EQ(StageRow(r11), "|0");
  EXPECT_DOUBLE_EQ(Number("Select SumGCL From MeterageA Where GUIDA='I1'"), 2.5);
  EXPECT_EQ(sheet.qryList.FieldByName("S1").AsString(), "");
  EXPECT_FALSE(sheet.qryList.UpdatesPending());
}

// Unlike an entry in the cell, the editor keeps letter case and blanks; only the comparison with
// the old formula ignores them.
TEST_F(Sheet, TheFormulaEditorStoresTheFormulaAsTyped) {
  sheet.SetEntryMode(1);
  Focus("I1");
  widgets::DialogHook hook;
  // The answer is queued before the button is pressed, because the dialog is driven while that
  // call runs. The reference cast throws if some other dialog opens.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& calc = dynamic_cast<TfmMeterageCalc&>(dialog);
    EXPECT_EQ(calc.FrmCalc1->cxMemo1->toPlainText(), "1+1.5");
    EXPECT_EQ(calc.FrmCalc1->Variables, (QStringList{"Result=0", "YSGCL=12.5", "QBGCL=0"}));
    calc.FrmCalc1->cxMemo1->setPlainText("ysgcl / 5");
    calc.FrmCalc1btnOKClick();
    return calc.result();
  }));
  // The button index is the stage counted from 0, so 1 is S2 and its row r12. 12.5 / 5 gives 2.5.
  sheet.BtnCalcPropertiesButtonClick(1);
  EXPECT_EQ(StageRow(r12), "ysgcl / 5|2.5");
  EXPECT_EQ(sheet.qryList.FieldByName("S2").AsString(), "ysgcl / 5");
  // Confirming the same formula again writes nothing.
  Exec("Update MeterageB Set JieG='7' Where SID=:s", {{"s", r12}});
  // With the formulas held by the frame emptied, the 7 must still survive: recognising an
  // unchanged formula may not depend on them.
  sheet.StageValues.formulas.clear();
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
    auto& calc = dynamic_cast<TfmMeterageCalc&>(dialog);
    calc.FrmCalc1->cxMemo1->setPlainText("YSGCL/5");
    calc.FrmCalc1btnOKClick();
    return calc.result();
  }));
  sheet.BtnCalcPropertiesButtonClick(1);
  EXPECT_EQ(StageRow(r12), "ysgcl / 5|7");
}

// The item's quantities of any magnitude go into a formula typed in the cell and into the
// editor's check alike; none is refused for the way its number is written.
TEST_F(Sheet, FormulasTakeItemQuantitiesOfAnyMagnitude) {
  // Quantities whose usual text has an exponent or a minus sign. With -3, "2-YSGCL" must become 2
  // - (-3) = 5; with -1e-7, "1-YSGCL*10000000" is 1 + 1 = 2.
  const struct {
    double ysgcl;
    const char* formula;
    const char* result;
  } cases[] = {
      {1e-7, "YSGCL*20000000", "2"},
      {0.000123, "YSGCL*1000", "0.123"},
      {1e20, "YSGCL/100000000000000000000", "1"},
      {-3, "2-YSGCL", "5"},
      {-1e-7, "1-YSGCL*10000000", "2"},
      {-1e20, "YSGCL/(-10000000000000000000)", "10"},
  };
  sheet.SetEntryMode(1);
  QSignalSpy errors(&sheet, &TFmeMeterageQD::SheetError);
  widgets::DialogHook hook;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    // Quantity and stage row are changed past the sheet, so the items are loaded and the row is
    // focused again before typing.
    Exec("Update MeterageA Set YSGCL=:v Where GUIDA='I1'", {{"v", c.ysgcl}});
    Exec("Update MeterageB Set JSS='',JieG='' Where SID=:s", {{"s", r11}});
    sheet.LoadItems("U1");
    Focus("I1");
    Type(0, c.formula);
    EXPECT_EQ(StageRow(r11), QString(c.formula) + "|" + c.result);

    // Emptied once more, since the editor is about to confirm the formula just stored, and an
    // unchanged formula would not be written.
    Exec("Update MeterageB Set JSS='',JieG='' Where SID=:s", {{"s", r11}});
    sheet.LoadItems("U1");
    Focus("I1");
    hook.Push(widgets::DialogAnswer::Drive([&c, this](QDialog& dialog) {
      auto& calc = dynamic_cast<TfmMeterageCalc&>(dialog);
      calc.FrmCalc1->cxMemo1->clear();
      QTest::keyClicks(calc.FrmCalc1->cxMemo1, QString::fromLatin1(c.formula));
      // Only the message of the check itself is to be compared, so earlier ones are dropped first.
      shown_.clear();
      QTest::mouseClick(calc.FrmCalc1->btnTest, Qt::LeftButton);
      EXPECT_EQ(shown_, QStringList{QString("验证无误,结果为:") + c.result});
      QTest::mouseClick(calc.FrmCalc1->btnOK, Qt::LeftButton);
      return calc.result();
    }));
    sheet.BtnCalcPropertiesButtonClick(0);
    EXPECT_EQ(StageRow(r11), QString(c.formula) + "|" + c.result);
  }
  EXPECT_EQ(errors.size(), 0);
}

TEST_F(Sheet, ExpandingToALevelIsStored) {
  // Level 0 collapses every node, in the tree and in the table.
  sheet.ExpandToLevel(0);
  EXPECT_EQ(Count("Select Count(*) From MeterageA Where IsExpanded<>0"), 0);
  for (const widgets::TreeNode& node : sheet.gdTreeList->AllNodes()) EXPECT_FALSE(node.Expanded());
  sheet.ExpandToLevel(1);
  // Level 1 marks both rows of that level, D1 too although it has no children; I1 and I2 on level
  // 2 stay unmarked.
  EXPECT_EQ(Column("Select GUIDA From MeterageA Where IsExpanded=1 Order By GUIDA"), (QStringList{"D1", "H0"}));
  EXPECT_TRUE(sheet.gdTreeList->FindNodeByKey("H0").Expanded());
  // Collapsing by hand is stored too.
  sheet.gdTreeList->FindNodeByKey("H0").Collapse();
  EXPECT_EQ(Count("Select IsExpanded From MeterageA Where GUIDA='H0'"), 0);
}

TEST_F(Sheet, RemarksAndColourAreWrittenAtOnce) {
  Focus("I2");
  // Acts on the current row, hence the Focus before it.
  sheet.SetRowColour("255");
  EXPECT_EQ(Text("Select gdBkColor From MeterageA Where GUIDA='I2'"), "255");
  sheet.qryList.Edit();
  sheet.qryList.FieldByName("Remarks").SetText("复核");
  QCoreApplication::processEvents();
  EXPECT_EQ(Text("Select Remarks From MeterageA Where GUIDA='I2'"), "复核");
  // The loaded row carries the new text as well and nothing waits to be posted, so no separate
  // save is needed.
  EXPECT_EQ(sheet.qryList.FieldByName("Remarks").AsString(), "复核");
  EXPECT_FALSE(sheet.qryList.UpdatesPending());
}

}  // namespace
