// qvnewupdate as its callers meet it: the staged library loaded by path, exports bound by name,
// in a process without a widgets application (nothing is shown, questions are answered No).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>
#include <stdexcept>
#include <string>

#include "ArchiveTestUtil.h"
#include "LibraryExports.h"
#include "tests/support/ElfSymbols.h"

namespace archivetest {
namespace {

// A temporary folder that disappears with the object, with paths given relative to it. A test
// takes its Box as a fixture member, so each test starts with an empty one.
class Box {
 public:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Root() const { return dir_.path(); }
  QString Make(const QString& name, const QByteArray& bytes = "x") const {
    const QString path = Path(name);
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(WriteFileBytes(path, bytes)) << path.toStdString();
    return path;
  }
  QString Folder(const QString& name) const {
    QDir().mkpath(Path(name));
    return Path(name);
  }

 private:
  QTemporaryDir dir_;
};

TEST(ArchiveLibrary, DefinesItsEighteenExportsAndNothingElse) {
  const std::set<std::string> expected = {
      "ZipQvGcFile_2014", "UnzipQvgcFile_2014", "IZipFileList", "IUnzipFile",     "SjJkVclZipFile",
      "ZipQvGcFile_Old",  "zipqvgcFilelist",    "zipqvgcFile",  "Xr_UnzipQvgcFile", "unzipqvgcFile",
      "zipTBFile",        "unzipTBFile",        "qvsUnzipFile", "qvsZipFileList", "qvsZipFile",
      "qvsZipFilesShow",  "qvsExtZipFilesShow", "qvsZipDIR"};
  // Comparing whole sets fails for a missing export as well as for an additional symbol that leaks
  // out of the library.
  EXPECT_EQ(testsupport::DefinedDynamicSymbols(kLibraryPath), expected);
}

class ProjectArchives : public LibraryTest {
 protected:
  // ZipQvGcFile_2014 as the main program calls it (no callback, recursion on).
  int32_t Zip(const QString& target, const QString& source, const QStringList& files, uint8_t log = 0,
              QvArchiveProgress progress = nullptr) {
    // `array` and `caption` are named locals because the export gets pointers into them, which
    // have to last for the whole call.
    const WideArray array(files);
    const QString caption = QStringLiteral("正在保存工程...");
    return lib.ZipQvGcFile_2014(Wide(target), Wide(source), Wide(caption), array.Data(), array.High(), progress, log, 0, 1);
  }
  int32_t Unzip(const QString& archive, const QString& target, const QStringList& files, uint8_t keepFolders,
                QvArchiveProgress progress = nullptr) {
    const WideArray array(files);
    const QString caption;
    return lib.UnzipQvgcFile_2014(Wide(archive), Wide(target), Wide(caption), array.Data(), array.High(), progress, 0,
                                  0, 1, 0, keepFolders);
  }
  Box box;
};

// For each case the source is packed with logging on, then the test looks at which SaveLog.Txt got
// the lines. For "w/Temp/p1/" the work folder is "w", for "src/p1/" it is the source itself. In
// the third case the work folder is "v" and has no log, so the one lying in the source must stay
// empty.
TEST_F(ProjectArchives, TheSaveLogIsWrittenOnlyWhereItIsAndTheWorkFolderEndsBeforeTemp) {
  struct Case {
    const char* what;
    QString source;      // below the box, with a trailing "/"
    QString logFolder;   // where SaveLog.Txt is put; empty: nowhere
    QString logged;      // the log that must hold the lines
  };
  const Case cases[] = {
      {"temp segment", QStringLiteral("w/Temp/p1/"), QStringLiteral("w"), QStringLiteral("w/SaveLog.Txt")},
      {"no temp segment", QStringLiteral("src/p1/"), QStringLiteral("src/p1"), QStringLiteral("src/p1/SaveLog.Txt")},
      {"log in the source, not the work folder", QStringLiteral("v/temp/p1/"), QStringLiteral("v/temp/p1"), {}},
      {"no log at all", QStringLiteral("n/Temp/p1/"), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString source = box.Path(c.source);
    const QStringList files = {box.Make(c.source + "Config", "config"), box.Make(c.source + "sub/Audit", "audit")};
    QStringList before;
    // The log is put there empty, because its existence is what switches logging on; whatever it
    // holds afterwards came from this run.
    if (!c.logFolder.isEmpty()) box.Make(c.logFolder + "/SaveLog.Txt", "");
    // The target lies beside the source folder and not in it: "w/Temp/p1/../out.gcfx" is
    // "w/Temp/out.gcfx".
    const QString target = box.Path(c.source + "../out.gcfx");
    EXPECT_EQ(Zip(target, source, files, 1), 0);
    EXPECT_TRUE(QFileInfo::exists(target));
    if (!c.logged.isEmpty()) {
      // The log is GBK text, so it has to be decoded before it is compared with the literals.
      const QString log = rtl::FromGbk(FileBytes(box.Path(c.logged)));
      EXPECT_TRUE(log.startsWith(QStringLiteral("  准备生成"))) << log.toStdString();
      EXPECT_TRUE(log.contains(QStringLiteral("  准备检查完成情况\r\n  准备解压文件"))) << log.toStdString();
      EXPECT_TRUE(log.endsWith(QStringLiteral("  检查完成\r\n  删除临时文件\r\n  释放提示窗体\r\n"))) << log.toStdString();
      // Each line is indented by exactly two blanks: two must be there and a third must not.
      for (const QString& line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QStringLiteral("  ")) && !line.startsWith(QStringLiteral("   "))) << line.toStdString();
    } else if (!c.logFolder.isEmpty()) {
      EXPECT_TRUE(FileBytes(box.Path(c.logFolder + "/SaveLog.Txt")).isEmpty()) << "only the work folder's log is written";
    }
  }
  // No log is ever created.
  EXPECT_FALSE(QFileInfo::exists(box.Path("n/SaveLog.Txt")));
  // Both places a log could have gone are checked: the work folder "n" and the source folder.
  EXPECT_FALSE(QFileInfo::exists(box.Path("n/Temp/p1/SaveLog.Txt")));
}

TEST_F(ProjectArchives, TheFirstListedFileMissingFromTheArchiveIsItsNegativePositionAndTheTargetStays) {
  const QString source = box.Folder("w/Temp/p1") + "/";
  // "Gone" is only a name in the list; the file is not created. It stands third, with a file that
  // exists behind it.
  const QStringList files = {box.Make("w/Temp/p1/Config"), box.Make("w/Temp/p1/a/Tree"), source + "Gone",
                             box.Make("w/Temp/p1/Audit")};
  const QString target = box.Make("w/old.gcfx", "the old project");
  // The listing includes hidden entries, so a temporary archive with a leading dot would be
  // noticed as well.
  const QStringList around = QDir(box.Path("w")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // Positions count from 1, so the third file gives -3. That keeps the result apart from 0 for
  // success and from the positive failure codes.
  EXPECT_EQ(Zip(target, source, files), -3);
  EXPECT_EQ(FileBytes(target), "the old project");
  EXPECT_EQ(QDir(box.Path("w")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), around)
      << "no temporary archive is left";
}

TEST_F(ProjectArchives, WrittenArchivesDeflateKeepDatesAndStoreRelativeNamesWithoutFolders) {
  const QString source = box.Folder("w/temp/p1") + "/";
  // ZIP entries store the time in steps of two seconds. The even 8 seconds survive the round trip,
  // where an odd value could come back changed and fail the comparison.
  const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 8));
  QStringList files;
  for (const QString& name : {QStringLiteral("Config"), QStringLiteral("0/Tree"), QStringLiteral("0/清单.txt"),
                              QStringLiteral("docs/inner.ZIP"), QStringLiteral("docs/photo.rar")}) {
    // 2000 equal bytes shrink well, so an entry that is stored without compression owes that to
    // its name and not to its content.
    files << box.Make("w/temp/p1/" + name, QByteArray(2000, 'a'));
    QFile file(files.last());
    // setFileTime needs an open file, and ReadWrite opens it without cutting off the content just
    // written.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
  }
  // An empty folder below the source must not turn up as an entry; the list of names below is
  // exact.
  box.Folder("w/temp/p1/empty");
  const QString target = box.Path("w/out.gcfx");
  ASSERT_EQ(Zip(target, source, files), 0);
  const QList<StoredEntry> stored = ReadBack(target);
  EXPECT_EQ(NamesOf(stored), (QStringList{"Config", "0/Tree", "0/清单.txt", "docs/inner.ZIP", "docs/photo.rar"}));
  for (const StoredEntry& entry : stored) {
    SCOPED_TRACE(entry.Name.toStdString());
    // The two files with archive extensions are the ones in "docs", so the folder tells which
    // method to expect.
    const bool archiveKind = entry.Name.startsWith(QStringLiteral("docs/"));
    EXPECT_EQ(entry.Method, archiveKind ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
    EXPECT_EQ(entry.Modified, stamp);
    // The archive carries the flag only for "0/清单.txt"; the ASCII names have to go without it.
    EXPECT_EQ(entry.Utf8Flag, entry.Name.contains(QStringLiteral("清单"))) << "the flag marks names that are not ASCII";
  }
}

// Each case unpacks the same archive into a folder of its own. The files array selects members and
// keepFolders decides whether "0/Tree" arrives as "0/Tree" or as "Tree". Unzip passes recursion
// on, which lets the bare name "tree" find the member in its folder, whatever its case.
TEST_F(ProjectArchives, UnpackingPicksMembersAndFlattensStoredFoldersWhenAsked) {
  const QString archive = box.Path("p.gcfx");
  zip::Pack(archive, {File("Config", "c"), File("0/Tree", "t"), File("0/Sub/Grid", "g"), File("Audit", "a")});
  struct Case {
    const char* what;
    QStringList files;
    uint8_t keepFolders;
    QStringList tree;
  };
  const Case cases[] = {
      {"empty array: every member", {}, 1, {"0/", "0/Sub/", "0/Sub/Grid", "0/Tree", "Audit", "Config"}},
      {"one name: that member", {"Config"}, 0, {"Config"}},
      {"stored folders off", {"0\\Tree"}, 0, {"Tree"}},
      {"a bare name with recursion finds it in its folder", {"tree"}, 0, {"Tree"}},
      {"wildcards", {"0/*"}, 1, {"0/", "0/Sub/", "0/Sub/Grid", "0/Tree"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString target = box.Folder(QStringLiteral("t%1").arg(&c - cases));
    EXPECT_EQ(Unzip(archive, target, c.files, c.keepFolders), 0);
    EXPECT_EQ(TreeOf(target), c.tree);
  }
  const QString missing = box.Path("missing/target");
  // This export expects its target folder to exist: it answers 2 and does not make the folder
  // itself.
  EXPECT_EQ(Unzip(archive, missing, {}, 1), 2);
  EXPECT_FALSE(QFileInfo::exists(box.Path("missing"))) << "nothing is created";
}

TEST_F(ProjectArchives, ArchivesWrittenOnWindowsUnpackToTheirFoldersAndChineseNames) {
  const QString archive = box.Path("win.gcfx");
  // Backslashes and GBK names are how these entries are stored. Both have to be translated, or the
  // result would be one file with a backslash in its name or with unreadable characters.
  zip::Pack(archive, {File("合同资料\\施工合同.txt", "contract", zip::NameCode::Gbk),
                      File("0\\Tree", "tree", zip::NameCode::Gbk)});
  const QString target = box.Folder("t");
  EXPECT_EQ(Unzip(archive, target, {}, 1), 0);
  EXPECT_EQ(TreeOf(target), (QStringList{"0/", "0/Tree", "合同资料/", "合同资料/施工合同.txt"}));
  EXPECT_EQ(FileBytes(target + "/合同资料/施工合同.txt"), "contract");
}

// The names in the archive are the listed paths without the work folder. A first run writes the
// package, a second one with a missing file fails, and the package of the first has to survive it.
TEST_F(ProjectArchives, AFileListIsPackedBelowItsFolderCheckedAndPutInPlace) {
  const QString work = box.Folder("work") + "/";
  const QString f1 = box.Make("work/建设项目.xml", "<a/>"), f2 = box.Make("work/单项/1.xml", "<b/>");
  const QString target = box.Path("out/pkg.CJZ");
  box.Folder("out");
  // The Ansi objects need names here: the arrays below store bare pointers into them, which would
  // dangle after this line if they were temporaries.
  const Ansi a1(f1), a2(f2), missing(work + "missing.xml");
  const char* both[] = {a1, a2};
  // The 1 is the high index of the two entries, not their count.
  EXPECT_EQ(lib.IZipFileList(Ansi(target), Ansi(work), both, 1, 0, 0), 0);
  EXPECT_EQ(NamesOf(ReadBack(target)), (QStringList{"建设项目.xml", "单项/1.xml"}));

  const QByteArray written = FileBytes(target);
  const char* withGap[] = {a1, missing};
  // One listed file that is missing fails the whole run, although the other one could have been
  // packed.
  EXPECT_EQ(lib.IZipFileList(Ansi(target), Ansi(work), withGap, 1, 0, 0), 1);
  EXPECT_EQ(FileBytes(target), written) << "a failed run leaves the old target whole";
  // Hidden entries are listed too, so this also shows that the failed run removed its temporary
  // archive.
  EXPECT_EQ(QDir(box.Path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"pkg.CJZ"});
}

TEST_F(ProjectArchives, UnzipAllMembersTellsTheTotalSizeAndTheProgress) {
  // Static, because the callbacks are plain function pointers and a lambda that captures cannot be
  // turned into one. The -1 shows whether a callback ran at all.
  static double started = -1;
  static double last = -1;
  const QString archive = box.Path("p.zip");
  zip::Pack(archive, {File("a/1.txt", QByteArray(300, 'x')), File("b.txt", QByteArray(700, 'y'))});
  // The target is not created first, as this export makes it on its own, unlike
  // UnzipQvgcFile_2014.
  const QString target = box.Path("t");
  EXPECT_EQ(lib.SjJkVclZipFile(Ansi(archive), Ansi(target), 0, 0, 0, 0, [](double p) { last = p; },
                               [](double total) { started = total; }),
            0);
  // The total is the unpacked size, 300 + 700 bytes, while the progress is a percentage and ends
  // at 100.
  EXPECT_EQ(started, 1000.0);
  EXPECT_EQ(last, 100.0);
  EXPECT_EQ(TreeOf(target), (QStringList{"a/", "a/1.txt", "b.txt"}));
}

// An exception must not cross the library boundary, so each export here has to catch the one its
// callback throws and return 1. The packing run must also clean up after itself: neither the
// target nor a temporary archive may be left.
TEST_F(ProjectArchives, AnExceptionInsideAnExportIsResultOne) {
  // The caller's callback throws, so the failure comes from inside the library's work.
  const QvArchiveProgress throwing = [](double) { throw std::runtime_error("forced"); };
  const QString source = box.Folder("w/temp/p1") + "/";
  const QStringList files = {box.Make("w/temp/p1/Config", QByteArray(5000, 'c'))};
  const QString target = box.Path("w/out.gcfx");
  EXPECT_EQ(Zip(target, source, files, 0, throwing), 1);
  EXPECT_FALSE(QFileInfo::exists(target));
  // "temp" is the source's parent folder; any further entry would be a leftover of the broken run.
  EXPECT_EQ(QDir(box.Path("w")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"temp"});

  const QString archive = box.Path("p.zip");
  zip::Pack(archive, {File("Config", QByteArray(5000, 'c'))});
  EXPECT_EQ(Unzip(archive, box.Folder("t1"), {}, 1, throwing), 1);
  EXPECT_EQ(lib.SjJkVclZipFile(Ansi(archive), Ansi(box.Folder("t2")), 0, 0, 0, 0, throwing, throwing), 1);
  EXPECT_EQ(lib.ZipQvGcFile_Old(Ansi("HEAD"), Ansi(source), Ansi(box.Path("old.bin")), Ansi(files.first()), throwing), 1);
  // Header length 0 lets the plain archive p.zip serve as a header archive too.
  EXPECT_EQ(lib.Xr_UnzipQvgcFile(0, Ansi(archive), Ansi(box.Folder("t3")), 0, 0, throwing, nullptr, 1, 0, 1), 1);
}

class HeaderArchives : public LibraryTest {
 protected:
  // zipTBFile with its three character arrays.
  int32_t ZipBid(const QByteArray& header, const QString& source, const QString& target) {
    // The two byte arrays are kept in locals, since the export gets pointers into them. The high
    // index size - 1 leaves out the terminating NUL, so the export has to take its end from the
    // index.
    const QByteArray s = rtl::ToGbk(source), t = rtl::ToGbk(target);
    return lib.zipTBFile(header.constData(), int32_t(header.size()) - 1, s.constData(), int32_t(s.size()) - 1,
                         t.constData(), int32_t(t.size()) - 1);
  }
  // Builds a header of blanks with the kind at offset 0 and the company at 16. The replaced ranges
  // are as long as the new text, so the size does not change. Below 18 bytes there is no room for
  // a company and it is left out.
  static QByteArray Header(const QByteArray& kind, const QByteArray& company, int size = 64) {
    QByteArray header(size, ' ');
    header.replace(0, kind.size(), kind);
    if (size >= 18) header.replace(16, company.size(), company);
    return header;
  }
  Box box;
};

// Packing accepts each of these headers and returns 0; only unpacking judges them, with 2 for one
// that fails the rule. The header text given to unzipTBFile also tells how long the header is,
// which is why the cases of 200 and 10 bytes pass theirs along and the others rely on the 64
// bytes.
TEST_F(HeaderArchives, BidFilesRoundTripAndTheirHeaderIsChecked) {
  const QString source = box.Folder("src");
  box.Make("src/标书.xml", "bid");
  box.Make("src/sub/skipped.txt", "not packed");
  struct Case {
    const char* what;
    QByteArray header;
    QByteArray given;  // header text handed to unzipTBFile; empty: 64 bytes
    int32_t result;
  };
  const Case cases[] = {
      {"default header", Header("TBWJ", "QV"), {}, 0},
      {"any four characters of the kinds", Header("BWJ,", "PY"), {}, 0},
      {"unknown company", Header("ZBWJ", "XX"), {}, 2},
      {"unknown kind", Header("ABCD", "KD"), {}, 2},
      {"a NUL ends the header text before the company", Header("BDWJ", "QV").replace(8, 1, "\0", 1), {}, 2},
      {"a header of 200 bytes", Header("TBWJ", "KD", 200), Header("TBWJ", "KD", 200), 0},
      {"a header too short for a company", Header("TBWJ", "", 10), Header("TBWJ", "", 10), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString bid = box.Path(QStringLiteral("bid%1.TBF").arg(&c - cases));
    ASSERT_EQ(ZipBid(c.header, source, bid), 0);
    // The header is written only up to its first NUL. With the NUL at offset 8 the file starts
    // with the 8 characters "BDWJ" and four blanks, and the archive follows at once.
    const QByteArray text = c.header.left(c.header.indexOf('\0') < 0 ? c.header.size() : c.header.indexOf('\0'));
    // Two bytes more than the header text are compared, to take in the "PK" that a ZIP file begins
    // with.
    EXPECT_EQ(FileBytes(bid).left(text.size() + 2), text + "PK") << "the header text leads, nothing added";
    const QString target = box.Folder(QStringLiteral("t%1").arg(&c - cases));
    // constData() of an empty QByteArray points to an empty text and is not null.
    EXPECT_EQ(lib.unzipTBFile(Ansi(bid), Ansi(target), c.given.constData()), c.result);
    // The file in "sub" does not come back: zipTBFile packs just the files directly in the source
    // folder. A refused header leaves the target empty.
    EXPECT_EQ(TreeOf(target), c.result == 0 ? QStringList{"标书.xml"} : QStringList{});
  }
}

// A file of exactly 64 bytes has its header and no archive behind it: 4. One of 40 bytes cannot
// even fill the header: 1. With the target missing as well, the exact file gives 3 and not 4, so
// the folder is checked before the content.
TEST_F(HeaderArchives, BidFilesShortOrEmptyBehindTheHeaderAreToldApart) {
  const QString target = box.Folder("t");
  const QString exact = box.Make("exact.TBF", Header("TBWJ", "QV"));
  const QString shorter = box.Make("short.TBF", Header("TBWJ", "QV").left(40));
  EXPECT_EQ(lib.unzipTBFile(Ansi(exact), Ansi(target), ""), 4);
  EXPECT_EQ(lib.unzipTBFile(Ansi(shorter), Ansi(target), ""), 1);
  EXPECT_EQ(lib.unzipTBFile(Ansi(exact), Ansi(box.Path("missing")), ""), 3);
  EXPECT_FALSE(QFileInfo::exists(box.Path("missing")));
  EXPECT_EQ(TreeOf(target), QStringList{});
}

TEST_F(HeaderArchives, HeaderArchivesRoundTripBehindAnyHeader) {
  const QString source = box.Folder("src") + "/";
  const QString config = box.Make("src/Config", "c"), tree = box.Make("src/0/Tree", "t");
  const QString target = box.Path("old.qvgc");
  const QByteArray header = "QVGC文件头";
  const Ansi list(ListText({config, tree}));
  ASSERT_EQ(lib.ZipQvGcFile_Old(rtl::ToGbk(QString::fromUtf8(header)).constData(), Ansi(source), Ansi(target), list, nullptr), 0);
  // The length is taken from the GBK form, the one that is written: 4 + 3 × 2 = 10 bytes, where
  // the UTF-8 literal has 13. A wrong length would make the readers look for the archive at the
  // wrong offset.
  const qsizetype headerSize = rtl::ToGbk(QString::fromUtf8(header)).size();
  EXPECT_EQ(FileBytes(target).left(headerSize), rtl::ToGbk(QString::fromUtf8(header)));
  EXPECT_EQ(FileBytes(target).mid(headerSize, 2), "PK");

  const QString t1 = box.Folder("t1"), t2 = box.Folder("t2");
  EXPECT_EQ(lib.Xr_UnzipQvgcFile(0, Ansi(target), Ansi(t1), 0, int32_t(headerSize), nullptr, nullptr, 1, 0, 1), 0);
  EXPECT_EQ(TreeOf(t1), (QStringList{"0/", "0/Tree", "Config"}));
  // The last argument turns stored folders off, so "0/Tree", picked by its bare name, arrives as
  // "Tree".
  EXPECT_EQ(lib.unzipqvgcFile(0, Ansi(target), Ansi(t2), Ansi("解压"), int32_t(headerSize), 0, Ansi("Tree"), 1, 0, 0), 0);
  EXPECT_EQ(TreeOf(t2), QStringList{"Tree"});
  // For both readers a target folder that does not exist is result 2.
  EXPECT_EQ(lib.Xr_UnzipQvgcFile(0, Ansi(target), Ansi(box.Path("none")), 0, 0, nullptr, nullptr, 1, 0, 1), 2);
  EXPECT_EQ(lib.unzipqvgcFile(0, Ansi(target), Ansi(box.Path("none")), Ansi(""), 0, 0, nullptr, 1, 0, 1), 2);

  // The list form and the folder form write the same kind of file.
  const QString listed = box.Path("list.qvgc"), folder = box.Path("folder.qvgc");
  EXPECT_EQ(lib.zipqvgcFilelist(0, Ansi("HDR"), Ansi(listed), Ansi(""), list, 0, 0), 0);
  // The null list sets no limit, so the folder form packs the same two files that the list form
  // names.
  EXPECT_EQ(lib.zipqvgcFile(0, Ansi("HDR"), Ansi(folder), Ansi(source), Ansi(""), nullptr, 0, 1), 0);
  for (const QString& written : {listed, folder}) {
    const QString t = box.Folder(QFileInfo(written).baseName());
    // The 3 is the length of "HDR".
    EXPECT_EQ(lib.Xr_UnzipQvgcFile(0, Ansi(written), Ansi(t), 0, 3, nullptr, nullptr, 1, 0, 0), 0);
    // Unpacked flat, both archives give the same two files, whichever way their entry names were
    // formed.
    EXPECT_EQ(TreeOf(t), (QStringList{"Config", "Tree"}));
  }
}

TEST_F(HeaderArchives, TheOldCheckByFileNameRefusesAListedFileThatWasNotPacked) {
  const QString source = box.Folder("src") + "/";
  const QString config = box.Make("src/Config", "c");
  const QString target = box.Path("old.qvgc");
  // Here a listed file that was not packed gives a plain 1, where ZipQvGcFile_2014 gives its
  // negative position.
  EXPECT_EQ(lib.ZipQvGcFile_Old(Ansi("H"), Ansi(source), Ansi(target), Ansi(ListText({config, source + "Gone"})), nullptr), 1);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_EQ(TreeOf(box.Root()), (QStringList{"src/", "src/Config"})) << "no temporary archive is left";
}

// A list of which no file is there packs nothing, and that is no success: no header with an
// empty archive behind it, no empty archive.
TEST_F(HeaderArchives, AListOfWhichNoFileIsThereWritesNothing) {
  // One entry is a plain path, the other a wildcard in a folder that does not exist; neither may
  // count as something to pack.
  const Ansi gone(ListText({box.Path("gone.txt"), box.Path("gone/*.txt")}));
  EXPECT_EQ(lib.zipqvgcFilelist(0, Ansi("HDR"), Ansi(box.Path("list.qvgc")), Ansi(""), gone, 0, 1), 1);
  EXPECT_EQ(lib.qvsZipFileList(0, Ansi(box.Path("plain.zip")), gone, 0, 1), 1);
  EXPECT_EQ(lib.qvsZipFilesShow(0, Ansi(box.Path("plain.zip")), gone), 1);
  // The box is still empty, so neither a target nor a temporary file was left by the three calls.
  EXPECT_EQ(TreeOf(box.Root()), QStringList{});
}

class PlainArchives : public LibraryTest {
 protected:
  Box box;
};

// Replacing an existing archive or file needs a yes. Without a window the answer is No, so the
// packing calls return 1 and leave the archive alone.
TEST_F(PlainArchives, WithoutAWindowTheQuestionsAreAnsweredNo) {
  const QString archive = box.Make("a.zip", "user's own archive");
  const QString file = box.Make("src/1.txt", "one");
  EXPECT_EQ(lib.qvsZipFileList(0, Ansi(archive), Ansi(file), 1, 0), 1) << "declined: nothing packed";
  EXPECT_EQ(FileBytes(archive), "user's own archive");
  EXPECT_EQ(lib.qvsZipFilesShow(0, Ansi(archive), Ansi(file)), 1);
  EXPECT_EQ(FileBytes(archive), "user's own archive");
  // Only the last argument differs from the first call: with 1 the archive is replaced without a
  // question.
  EXPECT_EQ(lib.qvsZipFileList(0, Ansi(archive), Ansi(file), 1, 1), 0);
  // The entry has the bare file name, without the "src" folder it was listed with.
  EXPECT_EQ(NamesOf(ReadBack(archive)), QStringList{"1.txt"});

  const QString target = box.Folder("t");
  box.Make("t/1.txt", "kept");
  // Unlike the declined packing above, unpacking returns 0 although it skipped the one file that
  // was already there.
  EXPECT_EQ(lib.qvsExtZipFilesShow(0, Ansi(archive), Ansi(target), 1), 0);
  EXPECT_EQ(FileBytes(target + "/1.txt"), "kept") << "an unanswered confirmation keeps the file";
}

TEST_F(PlainArchives, FoldersArePackedAndAnExistingArchiveReplaced) {
  box.Make("src/a.txt", "a");
  box.Make("src/d/b.txt", "b");
  const QString archive = box.Make("dir.zip", "old");
  EXPECT_EQ(lib.qvsZipDIR(0, Ansi(archive), Ansi(box.Path("src"))), 0);
  EXPECT_EQ(NamesOf(ReadBack(archive)), (QStringList{"a.txt", "d/b.txt"}));
  // With the last argument 0 only the files directly in the folder are packed. As "d/b.txt" is
  // gone afterwards, the archive was replaced and not added to.
  EXPECT_EQ(lib.qvsZipFile(0, Ansi(archive), Ansi(box.Path("src")), 0, 0), 0);
  EXPECT_EQ(NamesOf(ReadBack(archive)), QStringList{"a.txt"});
  const QString target = box.Path("t");
  // No members and no target: no success for having unpacked nothing.
  EXPECT_EQ(lib.qvsUnzipFile(0, Ansi(archive), "", 0, "", 1, 0), 1);
  // A null member list means every member, and the target folder is created by the export.
  EXPECT_EQ(lib.qvsUnzipFile(0, Ansi(archive), Ansi(target), 0, nullptr, 1, 0), 0);
  EXPECT_EQ(TreeOf(target), QStringList{"a.txt"});
  EXPECT_EQ(lib.IUnzipFile(Ansi(box.Path("dir.zip")), Ansi(box.Path("u")), 0, 1, 0, 1), 0);
  EXPECT_EQ(TreeOf(box.Path("u")), QStringList{"a.txt"});

  // An archive standing in the folder it packs is replaced, not packed into itself.
  const QString inside = box.Make("src/in.zip", "old");
  EXPECT_EQ(lib.qvsZipDIR(0, Ansi(inside), Ansi(box.Path("src"))), 0);
  // in.zip already stood in the source when packing began, yet it is not among the entries.
  EXPECT_EQ(NamesOf(ReadBack(inside)), (QStringList{"a.txt", "d/b.txt"}));
}

// With the target inside the source folder, both the bid file and any temporary archive beside it
// could be picked up as input. The unpacked tree shows that neither was packed, and the listing of
// the source shows that nothing but the bid file was added.
TEST_F(HeaderArchives, ABidFileWrittenIntoItsOwnSourceFolderHoldsNoTemporaryArchive) {
  const QString source = box.Folder("src");
  box.Make("src/标书.xml", "bid");
  const QString bid = box.Path("src/out.TBF");
  ASSERT_EQ(ZipBid(Header("TBWJ", "QV"), source, bid), 0);
  const QString target = box.Folder("t");
  ASSERT_EQ(lib.unzipTBFile(Ansi(bid), Ansi(target), ""), 0);
  EXPECT_EQ(TreeOf(target), QStringList{"标书.xml"});
  EXPECT_EQ(TreeOf(source), (QStringList{"out.TBF", "标书.xml"}));
}

}  // namespace
}  // namespace archivetest
