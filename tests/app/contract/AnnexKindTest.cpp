// The kind code of annex rows and what the popups offer for each code.
#include "app/contract/uAnnexKind.h"

#include <gtest/gtest.h>

namespace {

// One call with its expected code. The previous code is no column because the loop passes 9
// throughout; no row expects 9, so a path that leaves the code unset shows up as 9.
struct KindCase {
  int source;
  const char* suffix;
  int fjType;
  const char* address;
  int expected;
};

TEST(AnnexKind, FollowsSourcePlaceSuffixAndType) {
  // Case and surrounding blanks of the suffix do not matter: " .SGCFX " gives 2. The place does:
  // .GCFX from source 3 gives 1 in the system folder, 0 in the user folder and -1 elsewhere.
  // Source 7 needs no folder, so .SGCFX with an empty address still gives 5.
  const KindCase cases[] = {
      {3, ".gcfx", 1, "台账管理\\系统文件夹\\", 1},
      {3, ".GCFX", 1, "台账管理\\系统文件夹\\", 1},
      {4, " .SGCFX ", 1, "台账管理\\系统文件夹\\", 2},
      {3, ".xls", 1, "台账管理\\系统文件夹\\", 3},
      {4, ".XLSX", 1, "台账管理\\系统文件夹\\", 3},
      {3, ".pdf", 1, "台账管理\\系统文件夹\\", 0},
      {3, ".GCFX", 1, "台账管理\\用户文件夹\\", 0},
      {3, ".GCFX", 1, "台账管理\\用户文件夹\\图纸\\", 0},
      {3, ".GCFX", 0, "台账管理\\系统文件夹\\", -1},
      {3, ".GCFX", 1, "台账管理\\其他\\", -1},
      {3, ".GCFX", 1, "", -1},
      // folder names are compared exactly
      {3, ".GCFX", 1, "台账管理\\系统文件夹 \\", -1},
      {7, ".gcfx", 1, "计量管理\\用户文件夹\\", 4},
      {7, ".SGCFX", 1, "", 5},
      {7, ".txt", 1, "计量管理\\用户文件夹\\", 0},
      {7, "", 0, "", -1},
  };
  for (const KindCase& c : cases)
    EXPECT_EQ(GetAnnexKind(c.source, QString::fromUtf8(c.suffix), c.fjType, QString::fromUtf8(c.address), 9), c.expected)
        << c.source << " " << c.suffix << " " << c.fjType << " " << c.address;
}

TEST(AnnexKind, OtherSourcesKeepThePreviousCode) {
  // The last argument comes back as it went in, although the same suffix in a system folder gives
  // 1 for source 3.
  EXPECT_EQ(GetAnnexKind(6, ".GCFX", 1, "往来函件\\系统文件夹\\", 2), 2);
  EXPECT_EQ(GetAnnexKind(11, ".xls", 1, "资料管理\\系统文件夹\\", -1), -1);
}

TEST(AnnexKind, PopupItemsFollowTheCode) {
  struct PopupCase {
    int kind, fjType;
    bool update, query, open, reload, exportFile, exportFolder;
  };
  // Code 3 differs from 0 only in reload, and 1 and 2 differ from 4 and 5 only in update. Code -1
  // belongs to a folder row and swaps the file export for the folder export.
  const PopupCase cases[] = {
      {1, 1, true, true, false, false, true, false},   {2, 1, true, true, false, false, true, false},
      {3, 1, false, false, true, true, true, false},   {0, 1, false, false, true, false, true, false},
      {4, 1, false, true, false, false, true, false},  {5, 1, false, true, false, false, true, false},
      {-1, 0, false, false, false, false, false, true},
  };
  for (const PopupCase& c : cases) {
    const TAnnexPopupItems items = AnnexPopupItems(c.kind, c.fjType);
    EXPECT_EQ(items.update, c.update) << c.kind;
    EXPECT_EQ(items.query, c.query) << c.kind;
    EXPECT_EQ(items.open, c.open) << c.kind;
    EXPECT_EQ(items.reload, c.reload) << c.kind;
    EXPECT_EQ(items.exportFile, c.exportFile) << c.kind;
    EXPECT_EQ(items.exportFolder, c.exportFolder) << c.kind;
  }
}

TEST(AnnexKind, BuiltInDocumentFoldersTakeNothing) {
  for (int isDefault : {1, 2}) {
    const TDocumentPopupItems items = DocumentPopupItems(isDefault);
    // The "or" under EXPECT_FALSE requires all three items to be off; the "and" used for 0 below
    // requires all three to be on.
    EXPECT_FALSE(items.deleteFolder || items.rename || items.add) << isDefault;
  }
  const TDocumentPopupItems user = DocumentPopupItems(0);
  EXPECT_TRUE(user.deleteFolder && user.rename && user.add);
}

TEST(AnnexKind, NameCharacters) {
  for (const char* bad : {"a\\b", "a/b", "a\"b", "a:b", "a*b", "a?b", "a<b", "a>b", "a|b"})
    EXPECT_TRUE(HasForbiddenNameChar(QString::fromUtf8(bad))) << bad;
  // Blanks, brackets, dots and Chinese characters are allowed.
  EXPECT_FALSE(HasForbiddenNameChar(QStringLiteral("施工图纸 (2).v1")));
  EXPECT_TRUE(ForbiddenNameMessage().startsWith(QStringLiteral("文件名不能包含下列任何字符：\n")));
}

}  // namespace
