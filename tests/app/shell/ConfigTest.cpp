// Per-window settings in the project database.
#include "app/shell/uConfig.h"
#include "app/shell/uBaseForm.h"
#include "platform/db/DbError.h"

#include "TestForms.h"
#include "TestProject.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ConfigTest, FocusedAndActiveValuesPerWindowClass) {
  auto project = std::make_unique<TestProject>();
  TfmTestLedger ledger;
  TConfig* config = ledger.GetConfig();
  ASSERT_EQ(config, ledger.GetConfig());
  EXPECT_EQ(config->FormClassName(), "TfmTestLedger");

  config->SaveFocused("qryTree", "1", "{X}-C");
  QString value;
  config->LoadFocused("qryTree", "1", value);
  EXPECT_EQ(value, "{X}-C");
  config->LoadFocused("qryTree", "2", value);
  EXPECT_EQ(value, "");
  config->LoadActive("qryTree", "1", value);
  EXPECT_EQ(value, "");  // the suffix goes on the control
  EXPECT_EQ(project->Scalar("select Control from FormConfig").toString(), "qryTree-Focused");

  config->SaveFocused("qryTree", "1", "{Y}-C");
  EXPECT_EQ(project->Scalar("select count(*) from FormConfig").toInt(), 1);
  EXPECT_EQ(project->Scalar("select Value from FormConfig").toString(), "{Y}-C");

  // Another class keeps its own value under the same control and key.
  TConfig other("TfmTestItems");
  EXPECT_EQ(other.ReadValue("qryTree-Focused", "1"), "");
  other.SaveActive("pcMain", "1", "2");
  EXPECT_EQ(config->ReadValue("pcMain-Active", "1"), "");

  // A value written before the project is closed is read back after it is opened again.
  const QString folder = project->Path();
  DisconnectProjectDB();
  ProjectWorkDir.clear();
  TConfig closed("TfmTestLedger");
  closed.WriteValue("x", "1", "ignored");  // no project: nothing written, nothing raised
  ProjectWorkDir = folder;
  ASSERT_TRUE(ConnectProjectDB());
  TConfig reopened("TfmTestLedger");
  EXPECT_EQ(reopened.ReadValue("qryTree-Focused", "1"), "{Y}-C");
  EXPECT_EQ(project->Scalar("select count(*) from FormConfig").toInt(), 2);
}

TEST(ConfigTest, AWriteWhoseRowIsGoneFailsOnceThenGoesIn) {
  TestProject project;
  TConfig config("TfmTestLedger");
  config.SaveActive("pcMain", "1", "2");
  project.Scalar("delete from FormConfig");  // behind the window's back
  EXPECT_THROW(config.SaveActive("pcMain", "1", "3"), db::DbError);
  config.SaveActive("pcMain", "1", "4");
  EXPECT_EQ(project.Scalar("select Value from FormConfig where Control = 'pcMain-Active'").toString(), "4");
  EXPECT_EQ(config.ReadValue("pcMain-Active", "1"), "4");
}

}  // namespace
