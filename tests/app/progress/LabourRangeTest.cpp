// The labour range dialog: the period boxes and their group, the repeated-adjustment question, the
// range rows written per unit project and ticked period, the batch by trade, and "设置范围"
// through the dialog: applied only after a stored range, nothing on a failed save or a closed
// period.
#include "app/progress/uRGFTCRange.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace progress_test {
namespace {

using namespace progress;

// Fixture that runs the range dialog without showing it: Dialog fills one from the database, the
// tests tick boxes and write coefficients into its in-memory table, and RangeRows counts what a
// save left in ProgreXSFW. Box and field numbers start at 0, so box n, JQn and TZQn belong to
// period n + 1. Nothing reaches the database before SaveRange or a click on btnOK, so a test that
// checks stored rows has to go through one of them.
class LabourRangeTest : public AdjustProject {
 protected:
  // The keys, the period and the read-only flag are set before the two loads. The periods load
  // first, then the stored range that ticks their boxes.
  std::unique_ptr<TfmRGFTCRange> Dialog(int period, int readOnly = 0) {
    auto dialog = std::make_unique<TfmRGFTCRange>();
    dialog->ContractGUID = "c1";
    dialog->PeriodGUID = PeriodNode("c1", period);
    dialog->Period = period;
    dialog->ReadOnlyFlag = readOnly;
    dialog->LoadPeriods();
    dialog->LoadRange();
    return dialog;
  }
  // Finds the band through the field of its first column, not by position, because the project
  // information band comes first and shifts the period bands by one. A missing band fails the test
  // and returns false, so an EXPECT_FALSE on the result cannot hide it.
  static bool BandShown(TfmRGFTCRange& d, int n) {
    for (int i = 0; i < d.TreeList->BandCount(); ++i) {
      const QList<widgets::GridColumn*> columns = d.TreeList->Band(i)->Columns();
      if (!columns.isEmpty() && columns.front()->FieldName() == QString("JQ%1").arg(n))
        return d.TreeList->Band(i)->Visible();
    }
    ADD_FAILURE() << "no band for period box " << n;
    return false;
  }
  // Writes the two coefficients straight into the dialog's table and leaves its cursor on that
  // unit project. A test that depends on the focused row has to locate it again afterwards.
  static void SetCoefficients(TfmRGFTCRange& d, const QString& unit, int n, const QVariant& base,
                              const QVariant& adjusted) {
    // A failed ASSERT returns from this helper alone; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(d.kbmTable.Locate("GUIDA", unit));
    d.kbmTable.Edit();
    d.kbmTable.FieldByName(QString("JQ%1").arg(n)).SetValue(base);
    d.kbmTable.FieldByName(QString("TZQ%1").arg(n)).SetValue(adjusted);
    d.kbmTable.Post();
  }
  // GUIDE is the adjusting period that owns the range; the period being adjusted is in GUIDC.
  // IsDel is 0 for live rows and -1 for soft-deleted ones.
  int RangeRows(int period, int isDel) {
    return Count("Select Count(*) From ProgreXSFW Where GUIDE = :k And IsDel = :d",
                 {{"k", PeriodNode("c1", period)}, {"d", isDel}});
  }
};

TEST_F(LabourRangeTest, ThePeriodsUpToTheAdjustingOneAreBoxesInTwoColumnsOverTheUnitProjects) {
  auto d = Dialog(3);
  ASSERT_EQ(d->checkBoxes.size(), 3);
  EXPECT_EQ(d->checkBoxes[0]->text(), "第1期 (2024-01-01 - 2024-01-28)");
  EXPECT_EQ(d->checkGroup->height(), 40 + 20) << "three periods";
  EXPECT_EQ(TfmRGFTCRange::GroupHeight(4), 40 + 40);
  EXPECT_EQ(Dialog(2)->checkBoxes.size(), 2);
  // Bands: "工程信息", one hidden band per period, "其他" last.
  ASSERT_EQ(d->TreeList->BandCount(), 5);
  EXPECT_EQ(d->TreeList->Band(0)->Caption(), "工程信息");
  EXPECT_EQ(d->TreeList->Band(1)->Caption(), "第1期");
  EXPECT_EQ(d->TreeList->Band(4)->Caption(), "其他");
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(BandShown(*d, n));
  EXPECT_EQ(d->TreeList->ColumnByName("ColumnGCZY")->Properties().items, kEngineeringTrades);
  // The contract tree: the unit projects are its rows without children.
  EXPECT_EQ(d->kbmTable.RecordCount(), 4);
  ASSERT_TRUE(d->kbmTable.Locate("GUIDA", "c1U1"));
  EXPECT_EQ(d->kbmTable.FieldByName("SonCount").AsInteger(), 0);
  ASSERT_TRUE(d->kbmTable.Locate("GUIDA", "c1S"));
  EXPECT_EQ(d->kbmTable.FieldByName("SonCount").AsInteger(), 2);

  // The period list: one row per period, each unit-project name once under the first period.
  EXPECT_EQ(d->qrySel.RecordCount(), 3 + 2);
  EXPECT_EQ(d->qrySel.FieldByName("Name").AsString(), "第1期(2024-01-01-2024-01-28)");
  EXPECT_EQ(d->qrySel.FieldByName("SonCount").AsInteger(), 2);
  d->qrySel.Next();
  EXPECT_EQ(d->qrySel.FieldByName("Name").AsString(), "单位工程类型：单位工程1");
}

TEST_F(LabourRangeTest, TickingAPeriodAnotherPeriodAdjustsAsksAndCancelLeavesItOut) {
  // Period 2 already adjusts period 1, so ticking box 0 in period 3 would adjust period 1 a second
  // time.
  AddRange(2, "c1U1", 1, 100, 110);
  auto d = Dialog(3);
  // Answer 3 cancels the question and answer 1 goes on.
  answer_ = 3;
  EXPECT_FALSE(d->SetPeriodChecked(0, true));
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_EQ(shown_.front(), "【第1期】在其他期数已做调整，重复调整可致重复计费，是否在本期继续调整？");
  EXPECT_FALSE(d->checkBoxes[0]->isChecked());
  EXPECT_FALSE(BandShown(*d, 0));
  answer_ = 1;
  EXPECT_TRUE(d->SetPeriodChecked(0, true));
  EXPECT_TRUE(BandShown(*d, 0));
  // A period no other period adjusts is taken without a question.
  EXPECT_TRUE(d->SetPeriodChecked(1, true));
  // Two questions in all, one for each try at box 0; box 1 added none.
  EXPECT_EQ(shown_.size(), 2);
  d->SetPeriodChecked(1, false);
  EXPECT_FALSE(BandShown(*d, 1));
}

TEST_F(LabourRangeTest, SavingWritesARowPerUnitProjectAndTickedPeriodAndSoftDeletesTheUnticked) {
  auto d = Dialog(3);
  // Box 1 is period 2, hence the fields JQ1 and TZQ1 below and period 2's key in GUIDC.
  d->SetPeriodChecked(1, true);
  SetCoefficients(*d, "c1U1", 1, 100, 112.5);
  ASSERT_TRUE(d->SaveRange());
  EXPECT_EQ(RangeRows(3, 0), 2) << "one box, two unit projects";
  const auto row = Rows("Select GUIDB, GUIDC, GUIDD, Name, JQXS, TZQXS, UpdateA From ProgreXSFW Where GUIDB = 'c1U1'");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row.front()[1].toString(), PeriodNode("c1", 2));
  EXPECT_EQ(row.front()[2].toString(), "c1");
  EXPECT_EQ(row.front()[3].toString(), "单位工程1");
  EXPECT_DOUBLE_EQ(row.front()[4].toDouble(), 100);
  EXPECT_DOUBLE_EQ(row.front()[5].toDouble(), 112.5);
  EXPECT_EQ(row.front()[6].toString().size(), 23) << "YYYY-MM-DD HH:MM:SS.ZZZ";
  // The ticked period gives unit project 2 a row although no coefficients were entered for it.
  // They stay null and do not become 0.
  EXPECT_TRUE(Scalar("Select JQXS From ProgreXSFW Where GUIDB = 'c1U2'").isNull()) << "left empty, saved empty";

  // Shown again: the box ticked, the band shown, the coefficients back.
  auto again = Dialog(3);
  EXPECT_TRUE(again->checkBoxes[1]->isChecked());
  EXPECT_TRUE(BandShown(*again, 1));
  ASSERT_TRUE(again->kbmTable.Locate("GUIDA", "c1U1"));
  EXPECT_DOUBLE_EQ(again->kbmTable.FieldByName("TZQ1").AsFloat(), 112.5);
  again->SetPeriodChecked(1, false);
  ASSERT_TRUE(again->SaveRange());
  EXPECT_EQ(RangeRows(3, 0), 0);
  EXPECT_EQ(RangeRows(3, -1), 2) << "kept, soft-deleted";
}

TEST_F(LabourRangeTest, TheBatchCopiesEveryPeriodsCoefficientsToTheSameTradeOnly) {
  AddUnitWork("c1", "c1U3", 3);
  Exec("Update CJZTree Set IsDel = 0 Where GUIDA = 'c1U3'");
  const auto trade = [&](const QString& unit, const QString& name) {
    Insert("CJZDWGCXX", {{"GUIDA", unit + "x"}, {"GUIDE", unit}, {"Name", "工程专业"}, {"Content", name}, {"IsDel", 0}});
  };
  trade("c1U1", "市政公用工程");
  trade("c1U2", "市政公用工程");
  trade("c1U3", "园林绿化工程");
  auto d = Dialog(3);
  // Boxes 0 and 2 are filled and box 1 is left out, to show that the batch copies more than one
  // period.
  SetCoefficients(*d, "c1U1", 0, 100, 108);
  SetCoefficients(*d, "c1U1", 2, 95, 99);
  SetCoefficients(*d, "c1U3", 0, 1, 2);
  // The batch takes the focused row as its source, and the last SetCoefficients left the cursor on
  // c1U3.
  ASSERT_TRUE(d->kbmTable.Locate("GUIDA", "c1U1"));
  d->ApplyToTrade();
  EXPECT_EQ(d->kbmTable.FieldByName("GUIDA").AsString(), "c1U1") << "back on the focused row";
  ASSERT_TRUE(d->kbmTable.Locate("GUIDA", "c1U2"));
  EXPECT_DOUBLE_EQ(d->kbmTable.FieldByName("TZQ0").AsFloat(), 108);
  EXPECT_DOUBLE_EQ(d->kbmTable.FieldByName("JQ2").AsFloat(), 95);
  ASSERT_TRUE(d->kbmTable.Locate("GUIDA", "c1U3"));
  // Another trade keeps its own 2, and its empty JQ2 is not filled with 95.
  EXPECT_DOUBLE_EQ(d->kbmTable.FieldByName("TZQ0").AsFloat(), 2);
  EXPECT_TRUE(d->kbmTable.FieldByName("JQ2").IsNull());
}

TEST_F(LabourRangeTest, TheCommandAppliesAStoredRangeAndNothingAfterAFailedSave) {
  SetApproved(1, "c1U1i1", 40, 200);
  ASSERT_TRUE(Open(PageNode("c1", 3, 3)));
  S().OpenLabourPage();
  S().FillShownTreeSummary(2);
  ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", "c1U1"));
  Labour().OpenLabourNode();
  // Stands in for the user: ticks box n, enters coefficients for unit project 1 and clicks OK. It
  // returns Accepted even when the click's save failed, so the first run below also shows that
  // this result alone does not get the range applied. The cast holds as long as the command opens
  // no other dialog first.
  const auto tick = [](int n, double adjusted) {
    return widgets::DialogAnswer::Drive([n, adjusted](QDialog& dialog) {
      auto& range = static_cast<TfmRGFTCRange&>(dialog);
      range.SetPeriodChecked(n, true);
      SetCoefficients(range, "c1U1", n, 100, adjusted);
      range.btnOK->click();
      return QDialog::Accepted;
    });
  };

  // The save fails: said, and the range and the rows stay as they were.
  AddRange(3, "c1U1", 2, 100, 120);
  Exec("Create Trigger fail_range Before Insert On ProgreXSFW Begin Select Raise(Abort, 'locked'); End");
  {
    widgets::DialogHook hook;
    hook.Push(tick(0, 110));
    Labour().ApplyLabourAdjustRange(false);
  }
  EXPECT_TRUE(shown_.contains("保存失败！"));
  // The one live row is the one added above; the failed save neither removed it nor added to it.
  EXPECT_EQ(RangeRows(3, 0), 1);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1"), 0);

  Exec("Drop Trigger fail_range");
  {
    widgets::DialogHook hook;
    hook.Push(tick(0, 110));
    Labour().ApplyLabourAdjustRange(false);
  }
  // Box 1 was ticked from the stored period 2 row and box 0 by the driver: 2 periods × 2 unit
  // projects = 4.
  EXPECT_EQ(RangeRows(3, 0), 4) << "periods 1 and 2 for both unit projects";
  ASSERT_TRUE(S().qryRGFTC->Locate("GUIDC;MID", QVariantList{"c1U1i1", 1}));
  // Approved labour 200 × (110 - 100) % = 20.
  EXPECT_DOUBLE_EQ(S().qryRGFTC->FieldByName("JCHJ").AsFloat(), 20) << "the sheet read again";

  // Cancelled: nothing.
  const int rows = Count("Select Count(*) From ProgreRGFTC");
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Reject());
    Labour().ApplyLabourAdjustRange(false);
  }
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC"), rows);
}

TEST_F(LabourRangeTest, AFailedApplicationIsSaidOnceAndLeavesNoRowsNorFeeItems) {
  SetApproved(1, "c1U1i1", 40, 200);
  ASSERT_TRUE(Open(PageNode("c1", 3, 3)));
  S().OpenLabourPage();
  S().FillShownTreeSummary(2);
  // Counted beforehand, so the check at the end compares with this state and does not assume an
  // empty table.
  const int fees = Count("Select Count(*) From ProgreTCQFB");
  // The condition lets item rows (IsType 0) through and stops the first period row, so the
  // application fails after the range has been saved.
  Exec("Create Trigger fail_rows Before Insert On ProgreRGFTC When New.IsType = 1 Begin Select Raise(Abort, 'locked'); End");
  {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([](QDialog& dialog) {
      auto& range = static_cast<TfmRGFTCRange&>(dialog);
      range.SetPeriodChecked(0, true);
      SetCoefficients(range, "c1U1", 0, 100, 110);
      range.btnOK->click();
      return QDialog::Accepted;
    }));
    Labour().ApplyLabourAdjustRange(false);
  }
  ASSERT_EQ(shown_.size(), 1);
  EXPECT_TRUE(shown_.front().contains("locked")) << shown_.front().toStdString();
  // One ticked period for two unit projects. These rows survive the rollback, so the range has to
  // be committed before the application starts.
  EXPECT_EQ(RangeRows(3, 0), 2) << "the range itself was stored";
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1"), 0);
  EXPECT_EQ(Count("Select Count(*) From ProgreTCQFB"), fees) << "the fee items went with the rollback";
}

TEST_F(LabourRangeTest, AClosedPeriodShowsItsRangeReadOnlyAndWritesNothing) {
  AddRange(2, "c1U1", 1, 100, 110);
  auto d = Dialog(2, 1);
  EXPECT_TRUE(d->checkBoxes[0]->isChecked());
  EXPECT_FALSE(d->checkGroup->isEnabled());
  EXPECT_FALSE(d->TreeList->Options().editing);
  // SaveRange reports success in read-only mode, so its result says nothing about a write. The
  // unchanged stamp and the row count do: a normal save would have added a row for unit project 2.
  const QString stamp = Scalar("Select IfNull(UpdateA, '') From ProgreXSFW").toString();
  EXPECT_TRUE(d->SaveRange());
  EXPECT_EQ(Scalar("Select IfNull(UpdateA, '') From ProgreXSFW").toString(), stamp);
  EXPECT_EQ(RangeRows(2, 0), 1);

  ASSERT_TRUE(Open(PageNode("c1", 2, 3)));
  S().OpenLabourPage();
  widgets::DialogHook hook;
  // Even an accepted dialog must produce no period rows here.
  hook.Push(widgets::DialogAnswer::Accept());
  Labour().ApplyLabourAdjustRange(false);
  EXPECT_EQ(Count("Select Count(*) From ProgreRGFTC Where IsType = 1"), 0);
}

}  // namespace
}  // namespace progress_test
