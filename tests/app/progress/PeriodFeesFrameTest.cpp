// The period fee summary's data-sheet frame: its sheets made and written on the first load, the
// output of the period's fee tree paid by rate in either mode, a rate typed in mode 1 reaching the
// payable figures, the grids fitted to their rows, and a closed period left as it is.
#include "app/progress/uProBQFYHZ.h"
#include "app/progress/uProgreFeeSummary.h"
#include "app/shell/uFrameDictionaries.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/app/progress/GridFitCheck.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>

namespace progress_test {
namespace {

class PeriodFeesFrameTest : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    NewPeriod("c1", "第1期");
    ReleaseProjectFrames();
    panel = std::make_unique<QFrame>();
    InitSelfData(context);
    context.NavBarTreeGUIDA = context.TreeGUIDA = PageNode("c1", 1, 5);
    context.NavBarTreeGUIDB = PeriodNode("c1", 1);
    context.HTGUID = "c1";
    context.Period = 1;
    // The in-contract output of the period at the project's root.
    Insert("FYHZ", {{"GUIDA", "root"}, {"GUIDE", "c1"}, {"IsType", 1}, {"Period", 1}, {"Parent", "0"},
                    {"DataID", "00000001"}, {"SDMoney", 1000}, {"IsDel", 0}});
  }
  void TearDown() override {
    sheet.reset();
    ReleaseProjectFrames();
    panel.reset();
    ProgreProject::TearDown();
  }
  TfmProBQFYHZ& Load() {
    sheet = std::make_unique<TfmProBQFYHZ>(panel.get());
    sheet->InitFrame();
    sheet->LoadData(context);
    return *sheet;
  }
  static double F(db::DataSet& rows, const char* code, const char* field) {
    const int row = rows.FindRow("Code", code);
    EXPECT_GE(row, 0) << code;
    return row < 0 ? 0 : rows.RowValue(row, rows.FieldIndex(field)).toDouble();
  }
  double Stored(const char* code, const char* field) {
    return Number(QString("Select %1 From ProgreFYHZ Where IsDel >= 0 And Code = :c And GUIDB = :n").arg(field),
                  {{"c", code}, {"n", PageNode("c1", 1, 5)}});
  }

  TSelfData context;
  std::unique_ptr<QFrame> panel;
  std::unique_ptr<TfmProBQFYHZ> sheet;
};

TEST_F(PeriodFeesFrameTest, TheOutputIsPaidByRateInEitherModeAndATypedRateReachesThePayable) {
  TfmProBQFYHZ& f = Load();
  db::Query& a = *f.qryFYHZ;
  ASSERT_EQ(a.RecordCount(), 5);
  EXPECT_EQ(f.qryFYHZB->RecordCount(), 3);
  EXPECT_EQ(f.qryFYHZC->RecordCount(), 4);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where GUIDB = :n", {{"n", PageNode("c1", 1, 5)}}), 12);
  EXPECT_EQ(f.Mode(), 0);
  EXPECT_FALSE(f.View.A->ColumnByFieldName("LJCZ")->Visible()) << "mode 0 shows no cumulative columns";
  // Every row shows: a grid is its rows and header high (and its frame).
  EXPECT_GE(f.View.A->height(), 5 * 22 + 25);
  EXPECT_EQ(f.View.PanelB->height(), f.View.B->height() + 26);

  // Mode 0: rate × the period's output, the summary lines from it, all written.
  f.Recalculate();
  EXPECT_DOUBLE_EQ(F(a, "A.1", "BQCZ"), 1000);
  EXPECT_DOUBLE_EQ(F(a, "A.1", "BQCZYingFu"), 1000);
  EXPECT_DOUBLE_EQ(Stored("A.5", "BQCZYingFu"), 1000);
  EXPECT_DOUBLE_EQ(Stored("C.4", "Money"), 1000);
  EXPECT_DOUBLE_EQ(Stored("C.4", "LJCZ"), 1000) << "C.2 less C.3 cumulated";

  // Mode 1: with rate 100 and nothing paid before, the payable is the cumulative output.
  f.SetPayMode(1, false);
  EXPECT_TRUE(f.View.A->ColumnByFieldName("LJCZ")->Visible());
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where ProID = 1 And ModeType = 1 And GUIDB = :n",
                  {{"n", PageNode("c1", 1, 5)}}),
            5);
  EXPECT_DOUBLE_EQ(Stored("A.1", "BQCZYingFu"), 1000);
  // A rate typed in mode 1 is the row's rate, and the payable follows.
  ASSERT_TRUE(a.Locate("Code", "A.1"));
  a.FieldByName("TaxLabel").SetText("80");
  EXPECT_DOUBLE_EQ(Stored("A.1", "Tax"), 80);
  EXPECT_DOUBLE_EQ(Stored("A.1", "BQCZYingFu"), 800);
  EXPECT_DOUBLE_EQ(Stored("C.4", "Money"), 800);

  // Read again, the frame starts in the sheet's mode.
  EXPECT_EQ(Load().Mode(), 1);
}

TEST_F(PeriodFeesFrameTest, OnANarrowPageTheColumnsNarrowAndStillShowTheirTextsWhole) {
  TfmProBQFYHZ& f = Load();
  f.SetPayMode(1, false);
  panel->resize(800, 700);
  f.resize(800, 700);
  panel->show();
  QApplication::processEvents();
  for (widgets::GridView* grid : {f.View.A, f.View.B, f.View.C}) ExpectColumnsFit(*grid);
  // "本期产值应付-预付款回扣合计" of C.4 whole.
  const widgets::GridColumn* formula = f.View.C->ColumnByFieldName("JSJC");
  EXPECT_GT(formula->Width(), QFontMetrics(f.View.C->font()).horizontalAdvance("本期产值应付-预付款回扣合计"));
}

TEST_F(PeriodFeesFrameTest, TheDeductionsMenuAddsASubRowWrittenAtOnce) {
  TfmProBQFYHZ& f = Load();
  const auto action = [](QWidget* grid, const QString& text) -> QAction* {
    for (QMenu* menu : grid->findChildren<QMenu*>())
      for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
  };
  ASSERT_NE(action(f.View.A, "重新计算费用汇总"), nullptr);
  EXPECT_FALSE(action(f.View.A, "增加费用子项")->isVisible()) << "sheet A takes no sub-rows";
  ASSERT_TRUE(f.qryFYHZB->Locate("Code", "B.1"));
  action(f.View.B, "增加费用子项")->trigger();
  EXPECT_EQ(f.qryFYHZB->FieldByName("Code").AsString(), "B.1.1") << "the new row is the current one";
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where IsDel >= 0 And ProID = 2 And Code = 'B.1.1' And GUIDB = :n",
                  {{"n", PageNode("c1", 1, 5)}}),
            1);
}

TEST_F(PeriodFeesFrameTest, AClosedPeriodIsShownAndNeitherRecalculatedNorWritten) {
  Load();
  context.IsEnd = 1;
  TfmProBQFYHZ& f = Load();
  ASSERT_EQ(f.qryFYHZ->RecordCount(), 5);
  f.Recalculate();
  f.SetPayMode(1, false);
  ASSERT_TRUE(f.qryFYHZ->Locate("Code", "A.1"));
  f.qryFYHZ->FieldByName("TaxLabel").SetText("80");
  EXPECT_DOUBLE_EQ(Stored("A.1", "BQCZ"), 0);
  EXPECT_DOUBLE_EQ(Stored("A.1", "Tax"), 100);
  EXPECT_EQ(Count("Select Count(*) From ProgreFYHZ Where ModeType = 1"), 0);
}

}  // namespace
}  // namespace progress_test
