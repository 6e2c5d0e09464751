// The runtime cell dialog: opening from a cell, and its result applied by the preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/windows/CellForm.h"
#include "report/windows/DialogUnits.h"
#include "report/windows/PaletteList.h"
#include "report/windows/PreviewForm.h"
#include "tests/report/BuiltReport.h"

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

void Fill(TReportCell& cell, double points, int weight, bool italic) {
  cell.FLogFont = paint::MakeLogFont(QStringLiteral("宋体"), -12);
  cell.FLogFont.lfWeight = weight;
  cell.FLogFont.lfItalic = italic;
  cell.FFontSize = points;
  cell.FTextColor = 0x0000FF;
  cell.FBackGroundColor = kNoBackColor;
  cell.FHorzAlign = 2;
  cell.FVertAlign = 1;
  cell.FLeftMargin = 3;
  cell.FLeftLineWidthEx = 0.5;
  cell.FTopLineWidthEx = 1.5;
  cell.FTopLine = false;
}

TEST(CellForm, OpensWithTheCellsValues) {
  TCellFrm dialog;
  TReportCell cell;
  Fill(cell, 10.5, 700, true);
  dialog.Cell = &cell;
  dialog.LoadCell();
  EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("宋体"));
  EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("五号"));
  EXPECT_EQ(dialog.ComboBox3->currentText(), QStringLiteral("粗斜体"));
  EXPECT_EQ(dialog.ComboBox4->currentIndex(), 10);  // red
  EXPECT_EQ(dialog.ComboBox5->currentIndex(), 16);  // 无
  EXPECT_TRUE(dialog.SpeedButton[2]->isChecked());
  EXPECT_TRUE(dialog.SpeedButton[4]->isChecked());
  EXPECT_EQ(dialog.SpinEdit[1]->value(), 1.5);
  EXPECT_FALSE(dialog.SpeedButton[7]->isChecked());
  EXPECT_EQ(dialog.SpinEdit5->value(), 3);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_FALSE(dialog.ComboBox2->isEditable()) << "sizes are picked, never typed";

  // A size the list lacks leaves it without a choice, and a choice made without one keeps the
  // cell's size instead of failing.
  cell.FFontSize = 13;
  dialog.LoadCell();
  EXPECT_EQ(dialog.ComboBox2->currentIndex(), -1);
  const TCellChoice choice = dialog.Choice();
  EXPECT_TRUE(choice.sizeText.isEmpty());
  EXPECT_EQ(choice.styleIndex, 3);
  EXPECT_EQ(choice.horzAlign, 2);
  EXPECT_EQ(choice.vertAlign, 1);
}

class CellOnPreview : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::unique_ptr<TPreviewFrm> form;

  void SetUp() override {
    const QString path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("t.rpt")));
    TReportControl probe;
    report::test::PrepareBuilt(probe);
    report::test::BuildPages(probe, path, 3);
    form = std::make_unique<TPreviewFrm>();
    form->szFileName = path;
    form->RepCtl->SetExpressValue(&report::test::BuiltRowValue);
    form->RepCtl->SetGetRowIndex(&report::test::BuiltRowIndex);
    form->show();
    QElapsedTimer timer;
    timer.start();
    while (form->RepCtl->FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->RepCtl->GetPageCount(), 3);
  }
  QList<TReportCell*> DetailColumn(int column) const {
    QList<TReportCell*> cells;
    for (TReportLine* line : form->RepCtl->FLineList)
      if (line->FLineStyle == lsDetail && !line->FIsEmptyLine) cells << line->FCells[column];
    return cells;
  }
  // Selects a cell with the modify button down, as a click would.
  void Select(TReportCell* cell) {
    if (!form->ToolButton(13)->isChecked()) form->ToolButton(13)->click();
    form->RepCtl->AddSelectedCell(cell);
    form->RepCtl->DoCellSelected();
    ASSERT_TRUE(form->ToolButton(9)->isEnabled());
  }
};

TEST_F(CellOnPreview, TheBoxChangesTheSameColumnOnEveryPage) {
  Select(DetailColumn(1).first());
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& cellForm = static_cast<TCellFrm&>(dialog);
    cellForm.ComboBox4->setCurrentIndex(10);  // red
    cellForm.SpeedButton[0]->click();          // left
    cellForm.CheckBox1->setChecked(true);
    return int(QDialog::Accepted);
  }));
  form->ToolButton(9)->click();
  ASSERT_EQ(hook.PendingAnswers(), 0);
  QSet<int> pages;
  for (const TReportCell* cell : DetailColumn(1)) {
    EXPECT_EQ(cell->FTextColor, 0x0000FFu);
    EXPECT_EQ(cell->FHorzAlign, 0);
    pages << cell->FOwnerLine->FPageIndex;
  }
  EXPECT_EQ(pages.size(), 3);
  for (const TReportCell* cell : DetailColumn(0)) EXPECT_NE(cell->FTextColor, 0x0000FFu) << "another column";
}

TEST_F(CellOnPreview, WithoutTheBoxOnlyTheSelectedCellChangesAndA13PointCellKeepsItsSize) {
  TReportCell* chosen = DetailColumn(1).first();
  chosen->SetFontSize(13);
  Select(chosen);
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& cellForm = static_cast<TCellFrm&>(dialog);
    EXPECT_EQ(cellForm.ComboBox2->currentIndex(), -1);
    cellForm.ComboBox5->setCurrentIndex(11);  // yellow shading
    cellForm.SpeedButton[9]->setChecked(false);  // no bottom line
    return int(QDialog::Accepted);
  }));
  form->ToolButton(9)->click();
  ASSERT_EQ(hook.PendingAnswers(), 0);
  EXPECT_TRUE(hook.Requests().size() == 1) << "no error box";
  EXPECT_EQ(chosen->FFontSize, 13);
  EXPECT_EQ(chosen->FBackGroundColor, 0x00FFFFu);
  EXPECT_FALSE(chosen->FBottomLine);
  EXPECT_NE(DetailColumn(1)[1]->FBackGroundColor, 0x00FFFFu);
}

// Two selected cells of different looks: only what the user changed in the dialog (opened on
// the first) reaches both; each keeps the rest of its own.
TEST_F(CellOnPreview, WithSeveralCellsSelectedOnlyTheChangedPropertiesReachThemAll) {
  TReportCell* first = DetailColumn(1)[0];
  TReportCell* second = DetailColumn(0)[1];
  second->FHorzAlign = 2;
  second->SetTextColor(0x0000FFu);
  paint::LOGFONTW bold = second->FLogFont;
  bold.lfWeight = 700;
  second->SetLogFont(bold);
  second->SetFontSize(12);
  second->SetLeftLine(false);
  first->FHorzAlign = 0;
  const paint::LOGFONTW firstFont = first->FLogFont;
  const double firstSize = first->FFontSize;
  const unsigned firstText = first->FTextColor;
  const bool firstLeft = first->FLeftLine;
  Select(first);
  form->RepCtl->AddSelectedCell(second);
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& cellForm = static_cast<TCellFrm&>(dialog);
    cellForm.ComboBox5->setCurrentIndex(11);  // yellow shading
    cellForm.SpeedButton[4]->click();         // middle
    return int(QDialog::Accepted);
  }));
  form->ToolButton(9)->click();
  ASSERT_EQ(hook.PendingAnswers(), 0);
  for (const TReportCell* cell : {first, second}) {
    EXPECT_EQ(cell->FBackGroundColor, 0x00FFFFu);
    EXPECT_EQ(cell->FVertAlign, 1);
  }
  EXPECT_EQ(second->FHorzAlign, 2);
  EXPECT_EQ(second->FTextColor, 0x0000FFu);
  EXPECT_EQ(second->FLogFont.lfWeight, 700);
  EXPECT_EQ(second->FFontSize, 12);
  EXPECT_FALSE(second->FLeftLine);
  EXPECT_EQ(first->FHorzAlign, 0);
  EXPECT_EQ(first->FTextColor, firstText);
  EXPECT_EQ(paint::FaceName(first->FLogFont), paint::FaceName(firstFont));
  EXPECT_EQ(first->FFontSize, firstSize);
  EXPECT_EQ(first->FLeftLine, firstLeft);
}

// The same with "修改适用于整个报表的相同单元格": the other cell's column takes only the new shading.
TEST_F(CellOnPreview, TheBoxWithSeveralCellsSelectedGivesTheOtherColumnsOnlyTheChange) {
  for (TReportCell* cell : DetailColumn(0)) {
    cell->FHorzAlign = 2;
    cell->SetTextColor(0x0000FFu);
  }
  Select(DetailColumn(1)[0]);
  form->RepCtl->AddSelectedCell(DetailColumn(0)[0]);
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& cellForm = static_cast<TCellFrm&>(dialog);
    cellForm.ComboBox5->setCurrentIndex(11);  // yellow shading
    cellForm.CheckBox1->setChecked(true);
    return int(QDialog::Accepted);
  }));
  form->ToolButton(9)->click();
  ASSERT_EQ(hook.PendingAnswers(), 0);
  for (const int column : {0, 1})
    for (const TReportCell* cell : DetailColumn(column)) EXPECT_EQ(cell->FBackGroundColor, 0x00FFFFu) << column;
  for (const TReportCell* cell : DetailColumn(0)) {
    EXPECT_EQ(cell->FHorzAlign, 2);
    EXPECT_EQ(cell->FTextColor, 0x0000FFu);
  }
  for (const TReportCell* cell : DetailColumn(1)) EXPECT_NE(cell->FTextColor, 0x0000FFu);
}

}  // namespace
