#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/tools/uBudgetProgramPath.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"

namespace {

class BudgetProgramPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    savedConfig_ = ConfigFileName;
    ConfigFileName = dir_.filePath("config.ini");
    sys::Registry::SetFilePath(dir_.filePath("registry.ini"));
  }
  void TearDown() override {
    sys::Registry::SetFilePath(QString());
    ConfigFileName = savedConfig_;
    BudgetProgramPath.clear();
  }
  QString Stored() const { return sys::IniFile(ConfigFileName).ReadString("NearData", "QVYSExtExePath"); }
  void Register(const QString& path) {
    sys::Registry registry(sys::RegistryRoot::LocalMachine);
    ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\qvys.exe\\", true));
    ASSERT_TRUE(registry.WriteString("qvys.exe", path));
  }
  QTemporaryDir dir_;
  QString savedConfig_;
};

TEST_F(BudgetProgramPathTest, AConfiguredProgramThatExistsIsKept) {
  const QString program = dir_.filePath("qvys");
  QFile file(program);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  sys::IniFile(ConfigFileName).WriteString("NearData", "QVYSExtExePath", program);
  Register("/elsewhere/qvys");
  LoadBudgetProgramPath();
  EXPECT_EQ(BudgetProgramPath, program);
  EXPECT_EQ(Stored(), program);
}

TEST_F(BudgetProgramPathTest, AMissingProgramIsReplacedByTheRegisteredOneAndStored) {
  sys::IniFile(ConfigFileName).WriteString("NearData", "QVYSExtExePath", dir_.filePath("gone"));
  Register("/opt/budget/qvys");
  LoadBudgetProgramPath();
  EXPECT_EQ(BudgetProgramPath, "/opt/budget/qvys");
  EXPECT_EQ(Stored(), "/opt/budget/qvys");

  // Nothing registered: the empty path is stored as well.
  sys::Registry::SetFilePath(dir_.filePath("empty-registry.ini"));
  LoadBudgetProgramPath();
  EXPECT_EQ(BudgetProgramPath, "");
  EXPECT_EQ(Stored(), "");
}

TEST_F(BudgetProgramPathTest, SavingReportsAConfigurationThatCannotBeWritten) {
  BudgetProgramPath = "/opt/budget/qvys";
  EXPECT_TRUE(SaveBudgetProgramPath());
  EXPECT_EQ(Stored(), "/opt/budget/qvys");
  ConfigFileName = dir_.filePath("no/such/folder/config.ini");
  EXPECT_FALSE(SaveBudgetProgramPath());
}

}  // namespace
