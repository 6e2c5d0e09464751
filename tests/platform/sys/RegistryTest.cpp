/*
 * These tests run sys::Registry on an ini file that stands in for the Windows registry. The path
 * of that file is shared by all Registry objects, so the fixture points it into a temporary folder
 * before each test and clears it afterwards. Within a test, separate objects open keys on the same
 * file, and what one writes the others must see. A key has to be opened before values are read or
 * written.
 */
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { sys::Registry::SetFilePath(dir_.filePath("registry.ini")); }
  // An empty path takes the override back. Otherwise later code in this process would use a file
  // in a folder that has been deleted.
  void TearDown() override { sys::Registry::SetFilePath({}); }
  QTemporaryDir dir_;
};

TEST_F(RegistryTest, ValuesLiveUnderTheirKeyPaths) {
  const QString appPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\qvys.exe\\";
  sys::Registry reader(sys::RegistryRoot::LocalMachine);
  EXPECT_FALSE(reader.KeyExists(appPaths));
  // With false the key is not created, so opening fails and the read after it has no value to
  // give.
  EXPECT_FALSE(reader.OpenKey(appPaths, false));
  EXPECT_FALSE(reader.ReadString("qvys.exe").has_value());

  sys::Registry writer(sys::RegistryRoot::LocalMachine);
  ASSERT_TRUE(writer.OpenKey(appPaths, true));
  EXPECT_TRUE(writer.WriteString("qvys.exe", "/opt/qvys/qvys"));
  // The empty name is the key's default value, kept apart from the named ones.
  EXPECT_TRUE(writer.WriteString("", "default value"));
  EXPECT_TRUE(writer.WriteInteger("Count", 12));

  // The reader was built before the writer stored anything. It opens the key in other letter cases
  // and without the closing backslash and must still reach the same key.
  ASSERT_TRUE(reader.OpenKey("software\\MICROSOFT\\Windows\\CurrentVersion\\App Paths\\QVYS.EXE", false));
  EXPECT_EQ(reader.ReadString("QVYS.EXE").value_or("<none>"), "/opt/qvys/qvys");
  EXPECT_EQ(reader.ReadString("").value_or("<none>"), "default value");
  EXPECT_EQ(reader.ReadInteger("count").value_or(-1), 12);
  EXPECT_FALSE(reader.ReadInteger("qvys.exe").has_value()) << "not an integer";
  // Nobody created this key by itself; it exists because a key below it does.
  EXPECT_TRUE(reader.KeyExists("SOFTWARE\\Microsoft"));
  EXPECT_FALSE(sys::Registry(sys::RegistryRoot::CurrentUser).KeyExists(appPaths)) << "roots are apart";

  EXPECT_TRUE(reader.ValueExists("Count"));
  EXPECT_TRUE(reader.DeleteValue("Count"));
  EXPECT_FALSE(reader.ValueExists("Count"));
  // Deleting a value that is already gone reports false, unlike the first deletion.
  EXPECT_FALSE(reader.DeleteValue("Count"));

  QFile file(sys::Registry::FilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains(
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\qvys.exe]"));
}

TEST_F(RegistryTest, AnEmptyCreatedKeyExists) {
  sys::Registry r(sys::RegistryRoot::LocalMachine);
  const QString key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{ID}_is1";
  ASSERT_TRUE(r.OpenKey(key, true));
  // The key holds no value, so its existence has to be recorded by the opening itself.
  EXPECT_TRUE(r.KeyExists(key));
  r.CloseKey();
  EXPECT_FALSE(r.WriteString("DisplayName", "x")) << "no key open";
}

TEST_F(RegistryTest, TheFileCanBeRedirected) {
  const QString other = dir_.filePath("elsewhere.ini");
  sys::Registry::SetFilePath(other);
  EXPECT_EQ(sys::Registry::FilePath(), other);
  sys::Registry r;
  ASSERT_TRUE(r.OpenKey("Software\\QvCost", true));
  ASSERT_TRUE(r.WriteString("x", "1"));
  EXPECT_TRUE(QFile::exists(other));
  // The path is looked up in steps. With the explicit one cleared, QV_REGISTRY_FILE decides, and
  // once that is unset too, the configuration folder does.
  sys::Registry::SetFilePath({});
  qputenv("QV_REGISTRY_FILE", QFile::encodeName(dir_.filePath("env.ini")));
  EXPECT_EQ(sys::Registry::FilePath(), dir_.filePath("env.ini"));
  qunsetenv("QV_REGISTRY_FILE");
  // The default is in the user's configuration folder; asking for it creates nothing.
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
  EXPECT_EQ(sys::Registry::FilePath(), dir_.filePath("config/qvcost/registry.ini"));
  // A caller that merely asks for the path must not leave a folder behind in the user's
  // configuration.
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("config/qvcost")));
  // The variable goes back to its earlier state, because the environment belongs to the whole test
  // process. An empty value is treated like an unset one.
  if (oldConfig.isEmpty()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
}

}  // namespace
