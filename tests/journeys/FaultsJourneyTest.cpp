// Faults on the cost engineer's path, on a project with a contract, its bill and a progress period
// with figures: a full disk at the save, the program killed half-way through a save, and damaged
// exchange files at the progress window's imports. Each time the user is told, the project file
// keeps its last saved figures and the project opens again.
#include "app/contract/uContract.h"
#include "app/contract/uContractBillCommands.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uVisaLedgerExport.h"
#include "app/import/uImportJDGCLByXLS.h"
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uShellHooks.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"
#include "tests/journeys/FaultJourney.h"
#include "tests/journeys/JourneyFaultFiles.h"
#include "tests/support/FileSizeLimit.h"

#include <QPushButton>
#include <QFileInfo>

#include <memory>
#include <vector>


namespace {

using journey_faults::TContractBuilder;

const QString kProject = QStringLiteral("过程工程");

class FaultsJourney : public journey_faults::FaultJourney {
 protected:
  void CloseWindow() override { window_.reset(); }

  // The project of the journey, saved: contract c1 with its bill, period 1 with declared and
  // approved figures.
  void MakeSavedProject() {
    ASSERT_TRUE(CreateProject(kProject));
    builder_.AddContract("c1", 11);
    builder_.AddBill("c1");
    builder_.NewPeriod("c1", "第1期");
    items_ = progress::QuotedItemTable("c1");
    SetFigures(10, 9);
    ASSERT_TRUE(SaveCurrentProject(true));
    saved_ = FiguresInFile();
    ASSERT_FALSE(saved_.isEmpty());
  }
  void SetFigures(double declared, double approved) const {
    ExecProjectSQLEx(QStringLiteral("Update %1 Set SBL = :d, SBMoney = :d * YSHTDJ, SDL = :a Where ProID = 1").arg(items_),
                     {{"d", declared}, {"a", approved}});
  }
  // The period's figures row by row, as a text to compare.
  QString FiguresSql() const {
    return QStringLiteral("Select group_concat(Line, ';') From (Select GUIDA || '=' || Ifnull(SBL, '') || '/' || "
                          "Ifnull(SBMoney, '') || '/' || Ifnull(SDL, '') As Line From %1 Where ProID = 1 Order By GUIDA)")
        .arg(items_);
  }
  QString FiguresInFile() const { return filetest::ReadValue(ProjectFile(kProject), FiguresSql()).toString(); }
  QString FiguresOpen() const { return Scalar(FiguresSql()).toString(); }
  // The progress-payment window on the in-contract page of period 1, unit work c1U1.
  void OpenPeriodWindow() {
    window_ = std::make_unique<TfmProgressPayment>();
    window_->resize(1024, 600);
    window_->show();
    ASSERT_TRUE(window_->Sheets().qryTreeNavBar->Locate("GUIDA", builder_.PageNode("c1", 1, 1)));
    window_->OpenNavNode();
    ASSERT_TRUE(window_->Sheets().qryChildTreeHTN->Locate("GUIDA", builder_.UnitNode("c1", 1, "c1U1")));
    window_->ChildTreeViewAClick();
  }
  // Closes the project and opens it again from its file, as the user does.
  void Reopen() {
    window_.reset();
    CloseProject();
    ASSERT_EQ(OpenProject(kProject), kOpenedProjectFile);
    EXPECT_EQ(FiguresOpen(), saved_);
  }

  TContractBuilder builder_;
  std::unique_ptr<TfmProgressPayment> window_;
  QString items_;  // the contract's item table
};

TEST_F(FaultsJourney, AFullDiskAtTheSaveKeepsTheSavedProject) {
  MakeSavedProject();
  SetFigures(12, 11);
  {
    testsupport::FileSizeLimit full(QFileInfo(ProjectFile(kProject)).size() / 4);
    EXPECT_FALSE(SaveCurrentProject(true));
  }
  ASSERT_EQ(told_.size(), 1);
  EXPECT_TRUE(told_[0].startsWith("工程保存失败！")) << told_[0].toStdString();
  EXPECT_EQ(ProjectModified, 1) << "the edit is still to be saved";
  EXPECT_EQ(FiguresInFile(), saved_);
  EXPECT_NE(FiguresOpen(), saved_) << "the edit stays in the open project";
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
  Reopen();
}

// The child half of the next test: opens the project the parent made, edits it and saves it with a
// file size limit whose signal kills the process once the save has written part of the new file.
TEST_F(FaultsJourney, DISABLED_ChildKilledHalfWayThroughTheSave) {
  // Disabled, so that only the kill test runs it, with the folders of the project it made.
  TakeParentsFolders();
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenProject(kProject), kOpenedProjectFile);
  items_ = progress::QuotedItemTable("c1");
  SetFigures(20, 19);
  KillAtHalfTheProjectFile(ProjectFile(kProject));
  SaveCurrentProject(true);
  ADD_FAILURE() << "the save ran to its end";
}

TEST_F(FaultsJourney, AProgramKilledDuringTheSaveLeavesTheSavedProjectThatOpens) {
  MakeSavedProject();
  CloseProject();
  ASSERT_TRUE(ChildKilled("FaultsJourney.DISABLED_ChildKilledHalfWayThroughTheSave"));
  EXPECT_FALSE(Leftovers().isEmpty()) << "the save was cut short while writing its new file";
  EXPECT_EQ(FiguresInFile(), saved_);

  // The killed program's working copy and half-written file are in nobody's way.
  ASSERT_EQ(OpenProject(kProject), kOpenedProjectFile);
  EXPECT_EQ(FiguresOpen(), saved_);
  SetFigures(30, 29);
  ASSERT_TRUE(SaveCurrentProject(true));
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
  saved_ = FiguresInFile();
  EXPECT_EQ(saved_, FiguresOpen());
  Reopen();
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
}

// Damaged declared and approved files at the progress window's imports: the user is told, nothing
// is written, and what is saved afterwards is what was saved before.
TEST_F(FaultsJourney, DamagedExchangeFilesAtTheImportsChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  struct TImport {
    progress::TExchangeSide side;
    const char* file;
    QAction* TfmProgressPayment::*action;
  };
  const TImport imports[] = {{progress::TExchangeSide::Declared, "申报.JSZFS", &TfmProgressPayment::actImportSS},
                             {progress::TExchangeSide::Approved, "审定.JSZFD", &TfmProgressPayment::actImportSD}};
  OpenPeriodWindow();
  std::vector<QString> goodFiles;
  for (const TImport& import : imports) {
    const QString good = files.filePath(QString::fromUtf8(import.file));
    goodFiles.push_back(good);
    // The other party's file: other figures, so a damaged file that went in would show.
    SetFigures(50, 49);
    progress::WriteExchangeFile(good, progress::BuildExchangeJson(progress::ReadExchangePeriod(
                                                                      "c1", 1, builder_.PeriodNode("c1", 1)),
                                                                  import.side, progress::ExchangeDateTimer()));
    SetFigures(10, 9);
    for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Start)) {
      SCOPED_TRACE(damage.toStdString() + " " + import.file);
      told_.clear();
      chosenFile_ = path;
      (window_.get()->*import.action)->trigger();
      EXPECT_EQ(told_, QStringList{"导入失败"});
      EXPECT_EQ(FiguresOpen(), saved_);
    }
  }
  ASSERT_TRUE(SaveCurrentProject(true));
  EXPECT_EQ(FiguresInFile(), saved_);

  // The good files go in: the damage, not the way in, refused the others.
  for (size_t i = 0; i < goodFiles.size(); ++i) {
    told_.clear();
    chosenFile_ = goodFiles[i];
    (window_.get()->*imports[i].action)->trigger();
    EXPECT_EQ(told_, QStringList{"导入成功"}) << imports[i].file;
  }
  EXPECT_EQ(Scalar(QStringLiteral("Select count(*) From %1 Where ProID = 1 And (SBL <> 50 Or SDL <> 49)").arg(items_))
                .toInt(),
            0)
      << FiguresOpen().toStdString();
  Reopen();
}

// Damaged bill files at the period's quantity imports (a cost-data package, a pricing-project
// file): the user is told, no quantity changes, and the good file opens the matching wizard.
TEST_F(FaultsJourney, DamagedBillFilesAtTheQuantityImportsChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  struct TImport {
    const char* file;
    QAction* TfmProgressPayment::*action;
    QString told;
  };
  const TImport imports[] = {
      {"清单.CJZ", &TfmProgressPayment::actImportFromCJZ, QStringLiteral("文件格式错误。请导入正确的CJZ文件！")},
      {"计价.GCFX", &TfmProgressPayment::actImportFromGCFX, QStringLiteral("文件格式错误。请导入正确的计价文件！")}};
  const QString package = files.filePath(QString::fromUtf8(imports[0].file));
  journey_faults::WritePackage(files.filePath("package"), package);
  const QString pricing = files.filePath(QString::fromUtf8(imports[1].file));
  ASSERT_TRUE(journey_faults::WritePricingProject(files.filePath("pricing"), pricing));
  OpenPeriodWindow();
  for (const TImport& import : imports) {
    const QString good = files.filePath(QString::fromUtf8(import.file));
    for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Middle)) {
      SCOPED_TRACE(damage.toStdString() + " " + import.file);
      told_.clear();
      opened_.clear();
      chosenFile_ = path;
      (window_.get()->*import.action)->trigger();
      EXPECT_EQ(told_, QStringList{import.told});
      EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
      EXPECT_EQ(FiguresOpen(), saved_);
    }
    told_.clear();
    opened_.clear();
    chosenFile_ = good;
    (window_.get()->*import.action)->trigger();
    EXPECT_TRUE(told_.isEmpty()) << import.file << ": " << told_.join('\n').toStdString();
    EXPECT_EQ(opened_, QStringList{"TfmImportJDGCLForCJZ"}) << import.file;
  }
  ASSERT_TRUE(SaveCurrentProject(true));
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

// A damaged visa ledger file at the visa ledger's import: the import page says so and lists no
// record, and the visa's fee rows stay as saved.
TEST_F(FaultsJourney, DamagedVisaLedgerFilesAtTheImportChangeNothing) {
  MakeSavedProject();
  const QString section = "0000000000000001";
  ExecProjectSQLEx("Insert Into ContractFYTaiCustom (GUIDA, Name, TaiType, IsDel) Values ('C2', '签证', 2, 0)", {});
  ExecProjectSQLEx("Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, IsDel, SonCount, "
                   "ProLabel, TaiTypeLabel, FYTaiTypeGUID) Values ('T', '00000000', :d, 1, 4, '标段', '', 0, 1, '费用类别台账', "
                   "'费用类', ''), ('V1', :d, :v, 2, 2, '签证一', 'qz-1', 0, 0, '费用类别台账', '费用类', 'C2')",
                   {{"d", section}, {"v", section + "00000001"}});
  ExecProjectSQLEx("Insert Into ContractQZA (GUIDA, Code, Name, IsApply, IsDel) Values ('V1', 'qz-1', '签证一', 0, 0)", {});
  ExecProjectSQLEx("Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SDMoney, SSZJMethod, SDZJMethod, AutoID, "
                   "IsDel) Values ('V1-F1', 'V1', '人工', 1200, 1100, 1, 1, 1, 0)", {});
  ASSERT_TRUE(SaveCurrentProject(true));
  const QString feesSql = "Select group_concat(FYName || '=' || SSMoney || '/' || SDMoney, ';') From ContractQZB "
                          "Where IsDel >= 0";
  const QString fees = filetest::ReadValue(ProjectFile(kProject), feesSql).toString();
  ASSERT_EQ(fees, "人工=1200.0/1100.0");

  QTemporaryDir files;
  const QString good = files.filePath("签证.JSTZS");
  ASSERT_TRUE(visaexchange::ExportLedgers(good, 1, {}, {{"V1", QString()}}));
  EXPECT_EQ(told_, QStringList{"导出成功！"});
  int listed = -1;
  driveWindow_ = [&](QDialog& dialog) {
    auto& page = dynamic_cast<TfmContractQZIptEpt&>(dialog);
    page.btnBrowse->click();
    listed = page.kmtImport.RecordCount();
    return int(QDialog::Rejected);
  };
  for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Middle)) {
    SCOPED_TRACE(damage.toStdString());
    told_.clear();
    chosenFile_ = path;
    EXPECT_FALSE(ShowContractQZImport(nullptr, "导入送审数据", 2, 1));
    EXPECT_EQ(told_, QStringList{"此文件不是正确的【送审文件】！"});
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(Scalar(feesSql).toString(), fees);
  }
  // The good file lists its record.
  told_.clear();
  chosenFile_ = good;
  EXPECT_FALSE(ShowContractQZImport(nullptr, "导入送审数据", 2, 1));
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_EQ(listed, 1);

  ASSERT_TRUE(SaveCurrentProject(true));
  EXPECT_EQ(filetest::ReadValue(ProjectFile(kProject), feesSql).toString(), fees);
  Reopen();
}

// A damaged workbook at the period's workbook import: the wizard says so and holds no workbook,
// and no quantity changes; the good workbook opens in it.
TEST_F(FaultsJourney, DamagedWorkbooksAtTheQuantityImportChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  const QString good = journey_faults::WriteQuantityBook(files.filePath("申报.xls"));
  OpenPeriodWindow();
  bool opened = false;
  driveWindow_ = [&](QDialog& dialog) {
    auto& wizard = dynamic_cast<TfmImportJDGCLByXLS&>(dialog);
    const QString unit = builder_.UnitNode("c1", 1, "c1U1");
    const QString unitKey =
        Scalar(QStringLiteral("Select GUIDC From ProgreChildTree Where GUIDA = :u"), {{"u", unit}}).toString();
    wizard.TreeUnitsSel->FindNodeByKey(unitKey).SetCheckState(Qt::Checked);
    wizard.plNextClick();
    wizard.TreeUnits->SetFocusedNode(wizard.TreeUnits->FindNodeByKey(unitKey));
    EXPECT_TRUE(wizard.CurSelUnit());
    wizard.OpenExcelClick();
    opened = wizard.CurExcelBook() != nullptr;
    return int(QDialog::Rejected);
  };
  for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Start)) {
    SCOPED_TRACE(damage.toStdString());
    told_.clear();
    opened = true;
    chosenFile_ = path;
    window_->actImportFromExcel->trigger();
    ASSERT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
    EXPECT_TRUE(told_[0].startsWith("读取Excel文件失败：" + path)) << told_[0].toStdString();
    EXPECT_FALSE(opened);
    EXPECT_EQ(FiguresOpen(), saved_);
  }
  told_.clear();
  chosenFile_ = good;
  window_->actImportFromExcel->trigger();
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_TRUE(opened);
  ASSERT_TRUE(SaveCurrentProject(true));
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

// A damaged cost-data package and pricing-project file at the ledger's bill import: the user is
// told, the contract keeps no bill, and the good package opens the bill window.
TEST_F(FaultsJourney, DamagedBillFilesAtTheLedgersBillImportChangeNothing) {
  MakeSavedProject();
  ledgertest::AddLedgerRow("S", "00000000", "00000002", 4, "二标段");
  ledgertest::AddLedgerRow("A", "00000002", "0000000200000001", 1, "土建合同", "HT-1");
  ASSERT_TRUE(EnsureContractModuleRoots("A"));
  ASSERT_TRUE(SaveCurrentProject(true));
  const QString billSql = "Select Count(*) || '/' || Ifnull(Max(IsHTQD), '') From ContractHT Where GUIDA = 'A' And "
                          "IsDel >= 0 And (Select Count(*) From CJZDWFBFX Where GUIDD = 'A' And IsDel = 0) = 0";
  const QString bill = filetest::ReadValue(ProjectFile(kProject), billSql).toString();
  ASSERT_EQ(bill, "1/") << "the contract has no bill";

  QTemporaryDir files;
  const QString package = files.filePath("合同清单.CJZ");
  journey_faults::WritePackage(files.filePath("package"), package);
  const QString pricing = files.filePath("合同清单.GCFX");
  ASSERT_TRUE(journey_faults::WritePricingProject(files.filePath("pricing"), pricing));
  auto ledger = std::make_unique<TfmContract>();
  ledger->resize(1200, 640);
  ledger->show();
  ASSERT_TRUE(ledger->qryTaiList->Locate("GUIDA", "A"));
  ledger->gdTaiList->SetFocusedNode(ledger->gdTaiList->FindNodeByKey("0000000200000001"));
  ledger->ShowCurrentLedger();
  for (const auto& [good, told] : {std::pair{package, QStringLiteral("文件格式错误。请导入正确的CJZ文件！")},
                                   std::pair{pricing, QStringLiteral("文件格式错误。请导入正确的计价文件！")}}) {
    for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Middle)) {
      SCOPED_TRACE(damage.toStdString() + " " + QFileInfo(good).fileName().toStdString());
      told_.clear();
      opened_.clear();
      chosenFile_ = path;
      ledger->FBillCommands->actHTQDImportExecute();
      EXPECT_EQ(told_, QStringList{told});
      EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
      EXPECT_EQ(Scalar(billSql).toString(), bill);
    }
  }
  told_.clear();
  opened_.clear();
  chosenFile_ = package;
  ledger->FBillCommands->actHTQDImportExecute();
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_FALSE(opened_.isEmpty()) << "the good package opens the bill window";
  EXPECT_EQ(Scalar(billSql).toString(), bill) << "closed without a choice";
  ledger.reset();
  ASSERT_TRUE(SaveCurrentProject(true));
  EXPECT_EQ(filetest::ReadValue(ProjectFile(kProject), billSql).toString(), bill);
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

}  // namespace
