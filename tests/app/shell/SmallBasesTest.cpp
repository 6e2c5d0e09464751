// The small window bases: the ribbon base's panels and command set, the settings base that loads
// twice on every show, and the edit dialog whose OK closes it only after a successful save.
#include "app/shell/uBaseClassB.h"
#include "app/shell/uBaseClassD.h"
#include "app/shell/uBaseEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSplitter>
#include <gtest/gtest.h>

namespace {

// The panels and the splitter are looked up by object name, so a changed or missing name in the
// base fails here although the member pointers still compile.
TEST(BaseClassB, PanelsAndTheListWindowsCommandsWithoutBehaviour) {
  TfmBaseClassB form;
  EXPECT_EQ(form.windowTitle(), "BaseClassB");
  EXPECT_EQ(form.size(), QSize(1090, 558));
  EXPECT_EQ(form.qryList->Name(), "qryList");
  for (const char* name : {"plBaseTop", "plBaseB", "plBaseClient", "plBaseLeft"})
    EXPECT_NE(form.findChild<QFrame*>(name), nullptr) << name;
  EXPECT_EQ(form.findChild<QSplitter*>("splitterBase"), form.splitterBase);
  struct Case {
    const char* name;
    const char* caption;
  };
  for (const Case& c : {Case{"actAddRow", "增加行"}, Case{"actSave", "保存"}, Case{"actFind", "查找"},
                        Case{"actIn100", "插入100行"}, Case{"actEditInfo", "编辑"}}) {
    // Action returns null for a name it doesn't know, as the last check shows, so the assert has
    // to come before the caption is read.
    QAction* action = form.Action(c.name);
    ASSERT_NE(action, nullptr) << c.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
  }
  EXPECT_EQ(form.Action("actNothing"), nullptr);
}

class TfmCountingD : public TfmBaseClassD {
 public:
  int loads = 0;
  // Counts instead of loading and doesn't call the base.
  void LoadData() override { ++loads; }
};

TEST(BaseClassD, EveryShowLoadsTwice) {
  TfmCountingD form;
  EXPECT_EQ(form.windowTitle(), "fmBaseClassD");
  EXPECT_EQ(form.actOpenMoban->text(), "打开模板");
  EXPECT_EQ(form.actSaveMoban->text(), "保存模板");
  // Each show adds two loads: 0 becomes 2, hiding adds none, and the second show makes it 4.
  form.show();
  EXPECT_EQ(form.loads, 2);
  form.hide();
  form.show();
  EXPECT_EQ(form.loads, 4);
}

class TfmTestEdit : public TfmBaseEdit {
 public:
  // The answers the overrides below give to the dialog. A save fails unless a test sets saves.
  bool valid = true, saves = false;
  int validations = 0, saved = 0, loads = 0, edits = 0;
  QStringList order;
  bool ValidateEdit() override {
    // Counted before answering, so a refused validation is seen too.
    ++validations;
    return valid;
  }
  bool SaveEdit() override {
    ++saved;
    return saves;
  }
  // Both loaders append to one list, which records their sequence as well as their number.
  void LoadData() override { order << "LoadData"; }
  void LoadEdit() override { order << "LoadEdit"; }
};

TEST(BaseEdit, OkClosesOnlyAfterAValidatedSuccessfulSave) {
  TfmTestEdit dialog;
  EXPECT_EQ(dialog.windowTitle(), "fmBaseEdit");
  EXPECT_EQ(dialog.size(), QSize(594, 394));
  dialog.show();
  EXPECT_EQ(dialog.order, (QStringList{"LoadData", "LoadEdit"}));
  EXPECT_FALSE(dialog.chkGoOn->isVisible());
  EXPECT_EQ(dialog.chkGoOn->text(), "持续录入");
  EXPECT_EQ(dialog.btnOK->text(), "确定");

  dialog.valid = false;
  dialog.btnOK->click();
  // The refusal stops the click before SaveEdit: one validation, no save.
  EXPECT_EQ(dialog.validations, 1);
  EXPECT_EQ(dialog.saved, 0);
  EXPECT_TRUE(dialog.isVisible());

  dialog.valid = true;
  dialog.btnOK->click();
  EXPECT_EQ(dialog.saved, 1);
  EXPECT_TRUE(dialog.isVisible()) << "a failed save keeps the dialog open";

  dialog.saves = true;
  // The action is triggered here in place of the button; both lead to the same saving path.
  dialog.actOK->trigger();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(BaseEdit, CancelClosesWithoutSaving) {
  TfmTestEdit dialog;
  // A save would succeed here, so the count of 0 below means that Cancel didn't try one.
  dialog.saves = true;
  dialog.show();
  dialog.btnCancel->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.saved, 0);
  // Shown again, the dialog loads again.
  dialog.show();
  EXPECT_EQ(dialog.order, (QStringList{"LoadData", "LoadEdit", "LoadData", "LoadEdit"}));
}

}  // namespace
