// Writing archives: one step that keeps the old archive on failure, and the entries a folder gives.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"
#include "ZipTestUtil.h"

namespace zip::test {
namespace {

// Keeps the order and any duplicates of the list, so the comparisons below check the sequence
// FolderEntries gives as well as the names in it.
QStringList Names(const QList<PackEntry>& entries) {
  QStringList names;
  for (const PackEntry& entry : entries) names << entry.Name;
  return names;
}

// The readable a.txt stands before the missing file, so the error has to name the entry that
// failed and not simply the first one.
TEST(Pack, AFileThatCannotBeReadKeepsTheOldArchiveAndIsNamed) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("old.txt"), "old")});
  const QByteArray before = FileBytes(box.Archive());
  const QList<PackEntry> entries = {FileEntry(QStringLiteral("a.txt"), "a"),
                                    {QStringLiteral("资料/gone.pdf"), EntryKind::File, box.Path(QStringLiteral("gone.pdf")),
                                     {}, NameCode::Utf8}};
  try {
    Pack(box.Archive(), entries);
    ADD_FAILURE() << "a missing file was packed";
  } catch (const ZipError& error) {
    EXPECT_EQ(error.Kind(), ErrorKind::Source);
    // The entry is the name inside the archive, while the message carries the path on the disk;
    // the two differ here, and a reader of the error needs both.
    EXPECT_EQ(error.Entry(), QStringLiteral("资料/gone.pdf"));
    EXPECT_TRUE(error.Message().contains(box.Path(QStringLiteral("gone.pdf"))));
  }
  // The old archive is compared byte for byte, so even a rewrite that kept old.txt readable would
  // show.
  EXPECT_EQ(FileBytes(box.Archive()), before);
  // No temporary file is left beside it.
  EXPECT_EQ(box.AroundTarget(), QStringList{QStringLiteral("outside/")});
}

TEST(Pack, AFolderInTheArchivesPlaceIsNotReplaced) {
  Sandbox box;
  ASSERT_TRUE(QDir().mkpath(box.Archive()));
  // Box.Archive() is a folder at this point, and the refusal must come as a ZipError, with the
  // folder still standing afterwards.
  EXPECT_THROW(Pack(box.Archive(), {FileEntry(QStringLiteral("a"), "a")}), ZipError);
  EXPECT_TRUE(QFileInfo(box.Archive()).isDir());
}

TEST(Pack, AnArchiveWithoutEntriesIsWrittenAndReadsEmpty) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("old.txt"), "old")});
  Pack(box.Archive(), {});
  // An empty zip consists of the end of central directory record alone, 22 bytes without a
  // comment. The size also proves that the second Pack replaced old.txt instead of adding to the
  // archive.
  EXPECT_EQ(FileBytes(box.Archive()).size(), 22);
  Unpack(box.Archive(), box.Target());
  EXPECT_TRUE(QFileInfo(box.Target()).isDir());
  EXPECT_TRUE(TreeOf(box.Target()).isEmpty());
}

TEST(Pack, ALaterEntryOfTheSameNameWins) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("a.txt"), "first"), FileEntry(QStringLiteral("a.txt"), "second")});
  // One central record for two entries given: the duplicate is settled while packing and is not
  // left for the unpack to sort out.
  EXPECT_EQ(CentralDirectory(FileBytes(box.Archive())).size(), 1);
  Unpack(box.Archive(), box.Target());
  EXPECT_EQ(FileBytes(box.Target() + QStringLiteral("/a.txt")), "second");
}

TEST(Pack, FolderEntriesListFilesAndWithRecursionTheirFolders) {
  Sandbox box;
  const QString folder = box.Path(QStringLiteral("folder"));
  // b.txt is written before a.txt, yet a.txt is expected first below: the order follows the names,
  // not the order of creation.
  ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/b.txt"), "b"));
  ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/a.txt"), "a"));
  ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/子目录/c.txt"), "c"));
  ASSERT_TRUE(WriteFileBytes(box.Outside() + QStringLiteral("/linked.txt"), "linked"));
  ASSERT_TRUE(QFile::link(box.Outside() + QStringLiteral("/linked.txt"), folder + QStringLiteral("/link.txt")));
  // This link leads to a folder outside. Neither list below contains it or a file reached through
  // it, while the link to a file is listed.
  ASSERT_TRUE(QFile::link(box.Outside(), folder + QStringLiteral("/linked folder")));

  EXPECT_EQ(Names(FolderEntries(folder, QString(), false)),
            (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("link.txt")}));
  // The prefix goes before each name as it stands, so its "/" is the caller's to supply. A
  // folder's name ends in "/" and comes before its contents.
  EXPECT_EQ(Names(FolderEntries(folder, QStringLiteral("top/"), true)),
            (QStringList{QStringLiteral("top/a.txt"), QStringLiteral("top/b.txt"), QStringLiteral("top/link.txt"),
                         QStringLiteral("top/子目录/"), QStringLiteral("top/子目录/c.txt")}));

  // The linked file is stored as a file.
  Pack(box.Archive(), FolderEntries(folder, QString(), false));
  Unpack(box.Archive(), box.Target());
  EXPECT_EQ(FileBytes(box.Target() + QStringLiteral("/link.txt")), "linked");
  // FileBytes reads through a link, so equal contents alone would not prove that a real file was
  // written.
  EXPECT_FALSE(QFileInfo(box.Target() + QStringLiteral("/link.txt")).isSymLink());

  // A missing folder raises an error; an empty list would look like a folder without files.
  EXPECT_THROW(FolderEntries(box.Path(QStringLiteral("missing")), QString(), true), ZipError);
}

}  // namespace
}  // namespace zip::test
