// Unpacking: hostile names, links and bombs are refused without a byte outside the target folder;
// our own archives come back as they went in.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "platform/rtl/Gbk.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"
#include "ZipTestUtil.h"

namespace zip::test {
namespace {

// Runs the unpack and gives the error it raised; fails the test when it raised none.
ZipError UnpackError(const QString& archive, const QString& folder, const UnpackOptions& options = {}) {
  // Only ZipError is caught; any other exception passes through and fails the test that called
  // this. The error is returned as a copy, so it can be examined after the handler has ended.
  try {
    Unpack(archive, folder, options);
  } catch (const ZipError& error) {
    return error;
  }
  ADD_FAILURE() << "the unpack of " << archive.toStdString() << " was not refused";
  // ADD_FAILURE does not leave the function, and a value is still owed. The caller's own checks
  // then run against this placeholder.
  return ZipError(ErrorKind::Argument, {}, {}, {});
}

// One row of the table below: a label for the trace and the entries to pack.
struct Escape {
  const char* what;
  QList<PackEntry> entries;
};

// Each archive holds a harmless file first, so that a refusal that came after writing shows.
TEST(Unpack, EntriesThatWouldLeaveTheTargetAreRefusedBeforeAnythingIsWritten) {
  Sandbox box;
  const QString outsideFile = box.Outside() + QStringLiteral("/x");
  // The names cover both separators, a climb in the middle of a path, absolute and Windows forms,
  // and a name stored in GBK. The last row makes a link first and then names a file through it,
  // which no check of the name "up/x" alone could catch.
  const Escape escapes[] = {
      {"parent", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("../outside/x"), "bad")}},
      {"absolute", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(outsideFile, "bad")}},
      {"absolute /etc", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("/etc/qv-zip-test-x"), "bad")}},
      {"drive letter", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("C:\\x"), "bad")}},
      {"climbing", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("a/../../outside/x"), "bad")}},
      {"backslashes", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("a\\..\\..\\outside\\x"), "bad")}},
      {"UNC", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("\\\\server\\share\\x"), "bad")}},
      {"GBK parent", {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("../outside/附件"), "bad", NameCode::Gbk)}},
      {"link", {FileEntry(QStringLiteral("ok.txt"), "ok"), LinkEntry(QStringLiteral("up"), box.Outside())}},
      {"link, then through it", {LinkEntry(QStringLiteral("up"), box.Outside()), FileEntry(QStringLiteral("up/x"), "bad")}},
  };
  for (const Escape& escape : escapes) {
    SCOPED_TRACE(escape.what);
    // Pack stores these names as they are given, so the same writer that makes ordinary archives
    // can make the hostile ones.
    Pack(box.Archive(), escape.entries);
    const ZipError error = UnpackError(box.Archive(), box.Target());
    EXPECT_EQ(error.Kind(), ErrorKind::Refused) << error.Text().toStdString();
    EXPECT_EQ(error.Archive(), box.Archive());
    EXPECT_FALSE(error.Entry().isEmpty());
    EXPECT_TRUE(error.Text().contains(box.Archive()));
    // For the rows that begin with ok.txt, an empty tree means that all the entries were judged
    // before the first was written.
    EXPECT_TRUE(TreeOf(box.Target()).isEmpty()) << TreeOf(box.Target()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(box.AroundTarget() == QStringList{QStringLiteral("outside/")})
        << box.AroundTarget().join(QLatin1Char(' ')).toStdString();
  }
  // This row aims outside the sandbox, where AroundTarget does not look, so it needs a check of
  // its own.
  EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/qv-zip-test-x")));
}

TEST(Unpack, TheErrorNamesTheArchiveAndTheEntry) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("a/../../x"), "bad")});
  const ZipError error = UnpackError(box.Archive(), box.Target());
  // The name is reported as it is stored, with its dots, so that it can be found again in the
  // archive.
  EXPECT_EQ(error.Entry(), QStringLiteral("a/../../x"));
  // Fixes the layout of the full text: archive path, entry in quotes, then the message. The log
  // checks of the library tests rely on both the path and the quoted name.
  EXPECT_EQ(error.Text(), box.Archive() + QStringLiteral(": entry \"a/../../x\": ") + error.Message());
}

TEST(Unpack, ALinkInsideTheTargetIsNotFollowed) {
  Sandbox box;
  ASSERT_TRUE(QDir().mkpath(box.Target()));
  ASSERT_TRUE(WriteFileBytes(box.Outside() + QStringLiteral("/secret"), "secret"));
  // Both links are in the target before the unpack starts: docs leads to a folder outside, a.txt
  // to a file outside. The names in the archives are harmless in themselves; only the state of the
  // disk makes them dangerous.
  ASSERT_TRUE(QFile::link(box.Outside(), box.Target() + QStringLiteral("/docs")));
  ASSERT_TRUE(QFile::link(box.Outside() + QStringLiteral("/secret"), box.Target() + QStringLiteral("/a.txt")));
  // Taken once, before the loop. Each refusal has to leave the target like this, without the
  // ok.txt that each archive holds first.
  const QStringList before = TreeOf(box.Target());

  struct Case {
    const char* what;
    PackEntry entry;
  } cases[] = {
      {"a file through a linked folder", FileEntry(QStringLiteral("docs/x.txt"), "bad")},
      {"a folder through a linked folder", FolderEntry(QStringLiteral("docs/sub/"))},
      {"a file onto a link", FileEntry(QStringLiteral("a.txt"), "bad")},
      {"a folder onto a link", FolderEntry(QStringLiteral("docs/"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pack(box.Archive(), {FileEntry(QStringLiteral("ok.txt"), "ok"), c.entry});
    const ZipError error = UnpackError(box.Archive(), box.Target());
    EXPECT_EQ(error.Kind(), ErrorKind::Refused) << error.Text().toStdString();
    // Refused is also the kind for bad names, so the message has to show that the link was the
    // reason.
    EXPECT_TRUE(error.Message().contains(QStringLiteral("link")));
    EXPECT_EQ(TreeOf(box.Outside()), QStringList{QStringLiteral("secret")});
    // Writing through the a.txt link would change this file without adding a name to the listing
    // checked before.
    EXPECT_EQ(FileBytes(box.Outside() + QStringLiteral("/secret")), "secret");
    EXPECT_EQ(TreeOf(box.Target()), before);
  }
}

TEST(Unpack, TooManyEntriesAreRefused) {
  Sandbox box;
  QList<PackEntry> entries;
  // Makes f0 to f10, eleven entries: one too many for the limit of 10, and just right for the
  // limit of 11 set further down. The limit itself is still allowed.
  for (int i = 0; i < 11; ++i) entries << FileEntry(QStringLiteral("f%1").arg(i), "x");
  Pack(box.Archive(), entries);
  UnpackOptions options;
  options.Limits.MaxEntries = 10;
  const ZipError error = UnpackError(box.Archive(), box.Target(), options);
  EXPECT_EQ(error.Kind(), ErrorKind::Limit);
  EXPECT_TRUE(TreeOf(box.Target()).isEmpty());
  options.Limits.MaxEntries = 11;
  Unpack(box.Archive(), box.Target(), options);
  EXPECT_EQ(TreeOf(box.Target()).size(), 11);
}

TEST(Unpack, MoreBytesThanTheLimitAreRefused) {
  Sandbox box;
  // Each file is 614,400 bytes and fits under the limit of 1,048,576, but together they make
  // 1,228,800. The limit is therefore a sum over the archive, and the error names b.bin, where the
  // sum passes it.
  Pack(box.Archive(), {FileEntry(QStringLiteral("a.bin"), QByteArray(600 * 1024, '\0')),
                       FileEntry(QStringLiteral("b.bin"), QByteArray(600 * 1024, '\0'))});
  UnpackOptions options;
  options.Limits.MaxTotalBytes = 1024 * 1024;
  const ZipError error = UnpackError(box.Archive(), box.Target(), options);
  EXPECT_EQ(error.Kind(), ErrorKind::Limit);
  EXPECT_EQ(error.Entry(), QStringLiteral("b.bin"));
  // a.bin would have fitted, yet it is not there either: the claimed sizes are added up before
  // anything is written.
  EXPECT_TRUE(TreeOf(box.Target()).isEmpty());
}

// An archive that claims small sizes is stopped by the bytes it actually unpacks to.
TEST(Unpack, TheLimitCountsTheBytesWrittenNotTheSizesClaimed) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("small.txt"), "small"),
                       FileEntry(QStringLiteral("bomb.bin"), QByteArray(4 * 1024 * 1024, '\0'))});
  QByteArray bytes = FileBytes(box.Archive());
  const QList<CentralEntry> central = CentralDirectory(bytes);
  // The patches below index central[1], so a wrong count has to end the test here.
  ASSERT_EQ(central.size(), 2);
  uchar* raw = reinterpret_cast<uchar*>(bytes.data());
  // The central record holds the offset of its local header at byte 42, little-endian. Both
  // headers carry the size and have to be changed together, or they would contradict each other.
  const qsizetype local = qFromLittleEndian<quint32>(raw + central[1].Offset + 42);
  qToLittleEndian<quint32>(1000, raw + central[1].Offset + 24);  // uncompressed size, central
  qToLittleEndian<quint32>(1000, raw + local + 22);              // and local
  ASSERT_TRUE(WriteFileBytes(box.Archive(), bytes));

  UnpackOptions options;
  // After the patch the archive claims 5 + 1000 = 1005 bytes, far below this limit. A check of the
  // claims lets it pass, and only counting during the unpack can stop it.
  options.Limits.MaxTotalBytes = 1024 * 1024;
  const ZipError error = UnpackError(box.Archive(), box.Target(), options);
  EXPECT_EQ(error.Kind(), ErrorKind::Limit) << error.Text().toStdString();
  EXPECT_EQ(error.Entry(), QStringLiteral("bomb.bin"));
  // The file that was stopped is not left half written.
  EXPECT_EQ(TreeOf(box.Target()), QStringList{QStringLiteral("small.txt")});

  // Without the limit the lie is found as soon as the entry passes its claim: the file being
  // written (watched while the progress is told) never holds more than that, and is not kept.
  const QString other = box.Path(QStringLiteral("other"));
  qint64 largest = 0;
  UnpackOptions watched;
  watched.Progress = [&](const UnpackProgress&) {
    // The file in progress has a temporary name starting with a dot, so the listing needs
    // QDir::Hidden to see it.
    for (const QFileInfo& file : QDir(other).entryInfoList({QStringLiteral(".qvunzip-*")}, QDir::Files | QDir::Hidden))
      largest = std::max(largest, file.size());
  };
  // These options leave the limits at their defaults, so it is the entry's own claim of 1000 bytes
  // that ends the unpack.
  const ZipError damaged = UnpackError(box.Archive(), other, watched);
  EXPECT_EQ(damaged.Kind(), ErrorKind::Limit) << damaged.Text().toStdString();
  EXPECT_EQ(damaged.Entry(), QStringLiteral("bomb.bin"));
  EXPECT_LE(largest, 1000);
  EXPECT_EQ(TreeOf(other), QStringList{QStringLiteral("small.txt")});
}

// Entry `index` claims `size` unpacked and `packed` packed bytes, in its local and central headers.
QByteArray ClaimingSizes(QByteArray bytes, int index, quint32 size, std::optional<quint32> packed = {}) {
  // The bytes come in by value, so the caller's archive stays as it was and can be patched again
  // in another way. Only header fields change; the packed data and its real length do not.
  const QList<CentralEntry> central = CentralDirectory(bytes);
  uchar* raw = reinterpret_cast<uchar*>(bytes.data());
  const qsizetype at = central.at(index).Offset;
  const qsizetype local = qFromLittleEndian<quint32>(raw + at + 42);
  qToLittleEndian<quint32>(size, raw + at + 24);
  qToLittleEndian<quint32>(size, raw + local + 22);
  // Without a value the true packed size stays, which makes the claimed ratio absurd. With one, a
  // caller can claim a large entry at a plain ratio.
  if (packed) {
    qToLittleEndian<quint32>(*packed, raw + at + 20);
    qToLittleEndian<quint32>(*packed, raw + local + 18);
  }
  return bytes;
}

// Large entries that claim to unpack to over a thousand times their packed size are bombs and
// refuse the archive before anything is made; small ones, and honest ratios, are not.
TEST(Unpack, AbsurdRatiosOfLargeEntriesAreRefused) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("ok.txt"), "ok"), FileEntry(QStringLiteral("x.bin"), QByteArray(64, 'x'))});
  const QByteArray honest = FileBytes(box.Archive());
  // An empty archive means that the loop builds one for the row; an empty refused means that the
  // unpack has to succeed.
  struct Case {
    const char* what;
    QByteArray archive;
    std::optional<ErrorKind> refused;
  };
  // Deflate reaches about 1032 to 1 at best, so a long run of zeros just passes a thousand. The
  // second row claims 2,097,152 bytes for 64 packed ones or fewer and is refused up front. The
  // third claims half of that, is not counted as large, and fails only when the data ends early.
  const Case cases[] = {
      {"8 MiB of zeros, deflated", {}, ErrorKind::Limit},
      {"claims 2 MiB from a few bytes", ClaimingSizes(honest, 1, 2u << 20), ErrorKind::Limit},
      {"claims 1 MiB from a few bytes: not large, found by the writer", ClaimingSizes(honest, 1, 1u << 20), ErrorKind::Read},
      {"2 MiB stored", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.archive.isEmpty()) {
      // The label decides what is built: the row whose text starts with "8 MiB" gets deflated
      // zeros, the other one stored bytes. Rewording that label changes the test.
      const bool zeros = QByteArray(c.what).startsWith("8 MiB");
      PackEntry entry = FileEntry(QStringLiteral("x.bin"), QByteArray(zeros ? 8 << 20 : 2 << 20, '\0'));
      entry.Compression = zeros ? Method::Deflate : Method::Store;
      Pack(box.Archive(), {FileEntry(QStringLiteral("ok.txt"), "ok"), entry});
    } else {
      ASSERT_TRUE(WriteFileBytes(box.Archive(), c.archive));
    }
    // Clears what the previous row left, otherwise the check that the target does not exist would
    // see an older folder.
    QDir(box.Target()).removeRecursively();
    if (!c.refused) {
      Unpack(box.Archive(), box.Target());
      EXPECT_EQ(QFileInfo(box.Target() + QStringLiteral("/x.bin")).size(), 2 << 20);
      continue;
    }
    const ZipError error = UnpackError(box.Archive(), box.Target());
    EXPECT_EQ(error.Kind(), *c.refused) << error.Text().toStdString();
    EXPECT_EQ(error.Entry(), QStringLiteral("x.bin"));
    // Only the limit is decided before the target folder is made. The read error comes up while
    // the entry is being written, when the folder may already be there.
    if (c.refused == ErrorKind::Limit) EXPECT_FALSE(QFileInfo::exists(box.Target()));
  }
}

// What the archive claims is compared with the free space of the target's disk before the target
// folder is made: a small archive claiming more than the disk holds is refused with a clear text.
TEST(Unpack, WhatDoesNotFitOnTheDiskWithRoomToSpareIsRefused) {
  Sandbox box;
  struct statvfs disk {};
  ASSERT_EQ(::statvfs(QFile::encodeName(box.Path(QString())).constData(), &disk), 0);
  // f_bavail counts the blocks open to ordinary users, without those kept for root, in units of
  // f_frsize.
  const quint64 free = quint64(disk.f_bavail) * disk.f_frsize;
  // Entries that each claim 3.75 GiB from 256 MiB (a plain ratio), enough of them to fill the disk.
  const quint32 claim = 0xF0000000u;
  // The division rounds down, so one more entry would already pass the free space; the second
  // leaves room in case some is freed meanwhile. With 10 GiB free, 10 / 3.75 gives 2, so 4 entries
  // claim 15 GiB.
  const int count = int(free / claim) + 2;
  QList<PackEntry> entries;
  for (int i = 0; i < count; ++i) entries << FileEntry(QStringLiteral("f%1.bin").arg(i), "x");
  Pack(box.Archive(), entries);
  QByteArray bytes = FileBytes(box.Archive());
  // 0xF0000000 over 0x10000000 is a ratio of 15, so the check for bombs has no reason to step in
  // before the one for space.
  for (int i = 0; i < count; ++i) bytes = ClaimingSizes(bytes, i, claim, 0x10000000u);
  ASSERT_TRUE(WriteFileBytes(box.Archive(), bytes));

  const QString target = box.Path(QStringLiteral("deep/target"));
  UnpackOptions options;
  // The largest value there is takes the limit on total bytes out of play, so that the error can
  // only be about the disk.
  options.Limits.MaxTotalBytes = ~quint64(0);
  ZipError error = UnpackError(box.Archive(), target, options);
  EXPECT_EQ(error.Kind(), ErrorKind::Space) << error.Text().toStdString();
  // The product is worked out in 64 bits, since two such claims already overflow 32. The message
  // has to state the full number of bytes.
  EXPECT_TRUE(error.Message().contains(QString::number(quint64(count) * claim))) << error.Text().toStdString();
  // The target's parent does not exist either. The space must therefore be asked of a folder
  // further up, and the refusal must not leave even "deep" behind.
  EXPECT_FALSE(QFileInfo::exists(box.Path(QStringLiteral("deep"))));

  // The reserve counts too: an archive of a few bytes does not fit a disk that must keep all of it free.
  Pack(box.Archive(), {FileEntry(QStringLiteral("a.txt"), "a")});
  // The reserve is 1 TiB above what was free when measured, so space freed by other programs
  // during the test does not let the archive through.
  options.Limits.FreeSpaceReserve = free + (quint64(1) << 40);
  EXPECT_EQ(UnpackError(box.Archive(), target, options).Kind(), ErrorKind::Space);
  EXPECT_FALSE(QFileInfo::exists(box.Path(QStringLiteral("deep"))));
  // The same archive unpacks with the default options, which shows that the reserve alone caused
  // the refusal.
  Unpack(box.Archive(), target);
  EXPECT_EQ(TreeOf(target), QStringList{QStringLiteral("a.txt")});
}

// A folder name longer than the system allows: no folder above it can be asked for its room, and the
// unpack fails at the folder instead of walking up forever.
TEST(Unpack, ATargetFolderTooLongToNameFailsAtOnce) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("a.txt"), "a")});
  // Linux allows 255 bytes for one name and 4096 for a path, so 33,000 characters break both.
  const QString name(33000, QLatin1Char('a'));
  // The same name below the target, again with a slash at the end, and as a relative path, where
  // walking up does not arrive at "/".
  for (const QString& folder : {box.Target() + QLatin1Char('/') + name, box.Target() + QLatin1Char('/') + name + QLatin1Char('/'),
                                name + QLatin1Char('/')}) {
    const ZipError error = UnpackError(box.Archive(), folder);
    EXPECT_EQ(error.Kind(), ErrorKind::Write) << error.Text().toStdString();
  }
}

TEST(Unpack, ATreeWithChineseNamesComesBackAsItWent) {
  Sandbox box;
  const QString source = box.Path(QStringLiteral("source"));
  // A linear congruential generator with a fixed seed gives the same bytes on every run. The top
  // byte is taken because the low bits of such a generator repeat quickly. The result hardly
  // compresses, unlike the 5000 equal letters below.
  const QByteArray random = [] {
    QByteArray bytes(200 * 1024, '\0');
    quint32 seed = 12345;
    for (char& c : bytes) c = char((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
  }();
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/合同资料/施工合同.docx"), random));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/合同资料/说明 (1).txt"), QByteArray(5000, 'a')));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/计量管理/第1期/计量单.xls"), "计量"));
  // The hidden file, the empty file and the empty folder are what a careless listing or writer
  // would drop.
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/.hidden"), "h"));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/空文件"), ""));
  ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/空目录")));

  Pack(box.Archive(), FolderEntries(source, QString(), true));
  // Every name that is not ASCII is stored as UTF-8 and marked so.
  for (const CentralEntry& entry : CentralDirectory(FileBytes(box.Archive()))) {
    // char may be signed, so a byte from 0x80 up could compare as negative and pass for ASCII
    // without the cast.
    const bool ascii = std::all_of(entry.Name.begin(), entry.Name.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
      EXPECT_TRUE(entry.Flags & kUtf8NameFlag) << entry.Name.toStdString();
    }
  }

  Unpack(box.Archive(), box.Target());
  // The listings include folders, so the empty one has to come back as well.
  EXPECT_EQ(TreeOf(box.Target()), TreeOf(source));
  for (const QString& path : TreeOf(source)) {
    // A trailing "/" marks a folder, which has no bytes to compare.
    if (path.endsWith(QLatin1Char('/'))) continue;
    EXPECT_EQ(FileBytes(box.Target() + QLatin1Char('/') + path), FileBytes(source + QLatin1Char('/') + path))
        << path.toStdString();
  }
}

TEST(Unpack, UnmarkedNamesAreReadAsGbk) {
  Sandbox box;
  // Both encodings share one archive because the mark belongs to the entry, not to the file. The
  // character 乗 ends in the byte of "\" in GBK, so splitting the name before decoding it would
  // tear it apart.
  Pack(box.Archive(), {FileEntry(QStringLiteral("进度支付/乗.txt"), "gbk", NameCode::Gbk),
                       FileEntry(QStringLiteral("合同.txt"), "utf8")});
  const QList<CentralEntry> central = CentralDirectory(FileBytes(box.Archive()));
  ASSERT_EQ(central.size(), 2);
  // CentralDirectory gives the stored bytes undecoded, so this checks the writer on its own,
  // before the unpack reads the name back.
  EXPECT_EQ(central[0].Name, rtl::ToGbk(QStringLiteral("进度支付/乗.txt")));
  EXPECT_FALSE(central[0].Flags & kUtf8NameFlag);
  EXPECT_TRUE(central[1].Flags & kUtf8NameFlag);

  Unpack(box.Archive(), box.Target());
  EXPECT_EQ(TreeOf(box.Target()),
            (QStringList{QStringLiteral("合同.txt"), QStringLiteral("进度支付/"), QStringLiteral("进度支付/乗.txt")}));
  EXPECT_EQ(FileBytes(box.Target() + QStringLiteral("/进度支付/乗.txt")), "gbk");
}

TEST(Unpack, OverwriteReplacesFilesAndKeepsTheirPermissions) {
  Sandbox box;
  const QString tool = box.Target() + QStringLiteral("/bin/tool");
  ASSERT_TRUE(WriteFileBytes(tool, "old"));
  // 0750 is not what a newly created file usually gets, so the check further down can tell kept
  // permissions from fresh ones.
  ASSERT_EQ(::chmod(QFile::encodeName(tool).constData(), 0750), 0);
  Pack(box.Archive(), {FileEntry(QStringLiteral("bin/tool"), "new")});
  Unpack(box.Archive(), box.Target());
  EXPECT_EQ(FileBytes(tool), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(tool).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  // Also shows that no temporary file stays beside the replaced one.
  EXPECT_EQ(TreeOf(box.Target()), (QStringList{QStringLiteral("bin/"), QStringLiteral("bin/tool")}));
}

TEST(Unpack, WithoutOverwriteAFileThatIsThereRefusesTheArchive) {
  Sandbox box;
  ASSERT_TRUE(WriteFileBytes(box.Target() + QStringLiteral("/b.txt"), "mine"));
  // a.txt is free to be written and comes first, yet the tree below holds only b.txt: all the
  // names are looked up before the first file is written.
  Pack(box.Archive(), {FileEntry(QStringLiteral("a.txt"), "a"), FileEntry(QStringLiteral("b.txt"), "theirs")});
  UnpackOptions options;
  options.Overwrite = false;
  const ZipError error = UnpackError(box.Archive(), box.Target(), options);
  EXPECT_EQ(error.Kind(), ErrorKind::Exists);
  EXPECT_EQ(error.Entry(), QStringLiteral("b.txt"));
  EXPECT_EQ(TreeOf(box.Target()), QStringList{QStringLiteral("b.txt")});
  EXPECT_EQ(FileBytes(box.Target() + QStringLiteral("/b.txt")), "mine");
}

TEST(Unpack, AFileWhereAFolderIsNeededIsAnErrorNotAnOverwrite) {
  Sandbox box;
  ASSERT_TRUE(WriteFileBytes(box.Target() + QStringLiteral("/a"), "file"));
  // The entry needs "a" as a folder. Overwriting is on by default here, but it replaces a file
  // with a file and does not clear one away to make room for a folder.
  Pack(box.Archive(), {FileEntry(QStringLiteral("a/b.txt"), "b")});
  EXPECT_EQ(UnpackError(box.Archive(), box.Target()).Kind(), ErrorKind::Write);
  EXPECT_EQ(FileBytes(box.Target() + QStringLiteral("/a")), "file");
}

TEST(Unpack, WhatIsNoArchiveIsAnOpenError) {
  Sandbox box;
  ASSERT_TRUE(WriteFileBytes(box.Archive(), "this is no zip archive"));
  const ZipError error = UnpackError(box.Archive(), box.Target());
  EXPECT_EQ(error.Kind(), ErrorKind::Open);
  EXPECT_TRUE(error.Text().startsWith(box.Archive()));
  // A missing file and a file that is no archive share one kind, so a caller cannot tell them
  // apart by the kind alone.
  EXPECT_EQ(UnpackError(box.Path(QStringLiteral("missing.zip")), box.Target()).Kind(), ErrorKind::Open);
}

}  // namespace
}  // namespace zip::test
