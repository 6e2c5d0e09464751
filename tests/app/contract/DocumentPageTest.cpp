// The document management window opened on its page the way the main window opens every page: while
// the main window's painting is held off. Once it is back, the folder tree and the file list's row
// indicators must paint again, inside the window, with the seeded folders.
#include "app/contract/uContractFJ.h"
#include "app/contract/uDataMgMain.h"
#include "app/shell/uModuleForms.h"
#include "app/tools/uFormRedraw.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"
#include "platform/widgets/TreeNode.h"

#include "ContractTestUtil.h"
#include "tests/app/shell/ShellTestUtil.h"

#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

namespace {

using namespace contracttest;

class DocumentPage : public ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    CreateModuleFormList();
    SetModuleFormHost(&host_);
    RegisterDataMgMainForm();
    host_.tabs.resize(1100, 600);
    host_.tabs.show();
  }
  void TearDown() override {
    SetModuleFormHost(nullptr);
    ContractProject::TearDown();
  }
  // As the main window builds its pages: painting off, the window opened, painting back.
  TfmDataMgMain* OpenLocked() {
    LockFormRedraw(&host_.tabs);
    TfmBaseForm* form = OpenModuleForm(QStringLiteral("资料管理"), QStringLiteral("TfmDataMgMain"),
                                       QStringLiteral("资料管理"), 11, 0, 0, 0, 0, QString());
    UnlockFormRedraw(&host_.tabs);
    return dynamic_cast<TfmDataMgMain*>(form);
  }

  TabHost host_;
};

TEST_F(DocumentPage, FolderTreePaintsInsideTheWindowOnceTheMainWindowPaintsAgain) {
  TfmDataMgMain* form = OpenLocked();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->isVisible());
  widgets::TreeList& tree = *form->AnnexForm()->TreeView;

  EXPECT_TRUE(tree.isVisible());
  for (QWidget* painted : {static_cast<QWidget*>(&tree), static_cast<QWidget*>(tree.TreeView()),
                           tree.TreeView()->viewport()})
    EXPECT_TRUE(painted->updatesEnabled()) << painted->metaObject()->className();

  // Below the folder toolbar, in the left panel, most of the window's height.
  const QRect inForm(tree.mapTo(form, QPoint(0, 0)), tree.size());
  EXPECT_TRUE(form->rect().contains(inForm)) << inForm.x() << "," << inForm.y() << " " << inForm.width() << "x"
                                             << inForm.height();
  EXPECT_GE(inForm.top(), form->AnnexForm()->barZLGL->mapTo(form, QPoint(0, 0)).y() +
                              form->AnnexForm()->barZLGL->height());
  EXPECT_GE(inForm.width(), 200);
  EXPECT_GT(inForm.height(), form->height() / 2);

  // The seeded categories, the first one opened on its folders, and its first folder in view.
  ASSERT_GE(tree.Count(), 2);
  const widgets::TreeNode first = tree.TopNode(0);
  EXPECT_EQ(first.Value(QStringLiteral("FjName")).toString(), QStringLiteral("前期及招投标资料"));
  ASSERT_GE(first.Count(), 2);
  EXPECT_EQ(first.Child(0).Value(QStringLiteral("FjName")).toString(), QStringLiteral("招标文件"));
  EXPECT_EQ(first.Child(1).Value(QStringLiteral("FjName")).toString(), QStringLiteral("投标文件"));
  EXPECT_TRUE(tree.TreeView()->isExpanded(first.Index()));
  const QRect row = tree.TreeView()->visualRect(first.Child(0).Index());
  EXPECT_TRUE(tree.TreeView()->viewport()->rect().contains(row));
}

TEST_F(DocumentPage, FileListRowIndicatorsPaintOnceTheMainWindowPaintsAgain) {
  TfmDataMgMain* form = OpenLocked();
  ASSERT_NE(form, nullptr);
  widgets::GridView& grid = *form->gdListFile;
  EXPECT_TRUE(grid.updatesEnabled());
  int shownIndicators = 0;
  for (QTableView* view : {grid.LeftView(), grid.MainView()}) {
    if (!view) continue;
    QHeaderView* indicator = view->verticalHeader();
    EXPECT_TRUE(indicator->updatesEnabled());
    EXPECT_TRUE(indicator->viewport()->updatesEnabled());
    if (indicator->isVisible()) ++shownIndicators;
  }
  EXPECT_EQ(shownIndicators, 1);
  EXPECT_GT(form->qryZLGL->RecordCount(), 0);  // the first folder's folders are listed beside them
}

}  // namespace
