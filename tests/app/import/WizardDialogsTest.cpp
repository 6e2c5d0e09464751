// The small windows the quantity imports share: the overwrite prompt, the manual link dialog and
// the colouring of the step bar.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QRadioButton>

#include "app/import/uManualRelationQD.h"
#include "app/import/uPromptDialog.h"
#include "app/import/uWizardSteps.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridBand.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"

namespace {

using widgets::DialogAnswer;

TEST(PromptDialog, OverwriteIsChosenAtStartAndCancelImportsNothing) {
  widgets::DialogHook hook;
  // Each pushed answer serves one dialog, so it has to be queued before the call that opens it.
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& p = static_cast<TfmPromptDialog&>(d);
    EXPECT_EQ(p.lblCoverText->text(), "匹配数据导入到工程量中");
    EXPECT_EQ(p.lblCoverNote->text(), "(已有工程量数据的覆盖其数据)");
    EXPECT_EQ(p.lblSkipNote->text(), "(已有工程量数据的不进行导入操作)");
    return QDialog::Accepted;
  }));
  // Starts at -1, which is neither answer, so a value that was not written can be recognised.
  int skip = -1;
  ASSERT_TRUE(AskImportOverwrite(1, skip));
  EXPECT_EQ(skip, 0) << "confirming at once overwrites";
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& p = static_cast<TfmPromptDialog&>(d);
    EXPECT_EQ(p.lblCoverText->text(), "匹配数据导入到清单的工程量明细中") << "any other kind keeps the detail-line texts";
    p.MLRadioSkip->setChecked(true);
    return QDialog::Accepted;
  }));
  ASSERT_TRUE(AskImportOverwrite(0, skip));
  EXPECT_EQ(skip, 1);
  skip = -1;
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    // Skip is chosen and the dialog then cancelled; the choice must not reach the caller, so skip
    // stays -1.
    static_cast<TfmPromptDialog&>(d).MLRadioSkip->setChecked(true);
    return QDialog::Rejected;
  }));
  EXPECT_FALSE(AskImportOverwrite(1, skip));
  EXPECT_EQ(skip, -1);
}

TEST(WizardSteps, LaterStepsGreyTheCurrentOneBold) {
  QList<QLabel*> labels;
  QList<QWidget*> lines;
  QWidget parent;
  // The labels and lines belong to the parent widget, which deletes them when the test ends.
  for (int i = 0; i < 4; ++i) labels << new QLabel(&parent);
  for (int i = 0; i < 3; ++i) lines << new QWidget(&parent);
  // Steps count from 0. With step 1 current, labels 0 and 1 have the normal colour, 2 and 3 are
  // grey, and label 1 alone is bold.
  HighlightWizardSteps(1, labels);
  HighlightWizardStepLines(1, lines);
  const QColor text = QPalette().color(QPalette::WindowText);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(labels[i]->palette().color(QPalette::WindowText), i > 1 ? QColor(215, 215, 215) : text) << i;
    EXPECT_EQ(labels[i]->font().bold(), i == 1) << i;
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lines[i]->palette().color(QPalette::Window), i > 1 ? QColor(215, 215, 215) : QColor(25, 158, 216)) << i;
  // A count limits the labels coloured.
  HighlightWizardSteps(3, labels, 2);
  // With a count of 2, labels 0 and 1 are updated: label 1 loses its bold because step 3 is now
  // current. Label 2 lies outside the count and keeps the grey of the first call.
  EXPECT_TRUE(labels[1]->font().bold() == false && labels[2]->palette().color(QPalette::WindowText) == QColor(215, 215, 215));
}

// Supplies four candidate bills, where 2 is a child of 1 and the others stand at the top, and
// records each message box as its kind, a colon and its text.
class ManualRelation : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_ << QString::number(kind) + ":" + text;
      return 1;
    });
    for (const char* f : {"Key", "Parent", "Code", "Name", "Unit", "GCL"}) items_.AddFieldDef(QLatin1String(f), db::FieldType::Text, 50);
    items_.CreateDataSet();
    for (const auto& [key, parent, code, name] : {std::tuple{"1", "", "010101", "挖土方"}, std::tuple{"2", "1", "010102", "挖基坑土方"},
                                                  std::tuple{"3", "", "020101", "回填方"}, std::tuple{"4", "", "030101", "挖土"}}) {
      items_.Append();
      items_.FieldByName("Key").SetAsString(key);
      items_.FieldByName("Parent").SetAsString(parent);
      items_.FieldByName("Code").SetAsString(code);
      items_.FieldByName("Name").SetAsString(QString::fromUtf8(name));
      items_.Post();
    }
  }
  // The hook captures this fixture, so the former one must be put back before the fixture is gone.
  void TearDown() override { SetMessageBoxHook(saved_); }
  // Collects the keys of the nodes not hidden, in tree order. Returning true keeps the walk going
  // past hidden nodes.
  QStringList Shown(TfmManualRelationQD& d) {
    QStringList keys;
    d.TreeQD->ForEachNode([&](const widgets::TreeNode& n) {
      if (!d.NodeHidden(n)) keys << n.Value("Key").toString();
      return true;
    });
    return keys;
  }

  TMessageBoxHook saved_;
  QStringList shown_;
  db::MemTable items_;
};

TEST_F(ManualRelation, FiltersHideNodesWithTheirChildrenAndComeBack) {
  TfmManualRelationQD d;
  d.Prepare(items_, "GCL=工程量", false, "挖土");
  EXPECT_FALSE(d.TreeQD->Columns().HeaderVisible()) << "one quantity goes straight into the band";
  d.show();
  // Key 1 comes first and contains 挖土, but key 4 bears exactly that name and gets the focus.
  EXPECT_EQ(d.TreeQD->FocusedNode().Value("Key").toString(), "4") << "the candidate named like the item";
  EXPECT_EQ(Shown(d), (QStringList{"1", "2", "3", "4"})) << "nothing hidden yet";
  // The filter text is the item name given to Prepare. 挖土方 and 挖土 contain it; 挖基坑土方 has other
  // characters in between and is hidden.
  d.ExecuteFilter();
  EXPECT_EQ(Shown(d), (QStringList{"1", "4"}));
  d.edtFilter->setText("基坑");
  d.ExecuteFilter();
  EXPECT_EQ(Shown(d), QStringList{}) << "the child goes with its hidden parent";
  d.CancelFilter();
  // Switches the search to the code. 201 occurs inside 020101 and in none of the other codes.
  d.cbbField->setCurrentIndex(1);
  d.edtFilter->setText("201");
  d.ExecuteFilter();
  EXPECT_EQ(Shown(d), (QStringList{"3"})) << "found inside a code, not only at its start";
  d.edtFilter->setText("不存在");
  d.ExecuteFilter();
  d.Confirm();
  EXPECT_EQ(shown_, QStringList{"3:请选择清单数据!"}) << "a hidden row is no choice";
  EXPECT_TRUE(d.isVisible());
  d.CancelFilter();
  EXPECT_EQ(Shown(d).size(), 4);
  // With the filter gone the focused row is visible again, so the same call that was refused above
  // now accepts.
  d.Confirm();
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(ManualRelation, ExecuteLeavesTheCandidatesOnTheChoiceAndOwnBandsShowTheirCaptions) {
  widgets::DialogHook hook;
  hook.Push(DialogAnswer::Drive([](QDialog& d) {
    auto& m = static_cast<TfmManualRelationQD&>(d);
    EXPECT_TRUE(m.TreeQD->Columns().HeaderVisible());
    EXPECT_EQ(m.TreeQD->ColumnByFieldName("GCL")->Caption(), "申报量");
    EXPECT_EQ(m.TreeQD->ColumnByFieldName("Code")->Caption(), "编码") << "no field name shows under a band";
    EXPECT_EQ(m.TreeQD->ColumnByFieldName("GCL")->Width(), 60) << "at least 60 wide";
    m.TreeQD->SetFocusedNode(m.TreeQD->FindNodeByKey("3"));
    m.Confirm();
    // Confirm has already made the choice, so Execute returns 1 although this function answers
    // Rejected.
    return QDialog::Rejected;
  }));
  TfmManualRelationQD d;
  EXPECT_EQ(d.Execute(items_, "GCL=申报量", true, "挖土方a"), 1);
  // The choice is handed back through the cursor of the caller's table, not as a value.
  EXPECT_EQ(items_.FieldByName("Key").AsString(), "3");
  hook.Push(DialogAnswer::Reject());
  TfmManualRelationQD empty;
  db::MemTable none;
  none.CopyStructure(items_);
  none.CreateDataSet();
  // Without candidates and with the dialog rejected, the result is 2, distinct from the 1 of a
  // made choice.
  EXPECT_EQ(empty.Execute(none, "GCL=工程量", false, ""), 2);
}

}  // namespace
