// Every export with each path argument spoilt in turn (null, empty, a folder where a file belongs,
// a text that is not valid in its encoding): the export's failure code, and nothing below the
// scratch root, which holds the good arguments and is the working folder, is opened, read or
// written. With every argument good the same call succeeds, so the refusal is the argument's.
#include <gtest/gtest.h>

#include <QDir>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "ArchiveTestUtil.h"
#include "LibraryExports.h"
#include "tests/support/ScratchRoot.h"
#include "tests/support/SpoiltArguments.h"

namespace archivetest {
namespace {

using testsupport::Spoilt;

// What an argument is, which decides how it can be spoilt.
enum class Role {
  File,      // a file to read or write
  Folder,    // a folder to read from or unpack into
  FileList,  // files the export packs; it needs at least one
  Filter,    // files that limit what is packed; none: no limit
  Members,   // member patterns of an archive; none: every member
};

// The lists follow from which forms an export must refuse. Null and empty are faults for a File, a
// Folder and a FileList, but a legal "no limit" or "every member" for Filter and Members, so they
// are left out there. Spoilt::Folder is left out for Role::Folder, where a folder is the good
// value, and for Members, whose texts are patterns and not paths. An export with a File, a Folder
// and a Filter thus gets 4 + 3 + 2 = 9 spoilt runs.
std::vector<Spoilt> WaysToSpoil(Role role) {
  switch (role) {
    case Role::File:
    case Role::FileList: return {Spoilt::Null, Spoilt::Empty, Spoilt::Folder, Spoilt::Broken};
    case Role::Folder: return {Spoilt::Null, Spoilt::Empty, Spoilt::Broken};
    case Role::Filter: return {Spoilt::Folder, Spoilt::Broken};
    case Role::Members: return {Spoilt::Broken};
  }
  // Each role returns inside the switch; this line only gives the function a result for a value
  // outside the enum. A new role without a case would get no spoilt runs and its tests would pass
  // unseen.
  return {};
}

// The good arguments, and beside each a decoy that a "?" in place of a bad byte would name.
struct Fixture {
  // Members are initialised in the order of their declaration, not of this list. `file` is built
  // from `source`, so `source` has to stay declared before it.
  explicit Fixture(const QString& root)
      : archive(root + "/in.zip"), headed(root + "/head.bin"), bid(root + "/bid.bin"), source(root + "/src"),
        file(source + "/a.txt"), target(root + "/target"), out(root + "/out.zip"), folder(root + "/folder") {
    // The archive is built in a side file that is removed at once, so below the root there is
    // nothing but the arguments and their decoys.
    const QByteArray zip = ArchiveBytes(root + "/scratch.zip", {File("a.txt", "a")});
    QFile::remove(root + "/scratch.zip");
    // The kind fills the first characters, the company stands at offset 16, and blanks bring the
    // header to 64 bytes, the length unzipTBFile assumes when its header text is empty.
    const QByteArray bidHeader = QByteArray("TBWJ            QV").leftJustified(64, ' ');
    // The empty suffix makes the good files, the "?" suffix their decoys: "in.zip" and "in.zip?".
    // An export that turned a bad byte into "?" would find a usable file there and succeed, so the
    // test would notice. Without decoys the same export would fail for a missing file and look as
    // if it had refused the argument.
    for (const QString& decoy : {QString(), QStringLiteral("?")}) {
      WriteFileBytes(archive + decoy, zip);
      WriteFileBytes(headed + decoy, "HEADER" + zip);
      WriteFileBytes(bid + decoy, bidHeader + zip);
      WriteFileBytes(source + decoy + "/a.txt", "a");
      WriteFileBytes(file + decoy, "decoy");
      QDir().mkpath(target + decoy);
    }
    // This folder is what gets passed where a file belongs. It has to exist, or the refusal could
    // come from a missing path instead of from its being a folder.
    QDir().mkpath(folder);
  }
  // `out` is just a name: no file is created for it, so an archive found there was written by the
  // export.
  QString archive, headed, bid, source, file, target, out, folder;
};

// One call: argument `spoilt` spoilt as `how`, every other one good.
class Call {
 public:
  // The fixture is held by reference and must outlive the call. An index that no argument has,
  // such as -1, leaves every argument good.
  Call(const Fixture& fixture, int spoilt, std::optional<Spoilt> how)
      : fixture_(fixture), spoilt_(spoilt), how_(how) {}

  const char* Ansi(int index, const QString& good) { return texts_.AnsiPath(good, How(index), fixture_.folder); }
  const char16_t* Wide(int index, const QString& good) { return texts_.WidePath(good, How(index), fixture_.folder); }
  const char* List(int index, const QStringList& good) { return texts_.AnsiList(good, How(index), fixture_.folder); }

  // An open array of the list: null is a null entry, empty no entry.
  std::pair<const char* const*, int32_t> AnsiArray(int index, const QStringList& good) { return Array(index, good, ansi_); }
  // Both array forms share Array and differ in the character type and in the vector that keeps the
  // pointers. The vectors are members, so the returned pointer stays valid until the Call is
  // destroyed or the same form is asked for again.
  std::pair<const char16_t* const*, int32_t> WideArray(int index, const QStringList& good) {
    return Array(index, good, wide_);
  }

  // A character array up to its first NUL: its first element and the index of its last.
  std::pair<const char*, int32_t> Chars(int index, const QString& good) {
    const char* text = Ansi(index, good);
    // A null argument stays a null pointer, and strlen must not see it.
    if (!text) return {nullptr, 0};
    // The length is the index of the NUL itself: "ab" gives 2, an array of three characters. An
    // empty text gives 0, an array holding only its NUL.
    return {text, int32_t(std::strlen(text))};
  }

 private:
  // Only the argument under test gets a fault. The index is the argument's position in
  // Export::arguments, so the two must agree.
  std::optional<Spoilt> How(int index) const { return index == spoilt_ ? how_ : std::nullopt; }
  template <class Char>
  std::pair<const Char* const*, int32_t> Array(int index, const QStringList& good, std::vector<const Char*>& items) {
    // Null becomes one entry that is a null pointer, with high index 0; Empty becomes no entry, a
    // null array with high index -1. A folder replaces the whole list by one entry. Broken spoils
    // just the first entry and leaves the others good. The good path appends without clearing, so
    // one Call can serve one array of each character type.
    const std::optional<Spoilt> how = How(index);
    if (how == Spoilt::Null) items = {nullptr};
    else if (how == Spoilt::Empty) items = {};
    else if (how == Spoilt::Folder) items = {Text<Char>(fixture_.folder, std::nullopt)};
    else
      for (qsizetype i = 0; i < good.size(); ++i) items.push_back(Text<Char>(good[i], i == 0 ? how : std::nullopt));
    // Callers pass the index of the last element, not the count: one entry gives 0, none gives -1.
    return {items.empty() ? nullptr : items.data(), int32_t(items.size()) - 1};
  }
  template <class Char>
  const Char* Text(const QString& good, std::optional<Spoilt> how) {
    // `if constexpr` drops the branch not taken, which would otherwise return a pointer of the
    // wrong character type and not compile.
    if constexpr (std::is_same_v<Char, char>) return texts_.AnsiPath(good, how, fixture_.folder);
    else return texts_.WidePath(good, how, fixture_.folder);
  }

  const Fixture& fixture_;
  int spoilt_;
  std::optional<Spoilt> how_;
  testsupport::CallTexts texts_;
  std::vector<const char*> ansi_;
  std::vector<const char16_t*> wide_;
};

// The position in the list is the index the export's `call` passes to the Call helpers. Reordering
// one without the other spoils a different argument from the one named in the trace.
struct Argument {
  const char* name;
  Role role;
  // The result expected when this argument is bad. It varies within an export: UnzipQvgcFile_2014
  // answers 1 for its archive and 2 for its target folder.
  int32_t failure;
};

// One row of the table: `call` fills in the arguments that are not under test with fixed values
// and takes the others from the Call, so one test body can drive exports of quite different
// signatures.
struct Export {
  const char* name;
  std::vector<Argument> arguments;
  std::function<int32_t(const Exports&, const Fixture&, Call&)> call;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed parameter;
// its default would print the raw bytes of the struct.
void PrintTo(const Export& e, std::ostream* out) { *out << e.name; }

std::vector<Export> AllExports() {
  const QStringList none;
  return {
      {"ZipQvGcFile_2014",
       {{"target file", Role::File, 1}, {"source folder", Role::Folder, 1}, {"files", Role::Filter, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         const auto [files, high] = c.WideArray(2, {f.file});
         return lib.ZipQvGcFile_2014(c.Wide(0, f.out), c.Wide(1, f.source + "/"), u"", files, high, nullptr, 0, 0, 1);
       }},
      {"UnzipQvgcFile_2014",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 2}, {"files", Role::Members, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         const auto [files, high] = c.WideArray(2, {"a.txt"});
         return lib.UnzipQvgcFile_2014(c.Wide(0, f.archive), c.Wide(1, f.target), u"", files, high, nullptr, 0, 0, 1, 0, 1);
       }},
      {"IZipFileList",
       {{"target file", Role::File, 1}, {"source folder", Role::Folder, 1}, {"files", Role::FileList, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         const auto [files, high] = c.AnsiArray(2, {f.file});
         return lib.IZipFileList(c.Ansi(0, f.out), c.Ansi(1, f.source), files, high, 0, 1);
       }},
      {"IUnzipFile",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.IUnzipFile(c.Ansi(0, f.archive), c.Ansi(1, f.target), 0, 1, 0, 1);
       }},
      {"SjJkVclZipFile",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.SjJkVclZipFile(c.Ansi(0, f.archive), c.Ansi(1, f.target), 0, 0, 0, 0, nullptr, nullptr);
       }},
      {"ZipQvGcFile_Old",
       {{"source folder", Role::Folder, 1}, {"target file", Role::File, 1}, {"file list", Role::Filter, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         // The indices follow the parameter order of this export, where the source folder comes
         // before the target file; most rows have the target first.
         return lib.ZipQvGcFile_Old("HEADER", c.Ansi(0, f.source), c.Ansi(1, f.out), c.List(2, {f.file}), nullptr);
       }},
      {"zipqvgcFilelist",
       {{"target file", Role::File, 1}, {"file list", Role::FileList, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.zipqvgcFilelist(0, "HEADER", c.Ansi(0, f.out), "", c.List(1, {f.file}), 0, 1);
       }},
      {"zipqvgcFile",
       {{"target file", Role::File, 1}, {"source folder", Role::Folder, 1}, {"file filter", Role::Filter, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.zipqvgcFile(0, "HEADER", c.Ansi(0, f.out), c.Ansi(1, f.source), "", c.List(2, {f.file}), 0, 1);
       }},
      {"Xr_UnzipQvgcFile",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 2}, {"member list", Role::Members, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         // The 6 is the length of "HEADER", which the fixture put before the archive in `headed`.
         return lib.Xr_UnzipQvgcFile(0, c.Ansi(0, f.headed), c.Ansi(1, f.target), 0, 6, nullptr, c.List(2, {"a.txt"}), 1,
                                     0, 1);
       }},
      {"unzipqvgcFile",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 2}, {"member list", Role::Members, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.unzipqvgcFile(0, c.Ansi(0, f.headed), c.Ansi(1, f.target), "", 6, 0, c.List(2, {"a.txt"}), 1, 0, 1);
       }},
      {"zipTBFile",
       {{"source folder", Role::Folder, 1}, {"target file", Role::File, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         const QByteArray header = QByteArray("TBWJ            QV").leftJustified(64, ' ');
         // The header goes in as 64 characters with high index 63 and no NUL, while the paths from
         // Chars count their NUL. These locals keep pointer and index together for the call.
         const auto [source, sourceHigh] = c.Chars(0, f.source);
         const auto [target, targetHigh] = c.Chars(1, f.out);
         return lib.zipTBFile(header.constData(), int32_t(header.size()) - 1, source, sourceHigh, target, targetHigh);
       }},
      {"unzipTBFile",
       {{"bid file", Role::File, 1}, {"target folder", Role::Folder, 3}},
       [](const Exports& lib, const Fixture& f, Call& c) { return lib.unzipTBFile(c.Ansi(0, f.bid), c.Ansi(1, f.target), ""); }},
      {"qvsUnzipFile",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 1}, {"member list", Role::Members, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.qvsUnzipFile(0, c.Ansi(0, f.archive), c.Ansi(1, f.target), 0, c.List(2, {"a.txt"}), 1, 0);
       }},
      {"qvsZipFileList",
       {{"archive", Role::File, 1}, {"file list", Role::FileList, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.qvsZipFileList(0, c.Ansi(0, f.out), c.List(1, {f.file}), 0, 1);
       }},
      {"qvsZipFile",
       {{"archive", Role::File, 1}, {"source folder", Role::Folder, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) { return lib.qvsZipFile(0, c.Ansi(0, f.out), c.Ansi(1, f.source), 0, 1); }},
      {"qvsZipFilesShow",
       {{"archive", Role::File, 1}, {"file list", Role::FileList, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) { return lib.qvsZipFilesShow(0, c.Ansi(0, f.out), c.List(1, {f.file})); }},
      {"qvsExtZipFilesShow",
       {{"archive", Role::File, 1}, {"target folder", Role::Folder, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) {
         return lib.qvsExtZipFilesShow(0, c.Ansi(0, f.archive), c.Ansi(1, f.target), 0);
       }},
      {"qvsZipDIR",
       {{"archive", Role::File, 1}, {"source folder", Role::Folder, 1}},
       [](const Exports& lib, const Fixture& f, Call& c) { return lib.qvsZipDIR(0, c.Ansi(0, f.out), c.Ansi(1, f.source)); }},
  };
}

class SpoiltArguments : public LibraryTest, public ::testing::WithParamInterface<Export> {};

TEST_P(SpoiltArguments, AreRefusedBeforeAnythingIsTouched) {
  const Export& e = GetParam();
  {
    // The inner scope ends this scratch root before the spoilt runs set up their own.
    testsupport::ScratchRoot scratch;
    const Fixture fixture(scratch.Root());
    Call good(fixture, -1, std::nullopt);
    // An assertion, because a failure code in the loop below proves nothing if the same call fails
    // with good arguments as well.
    ASSERT_EQ(e.call(lib, fixture, good), 0) << "with every argument good";
  }
  for (int index = 0; index < int(e.arguments.size()); ++index) {
    const Argument& argument = e.arguments[size_t(index)];
    for (const Spoilt how : WaysToSpoil(argument.role)) {
      SCOPED_TRACE(std::string(argument.name) + " " + testsupport::NameOf(how));
      // Each run gets a new root and fixture, so whatever one faulty run leaves behind cannot
      // decide the next.
      testsupport::ScratchRoot scratch;
      const Fixture fixture(scratch.Root());
      Call call(fixture, index, how);
      // Watching begins after the fixture and the Call exist; earlier, the test's own files would
      // count as touched. Between this line and the checks only the export may run.
      scratch.Watch();
      EXPECT_EQ(e.call(lib, fixture, call), argument.failure);
      EXPECT_EQ(scratch.Touched(), "");
      EXPECT_TRUE(scratch.Unchanged());
    }
  }
}

// The export names consist of letters, digits and underscores and are distinct, as GoogleTest
// demands of generated test names.
INSTANTIATE_TEST_SUITE_P(EveryExport, SpoiltArguments, ::testing::ValuesIn(AllExports()),
                         [](const ::testing::TestParamInfo<Export>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace archivetest
