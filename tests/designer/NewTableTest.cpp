// The new-table dialog: its counts, papers, orientation, sources and the empty table it makes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "designer/NewTableForm.h"
#include "report/engine/ReportControl.h"
#include "report/windows/OtherSourceBox.h"
#include "report/windows/PaperList.h"
#include "report/windows/SizeSpinBox.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;

// Checks the new-table dialog by itself and through the window's new command. A form is built on
// the test folder and LoadDialog fills it from the fake printer, so the printer's state and the
// data-source file have to be set up first. OkClicked then checks the entries, and the resulting
// values are read from the window's report control. Several tests skip the window and look at the
// form's own fields.
class NewTable : public DesignerTest {
 protected:
  // Four sections make four sources with positions 0 to 3, in file order. Call it before a form is
  // built on the folder. The file is flushed when ini goes out of scope.
  void WriteDataSources() {
    QFile ini(Path(QStringLiteral("printdatasource.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[清单]\n名称=001001\n[合同]\n合同名称=001001\n[台账]\n编号=001001\n[系统变量]\n工程名称=000\n");
  }
  // "新建" with the dialog driven by the function before its OK.
  void RunNew(const std::function<void(TNewTableFrm&)>& fill) {
    hook.Push(DialogAnswer::Drive([fill](QDialog& dialog) {
      auto& form = static_cast<TNewTableFrm&>(dialog);
      // The form has its defaults by now, so fill may check them before it changes them. OkClicked
      // reads whatever fill leaves.
      fill(form);
      form.OkClicked();
      return int(QDialog::Accepted);
    }));
    window->NewClick();
  }
  // Reduces the table to the kind and cell count of its lines, so one comparison covers their
  // order, number and width.
  QList<QPair<TLineStyle, int>> Lines() const {
    QList<QPair<TLineStyle, int>> lines;
    for (const TReportLine* line : window->RepCtl->FLineList) lines.append({line->FLineStyle, int(line->FCells.size())});
    return lines;
  }
};

TEST_F(NewTable, TheDefaultsMakeOneLineOfEachKindOnA4) {
  window->show();
  RunNew([](TNewTableFrm& form) {
    EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(form.ComboBox2->itemText(form.ComboBox2->count() - 1), QStringLiteral("自定义")) << "not added twice";
    EXPECT_EQ(form.ComboBox3->currentText(), QStringLiteral("宋体"));
    // No level is preselected, and the -1 goes into the template as FReportStyle.
    EXPECT_EQ(form.ComboBox6->currentIndex(), -1);
  });
  ASSERT_TRUE(window->HasTemplate());
  const QList<QPair<TLineStyle, int>> expected = {{lsPageHead, 1}, {lsColHead, 6}, {lsDetail, 6},
                                                  {lsSubtotal, 6}, {lsTotal, 6},   {lsPageFood, 3}};
  EXPECT_EQ(Lines(), expected);
  const TReportControl& c = *window->RepCtl;
  // Millimetres, upright A4.
  EXPECT_EQ(c.FPaperWidth, 210);
  EXPECT_EQ(c.FPaperHeight, 297);
  EXPECT_FALSE(c.FOrientation);
  EXPECT_EQ(c.FReportStyle, -1) << "no level chosen";
  EXPECT_EQ(c.FProgramIndex, -1);
  // 9 points at 96 dpi, 9 * 96 / 72 = 12, negative for a character height.
  EXPECT_EQ(c.FDefaultFont.lfHeight, -12);
  EXPECT_EQ(paint::FaceName(c.FDefaultFont), QStringLiteral("宋体"));
  EXPECT_TRUE(c.FLastPageAllowEmptyLine);
  EXPECT_TRUE(c.FLastViewTotalLine);
  EXPECT_TRUE(c.FDataSource.isEmpty()) << "no data-source file";
  EXPECT_EQ(c.GetMargin().Left, 20);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("报表设计器"));
}

TEST_F(NewTable, TheCountsAreCheckedInOrder) {
  TNewTableFrm form(dir.path());
  form.LoadDialog();
  // The form has to be shown for the visibility and focus checks at the end.
  form.show();
  form.CountEdit[3]->setText(QStringLiteral("x"));  // 标题列数
  // A second wrong count, later in the order. One answer is queued and one message expected, so
  // checking stops at the first mistake and puts the focus there.
  form.CountEdit[7]->setText(QStringLiteral("y"));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  form.OkClicked();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("请输入正确的标题列数!")});
  EXPECT_EQ(hook.Requests().back().title, QStringLiteral("提示"));
  EXPECT_FALSE(form.RsltOk);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.focusWidget(), form.CountEdit[3]);
}

TEST_F(NewTable, ALandscapePrinterSwapsEachReportedPaperOnce) {
  // Set before LoadDialog, which reads the orientation along with the papers.
  printer->landscape = true;
  TNewTableFrm form(dir.path());
  form.LoadDialog();
  ASSERT_EQ(form.SizeCount, printer->papers.size());
  for (int i = 0; i < form.SizeCount; ++i) {
    // Swapped twice, a paper would have its upright size again. A4, 210 by 297, must come out as
    // 297 by 210.
    EXPECT_EQ(form.PageSize[i].width, printer->papers[i].height);
    EXPECT_EQ(form.PageSize[i].height, printer->papers[i].width);
  }
  EXPECT_EQ(form.SpinEdit5->value(), 297);
  EXPECT_EQ(form.SpinEdit6->value(), 210);
}

TEST_F(NewTable, TheOrientationSwapsTheSizesOnlyWhenItChanges) {
  TNewTableFrm form(dir.path());
  form.LoadDialog();
  form.RadioButton2->click();
  EXPECT_EQ(form.SpinEdit5->value(), 297);
  EXPECT_EQ(form.SpinEdit6->value(), 210);
  // isHidden is used because the form is not shown here, and isVisible would be false for both
  // images.
  EXPECT_FALSE(form.HxImage->isHidden());
  EXPECT_TRUE(form.ZxImage->isHidden());
  // The button is already down, so the sizes must stay; a swap on every click would bring back 210
  // by 297.
  form.RadioButton2->click();
  EXPECT_EQ(form.SpinEdit5->value(), 297);
  form.ComboBox2->setCurrentIndex(1);  // A3 in landscape
  emit form.ComboBox2->activated(1);
  // A3 is 297 by 420 upright. The chosen paper is turned to the current orientation as well.
  EXPECT_EQ(form.SpinEdit5->value(), 420);
  EXPECT_EQ(form.SpinEdit6->value(), 297);
}

TEST_F(NewTable, ASizeOutOfRangeIsClampedAndMatchesNoPaper) {
  TNewTableFrm form(dir.path());
  form.LoadDialog();
  form.show();
  // Focus changes need an active window and the page that holds the boxes, so both are set before
  // typing.
  QApplication::setActiveWindow(&form);
  form.PageControl1->setCurrentIndex(1);
  form.SpinEdit5->setFocus();
  form.SpinEdit5->selectAll();
  // Without the point the text reads 600, which is above the limit and becomes 557 when the focus
  // leaves the box.
  QTest::keyClicks(form.SpinEdit5, QStringLiteral("6.00"));  // the "." is refused
  form.SpinEdit6->setFocus();
  EXPECT_EQ(form.SpinEdit5->value(), 557);
  EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("自定义"));
  form.SpinEdit5->setFocus();
  form.SpinEdit5->selectAll();
  // The height is still 297, so width 210 makes the pair match A4 again.
  QTest::keyClicks(form.SpinEdit5, QStringLiteral("210"));
  form.SpinEdit6->setFocus();
  EXPECT_EQ(form.ComboBox2->currentText(), QStringLiteral("A4"));
}

TEST_F(NewTable, TickedSourcesAreWrittenAsTheirPositions) {
  WriteDataSources();
  window->show();
  RunNew([](TNewTableFrm& form) {
    ASSERT_EQ(form.ComboBox1->count(), 4);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("清单"));
    // Each tick is written as a position of three digits: 0 and 2 give 000 and 002, joined to
    // 000002.
    form.OtherSources->Toggle(0);
    form.OtherSources->Toggle(2);
    EXPECT_EQ(form.OtherSources->Text(), QStringLiteral("000002"));
    form.ComboBox1->setCurrentIndex(1);
    form.ComboBox6->setCurrentIndex(14);
    form.SpinEdit7->setValue(12);
    form.CountEdit[7]->setText(QStringLiteral("0"));  // 页脚列数
  });
  // Read after RunNew, when the command has made the new table.
  const TReportControl& c = *window->RepCtl;
  EXPECT_EQ(c.FOtherDataSource, QStringLiteral("000002"));
  // The main source is stored as its name, a euro sign and its position, here 1.
  EXPECT_EQ(c.FDataSource, QStringLiteral("合同€1"));
  EXPECT_EQ(c.FReportStyle, 14);
  EXPECT_EQ(c.FProgramIndex, 12);
  for (const TReportLine* line : c.FLineList) EXPECT_NE(line->FLineStyle, lsPageFood) << "a band of no columns";
  // The six default lines without the page foot.
  EXPECT_EQ(c.FLineList.size(), 5);
}

TEST_F(NewTable, AnOldCommaListTicksNothingAndIsKept) {
  WriteDataSources();
  TNewTableFrm form(dir.path());
  // Names with commas are not groups of digits, so no source is ticked.
  form.OtherSources->SetText(QStringLiteral("清单,合同,"));
  EXPECT_EQ(form.OtherSources->Ticks(), (QList<bool>{false, false, false, false}));
  // The blanks are dropped first, or the groups would be shifted. What remains splits into 001,
  // which ticks source 1, and 03, which is too short.
  form.OtherSources->SetText(QStringLiteral(" 00103 "));
  EXPECT_EQ(form.OtherSources->Ticks(), (QList<bool>{false, true, false, false})) << "a short last group ticks nothing";
  // Groups 0a1, 003 and 009: the first is no number, the second ticks source 3, the last is beyond
  // the four sources.
  form.OtherSources->SetText(QStringLiteral("0a1003009"));
  EXPECT_EQ(form.OtherSources->Ticks(), (QList<bool>{false, false, false, true})) << "no digits, no tick; 9 is no source";
}

TEST_F(NewTable, WithoutPapersOrPrinterNoTemplateIsMade) {
  window->show();
  // No answer for the new-table dialog is queued, just one for the message, because the command
  // must stop before the dialog opens.
  printer->refuse = true;
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->NewClick();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("不能获取打印机设备驱动程序性能,操作终止!")});
  EXPECT_FALSE(window->HasTemplate());

  // The printer still refuses as well, so the different message shows that a missing printer is
  // noticed first.
  printer->installed = false;
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->NewClick();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("系统未检测到打印机, 请检查。")});
  EXPECT_FALSE(window->HasTemplate());
}

}  // namespace
