// The workbook export window over real workbooks, read back through platform/xls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/widgets/Dialogs.h"
#include "platform/xls/Reader.h"
#include "report/library/ExportToExcelForm.h"
#include "report/library/NewDirForm.h"
#include "report/library/OutputFiles.h"
#include "tests/report/library/RunFixture.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using reporttest::RunFixture;

// Amounts "12.50" and "0123" in rows 1 and 2.
void AmountValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  // Rows count from 1 and the list from 0, hence row - 1; a row past the second gets an empty
  // amount.
  const QStringList amounts{QStringLiteral("12.50"), QStringLiteral("0123")};
  const QString value =
      QString::fromUtf16(express) == QStringLiteral("金额") ? amounts.value(row - 1) : QStringLiteral("项%1").arg(row);
  // The answer is a digit that turns from 0 to 1 at row 2, the row number, the character with code
  // 1 and then the value: for the amount in row 2 that is "12", the separator and "0123".
  report::WriteExpressValue(buffer,
                            (row >= 2 ? QStringLiteral("1") : QStringLiteral("0")) + QString::number(row) + QChar(1) + value);
}

// Steps for a window are stored under its object name and looked up when it shows, so they must be
// in place before ShowModal. For the same reason ChooseFolder is called before Run.
class ExcelExport : public RunFixture {
 protected:
  void Run(TExportToExcelFrm& form, const std::function<void(TExportToExcelFrm&)>& options = {}) {
    UseBuiltCallbacks(form);
    form.GcName = dir.filePath(QStringLiteral("工程.JSF"));
    // The options are copied into the steps because the entry stays in the driver's map after Run
    // returns; the next Run replaces it.
    driver.windows[QStringLiteral("TExportToExcelFrm")] = [options](QDialog& dialog) {
      auto& excel = static_cast<TExportToExcelFrm&>(dialog);
      if (options) options(excel);
      // Button2 starts the export, so the options have to be set before it is clicked.
      excel.Button2->click();
    };
    widgets::Dialogs::ShowModal(form);
  }
  // The folder dialog: the fixture's folder, a sub-folder of this name.
  void ChooseFolder(const QString& name) {
    // The name is captured by copy: the dialog opens later, inside Run, when a temporary passed to
    // this function is already gone.
    driver.windows[QStringLiteral("TNewDirFrm")] = [this, name](QDialog& dialog) {
      auto& folder = static_cast<TNewDirFrm&>(dialog);
      folder.SelectFolder(dir.path());
      folder.Edit1->setText(name);
      folder.Confirm();
    };
  }
};

// A sheet name in this format holds at most 31 characters. Forty characters are cut to 30 plus
// "~"; thirty fit as they are, but their duplicate is cut to 29 to make room for "~1". Names are
// compared without regard to case, so "name" becomes "name-2" and keeps its own spelling. A title
// of forbidden characters alone falls back to "sheet".
TEST_F(ExcelExport, OneWorkbookNamesItsSheetsAfterTheTitlesUniquely) {
  const QString forty(40, QChar(u'工'));
  const QString thirty(30, QChar(u'表'));
  QList<reportlist::Listed> listed;
  for (const QString& title : {QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("name"), forty, thirty,
                               thirty, QStringLiteral("[?]")})
    listed << Template(title);
  reportlist::Reset(listed);
  // Seven entries of one row, one for each title above.
  RowsPerCall(QList<int>(7, Rows(1)));
  const QString out = dir.filePath(QStringLiteral("汇总.xls"));
  driver.files << out;
  TExportToExcelFrm form;
  form.List = TReportList(&reportlist::NewReport);
  Run(form);

  // Request 0 is the export window itself and request 1 the save dialog it opens; the size is
  // asserted first because the index below relies on it.
  ASSERT_EQ(driver.hook.Requests().size() >= 2, true);
  const widgets::DialogRequest& save = driver.hook.Requests()[1];
  EXPECT_EQ(save.kind, widgets::DialogKind::SaveFile);
  EXPECT_EQ(save.value, dir.filePath(QStringLiteral("工程.xls"))) << "the project's folder and name";
  EXPECT_TRUE(save.filter.contains(QStringLiteral("*.xls")));
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('\n').toStdString();
  const xls::BookData book = xls::ReadWorkbook(out);
  EXPECT_EQ(book.SheetNames(), (QStringList{"Name", "Name-1", "name-2", forty.left(30) + "~", thirty,
                                            thirty.left(29) + "~1", "sheet"}));
  // The body of the report: page head, column head and the detail.
  const xls::SheetData& first = book.SheetAt(0);
  EXPECT_EQ(first.Text(0, 0), QStringLiteral("结算汇总表"));
  EXPECT_EQ(first.Text(1, 0), QStringLiteral("名称"));
  EXPECT_EQ(first.Text(2, 0), QStringLiteral("材料1"));
}

TEST_F(ExcelExport, AWorkbookPerTemplateGoesIntoSubFoldersAndNeverOutOfTheChosenOne) {
  QList<reportlist::Listed> listed{Template(QStringLiteral("分部表")), Template(QStringLiteral("逃逸")),
                                   Template(QStringLiteral("汇总"))};
  // The names use backslashes as separators and are taken relative to the chosen folder, so this
  // one needs a sub-folder that does not exist yet.
  listed[0].out = QStringLiteral("\\分部\\报表.XLS");
  listed[1].out = QStringLiteral("..\\..\\x.xls");
  listed[2].out = QStringLiteral("\\汇总.xls");
  reportlist::Reset(listed);
  RowsPerCall({Rows(1), Rows(1), Rows(2)});
  ChooseFolder(QStringLiteral("报表"));
  TExportToExcelFrm form;
  form.List = TReportList(&reportlist::NewReportExcel);
  // chk1 chooses a workbook for each template instead of one for all of them.
  Run(form, [](TExportToExcelFrm& excel) { excel.chk1->setChecked(true); });

  const QString root = dir.filePath(QStringLiteral("报表"));
  const xls::BookData first = xls::ReadWorkbook(root + QStringLiteral("/分部/报表.XLS"));
  // In this layout the title plays no part in the sheet's name.
  EXPECT_EQ(first.SheetNames(), QStringList{"Sheet1"});
  EXPECT_EQ(first.SheetAt(0).Text(2, 0), QStringLiteral("材料1"));
  EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/汇总.xls"))) << "the run went on after the refused name";
  // From the chosen folder one step up is the fixture's folder and two steps up its parent, so the
  // escaped file is looked for in both.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.xls"))));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(dir.path()).dir().filePath(QStringLiteral("x.xls"))));
  // One message for three templates: only the refused name is reported.
  ASSERT_EQ(driver.messages.size(), 1);
  EXPECT_TRUE(driver.messages[0].startsWith(QStringLiteral("保存文件"))) << driver.messages[0].toStdString();
  EXPECT_TRUE(driver.messages[0].endsWith(QStringLiteral("失败。")));
}

TEST_F(ExcelExport, RightAlignedNumbersStayNumbersWhenAsked) {
  // A template whose amount column is right-aligned.
  {
    // The changed template is saved over the one at path, and the block ends the control's life
    // before the export opens the file.
    TReportControl design;
    ASSERT_TRUE(design.LoadFromFileXE(path, 1, 0));
    for (TReportLine* line : design.FLineList)
      if (line->FLineStyle == lsDetail) line->FCells[1]->FHorzAlign = 2;
    design.SaveToFile(path, false);
  }
  reportlist::Reset({Template(QStringLiteral("数字"))});
  const QString out = dir.filePath(QStringLiteral("数字.xls"));
  driver.files << out;
  TExportToExcelFrm form;
  form.List = TReportList(&reportlist::NewReport);
  // Run cannot be used here: it calls UseBuiltCallbacks itself right before the window shows,
  // which leaves no moment to put AmountValue in place afterwards.
  UseBuiltCallbacks(form);
  form.RepCtl->SetExpressValue(&AmountValue);
  form.GcName = dir.filePath(QStringLiteral("工程.JSF"));
  driver.windows[QStringLiteral("TExportToExcelFrm")] = [](QDialog& dialog) {
    auto& excel = static_cast<TExportToExcelFrm&>(dialog);
    // This option asks for numbers; the right alignment set above is the other condition.
    excel.CheckBox1->setChecked(true);
    excel.Button2->click();
  };
  widgets::Dialogs::ShowModal(form);
  const xls::SheetData sheet = xls::ReadWorkbook(out).SheetAt(0);
  // Rows 0 and 1 are the heads, so the two amounts are in rows 2 and 3. "12.50" becomes the number
  // 12.5, while "0123" stays text because a number would lose its leading zero.
  EXPECT_EQ(sheet.Kind(2, 1), xls::ReadKind::Number);
  EXPECT_EQ(sheet.Number(2, 1), 12.5);
  EXPECT_EQ(sheet.Kind(3, 1), xls::ReadKind::Text);
  EXPECT_EQ(sheet.Text(3, 1).trimmed(), QStringLiteral("0123"));
}

TEST_F(ExcelExport, NothingToSaveRefusedOverwriteAndFullPagesCover) {
  // No template at all.
  reportlist::Reset({});
  // The path is asked for, and used up, even though the list is empty: the refusal comes after the
  // save dialog. Otherwise this path would still be first in line when the next export asks.
  driver.files << dir.filePath(QStringLiteral("空.xls"));
  {
    TExportToExcelFrm form;
    form.List = TReportList(&reportlist::NewReport);
    Run(form);
  }
  EXPECT_EQ(driver.messages, QStringList{"没有需要保存的报表，操作终止！"});

  // An existing file kept on "No": nothing asked of the caller, nothing written.
  const QString existing = dir.filePath(QStringLiteral("已有.xls"));
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("keep");
  file.close();
  driver.messages.clear();
  // The driver finds its answer by the whole text, so this must match the question to the last
  // blank. With any difference the box would be answered with its default and the file
  // overwritten.
  const QString question = QStringLiteral("文件 \"%1\" 已存在,你确定覆盖它吗? ").arg(existing);
  driver.buttons[question] = QMessageBox::No;
  driver.files << existing;
  reportlist::Reset({Template(QStringLiteral("表"))});
  {
    TExportToExcelFrm form;
    form.List = TReportList(&reportlist::NewReport);
    Run(form);
  }
  EXPECT_EQ(driver.messages, QStringList{question});
  // The overwrite question comes before the first template is asked for, so a "No" costs the
  // caller nothing.
  EXPECT_TRUE(reportlist::calls.isEmpty());
  QFile kept(existing);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep"));

  // The options: the body options hide under the cover while full pages are chosen.
  TExportToExcelFrm form;
  EXPECT_TRUE(form.R2->isChecked());
  EXPECT_FALSE(form.ComboBox1->isEnabled());
  form.R1->setChecked(true);
  EXPECT_TRUE(form.SheetOptions().fullPages);
  // The form is never shown here, so isVisible would be false throughout; isVisibleTo tells
  // whether p1 would show along with the form.
  EXPECT_FALSE(form.p1->isVisibleTo(&form));
  form.R2->setChecked(true);
  EXPECT_TRUE(form.p1->isVisibleTo(&form));
  form.p1->setChecked(false);
  // p2 depends on p1: clearing p1 both unchecks and disables it.
  EXPECT_FALSE(form.p2->isChecked());
  EXPECT_FALSE(form.p2->isEnabled());
  form.Pg->setChecked(true);
  EXPECT_TRUE(form.ComboBox1->isEnabled());
  EXPECT_EQ(form.L5->text(), QStringLiteral("宋体，9磅"));
}

TEST_F(ExcelExport, AWorkbookThatCannotBeWrittenIsAFailure) {
  const QString folder = dir.filePath(QStringLiteral("输出"));
  ASSERT_TRUE(QDir().mkpath(folder));
  driver.files << folder + QStringLiteral("/汇总.xls");
  reportlist::Reset({Template(QStringLiteral("表"))});
  // The folder goes while the run is on: the workbook, written when the run ends, cannot be.
  reportlist::onCall = [folder] {
    // The folder still exists when the path is chosen and disappears once the first report is on
    // record, so the failure can only come from writing the workbook.
    if (reportlist::calls.size() == 1) QDir(folder).removeRecursively();
  };
  TExportToExcelFrm form;
  form.List = TReportList(&reportlist::NewReport);
  Run(form);
  ASSERT_EQ(driver.messages.size(), 1);
  EXPECT_TRUE(driver.messages[0].startsWith(QStringLiteral("保存文件"))) << driver.messages[0].toStdString();
  EXPECT_TRUE(Library().Failed()) << "the export answers −1";
  // The workbook object must be gone after a failure too, or it would be left over for the next
  // export.
  EXPECT_EQ(Library().ExcelBook, nullptr);
}

// In either layout the workbook's file exists and the disk fills while the new one is written: the
// failure is said and the file that was there stays as it was, with nothing of the new one beside
// it. With room the new workbook takes its place, holding none of the older one's sheets.
TEST_F(ExcelExport, AWorkbookThatCannotBeWrittenKeepsTheOlderFile) {
  // The second layout's file lies in the sub-folder that ChooseFolder picks, under the name given
  // in listed[0].out; the first takes its path from the save dialog.
  const struct {
    bool perTemplate;
    const char* file;
  } layouts[] = {{false, "汇总.xls"}, {true, "报表/汇总.xls"}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.file);
    const QString out = dir.filePath(QString::fromUtf8(layout.file));
    const auto run = [&](const QString& title) {
      // Each run starts as a new call, so that the failure on the full disk is not still standing
      // when the last run is checked.
      Library().BeginCall();
      driver.messages.clear();
      QList<reportlist::Listed> listed{Template(title)};
      listed[0].out = QStringLiteral("\\汇总.xls");
      reportlist::Reset(listed);
      RowsPerCall({Rows(1)});
      if (layout.perTemplate)
        ChooseFolder(QStringLiteral("报表"));
      else
        driver.files << out;
      TExportToExcelFrm form;
      form.List = TReportList(&reportlist::NewReport);
      Run(form, [&](TExportToExcelFrm& excel) { excel.chk1->setChecked(layout.perTemplate); });
    };
    run(QStringLiteral("旧表"));
    ASSERT_EQ(xls::ReadWorkbook(out).SheetNames(), QStringList{layout.perTemplate ? "Sheet1" : "旧表"});
    QFile older(out);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    const QByteArray olderBytes = older.readAll();
    older.close();

    {
      // The limit of 1024 bytes is too small for the workbook and lasts for this block only, so
      // the last run has room again.
      const testsupport::FileSizeLimit fullDisk(1024);
      run(QStringLiteral("新表"));
    }
    EXPECT_TRUE(Library().Failed()) << "the export answers −1";
    ASSERT_FALSE(driver.messages.isEmpty());
    // Only the last message is compared, because a question about overwriting the existing file
    // can come before it.
    EXPECT_EQ(driver.messages.last(), QStringLiteral("保存文件%1失败。").arg(out));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), olderBytes);
    older.close();
    const QFileInfo info(out);
    // The pattern allows for anything before and after the name, and hidden files are listed too,
    // so a leftover temporary file named after the workbook would show up.
    EXPECT_EQ(info.dir().entryList({QStringLiteral("*汇总.xls*")}, QDir::Files | QDir::Hidden), QStringList{"汇总.xls"});

    run(QStringLiteral("新表"));
    EXPECT_FALSE(Library().Failed());
    EXPECT_EQ(xls::ReadWorkbook(out).SheetNames(), QStringList{layout.perTemplate ? "Sheet1" : "新表"});
  }
}

TEST_F(ExcelExport, TheFolderDialogRefusesBadCharactersAnEmptyNameAndAFolderItCannotMake) {
  {
    // An empty file under the name tried later: a folder of the same name cannot be made beside
    // it. It is closed at the end of the block but stays on disk.
    QFile inTheWay(dir.filePath(QStringLiteral("文件")));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
  }
  // Used in both directions: it goes in as the project's file, from which the dialog takes its
  // first name, and comes out as the folder made.
  QString chosen = dir.filePath(QStringLiteral("工程.JSF"));
  driver.windows[QStringLiteral("TNewDirFrm")] = [this](QDialog& dialog) {
    auto& folder = static_cast<TNewDirFrm&>(dialog);
    EXPECT_EQ(folder.Edit1->text(), QStringLiteral("工程")) << "the project's name up to its first dot";
    folder.Edit1->clear();
    // Sent as key presses so that the characters pass through the edit's input handling; only a
    // and b get through.
    QTest::keyClicks(folder.Edit1, QStringLiteral("a!\"'()*/:<>?\\|b"));
    EXPECT_EQ(folder.Edit1->text(), QStringLiteral("ab")) << "the thirteen characters are refused as typed";
    // Blanks alone count as no name and bring the first of the two messages checked below.
    folder.Edit1->setText(QStringLiteral("  "));
    folder.Confirm();
    folder.SelectFolder(dir.path());
    folder.Edit1->setText(QStringLiteral("文件"));  // a file of that name is in the way
    folder.Confirm();
    EXPECT_TRUE(folder.isVisible()) << "the dialog stays";
    folder.Edit1->setText(QStringLiteral("报表"));
    // The third name is accepted and closes the dialog, which the driver waits for.
    folder.Confirm();
  };
  EXPECT_TRUE(ChooseReportFolder(nullptr, chosen));
  EXPECT_EQ(driver.messages, (QStringList{"请输入文件名。", "创建文件夹 文件 失败。"}));
  EXPECT_EQ(chosen, dir.filePath(QStringLiteral("报表")));
  EXPECT_TRUE(QFileInfo(chosen).isDir());
}

// The root may end in a slash or not, and a leading backslash in the name is optional. Refused are
// steps of "." or "..", empty steps, a forward slash inside the name, and a name that is empty or
// ends in a backslash.
TEST(OutputPaths, OnlyPlainNamesUnderTheChosenFolder) {
  const QString root = QStringLiteral("/srv/报表/");
  EXPECT_EQ(TemplateOutputPath(root, QStringLiteral("\\分部\\报表.XLS")), QStringLiteral("/srv/报表/分部/报表.XLS"));
  EXPECT_EQ(TemplateOutputPath(QStringLiteral("/srv/r"), QStringLiteral("a.xls")), QStringLiteral("/srv/r/a.xls"));
  for (const QString bad : {"..\\..\\x", "\\a\\..\\b.xls", "\\.\\b.xls", "\\a/b.xls", "\\\\b.xls", "", "\\",
                            "a\\", "/etc/passwd"})
    EXPECT_FALSE(TemplateOutputPath(root, bad)) << bad.toStdString();
}

}  // namespace
