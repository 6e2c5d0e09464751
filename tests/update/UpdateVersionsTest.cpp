// Version pieces and keys, the updater's comparison, the installed version's place in the list and
// the date a build key stands for.
#include "update/common/UpdateVersions.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateVersionsTest, PiecesAndKeys) {
  const QChar dot(u'.');
  EXPECT_EQ(update::VersionPiece("1.1.1812.31083", dot, 3), "");
  EXPECT_EQ(update::VersionPiece("1.1.1812.31083.", dot, 3), "31083");
  EXPECT_EQ(update::VersionPiece("1.1.1812.31083", dot, 2), "1812");
  EXPECT_EQ(update::VersionPiece("1.1", dot, 2), "");
  const update::TVersionKeys keys = update::VersionKeys("1.1.1812.31083");
  EXPECT_EQ(keys.Major, "1");
  EXPECT_EQ(keys.Minor, "1.1");
  EXPECT_EQ(keys.Build, "1812.31083");
  // Fewer than four pieces: empty pieces.
  const update::TVersionKeys short_ = update::VersionKeys("2");
  EXPECT_EQ(short_.Major, "");
  EXPECT_EQ(short_.Build, ".");
}

TEST(UpdateVersionsTest, CompareUpdateVersions) {
  const struct {
    const char* installed;
    const char* newest;
    int result;
  } cases[] = {
      {"1.1.1812.31083", "1.1.1901.00510", 2},
      {"1.2.1812.31083", "1.10.1901.31083", 1},  // 1.10 is later than 1.2: pieces of digits are numbers
      {"1.10.1812.31083", "1.9.1901.31083", -2},
      {"2.1.1812.31083", "1.1.1901.31083", -1},
      {"1.1.1812.31083", "2.0.1801.11001", 0},
      {"1.1.1812.31083", "1.1.1812.31083", -2},
      {"1.1.1901.31083", "1.1.1812.31083", -2},  // ahead: up to date
      {"1.1.1812.31083", "1.2.1801.11001", 1},
      {"1.1", "1.1.1812.31083", 1},  // the installed minor key "1." (piece 1 ends at no ".") is the smaller
      {"1.1.1812.9", "1.1.1812.31083", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(update::CompareUpdateVersions(update::VersionKeys(c.installed), update::VersionKeys(c.newest)), c.result)
        << c.installed << " -> " << c.newest;
  EXPECT_EQ(update::ServiceUpdateState(update::VersionKeys("1.1.1812.31083"), update::VersionKeys("2.0.1801.11001")), 0);
  EXPECT_EQ(update::ServiceUpdateState(update::VersionKeys("1.1.1812.31083"), update::VersionKeys("1.1.1901.00510")), 2);
  EXPECT_EQ(update::ServiceUpdateState(update::VersionKeys("1.1.1812.31083"), update::VersionKeys("1.1.1812.31083")), -1);
}

TEST(UpdateVersionsTest, LocateLocalVersion) {
  const QStringList list = {"1.1.1812.31083", "1.1.1901.11005"};
  QString installed = "1.1.1812.31083";
  EXPECT_EQ(update::LocateLocalVersion(installed, list, update::LocateMode::Updater), 0);
  installed = "1.1.1901.11005";
  EXPECT_EQ(update::LocateLocalVersion(installed, list, update::LocateMode::Service), 1);

  // Not listed: the updater normalises both sides and rewrites the installed text.
  installed = "1.1.1812.4500";
  EXPECT_EQ(update::LocateLocalVersion(installed, list, update::LocateMode::Updater), -1);
  EXPECT_EQ(installed, "1.1.1812.14500");
  EXPECT_EQ(update::NormalisedBuildKey("1.1.1812.4500"), "1812.14500");
  EXPECT_EQ(update::NormalisedBuildKey("1.1.1812.31083"), "1812.31083");
  EXPECT_EQ(update::NormalisedBuildKey("1.1.1812.123456"), "1812.123456") << "six characters stay as they are";

  // The service compares plain keys: 1812.4500 is earlier than 1812.31083 as numbers, index 0 - 1.
  installed = "1.1.1812.4500";
  EXPECT_EQ(update::LocateLocalVersion(installed, list, update::LocateMode::Service), -1);
  EXPECT_EQ(installed, "1.1.1812.4500");
  installed = "1.1.1901.00000";
  EXPECT_EQ(update::LocateLocalVersion(installed, list, update::LocateMode::Service), 0);
  // Case is ignored; another minor key never qualifies.
  installed = "1.1.1812.31083";
  EXPECT_EQ(update::LocateLocalVersion(installed, {"1.0.1700.1", "1.1.1812.31083"}, update::LocateMode::Service), 1);
  installed = "1.3.1812.1";
  EXPECT_EQ(update::LocateLocalVersion(installed, list, update::LocateMode::Service), -1);
}

TEST(UpdateVersionsTest, VersionDateText) {
  EXPECT_EQ(update::VersionDateText("1812.31083"), "2018年12月21日");
  EXPECT_EQ(update::VersionDateText("1901.11005"), "2019年01月01日");
  EXPECT_EQ(update::VersionDateText("1901.0"), "2019年01月XX日");
  EXPECT_EQ(update::VersionDateText("19ab.31083"), "2019年XX月21日");
  EXPECT_EQ(update::VersionDateText("1901.05083"), "2019年01月XX日") << "a negative day";
}

}  // namespace
