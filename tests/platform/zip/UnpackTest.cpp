// Unpacking: hostile names, links and bombs are refused without a byte outside the target folder;
// our own archives come back as they went in.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/rtl/Gbk.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"
#include "ZipTestUtil.h"

namespace zip::test {
namespace {

// Runs the unpack and gives the error it raised; fails the test when it raised none.
ZipError UnpackError(const QString& archive, const QString& folder, const UnpackOptions& options = {}) {
  try {
    Unpack(archive, folder, options);
  } catch (const ZipError& error) {
    return error;
  }
  ADD_FAILURE() << "the unpack of " << archive.toStdString() << " was not refused";
  return ZipError(ErrorKind::Argument, {}, {}, {});
}

struct Escape {
  const char* what;
  QList<PackEntry> entries;
};

// Each archive holds a harmless file first, so that a refusal that came after writing shows.
TEST(Unpack, EntriesThatWouldLeaveTheTargetAreRefusedBeforeAnythingIsWritten) {
  Sandbox box;
  const QString outsideFile = box.Outside() + QStringLiteral("/x");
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
    Pack(box.Archive(), escape.entries);
    const ZipError error = UnpackError(box.Archive(), box.Target());
    EXPECT_EQ(error.Kind(), ErrorKind::Refused) << error.Text().toStdString();
    EXPECT_EQ(error.Archive(), box.Archive());
    EXPECT_FALSE(error.Entry().isEmpty());
    EXPECT_TRUE(error.Text().contains(box.Archive()));
    EXPECT_TRUE(TreeOf(box.Target()).isEmpty()) << TreeOf(box.Target()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(box.AroundTarget() == QStringList{QStringLiteral("outside/")})
        << box.AroundTarget().join(QLatin1Char(' ')).toStdString();
  }
  EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/qv-zip-test-x")));
}

TEST(Unpack, TheErrorNamesTheArchiveAndTheEntry) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("a/../../x"), "bad")});
  const ZipError error = UnpackError(box.Archive(), box.Target());
  EXPECT_EQ(error.Entry(), QStringLiteral("a/../../x"));
  EXPECT_EQ(error.Text(), box.Archive() + QStringLiteral(": entry \"a/../../x\": ") + error.Message());
}

TEST(Unpack, ALinkInsideTheTargetIsNotFollowed) {
  Sandbox box;
  ASSERT_TRUE(QDir().mkpath(box.Target()));
  ASSERT_TRUE(WriteFileBytes(box.Outside() + QStringLiteral("/secret"), "secret"));
  ASSERT_TRUE(QFile::link(box.Outside(), box.Target() + QStringLiteral("/docs")));
  ASSERT_TRUE(QFile::link(box.Outside() + QStringLiteral("/secret"), box.Target() + QStringLiteral("/a.txt")));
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
    EXPECT_TRUE(error.Message().contains(QStringLiteral("link")));
    EXPECT_EQ(TreeOf(box.Outside()), QStringList{QStringLiteral("secret")});
    EXPECT_EQ(FileBytes(box.Outside() + QStringLiteral("/secret")), "secret");
    EXPECT_EQ(TreeOf(box.Target()), before);
  }
}

TEST(Unpack, TooManyEntriesAreRefused) {
  Sandbox box;
  QList<PackEntry> entries;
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
  Pack(box.Archive(), {FileEntry(QStringLiteral("a.bin"), QByteArray(600 * 1024, '\0')),
                       FileEntry(QStringLiteral("b.bin"), QByteArray(600 * 1024, '\0'))});
  UnpackOptions options;
  options.Limits.MaxTotalBytes = 1024 * 1024;
  const ZipError error = UnpackError(box.Archive(), box.Target(), options);
  EXPECT_EQ(error.Kind(), ErrorKind::Limit);
  EXPECT_EQ(error.Entry(), QStringLiteral("b.bin"));
  EXPECT_TRUE(TreeOf(box.Target()).isEmpty());
}

// An archive that claims small sizes is stopped by the bytes it actually unpacks to.
TEST(Unpack, TheLimitCountsTheBytesWrittenNotTheSizesClaimed) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("small.txt"), "small"),
                       FileEntry(QStringLiteral("bomb.bin"), QByteArray(4 * 1024 * 1024, '\0'))});
  QByteArray bytes = FileBytes(box.Archive());
  const QList<CentralEntry> central = CentralDirectory(bytes);
  ASSERT_EQ(central.size(), 2);
  uchar* raw = reinterpret_cast<uchar*>(bytes.data());
  const qsizetype local = qFromLittleEndian<quint32>(raw + central[1].Offset + 42);
  qToLittleEndian<quint32>(1000, raw + central[1].Offset + 24);  // uncompressed size, central
  qToLittleEndian<quint32>(1000, raw + local + 22);              // and local
  ASSERT_TRUE(WriteFileBytes(box.Archive(), bytes));

  UnpackOptions options;
  options.Limits.MaxTotalBytes = 1024 * 1024;
  const ZipError error = UnpackError(box.Archive(), box.Target(), options);
  EXPECT_EQ(error.Kind(), ErrorKind::Limit) << error.Text().toStdString();
  EXPECT_EQ(error.Entry(), QStringLiteral("bomb.bin"));
  // The file that was stopped is not left half written.
  EXPECT_EQ(TreeOf(box.Target()), QStringList{QStringLiteral("small.txt")});

  // Without the limit the lie is found when the entry ends, and the file is not kept.
  const ZipError damaged = UnpackError(box.Archive(), box.Path(QStringLiteral("other")));
  EXPECT_EQ(damaged.Kind(), ErrorKind::Read) << damaged.Text().toStdString();
  EXPECT_EQ(damaged.Entry(), QStringLiteral("bomb.bin"));
  EXPECT_EQ(TreeOf(box.Path(QStringLiteral("other"))), QStringList{QStringLiteral("small.txt")});
}

TEST(Unpack, ATreeWithChineseNamesComesBackAsItWent) {
  Sandbox box;
  const QString source = box.Path(QStringLiteral("source"));
  const QByteArray random = [] {
    QByteArray bytes(200 * 1024, '\0');
    quint32 seed = 12345;
    for (char& c : bytes) c = char((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
  }();
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/合同资料/施工合同.docx"), random));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/合同资料/说明 (1).txt"), QByteArray(5000, 'a')));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/计量管理/第1期/计量单.xls"), "计量"));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/.hidden"), "h"));
  ASSERT_TRUE(WriteFileBytes(source + QStringLiteral("/空文件"), ""));
  ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/空目录")));

  Pack(box.Archive(), FolderEntries(source, QString(), true));
  // Every name that is not ASCII is stored as UTF-8 and marked so.
  for (const CentralEntry& entry : CentralDirectory(FileBytes(box.Archive()))) {
    const bool ascii = std::all_of(entry.Name.begin(), entry.Name.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
      EXPECT_TRUE(entry.Flags & kUtf8NameFlag) << entry.Name.toStdString();
    }
  }

  Unpack(box.Archive(), box.Target());
  EXPECT_EQ(TreeOf(box.Target()), TreeOf(source));
  for (const QString& path : TreeOf(source)) {
    if (path.endsWith(QLatin1Char('/'))) continue;
    EXPECT_EQ(FileBytes(box.Target() + QLatin1Char('/') + path), FileBytes(source + QLatin1Char('/') + path))
        << path.toStdString();
  }
}

TEST(Unpack, UnmarkedNamesAreReadAsGbk) {
  Sandbox box;
  Pack(box.Archive(), {FileEntry(QStringLiteral("进度支付/乗.txt"), "gbk", NameCode::Gbk),
                       FileEntry(QStringLiteral("合同.txt"), "utf8")});
  const QList<CentralEntry> central = CentralDirectory(FileBytes(box.Archive()));
  ASSERT_EQ(central.size(), 2);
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
  ASSERT_EQ(::chmod(QFile::encodeName(tool).constData(), 0750), 0);
  Pack(box.Archive(), {FileEntry(QStringLiteral("bin/tool"), "new")});
  Unpack(box.Archive(), box.Target());
  EXPECT_EQ(FileBytes(tool), "new");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(tool).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  EXPECT_EQ(TreeOf(box.Target()), (QStringList{QStringLiteral("bin/"), QStringLiteral("bin/tool")}));
}

TEST(Unpack, WithoutOverwriteAFileThatIsThereRefusesTheArchive) {
  Sandbox box;
  ASSERT_TRUE(WriteFileBytes(box.Target() + QStringLiteral("/b.txt"), "mine"));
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
  EXPECT_EQ(UnpackError(box.Path(QStringLiteral("missing.zip")), box.Target()).Kind(), ErrorKind::Open);
}

}  // namespace
}  // namespace zip::test
