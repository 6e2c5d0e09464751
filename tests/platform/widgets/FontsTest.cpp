/*
 * Checks that system face names such as 宋体 resolve to families present on the machine, and that
 * the list of faces offers both kinds of name. The expected family is worked out at run time from
 * the substitute list and the installed fonts, so the result does not depend on which substitute a
 * machine has.
 */
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace widgets {
namespace {

// The first substitute of a face that this machine has installed.
QString FirstInstalled(const QString& face) {
  const QStringList installed = QFontDatabase::families();
  // List order is preference: the first installed name wins, compared without regard to case.
  for (const QString& family : FontSubstitutes(face))
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  // An empty result means that no substitute is installed.
  return {};
}

TEST(Fonts, SystemFaceNamesResolveToTheInstalledSubstitutes) {
  // TestMain installed the substitutes; setup installs at least the Song face.
  const QString song = FirstInstalled(QStringLiteral("宋体"));
  ASSERT_FALSE(song.isEmpty()) << "none of the Song substitutes is installed";
  // QFontInfo tells which family is really used; QFont::family() would just repeat the requested
  // name.
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("宋体"))).family(), song);
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("新宋体"))).family(), song);
  EXPECT_EQ(QFontInfo(SystemFont()).family(), song);
  EXPECT_EQ(QFontInfo(QApplication::font()).family(), song) << "the application's font is 宋体";
  EXPECT_EQ(QFontInfo(SystemFont()).pointSize(), 9);

  const QString hei = FirstInstalled(QStringLiteral("黑体"));
  ASSERT_FALSE(hei.isEmpty());
  EXPECT_EQ(QFontInfo(QFont(QStringLiteral("黑体"))).family(), hei);
}

TEST(Fonts, InstallingTwiceKeepsOneSubstituteListPerFace) {
  const QStringList first = InstallFontSubstitutes();
  const QStringList second = InstallFontSubstitutes();
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first.contains(QStringLiteral("宋体")));
  // Qt keeps substitute names in lower case.
  QStringList expected = FontSubstitutes(QStringLiteral("宋体"));
  for (QString& name : expected) name = name.toLower();
  EXPECT_EQ(QFont::substitutes(QStringLiteral("宋体")), expected);
  // A face without a mapping gives an empty list.
  EXPECT_TRUE(FontSubstitutes(QStringLiteral("Arial Unicode")).isEmpty());
}

TEST(Fonts, FaceListsOfferTheMappedNamesAndTheInstalledFamiliesOnce) {
  const QStringList names = FontFaceNames();
  for (const QString& mapped : {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("Tahoma")})
    EXPECT_TRUE(names.contains(mapped)) << mapped.toStdString();
  for (const QString& family : QFontDatabase::families())
    EXPECT_TRUE(names.contains(family, Qt::CaseInsensitive)) << family.toStdString();
  // A set drops duplicates, so equal sizes mean that no name is listed twice.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
}  // namespace widgets
