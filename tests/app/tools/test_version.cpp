/*
 * Checks how version numbers are shortened for display and which files yield version information.
 * The expected texts come from the constants in platform/sys/Version.h, so a new version number
 * needs no change here.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/tools/uDefine.h"
#include "app/tools/uVersion.h"
#include "platform/sys/Version.h"

namespace {

TEST(FormatFileVersion, LongAndShortForms) {
  struct Case {
    const char* version;
    const char* shortForm;
    const char* longForm;
  };
  const Case cases[] = {
      {"1.1.0.31", "1.1", "1.1.31"},
      {"1.1.1812.31083", "1.1.1812", "1.1.1812.31083"},
      {"2.0.0.0", "2.0", "2.0.0"},
      {"3", "3.0", "3.0.0"},
  };
  for (const auto& c : cases) {
    const TFixedFileInfo info = ParseVersionText(c.version);
    EXPECT_EQ(FormatFileVersion(info, false), c.shortForm) << c.version;
    EXPECT_EQ(FormatFileVersion(info, true), c.longForm) << c.version;
  }
}

TEST(GetFileVersionText, OnlyTheProgramItselfHasVersionInformation) {
  // The link is resolved to the real path of the running test program.
  const QString self = QFileInfo("/proc/self/exe").canonicalFilePath();
  QString text;
  GetFileVersionText(self, true, text);
  EXPECT_EQ(text, QString::fromUtf8(sys::kAppVersionText));
  // The text still holds the version from the call before, so an empty result shows that it was
  // cleared.
  GetFileVersionText(QString(QV_SOURCE_DIR) + "/CMakeLists.txt", true, text);
  EXPECT_TRUE(text.isEmpty());
  GetFileVersionText("/no/such/file", false, text);
  EXPECT_TRUE(text.isEmpty());

  TVersionInfo info;
  info.UserDefineValue = "stale";
  EXPECT_TRUE(ReadVersionInfo(self, info, "Extra"));
  EXPECT_EQ(info.ProductVersion, QString::fromUtf8(sys::kAppVersionText));
  EXPECT_EQ(info.ProductName, QString::fromUtf8(sys::kProductName));
  // The About box's "版权所有" row.
  EXPECT_EQ(info.LegalCopyright, QString::fromUtf8(sys::kLegalCopyright));
  EXPECT_TRUE(info.LegalCopyright.contains(QString::fromUtf8(sys::kProductName))) << info.LegalCopyright.toStdString();
  EXPECT_EQ(FormatFileVersion(info.FixedInfo, true), QString::fromUtf8(sys::kAppVersionText));
  EXPECT_TRUE(info.UserDefineValue.isEmpty());
  TVersionInfo other;
  EXPECT_FALSE(ReadVersionInfo("/no/such/file", other, ""));
  EXPECT_TRUE(other.ProductName.isEmpty());
}

}  // namespace
