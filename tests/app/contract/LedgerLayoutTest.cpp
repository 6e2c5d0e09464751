// The ledger window and the contract list in the room a page of the main window gives them, at the
// main window's smallest size and at a large one: every caption whole on every detail page.
// Pictures go to QV_SHOT_DIR when it is set.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractTai.h"
#include "app/shell/uModuleForms.h"
#include "tests/app/shell/LayoutCheck.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

// The page area of the main window at 1024 x 728 (its smallest) and at 1600 x 1000.
const QSize kPageSizes[] = {{1024, 609}, {1600, 881}};

class LedgerLayout : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    const QString s1 = "0000000000000001";
    AddLedgerRow("S1", "00000000", s1, 4, "一标段（主体结构）");
    AddLedgerRow("A", s1, s1 + "00000001", 1, "一标段土建施工总承包合同", "HT-2024-001");
    AddLedgerRow("V", s1, s1 + "00000002", 2, "基坑加深签证", "QZ-001");
    AddFeeRow("A", "预算合同清单关联费用", 12500000, 1);
    AddVisaFeeRow("V", "土方开挖", 56000, 52000);
  }
  // The annex windows the ledger windows dock stay in the registry of module windows after their
  // windows are gone; the next test starts with none.
  void TearDown() override {
    CreateModuleFormList();
    ContractProject::TearDown();
  }
  // The window takes the page's size (a window that needs more is squeezed by the page and cuts
  // its captions) and shows every caption whole.
  static void Check(QWidget& window, const QSize& page, const QString& shot) {
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), page);
    const QStringList cut = layoutcheck::CutTexts(window);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    layoutcheck::SaveShot(window, shot);
  }
};

TEST_F(LedgerLayout, TheLedgerWindowShowsEveryCaptionWhole) {
  for (const QSize& size : kPageSizes) {
    SCOPED_TRACE(size.width());
    TfmContract form;
    form.resize(size);
    form.show();
    form.ModuleOpened();
    struct Page {
      const char* row;
      bool card;
    };
    for (const Page& page : {Page{"A", false}, Page{"A", true}, Page{"V", false}, Page{"V", true}}) {
      form.ReloadLedgers(page.row);
      (page.card ? form.btnTaiInfo : form.btnTaiAmounts)->click();
      Check(form, size, QString("ledger-%1-%2-%3").arg(size.width()).arg(page.row).arg(page.card ? "card" : "amounts"));
    }
  }
}

TEST_F(LedgerLayout, TheContractListShowsEveryCaptionWhole) {
  for (const QSize& size : kPageSizes) {
    SCOPED_TRACE(size.width());
    TfmContractTai form;
    form.resize(size);
    form.show();
    form.ModuleOpened();
    Check(form, size, QString("list-%1").arg(size.width()));
  }
}

}  // namespace
