// The UnZip library as its callers meet it: loaded by path from the program folder, two C
// functions with UTF-16 texts and result codes.
#include <gtest/gtest.h>

#include <QFile>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/zip/UnZip.h"
#include "tests/support/DailyLogCapture.h"
#include "tests/support/ElfSymbols.h"
#include "tests/support/ScratchRoot.h"
#include "tests/support/SpoiltArguments.h"
#include "ZipTestUtil.h"

namespace zip::test {
namespace {

// QV_STAGE_DIR must be a string literal given by the build, because it is joined to the file name
// at compile time.
const QString kLibrary = QStringLiteral(QV_STAGE_DIR "/UnZip.so");

using ZipFunction = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                                const char16_t*, int32_t);
using UnZipFunction = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, int32_t);

// A text for the call; an empty one is passed as a null pointer, as the callers do.
class Wide {
 public:
  explicit Wide(const QString& text) : text_(text) {}
  // The pointer belongs to text_ and is good only while this object lives. Zip and UnZip below
  // create their Wide objects inside the call expression, so these last until the library function
  // has returned.
  operator const char16_t*() const { return text_.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(text_.utf16()); }

 private:
  QString text_;
};

// Loads the library for each test and reaches it only through the two looked-up functions, as a
// caller without its headers' C++ types would. MakeProject prepares the input on the disk; Zip and
// UnZip turn Qt strings into the call's texts.
class UnZipLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the library's function references at load, so a missing one fails here
    // with the dlerror text and not in the middle of a test. RTLD_LOCAL keeps its symbols from
    // serving libraries loaded later.
    handle_ = dlopen(QFile::encodeName(kLibrary).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    zip_ = reinterpret_cast<ZipFunction>(dlsym(handle_, "QvZip"));
    unzip_ = reinterpret_cast<UnZipFunction>(dlsym(handle_, "QvUnZip"));
    // A fatal failure in SetUp skips the test body, so neither function pointer is called while
    // null. TearDown still runs, which is why it checks handle_ first.
    ASSERT_TRUE(zip_ && unzip_);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }

  int32_t Zip(const QString& base, const QString& extension, const QString& annex, const QString& work,
              const QString& database, int32_t kind = QV_ZIP_INTEGRATED_PROJECT) {
    return zip_(Wide(base), Wide(extension), Wide(annex), Wide(work), Wide(database), kind);
  }
  // The flag is passed on as a whole int32_t, not as a bool, so that a test can set bits above the
  // low byte.
  int32_t UnZip(const QString& base, const QString& extension, const QString& target, int32_t overwrite) {
    return unzip_(Wide(base), Wide(extension), Wide(target), overwrite);
  }

  // A working folder with its database and an annex folder with three module folders and one
  // folder that is no module's.
  void MakeProject() {
    // Contact.db and the module folders are what an archive should hold. The scratch.tmp beside
    // the database and TmpDir in the annex folder are there to be left out, and 报表中心 stays empty
    // to show that a module folder without files survives.
    ASSERT_TRUE(WriteFileBytes(Work() + QStringLiteral("/Contact.db"), "SQLite format 3"));
    ASSERT_TRUE(WriteFileBytes(Work() + QStringLiteral("/scratch.tmp"), "not part of the project"));
    ASSERT_TRUE(WriteFileBytes(Annex() + QStringLiteral("/计量管理/第1期/计量单.xls"), "measure"));
    ASSERT_TRUE(WriteFileBytes(Annex() + QStringLiteral("/资料管理/施工合同.pdf"), "contract"));
    ASSERT_TRUE(QDir().mkpath(Annex() + QStringLiteral("/报表中心")));
    ASSERT_TRUE(WriteFileBytes(Annex() + QStringLiteral("/TmpDir/left.txt"), "left over"));
  }
  QString Work() const { return box_.Path(QStringLiteral("QvGc1")); }
  QString Annex() const { return box_.Path(QStringLiteral("工程_附件")); }

  Sandbox box_;
  void* handle_ = nullptr;
  ZipFunction zip_ = nullptr;
  UnZipFunction unzip_ = nullptr;
};

TEST(UnZipExports, TheLibraryDefinesItsTwoFunctionsAndNothingElse) {
  const std::set<std::string> defined = testsupport::DefinedDynamicSymbols(kLibrary);
  // The sets must be equal, so one extra exported symbol fails the test just as a missing one
  // does.
  EXPECT_EQ(defined, (std::set<std::string>{"QvZip", "QvUnZip"}));
}

TEST_F(UnZipLibrary, AnIntegratedProjectFileGoesRoundTrip) {
  MakeProject();
  const QString base = box_.Path(QStringLiteral("工程"));
  // The extension is appended as it is given, dot included: 工程 and .JSFX make 工程.JSFX, which the
  // next check looks for.
  ASSERT_EQ(Zip(base, QStringLiteral(".JSFX"), Annex(), Work(), Work() + QStringLiteral("/Contact.db")), QV_ZIP_OK);
  ASSERT_TRUE(QFile::exists(base + QStringLiteral(".JSFX")));

  const QString unpacked = box_.Path(QStringLiteral("cache/工程"));
  // Neither the cache folder nor the one inside it has been made, so the unpack has to create
  // both. With nothing there yet, an overwrite flag of 0 is no obstacle.
  ASSERT_EQ(UnZip(base, QStringLiteral(".JSFX"), unpacked, 0), QV_ZIP_OK);
  EXPECT_EQ(TreeOf(unpacked),
            (QStringList{QStringLiteral("Contact.db"), QStringLiteral("报表中心/"), QStringLiteral("计量管理/"),
                         QStringLiteral("计量管理/第1期/"), QStringLiteral("计量管理/第1期/计量单.xls"),
                         QStringLiteral("资料管理/"), QStringLiteral("资料管理/施工合同.pdf")}));
  EXPECT_EQ(FileBytes(unpacked + QStringLiteral("/Contact.db")), "SQLite format 3");
  EXPECT_EQ(FileBytes(unpacked + QStringLiteral("/计量管理/第1期/计量单.xls")), "measure");

  // An empty extension: the base is the whole path.
  const QString again = box_.Path(QStringLiteral("again"));
  ASSERT_EQ(UnZip(base + QStringLiteral(".JSFX"), QString(), again, 1), QV_ZIP_OK);
  // Naming the archive in one piece or in two must make no difference to the tree that comes out.
  EXPECT_EQ(TreeOf(again), TreeOf(unpacked));
}

TEST_F(UnZipLibrary, TheWorkingFolderGivesTheDatabaseWhenNoneIsNamed) {
  MakeProject();
  const QString archive = box_.Path(QStringLiteral("p.JSFX"));
  // Extension, annex and database all arrive as null pointers. The annex folder exists on the disk
  // but is not named, so no module folder may turn up in the unpacked tree.
  ASSERT_EQ(Zip(archive, QString(), QString(), Work(), QString()), QV_ZIP_OK);
  ASSERT_EQ(UnZip(archive, QString(), box_.Target(), 0), QV_ZIP_OK);
  EXPECT_EQ(TreeOf(box_.Target()), QStringList{QStringLiteral("Contact.db")});
}

TEST_F(UnZipLibrary, PackingFailuresAreCodesAndKeepTheOldFile) {
  MakeProject();
  const QString archive = box_.Path(QStringLiteral("p.JSFX"));
  ASSERT_TRUE(WriteFileBytes(archive, "old"));
  // The first three calls are wrong in themselves: no archive name, a kind that is not supported,
  // and neither a working folder nor a database. The fourth is well formed but names a database
  // that does not exist, which is a source error instead.
  EXPECT_EQ(Zip(QString(), QStringLiteral(".JSFX"), Annex(), Work(), QString()), QV_ZIP_ARGUMENT);
  EXPECT_EQ(Zip(archive, QString(), Annex(), Work(), QString(), 1), QV_ZIP_ARGUMENT);
  EXPECT_EQ(Zip(archive, QString(), Annex(), QString(), QString()), QV_ZIP_ARGUMENT);
  EXPECT_EQ(Zip(archive, QString(), Annex(), QString(), box_.Path(QStringLiteral("none.db"))), QV_ZIP_SOURCE);

  // A transaction whose journal is on the disk may have changed the file already.
  QByteArray journal = QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0');
  // SQLite names a rollback journal after the database with "-journal" added. Eight header bytes
  // and 504 zeros make this one 512 bytes long.
  ASSERT_TRUE(WriteFileBytes(Work() + QStringLiteral("/Contact.db-journal"), journal));
  // Capturing starts after the four refusals above, so the entries examined next belong to the
  // busy call.
  testsupport::DailyLogCapture log;
  EXPECT_EQ(Zip(archive, QString(), Annex(), Work(), QString()), QV_ZIP_BUSY);
  ASSERT_FALSE(log.Entries().isEmpty());
  EXPECT_EQ(log.Entries().last().first, QStringLiteral("UnZip.QvZip"));
  EXPECT_TRUE(log.Entries().last().second.startsWith(archive + QStringLiteral(": ")));
  // A journal whose header is not written yet (or was zeroed) leaves the file as it was committed.
  journal.fill('\0');
  // Filling keeps the length at 512 bytes, so only the contents differ from the journal that gave
  // QV_ZIP_BUSY. The mere presence of a journal therefore does not block packing.
  ASSERT_TRUE(WriteFileBytes(Work() + QStringLiteral("/Contact.db-journal"), journal));
  // This has to stand before the next call, which succeeds and replaces the file. It covers all
  // five failures above at once.
  EXPECT_EQ(FileBytes(archive), "old");
  EXPECT_EQ(Zip(archive, QString(), Annex(), Work(), QString()), QV_ZIP_OK);
}

TEST_F(UnZipLibrary, HostileArchivesAreRefusedWithTheirCode) {
  // The acceptable entry comes first, so the empty tree checked below shows that the refusal came
  // before any writing.
  Pack(box_.Archive(), {FileEntry(QStringLiteral("Contact.db"), "db"), FileEntry(QStringLiteral("../outside/x"), "bad")});
  testsupport::DailyLogCapture log;
  EXPECT_EQ(UnZip(box_.Archive(), QString(), box_.Target(), 1), QV_ZIP_REFUSED);
  EXPECT_TRUE(TreeOf(box_.Target()).isEmpty());
  EXPECT_EQ(box_.AroundTarget(), QStringList{QStringLiteral("outside/")});
  // One refused call gives exactly one log entry, under the name of the exported function and with
  // the offending entry in quotes.
  ASSERT_EQ(log.Entries().size(), 1);
  EXPECT_EQ(log.Entries()[0].first, QStringLiteral("UnZip.QvUnZip"));
  EXPECT_TRUE(log.Entries()[0].second.contains(QStringLiteral("\"../outside/x\"")));

  Pack(box_.Archive(), {LinkEntry(QStringLiteral("up"), box_.Outside())});
  EXPECT_EQ(UnZip(box_.Archive(), QString(), box_.Target(), 1), QV_ZIP_REFUSED);
  // A well-formed path to a file that is missing is an open error, while a path that was not given
  // at all is an argument error, as the two calls after it show.
  EXPECT_EQ(UnZip(box_.Path(QStringLiteral("missing")), QStringLiteral(".zip"), box_.Target(), 1), QV_ZIP_OPEN);
  EXPECT_EQ(UnZip(QString(), QString(), box_.Target(), 1), QV_ZIP_ARGUMENT);
  EXPECT_EQ(UnZip(box_.Archive(), QString(), QString(), 1), QV_ZIP_ARGUMENT);
}

// Each path argument spoilt in turn: QV_ZIP_ARGUMENT, and nothing below the scratch root (the
// working folder, holding the good arguments and a decoy where a "?" in place of a bad character
// would point) is opened, read or written. An argument the call can do without (the extension,
// the annex folder, the working folder when the database is named) is spoilt only as a text.
TEST_F(UnZipLibrary, SpoiltPathArgumentsAreRefusedBeforeAnythingIsTouched) {
  using testsupport::Spoilt;
  // A folder is a spoilt value only where a file is expected, so the target folder's list leaves
  // it out. Null and empty mean "not given" for a database, so optionalFile leaves those out.
  const std::vector<Spoilt> path = {Spoilt::Null, Spoilt::Empty, Spoilt::Folder, Spoilt::Broken};
  const std::vector<Spoilt> folder = {Spoilt::Null, Spoilt::Empty, Spoilt::Broken};
  const std::vector<Spoilt> optionalFile = {Spoilt::Folder, Spoilt::Broken};
  const std::vector<Spoilt> text = {Spoilt::Broken};
  // The members are filled by position further down, so their order must match the order of the
  // scratch paths there.
  struct Paths {
    QString archive, out, annex, work, database, target, folder;
  };
  using Spoil = std::function<const char16_t*(int index, const QString& good)>;
  // The position of an entry in arguments is the index that call hands to spoil for the same
  // argument. If the two orders drift apart, the wrong argument is spoilt under a misleading
  // trace.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::vector<Spoilt>>> arguments;
    std::function<int32_t(const Paths&, const Spoil&)> call;
  };
  const Case cases[] = {
      {"QvZip",
       {{"archive", path}, {"extension", text}, {"annex folder", text}, {"working folder", text}, {"database", optionalFile}},
       [&](const Paths& p, const Spoil& spoil) {
         return zip_(spoil(0, p.out), spoil(1, {}), spoil(2, p.annex), spoil(3, p.work), spoil(4, p.database),
                     QV_ZIP_INTEGRATED_PROJECT);
       }},
      {"QvUnZip",
       {{"archive", path}, {"extension", text}, {"target folder", folder}},
       [&](const Paths& p, const Spoil& spoil) { return unzip_(spoil(0, p.archive), spoil(1, {}), spoil(2, p.target), 1); }},
  };
  for (const Case& c : cases) {
    // Index -1 is the control pass with every argument good. It proves that the setup works, so
    // that a refusal in the later passes comes from the spoilt argument. QvZip gets 1+4+1+1+1+2 =
    // 10 passes, QvUnZip 1+4+1+3 = 9.
    for (int index = -1; index < int(c.arguments.size()); ++index) {
      const std::vector<Spoilt> ways = index < 0 ? std::vector<Spoilt>{} : c.arguments[size_t(index)].second;
      // The control pass has an empty list of ways; the maximum with 1 still lets it run once, and
      // ways[way] is not evaluated for it.
      for (size_t way = 0; way < std::max<size_t>(ways.size(), 1); ++way) {
        const std::optional<Spoilt> how = index < 0 ? std::nullopt : std::optional<Spoilt>(ways[way]);
        SCOPED_TRACE(std::string(c.name) + " " + (index < 0 ? "all good" : c.arguments[size_t(index)].first) + " " +
                     (how ? testsupport::NameOf(*how) : ""));
        // Each pass gets its own scratch folder, so an archive or a target written by one call
        // cannot influence the next.
        testsupport::ScratchRoot scratch;
        const Paths p{scratch.Path("in.zip"),  scratch.Path("out.JSFX"), scratch.Path("annex"), scratch.Path("work"),
                      scratch.Path("work/Contact.db"), scratch.Path("target"), scratch.Path("folder")};
        // The empty suffix makes the good arguments, the second round their decoys, for example
        // in.zip and then "in.zip?". out.JSFX is not prepared, since QvZip is to create it.
        for (const QString& decoy : {QString(), QStringLiteral("?")}) {
          Pack(p.archive + decoy, {FileEntry(QStringLiteral("Contact.db"), "db")});
          ASSERT_TRUE(WriteFileBytes(p.database + decoy, "SQLite format 3"));
          ASSERT_TRUE(WriteFileBytes(p.annex + decoy + QStringLiteral("/资料管理/a.pdf"), "annex"));
          ASSERT_TRUE(QDir().mkpath(p.target + decoy));
        }
        ASSERT_TRUE(QDir().mkpath(p.folder));
        // Lives until the end of the pass, beyond the call that uses the pointers taken from it.
        testsupport::CallTexts texts;
        const Spoil spoil = [&](int argument, const QString& good) -> const char16_t* {
          // An argument that is not being spoilt follows the callers' habit: an empty text, such
          // as the extension here, goes in as null.
          if (argument != index) return good.isEmpty() ? nullptr : texts.Wide(good);
          return texts.WidePath(good, how, p.folder);
        };
        if (!how) {
          EXPECT_EQ(c.call(p, spoil), QV_ZIP_OK);
          continue;
        }
        // Watching may begin only now, because the preparation above writes to the same tree and
        // would count as touching it.
        scratch.Watch();
        // The code alone would not tell whether files were opened before the refusal; the two
        // checks after it do.
        EXPECT_EQ(c.call(p, spoil), QV_ZIP_ARGUMENT);
        EXPECT_EQ(scratch.Touched(), "");
        EXPECT_TRUE(scratch.Unchanged());
      }
    }
  }
}

// Only the low byte of the flag counts, so that a caller passing one byte is understood whatever
// the rest of the register holds.
TEST_F(UnZipLibrary, OverwriteIsTheLowByteOfTheFlag) {
  Pack(box_.Archive(), {FileEntry(QStringLiteral("a.txt"), "new")});
  ASSERT_TRUE(WriteFileBytes(box_.Target() + QStringLiteral("/a.txt"), "old"));
  // 0x100 is not zero as a whole, but its low byte is 0, so the file must stay. 0x101 has the low
  // byte 1 and replaces it. Testing the whole flag against zero would overwrite in both cases.
  EXPECT_EQ(UnZip(box_.Archive(), QString(), box_.Target(), 0x100), QV_ZIP_EXISTS);
  EXPECT_EQ(FileBytes(box_.Target() + QStringLiteral("/a.txt")), "old");
  EXPECT_EQ(UnZip(box_.Archive(), QString(), box_.Target(), 0x101), QV_ZIP_OK);
  EXPECT_EQ(FileBytes(box_.Target() + QStringLiteral("/a.txt")), "new");
}

}  // namespace
}  // namespace zip::test
