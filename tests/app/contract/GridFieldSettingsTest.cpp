// The field settings of a ledger list grid: headings, order, deletion and system fields.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uGridFieldSettings.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

class GridFieldSettings : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("A", "00000000", "0000000000000001", 1, "土建合同", "HT-1");
    Exec("Update ContractHTA Set CBDW = '城建集团'");
    list_.SetConnection(&dmData().ConJS);
    list_.SetSQL("Select * From ContractHTA");
    list_.Open();
    view_.BeginUpdate();
    view_.CreateBand("固定列");
    view_.CreateBand("移动列");
    view_.CreateColumn("colCode", "编号", "Code", 100, 0);
    view_.CreateColumn("colName", "名称", "Name", 160, 1);
    view_.CreateColumn("colMemo", "备注", "Memo", 120, 1);
    view_.EndUpdate();
    view_.SetDataSet(&list_);
  }
  void TearDown() override {
    view_.SetDataSet(nullptr);
    ContractProject::TearDown();
  }
  QStringList Shown() {
    QStringList shown;
    for (int c = 0; c < view_.ColumnCount(); ++c)
      if (view_.Column(c)->Visible()) shown << view_.Column(c)->Caption() + "=" + view_.DisplayText(0, view_.Column(c));
    return shown;
  }
  int Run(std::function<int(TfmFieldheader&)> drive) {
    widgets::DialogHook hook;
    hook.Push(widgets::DialogAnswer::Drive([&](QDialog& d) { return drive(static_cast<TfmFieldheader&>(d)); }));
    return CreatefmFiledHeader(view_, 1);
  }
  db::Query list_;
  widgets::GridView view_;
};

TEST_F(GridFieldSettings, HeadingsOrderDeletionAndAnAddedFieldWithItsValues) {
  ASSERT_EQ(Run([](TfmFieldheader& d) {
              d.gdListField->setCurrentCell(0, 1);
              d.MoveFocused(-1);  // first row: nothing
              d.gdListField->setCurrentCell(2, 1);
              d.MoveFocused(1);   // last row: nothing
              d.MoveFocused(-1);  // 备注 before 名称
              d.gdListField->item(0, 1)->setText("合同编号");
              d.AddColumns({"承包单位"});
              return int(QDialog::Accepted);
            }),
            int(QDialog::Accepted));
  EXPECT_EQ(Shown(), (QStringList{"合同编号=HT-1", "备注=", "名称=土建合同", "承包单位=城建集团"}));
  ASSERT_EQ(Run([](TfmFieldheader& d) {
              d.gdListField->setCurrentCell(1, 1);
              d.DeleteFocused();
              return int(QDialog::Accepted);
            }),
            int(QDialog::Accepted));
  EXPECT_EQ(Shown(), (QStringList{"合同编号=HT-1", "名称=土建合同", "承包单位=城建集团"}));
}

TEST_F(GridFieldSettings, CancelChangesNothing) {
  const QStringList before = Shown();
  Run([](TfmFieldheader& d) {
    d.DeleteFocused();
    d.AddColumns({"承包单位"});
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(Shown(), before);
}

TEST_F(GridFieldSettings, FieldsPresentAreNotOfferedAndOtherKindsOfferNone) {
  QStringList offered;
  widgets::DialogHook hook;
  hook.handler = [&](const widgets::DialogRequest&) {
    return widgets::DialogAnswer::Drive([&](QDialog& d) {
      auto& set = static_cast<TfmSetField&>(d);
      offered.clear();
      for (int i = 0; i < set.ckLvField->count(); ++i) offered << set.ckLvField->ItemName(i);
      if (set.ckLvField->count() > 1) set.ckLvField->SetChecked(1, true);
      return int(QDialog::Accepted);
    });
  };
  QStringList captions{"台账编码", "备注"};
  ASSERT_TRUE(ChooseSystemFields(captions, 1));
  EXPECT_EQ(offered.size(), SystemFieldCaptions(1).size() - 2);
  EXPECT_FALSE(offered.contains("台账编码"));
  EXPECT_EQ(offered.value(0), "台账名称");
  EXPECT_EQ(captions, (QStringList{"台账编码", "备注", "签约合同金额"}));
  QStringList none;
  ASSERT_TRUE(ChooseSystemFields(none, 7));
  EXPECT_TRUE(offered.isEmpty());
  EXPECT_EQ(SystemFieldColumn(2, "争议金额（金额内未含）"), "ZYMoney");
  EXPECT_EQ(SystemFieldColumn(1, "争议金额（金额内未含）"), "");
}

}  // namespace
