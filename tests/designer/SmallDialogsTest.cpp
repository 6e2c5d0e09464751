// The page-number dialog and the About box.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QToolButton>

#include "designer/AboutForm.h"
#include "designer/PageNumForm.h"
#include "platform/sys/Process.h"
#include "report/engine/ReportControl.h"
#include "tests/designer/DesignerFixture.h"

namespace {

using designertest::DesignerTest;
using widgets::DialogAnswer;
using C = TDesignerCommand;

// The stored form is short: "&-" stands for the page and "&+" for the page count. An empty value
// yields the default text, and a text without a marker yields an empty value.
TEST(PageNumberText, MarkersTurnIntoTheStoredFormAndBack) {
  EXPECT_EQ(PageNumberMemoText(QStringLiteral("第&-页")), QStringLiteral("第&[页码]页"));
  EXPECT_EQ(PageNumberMemoText(QStringLiteral("共&+页第&-页，第&-页")), QStringLiteral("共&[总页数]页第&[页码]页，第&[页码]页"));
  EXPECT_EQ(PageNumberMemoText(QString()), QStringLiteral("共&[总页数]页第&[页码]页"));
  EXPECT_EQ(PageNumberCellValue(QStringLiteral("第几页")), QString());
  // A text with a marker comes back unchanged here; the short form appears only once the value is
  // in the cell.
  EXPECT_EQ(PageNumberCellValue(QStringLiteral("&[总页数]")), QStringLiteral("&[总页数]"));
}

TEST(PageNumberText, TheButtonsReplaceTheSelection) {
  TPageNumFrm form;
  form.Memo1->setPlainText(QStringLiteral("第X页"));
  QTextCursor cursor = form.Memo1->textCursor();
  // Position 1 to 2 selects the "X". textCursor() returns a copy, so the selection takes effect
  // only with setTextCursor.
  cursor.setPosition(1);
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  form.Memo1->setTextCursor(cursor);
  form.SpeedButton1->click();
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第&[页码]页"));
  // Nothing is selected now and the caret stands behind the inserted marker, so the second one
  // lands before "页".
  form.SpeedButton2->click();
  EXPECT_EQ(form.Memo1->toPlainText(), QStringLiteral("第&[页码]&[总页数]页")) << "at the caret";
  EXPECT_EQ(form.SpeedButton1->toolTip(), QStringLiteral("页码"));
  EXPECT_EQ(form.SpeedButton2->toolTip(), QStringLiteral("总页数"));
}

class PageNumber : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    ShowWith(designertest::WriteTemplate(Path(QStringLiteral("页码.rpt"))));
  }
  // The dialog opened on the current cell: what it showed; the memo then holds `typed`.
  QString Define(const QString& typed, bool ok = true) {
    QString shown;
    hook.Push(DialogAnswer::Drive([&](QDialog& dialog) {
      auto& form = static_cast<TPageNumFrm&>(dialog);
      shown = form.Memo1->toPlainText();
      form.Memo1->setPlainText(typed);
      return int(ok ? QDialog::Accepted : QDialog::Rejected);
    }));
    window->Action(C::PageNumber)->trigger();
    return shown;
  }
  TReportCell* Foot() const { return window->RepCtl->FLineList[4]->FCells[0]; }
};

TEST_F(PageNumber, TheCellsValueIsShownAndStoredBack) {
  Select({{4, 0}});
  EXPECT_EQ(Define(QStringLiteral("第&[页码]页")), QStringLiteral("共&[总页数]页第&[页码]页"));
  // The value keeps the short marker while the cell's text keeps the readable one.
  EXPECT_EQ(Foot()->FCellValue, QStringLiteral("第&-页"));
  EXPECT_EQ(Foot()->FCellText, QStringLiteral("第&[页码]页"));
  EXPECT_EQ(Define(QStringLiteral("&[页码]/&[总页数]/&[页码]")), QStringLiteral("第&[页码]页"));
  EXPECT_EQ(Foot()->FCellValue, QStringLiteral("&-/&+/&-")) << "every marker is kept";
  Define(QStringLiteral("没有页码"), false);
  EXPECT_EQ(Foot()->FCellValue, QStringLiteral("&-/&+/&-")) << "cancel changes nothing";
  // Same text as the cancelled run, now accepted: without a marker the old value is cleared, not
  // kept.
  Define(QStringLiteral("没有页码"));
  EXPECT_TRUE(Foot()->FCellValue.isEmpty()) << "no marker, no value";
}

TEST(AboutBox, ItShowsTheVersionAndOpensOnlyWebAddresses) {
  QTemporaryDir dir;
  const QString recorder = dir.filePath(QStringLiteral("opener.sh"));
  const QString record = dir.filePath(QStringLiteral("opened.txt"));
  QFile script(recorder);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write(("#!/bin/sh\necho \"$1\" >> '" + record + "'\n").toUtf8());
  script.close();
  // The script can be started as a program only with the execute permission.
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString previous = sys::DesktopOpener();
  // The opener is process-wide, so the previous one is kept and put back below for the tests that
  // follow.
  sys::SetDesktopOpener(recorder);

  TAboutFrm about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("关于澄衡四号报表设计器"));
  EXPECT_TRUE(about.Memo1->text().startsWith(QStringLiteral("版本 2.0\n\n")));
  EXPECT_EQ(about.Link->text(), kMakerAddress);
  EXPECT_TRUE(about.Link->OpenAddress());
  for (const QString& address : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:alert(1)"),
                                 QStringLiteral("-x"), QStringLiteral("http://")}) {
    TLinkLabel link(address);
    EXPECT_FALSE(link.OpenAddress()) << address.toStdString();
  }
  sys::SetDesktopOpener(previous);
  QFile opened(record);
  // The script runs as a process of its own, so its file may come late: up to 50 waits of 20 ms,
  // one second in all.
  for (int i = 0; i < 50 && !opened.exists(); ++i) QThread::msleep(20);
  ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
  // The script appends, so a second address recorded by then would make the text differ.
  EXPECT_EQ(QString::fromUtf8(opened.readAll()).trimmed(), kMakerAddress);
}

}  // namespace
