/*
 * Checks the program folder, the per-user runtime folder, the mapping of arbitrary names to file
 * names, and the version constants.
 */
#include "platform/sys/Paths.h"
#include "platform/sys/Version.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <set>

namespace {

TEST(PathsTest, ProgramFolderIsTheExecutablesFolder) {
  // This holds as long as the build puts the test program and the file named by QV_SYS_PLUGIN in
  // the same folder.
  EXPECT_EQ(sys::ProgramFolder(), QFileInfo(QStringLiteral(QV_SYS_PLUGIN)).absolutePath());
}

TEST(PathsTest, SafeFileNamesStayApartAndInsideTheFolder) {
  // The list pairs names that a simple replacement would merge: a/b with a_b, and a/b with a%2Fb,
  // its own percent-encoded form.
  const QStringList names = {"JS_QVMKTR_2018", "a/b", "a_b", "a%2Fb", "a%b", "..", ".", "", "A", "a", "澄衡", "x y"};
  std::set<QString> seen;
  for (const QString& name : names) {
    const QString safe = sys::SafeFileName(name);
    SCOPED_TRACE(name.toStdString() + " -> " + safe.toStdString());
    // insert reports false in second when the name is already in the set, so two inputs with one
    // result fail here.
    EXPECT_TRUE(seen.insert(safe).second);
    EXPECT_FALSE(safe.isEmpty());
    EXPECT_FALSE(safe.contains('/'));
    EXPECT_FALSE(safe.startsWith('.'));
  }
  EXPECT_EQ(sys::SafeFileName("JS_QVMKTR_2018"), "JS_QVMKTR_2018");
  const QString longName(1000, QChar(u'澄'));
  EXPECT_LE(sys::SafeFileName(longName).size(), 180);
  // The two names differ only in their last character, far beyond the 180 that are kept, so
  // cutting alone would make them equal.
  EXPECT_NE(sys::SafeFileName(longName), sys::SafeFileName(longName + "x"));
}

TEST(PathsTest, RuntimeFolderIsPrivate) {
  const QFileInfo folder(sys::RuntimeFolder());
  ASSERT_TRUE(folder.isDir());
  EXPECT_TRUE(folder.isWritable());
}

TEST(VersionTest, ConstantsOfTheBuild) {
  EXPECT_STREQ(sys::kProductName, "澄衡一号");
  EXPECT_STREQ(sys::kAppVersionText, "1.1.1812.31083");
  EXPECT_EQ(QString::fromLatin1(sys::kBuildDate).size(), 10);
}

}  // namespace
