// The owner's review: the contractor's declared file of a period goes into the owner's copy of the
// project, the owner approves, and the approved file comes back into the contractor's project,
// through the progress window's exchange commands with the file dialogs answered.
#include "JourneyProject.h"
#include "app/tools/uFileUtils.h"
#include "tests/platform/rtl/QStringPrinter.h"

namespace journey {
namespace {

class OwnerReview : public JourneyProject {
 protected:
  // The figures of the contract's items of a period: declared, approved, and the bill's.
  static TRowFigures ItemFigures(const QString& contract, int period, const char* columns) {
    return Figures(QStringLiteral("Select GUIDA, %2 From %1 Where IsDel >= 0 And Period = :p")
                       .arg(progress::QuotedItemTable(contract), QLatin1String(columns)),
                   {{"p", period}});
  }
  // An exchange command of the window with its file dialog answered; the messages it showed.
  QString Exchange(QAction* command, const QString& file) {
    shown_.clear();
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Files({file}));
    command->trigger();
    EXPECT_EQ(hook.PendingAnswers(), 0);
    return ShownTexts();
  }
};

TEST_F(OwnerReview, TheApprovedFileBringsTheOwnersFiguresBackAndChangesNothingElse) {
  NewProjectThroughDialog(QStringLiteral("承包方"));
  const QString contract = NewContract(QStringLiteral("HT-002"), QStringLiteral("安装工程合同"));
  ImportBill(contract, PackageFile(QStringLiteral("安装清单"), 2, 30));
  const QStringList units = Units(contract);
  ASSERT_EQ(units.size(), 2);
  ChooseForProgress(contract);
  AddPeriod(contract, QStringLiteral("第1期"));
  OpenUnit(contract, 1, units[0]);
  for (const QString& key : ShownItems().mid(0, 5)) Type(key, "SBL", QStringLiteral("3"));
  SaveAll();
  AddPeriod(contract, QStringLiteral("第2期"));
  SaveAll();
  // The owner's copy of the project as it stands before period 2 is declared: its file and annex
  // folder.
  ASSERT_TRUE(QFile::copy(ProjectFile(QStringLiteral("承包方")), ProjectFile(QStringLiteral("发包方"))));
  ASSERT_TRUE(CopyFolderShell(ExtSavePathDef + QStringLiteral("承包方_附件"), ExtSavePathDef + QStringLiteral("发包方_附件")));

  for (const QString& unit : units) {
    OpenUnit(contract, 2, unit);
    const QStringList keys = ShownItems();
    for (int i = 0; i < 12; ++i) Type(keys[i], "SBL", QString::number(i + 1));
  }
  SaveAll();
  const QString declaredFile = scratch_.filePath(QStringLiteral("第2期.JSZFS"));
  OpenUnit(contract, 2, units[0]);
  EXPECT_EQ(Exchange(Progress().actExportSS, declaredFile), QStringLiteral("导出完成"));
  const TRowFigures declared = ItemFigures(contract, 2, "SBL, SBMoney");
  const TRowFigures contractorBefore = ItemFigures(contract, 2, "SBL, SBMoney, YSHTGCL, YSHTDJ, YSHTHJ, UpLJL, UpLJMoney");

  // The owner takes the declared figures in and approves most of them, one item less.
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("发包方"));
  EXPECT_NE(ItemFigures(contract, 2, "SBL, SBMoney"), declared) << "the copy was made before the declaration";
  OpenUnit(contract, 2, units[0]);
  EXPECT_EQ(Exchange(Progress().actImportSS, declaredFile), QStringLiteral("导入成功"));
  EXPECT_EQ(Differences(declared, ItemFigures(contract, 2, "SBL, SBMoney")), "");
  for (const QString& unit : units) {
    OpenUnit(contract, 2, unit);
    const QStringList keys = ShownItems();
    for (int i = 0; i < 12; ++i) Type(keys[i], "SDL", QString::number(i == 0 ? 0.5 : i));
  }
  SaveAll();
  const TRowFigures approved = ItemFigures(contract, 2, "SDL, SDHJ");
  EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1 Where IsDel >= 0 And Period = 2 And ProID = 1 And SDL > 0")
                       .arg(progress::QuotedItemTable(contract)))
                .toInt(),
            24);
  const QString approvedFile = scratch_.filePath(QStringLiteral("第2期.JSZFD"));
  OpenUnit(contract, 2, units[0]);
  EXPECT_EQ(Exchange(Progress().actExportSD, approvedFile), QStringLiteral("导出完成"));

  // Back in the contractor's project: the approved columns are the owner's, the rest as it was.
  CloseThroughSwitch();
  OpenThroughDialog(QStringLiteral("承包方"));
  OpenUnit(contract, 2, units[1]);
  EXPECT_EQ(Exchange(Progress().actImportSD, approvedFile), QStringLiteral("导入成功"));
  SaveAll();
  EXPECT_EQ(Differences(approved, ItemFigures(contract, 2, "SDL, SDHJ")), "");
  EXPECT_EQ(Differences(contractorBefore,
                        ItemFigures(contract, 2, "SBL, SBMoney, YSHTGCL, YSHTDJ, YSHTHJ, UpLJL, UpLJMoney")),
            "");
  // The shown unit work's grid shows the approved figures.
  db::Query& shown = *Progress().Sheets().qryHTNFBFX;
  int approvedRows = 0;
  for (int row = 0; row < shown.RecordCount(); ++row)
    if (shown.RowValue(row, shown.FieldIndex("ProID")).toInt() == 1 && shown.RowValue(row, shown.FieldIndex("SDL")).toDouble() > 0)
      ++approvedRows;
  EXPECT_EQ(approvedRows, 12);
}

}  // namespace
}  // namespace journey
