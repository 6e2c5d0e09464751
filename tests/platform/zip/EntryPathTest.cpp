// Where a stored name may land below the target folder, and how its bytes are read.
#include <gtest/gtest.h>

#include "platform/rtl/Gbk.h"
#include "platform/zip/EntryPath.h"

namespace zip::test {
namespace {

struct Landing {
  const char* name;
  const char* parts;  // joined by "|"; null: refused
  bool folder;
};

TEST(EntryPath, NamesLandBelowTheTargetOrAreRefused) {
  const Landing cases[] = {
      {"a.txt", "a.txt", false},
      {"合同资料/施工合同.docx", "合同资料|施工合同.docx", false},
      {"a/b/", "a|b", true},
      {"a//./b", "a|b", false},
      {"a\\b\\c.txt", "a|b|c.txt", false},  // written on Windows
      {"./", "", true},                    // the target folder itself
      {"..x/y..", "..x|y..", false},        // dots that do not climb
      {"ab:c", "ab:c", false},              // a colon past the second place is a plain character here
      {"../x", nullptr, false},
      {"a/../../x", nullptr, false},
      {"a/..", nullptr, false},
      {"..\\x", nullptr, false},
      {"a\\..\\..\\x", nullptr, false},
      {"/etc/x", nullptr, false},
      {"\\etc\\x", nullptr, false},
      {"C:\\x", nullptr, false},
      {"c:x", nullptr, false},
      {"C:/x", nullptr, false},
      {"\\\\server\\share\\x", nullptr, false},
      {"//server/share/x", nullptr, false},
      {"\\\\?\\C:\\x", nullptr, false},
      {"", nullptr, false},
      {".", nullptr, false},
  };
  for (const Landing& c : cases) {
    SCOPED_TRACE(c.name);
    const sys::Result<EntryPath> path = ParseEntryPath(QString::fromUtf8(c.name));
    if (!c.parts) {
      EXPECT_FALSE(path.Ok());
      EXPECT_FALSE(path.Error().isEmpty());
      continue;
    }
    ASSERT_TRUE(path.Ok()) << path.Error().toStdString();
    EXPECT_EQ(path.Value().Parts.join(QLatin1Char('|')), QString::fromUtf8(c.parts));
    EXPECT_EQ(path.Value().IsFolder, c.folder);
  }
}

TEST(EntryPath, TheRefusalSaysWhy) {
  EXPECT_TRUE(ParseEntryPath(QStringLiteral("a/../../x")).Error().contains(QStringLiteral("\"..\"")));
  EXPECT_TRUE(ParseEntryPath(QStringLiteral("/etc/x")).Error().contains(QStringLiteral("absolute")));
  EXPECT_TRUE(ParseEntryPath(QStringLiteral("C:\\x")).Error().contains(QStringLiteral("drive")));
  EXPECT_TRUE(ParseEntryPath(QStringLiteral("\\\\host\\x")).Error().contains(QStringLiteral("UNC")));
}

TEST(EntryPath, UnmarkedNamesAreGbkAndMarkedOnesUtf8) {
  const QString name = QStringLiteral("计量管理/附件.pdf");
  EXPECT_EQ(DecodeEntryName(rtl::ToGbk(name), false), name);
  EXPECT_EQ(DecodeEntryName(name.toUtf8(), true), name);
  EXPECT_EQ(DecodeEntryName(QByteArrayLiteral("plain/a.txt"), false), QStringLiteral("plain/a.txt"));
}

// In GBK the second byte of a character may be 0x5C, the byte of "\": such a character is part of
// the name, not a separator, because the name is decoded before "\" is read as one.
TEST(EntryPath, AGbkCharacterEndingInTheBackslashByteIsNoSeparator) {
  const QString character = QStringLiteral("乗");
  const QByteArray gbk = rtl::ToGbk(character);
  ASSERT_EQ(gbk.size(), 2);
  ASSERT_EQ(gbk[1], '\\');
  const sys::Result<EntryPath> path = ParseEntryPath(DecodeEntryName(gbk + QByteArrayLiteral(".txt"), false));
  ASSERT_TRUE(path.Ok());
  EXPECT_EQ(path.Value().Parts, QStringList{character + QStringLiteral(".txt")});
}

}  // namespace
}  // namespace zip::test
