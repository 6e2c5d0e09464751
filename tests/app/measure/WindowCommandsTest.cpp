// Every command of the measurement page, clicked as a user clicks it, on the sample contract's
// measurement with two stages: each must show something, write something or change what the
// window shows.
#include "MeterageSampleStages.h"
#include "MeterageTestProject.h"

#include "app/calc/uExpression.h"
#include "app/measure/uFmeMeterage.h"
#include "app/measure/uMeterage.h"
#include "app/measure/uMeterageProjects.h"
#include "app/shell/uFind.h"
#include "app/shell/uModuleForms.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/support/CommandSweep.h"
#include "tests/support/SweepOfWindow.h"
#include "tests/support/ModulePageHost.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testsupport::CommandSweep;

class MeteragePage : public measure_test::MeterageProject {
 protected:
  void SetUp() override {
    MeterageProject::SetUp();
    InitFunctionTable();
    savedAppDir_ = AppDir;
    AppDir = QDir(Folder()).filePath("app") + "/";
    QDir().mkpath(AppDir + "Data/Moban");
    progress_sample::AddSampleContract("c1", 1, "1#综合楼总承包合同", 4051640);
    node_ = measure_sample::AddSampleMeasurement(0);
    RegisterMeterageForms();
    host_.Install();
  }
  void TearDown() override {
    host_.Remove();
    AppDir = savedAppDir_;
    MeterageProject::TearDown();
  }

  testsupport::ModulePageHost host_{QStringLiteral("tsJLGL"), 2, QSize(1200, 700)};
  QString node_;

 private:
  QString savedAppDir_;
};

// The measurement node of the contract's bill, and an extra project with a unit of one item; each
// with the unit of the project tree chosen, the first sheet shown and the mode of detail sums.
TEST_F(MeteragePage, EveryCommandActs) {
  QString project;
  {
    widgets::DialogHook hook;
    hook.Push(measure_test::Typed("路桥"));
    project = measure::AddExtraProject(measure::ReadNavNode(Text("Select GUIDA From MeterageTree Where ProType=300 And GUIDE='c1'")));
    ASSERT_FALSE(project.isEmpty());
  }
  AddTreeNode(project, "P1", "", 1, "00000001");
  AddTreeNode(project, "P1U", "P1", 3, "0000000100000001");
  AddItem(project, "P1U", "P1i", 1, 1);
  auto* form = dynamic_cast<TfmMeterage*>(OpenModuleForm("计量管理", "TfmMeterage", "计量管理", 7, 0, 0, 0, 0, QString()));
  ASSERT_NE(form, nullptr);
  auto swept = testsupport::SweepWithMessages(host_.tabs, dmData().ConJS.Handle());
  CommandSweep& sweep = *swept;
  struct Start {
    QString navNode, unit, found;  // the text the finder finds there
  };
  for (const Start& start : {Start{node_, "c1U1", "混凝土"}, Start{project, "P1U", "项"}}) {
    SCOPED_TRACE(start.navNode.toStdString());
    sweep.beforeEach = [&, navNode = start.navNode, unit = start.unit, found = start.found] {
      host_.tabs.setCurrentIndex(0);
      form->SetInputMode(0, false);
      const widgets::TreeNode nav = form->gdNavBar->FindNodeByKey(navNode);
      ASSERT_TRUE(nav);
      form->gdNavBar->SetFocusedNode(nav);
      form->gdNavBarClick(true);
      for (const widgets::TreeNode& n : form->TreeGC->AllNodes())
        if (n.Value("GUIDC").toString() == unit) form->TreeGC->SetFocusedNode(n);
      form->TreeGCClick(true);
      form->FmeMeterage1->btnFBFX->click();
      // Chosen and typed into the finder, which shows the sheet's last search whenever an item is
      // loaded: the names of the bill.
      form->FindBar.combo->setCurrentIndex(1);
      form->FindBar.edit->setText(found);
    };
    auto outcomes = sweep.Run();
    // The mode and the sheet a command chooses are chosen already: each from the other one.
    sweep.Again(outcomes, "actModeSum", [&] { form->SetInputMode(1, false); });
    sweep.Again(outcomes, "btnFBFX", [&] { form->FmeMeterage1->btnDJCS->click(); });
    // "取消查找" clears a search that ran.
    sweep.Again(outcomes, "BarBtnStopFind", [&] { form->FindBar.find->trigger(); });
    sweep.Again(outcomes, "btnGCLJSMX", [&] { form->btnMXTZ->click(); });
    // The extra project's unit has one item: the contract's bill has levels to show.
    for (const char* level : {"btnLevel1", "btnLevel2", "btnLevel3", "btnLevel4"})
      sweep.Again(outcomes, level, [&] {
        const widgets::TreeNode nav = form->gdNavBar->FindNodeByKey(node_);
        form->gdNavBar->SetFocusedNode(nav);
        form->gdNavBarClick(true);
        form->FmeMeterage1->btnFBFX->click();
      });
    testsupport::ExpectNoIdle(sweep, outcomes);
  }
}

}  // namespace
