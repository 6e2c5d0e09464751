#include "app/reports/uReportMain.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/reports/ReportsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>

namespace {

using reportstest::ReportCentreTest;

class Window : public ReportCentreTest {
 protected:
  std::unique_ptr<TfmReportMain> form;
  void SetUp() override {
    ReportCentreTest::SetUp();
    for (const char* group : {"标准报表", "自定义"})
      reportstest::WriteHeaderTemplate(Module(QStringLiteral("综合")) + u'/' + QString::fromUtf8(group) + QStringLiteral("/合同台账.rpt"),
                                       QStringLiteral("综合_合同台账€1"), 14);
    reportstest::WriteHeaderTemplate(Module(QStringLiteral("进度支付")) + QStringLiteral("/标准报表/合同内.rpt"),
                                     QStringLiteral("进度支付_合同内€1"), 2);
    Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('htA', 'A-01', '土建合同', 0)"));
    form = std::make_unique<TfmReportMain>();
    form->ModuleOpened();
  }
  void TearDown() override {
    form.reset();
    ReportCentreTest::TearDown();
  }
};

TEST_F(Window, PagesGroupsAndRibbon) {
  TReportCentre& c = form->Centre();
  EXPECT_EQ(ReportCentre(), &c);
  EXPECT_EQ(c.CurrentModule, 1);
  EXPECT_EQ(form->pgControlRpt->count(), 4);
  QStringList navigation;
  for (widgets::NavBarItem* item : form->NavBarRpt->AllItems()) navigation << item->Caption();
  EXPECT_EQ(navigation, (QStringList{QStringLiteral("进度支付报表"), QStringLiteral("竣工结算报表"),
                                     QStringLiteral("计量管理报表"), QStringLiteral("综合报表")}));
  QStringList groups;
  for (QToolBar* bar : form->RibbonRpt->findChildren<QToolBar*>()) groups << bar->windowTitle();
  EXPECT_EQ(groups, (QStringList{QStringLiteral("报表设计"), QStringLiteral("报表操作"), QStringLiteral("打印报表"),
                                 QStringLiteral("加载报表")}));
  EXPECT_FALSE(form->RibbonRpt->TabsVisible());

  form->ShowModulePage(4);
  EXPECT_EQ(c.CurrentModule, 4);
  EXPECT_EQ(form->pgControlRpt->currentIndex(), 3);
  QComboBox* combo = form->CbbRptGroup[3];
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), QStringLiteral("标准报表"));
  combo->setCurrentIndex(1);
  EXPECT_EQ(c.GroupText(4), QStringLiteral("自定义"));
  EXPECT_TRUE(Locate(c.ReportList(4), QStringLiteral("合同台账")));
  EXPECT_EQ(form->TreeListSelRpt[3]->AbsoluteCount(), 2);

  // The ledger type decides whether the sub-item box shows.
  form->CbbPool_SelType->setCurrentIndex(0);
  EXPECT_FALSE(form->Cb_IsShowSon->isHidden());
  EXPECT_EQ(c.PoolType, 0);
  form->CbbPool_SelType->setCurrentIndex(3);
  EXPECT_TRUE(form->Cb_IsShowSon->isHidden());
  form->Cb_IsShowSon->setChecked(false);
  EXPECT_FALSE(c.PoolShowSon);
}

TEST_F(Window, PopupItemsFollowTheFocusAndTicks) {
  form->ShowModulePage(4);
  TReportCentre& c = form->Centre();
  c.ReportList(4).First();
  form->UpdatePopupMenu();
  EXPECT_FALSE(form->actPreviewRpt_Less->isEnabled());
  EXPECT_FALSE(form->actDeleteRpt->isEnabled());
  Locate(c.ReportList(4), QStringLiteral("合同台账"));
  form->UpdatePopupMenu();
  EXPECT_TRUE(form->actPreviewRpt_Less->isEnabled());
  EXPECT_TRUE(form->actRptReName->isEnabled());
  EXPECT_EQ(c.CurrentReport->ReportName, QStringLiteral("合同台账")) << "the focused report becomes the run's";
  ASSERT_EQ(c.RunList.size(), 1u);
  // The group sub-menus name the other groups only.
  QMenu* select = nullptr;
  for (QAction* a : form->pmRpt->actions())
    if (a->text() == QStringLiteral("报表组选择")) select = a->menu();
  ASSERT_NE(select, nullptr);
  ASSERT_EQ(select->actions().size(), 1);
  EXPECT_EQ(select->actions()[0]->text(), QStringLiteral("自定义"));
  select->actions()[0]->trigger();
  EXPECT_EQ(c.GroupText(4), QStringLiteral("自定义"));
}

TEST_F(Window, RefreshMessageKeepsTheContract) {
  TReportCentre& c = form->Centre();
  form->CbbSelFWHT[0]->setCurrentIndex(0);
  EXPECT_EQ(c.ContractCombos[0].Index, 0);
  form->WndProc(WM_REPORTREFRESH, 0, 0);
  EXPECT_EQ(c.ContractCombos[0].Index, 0);
  EXPECT_EQ(form->CbbSelFWHT[0]->currentText(), QStringLiteral("土建合同"));
}

// The choices shown again after a refresh are the contracts, periods and classes chosen before,
// found by their keys: a contract listed before the chosen one and deleted meanwhile changes
// nothing; a chosen contract deleted meanwhile leaves the box without a choice.
TEST_F(Window, RefreshShowsTheSameContractWhenAnEarlierOneIsGone) {
  Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('htB', 'B-01', '安装合同', 0), "
                      "('htC', 'C-01', '景观合同', 0)"));
  Exec(QStringLiteral("Insert Into ProgreTree (GUIDA, GUIDB, Name, ProType, IsType, Period, IsDel) Values "
                      "('ptB', 'htB', '安装合同', 0, 0, 0, 0), ('q1', 'ptB', '安装第1期', 2, -1, 1, 0), "
                      "('q2', 'ptB', '安装第2期', 2, -1, 2, 0)"));
  Exec(QStringLiteral("Insert Into MeterageTree (GUIDA, GUIDE, Name, ProType, IsDel) Values ('mB', 'htB', '安装合同', 1, 0)"));
  Exec(QStringLiteral("Insert Into MeterageTree (GUIDA, GUIDB, Name, ProType, IsDel) Values ('mB1', 'mB', '清单计量', 2, 0), "
                      "('mB2', 'mB', '分段计量', 3, 0), ('mB21', 'mB2', '二标段', 10, 0), ('mB22', 'mB2', '一标段', 10, 0)"));
  form->WndProc(WM_REPORTREFRESH, 0, 0);
  TReportCentre& c = form->Centre();
  for (QComboBox* box : form->CbbSelFWHT) box->setCurrentIndex(1);
  form->CbbSelFWQS_JDZF->setCurrentIndex(1);
  form->CbbGCLGL_JLGL->setCurrentIndex(1);
  form->CbbGCLGL_MX_JLGL->setCurrentIndex(1);
  ASSERT_EQ(c.DetailClassCombo.Text(), QStringLiteral("一标段"));
  // The contract, the period and the class listed first go.
  Exec(QStringLiteral("Update ContractHTA Set IsDel=-1 Where GUIDA='htA'"));
  Exec(QStringLiteral("Update ProgreTree Set IsDel=-1 Where GUIDA='q1'"));
  Exec(QStringLiteral("Update MeterageTree Set IsDel=-1 Where GUIDA='mB1'"));
  form->WndProc(WM_REPORTREFRESH, 0, 0);
  for (QComboBox* box : form->CbbSelFWHT) EXPECT_EQ(box->currentText(), QStringLiteral("安装合同"));
  EXPECT_EQ(form->CbbSelFWQS_JDZF->currentText(), QStringLiteral("安装第2期"));
  EXPECT_EQ(form->CbbGCLGL_JLGL->currentText(), QStringLiteral("分段计量"));
  EXPECT_EQ(form->CbbGCLGL_MX_JLGL->currentText(), QStringLiteral("一标段"));
  EXPECT_EQ(ReportSysFieldValue(QStringLiteral("合同名称")), QStringLiteral("安装合同"));
  // The chosen contract itself goes: no contract is chosen, none of another is shown.
  Exec(QStringLiteral("Update ContractHTA Set IsDel=-1 Where GUIDA='htB'"));
  form->WndProc(WM_REPORTREFRESH, 0, 0);
  for (QComboBox* box : form->CbbSelFWHT) EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(form->CbbSelFWHT[0]->count(), 1);
  EXPECT_EQ(c.ContractCombos[0].Index, -1);
  EXPECT_EQ(c.PeriodCombo.Index, -1);
  EXPECT_FALSE(c.UnitTree[1].Active()) << "no settlement tree of the contract gone";
}

}  // namespace
