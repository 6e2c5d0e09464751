// "报表属性": the designer's page setup on the open template and what its OK writes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "report/engine/ReportControl.h"
#include "report/windows/OtherSourceBox.h"
#include "report/windows/PageForm.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;
using C = TDesignerCommand;

// Each test gets a new main window on a temporary folder with known data sources and an open
// template. A test sets the control's fields directly, then either fills the dialog through Open
// and reads its widgets, or runs the real command through RunPageSetup and reads the fields back.
class PageSetup : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    // The order of the sections matters: the tests count them from 0, so 清单 is "清单€0", 合同 is
    // "合同€1" and 台账 is "台账€2".
    QFile ini(Path(QStringLiteral("PrintDataSource.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[清单]\n名称=001001\n[合同]\n合同名称=001001\n[台账]\n编号=001001\n[系统变量]\n工程名称=000\n");
    ini.close();
    // The dialog reads the sources when it is made.
    window = std::make_unique<TMainFrm>(dir.path());
    ShowWith(designertest::WriteTemplate(Path(QStringLiteral("页面.rpt"))));
  }
  TReportControl& Control() const { return *window->RepCtl; }
  TPageFrm& Dialog() const { return *window->PageFrm; }
  // Fills the dialog from the control without the command and without OK, so a test can look at
  // the widgets after the call and nothing is written back.
  void Open() {
    Dialog().TmpRep = &Control();
    Dialog().LoadTemplate();
  }
  // "报表属性" with the dialog driven before its OK; what the dialog showed is up to the driver.
  // okBoxes: message boxes answered with OK after the dialog.
  void RunPageSetup(const std::function<void(TPageFrm&)>& drive, int okBoxes = 0) {
    // The cast is unchecked, so this answer must meet the page setup dialog and no other. The
    // driver is captured by value.
    hook.Push(DialogAnswer::Drive([drive](QDialog& dialog) {
      auto& page = static_cast<TPageFrm&>(dialog);
      drive(page);
      // OK is called directly, and the dialog's own result is handed on instead of a fixed
      // Accepted, so a refused OK is not reported as accepted.
      page.OkClicked();
      return page.result();
    }));
    // Answers are used in the order they were pushed, and trigger() runs the whole command before
    // it returns. All of them must therefore be queued by now, the dialog's first.
    for (int i = 0; i < okBoxes; ++i) hook.Push(DialogAnswer::Result(QMessageBox::Ok));
    window->Action(C::PageSetup)->trigger();
  }
};

TEST_F(PageSetup, ThePaperIsChosenBySize) {
  struct Case {
    int width, height;
    bool landscape;
    QString paper;
  };
  // 200 x 300 is near A4 but gets no name. 297 x 210 is A4 only because the landscape flag is set.
  // 600 x 700 also goes past the width box, which then shows min(600, 557) = 557.
  const Case cases[] = {{210, 297, false, "A4"}, {200, 300, false, "自定义"}, {297, 210, true, "A4"},
                        {600, 700, false, "自定义"}};
  for (const Case& c : cases) {
    Control().FPaperWidth = c.width;
    Control().FPaperHeight = c.height;
    Control().FOrientation = c.landscape;
    Open();
    EXPECT_EQ(Dialog().ComboBox2->currentText(), c.paper) << c.width << "x" << c.height;
    EXPECT_EQ(Dialog().SpinEdit5->value(), std::min(c.width, 557));
  }
  Dialog().SpinEdit5->setValue(2);
  // setValue does not emit editingFinished, so the test emits it. The lower limit is applied
  // there: 2 becomes 3.
  emit Dialog().SpinEdit5->editingFinished();
  EXPECT_EQ(Dialog().SpinEdit5->value(), 3);
}

// The printer's landscape state turns the sizes it reports, so a stored 297 x 210 matches A4 with
// FOrientation false. With an upright printer the same numbers need FOrientation true.
TEST_F(PageSetup, ALandscapePrinterReportsItsSizesOnTheirSide) {
  printer->landscape = true;
  Control().FPaperWidth = 297;
  Control().FPaperHeight = 210;
  Control().FOrientation = false;
  Open();
  EXPECT_EQ(Dialog().ComboBox2->currentText(), QStringLiteral("A4")) << "297 x 210 upright is the swapped A4";
}

TEST_F(PageSetup, TheOpeningShowsTheTemplate) {
  // One number feeds two lists: 305 selects both a level and a type, while 14 further down selects
  // a level and leaves the type at -1.
  Control().FReportStyle = 305;
  Control().FRowInPage = true;
  Control().FEmptyViewValue = QStringLiteral("@/");
  Control().FOtherDataSource = QStringLiteral("001");
  Control().SetDataSource(QStringLiteral("合同€1"));
  Control().FProgramIndex = 12;
  Control().FDefaultFontSize = 10.5;
  Open();
  EXPECT_EQ(Dialog().ReportLevelList->currentText(), QStringLiteral("进度支付_材料费调差"));
  EXPECT_EQ(Dialog().ReportTypeList->currentText(), QStringLiteral("报价汇总表"));
  // isVisibleTo asks whether the list would show if the dialog did. The dialog is never shown
  // here, so isVisible would be false for every widget.
  EXPECT_FALSE(Dialog().ReportTypeList->isVisibleTo(&Dialog()));
  EXPECT_EQ(Dialog().ComboBox6->currentText(), QStringLiteral("允许"));
  // The member and its object name differ, so a lookup by object name has to use "ComboBox11".
  EXPECT_EQ(Dialog().ComboBox6->objectName(), QStringLiteral("ComboBox11"));
  EXPECT_EQ(Dialog().Edit1->text(), QStringLiteral("@/"));
  // Each source is a three-digit index: "001" ticks the second of the four sections.
  EXPECT_EQ(Dialog().OtherSources->Ticks(), (QList<bool>{false, true, false, false}));
  EXPECT_EQ(Dialog().DataSourceList->currentText(), QStringLiteral("合同"));
  EXPECT_EQ(Dialog().SpinEdit7->value(), 12);
  EXPECT_EQ(Dialog().FontSizeList->currentText(), QStringLiteral("五号"));
  EXPECT_EQ(Dialog().FontNameList->currentText(), QStringLiteral("宋体"));
  EXPECT_EQ(Dialog().PageControl1->count(), 2) << "专用设置 stays hidden";

  Control().FReportStyle = 14;
  Open();
  EXPECT_EQ(Dialog().ReportLevelList->currentText(), QStringLiteral("综合_台账"));
  EXPECT_EQ(Dialog().ReportTypeList->currentIndex(), -1);
  Control().FDefaultFontSize = 13;
  Open();
  EXPECT_EQ(Dialog().FontSizeList->currentIndex(), -1) << "13 is no item";
}

// Covers the way from widgets to fields, then from fields to the file and back.
TEST_F(PageSetup, OkWritesTheTemplateInOrder) {
  Control().FReportStyle = 305;
  Control().FRowInPage = true;
  Control().FEmptyViewValue = QStringLiteral("@/");
  RunPageSetup([](TPageFrm& page) {
    // With nothing ticked before, sources 0 and 2 are stored as "000" and "002" joined without a
    // separator: "000002".
    page.OtherSources->Toggle(0);
    page.OtherSources->Toggle(2);
    page.SpinEdit[0]->setValue(250);  // beyond the box: its limit
    // One list sets two fields: index 3 gives FBesidesLine true and a width of 3.
    page.ComboBox5->setCurrentIndex(3);
    page.FontSizeList->setCurrentText(QStringLiteral("小四"));
    page.FontStyleList->setCurrentIndex(2);
  });
  EXPECT_EQ(Control().FReportStyle, 305);
  EXPECT_TRUE(Control().FRowInPage) << "\"允许\" writes true back";
  EXPECT_EQ(Control().FEmptyViewValue, QStringLiteral("@/"));
  EXPECT_EQ(Control().FOtherDataSource, QStringLiteral("000002"));
  EXPECT_EQ(Control().GetMargin().Left, 200);
  EXPECT_TRUE(Control().FBesidesLine);
  EXPECT_EQ(Control().FBesidesLineWidth, 3);
  EXPECT_EQ(Control().FDefaultFontSize, 12);
  EXPECT_EQ(Control().FDefaultFont.lfWeight, 700);
  // 小四 is 12 points. At 96 dots per inch that is 12 * 96 / 72 = 16, and the minus sign marks a
  // character height in a LOGFONT.
  EXPECT_EQ(Control().FDefaultFont.lfHeight, -16);
  EXPECT_EQ(Control().FLineList[2]->FCells[0]->FLogFont.lfHeight, -16) << "a new default font goes to every cell";
  EXPECT_TRUE(Control().FDataSource.isEmpty()) << "no source chosen, none written";

  // The file keeps a frame as width 1.
  ASSERT_TRUE(window->SaveClick());
  window->OpenTemplateFile(QString());
  // A second control reads the file, so the width of 3 still held in memory cannot hide what was
  // really saved.
  TReportControl again;
  ASSERT_TRUE(again.LoadFromFileXE(window->szFileName, 1, 0));
  EXPECT_TRUE(again.FBesidesLine);
  EXPECT_EQ(again.FBesidesLineWidth, 1);
}

TEST_F(PageSetup, AnotherDataSourceClearsTheExpressionsAndTheSameKeepsThem) {
  Control().SetDataSource(QStringLiteral("清单€0"));
  // OK refuses a template without a level, so one must be set before the dialog is run.
  Control().FReportStyle = 2;
  TReportCell* cell = Control().FLineList[3]->FCells[0];
  Select({{3, 0}});
  // The value goes to the selected cell, which is why the selection is made just before and
  // dropped just after.
  Control().SetCellValue(QStringLiteral("名称") + QChar(3) + QStringLiteral("000") + QChar(4));
  Select({});
  // Without this check the last expectation of the test would also pass for a cell that never held
  // an expression.
  ASSERT_FALSE(cell->FCellValue.isEmpty());
  RunPageSetup([](TPageFrm&) {});
  EXPECT_FALSE(cell->FCellValue.isEmpty());
  // A template made when the source stood elsewhere in the list keeps its text and its cells.
  Control().FDataSource = QStringLiteral("清单€7");
  RunPageSetup([](TPageFrm&) {});
  EXPECT_EQ(Control().FDataSource, QStringLiteral("清单€7"));
  EXPECT_FALSE(cell->FCellValue.isEmpty());
  Control().FDataSource = QStringLiteral("清单");
  RunPageSetup([](TPageFrm&) {});
  EXPECT_EQ(Control().FDataSource, QStringLiteral("清单€0")) << "a text without its number takes the list's";
  // Now the name itself changes, from 清单 to 台账. The runs before kept the name and differed at most
  // in the number, and there the expression stayed.
  RunPageSetup([](TPageFrm& page) { page.DataSourceList->setCurrentIndex(2); });
  EXPECT_EQ(Control().FDataSource, QStringLiteral("台账€2"));
  EXPECT_TRUE(Control().FLineList[3]->FCells[0]->FCellValue.isEmpty());
}

TEST_F(PageSetup, NoLevelKeepsTheDialogAndABadSizeWritesNothing) {
  Control().FReportStyle = -1;
  hook.Push(DialogAnswer::Drive([this](QDialog& dialog) {
    auto& page = static_cast<TPageFrm&>(dialog);
    // The box opens inside OkClicked while the dialog is still running, so its answer is queued
    // from within the driver.
    hook.Push(DialogAnswer::Result(QMessageBox::Ok));
    page.OkClicked();
    EXPECT_TRUE(page.isVisible());
    // The refused OK leaves the dialog open; the driver has to end it by returning a result.
    return int(QDialog::Rejected);
  }));
  window->Action(C::PageSetup)->trigger();
  // Request 0 is the dialog itself, request 1 the box it raised.
  EXPECT_EQ(hook.Requests()[1].text, QStringLiteral("【报表层次】必须指定！"));

  Control().FReportStyle = 3;
  // 13 matches no item, so the size list stays empty and OK has no valid size to write.
  Control().FDefaultFontSize = 13;
  const int width = Control().FPaperWidth;
  // The driver also changes the orientation and the level. Both must be unchanged afterwards, so
  // the size has to be checked before the first field is written.
  RunPageSetup(
      [](TPageFrm& page) {
        page.RadioButton2->setChecked(true);
        page.ReportLevelList->setCurrentIndex(8);
      },
      1);
  EXPECT_EQ(hook.Requests().back().text, QStringLiteral("你输入的内容不是合法的整数值"));
  EXPECT_EQ(Control().FReportStyle, 3) << "nothing is written";
  EXPECT_EQ(Control().FPaperWidth, width);
  EXPECT_FALSE(Control().FOrientation);
}

TEST_F(PageSetup, TheParametersTabIsRevealedByAKeyAndItsEditsWaitForOk) {
  Control().FReportStyle = 1;
  // The field counts the lines of "ParamList" from 1: 2 is 仅打印评审项 and 3 is 仅打印非评审项. It wins over
  // the item's own "ParamValue", which says 打印全部 here.
  Control().FFbfxPrint = 2;
  Control().FParamKeyValList = {QStringLiteral(R"({"ParamName":"打印范围","ParamValue":"打印全部","GroupIndex":"0","ParamTypeIndex":"1","ParamList":"打印全部\r\n仅打印评审项\r\n仅打印非评审项\r\n"})"),
                                QStringLiteral(R"({"ParamName":"单位","ParamValue":"米","GroupIndex":"1","ParamTypeIndex":"4"})")};
  Open();
  Dialog().show();
  QApplication::setActiveWindow(&Dialog());
  Dialog().FontNameList->setFocus();
  QTest::keyClick(&Dialog(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_EQ(Dialog().PageControl1->count(), 3);
  EXPECT_EQ(Dialog().PageControl1->tabText(2), QStringLiteral("专用设置"));
  QTreeWidget& list = *Dialog().lvParam;
  ASSERT_EQ(list.topLevelItemCount(), 2);
  EXPECT_EQ(list.topLevelItem(0)->text(2), QStringLiteral("仅打印评审项")) << "the template's field";
  EXPECT_EQ(list.headerItem()->text(4), QStringLiteral("恭恭敬敬"));
  // Hidden again so that the command below starts with a closed dialog.
  Dialog().hide();

  // Cancel drops every edit.
  hook.Push(DialogAnswer::Drive([](QDialog& dialog) {
    auto& page = static_cast<TPageFrm&>(dialog);
    page.lvParam->setCurrentItem(page.lvParam->topLevelItem(0));
    // The item leaves only the dialog's list. The control's list is replaced on OK, so it still
    // has two entries after Cancel.
    page.DeleteParamItems();
    return int(QDialog::Rejected);
  }));
  window->Action(C::PageSetup)->trigger();
  EXPECT_EQ(Control().FParamKeyValList.size(), 2);

  RunPageSetup([](TPageFrm& page) {
    page.lvParam->setCurrentItem(page.lvParam->topLevelItem(1));
    // True moves the item up. 打印范围, the former item 0, is then item 1, and the next line edits
    // that one.
    page.MoveParamItem(true);
    page.lvParam->topLevelItem(1)->setText(2, QStringLiteral("仅打印非评审项"));
  });
  EXPECT_EQ(Control().FFbfxPrint, 3);
  ASSERT_EQ(Control().FParamKeyValList.size(), 2);
  // Entries are written anew with a fixed order of keys, and those the input lacked, "ParamRemark"
  // and "ParamList", appear as empty strings.
  EXPECT_EQ(Control().FParamKeyValList[0],
            QStringLiteral(R"({"ParamName":"单位","ParamValue":"米","ParamRemark":"","ParamTypeIndex":"4","ParamList":"","GroupIndex":"1"})"));
  // In a raw string \r\n are the four characters of the JSON escapes, so this compares the stored
  // text and not real line breaks.
  EXPECT_TRUE(Control().FParamKeyValList[1].contains(QStringLiteral(R"("ParamList":"打印全部\r\n仅打印评审项\r\n仅打印非评审项\r\n")")));
}

// Moving the first item up or the last one down must leave the order as it was.
TEST_F(PageSetup, MovingStopsAtTheEndsAndABorrowKeepsTheListWhenRefused) {
  Control().FParamKeyValList = {QStringLiteral(R"({"ParamName":"甲"})"), QStringLiteral(R"({"ParamName":"乙"})")};
  Open();
  QTreeWidget& list = *Dialog().lvParam;
  list.setCurrentItem(list.topLevelItem(0));
  Dialog().MoveParamItem(true);
  list.setCurrentItem(list.topLevelItem(1));
  Dialog().MoveParamItem(false);
  EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("甲"));
  EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("乙"));

  const QString old = designertest::WriteOldTemplate(Path(QStringLiteral("旧.rpt")), 6);
  // The file choice is answered first, the refusal box second, in the order BorrowParams asks.
  hook.Push(DialogAnswer::Files({old}));
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  Dialog().BorrowParams();
  EXPECT_EQ(hook.Requests().back().text, QStringLiteral("报表格式不正确，或版本格式太低！"));
  EXPECT_EQ(list.topLevelItemCount(), 2) << "a refused file keeps the list";

  TReportControl other;
  other.NewTable(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // "GroupIndex" is a bare number here and a quoted one in the test above; both must be read, this
  // one as the text "2".
  other.FParamKeyValList = {QStringLiteral(R"({"ParamName":"借来的","GroupIndex":2})")};
  const QString donor = Path(QStringLiteral("借.rpt"));
  ASSERT_TRUE(other.SaveToFile(donor, false));
  hook.Push(DialogAnswer::Files({donor}));
  Dialog().BorrowParams();
  EXPECT_EQ(hook.Requests().back().filter, QStringLiteral("澄衡报表文件 (*.rpt)"));
  ASSERT_GE(list.topLevelItemCount(), 1);
  EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("借来的"));
  EXPECT_EQ(list.topLevelItem(0)->text(1), QStringLiteral("2"));
}

TEST_F(PageSetup, WithoutAPrinterTheDialogDoesNotOpen) {
  printer->installed = false;
  // Only a message box is queued, no dialog driver, since the command must stop before the page
  // setup.
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  window->Action(C::PageSetup)->trigger();
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("系统未检测到打印机, 请检查。")});
  EXPECT_EQ(hook.Requests().back().title, QStringLiteral("提示"));
}

}  // namespace

// OK must tell a font the user chose from the one the dialog merely showed. Otherwise each OK
// would overwrite the fonts set on single cells.
TEST_F(PageSetup, OkWithTheFontItOpenedWithKeepsEveryCellsFont) {
  Control().FReportStyle = 2;
  // A template written elsewhere: its default font differs from the window's in a member the
  // dialog does not show.
  paint::LOGFONTW own = Control().FDefaultFont;
  own.lfCharSet = 134;
  Control().FDefaultFont = own;
  TReportCell* cell = Control().FLineList[2]->FCells[0];
  paint::LOGFONTW bold = cell->FLogFont;
  // The bold cell is the witness: its 700 lasts only while the default font is not spread over the
  // cells.
  bold.lfWeight = 700;
  cell->SetLogFont(bold);
  RunPageSetup([](TPageFrm&) {});
  EXPECT_EQ(cell->FLogFont.lfWeight, 700) << "the cell keeps its own font";
  EXPECT_EQ(Control().FDefaultFont.lfCharSet, 134);
  // A face this machine lacks is chosen by no one.
  paint::SetFaceName(own, QStringLiteral("没有这种字体"));
  // The struct is copied by value, so the new face counts only after this assignment.
  Control().FDefaultFont = own;
  RunPageSetup([](TPageFrm& page) { EXPECT_EQ(page.FontNameList->currentIndex(), -1); });
  EXPECT_EQ(cell->FLogFont.lfWeight, 700);
  EXPECT_EQ(paint::FaceName(Control().FDefaultFont), QStringLiteral("没有这种字体"));
  // Index 1 is italic at normal weight, so the spread font turns the cell's 700 into 400.
  RunPageSetup([](TPageFrm& page) { page.FontStyleList->setCurrentIndex(1); });
  EXPECT_EQ(cell->FLogFont.lfWeight, 400) << "a chosen font goes to every cell";
  EXPECT_EQ(cell->FLogFont.lfItalic, 1);
}
