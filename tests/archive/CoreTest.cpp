// The engine's routines without a library boundary: names, work folder, header rule, and the caps
// of every extraction.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ArchiveTestUtil.h"
#include "archive/ArchiveNames.h"
#include "archive/Boundary.h"
#include "archive/Engine.h"
#include "archive/HeaderArchive.h"
#include "archive/SaveLog.h"

namespace archivetest {
namespace {

TEST(ArchiveNames, PatternsPickMembers) {
  struct Case {
    const char* spec;
    const char* member;
    bool recursion;
    bool picked;
  };
  const Case cases[] = {
      {"*.*", "Config", false, true},        {"*.*", "0/Tree", false, false},   {"*.*", "0/Tree", true, true},
      {"Config", "config", false, true},     {"Tree", "0/Tree", true, true},    {"Tree", "0/Tree", false, false},
      {"0\\Tree", "0/Tree", false, true},    {"0/tr?e", "0/Tree", false, true}, {"0/*", "0/Sub/Grid", false, true},
      {"Tree", "0/TreeX", true, false},      {"*.xml", "a/b.XML", true, true},  {"0/Tree", "1/0/Tree", true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(archive::MatchesSpec(c.spec, c.member, c.recursion), c.picked) << c.spec << " / " << c.member;
}

// The match must start at a separator or at the start of the path: "Tree" is found in
// ".../0/Tree", "ree" is not. Case, the kind of separator and blanks around the path are ignored.
// An entry that is empty or ends in "/" is not found, so a folder entry cannot stand for a listed
// file.
TEST(ArchiveNames, AListedFileIsFoundByATrailingPartAtAFolderBoundary) {
  struct Case {
    const char* path;
    const char* entry;
    bool found;
  };
  const Case cases[] = {
      {"/w/temp/p1/0/Tree", "0/Tree", true},   {"/w/temp/p1/0/Tree", "Tree", true},
      {"/w/temp/p1/0/Tree", "ree", false},     {" /w/p1/config ", "CONFIG", true},
      {"D:\\w\\p1\\0\\Tree", "0/Tree", true},  {"Tree", "Tree", true},
      {"/w/p1/Tree", "p1/Tree/", false},       {"/w/p1/Tree", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(archive::IsTrailingPart(c.path, c.entry), c.found) << c.path << " / " << c.entry;
}

TEST(ArchiveNames, ArchivesAreStoredOthersDeflated) {
  // The extension counts in either case.
  for (const char* name : {"a.ZIP", "b.rar", "c.tar", "d.Z", "e.pk_", "f.uu"}) EXPECT_TRUE(archive::IsStoredOnly(name)) << name;
  // Only the last extension counts and it has to match whole: "zipx" is not "zip", and "d.uue.txt"
  // is a text file.
  for (const char* name : {"Config", "a.xml", "b.zipx", "c.gcfx", "d.uue.txt"}) EXPECT_FALSE(archive::IsStoredOnly(name)) << name;
}

// The segment must be exactly "temp" in any case, and the last one wins: "/d/w/temp/a/temp/p1"
// gives "/d/w/temp/a/". Without such a segment, or with it at the very start of the path, the
// source comes back unchanged.
TEST(SaveLog, TheWorkFolderEndsBeforeTheLastTempSegment) {
  struct Case {
    const char* source;
    const char* work;
  };
  const Case cases[] = {
      {"/d/W/Temp/p1/", "/d/W/"},           {"/d/w/temp/a/temp/p1", "/d/w/temp/a/"},
      {"D:\\w\\TEMP\\p1\\", "D:\\w\\"},     {"/d/w/p1/", "/d/w/p1/"},
      {"/temp/p1/", "/temp/p1/"},           {"/d/w/temporary/p1/", "/d/w/temporary/p1/"},
  };
  for (const Case& c : cases) EXPECT_EQ(archive::WorkFolderOf(c.source), QString(c.work)) << c.source;
}

// Four characters at the start and two at offset 16 decide. "BWJ," and "V," are accepted, so
// pieces that run across a comma count too. A text of 17 characters is too short for the company,
// and a NUL ends the text early. That last row gives its length of 18, since a QByteArray made
// from the plain literal would stop at the NUL.
TEST(HeaderArchive, TheBidHeaderRule) {
  struct Case {
    QByteArray header;
    bool accepted;
  };
  const Case cases[] = {
      {"ZBWJ            QV", true}, {"TBWJxxxxxxxxxxxxPY  ", true}, {"BWJ,            KD", true},
      {"WJ,T            QV", true}, {"TBWJ            V,", true},  {"TBWJ            XX", false},
      {"ABCD            QV", false}, {"TBWJ            Q", false}, {QByteArray("TBWJ\0           QV", 18), false},
  };
  for (const Case& c : cases) EXPECT_EQ(archive::IsBidHeader(c.header), c.accepted) << c.header.constData();
}

TEST(Boundary, ListsArraysAndExceptions) {
  using archive::ListOf;
  // Both kinds of line break separate entries, and the last break adds no empty entry.
  EXPECT_EQ(archive::FromAnsiList(rtl::ToGbk("a\r\n清单\nc\r\n").constData(), ListOf::Members),
            (QStringList{"a", "清单", "c"}));
  EXPECT_EQ(archive::FromAnsiList(nullptr, ListOf::Files), QStringList{});
  // A replaced byte would be a "?", a wildcard; a folder is no file to pack.
  EXPECT_THROW(archive::FromAnsiList("a\r\nb\xff", ListOf::Members), archive::Refused);
  QTemporaryDir dir;
  // The blank in front and the line break behind must be trimmed for the path to be recognised as
  // a folder, which the Files case below depends on.
  const QByteArray folder = (" " + dir.path() + "\r\n").toUtf8();
  EXPECT_EQ(archive::FromAnsiList(folder.constData(), ListOf::Members).size(), 1);
  EXPECT_THROW(archive::FromAnsiList(folder.constData(), ListOf::Files), archive::Refused);
  // High index 1 means two elements. As a member the null entry becomes an empty text; as a file
  // to pack it is refused.
  const char16_t* withNull[] = {u"a", nullptr};
  EXPECT_EQ(archive::FromWideArray(withNull, 1, ListOf::Members), (QStringList{"a", ""}));
  EXPECT_THROW(archive::FromWideArray(withNull, 1, ListOf::Files), archive::Refused);
  EXPECT_THROW(archive::Required({}), archive::Refused);
  // An empty path stays empty, because adding a separator would turn it into "/", the root folder.
  EXPECT_EQ(archive::WithTrailingSeparator(""), "");
  EXPECT_EQ(archive::WithTrailingSeparator("a"), "a/");
  const char chars[] = {'a', 'b', '\0', 'c'};
  // High index 3 offers four characters, but the text ends at the NUL; high index 0 is one
  // character, not none.
  EXPECT_EQ(archive::FromCharArray(chars, 3), "ab");
  EXPECT_EQ(archive::FromCharArray(chars, 0), "a");
  // An int is no std::exception, so this shows that Guarded turns thrown values of other types
  // into 1 as well.
  EXPECT_EQ(archive::Guarded([]() -> int32_t { throw 42; }), 1);
  EXPECT_EQ(archive::Guarded([]() -> int32_t { throw std::bad_alloc(); }), 1);
}

TEST(Engine, TheCapsOfEveryExtractionHold) {
  QTemporaryDir dir;
  const QString many = dir.filePath("many.zip"), big = dir.filePath("big.zip");
  QList<zip::PackEntry> entries;
  // Eleven entries are one more than the cap of 10 set below.
  for (int i = 0; i < 11; ++i) entries << File(QStringLiteral("f%1").arg(i), "x");
  zip::Pack(many, entries);
  // An entry that claims 10 bytes and inflates to 2 MiB.
  WriteFileBytes(big, ClaimingSize(ArchiveBytes(dir.filePath("scratch.zip"), {File("zeros", QByteArray(2 << 20, '\0'))}), 10));
  struct Case {
    const char* what;
    QString archive;
    bool keepFolders;
  };
  const Case cases[] = {{"entries", many, true}, {"inflated bytes", big, true}, {"inflated bytes, flat", big, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    archive::Engine engine;
    engine.Limits.MaxEntries = 10;
    // The cap is 1,048,576 bytes. The `big` entry claims 10 and inflates to 2,097,152, so a check
    // of the claimed sizes lets it pass and only counting the bytes as they are inflated can stop
    // it.
    engine.Limits.MaxTotalBytes = 1 << 20;
    engine.KeepStoredFolders = c.keepFolders;
    // The pointer difference is the index of the case and gives each its own target: t0, t1, t2.
    const QString target = dir.filePath(QStringLiteral("t%1").arg(&c - cases));
    EXPECT_EQ(engine.Unzip(c.archive, target, nullptr, true), 1);
    // Output already inflated before the cap was hit must be gone too.
    EXPECT_EQ(TreeOf(target), QStringList{});
  }
}

}  // namespace
}  // namespace archivetest
