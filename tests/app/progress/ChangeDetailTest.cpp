// The change detail of an outside-contract item: the entry's fees with their rows of the period,
// row edits and commands, the save of the period's detail with its total row, the imports by
// pricing method, and another party's annex kept inside its folders.
#include "app/progress/uProgreHTWBGDetail.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "platform/zip/Pack.h"
#include "tests/app/progress/ProgreAdjustProject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>

namespace progress_test {
namespace {

using namespace progress;

// Tests the change detail both as plain data and through its dialog. Annex and application folders
// lie in a temporary directory, so a test can list every file that an import leaves behind.
class ChangeDetailTest : public AdjustProject {
 protected:
  // Set in the constructor because the base SetUp, which builds the project, runs before the rest
  // of this class's SetUp.
  ChangeDetailTest() { periods_ = 3; }
  void SetUp() override {
    AdjustProject::SetUp();
    ASSERT_TRUE(files_.isValid());
    savedAnnex_ = ProjectAnnexDir;
    savedApp_ = AppDir;
    ProjectAnnexDir = files_.filePath("annex") + "/";
    AppDir = files_.filePath("app") + "/";
    QDir().mkpath(ProjectAnnexDir + "台账管理");
    QDir().mkpath(AppDir);
    Insert("ContractQZA", {{"GUIDA", "e1"}, {"GLHTID", "c1"}, {"Code", "BG-1"}, {"Name", "变更一"}, {"Money", 900},
                           {"BSJZ", "已通过"}, {"IsDel", 0}});
    // One fee for each way of pricing that the imports tell apart: typed by hand with 800, and two
    // imports from files with no money yet.
    Fee("f1", 1, "手动录入", 800);
    Fee("f2", 7, "从审核计价文件导入", 0);
    Fee("f3", 3, "从CJZ文件导入", 0);
  }
  void TearDown() override {
    ProjectAnnexDir = savedAnnex_;
    AppDir = savedApp_;
    AdjustProject::TearDown();
  }
  void Fee(const QString& key, int method, const QString& text, double money) {
    Insert("ContractQZB", {{"GUIDA", key}, {"GUIDB", "e1"}, {"FYName", "费用" + key}, {"SDZJMethod", method},
                           {"SDZJFS", text}, {"SDMoney", money}, {"IsDel", 0}});
  }
  // Writes only the annex record, not the file; a test that wants to import must also put the file
  // in the folder. An isDel of -1 stands for an annex that has been replaced.
  void Annex(const QString& key, const QString& fee, const QString& address, const QString& name, int isDel = 0) {
    Insert("ContractFjList", {{"GUIDA", key}, {"GUIDC", fee}, {"Method", 2}, {"Address", address}, {"FjName", name},
                              {"IsDel", isDel}});
  }
  // Builds a new detail from the database on each call, so what it shows is what was saved and not
  // what an earlier object still holds.
  TChangeDetail Load(int period) {
    TChangeDetail detail;
    detail.Init("c1", "e1", period, "变更一", "BG-1");
    return detail;
  }
  // Finds a fee by its key, so the tests do not depend on the order of the list; -1 when it is
  // missing, which is no valid index.
  static int FeeIndex(const TChangeDetail& d, const QString& key) {
    for (int i = 0; i < d.Fees.size(); ++i)
      if (d.Fees[i].FeeGUID == key) return i;
    return -1;
  }
  // Everything below the test's folders, as relative paths.
  QStringList Files() {
    QStringList paths;
    // Folders and hidden entries are listed too, so an empty work folder left behind counts as a
    // difference. The order of a directory walk is not fixed, hence the sort before two lists are
    // compared.
    QDirIterator it(files_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) paths << QDir(files_.path()).relativeFilePath(it.next());
    paths.sort();
    return paths;
  }

  QTemporaryDir files_;
  QString savedAnnex_, savedApp_;
};

TEST_F(ChangeDetailTest, TypedRowsPriceTheirTotalAndTheSaveReplacesThePeriodsDetail) {
  TChangeDetail detail = Load(2);
  ASSERT_EQ(detail.Fees.size(), 3);
  const int f1 = FeeIndex(detail, "f1");
  detail.AddRow(f1);
  ASSERT_TRUE(detail.EditQuantity(f1, 0, "3"));
  ASSERT_TRUE(detail.EditPrice(f1, 0, "12.5"));
  // 3 * 12.5 = 37.5, for the row and, as it is the fee's one row, for the fee.
  EXPECT_DOUBLE_EQ(detail.Fees[f1].Rows[0].YSHTHJ, 37.5);
  EXPECT_DOUBLE_EQ(detail.Fees[f1].Money, 37.5);
  // A text that is only partly a number is refused as a whole; it is not read as 3.
  EXPECT_FALSE(detail.EditQuantity(f1, 0, "3x")) << "no number";
  EXPECT_DOUBLE_EQ(detail.Fees[f1].Rows[0].YSHTGCL, 3) << "the stored quantity stays";
  detail.Fees[f1].Rows[0].QDName = "拆除";
  QString error;
  ASSERT_TRUE(detail.SaveDetail(error)) << error.toStdString();
  // Values are read by position below, so the column order matters. Ordering by SID gives the rows
  // as they were written: the fee's row first, the period's total row last.
  const auto rows = Rows("Select ProID, GUIDB, GUIDC, GUIDD, Period, QDName, YSHTGCL, YSHTDJ, YSHTHJ, Method, TotalMoney, "
                         "Code, Name From ProgreHTWBGDetail Order By SID");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1].toString(), "f1");
  EXPECT_EQ(rows[0][4].toInt(), 2);
  EXPECT_EQ(rows[0][5].toString(), "拆除");
  EXPECT_DOUBLE_EQ(rows[0][8].toDouble(), 37.5);
  EXPECT_EQ(rows[0][9].toString(), "手动录入");
  EXPECT_EQ(rows[1][0].toInt(), 0) << "the total row";
  EXPECT_EQ(rows[1][2].toString(), "e1");
  EXPECT_DOUBLE_EQ(rows[1][10].toDouble(), 37.5);
  EXPECT_EQ(rows[1][11].toString(), "BG-1");
  EXPECT_EQ(rows[1][12].toString(), "变更一");

  // Period 3 writes its own detail and leaves period 2's.
  TChangeDetail later = Load(3);
  EXPECT_TRUE(later.Fees[FeeIndex(later, "f1")].Rows.isEmpty());
  later.AddRow(FeeIndex(later, "f1"));
  ASSERT_TRUE(later.SaveDetail(error));
  TChangeDetail again = Load(2);
  ASSERT_EQ(again.Fees[FeeIndex(again, "f1")].Rows.size(), 1);
  EXPECT_EQ(again.Fees[FeeIndex(again, "f1")].Rows[0].QDName, "拆除");
  // Saving the same detail again must leave two records for period 2, one row and one total. Four
  // would mean that the old ones were not removed first.
  ASSERT_TRUE(again.SaveDetail(error));
  EXPECT_EQ(Count("Select Count(*) From ProgreHTWBGDetail Where Period = 2"), 2) << "replaced, not added";

  // An entry without fees still writes its total row.
  Exec("Update ContractQZB Set IsDel = -1");
  TChangeDetail none = Load(3);
  EXPECT_TRUE(none.Fees.isEmpty());
  // The detail has no fees now, yet the save must succeed and write a total of 0.
  ASSERT_TRUE(none.SaveDetail(error));
  EXPECT_EQ(Count("Select Count(*) From ProgreHTWBGDetail Where Period = 3 And ProID = 0 And TotalMoney = 0"), 1);
}

// Covers the row commands and the choice of import by the fee's pricing method, including a method
// that cannot be imported.
TEST_F(ChangeDetailTest, RowCommandsAndTheImportsByMethod) {
  // A replaced annex: the fee is listed once, with its live annex.
  Annex("a1", "f3", "台账管理", "旧.CJZ", -1);
  Annex("a2", "f3", "台账管理", "新.CJZ");
  TChangeDetail detail = Load(3);
  ASSERT_EQ(detail.Fees.size(), 3);
  const int f3 = FeeIndex(detail, "f3");
  // The path comes from the record alone; no such file has been made in this test.
  EXPECT_TRUE(detail.Fees[f3].AnnexFile.endsWith("台账管理/新.CJZ"));

  const int f1 = FeeIndex(detail, "f1");
  for (int i = 0; i < 5; ++i) {
    detail.AddRow(f1);
    detail.Fees[f1].Rows.last().QDCode = QString::number(i + 1);
  }
  // Inserting at 1 gives 1, blank, 2, 3, 4, 5; deleting index 1 restores the five.
  detail.InsertRow(f1, 1);
  EXPECT_TRUE(detail.Fees[f1].Rows[1].QDCode.isEmpty());
  detail.DeleteRows(f1, {1});
  // Both indexes mean positions before the deletion, so 3 and 1 remove the codes 4 and 2. Taking
  // index 1 out first and then 3 from the shortened list would remove 5 instead of 4.
  detail.DeleteRows(f1, {3, 1});
  QStringList codes;
  for (const TQdmxInfo& row : detail.Fees[f1].Rows) codes << row.QDCode;
  EXPECT_EQ(codes, (QStringList{"1", "3", "5"}));

  // For a fee typed by hand the import replaces its three rows with a single one, named after the
  // method and carrying the fee's own 800.
  ASSERT_TRUE(detail.ImportFromPricing(f1));
  ASSERT_EQ(detail.Fees[f1].Rows.size(), 1);
  EXPECT_EQ(detail.Fees[f1].Rows[0].QDName, "手动录入");
  EXPECT_DOUBLE_EQ(detail.Fees[f1].Rows[0].YSHTHJ, 800);
  EXPECT_DOUBLE_EQ(detail.Fees[f1].Money, 800);

  const int f2 = FeeIndex(detail, "f2");
  // Gives the fee a row first, so that a refused import can be seen to leave it alone.
  detail.AddRow(f2);
  EXPECT_FALSE(detail.ImportFromPricing(f2));
  EXPECT_EQ(shown_.back(), "当前版本不支持SGCFX导入！");
  EXPECT_EQ(detail.Fees[f2].Rows.size(), 1) << "nothing changes";
}

// A package entry that points out of the work folder must make the whole import fail, with nothing
// written.
TEST_F(ChangeDetailTest, AnotherPartysAnnexIsReadInsideItsFoldersOrNotAtAll) {
  const QString annex = ProjectAnnexDir + "台账管理/包.CJZ";
  Annex("a1", "f3", "台账管理", "包.CJZ");
  zip::Pack(annex, {{QStringLiteral("../x"), zip::EntryKind::File, {}, "bad"},
                    {QStringLiteral("/tmp/absolute"), zip::EntryKind::File, {}, "bad"}});
  // Taken after the package is written, so the package itself is part of both lists.
  const QStringList before = Files();
  TChangeDetail detail = Load(3);
  const int f3 = FeeIndex(detail, "f3");
  EXPECT_FALSE(detail.ImportFromPricing(f3));
  EXPECT_EQ(shown_.back(), "解压文件失败！");
  QStringList after = Files();
  // The Temp folder itself may remain; anything left inside it has a longer path and would still
  // show in the comparison.
  after.removeAll("app/Temp");
  EXPECT_EQ(after, before) << "no file out, no work folder left";
  EXPECT_FALSE(QFile::exists(ProjectAnnexDir + "台账管理/../x"));

  // An address leading out of the annex folder is no annex.
  Exec("Update ContractFjList Set Address = '..\\..\\..\\app' Where GUIDA = 'a1'");
  // Puts a readable package into the application folder, so the refusal below is not merely due to
  // a lack of files.
  QFile::copy(annex, AppDir + "包.CJZ");
  TChangeDetail outside = Load(3);
  // The address is refused when the detail is loaded, so the import reports a missing annex and
  // never gets as far as unpacking.
  EXPECT_TRUE(outside.Fees[f3].AnnexFile.isEmpty());
  EXPECT_FALSE(outside.ImportFromPricing(f3));
  EXPECT_EQ(shown_.back(), "没有找到对应的附件！");
}

TEST_F(ChangeDetailTest, AFailedSaveIsShownAndTheDialogStaysWithItsRows) {
  TfmProgreHTWBGDetail dialog;
  dialog.Init("c1", "e1", 3, "变更一", "BG-1");
  EXPECT_EQ(dialog.TreeList_FY->Count(), 3);
  ASSERT_EQ(dialog.CurrentFee(), 0);
  dialog.actAddRowExecute();
  dialog.actAddRowExecute();
  EXPECT_EQ(dialog.TreeList_QD->Count(), 2);
  // Makes the database refuse any insert into the detail table, so the save fails while writing
  // and not on a check beforehand.
  Exec("Create Trigger fail_detail Before Insert On ProgreHTWBGDetail Begin Select Raise(Abort, 'locked'); End");
  widgets::DialogHook hook;
  // Runs while the dialog is open: clicks save, sees that the dialog and its two rows are still
  // there, then ends it with its own result.
  hook.Push(widgets::DialogAnswer::Drive([](QDialog& d) {
    auto& detail = static_cast<TfmProgreHTWBGDetail&>(d);
    detail.cxButton1->click();
    EXPECT_TRUE(d.isVisible()) << "stays open";
    EXPECT_EQ(detail.Detail.Fees[0].Rows.size(), 2);
    return 2;
  }));
  widgets::Dialogs::ShowModal(dialog);
  EXPECT_TRUE(shown_.back().startsWith("保存失败！"));
  // Nothing is left half written by the failed save.
  EXPECT_EQ(Count("Select Count(*) From ProgreHTWBGDetail"), 0);

  // A closed period's detail is only shown.
  TfmProgreHTWBGDetail closed;
  // The last argument marks the period as closed; the rows can be looked at, but saving and adding
  // are disabled.
  closed.Init("c1", "e1", 1, "变更一", "BG-1", true);
  EXPECT_FALSE(closed.cxButton1->isEnabled());
  EXPECT_FALSE(closed.actAddRow->isEnabled());
}

}  // namespace
}  // namespace progress_test
