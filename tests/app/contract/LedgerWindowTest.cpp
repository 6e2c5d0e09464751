// The ledger window on a template project: placeholders, node deletion, fee rows and amounts.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uContract.h"
#include "app/tools/uContractModules.h"
#include "platform/db/Field.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QColor>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

const QString kS1 = "0000000000000001";
const QString kS2 = "0000000000000002";

class LedgerWindow : public contracttest::ContractProject {
 protected:
  void Open() {
    form_ = std::make_unique<TfmContract>();
    form_->resize(1200, 640);
    form_->show();
  }
  void TearDown() override {
    form_.reset();
    ContractProject::TearDown();
  }
  // Section 1 with two contracts (the first has a child), section 2, a visa under section 2.
  void Fill() {
    AddLedgerRow("S1", "00000000", kS1, 4, "一标段");
    AddLedgerRow("A", kS1, kS1 + "00000001", 1, "土建合同", "HT-1");
    AddLedgerRow("K", kS1 + "00000001", kS1 + "0000000100000001", 1, "分包合同", "HT-2");
    AddLedgerRow("B", kS1, kS1 + "00000002", 1, "安装合同", "HT-3");
    AddLedgerRow("S2", "00000000", kS2, 4, "二标段");
    AddLedgerRow("V", kS2, kS2 + "00000001", 2, "签证一", "QZ-1");
    AddFeeRow("A", "预算合同清单关联费用", 100, 1);
    AddVisaFeeRow("V", "人工", 105.5, 100);
    for (const char* c : {"A", "K", "B"}) ASSERT_TRUE(EnsureContractModuleRoots(c));
  }
  bool Select(const QString& guid) {
    if (!form_->qryTaiList->Locate("GUIDA", guid)) return false;
    form_->gdTaiList->SetFocusedNode(form_->gdTaiList->FindNodeByKey(form_->qryTaiList->FieldByName("DataID").AsString()));
    form_->ShowCurrentLedger();
    return true;
  }
  int Live(const QString& sql) { return Scalar(sql).toInt(); }
  std::unique_ptr<TfmContract> form_;
};

TEST_F(LedgerWindow, AnEmptyLedgerShowsTenBlankRowsThatAreNeverWritten) {
  Open();
  EXPECT_EQ(form_->qryTaiList->RecordCount(), 10);
  EXPECT_EQ(form_->pcDetail->currentIndex(), 0);
  EXPECT_FALSE(form_->btnEditTai->isEnabled());
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Live("Select Count(*) From ContractHT"), 0);
  form_->DeleteInfo();
  EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(LedgerWindow, DeletingASectionRemovesItsRowsWithTheirModuleDataAndSelectsTheNextSibling) {
  Fill();
  Open();
  ASSERT_TRUE(Select("S1"));
  answers_ = {1};
  form_->DeleteInfo();
  ASSERT_EQ(Texts().size(), 1);
  EXPECT_TRUE(Texts()[0].startsWith("确定删除当前[一标段]段落？"));
  EXPECT_EQ(Live("Select Count(*) From ContractHT Where IsDel = -1"), 4);  // the section, two contracts, the child
  EXPECT_EQ(Live("Select Count(*) From ContractHTA Where IsDel >= 0"), 0);
  EXPECT_EQ(Live("Select Count(*) From ProgreTree Where IsDel >= 0 And GUIDE In ('A','K','B')"), 0);
  EXPECT_EQ(Live("Select Count(*) From ContractHTB Where IsDel >= 0 And GUIDB = 'A'"), 0);
  EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), "S2");
  EXPECT_EQ(Live("Select IsDel From ContractHT Where GUIDA = 'V'"), 0);
}

TEST_F(LedgerWindow, AFailedDeletionRollsEverythingBackAndIsShown) {
  Fill();
  Exec("Create Trigger NoDelete Before Update Of IsDel On ContractHTA When NEW.GUIDA = 'B' "
       "Begin Select Raise(Abort, 'contract locked'); End");
  Open();
  ASSERT_TRUE(Select("S1"));
  answers_ = {1};
  form_->DeleteInfo();
  ASSERT_EQ(Texts().size(), 2);
  EXPECT_TRUE(Texts()[1].startsWith("删除合同台账失败！"));
  EXPECT_TRUE(Texts()[1].contains("contract locked"));
  EXPECT_EQ(Live("Select Count(*) From ContractHT Where IsDel = -1"), 0);
  EXPECT_EQ(Live("Select Count(*) From ProgreTree Where IsDel >= 0 And GUIDE = 'A'"), 1);
  EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), "S1");
}

TEST_F(LedgerWindow, DeletingAnOnlyChildSelectsItsParentAndTheLastSiblingTheOneBefore) {
  Fill();
  Open();
  struct Case {
    const char* row;
    const char* selected;
  };
  for (const Case& c : {Case{"K", "A"}, Case{"B", "A"}}) {
    ASSERT_TRUE(Select(c.row));
    answers_ = {1, 1};
    form_->DeleteInfo();
    EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), c.selected) << c.row;
  }
}

TEST_F(LedgerWindow, DetailPagesFollowTheKindAndAmountsAreSavedWithTheLedger) {
  Fill();
  Open();
  struct Case {
    const char* row;
    int page;
  };
  for (const Case& c : {Case{"S1", 0}, Case{"A", 1}, Case{"V", 2}}) {
    ASSERT_TRUE(Select(c.row));
    EXPECT_EQ(form_->pcDetail->currentIndex(), c.page) << c.row;
  }
  ASSERT_TRUE(Select("B"));
  EXPECT_EQ(form_->qryHT->RecordCount(), 3);  // blank fee rows of a contract without any
  // Amounts show in the amount format, zero ones blank.
  EXPECT_EQ(form_->gdListHT->DisplayText(0, form_->gdListHT->ColumnByFieldName("Money")), "");
  ASSERT_TRUE(Select("A"));
  EXPECT_EQ(form_->gdListHT->DisplayText(0, form_->gdListHT->ColumnByFieldName("Money")), "100");
  ASSERT_TRUE(Select("V"));
  EXPECT_EQ(form_->gdListQZ->DisplayText(0, form_->gdListQZ->ColumnByFieldName("SSMoney")), "105.5");
  ASSERT_TRUE(Select("A"));
  RecalcAllLedgerAmounts(form_->Sets());
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Scalar("Select TaiMoney From ContractHT Where GUIDA = 'S2'").toDouble(), 100);  // the visa's approved amount
  EXPECT_EQ(Scalar("Select CEMoney From ContractQZB Where GUIDB = 'V'").toDouble(), -5.5);
}

TEST_F(LedgerWindow, FillColoursAreStoredAsTheirNumberAndTheAppliedMarkFollowsTheModules) {
  Fill();
  Open();
  ASSERT_TRUE(Select("A"));
  struct Case {
    QColor color;
    const char* stored;
  };
  for (const Case& c : {Case{Qt::red, "255"}, Case{Qt::blue, "16711680"}, Case{QColor(), ""}}) {
    form_->SetLedgerRowColor(c.color);
    ASSERT_TRUE(form_->SaveLedgerData());
    EXPECT_EQ(Scalar("Select IfNull(gdBkColor, '') From ContractHT Where GUIDA = 'A'").toString(), c.stored);
  }

  // A contract with measurement rows beyond its root is applied; the others are not.
  Exec("Insert Into MeterageTree (GUIDA, GUIDE, Name, ProType, IsDel) Values ('M1', 'A', '第一期', 2, 0)");
  Exec("Update ContractHT Set IsApply = 1 Where GUIDA = 'B'");
  form_->ReloadLedgers("A");
  form_->RefreshLedgerIsApply();
  EXPECT_EQ(Scalar("Select Group_Concat(GUIDA || '=' || IsApply, ',') From (Select GUIDA, IsApply From ContractHT "
                   "Where TaiType = 1 Order By SID)").toString(),
            "A=1,K=0,B=0");
  EXPECT_EQ(form_->qryTaiList->FieldByName("GUIDA").AsString(), "A");
}

TEST_F(LedgerWindow, OnlyAVisaNotYetAppliedTakesAnAuditStateWhichItsCardKeepsToo) {
  Fill();
  Open();
  widgets::GridColumn* state = form_->gdTaiList->ColumnByFieldName("SPStateLabel");
  struct Case {
    const char* row;
    bool applied;
    bool editable;
  };
  for (const Case& c : {Case{"A", false, false}, Case{"S1", false, false}, Case{"V", true, false}, Case{"V", false, true}}) {
    Exec(QString("Update ContractHT Set IsApply = %1 Where GUIDA = '%2'").arg(c.applied ? 1 : 0).arg(c.row));
    form_->ReloadLedgers(c.row);
    ASSERT_TRUE(Select(c.row));
    const widgets::TreeNode node = form_->gdTaiList->FindNodeByKey(form_->qryTaiList->FieldByName("DataID").AsString());
    EXPECT_EQ(form_->gdTaiList->CellEditable(node.Index(form_->gdTaiList->Columns().IndexOf(state))), c.editable)
        << c.row << c.applied;
  }
  form_->qryTaiList->Edit();
  form_->qryTaiList->FieldByName("SPStateLabel").SetText("已通过");
  form_->qryTaiList->Post();
  ASSERT_TRUE(form_->SaveLedgerData());
  EXPECT_EQ(Scalar("Select SPState || '|' || SPStateLabel From ContractHT Where GUIDA = 'V'").toString(), "2|已通过");
  EXPECT_EQ(Scalar("Select BSJZ From ContractQZA Where GUIDA = 'V'").toString(), "已通过");
}

}  // namespace
