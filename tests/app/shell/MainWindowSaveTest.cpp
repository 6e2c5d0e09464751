// The main window's save and close question over the windows of a page: every ledger window of
// "台账管理", and the progress page's window after the project was closed and opened again in the
// same run.
#include "platform/widgets/PageControl.h"

#include "MainWindowFixture.h"

#include <QTest>
#include <QToolButton>

namespace {

using mainwindow::MainWindowTest;
using mainwindow::ReadFromFile;

// A module window over the rows of one project table, written through the window base; it reads
// them again when the project changes.
class TfmTestTable : public TfmBaseForm {
 public:
  TfmTestTable(const QString& table, QWidget* parent) : TfmBaseForm(parent), table_(table) {
    qryRows = CreateQuery(QStringLiteral("qryRows"));
  }
  db::Query* qryRows;
  void LoadData() override {
    OpenSQLData(qryRows, QStringLiteral("select * from %1 where IsDel >= 0").arg(table_), true, QString());
  }
  void CollectDataLists() override { AddDataList(qryRows, table_); }
  void DoMsgInfo(const TMsgInfoEvent& event) override {
    if (event.MsgType == MSG_PROJECTCHANGED) LoadData();
  }
  // A cell as the user sets it.
  void Set(const QString& guida, const QString& field, const QString& value) {
    ASSERT_TRUE(qryRows->Locate(QStringLiteral("GUIDA"), guida));
    qryRows->Edit();
    qryRows->FieldByName(field).SetAsString(value);
    qryRows->Post();
  }

 private:
  QString table_;
};

class MainWindowSaveTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegisterModuleFormClass("TfmContractQZ", [](QWidget* owner) -> TfmBaseForm* {
      return mainwindow::Factory ? mainwindow::Factory("TfmContractQZ", owner) : nullptr;
    });
    mainwindow::Factory = [](const QString& name, QWidget* owner) -> TfmBaseForm* {
      if (name == QLatin1String("TfmProjectInfo")) return new TfmTestInfo(owner);
      if (name == QLatin1String("TfmContractQZ")) return new TfmTestTable(QStringLiteral("ContractQZA"), owner);
      if (name == QLatin1String("TfmProgreMain")) return new TfmTestTable(QStringLiteral("ProgreHTW"), owner);
      return nullptr;
    };
  }
  // A project file with one visa and one outside-contract row.
  QString ProjectWithRows(const QString& name) {
    const QString file = MakeProjectFile(name);
    db::Connection connection;
    connection.Open(file);
    connection.Execute(
        "Insert Into ContractQZA (AutoID, IsDel, IsDrf, GUIDA, GUIDB, Name, QRZT, BSJZ) "
        "Values (1, 0, 0, '{V1}', '', '签证一', '未签认', '未审核')");
    connection.Execute("Insert Into ProgreHTW (IsDel, IsDrf, GUIDA, Name, Remarks) Values (0, 0, '{H1}', '合同外一', '')");
    return file;
  }
  TfmNewMain& OpenProject(const QString& file) {
    TfmNewMain& main = Main({file});
    EXPECT_TRUE(WaitFor([&] { return main.ProjectShown(); }));
    return main;
  }
};

TEST_F(MainWindowSaveTest, TheSaveAndTheCloseQuestionCoverTheVisaLedgerOfTheLedgerPage) {
  const QString file = ProjectWithRows("甲");
  TfmNewMain& main = OpenProject(file);
  main.pcMenu->setCurrentIndex(1);  // "台账管理"
  ASSERT_EQ(main.ActiveMenuPage(), "tsTZGL_New");
  // The visa ledger as the ledger menu opens it, beside the page's contract ledger.
  auto* visas = dynamic_cast<TfmTestTable*>(
      OpenModuleForm("签证台账", "TfmContractQZ", "台账管理", 4, 2, 0, 0, 0, QString()));
  ASSERT_NE(visas, nullptr);
  visas->Set("{V1}", "QRZT", "已签认");
  visas->Set("{V1}", "BSJZ", "审核中");
  EXPECT_EQ(ProjectModified, 1);

  QTest::mouseClick(main.btnSaveAll, Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  EXPECT_EQ(ProjectModified, 0);
  EXPECT_EQ(ReadFromFile(file, "select QRZT from ContractQZA where GUIDA = '{V1}'").toString(), "已签认");
  EXPECT_EQ(ReadFromFile(file, "select BSJZ from ContractQZA where GUIDA = '{V1}'").toString(), "审核中");

  // A change not saved yet: closing the project asks, and "是" writes it.
  visas->Set("{V1}", "QRZT", "未签认");
  answers << 1;
  QTest::mouseClick(main.BtnClosePro, Qt::LeftButton);
  EXPECT_EQ(shown, QStringList{QStringLiteral("是否需要保存工程文件【甲】？")});
  EXPECT_FALSE(main.ProjectShown());
  EXPECT_EQ(ReadFromFile(file, "select QRZT from ContractQZA where GUIDA = '{V1}'").toString(), "未签认");
}

TEST_F(MainWindowSaveTest, AfterClosingAndOpeningAgainTheSaveReachesTheProgressPage) {
  const QString file = ProjectWithRows("甲");
  TfmNewMain& main = OpenProject(file);
  auto* progress = dynamic_cast<TfmTestTable*>(ModuleFormOf(ModuleWindowHandles.ProgreMain));
  ASSERT_NE(progress, nullptr);
  QTest::mouseClick(main.BtnClosePro, Qt::LeftButton);
  ASSERT_FALSE(main.ProjectShown());
  EXPECT_EQ(ModuleWindowHandles.ProgreMain, 0u) << "closing lets go of the windows' handles";

  dialog.openPath = file;
  QTest::mouseClick(main.btnOpen, Qt::LeftButton);
  ASSERT_TRUE(main.ProjectShown());
  EXPECT_EQ(ModuleFormOf(ModuleWindowHandles.ProgreMain), progress) << "the window kept serves the project again";
  main.pcMenu->setCurrentIndex(3);  // "进度支付"
  progress->Set("{H1}", "Remarks", "审定");
  EXPECT_EQ(ProjectModified, 1);

  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
  EXPECT_EQ(ProjectModified, 0);
  EXPECT_EQ(ReadFromFile(file, "select Remarks from ProgreHTW where GUIDA = '{H1}'").toString(), "审定");
  QTest::mouseClick(main.BtnClosePro, Qt::LeftButton);
  EXPECT_TRUE(shown.isEmpty()) << "nothing left unsaved";
}

}  // namespace
