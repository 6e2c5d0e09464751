// Archives from other parties through every reader of the library: names that leave the target
// folder, links, NUL characters and claimed sizes beyond the cap refuse the whole archive with 1,
// nothing is written outside the target and the target's files stay as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>

#include "ArchiveTestUtil.h"
#include "LibraryExports.h"

namespace archivetest {
namespace {

struct Hostile {
  const char* what;
  QByteArray bytes;
};

// All the archives are written to the same scratch file one after another. ArchiveBytes reads the
// bytes back before the next one overwrites it.
QList<Hostile> HostileSet(const QString& scratch) {
  const auto archive = [&](const QList<zip::PackEntry>& entries) { return ArchiveBytes(scratch, entries); };
  // The harmless entry comes first, so a reader that checks each entry only as it unpacks it would
  // already have written good.txt when it meets the bad one.
  const QList<zip::PackEntry> good = {File("good.txt", "good")};
  // "a\\..\\..\\x" leads to the same place as "../x", but only for a reader that treats "\\" as a
  // separator. "nul#..x" and its replacement are both 7 bytes, so the name lengths in the headers
  // still fit; the 7 is spelled out because the text contains a NUL. In the last archive each of
  // two entries claims 0xF0000000 = 4,026,531,840 bytes, while one byte is stored.
  return {
      {"../x", archive(good + QList<zip::PackEntry>{File("../x", "x")})},
      {"a\\..\\..\\x", archive(good + QList<zip::PackEntry>{File("a\\..\\..\\x", "x", zip::NameCode::Gbk)})},
      {"/etc/x", archive(good + QList<zip::PackEntry>{File("/etc/x", "x")})},
      {"C:\\x", archive(good + QList<zip::PackEntry>{File("C:\\x", "x", zip::NameCode::Gbk)})},
      {"a link", archive(good + QList<zip::PackEntry>{zip::test::LinkEntry("up", "..")})},
      {"a NUL in a name", Patched(archive(good + QList<zip::PackEntry>{File("nul#..x", "x")}), "nul#..x",
                                  QByteArray("nul\0../", 7))},
      {"claims beyond the size cap", ClaimingSize(archive({File("a.txt", "a"), File("b.txt", "b")}), 0xF0000000u)},
  };
}

class HostileArchives : public LibraryTest {};

TEST_F(HostileArchives, EveryReaderRefusesThemAndWritesNothing) {
  QTemporaryDir dir;
  const QString bid = QByteArray("TBWJ            QV").leftJustified(64, ' ');
  using Reader = std::function<int32_t(const QString& file, const QString& target)>;
  // A way to read an archive. An empty header stands for the exports that take a plain archive.
  struct Way {
    const char* what;
    QByteArray header;  // put before the archive
    Reader read;
  };
  // The lambdas pass temporary Ansi objects, which live until the end of the full call expression,
  // so their pointers hold for the whole call. A null array with high index -1, or a null member
  // list, asks for every member.
  const Way ways[] = {
      {"UnzipQvgcFile_2014 with stored folders", {},
       [&](const QString& file, const QString& target) {
         const QString none;
         return lib.UnzipQvgcFile_2014(Wide(file), Wide(target), Wide(none), nullptr, -1, nullptr, 0, 0, 1, 0, 1);
       }},
      {"UnzipQvgcFile_2014 flat", {},
       [&](const QString& file, const QString& target) {
         // As above but with stored folders off, since a flat run builds its target paths
         // differently and has to refuse the same archives.
         const QString none;
         return lib.UnzipQvgcFile_2014(Wide(file), Wide(target), Wide(none), nullptr, -1, nullptr, 0, 0, 1, 0, 0);
       }},
      {"IUnzipFile", {},
       [&](const QString& file, const QString& target) { return lib.IUnzipFile(Ansi(file), Ansi(target), 0, 1, 0, 1); }},
      {"SjJkVclZipFile", {},
       [&](const QString& file, const QString& target) {
         return lib.SjJkVclZipFile(Ansi(file), Ansi(target), 0, 0, 0, 0, nullptr, nullptr);
       }},
      {"qvsUnzipFile", {},
       [&](const QString& file, const QString& target) {
         return lib.qvsUnzipFile(0, Ansi(file), Ansi(target), 1, nullptr, 1, 0);
       }},
      {"qvsExtZipFilesShow", {},
       [&](const QString& file, const QString& target) { return lib.qvsExtZipFilesShow(0, Ansi(file), Ansi(target), 0); }},
      {"Xr_UnzipQvgcFile", "HEADER",
       [&](const QString& file, const QString& target) {
         // The 6 skips "HEADER", the text this entry puts before the archive.
         return lib.Xr_UnzipQvgcFile(0, Ansi(file), Ansi(target), 0, 6, nullptr, nullptr, 1, 0, 1);
       }},
      {"unzipqvgcFile", "HEADER",
       [&](const QString& file, const QString& target) {
         return lib.unzipqvgcFile(0, Ansi(file), Ansi(target), Ansi(""), 6, 0, nullptr, 1, 0, 0);
       }},
      {"unzipTBFile", bid.toLatin1(),
       [&](const QString& file, const QString& target) { return lib.unzipTBFile(Ansi(file), Ansi(target), ""); }},
  };
  const QList<Hostile> archives = HostileSet(dir.filePath("scratch.zip"));
  for (const Way& way : ways) {
    for (const Hostile& hostile : archives) {
      SCOPED_TRACE(std::string(way.what) + ": " + hostile.what);
      // A new box for each pair of reader and archive, so a file left by one run cannot fail or
      // hide the next.
      QTemporaryDir box;
      const QString area = box.filePath("area");
      const QString target = area + "/target";
      ASSERT_TRUE(WriteFileBytes(target + "/keep.txt", "kept"));
      // This is where "../x" lands when resolved from the target folder. Having the file there
      // beforehand means an escape shows up as changed content, not only as a new name.
      ASSERT_TRUE(WriteFileBytes(area + "/x", "outside"));
      const QString file = box.filePath("in.bin");
      ASSERT_TRUE(WriteFileBytes(file, way.header + hostile.bytes));
      EXPECT_EQ(way.read(file, target), 1);
      // The exact listing also rules out good.txt and the link "up": the refusal has to come
      // before the first entry is written.
      EXPECT_EQ(TreeOf(box.path()), (QStringList{"area/", "area/target/", "area/target/keep.txt", "area/x", "in.bin"}));
      EXPECT_EQ(FileBytes(target + "/keep.txt"), "kept");
      EXPECT_EQ(FileBytes(area + "/x"), "outside");
    }
    // A good archive into a folder longer than the system can name: refused (with the export's own
    // code for a refused argument), and at once.
    SCOPED_TRACE(std::string(way.what) + ": a target folder too long to name");
    QTemporaryDir box;
    const QString file = box.filePath("in.bin");
    ASSERT_TRUE(WriteFileBytes(file, way.header + ArchiveBytes(dir.filePath("good.zip"), {File("good.txt", "good")})));
    // Only "not 0" is asked, because the exports use different codes for a bad target folder: 1, 2
    // or 3. The name of 33,000 characters is far beyond the 255 bytes that common Linux file
    // systems allow for one name.
    EXPECT_NE(way.read(file, box.filePath(QString(33000, QLatin1Char('a')) + "/")), 0);
    // Not even a part of the long path may have been created.
    EXPECT_EQ(TreeOf(box.path()), QStringList{"in.bin"});
  }
}

}  // namespace
}  // namespace archivetest
