// The tree-and-docked-window base: its panels, the read-only tree bound by AutoID and PID, and the
// splitter its descendants hide.
#include "app/shell/uBaseClassE.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/TreeList.h"

#include <QFrame>
#include <QSplitter>
#include <gtest/gtest.h>

namespace {

TEST(BaseClassE, TreeOnTheLeftModuleWindowPlaceOnTheRight) {
  TfmBaseClassE form;
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form.findChild<QFrame*>("pnlLeft"), form.pnlLeft);
  EXPECT_EQ(form.findChild<QFrame*>("pnlMain"), form.pnlMain);
  EXPECT_EQ(form.findChild<QSplitter*>("cxSplitter1"), form.cxSplitter1);
  ASSERT_EQ(form.cxSplitter1->count(), 2);
  EXPECT_EQ(form.cxSplitter1->widget(0), form.pnlLeft);
  EXPECT_EQ(form.cxSplitter1->widget(1), form.pnlMain);
  EXPECT_EQ(form.qryTreeA->Name(), "qryTreeA");
  EXPECT_EQ(form.TreeView->DataSet(), form.qryTreeA);
  EXPECT_EQ(form.TreeView->parentWidget(), form.pnlLeft);
  EXPECT_FALSE(form.TreeView->Options().editing);

  form.resize(800, 500);
  form.show();
  EXPECT_TRUE(form.SplitterVisible());
  form.SetSplitterVisible(false);
  EXPECT_FALSE(form.SplitterVisible());
  // The docked window takes the whole right side.
  EXPECT_GT(form.pnlMain->width(), form.pnlLeft->width());
}

}  // namespace
