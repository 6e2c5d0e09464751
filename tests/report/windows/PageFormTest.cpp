// The runtime page dialog on a fake printer: papers, the template's settings, a refusal, and the
// preview applying a choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/windows/PageForm.h"
#include "report/windows/PaperList.h"
#include "tests/support/FakePrinters.h"

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;

class PageDialog : public ::testing::Test {
 protected:
  std::shared_ptr<testsupport::FakePrinters> printer = std::make_shared<testsupport::FakePrinters>();
  testsupport::FakePrinterScope scope{printer};
  TReportControl control;
  TPageFrm dialog;

  void SetUp() override {
    control.FPaperWidth = 210;
    control.FPaperHeight = 297;
    dialog.TmpRep = &control;
  }
  QStringList Papers() const {
    QStringList names;
    for (int i = 0; i < dialog.ComboBox2->count(); ++i) names << dialog.ComboBox2->itemText(i);
    return names;
  }
};

TEST_F(PageDialog, PaperIsChosenBySizeInEitherOrientation) {
  struct Case {
    int width, height;
    bool landscape;
    QString paper;
  };
  const Case cases[] = {{210, 297, false, "A4"},     {297, 210, true, "A4"},  {297, 420, false, "A3"},
                        {200, 300, false, "自定义"}, {216, 279, false, "Letter"}};
  for (const Case& c : cases) {
    control.FPaperWidth = c.width;
    control.FPaperHeight = c.height;
    control.FOrientation = c.landscape;
    dialog.LoadTemplate();
    EXPECT_EQ(dialog.ComboBox2->currentText(), c.paper) << c.width << "x" << c.height;
    EXPECT_EQ(dialog.SpinEdit5->value(), c.width);
    EXPECT_EQ(dialog.SpinEdit6->value(), c.height);
    EXPECT_EQ(dialog.RadioButton2->isChecked(), c.landscape);
  }
  // The printer's own "自定义" is not added twice.
  EXPECT_EQ(Papers().count(QStringLiteral("自定义")), 1);
  printer->papers.removeLast();
  dialog.LoadTemplate();
  EXPECT_EQ(Papers().last(), QStringLiteral("自定义"));
}

TEST_F(PageDialog, ListsFollowTheTemplate) {
  control.FFirstPageHeader = true;
  control.FLastPageFooter = false;
  control.FLastPageAllowEmptyLine = true;
  control.FBesidesLine = true;
  control.FBesidesLineWidth = 3;
  control.FRowInPage = true;
  control.FLastViewTotalLine = false;
  control.FEmptyViewValue = QStringLiteral("@/");
  control.SetMargin(15, 25, 10, 30);
  dialog.LoadTemplate();
  EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("只在首页"));
  EXPECT_EQ(dialog.ComboBox3->currentText(), QStringLiteral("所有页"));
  EXPECT_EQ(dialog.ComboBox4->currentText(), QStringLiteral("允许"));
  EXPECT_EQ(dialog.ComboBox5->currentText(), QStringLiteral("3"));
  EXPECT_EQ(dialog.ComboBox6->currentText(), QStringLiteral("允许")) << "row-in-page set";
  EXPECT_EQ(dialog.ComboBox7->currentText(), QStringLiteral("所有页面"));
  EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("@/"));
  const int margins[4] = {15, 25, 10, 30};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.SpinEdit[i]->value(), margins[i]);

  const TPageChoice choice = dialog.Choice();
  EXPECT_TRUE(choice.firstPageHeader);
  EXPECT_FALSE(choice.lastPageFooter);
  EXPECT_TRUE(choice.rowInPage);
  EXPECT_EQ(choice.besidesLineWidth, 3);
}

TEST_F(PageDialog, SwitchingOrientationSwapsTheBoxesAndAWidthBelowThreeBecomesThree) {
  dialog.LoadTemplate();
  dialog.RadioButton2->setChecked(true);
  EXPECT_EQ(dialog.SpinEdit5->value(), 297);
  EXPECT_EQ(dialog.SpinEdit6->value(), 210);
  EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("A4"));
  dialog.SpinEdit5->setValue(2);
  emit dialog.SpinEdit5->editingFinished();
  EXPECT_EQ(dialog.SpinEdit5->value(), 3);
  EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("自定义"));
}

TEST_F(PageDialog, UnreadablePapersDisableOkBeforeTheError) {
  printer->refuse = true;
  DialogHook hook;
  hook.Push(DialogAnswer::Result(QMessageBox::Ok)).Push(DialogAnswer::Accept());
  EXPECT_FALSE(dialog.Execute()) << "OK cannot be used";
  EXPECT_FALSE(dialog.Button1->isEnabled());
  ASSERT_EQ(hook.Requests().size(), 2u);
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("不能获取打印机设备驱动程序性能,操作终止!"));
  printer->refuse = false;
  printer->installed = false;
  EXPECT_THROW(report::ReadPrinterPapers(), report::PaperListError);
}

TEST_F(PageDialog, CancelLeavesTheTemplateAndOkWritesItInOrder) {
  control.FEmptyViewValue = QStringLiteral("—");
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    static_cast<TPageFrm&>(d).Edit1->setText(QStringLiteral("改了"));
    return int(QDialog::Rejected);
  }));
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(control.FEmptyViewValue, QStringLiteral("—"));

  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& page = static_cast<TPageFrm&>(d);
    page.Edit1->setText(QStringLiteral("@/"));
    page.ComboBox5->setCurrentIndex(2);
    page.ComboBox6->setCurrentIndex(0);
    page.RadioButton2->setChecked(true);
    page.SpinEdit[0]->setValue(5);
    return int(QDialog::Accepted);
  }));
  ASSERT_TRUE(dialog.Execute());
  ApplyPageChoice(control, dialog.Choice(), [] {});
  EXPECT_EQ(control.FEmptyViewValue, QStringLiteral("@/"));
  EXPECT_TRUE(control.FBesidesLine);
  EXPECT_EQ(control.FBesidesLineWidth, 2);
  EXPECT_TRUE(control.FRowInPage);
  EXPECT_TRUE(control.FOrientation);
  EXPECT_EQ(control.FPaperWidth, 297);
  EXPECT_EQ(control.FPaperHeight, 210);
  EXPECT_EQ(control.GetMargin().Left, 5);
}

}  // namespace
