#include "app/reports/uReportMain.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uStartUp.h"
#include "app/shell/uWinMessages.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"
#include "tests/app/reports/ReportOutputs.h"
#include "tests/app/reports/ReportsFixture.h"
#include "tests/support/CommandSweep.h"
#include "tests/support/SweepOfWindow.h"
#include "tests/support/FileBytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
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

// A double click previews the report the row shows now: a report renamed through the pop-up menu,
// or focused before another page chose its own current report.
TEST_F(Window, ADoubleClickPreviewsTheFocusedReportAsItIsNow) {
  struct LibraryPath {
    QString saved = ReportLibraryPath;
    LibraryPath() { ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so"); }
    ~LibraryPath() { ReportLibraryPath = saved; }
  } library;
  QFile::remove(Module(QStringLiteral("综合")) + QStringLiteral("/标准报表/合同台账.rpt"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/NREP/综合/标准报表/合同台账.rpt"),
                          Module(QStringLiteral("综合")) + QStringLiteral("/标准报表/合同台账.rpt")));
  reporttest::Driver driver;
  QStringList previewed;
  driver.windows[QStringLiteral("TPreviewFrm")] = [&previewed](QDialog& dialog) {
    reportstest::NotePreview(static_cast<TPreviewFrm&>(dialog), previewed);
  };
  driver.windows[QStringLiteral("TfmInputBox")] = [](QDialog& dialog) {
    static_cast<TfmInputBox&>(dialog).edtInput->setText(QStringLiteral("合同总台账"));
    static_cast<TfmInputBox&>(dialog).btnOK->click();
  };
  form->ShowModulePage(4);
  form->CbbPool_SelType->setCurrentIndex(3);
  widgets::TreeList* tree = form->TreeListSelRpt[3];
  // The view's double click on the row's name: a modal preview inside a test's double click leaves
  // the next simulated clicks to the preview, so the view's own signal stands for them.
  const auto doubleClick = [tree](const QString& name) {
    QModelIndex cell;
    tree->ForEachNode([&](const widgets::TreeNode& node) {
      if (node.Text(1) != name) return true;
      cell = node.Index(1);
      return false;
    });
    ASSERT_TRUE(cell.isValid()) << name.toStdString();
    tree->View()->setCurrentIndex(cell);
    emit tree->View()->doubleClicked(cell);
  };

  doubleClick(QStringLiteral("合同台账"));
  ASSERT_EQ(previewed.size(), 1) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(previewed[0].startsWith(QStringLiteral("合同台账:")));
  // Renamed through the pop-up menu: the preview reads the renamed file.
  form->actRptReName->trigger();
  ASSERT_EQ(form->Centre().ReportList(4).FieldByName(QStringLiteral("ReportName")).AsString(), QStringLiteral("合同总台账"));
  doubleClick(QStringLiteral("合同总台账"));
  ASSERT_EQ(previewed.size(), 2) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(previewed[1].startsWith(QStringLiteral("合同总台账:"))) << previewed[1].toStdString();
  // Another page's report focused meanwhile: back here, the row double-clicked is the one previewed.
  form->ShowModulePage(1);
  ASSERT_TRUE(Locate(form->Centre().ReportList(1), QStringLiteral("合同内")));
  SelectCurrentReport(form->Centre().ReportList(1));
  form->ShowModulePage(4);
  doubleClick(QStringLiteral("合同总台账"));
  ASSERT_EQ(previewed.size(), 3) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(previewed[2].startsWith(QStringLiteral("合同总台账:"))) << previewed[2].toStdString();
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(u'\n').toStdString();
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

// Every command of the report centre, clicked as a user clicks it, on each module page with a
// report of its own focused: each must show something, write something or change what the window
// shows.
TEST_F(Window, EveryCommandActs) {
  // A template's style names its module (and its category there).
  const int styles[] = {2, 8, 13, 14};
  for (const auto& [module, style] : {std::pair{"竣工结算", 8}, std::pair{"计量管理", 13}})
    reportstest::WriteHeaderTemplate(Module(QString::fromUtf8(module)) + QStringLiteral("/标准报表/汇总.rpt"),
                                     QString::fromUtf8(module) + QStringLiteral("_汇总€1"), style);
  form->actRefreshRpt->trigger();
  form->resize(1200, 700);
  form->show();
  for (int module = 1; module <= 4; ++module) {
    SCOPED_TRACE(module);
    auto swept = testsupport::SweepWithMessages(*form, dmData().ConJS.Handle());
    testsupport::CommandSweep& sweep = *swept;
    // The default group goes into the program's settings; templates copied over their like are
    // written anew.
    sweep.extraState = [this] {
      QByteArray state = testsupport::FileBytes(AppDir + QStringLiteral("config.ini"));
      QDirIterator files(Module(QString()), QDir::Files, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        const QFileInfo file(files.next());
        state += file.filePath().toUtf8() + ' ' + QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
      }
      return state;
    };
    sweep.Skip(QString::number(module), QStringLiteral("the link of the page shown"));
    for (const char* designer : {"actTablewright", "actUpdateRptName", "编辑报表", "报表设计器"})
      sweep.Skip(QString::fromUtf8(designer), QStringLiteral("starts the designer program, which the test installation lacks "
                                                             "and whose absence the report centre does not report"));
    const QString name = QString::fromUtf8(module == 1 ? "进度支付" : module == 2 ? "竣工结算" : module == 3 ? "计量管理" : "综合");
    form->ShowModulePage(module);
    const QStringList groups = form->Centre().Groups(module);
    sweep.beforeEach = [&] {
      form->ShowModulePage(module);
      // A group deleted by a command before is there again, with a template.
      bool made = false;
      for (const QString& group : groups)
        if (!QFileInfo::exists(Module(name) + u'/' + group)) {
          reportstest::WriteHeaderTemplate(Module(name) + u'/' + group + QStringLiteral("/汇总.rpt"), name + QStringLiteral("_汇总€1"),
                                           styles[module - 1]);
          made = true;
        }
      if (made) {
        form->actRefreshRpt->trigger();
        form->ShowModulePage(module);
      }
      form->CbbRptGroup[module - 1]->setCurrentIndex(0);  // the group chosen at the start
      widgets::TreeList& reports = *form->TreeListSelRpt[module - 1];
      if (reports.AbsoluteCount() > 0) reports.SetFocusedNode(reports.AllNodes().back());
    };
    auto outcomes = sweep.Run();
    // A template put into the group's folder since is listed by a refresh.
    sweep.Again(outcomes, "actRefreshRpt", [&] {
      reportstest::WriteHeaderTemplate(form->Centre().GroupPath(module) + QStringLiteral("/新报表.rpt"), name + QStringLiteral("_新报表€1"), styles[module - 1]);
    });
    testsupport::ExpectNoIdle(sweep, outcomes);
  }
}

}  // namespace
