// The preview window over a template made by the engine's writer and filled from a row callback.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/StatusBar.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "report/windows/FontForm.h"
#include "report/windows/PreviewForm.h"
#include "report/windows/TerThrForm.h"
#include "tests/report/BuiltReport.h"
#include "tests/support/FakePrinters.h"

namespace {

using widgets::DialogAnswer;
using widgets::DialogHook;
using widgets::DialogRequest;

using report::test::WaitUntil;

class Preview : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<TPreviewFrm> form;
  int rowsFor3Pages = 0;

  void SetUp() override {
    path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("进度.1.rpt")));
    TReportControl probe;
    report::test::PrepareBuilt(probe);
    report::test::BuildPages(probe, path, 3);
    rowsFor3Pages = report::test::BuiltRowCount();
    form = std::make_unique<TPreviewFrm>();
    form->szFileName = path;
    form->szReportTitle = QStringLiteral("进度");
    form->RepCtl->SetExpressValue(&report::test::BuiltRowValue);
    form->RepCtl->SetGetRowIndex(&report::test::BuiltRowIndex);
  }
  TReportControl& Control() const { return *form->RepCtl; }
  QString Panel(int i) const { return form->StatusBar1->PanelText(i); }
  bool Enabled(int button) const { return form->ToolButton(button)->isEnabled(); }

  void Show(int rows) {
    report::test::BuiltRowCount() = rows;
    form->show();
  }
  void ShowBuilt(int rows) {
    Show(rows);
    WaitUntil([&] { return !Control().FPrepareing; });
    QCoreApplication::processEvents();
  }
};

TEST_F(Preview, ControlsWaitForTheBuildAndPagingFollowsThePage) {
  form->SetCanPrint(false);
  Show(rowsFor3Pages);
  // The build has begun: nothing but leaving can be used.
  EXPECT_FALSE(form->ComboBox1->isEnabled());
  for (int button : {1, 2, 3, 4, 13, 9, 10, 11, 5}) EXPECT_FALSE(Enabled(button)) << button;
  EXPECT_EQ(Panel(4), QStringLiteral("版本：8"));
  WaitUntil([&] { return !Control().FPrepareing; });
  QCoreApplication::processEvents();

  EXPECT_EQ(Panel(0), QStringLiteral("总页数"));
  EXPECT_EQ(Panel(1), QStringLiteral("3"));
  EXPECT_EQ(Panel(3), QStringLiteral("1"));
  EXPECT_TRUE(form->ComboBox1->isEnabled());
  for (int button : {13, 10, 11}) EXPECT_TRUE(Enabled(button)) << button;
  EXPECT_FALSE(Enabled(9));
  EXPECT_FALSE(Enabled(5)) << "printing not allowed by the caller";
  EXPECT_FALSE(Enabled(1));
  EXPECT_FALSE(Enabled(2));
  EXPECT_TRUE(Enabled(3));
  EXPECT_TRUE(Enabled(4));

  struct Step {
    int button;
    int page;
    bool first, prior, next, last;
  };
  const Step steps[] = {{3, 2, true, true, true, true},
                        {3, 3, true, true, false, false},
                        {2, 2, true, true, true, true},
                        {1, 1, false, false, true, true},
                        {4, 3, true, true, false, false},
                        {2, 2, true, true, true, true},
                        {2, 1, false, false, true, true}};
  for (const Step& step : steps) {
    form->ToolButton(step.button)->click();
    EXPECT_EQ(Control().FCurPageNum, step.page) << step.button;
    EXPECT_EQ(Panel(3), QString::number(step.page));
    EXPECT_EQ(Enabled(1), step.first);
    EXPECT_EQ(Enabled(2), step.prior);
    EXPECT_EQ(Enabled(3), step.next);
    EXPECT_EQ(Enabled(4), step.last);
  }
}

TEST_F(Preview, OnePageLeavesThePagingButtonsOff) {
  ShowBuilt(1);
  EXPECT_EQ(Panel(1), QStringLiteral("1"));
  EXPECT_EQ(Panel(3), QStringLiteral("1"));
  for (int button : {1, 2, 3, 4}) EXPECT_FALSE(Enabled(button)) << button;
  EXPECT_TRUE(Enabled(5)) << "printing allowed";
}

// Closing: while building through the termination dialog, else through the save question.
TEST_F(Preview, CloseAsksAsTheStateOfTheTemplateSays) {
  struct Case {
    bool building;
    bool modified;
    int answer;  // the save question's answer, or the termination dialog's button (1 是, 2 不)
    bool closes;
    bool saved;
  };
  const Case cases[] = {
      {false, false, 0, true, false},
      {false, true, QMessageBox::Yes, true, true},
      {false, true, QMessageBox::No, true, false},
      {false, true, QMessageBox::Cancel, false, false},
      {true, false, 2, false, false},
      {true, true, 2, false, false},
      {true, false, 1, true, false},
      {true, true, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.building << c.modified << c.answer);
    SetUp();
    if (c.building) {
      Show(2000000);
      WaitUntil([&] { return Control().GetPageCount() >= 1; });
      ASSERT_TRUE(Control().FPrepareing);
    } else {
      ShowBuilt(1);
    }
    if (c.modified) Control().ChangeModified(true);
    const QDateTime before = QFileInfo(path).lastModified();
    QTest::qWait(20);
    DialogHook hook;
    if (c.building) {
      hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
        auto* terminate = static_cast<TTerThrFrm*>(&dialog);
        (c.answer == 1 ? terminate->Button1 : terminate->Button2)->click();
        WaitUntil([&] { return !dialog.isVisible(); });
        return dialog.result();
      }));
    } else if (c.modified) {
      hook.Push(DialogAnswer::Result(c.answer));
    }
    form->ToolButton(7)->click();
    EXPECT_EQ(hook.PendingAnswers(), 0);
    EXPECT_EQ(form->isVisible(), !c.closes);
    if (c.building && !c.closes) {
      EXPECT_TRUE(Control().FPrepareing) << "the build goes on";
      const int pages = Control().GetPageCount();
      WaitUntil([&] { return Control().GetPageCount() > pages; });
    }
    if (c.modified && !c.building)
      EXPECT_EQ(hook.Requests().front().text, QStringLiteral("报表格式以被修改,你是否保存?"));
    EXPECT_EQ(QFileInfo(path).lastModified() != before, c.saved);
    EXPECT_FALSE(form->FExitAll);
    form.reset();
  }
}

TEST_F(Preview, ExitAllTellsTheCallerToStop) {
  ShowBuilt(1);
  form->ToolButton(17)->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->FExitAll);
  // Shown again (the main program keeps the window), it builds again.
  form->FExitAll = false;
  report::test::BuiltRowCount() = rowsFor3Pages;
  form->show();
  WaitUntil([&] { return !Control().FPrepareing && Control().GetPageCount() == 3; });
}

TEST_F(Preview, OnlyTheChangedBandFontReachesTheReport) {
  ShowBuilt(rowsFor3Pages);
  QFont hei(QStringLiteral("黑体"), 12);
  DialogHook hook;
  hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    static_cast<TFontFrm&>(dialog).SetBandFont(TFontFrm::Detail, hei);
    return int(QDialog::Accepted);
  }));
  form->ToolButton(10)->click();
  EXPECT_EQ(hook.PendingAnswers(), 0);
  for (const TReportLine* line : Control().FLineList) {
    for (const TReportCell* cell : line->FCells) {
      const QString face = paint::FaceName(cell->FLogFont);
      if (line->FLineStyle == lsDetail)
        EXPECT_EQ(face, QStringLiteral("黑体"));
      else
        EXPECT_NE(face, QStringLiteral("黑体")) << "band " << line->FLineStyle << " got a font it was not given";
    }
  }
  // Cancelled changes stay in the dialog for its next opening and reach nothing.
  hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
    static_cast<TFontFrm&>(dialog).SetBandFont(TFontFrm::PageHead, hei);
    return int(QDialog::Rejected);
  }));
  form->ToolButton(10)->click();
  EXPECT_EQ(form->FontFrm->BandFont(TFontFrm::PageHead).family(), QStringLiteral("黑体"));
  for (const TReportLine* line : Control().FLineList)
    if (line->FLineStyle == lsPageHead) EXPECT_NE(paint::FaceName(line->FCells[0]->FLogFont), QStringLiteral("黑体"));
}

TEST_F(Preview, AZoomedReportWiderThanTheWindowLiesCentredOnAPanelWithMargin) {
  form->SetFixedClientSize(QSize(520, 420));
  ShowBuilt(1);
  form->ComboBox1->setCurrentText(QStringLiteral("70%"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Control().FReportScale, 70);
  const int viewport = form->ScrollBox1->viewport()->width();
  ASSERT_GT(Control().width(), viewport);
  EXPECT_EQ(form->BckPanel->width(), Control().width() + 20);
  EXPECT_EQ(form->BckPanel->height(), std::max(form->ScrollBox1->viewport()->height(), Control().height() + 20));
  EXPECT_EQ(Control().x(), 10);
  EXPECT_EQ(Control().y(), report::Round((form->BckPanel->height() - Control().height()) / 2.0));
  // Back to 25 %: the report is smaller than the window and sits in its middle.
  form->ComboBox1->setCurrentText(QStringLiteral("25%"));
  QCoreApplication::processEvents();
  EXPECT_EQ(form->BckPanel->width(), form->ScrollBox1->viewport()->width());
  EXPECT_EQ(Control().x(), report::Round((form->BckPanel->width() - Control().width()) / 2.0));
}

TEST_F(Preview, PageSetupWaitsForTheTextLayout) {
  ShowBuilt(1);
  ASSERT_TRUE(Control().FTextRec.TryUse());
  DialogHook hook;
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  form->ToolButton(11)->click();
  Control().FTextRec.Release();
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("页面还在生成中，请等完成后再使用该功能。"));
  EXPECT_EQ(hook.Requests()[0].title, QStringLiteral("提示"));
}

TEST_F(Preview, PrintingWithoutAPrinterSaysSoAndPrintsNothing) {
  auto printer = std::make_shared<testsupport::FakePrinters>();
  printer->installed = false;
  const testsupport::FakePrinterScope scope(printer);
  form->SetCanPrint(true);
  ShowBuilt(1);
  ASSERT_TRUE(Enabled(5));
  DialogHook hook;
  hook.Push(DialogAnswer::Result(QMessageBox::Ok));
  form->ToolButton(5)->click();
  ASSERT_EQ(hook.Requests().size(), 1u);
  EXPECT_EQ(hook.Requests()[0].text, QStringLiteral("系统未检测到打印机, 请检查。"));
  EXPECT_EQ(hook.Requests()[0].title, QStringLiteral("提示"));
  EXPECT_EQ(printer->opened, 0);
}

TEST_F(Preview, ASampleViewAsksToSaveOnlyAModifiedTemplate) {
  ShowBuilt(1);
  QList<widgets::DialogKind> kinds;
  DialogHook hook;
  int button = QMessageBox::Cancel;
  hook.handler = [&](const DialogRequest& request) {
    kinds << request.kind;
    if (request.kind == widgets::DialogKind::Message) return DialogAnswer::Result(button);
    return DialogAnswer::Reject();  // the sample view's description
  };
  form->ToolButton(16)->click();
  EXPECT_EQ(kinds, QList<widgets::DialogKind>{widgets::DialogKind::Modal}) << "straight to the description";
  Control().ChangeModified(true);
  kinds.clear();
  form->ToolButton(16)->click();
  ASSERT_EQ(kinds, QList<widgets::DialogKind>{widgets::DialogKind::Message}) << "Cancel stops";
  EXPECT_EQ(hook.Requests().back().text, QStringLiteral("当前已经修改格式，是否要保存报表设置？"));
  button = QMessageBox::Yes;
  kinds.clear();
  form->ToolButton(16)->click();
  EXPECT_EQ(kinds, (QList<widgets::DialogKind>{widgets::DialogKind::Message, widgets::DialogKind::Modal}));
  EXPECT_FALSE(Control().FModified) << "saved first";
}

TEST(TerminateStrip, MovesRightThenShrinksAndStartsAgain) {
  TStripAnimation strip;
  int ticks = 0;
  while (strip.StripLeft() <= 131) {
    strip.Tick();
    ++ticks;
    ASSERT_EQ(strip.StripLength(), strip.StripLeft() > 131 ? 18 : 22);
  }
  EXPECT_EQ(ticks, 33);
  for (int shrink = 14; shrink >= 2; shrink -= 4) {
    strip.Tick();
    EXPECT_EQ(strip.StripLength(), shrink);
  }
  strip.Tick();
  EXPECT_EQ(strip.StripLeft(), 0);
  EXPECT_EQ(strip.StripLength(), 22);
}

}  // namespace
