// Every command of the contract module's windows, clicked as a user clicks it on a small ledger:
// each must show something, write something or change what the window shows.
#include "ContractTestUtil.h"
#include "LedgerSampleRows.h"
#include "app/contract/uContract.h"
#include "app/tools/uDataModule.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "tests/support/CommandSweep.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using testsupport::CommandSweep;

class WindowCommands : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    ledger_sample::AddSampleLedgers();
  }
  // The program's message hook reports to the sweep and closes each message without going ahead.
  static void Report(CommandSweep& sweep) {
    SetMessageBoxHook([&sweep](const QString& text, int kind) {
      sweep.Shown(QStringLiteral("message ") + text);
      return CommandSweep::CancelMessage(kind);
    });
  }
  // Every idle command; what each command did and what the window holds but offers nowhere, to
  // read when one was idle.
  static void ExpectNoIdle(const CommandSweep& sweep, const std::vector<testsupport::SweptCommand>& outcomes) {
    EXPECT_EQ(CommandSweep::Idle(outcomes), QString())
        << CommandSweep::Describe(outcomes).toStdString() << "\nnot offered:\n"
        << sweep.Unreached().join('\n').toStdString();
  }
};

// The ledger row of that key selected as a click on it selects it.
void SelectLedgerRow(TfmContract& form, const QString& guid) {
  ASSERT_TRUE(form.qryTaiList->Locate("GUIDA", guid));
  form.gdTaiList->SetFocusedNode(form.gdTaiList->FindNodeByKey(form.qryTaiList->FieldByName("DataID").AsString()));
  form.ShowCurrentLedger();
}

// Each kind of row offers its own commands: a contract with its fee rows, a child contract, a
// visa with its fee rows and their entry menus, a letter, a section.
TEST_F(WindowCommands, TheContractLedger) {
  TfmContract form;
  form.resize(1200, 640);
  form.show();
  CommandSweep sweep(form, dmData().ConJS.Handle());
  Report(sweep);
  sweep.AddMenuOpener("the button of the 预算合同清单 cell", [&] { testsupport::ClickCellButton(*form.gdTaiList, "IsHTQD"); });
  sweep.AddMenuOpener("the button of the 送审组价方式 cell", [&] { testsupport::ClickCellButton(*form.gdListQZ, "SSZJFS"); });
  sweep.AddMenuOpener("the button of the 审定组价方式 cell", [&] { testsupport::ClickCellButton(*form.gdListQZ, "SDZJFS"); });
  form.edtFind->setText(QStringLiteral("合同"));
  for (const char* row : {"A", "K", "V", "L", "S1"}) {
    SCOPED_TRACE(row);
    sweep.beforeEach = [&] { SelectLedgerRow(form, row); };
    auto outcomes = sweep.Run();
    // A second search for the same text shows what the first showed: it runs after a clear.
    sweep.Again(outcomes, "执行查找", [&] { form.actFindClear->trigger(); });
    // "上一条" and "下一条" are offered once a search has found two rows: from the second hit
    // back, from the first on.
    const auto searchFrom = [&](const char* at) {
      return [&form, at] {
        form.edtFind->setText(QStringLiteral("合同"));
        form.actFindRun->trigger();
        SelectLedgerRow(form, at);
      };
    };
    sweep.Again(outcomes, "上一条", searchFrom("K"));
    sweep.Again(outcomes, "下一条", searchFrom("A"));
    // A letter has the card only, shown already: "台账信息" goes back to it from a contract's amounts.
    if (QLatin1String(row) == QLatin1String("L"))
      sweep.Again(outcomes, "btnTaiInfo", [&] {
        SelectLedgerRow(form, "A");
        form.btnTaiAmounts->click();
      });
    ExpectNoIdle(sweep, outcomes);
  }
}

}  // namespace
