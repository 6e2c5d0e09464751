// The dialog "XLS文件内容显示" driven offscreen through its two entry routines: a file chosen,
// columns chosen in the field grid, OK, and what reaches the target.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include "app/import/uImportXLS.h"
#include "app/import/uSheetTexts.h"
#include "app/tools/uShowMessage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "tests/app/import/SheetFixture.h"

namespace {

using import_test::N;
using import_test::T;
using import_test::WriteBook;
using widgets::DialogAnswer;

// Runs the import dialog without a user and checks its messages and the rows left behind. A test
// queues its answers in a dialog hook before calling an entry routine, because the dialogs open
// and close inside that call; a driver lambda then works the live window and returns the result it
// closes with. Message boxes go to a recorder in the fixture instead of the screen. The target
// starts with one row, OLD, which tells a replaced table from an untouched one.
QString Text(const db::DataSet& t, int row, const char* field) { return db::ValueToText(t.RowValue(row, t.FieldIndex(field))); }

class ImportXLSWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The recorder joins kind and text, as in "4:请选择…", and answers 1 so that the caller goes on
    // at once. The hook it displaces is kept for TearDown.
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      return 1;
    });
    for (const auto& [name, type, label] : {std::tuple{"CODE", db::FieldType::Text, "项目编码"},
                                            std::tuple{"NAME", db::FieldType::Text, "项目名称"},
                                            std::tuple{"GCL", db::FieldType::Float, "工程量"},
                                            std::tuple{"GUIDA", db::FieldType::Text, "GUIDA"},
                                            std::tuple{"GUIDB", db::FieldType::Text, "GUIDB"},
                                            std::tuple{"IsSel", db::FieldType::Integer, "选择"}})
      target_.AddFieldDef(QLatin1String(name), type, 100);
    target_.CreateDataSet();
    // Labels are paired with fields by index, so this list must keep the order and the length of
    // the definitions above; a field added there without a label here would read past the array.
    const char* labels[] = {"项目编码", "项目名称", "工程量", "GUIDA", "GUIDB", "选择"};
    for (int i = 0; i < target_.FieldCount(); ++i) target_.Fields(i).SetDisplayLabel(QString::fromUtf8(labels[i]));
    target_.Append();
    target_.FieldByName("CODE").SetAsString("OLD");
    target_.Post();
  }
  // The recorder captures this fixture, so it has to be taken out before the fixture is destroyed.
  void TearDown() override { SetMessageBoxHook(saved_); }

  // The cover sheet comes first and holds one cell that is no field label, so a test must change
  // sheets to reach the data. The second data row has an empty text as its quantity, for the empty
  // numeric case.
  QString Book() {
    return WriteBook(dir_.filePath("清单.xls"),
                     {{"封面", {{T("工程名称")}}},
                      {"分部分项", {{T("项目编码"), T("项目名称"), T("工程量")}, {T("0101"), T("挖土"), N(2.5)}, {T("0102"), T("回填"), T("")}}, 1, 2}});
  }

  QTemporaryDir dir_;
  TMessageBoxHook saved_;
  QStringList shown_;
  db::MemTable target_;
};

TEST_F(ImportXLSWindow, ImportExcelReplacesTheRowsWithTheChosenSheet) {
  widgets::DialogHook hook;
  const QString path = Book();
  hook.Push(DialogAnswer::Files({path}));
  // The answers are queued in the order the dialogs appear: first the file choice, then the import
  // window.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& w = static_cast<TfmImportXLS&>(d);
    EXPECT_EQ(w.windowTitle(), w.FileName);
    // The first sheet holds no header: another sheet is chosen as the user would.
    w.cxComboBox1->setCurrentIndex(1);
    w.cxComboBox1PropertiesEditValueChanged();
    // Captions here run two ahead of the sheet: the first sheet column is "第3列", so 工程量, the
    // third, is "第5列" with Index 5.
    EXPECT_EQ(w.TabViewXls->ColumnByName("TabViewXlsColumn1")->Caption(), "第3列");
    // The keys were guessed; the quantity is chosen through the grid's drop-down.
    EXPECT_EQ(w.kmtField.FieldByName("SSCol").AsString(), "第3列");
    EXPECT_TRUE(w.kmtField.Locate("Name", "GCL"));
    w.kmtField.Edit();
    w.kmtField.FieldByName("SSCol").SetText("第5列");
    w.kmtField.Post();
    // Pending events run before Index is read, so that an update queued by the Post would have
    // taken place.
    QApplication::processEvents();
    EXPECT_EQ(w.kmtField.FieldByName("Index").AsInteger(), 5);
    // The header row is not data.
    w.TabViewXls->SelectRows({0});
    // The selected row is marked first and removed next; of the sheet's three rows, two are left
    // to import.
    w.actMarkDataNExecute();
    w.actDelExecute();
    return QDialog::Accepted;
  }));
  QString fileName;
  ASSERT_TRUE(ImportExcel(target_, fileName, "B1", "C1", "HT1", "CODE;NAME")) << shown_.join('\n').toStdString();
  EXPECT_EQ(fileName, path);
  ASSERT_EQ(target_.RecordCount(), 2);
  // Three values run together: code "0101", quantity "2.5" and "B1", the third argument of the
  // call.
  EXPECT_EQ(Text(target_, 0, "CODE") + Text(target_, 0, "GCL") + Text(target_, 0, "GUIDB"), "01012.5B1");
  EXPECT_EQ(Text(target_, 1, "GCL"), "0") << "an empty numeric cell";
  // Each imported row gets a GUIDA of its own.
  EXPECT_NE(Text(target_, 0, "GUIDA"), Text(target_, 1, "GUIDA"));
}

// Accepting runs the check, which reports the first unmapped key and leaves the window visible.
// The driver then returns Rejected, so the call ends with false and the OLD row stays.
TEST_F(ImportXLSWindow, AFailedCheckKeepsTheDialogAndCancelChangesNothing) {
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Files({Book()}));
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& w = static_cast<TfmImportXLS&>(d);
    // The cover sheet offers no header: the keys stay unmapped and OK is refused.
    w.done(QDialog::Accepted);
    EXPECT_TRUE(w.isVisible());
    return QDialog::Rejected;
  }));
  QString fileName;
  EXPECT_FALSE(ImportExcel(target_, fileName, "", "", "", "CODE;NAME"));
  EXPECT_EQ(shown_.value(0), "4:请选择【 * 项目编码】！");
  ASSERT_EQ(target_.RecordCount(), 1);
  EXPECT_EQ(Text(target_, 0, "CODE"), "OLD");
}

TEST_F(ImportXLSWindow, NoFileOrAnUnreadableOneLeavesTheTargetAlone) {
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Cancel());
  QString fileName;
  EXPECT_FALSE(ImportExcel(target_, fileName, "", "", "", "CODE"));
  EXPECT_TRUE(shown_.isEmpty());
  const QString damaged = dir_.filePath("坏.xls");
  {
    // The inner scope closes the file, so its bytes are on disk before the import opens it.
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
  }
  hook.Push(DialogAnswer::Files({damaged}));
  // The damaged file goes through the other entry routine. It is reported once, with kind 3, where
  // a refused check has kind 4.
  EXPECT_FALSE(ImportExcelEdit(target_, 0));
  ASSERT_EQ(shown_.size(), 1);
  // The user's words only: no routine name, no reader's text.
  EXPECT_EQ(shown_[0], "3:读取Excel文件失败：" + damaged + "\n文件不是Excel工作簿，或已损坏");
  EXPECT_EQ(Text(target_, 0, "CODE"), "OLD");
}

}  // namespace

TEST_F(ImportXLSWindow, WorkbookRowsComeBackApartFromTheTargetWithoutItsTaggedFields) {
  const QString path = Book();
  widgets::DialogHook hook;
  // The given workbook is opened without asking for a file.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& w = static_cast<TfmImportXLS&>(d);
    w.cxComboBox1->setCurrentIndex(1);
    // Both keys are guessed from the header when the sheet changes, so no column is chosen by
    // hand; the header row is removed after that.
    w.cxComboBox1PropertiesEditValueChanged();
    w.TabViewXls->SelectRows({0});
    w.actMarkDataNExecute();
    w.actDelExecute();
    return QDialog::Accepted;
  }));
  // The tag must be set before the call, since it decides which fields the returned table gets.
  target_.FieldByName("IsSel").SetTag(-1);
  QString workbook = path;
  db::MemTable rows;
  ASSERT_TRUE(ImportWorkbookRows(target_, "CODE;NAME", workbook, rows)) << shown_.join('\n').toStdString();
  EXPECT_EQ(workbook, path);
  ASSERT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(Text(rows, 0, "CODE") + Text(rows, 0, "NAME"), "0101挖土");
  EXPECT_EQ(rows.FindField("IsSel"), nullptr) << "a field tagged -1 takes no part";
  ASSERT_EQ(target_.RecordCount(), 1);
  EXPECT_EQ(Text(target_, 0, "CODE"), "OLD");

  // Cancelled: nothing comes back.
  hook.Push(DialogAnswer::Drive([](QDialog&) { return QDialog::Rejected; }));
  db::MemTable none;
  EXPECT_FALSE(ImportWorkbookRows(target_, "CODE;NAME", workbook, none));
}
