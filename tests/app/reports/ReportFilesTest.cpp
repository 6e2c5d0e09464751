/*
 * Drives the report centre's group and template commands through scripted dialogs and message
 * boxes, then checks the files on disk, the rows of the report list and the text of the boxes. The
 * fixture writes its templates first and loads them afterwards, so a test starts from two known
 * groups. A test queues its answers in dialogs or boxes.answers, focuses a row with Locate and
 * calls a command. That order matters, because the commands work on the current row and take the
 * answers while they run.
 */
#include "app/reports/uReportFiles.h"
#include "app/reports/uReportList.h"
#include "app/shell/uInputBox.h"
#include "platform/sys/IniFile.h"
#include "tests/app/reports/ReportsFixture.h"

#include <QLineEdit>

namespace {

using reportstest::ReportCentreTest;
using widgets::DialogAnswer;

// Queues an answer that fills the edit of the input box and accepts it. The cast is unchecked, so
// the next dialog opened has to be a TfmInputBox. The text is captured by value because the
// callback runs after this function has returned.
DialogAnswer Typed(const QString& text) {
  return DialogAnswer::Drive([text](QDialog& dialog) {
    static_cast<TfmInputBox&>(dialog).edtInput->setText(text);
    return int(QDialog::Accepted);
  });
}

// Works on module 4, whose folder is 综合, with the group 标准报表 loaded and a second group 自定义 on disk
// as the target for copies and moves.
class ReportFiles : public ReportCentreTest {
 protected:
  QString Group(const QString& group) const { return Module(QStringLiteral("综合")) + u'/' + group; }
  void SetUp() override {
    ReportCentreTest::SetUp();
    // All three templates carry data source 1, so a later 9 in ReportDatasource can only have come
    // from an imported header.
    for (const char* name : {"合同台账", "金额台账", "O'Brien"})
      reportstest::WriteHeaderTemplate(Group(QStringLiteral("标准报表")) + u'/' + QString::fromUtf8(name) + QStringLiteral(".rpt"),
                                       QStringLiteral("综合_合同台账€1"), 14);
    // The same file name as in 标准报表 but another data source: reading the header back tells which
    // of the two files survived a copy.
    reportstest::WriteHeaderTemplate(Group(QStringLiteral("自定义")) + QStringLiteral("/合同台账.rpt"),
                                     QStringLiteral("综合_金额台账€1"), 14);
    MakeCentre();
    centre->CurrentModule = 4;
    for (int module = 1; module <= 4; ++module) centre->LoadReportGroup(module, QStringLiteral("标准报表"));
  }
  db::MemTable& Rows() { return centre->ReportList(4); }
};

TEST_F(ReportFiles, CreatingAGroupTakesAPlainNewName) {
  struct Case {
    const char* typed;
    const char* box;  // the message, empty for none
    bool created;
  };
  // Blank input ends silently, a taken name and forbidden characters give a message, and the last
  // name is trimmed before the folder is made: " 新组 " becomes 新组.
  const Case cases[] = {
      {"   ", "", false},
      {"自定义", "3:报表组 ", false},
      {"a/b", "4:文件名不能包含下列任何字符：\r\\ / \" : * ? < > |", false},
      {"..\\x", "4:文件名不能包含下列任何字符：", false},
      {" 新组 ", "", true},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the size check below counts the boxes of this case alone.
    boxes.shown.clear();
    dialogs.Push(Typed(QString::fromUtf8(c.typed)));
    CreateReportGroup(4);
    SCOPED_TRACE(c.typed);
    if (*c.box) {
      ASSERT_EQ(boxes.shown.size(), 1);
      EXPECT_TRUE(boxes.Last().startsWith(QString::fromUtf8(c.box))) << boxes.Last().toStdString();
    } else {
      EXPECT_TRUE(boxes.shown.isEmpty());
    }
  }
  EXPECT_TRUE(QFileInfo(Group(QStringLiteral("新组"))).isDir());
  EXPECT_FALSE(QFileInfo::exists(Group(QStringLiteral("a"))));
  // Group("..\\x") would resolve to a folder beside 综合, one level above the groups; the check
  // makes sure that the refused name created nothing there either.
  EXPECT_FALSE(QFileInfo::exists(Module(QStringLiteral("x"))));
  EXPECT_TRUE(centre->Groups(4).contains(QStringLiteral("新组")));
  EXPECT_EQ(centre->GroupText(4), QStringLiteral("标准报表")) << "the current group stays selected";
}

TEST_F(ReportFiles, DeletingAGroupAsksNothingAndSelectsTheFirstLeft) {
  // The group to delete is the selected one, so it is selected by its position in the list. Its
  // folder still holds a template, which has to go with it.
  centre->SelectGroup(4, centre->Groups(4).indexOf(QStringLiteral("自定义")));
  DeleteReportGroup(4);
  EXPECT_TRUE(boxes.shown.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Group(QStringLiteral("自定义"))));
  EXPECT_EQ(centre->Groups(4), QStringList{QStringLiteral("标准报表")});
  EXPECT_EQ(centre->GroupText(4), QStringLiteral("标准报表"));
  // The default group goes to config.ini.
  SetDefaultReportGroup(4);
  // Read back from the file itself: section Report, with the module's name as the key and the
  // group's name as the value.
  EXPECT_EQ(sys::IniFile(dir.filePath(QStringLiteral("config.ini"))).ReadString(QStringLiteral("Report"), QStringLiteral("综合")),
            QStringLiteral("标准报表"));
}

TEST_F(ReportFiles, ImportsCopyIntoTheGroupAndListWhatBelongsToThePage) {
  const QString outside = dir.filePath(QStringLiteral("outside"));
  // The header decides where a template is listed. This one names a source of another module, so
  // the import succeeds and the file is copied, yet module 4 gets no row for it.
  reportstest::WriteHeaderTemplate(outside + QStringLiteral("/结算表.rpt"), QStringLiteral("竣工结算_清单€1"), 9);
  reportstest::WriteHeaderTemplate(outside + QStringLiteral("/新台账.rpt"), QStringLiteral("综合_合同台账€1"), 14);
  dialogs.Push(DialogAnswer::Files({outside + QStringLiteral("/结算表.rpt")}));
  ImportReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("4:报表格式文件导入成功！"));
  EXPECT_TRUE(QFile::exists(Group(QStringLiteral("标准报表")) + QStringLiteral("/结算表.rpt")));
  EXPECT_FALSE(Locate(Rows(), QStringLiteral("结算表"))) << "another module's template is not listed";

  dialogs.Push(DialogAnswer::Files({outside + QStringLiteral("/新台账.rpt")}));
  ImportReportTemplate(4);
  EXPECT_EQ(Rows().FieldByName(QStringLiteral("ReportName")).AsString(), QStringLiteral("新台账")) << "focused";

  // Over an existing file: Cancel keeps the old one.
  reportstest::WriteHeaderTemplate(outside + QStringLiteral("/合同台账.rpt"), QStringLiteral("综合_金额台账€9"), 14);
  // The queued 3 is the answer Cancel. The last box is then the question itself, as no success
  // message follows it.
  boxes.answers = {3};
  dialogs.Push(DialogAnswer::Files({outside + QStringLiteral("/合同台账.rpt")}));
  ImportReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("6:当前文件已存在，是否替换？"));
  Locate(Rows(), QStringLiteral("合同台账"));
  // The number after € in the header's data source ends up in ReportDatasource. Had the outside
  // file replaced the old one, this would read 9.
  EXPECT_EQ(Rows().FieldByName(QStringLiteral("ReportDatasource")).AsInteger(), 1);

  // A measurement variant goes to the variant list.
  reportstest::WriteHeaderTemplate(outside + QStringLiteral("/三阶段.rpt"), QStringLiteral("计量管理_阶段€1"), 13, 3);
  // The two headers differ in the last argument, 3 against 0. The one with 3 is expected in
  // VariantList and not in the ordinary list of module 3.
  reportstest::WriteHeaderTemplate(Module(QStringLiteral("计量管理")) + QStringLiteral("/标准报表/计量.rpt"),
                                   QStringLiteral("计量管理_阶段€1"), 13, 0);
  centre->LoadReportGroup(3, QString());
  centre->CurrentModule = 3;
  dialogs.Push(DialogAnswer::Files({outside + QStringLiteral("/三阶段.rpt")}));
  ImportReportTemplate(3);
  EXPECT_TRUE(Locate(centre->VariantList, QStringLiteral("三阶段")));
  EXPECT_FALSE(Locate(centre->ReportList(3), QStringLiteral("三阶段")));
}

// A template replaced by an import or an export is kept until its copy is complete: importing the
// group's own file or exporting a template onto itself keeps it; a replaced template is listed
// once, by what its new header says.
TEST_F(ReportFiles, ATemplateReplacedByItsOwnFileIsKept) {
  const QString own = Group(QStringLiteral("标准报表")) + QStringLiteral("/合同台账.rpt");
  QFile original(own);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // The bytes are kept for comparison, and the file is closed before the import: on Windows an
  // open handle can stop a file from being replaced or deleted.
  const QByteArray bytes = original.readAll();
  original.close();
  // Counts by walking the row numbers, since Locate stops at the first match and could not show a
  // duplicate row.
  const auto rowsNamed = [this](const QString& name) {
    int count = 0;
    for (int r = 0; r < Rows().RecordCount(); ++r)
      if (Rows().RowValue(r, Rows().FieldIndex(QStringLiteral("ReportName"))).toString() == name) ++count;
    return count;
  };
  dialogs.Push(DialogAnswer::Files({own}));
  ImportReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("4:报表格式文件导入成功！"));
  ASSERT_TRUE(QFile::exists(own));
  QFile again(own);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
  again.close();
  EXPECT_EQ(rowsNamed(QStringLiteral("合同台账")), 1);

  ASSERT_TRUE(Locate(Rows(), QStringLiteral("合同台账")));
  // The export target chosen is the template's own path, so source and destination are one file;
  // emptying the destination before reading the source would lose the content.
  dialogs.Push(DialogAnswer::Files({own}));
  ExportReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("4:报表格式文件导出成功！"));
  ASSERT_TRUE(QFile::exists(own));
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), bytes);
  again.close();

  // Replaced by another file of that name: one row, with the new data source.
  const QString outside = dir.filePath(QStringLiteral("outside"));
  reportstest::WriteHeaderTemplate(outside + QStringLiteral("/合同台账.rpt"), QStringLiteral("综合_金额台账€9"), 14);
  dialogs.Push(DialogAnswer::Files({outside + QStringLiteral("/合同台账.rpt")}));
  ImportReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("4:报表格式文件导入成功！"));
  EXPECT_EQ(rowsNamed(QStringLiteral("合同台账")), 1);
  ASSERT_TRUE(Locate(Rows(), QStringLiteral("合同台账")));
  // The new header 综合_金额台账€9 is split at the €: 9 goes to ReportDatasource and the part before it
  // to ReportIniKeyNode.
  EXPECT_EQ(Rows().FieldByName(QStringLiteral("ReportDatasource")).AsInteger(), 9);
  EXPECT_EQ(Rows().FieldByName(QStringLiteral("ReportIniKeyNode")).AsString(), QStringLiteral("综合_金额台账"));
}

TEST_F(ReportFiles, RenamingRefusesBadNamesAndKeepsOthersUntrimmed) {
  struct Case {
    const char* typed;
    const char* box;
    const char* file;  // the file that must exist afterwards
  };
  // The cases run on one list, each starting from the state the previous one left. The first five
  // leave the file name alone; the renaming one comes last, as the checks after the loop read its
  // row.
  const Case cases[] = {
      {"合同:台账", "4:文件名不能包含下列任何字符：", "合同台账"},
      {"合同台账", "", "合同台账"},
      {"   ", "", "合同台账"},
      {"金额台账", "4:当前报表已存在！", "合同台账"},
      {"O'Brien", "4:当前报表已存在！", "合同台账"},
      {"合同台账 ", "", "合同台账 "},
  };
  for (const Case& c : cases) {
    // Locate also makes the row current, which is the row RenameReportTemplate works on.
    ASSERT_TRUE(Locate(Rows(), QStringLiteral("合同台账")) || Locate(Rows(), QStringLiteral("合同台账 ")));
    boxes.shown.clear();
    dialogs.Push(Typed(QString::fromUtf8(c.typed)));
    RenameReportTemplate(4);
    SCOPED_TRACE(c.typed);
    if (*c.box) {
      EXPECT_TRUE(boxes.Last().startsWith(QString::fromUtf8(c.box))) << boxes.Last().toStdString();
    } else {
      // The streamed text is evaluated only if the check fails, so Last() is not called on an
      // empty list.
      EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.Last().toStdString();
    }
    EXPECT_TRUE(QFile::exists(Group(QStringLiteral("标准报表")) + u'/' + QString::fromUtf8(c.file) + QStringLiteral(".rpt")));
  }
  EXPECT_EQ(Rows().FieldByName(QStringLiteral("ReportName")).AsString(), QStringLiteral("合同台账 "));
  // The space sits before the extension, so it is part of the stored path and not only of the
  // displayed name.
  EXPECT_TRUE(Rows().FieldByName(QStringLiteral("ReportFileName")).AsString().endsWith(QStringLiteral("/合同台账 .rpt")));
  // A name with an apostrophe is found and renamed like any other.
  ASSERT_TRUE(Locate(Rows(), QStringLiteral("O'Brien")));
  dialogs.Push(Typed(QStringLiteral("O'Neil")));
  RenameReportTemplate(4);
  EXPECT_TRUE(QFile::exists(Group(QStringLiteral("标准报表")) + QStringLiteral("/O'Neil.rpt")));
}

TEST_F(ReportFiles, DeletingAReportFocusesAnotherOfItsCategory) {
  ASSERT_TRUE(Locate(Rows(), QStringLiteral("金额台账")));
  boxes.answers = {3};
  DeleteReportTemplate(4);
  EXPECT_TRUE(QFile::exists(Group(QStringLiteral("标准报表")) + QStringLiteral("/金额台账.rpt"))) << "cancelled";
  // The single queued answer was used up by the cancelled call. This one gets the default answer
  // of the boxes, which lets the deletion go on.
  DeleteReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("6:注意：删除以后不能恢复！确定删除当前报表文件吗？"));
  EXPECT_FALSE(QFile::exists(Group(QStringLiteral("标准报表")) + QStringLiteral("/金额台账.rpt")));
  EXPECT_FALSE(Locate(Rows(), QStringLiteral("金额台账")));
  Rows().First();
  ASSERT_TRUE(Locate(Rows(), QStringLiteral("合同台账")));
  // Read from a sibling before the deletion, because afterwards the deleted row can no longer be
  // asked for its category.
  const QString category = Rows().FieldByName(QStringLiteral("GUIDB")).AsString();
  Locate(Rows(), QStringLiteral("O'Brien"));
  DeleteReportTemplate(4);
  EXPECT_EQ(Rows().FieldByName(QStringLiteral("GUIDB")).AsString(), category);
}

TEST_F(ReportFiles, CopyReplacesAndMoveNeverDoes) {
  ASSERT_TRUE(Locate(Rows(), QStringLiteral("合同台账")));
  // The last argument chooses between the focused report (false) and the ticked ones (true). The
  // target already holds a 合同台账 with source 综合_金额台账€1, which the copy overwrites without asking.
  CopyReportTemplates(4, QStringLiteral("自定义"), false);
  EXPECT_EQ(ReadRptHeader(Group(QStringLiteral("自定义")) + QStringLiteral("/合同台账.rpt")).dataSource,
            QStringLiteral("综合_合同台账€1"));
  // Puts a file of the same name in the way, so that the move has to leave both files and the row
  // as they are, without a message.
  reportstest::WriteHeaderTemplate(Group(QStringLiteral("自定义")) + QStringLiteral("/金额台账.rpt"),
                                   QStringLiteral("综合_金额台账€5"), 14);
  ASSERT_TRUE(Locate(Rows(), QStringLiteral("金额台账")));
  MoveReportTemplates(4, QStringLiteral("自定义"), false);
  EXPECT_TRUE(QFile::exists(Group(QStringLiteral("标准报表")) + QStringLiteral("/金额台账.rpt"))) << "both stay";
  EXPECT_TRUE(Locate(Rows(), QStringLiteral("金额台账")));
  EXPECT_TRUE(boxes.shown.isEmpty());
  // Ticked reports: categories are never moved; a moved report leaves the list.
  centre->SetAllChecks(4, 1);
  // With all rows ticked, O'Brien is the one report free to move. The other two have namesakes in
  // 自定义 and stay, which is why 合同台账.rpt is still there to be removed below.
  MoveReportTemplates(4, QStringLiteral("自定义"), true);
  EXPECT_TRUE(QFile::exists(Group(QStringLiteral("自定义")) + QStringLiteral("/O'Brien.rpt")));
  EXPECT_FALSE(Locate(Rows(), QStringLiteral("O'Brien")));
  EXPECT_TRUE(Locate(Rows(), QStringLiteral("综合台账")));
  // A copy that fails throws, and the rest is not copied.
  QFile::remove(Group(QStringLiteral("标准报表")) + QStringLiteral("/合同台账.rpt"));
  EXPECT_THROW(CopyReportTemplates(4, QStringLiteral("自定义"), true), std::exception);
}

TEST_F(ReportFiles, EditingACategoryAsksForAReport) {
  // The first row of the list is a category heading and has no template file behind it.
  Rows().First();
  EditReportTemplate(4);
  EXPECT_EQ(boxes.Last(), QStringLiteral("4:请选择要修改的报表！"));
}

}  // namespace
