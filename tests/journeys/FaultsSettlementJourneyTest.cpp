// Faults on the way to the settlement, on a project whose contract has its settlement opened (the
// settlement window's first opening copied the bill) and settled figures saved: a full disk at the
// save, the program killed half-way through a save, and damaged files at each of the settlement
// window's imports that read a file. Each time the user is told, the settled figures on disk stay
// as last saved and the project opens again.
#include "app/import/uImportJDGCLByXLS.h"
#include "app/import/uImportXLS.h"
#include "app/import/uXLSImport.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uShellHooks.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/settlement/SettleTestProject.h"
#include "tests/app/tools/ProjectFilesTestUtil.h"
#include "tests/journeys/FaultJourney.h"
#include "tests/journeys/JourneyFaultFiles.h"
#include "tests/support/FileSizeLimit.h"

#include <QFileInfo>
#include <QPushButton>

#include <memory>


namespace {

const QString kProject = QStringLiteral("结算工程");
// Where the child dies: "commit" while the save writes the edits into the working database,
// "file" while it writes the new project file.
const char* const kKillVariable = "QV_JOURNEY_SETTLEMENT_KILL_AT";

// The settlement tests' contract and bill builders, used on whatever project is open.
struct TSettlementBuilder : settle_test::SettleProject {
  void TestBody() override {}
  using SettleProject::AddSettlementBill;
  using SettleProject::AddSettlementContract;
  using SettleProject::Node;
  using SettleProject::RecalculateSettlement;
  using SettleProject::UseImportedTreeRoots;
};

class FaultsSettlementJourney : public journey_faults::FaultJourney {
 protected:
  void CloseWindow() override { window_.reset(); }

  // The project of the journey, saved: contract c1 with its bill, its settlement opened in the
  // settlement window and the settled quantity of item c1U1i1 typed there.
  void MakeSavedProject() {
    ASSERT_TRUE(CreateProject(kProject));
    builder_.AddSettlementContract("c1", 11);
    builder_.AddSettlementBill("c1");
    TSettlementBuilder::UseImportedTreeRoots();
    ASSERT_TRUE(SaveCurrentProject(true));
    ASSERT_EQ(Scalar("Select Count(*) From FinishWork_JSFBFX Where GUIDE = 'c1'").toInt(), 0);
    OpenSettlement();
    ASSERT_GT(Scalar("Select Count(*) From FinishWork_JSFBFX Where GUIDE = 'c1'").toInt(), 0)
        << "the first opening copies the bill";
    // The test bill's fee rows all read "F1"; the unit's fee summary as a priced bill has it:
    // itemised works, 3% on them, the unit-price measures, the total.
    ExecProjectSQLEx("Update FinishWork_JSHYHZ Set JSGS = Case Code When 'F1' Then '分部分项清单合计' When 'F5' Then "
                     "'F1*费率' When 'F_' Then '单价措施费合计' When 'F9' Then 'F1+F5+F_' Else '0' End, FL = Case Code "
                     "When 'F5' Then 3 Else 0 End Where GUIDE = 'c1'",
                     {});
    window_.reset();
    OpenSettlement();
    TypeSettled("c1U1i1", "130");
    ASSERT_TRUE(SaveAll());
    saved_ = FiguresInFile();
    ASSERT_TRUE(saved_.contains("c1U1i1=130.0/")) << saved_.toStdString();
  }
  // The settlement window on the bill node of c1, unit work c1U1, as the user clicks them.
  void OpenSettlement() {
    window_ = std::make_unique<TfmFinishWorkMain>();
    window_->resize(1024, 700);
    window_->show();
    window_->LoadNavTree();
    ASSERT_TRUE(window_->qryTreeNavBar->Locate("GUIDA", TSettlementBuilder::Node("c1", settlement::nkBill)));
    window_->ShowCurrentNavNode();
    ASSERT_TRUE(window_->qryChildTreeA->Locate("GUIDC", "c1U1"));
    window_->ChildTreeViewAClick();
  }
  // A settled quantity typed into the itemised works' row, as the grid's editor hands it over.
  void TypeSettled(const QString& item, const QString& text) {
    db::Query& items = *window_->qryJSFBFX;
    ASSERT_TRUE(items.Locate("GUIDC", item)) << item.toStdString();
    items.Edit();
    items.FieldByName("JSGCL").SetText(text);
    items.CheckBrowseMode();
  }
  double Shown(const QString& item, const char* field) const {
    db::Query& items = *window_->qryJSFBFX;
    return items.Locate("GUIDC", item) ? items.FieldByName(field).AsFloat() : -1;
  }
  // The main window's save: the window's rows, then the project file.
  bool SaveAll() { return (!window_ || window_->SaveDataLists()) && SaveCurrentProject(true); }

  // The settled figures of the contract row by row, as a text to compare.
  static QString FiguresSql() {
    return QStringLiteral(
        "Select group_concat(Line, ';') From (Select Line From (Select GUIDA || '=' || Ifnull(JSGCL, '') || '/' || "
        "Ifnull(JSHJ, '') || '/' || Ifnull(FXWZHDJ, '') As Line, GUIDA From FinishWork_JSFBFX Where GUIDE = 'c1' And "
        "IsDel >= 0 Union All Select GUIDA || '=' || Ifnull(JSGCL, '') || '/' || Ifnull(JSMoney, '') As Line, GUIDA "
        "From FinishWork_JSCSXM Where GUIDE = 'c1' And IsDel >= 0) Order By GUIDA)");
  }
  QString FiguresInFile() const { return filetest::ReadValue(ProjectFile(kProject), FiguresSql()).toString(); }
  static QString FiguresOpen() { return Scalar(FiguresSql()).toString(); }
  // Closes the project and opens it again from its file; the settlement shows what was saved.
  void Reopen() {
    window_.reset();
    CloseProject();
    ASSERT_EQ(OpenProject(kProject), kOpenedProjectFile);
    EXPECT_EQ(FiguresOpen(), saved_);
    OpenSettlement();
    EXPECT_EQ(Shown("c1U1i1", "JSGCL"), Scalar("Select JSGCL From FinishWork_JSFBFX Where GUIDC = 'c1U1i1'").toDouble());
  }

  TSettlementBuilder builder_;
  std::unique_ptr<TfmFinishWorkMain> window_;
};

// The disk fills while the window's settled quantity is written into the project's working
// database (the window's own save), or, with it written, at the commit of the project's save.
TEST_F(FaultsSettlementJourney, AFullDiskAtTheSaveKeepsTheSavedSettlement) {
  for (const bool windowRowsWritten : {false, true}) {
    SCOPED_TRACE(windowRowsWritten ? "at the project's commit" : "at the window's rows");
    MakeSavedProject();
    told_.clear();
    TypeSettled("c1U1i1", "140");
    if (windowRowsWritten) {
      ASSERT_TRUE(window_->SaveDataLists());
    }
    {
      testsupport::FileSizeLimit full(QFileInfo(ProjectFile(kProject)).size() / 4);
      EXPECT_FALSE(SaveAll());
    }
    ASSERT_FALSE(told_.isEmpty());
    if (windowRowsWritten) {
      // A commit whose undoing could not be written either leaves its journal, which is told too.
      EXPECT_EQ(told_[0], "当前工程保存失败！");
      EXPECT_TRUE(FiguresOpen().contains("c1U1i1=140.0/")) << FiguresOpen().toStdString();
    } else {
      EXPECT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
      EXPECT_TRUE(told_[0].startsWith("保存数据出错！")) << told_[0].toStdString();
      EXPECT_EQ(FiguresOpen(), saved_) << "the window's rows were not written";
    }
    EXPECT_EQ(ProjectModified, 1) << "the edit is still to be saved";
    EXPECT_EQ(FiguresInFile(), saved_);
    EXPECT_EQ(Shown("c1U1i1", "JSGCL"), 140) << "the window keeps the edit";
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    // With room again the same save writes the edit.
    told_.clear();
    EXPECT_TRUE(SaveAll());
    EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
    saved_ = FiguresInFile();
    EXPECT_TRUE(saved_.contains("c1U1i1=140.0/")) << saved_.toStdString();
    Reopen();
    window_.reset();
    CloseProject();
    ASSERT_TRUE(QFile::remove(ProjectFile(kProject)));
  }
}

// The child half of the next test: opens the project the parent made, edits the settlement in its
// window and saves it as the main window does, with a file size limit whose signal kills the
// process half-way: in the commit of the edits to the working database, or once the edits are in
// and the save has written part of the new project file.
TEST_F(FaultsSettlementJourney, DISABLED_ChildKilledHalfWayThroughTheSave) {
  // Disabled, so that only the kill test runs it, with the folders of the project it made.
  TakeParentsFolders();
  if (HasFatalFailure()) return;
  const bool inTheFile = qEnvironmentVariable(kKillVariable) == "file";
  ASSERT_EQ(OpenProject(kProject), kOpenedProjectFile);
  OpenSettlement();
  TypeSettled("c1U1i1", "150");
  ASSERT_TRUE(window_->SaveDataLists());
  if (inTheFile) {
    ASSERT_TRUE(SaveAllData());
  }
  KillAtHalfTheProjectFile(ProjectFile(kProject));
  if (inTheFile)
    SaveProject(ProjectName, 1);
  else
    SaveCurrentProject(true);
  ADD_FAILURE() << "the save ran to its end";
}

TEST_F(FaultsSettlementJourney, AProgramKilledDuringTheSaveLeavesTheSavedSettlementThatOpens) {
  MakeSavedProject();
  window_.reset();
  CloseProject();
  int edit = 140;
  for (const char* at : {"commit", "file"}) {
    SCOPED_TRACE(at);
    qputenv(kKillVariable, at);
    ASSERT_TRUE(ChildKilled("FaultsSettlementJourney.DISABLED_ChildKilledHalfWayThroughTheSave"));
    qunsetenv(kKillVariable);
    if (QByteArray(at) == "file") {
      EXPECT_FALSE(Leftovers().isEmpty()) << "the save was cut short writing its new file";
    }
    EXPECT_EQ(FiguresInFile(), saved_);

    // The killed program's working copy and any half-written file are in nobody's way.
    ASSERT_EQ(OpenProject(kProject), kOpenedProjectFile);
    EXPECT_EQ(FiguresOpen(), saved_);
    OpenSettlement();
    EXPECT_EQ(Shown("c1U1i1", "JSGCL"), edit - 10);
    TypeSettled("c1U1i1", QString::number(edit));
    ASSERT_TRUE(SaveAll());
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    saved_ = FiguresInFile();
    EXPECT_TRUE(saved_.contains(QStringLiteral("c1U1i1=%1.0/").arg(edit))) << saved_.toStdString();
    EXPECT_EQ(saved_, FiguresOpen());
    Reopen();
    window_.reset();
    CloseProject();
    edit += 10;
  }
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
}

// Damaged bill files at "从CJZ导入" and "从GCFX导入" (a cost-data package, a pricing-project file):
// the user is told, no settled figure changes, and the good file opens the matching wizard.
TEST_F(FaultsSettlementJourney, DamagedBillFilesAtTheSettledQuantityImportsChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  const QString package = files.filePath("结算.CJZ");
  journey_faults::WritePackage(files.filePath("package"), package);
  const QString pricing = files.filePath("结算.GCFX");
  ASSERT_TRUE(journey_faults::WritePricingProject(files.filePath("pricing"), pricing));
  struct TImport {
    QString good;
    QAction* TfmFinishWorkMain::*action;
    QString told;
  };
  const TImport imports[] = {
      {package, &TfmFinishWorkMain::actImportFromCJZ, QStringLiteral("文件格式错误。请导入正确的CJZ文件！")},
      {pricing, &TfmFinishWorkMain::actImportFromGCFX, QStringLiteral("文件格式错误。请导入正确的计价文件！")}};
  for (const TImport& import : imports) {
    for (const auto& [damage, path] : journey_faults::DamagedCopies(import.good, journey_faults::TFlipAt::Middle)) {
      SCOPED_TRACE(damage.toStdString() + " " + QFileInfo(import.good).fileName().toStdString());
      told_.clear();
      opened_.clear();
      chosenFile_ = path;
      (window_.get()->*import.action)->trigger();
      EXPECT_EQ(told_, QStringList{import.told});
      EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
      EXPECT_EQ(FiguresOpen(), saved_);
      EXPECT_EQ(Shown("c1U1i1", "JSGCL"), 130);
    }
    told_.clear();
    opened_.clear();
    chosenFile_ = import.good;
    (window_.get()->*import.action)->trigger();
    EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
    EXPECT_EQ(opened_, QStringList{"TfmImportJDGCLForCJZ"}) << QFileInfo(import.good).fileName().toStdString();
  }
  ASSERT_TRUE(SaveAll());
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

// A damaged workbook at "从EXCEL导入": the wizard says so and holds no workbook, no settled figure
// changes; the good workbook opens in it.
TEST_F(FaultsSettlementJourney, DamagedWorkbooksAtTheSettledQuantityWizardChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  const QString good = journey_faults::WriteQuantityBook(files.filePath("结算.xls"));
  bool opened = false;
  driveWindow_ = [&](QDialog& dialog) {
    auto& wizard = dynamic_cast<TfmImportJDGCLByXLS&>(dialog);
    wizard.TreeUnitsSel->FindNodeByKey("c1U1").SetCheckState(Qt::Checked);
    wizard.plNextClick();
    wizard.TreeUnits->SetFocusedNode(wizard.TreeUnits->FindNodeByKey("c1U1"));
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
    window_->actImportFromEXCEL->trigger();
    ASSERT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
    EXPECT_TRUE(told_[0].startsWith("读取Excel文件失败：" + path)) << told_[0].toStdString();
    EXPECT_FALSE(opened);
    EXPECT_EQ(FiguresOpen(), saved_);
  }
  told_.clear();
  chosenFile_ = good;
  window_->actImportFromEXCEL->trigger();
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_TRUE(opened);
  ASSERT_TRUE(SaveAll());
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

// Damaged workbooks at the bill sheet's column imports beside the window ("导入结算工程量",
// "导入结算单价"): the import window says so and takes nothing; the good workbook's column goes
// into the settled rows.
TEST_F(FaultsSettlementJourney, DamagedWorkbooksAtTheColumnImportsChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  struct TImport {
    const char* column;
    QAction* TfmFinishWorkMain::*action;
    const char* field;
    double value;
  };
  const TImport imports[] = {{"结算工程量", &TfmFinishWorkMain::actImportJieSGCL, "JSGCL", 125},
                             {"风险外综合单价", &TfmFinishWorkMain::actImportJieSPrice, "FXWZHDJ", 22}};
  for (const TImport& import : imports) {
    using import_test::N;
    using import_test::T;
    const QString good = import_test::WriteBook(
        files.filePath(QString::fromUtf8(import.column) + ".xls"),
        {{"分部分项",
          {{T("项目编码"), T("项目名称"), T("计量单位"), T(import.column)},
           {T("010101001"), T("挖土方"), T("m3"), N(import.value)}},
          0, 0}});
    (window_.get()->*import.action)->trigger();
    TfmXLSImport* form = PriceImportForm();
    ASSERT_TRUE(form->isVisible()) << import.column;
    const QString before = FiguresOpen();
    const double shown = Shown("c1U1i1", import.field);
    for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Start)) {
      SCOPED_TRACE(damage.toStdString() + " " + import.column);
      told_.clear();
      chosenFile_ = path;
      form->btnOpen->click();
      ASSERT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
      EXPECT_TRUE(told_[0].startsWith("读取Excel文件失败：" + path)) << told_[0].toStdString();
      EXPECT_EQ(form->Option->SheetCount(), 0);
      told_.clear();
      form->btnAutoImport->click();
      EXPECT_EQ(told_, QStringList{"未匹配任何列"}) << "no workbook, no columns";
      EXPECT_EQ(FiguresOpen(), before);
      EXPECT_EQ(Shown("c1U1i1", import.field), shown);
    }
    // The good workbook: its headings matched to the sheet's captions, its column taken.
    told_.clear();
    chosenFile_ = good;
    form->btnOpen->click();
    form->btnAutoImport->click();
    EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
    EXPECT_EQ(Shown("c1U1i1", import.field), import.value) << import.column;
    form->close();
  }
  ASSERT_TRUE(SaveAll());
  saved_ = FiguresInFile();
  EXPECT_TRUE(saved_.contains("c1U1i1=125.0/")) << saved_.toStdString();
  EXPECT_TRUE(saved_.contains("c1U1i1=125.0/2550.0/22.0")) << "25 of 125 beyond the risk range at 22: " << saved_.toStdString();
  Reopen();
}

// Damaged workbooks at the main menu's "导入结算工程量" on the bill sheet (rows updated by code and
// name): the user is told and no row changes; the good workbook's quantities go in.
TEST_F(FaultsSettlementJourney, DamagedWorkbooksAtTheMenusSheetImportChangeNothing) {
  MakeSavedProject();
  QTemporaryDir files;
  using import_test::N;
  using import_test::T;
  const QString good = import_test::WriteBook(files.filePath("结算工程量.xls"),
                                              {{"分部分项",
                                                {{T("项目编码"), T("项目名称"), T("计量单位"), T("结算工程量")},
                                                 {T("010101001"), T("挖土方"), T("m3"), N(135)}},
                                                0, 0}});
  driveWindow_ = [&](QDialog& dialog) {
    auto& sheet = dynamic_cast<TfmImportXLS&>(dialog);
    // Code and name find their columns by the sheet's captions; the quantity's is chosen.
    EXPECT_TRUE(sheet.kmtField.Locate("Name", "JSGCL"));
    sheet.kmtFieldSSColSetText("第4列");
    sheet.cxButton2Click();  // the heading row marked as no data, and taken out
    sheet.actDelExecute();
    sheet.btnOK->click();
    return sheet.result();
  };
  for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Start)) {
    SCOPED_TRACE(damage.toStdString());
    told_.clear();
    opened_.clear();
    chosenFile_ = path;
    SendMsg(window_->Handle(), WM_CMD_ImportJieSGCL);
    ASSERT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
    EXPECT_TRUE(told_[0].startsWith("读取Excel文件失败：" + path)) << told_[0].toStdString();
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
    EXPECT_EQ(FiguresOpen(), saved_);
    EXPECT_EQ(Shown("c1U1i1", "JSGCL"), 130);
  }
  told_.clear();
  opened_.clear();
  chosenFile_ = good;
  SendMsg(window_->Handle(), WM_CMD_ImportJieSGCL);
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_EQ(opened_, QStringList{"TfmImportXLS"});
  EXPECT_EQ(Shown("c1U1i1", "JSGCL"), 135);
  ASSERT_TRUE(SaveAll());
  saved_ = FiguresInFile();
  EXPECT_TRUE(saved_.contains("c1U1i1=135.0/")) << saved_.toStdString();
  Reopen();
}

// A damaged recomposed pricing file at "选择综合单价重组工程文件": the user is told and no price
// changes; the good file (no bill item to pair) is read and the contract recalculated, as after
// the project-wide recalculation.
TEST_F(FaultsSettlementJourney, DamagedRecomposedFilesChangeNothing) {
  MakeSavedProject();
  // The recalculation moves no figure of the rows the window priced; it prices the measures of the
  // unit never opened ("安全文明施工" settles quantity 1 by its method), as the window does at the
  // first edit there, and gives the items never settled (0, below their band) their default
  // beyond-risk price, the contract price, as the window shows it for a settled 0. The file's
  // figures are therefore taken after it.
  QString priced = saved_;
  priced.replace("c1U2z2=0.0/0.0;", "c1U2z2=1.0/0.0;");
  for (const char* item : {"c1U1i2", "c1U2i1", "c1U2i2"})
    priced.replace(QString("%1=0.0/0.0/0.0;").arg(item), QString("%1=0.0/0.0/20.0;").arg(item));
  ASSERT_NE(priced, saved_);
  TSettlementBuilder::RecalculateSettlement("c1");
  EXPECT_EQ(FiguresOpen(), priced);
  window_.reset();
  OpenSettlement();
  ASSERT_TRUE(SaveAll());
  saved_ = FiguresInFile();
  ASSERT_EQ(saved_, priced);
  QTemporaryDir files;
  const QString good = files.filePath("重组.GCFX");
  ASSERT_TRUE(journey_faults::WritePricingProject(files.filePath("pricing"), good));
  for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Middle)) {
    SCOPED_TRACE(damage.toStdString());
    told_.clear();
    opened_.clear();
    chosenFile_ = path;
    window_->actSelCLCZFile->trigger();
    EXPECT_EQ(told_, QStringList{"文件格式错误。请导入正确的计价文件！"});
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
    EXPECT_EQ(FiguresOpen(), saved_);
  }
  told_.clear();
  opened_.clear();
  chosenFile_ = good;
  window_->actSelCLCZFile->trigger();
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
  EXPECT_EQ(FiguresOpen(), saved_);
  ASSERT_TRUE(SaveAll());
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

// Damaged workbooks at the adjustments' stage imports: the labour's "导入工程量", the materials'
// "导入阶段工程量" beside the sheet, and the main menu's "导入阶段工程量" (message 2070): the user is
// told and no labour or material figure changes; the good workbook is read.
TEST_F(FaultsSettlementJourney, DamagedWorkbooksAtTheStageImportsChangeNothing) {
  MakeSavedProject();
  const QString stagesSql = QStringLiteral(
      "Select Count(*) || ':' || Ifnull(group_concat(Line, ';'), '') From (Select GUIDA || '=' || Ifnull(ZBSL, '') || "
      "'/' || Ifnull(JCHJ, '') As Line From FinishWork_RGFTC Where GUIDE = 'c1' Union All Select GUIDA || '=' || "
      "Ifnull(ZBSL, '') || '/' || Ifnull(JPrice, '') || '/' || Ifnull(CGPrice, '') From FinishWork_CLTC Where GUIDE = "
      "'c1' Order By 1)");
  QTemporaryDir files;
  using import_test::N;
  using import_test::T;
  const QString good =
      import_test::WriteBook(files.filePath("阶段.xls"), {{"阶段", {{T("编码"), T("名称"), T("单位"), T("工程量")},
                                                                   {T("010101001"), T("挖土方"), T("m3"), N(40)}},
                                                           0, 0}});
  const auto open = [this](int kind) {
    ASSERT_TRUE(window_->qryTreeNavBar->Locate("GUIDA", TSettlementBuilder::Node("c1", kind)));
    window_->ShowCurrentNavNode();
  };
  // A material of the class with one stage (the adjustment's rows as its chooser writes them).
  open(settlement::nkMaterial);
  const QString classRow =
      Scalar("Select GUIDA From FinishWork_ChildTree Where GUIDE = 'c1' And IsType = 6 And IsDel = 7").toString();
  ASSERT_FALSE(classRow.isEmpty());
  ExecProjectSQLEx("Insert Into FinishWork_CLTC (GUIDA, GUIDB, GUIDD, GUIDE, IsType, Code, Name, GGXH, Unit, DataID, "
                   "Parent, TBDJ, JPrice, UpFXXS, DownFXXS, JSGS, IsDel) Values ('mat', :b, '', 'c1', 0, 'C001', '钢筋', "
                   "'HRB400', 't', '00000001', '00000000', 0, 0, 0, 0, '按风险系数计算', 0), ('st1', :b, 'mat', 'c1', 1, "
                   "'', '', '', '', '0000000100000001', '00000001', 100, 110, 5, 5, '按风险系数计算', 0)",
                   {{"b", classRow}});
  // Labour: unit project c1U1 chosen and focused.
  open(settlement::nkLabour);
  ASSERT_TRUE(window_->qryChildTreeB->Locate("GUIDC", "c1U1"));
  window_->ChildTreeViewBClick();
  window_->gdRGFTree->SetFocusedNode(window_->gdRGFTree->FindNodeByKey("c1U1"));
  ASSERT_TRUE(window_->qryRGFTC->Active());
  const QString stages = Scalar(stagesSql).toString();
  struct TStep {
    const char* what;
    std::function<void()> choose;
    std::function<void()> run;  // the command
    TfmXLSImport* (*form)();
  };
  const TStep steps[] = {
      {"labour", [] {}, [this] { window_->actImportJieDGCL->trigger(); }, &TemplateImportForm},
      {"materials",
       [&] {
         open(settlement::nkMaterial);
         ASSERT_TRUE(window_->qryChildTreeC->Locate("GUIDA", classRow));
         window_->LoadCLTC();
         ASSERT_EQ(window_->qryCLTC->RecordCount(), 2);
       },
       // What "导入阶段工程量" runs, called as it is: the ribbon's material bar stays off on this class row.
       [this] { window_->ImportMaterialColumn("ZBSL"); }, &ClassImportForm}};
  for (const TStep& step : steps) {
    step.choose();
    step.run();
    TfmXLSImport* form = step.form();
    ASSERT_TRUE(form->isVisible()) << step.what;
    for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Start)) {
      SCOPED_TRACE(damage.toStdString() + " " + step.what);
      told_.clear();
      chosenFile_ = path;
      form->btnOpen->click();
      ASSERT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
      EXPECT_TRUE(told_[0].startsWith("读取Excel文件失败：" + path)) << told_[0].toStdString();
      EXPECT_EQ(form->Option->SheetCount(), 0);
      EXPECT_EQ(Scalar(stagesSql).toString(), stages);
    }
    told_.clear();
    chosenFile_ = good;
    form->btnOpen->click();
    EXPECT_TRUE(told_.isEmpty()) << step.what << ": " << told_.join('\n').toStdString();
    EXPECT_EQ(form->Option->SheetCount(), 1) << step.what;
    form->close();
  }
  // The menu's import of the material rows by code and name.
  for (const auto& [damage, path] : journey_faults::DamagedCopies(good, journey_faults::TFlipAt::Start)) {
    SCOPED_TRACE(damage.toStdString() + " menu");
    told_.clear();
    opened_.clear();
    chosenFile_ = path;
    SendMsg(window_->Handle(), WM_CMD_JGJSCLTCInGCL);
    ASSERT_EQ(told_.size(), 1) << told_.join('\n').toStdString();
    EXPECT_TRUE(told_[0].startsWith("读取Excel文件失败：" + path)) << told_[0].toStdString();
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(' ').toStdString();
  }
  told_.clear();
  opened_.clear();
  chosenFile_ = good;
  SendMsg(window_->Handle(), WM_CMD_JGJSCLTCInGCL);
  EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
  EXPECT_EQ(opened_, QStringList{"TfmImportXLS"}) << "closed without a choice";
  EXPECT_EQ(Scalar(stagesSql).toString(), stages);
  ASSERT_TRUE(SaveAll());
  EXPECT_EQ(filetest::ReadValue(ProjectFile(kProject), stagesSql).toString(), stages);
  EXPECT_EQ(FiguresInFile(), saved_);
  Reopen();
}

}  // namespace
