// Every command of the contract module's windows, clicked as a user clicks it, on the pages of the
// main window's ledger page and its document page with a small ledger: each must show something,
// write something or change what the window shows.
#include "ContractTestUtil.h"
#include "LedgerSampleRows.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractFJ.h"
#include "app/contract/uContractForms.h"
#include "app/contract/uContractQZ.h"
#include "app/contract/uContractTai.h"
#include "app/contract/uContractWLHJ.h"
#include "app/contract/uDataMgMain.h"
#include "app/contract/uDocumentStore.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/TreeList.h"
#include "tests/support/CommandSweep.h"
#include "tests/support/ModulePageHost.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::CommandSweep;
using testsupport::SweptCommand;

// The sample ledger with the annex folders its entries get from their cards, a custom fee ledger
// and a custom non-fee ledger of one record each; the windows open on pages of a stand-in of the
// main window as the main window opens them.
class ContractWindows : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    ledger_sample::AddSampleLedgers();
    Exec("Insert Into ContractTZGNBtn (GUIDA, Name, Type, Position, ImgIndex, AutoID, IsDel) Values "
         "('T1', '工程变更', 1, 2, 1, 1, 0), ('T2', '会议纪要', 2, 3, 1, 2, 0)");
    Exec("Insert Into ContractQZA (GUIDA, GUIDB, Code, Name, BSJZ, IsApply, IsDel) Values "
         "('V2', 'T1', 'BG-1', '基坑变更', '未审核', 0, 0)");
    Exec("Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SDMoney, IsDel) Values ('Q3', 'V2', '土方', 100, 90, 0)");
    Exec("Insert Into ContractHJA (GUIDA, GUIDB, Code, Name, IsApply, IsDel) Values ('H2', 'T2', 'JY-1', '第一次例会', 0, 0)");
    AddAnnexRoots({{"A", 3}, {"K", 3}, {"V", 4}, {"L", 6}, {"V2", 4}, {"H2", 6}});
    services_ = MainWindowServices();
    RegisterContractForms();
    host_.Install();
  }
  void TearDown() override {
    host_.Remove();
    SetMainWindowServices(services_);
    ContractProject::TearDown();
  }
  static void AddAnnexRoots(const std::vector<std::pair<const char*, int>>& owners) {
    db::Query annexes(&dmData().ConJS);
    annexes.SetSQL("Select * From ContractFjList");
    annexes.SetUpdateTable("ContractFjList");
    annexes.Open();
    for (const auto& [owner, source] : owners) EnsureAnnexRootFolders(annexes, QString::fromUtf8(owner), source);
    annexes.ApplyUpdates();
  }
  template <typename Form>
  Form* Open(const QString& caption, const QString& className, const QString& group, int formType, int number,
             int tag = 0, int valueA = 0, const QString& record = QString()) {
    return dynamic_cast<Form*>(OpenModuleForm(caption, className, group, formType, number, tag, valueA, 0, record));
  }
  // A sweep over the main window's pages, the program's message hook reporting to it and closing
  // each message without going ahead.
  std::unique_ptr<CommandSweep> Sweep() {
    auto sweep = std::make_unique<CommandSweep>(host_.tabs, dmData().ConJS.Handle());
    CommandSweep* reported = sweep.get();
    SetMessageBoxHook([reported](const QString& text, int kind) {
      reported->Shown(QStringLiteral("message ") + text);
      return CommandSweep::CancelMessage(kind);
    });
    return sweep;
  }
  // The page of the window at the front, as a click on its tab puts it there.
  void Front(QWidget& form) {
    for (QWidget* w = &form; w; w = w->parentWidget())
      if (host_.tabs.indexOf(w) >= 0) host_.tabs.setCurrentWidget(w);
  }
  static void ExpectNoIdle(const CommandSweep& sweep, const std::vector<SweptCommand>& outcomes) {
    EXPECT_EQ(CommandSweep::Idle(outcomes), QString())
        << CommandSweep::Describe(outcomes).toStdString() << "\nnot offered:\n" << sweep.Unreached().join('\n').toStdString();
  }
  // A list window swept with each of its records focused in turn. A record a command took away (the
  // list's "删除行") is put back for the next.
  void SweepRecords(TfmBaseClassC& form, const QStringList& records, const QString& ownLink = QString(),
                    const std::function<void(CommandSweep&, std::vector<SweptCommand>&)>& again = nullptr) {
    auto sweep = Sweep();
    if (!ownLink.isEmpty()) Skip(*sweep, ownLink);
    for (const QString& record : records) {
      SCOPED_TRACE(record.toStdString());
      sweep->beforeEach = [&] {
        Front(form);
        if (!form.qryList->Locate("GUIDA", record)) {
          form.LoadData();  // which writes the deletion first
          dmData().ConJS.Execute("Update " + form.FTableName + " Set IsDel = 0 Where GUIDA = :g", {{"g", record}});
          form.LoadData();
        }
        ASSERT_TRUE(form.qryList->Locate("GUIDA", record));
        form.gdListView->SetFocusedRow(form.qryList->RecNo() - 1);
      };
      auto outcomes = sweep->Run();
      if (again) again(*sweep, outcomes);
      ExpectNoIdle(*sweep, outcomes);
    }
  }
  static void Skip(CommandSweep& sweep, const QString& ownLink) {
    sweep.Skip(ownLink, QStringLiteral("the link of the window itself, which is the window shown"));
  }
  // A link of the window's ledger bar, clicked.
  static void ClickLink(widgets::NavBar& bar, const QString& caption) {
    widgets::NavBarItem* link = bar.ItemByCaption(caption);
    ASSERT_NE(link, nullptr) << caption.toStdString();
    QTest::mouseClick(link, Qt::LeftButton);
  }

  testsupport::ModulePageHost host_{QStringLiteral("tsTZGL_New"), 1, QSize(1200, 700)};

 private:
  TMainWindowServices services_;
};

// The ledger row of that key selected as a click on it selects it.
void SelectLedgerRow(TfmContract& form, const QString& guid) {
  ASSERT_TRUE(form.qryTaiList->Locate("GUIDA", guid));
  form.gdTaiList->SetFocusedNode(form.gdTaiList->FindNodeByKey(form.qryTaiList->FieldByName("DataID").AsString()));
  form.ShowCurrentLedger();
}

// Each kind of row offers its own commands: a contract with its fee rows, a child contract, a
// visa with its fee rows and their entry menus, a letter, a section.
TEST_F(ContractWindows, TheContractLedger) {
  auto* form = Open<TfmContract>("合同台账", "TfmContract", "台账管理", 3, 1);
  ASSERT_NE(form, nullptr);
  auto sweep = Sweep();
  Skip(*sweep, "合同台账");
  sweep->AddMenuOpener("the button of the 预算合同清单 cell", [&] { testsupport::ClickCellButton(*form->gdTaiList, "IsHTQD"); });
  sweep->AddMenuOpener("the button of the 送审组价方式 cell", [&] { testsupport::ClickCellButton(*form->gdListQZ, "SSZJFS"); });
  sweep->AddMenuOpener("the button of the 审定组价方式 cell", [&] { testsupport::ClickCellButton(*form->gdListQZ, "SDZJFS"); });
  form->edtFind->setText(QStringLiteral("合同"));
  QTemporaryDir files;
  for (const char* row : {"A", "K", "V", "L", "S1"}) {
    SCOPED_TRACE(row);
    sweep->beforeEach = [&] {
      Front(*form);
      SelectLedgerRow(*form, row);
    };
    auto outcomes = sweep->Run();
    // A second search for the same text shows what the first showed: it runs after a clear.
    sweep->Again(outcomes, "执行查找", [&] { form->actFindClear->trigger(); });
    // "上一条" and "下一条" are offered once a search has found two rows: from the second hit
    // back, from the first on.
    const auto searchFrom = [&](const char* at) {
      return [form, at] {
        form->edtFind->setText(QStringLiteral("合同"));
        form->actFindRun->trigger();
        SelectLedgerRow(*form, at);
      };
    };
    sweep->Again(outcomes, "上一条", searchFrom("K"));
    sweep->Again(outcomes, "下一条", searchFrom("A"));
    // A section has no annexes to delete: a file of the contract's user folder has.
    sweep->Again(outcomes, "bBtnDelFile", [&] {
      SelectLedgerRow(*form, "A");
      const QString file = files.filePath(QStringLiteral("说明.txt"));
      ASSERT_TRUE(testsupport::WriteFileBytes(file, "annex"));
      ASSERT_TRUE(form->FAnnexForm->AddFileToUserFolder(file));
    });
    // A letter has the card only, shown already: "台账信息" goes back to it from a contract's amounts.
    if (QLatin1String(row) == QLatin1String("L"))
      sweep->Again(outcomes, "btnTaiInfo", [&] {
        SelectLedgerRow(*form, "A");
        form->btnTaiAmounts->click();
      });
    ExpectNoIdle(*sweep, outcomes);
  }
}

TEST_F(ContractWindows, TheContractList) {
  auto* form = Open<TfmContractTai>("合同台账", "TfmContractTai", "台账管理", 3, 1);
  ASSERT_NE(form, nullptr);
  SweepRecords(*form, {"A", "K"}, "合同台账", [&](CommandSweep& sweep, std::vector<SweptCommand>& outcomes) {
    // With no value typed there is nothing to filter by: the list stays whole.
    const auto typeFilter = [form] {
      form->cbbFilterKey->setCurrentIndex(1);
      form->edtFilterValue->setText(QStringLiteral("土建"));
    };
    sweep.Again(outcomes, "btnFilter", typeFilter);
    sweep.Again(outcomes, "btnUnFilterList", [form, typeFilter] {
      typeFilter();
      form->FilterList();
    });
    form->edtFilterValue->clear();
    form->UnFilterList();
  });
}

TEST_F(ContractWindows, TheVisaLedger) {
  auto* form = Open<TfmContractQZ>("签证台账", "TfmContractQZ", "台账管理", 4, 2);
  ASSERT_NE(form, nullptr);
  SweepRecords(*form, {"V"});
}

// A custom ledger as the user reaches it: from the contract list's bar; and after a visit to the
// contract list from the ledger's own bar, back again the same way, so that another link of the
// ledger's bar is the chosen one. Its own commands act on its own ledger all the same.
TEST_F(ContractWindows, TheCustomLedgers) {
  auto* list = Open<TfmContractTai>("合同台账", "TfmContractTai", "台账管理", 3, 1);
  ASSERT_NE(list, nullptr);
  for (const auto& [caption, record] : {std::pair{"工程变更", "V2"}, std::pair{"会议纪要", "H2"}}) {
    SCOPED_TRACE(caption);
    Front(*list);
    ClickLink(*list->MenuTZGL, caption);
    auto* ledger = host_.tabs.currentWidget()->findChild<TfmCustomLedgerForm*>();
    ASSERT_NE(ledger, nullptr);
    ASSERT_EQ(ledger->windowTitle(), caption);
    ClickLink(*ledger->MenuTZGL, "合同台账");
    ClickLink(*list->MenuTZGL, caption);
    ASSERT_TRUE(ledger->isVisible());
    SweepRecords(*ledger, {record});
  }
}

// The document page: the folders of the documents on the left, the folder's files on the right;
// commands start on a folder of the user's own holding one file.
TEST_F(ContractWindows, TheDocuments) {
  auto* form = Open<TfmDataMgMain>("资料管理", "TfmDataMgMain", "资料管理", 11, 0);
  ASSERT_NE(form, nullptr);
  const QString tender = "{A4BB81D5-2141-5CBD-A78C-86288757E50F}-C";  // 招标文件
  const QString drawings = CreateDocumentFolder(*form->qryFjList, "资料管理", tender, "图纸");
  ASSERT_FALSE(drawings.isEmpty());
  QTemporaryDir sources;
  const QString source = sources.filePath("说明.txt");
  ASSERT_TRUE(testsupport::WriteFileBytes(source, "notes"));
  form->AnnexForm()->SelectFolder(drawings);
  ASSERT_TRUE(AddDocumentFile(*form->qryFjList, *form->qryZLGL, "资料管理", drawings, source, {}));
  auto sweep = Sweep();
  sweep->beforeEach = [&] {
    Front(*form);
    // A file deleted or renamed by a command before is there again for the next.
    if (!QFileInfo::exists(QDir(annex_.Path("资料管理/前期及招投标资料/招标文件/图纸")).filePath("说明.txt"))) {
      form->AnnexForm()->SelectFolder(drawings);
      AddDocumentFile(*form->qryFjList, *form->qryZLGL, "资料管理", drawings, source, [](const QString&) { return true; });
    }
    form->AnnexForm()->SelectFolder(drawings);
    form->gdListFile->SetFocusedRow(0);
  };
  form->edtFind->setText(QStringLiteral("说明"));
  auto outcomes = sweep->Run();
  // The list's search: "取消过滤" clears one that ran.
  sweep->Again(outcomes, "取消过滤", [&] { form->btnFind->trigger(); });
  sweep->Again(outcomes, "执行过滤", [&] { form->btnClearFind->trigger(); });
  // "上一条" and "下一条" once the search found two files: from the second back, from the first on.
  const QString second = sources.filePath("说明二.txt");
  ASSERT_TRUE(testsupport::WriteFileBytes(second, "more notes"));
  ASSERT_TRUE(AddDocumentFile(*form->qryFjList, *form->qryZLGL, "资料管理", drawings, second, {}));
  const auto searchFrom = [&](int row) {
    return [&, row] {
      form->btnFind->trigger();
      form->gdListFile->SetFocusedRow(row);
    };
  };
  sweep->Again(outcomes, "上一条", searchFrom(1));
  sweep->Again(outcomes, "下一条", searchFrom(0));
  ExpectNoIdle(*sweep, outcomes);
}

}  // namespace
