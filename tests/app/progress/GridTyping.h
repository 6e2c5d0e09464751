#pragma once
// Typing into a cell of a tree list as a user does: the cell's editor opened in the part of the
// grid that shows the column, the text's keys pressed into it, the editor posted.
#include "app/tools/uTypedNumber.h"
#include "platform/widgets/CellDelegate.h"
#include "platform/widgets/TreeList.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace progress_test {

inline void TypeIntoCell(widgets::TreeList& tree, const QModelIndex& cell, const QString& keys) {
  QTreeView* part = nullptr;
  for (QTreeView* view : {tree.LeftView(), tree.View(), tree.RightView()})
    if (view && !view->isColumnHidden(cell.column())) part = view;
  ASSERT_NE(part, nullptr);
  part->setCurrentIndex(cell);
  part->edit(cell);
  auto* delegate = qobject_cast<widgets::CellDelegate*>(part->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  QWidget* editor = delegate->OpenEditor();
  ASSERT_NE(editor, nullptr) << "the cell opens no editor";
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) line = editor->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  line->selectAll();
  line->del();
  QTest::keyClicks(line, keys);
  tree.PostEditor();
}

// The figure cells of item c1U1i1 (in section c1U1d) typed as a user does. Each text that is no
// number enters 0, as the sheets' rules have it: the figure, the side's amount and the section's
// amount are 0, and the user is told once. A number and a cleared cell are taken without a word.
inline void ExpectTextsThatAreNoNumberEnterZero(widgets::TreeList& tree,
                                               const std::function<QModelIndex(const char* field)>& itemCell,
                                               const std::function<double(const char* row, const char* field)>& value,
                                               QStringList& shown) {
  const struct {
    const char* field;
    const char* typed;
    const char* quantity;  // the side's quantity, typed first so that the 0 shows
    const char* money;
  } cases[] = {
      {"SBL", "12abc", "SBL", "SBMoney"},
      {"SBBL", "5%", "SBL", "SBMoney"},
      {"SDL", "1,000", "SDL", "SDHJ"},
      {"SDBL", "abc", "SDL", "SDHJ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    TypeIntoCell(tree, itemCell(c.quantity), "50");
    ASSERT_GT(value("c1U1i1", c.money), 0);
    shown.clear();
    TypeIntoCell(tree, itemCell(c.field), QString::fromUtf8(c.typed));
    EXPECT_EQ(shown, QStringList{kTypedNotNumberText});
    EXPECT_DOUBLE_EQ(value("c1U1i1", c.field), 0);
    EXPECT_DOUBLE_EQ(value("c1U1i1", c.money), 0);
    EXPECT_DOUBLE_EQ(value("c1U1d", c.money), 0) << "rolled up as an entry of 0";
  }
  shown.clear();
  TypeIntoCell(tree, itemCell("SBL"), "12.5");
  EXPECT_DOUBLE_EQ(value("c1U1i1", "SBL"), 12.5);
  TypeIntoCell(tree, itemCell("SBL"), "");
  EXPECT_DOUBLE_EQ(value("c1U1i1", "SBL"), 0);
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace progress_test
