// The shared library exports its C functions and nothing else: the platform layers linked into
// it must neither clash with nor be taken over by the same layers elsewhere in the process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>

#include <set>
#include <string>

#include "platform/rtl/Gbk.h"
#include "sheetpress/Sheetpress.h"
#include "tests/support/DailyLogCapture.h"
#include "tests/support/ElfSymbols.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScratchRoot.h"
#include "tests/support/SpoiltArguments.h"

namespace sheetpress::test {
namespace {

using testsupport::DailyLogCapture;
using testsupport::DefinedDynamicSymbols;
using testsupport::Spoilt;

const char* const kExports[] = {
    // workbooks
    "InitXls", "CreateXlsFile", "ClearSheet", "AddXlsSheet", "SetColumentWidth", "SetRowHeight",
    "AddRowHeight", "SetCell", "MergedCell", "SetPrintOption", "AddPageBreak", "CloseXlsFile",
    "FreeXls", "AddPricedure", "AddBmp",
    // PDF documents
    "CreatePdfFile", "ClosePdfFile", "PdfSetPage", "AddOutline", "PdfNewPage", "SetPdfLine",
    "PdfDrawLine", "PdfDrawLine1", "PdfStroke", "PdfBg", "PdfSetActiveFont", "PdfTextOut",
    "PdfTextOutW"};

const QString kLibrary = QStringLiteral(QV_STAGE_DIR "/libSheetpress.so");

TEST(SheetpressExports, TheLibraryDefinesItsFunctionsAndNothingElse) {
  const std::set<std::string> expected(std::begin(kExports), std::end(kExports));
  ASSERT_EQ(expected.size(), 28u);
  const std::set<std::string> defined = DefinedDynamicSymbols(kLibrary);
  ASSERT_FALSE(defined.empty()) << kLibrary.toStdString();
  for (const std::string& name : expected) EXPECT_TRUE(defined.count(name)) << "missing " << name;
  for (const std::string& name : defined) EXPECT_TRUE(expected.count(name)) << "also exported: " << name;
}

TEST(SheetpressExports, ALoadedLibraryWorksThroughItsExportsBesideTheLinkedCode) {
  // This test binary holds the same code and layers itself; the loaded library keeps its own.
  void* library = dlopen(QFile::encodeName(kLibrary).constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : kExports) EXPECT_NE(dlsym(library, name), nullptr) << name;

  using Create = XlsWorkbook* (*)(const char*);
  using AddSheet = XlsSheet* (*)(XlsWorkbook*, const char*);
  using Close = int32_t (*)(XlsWorkbook*);
  auto create = reinterpret_cast<Create>(dlsym(library, "CreateXlsFile"));
  auto addSheet = reinterpret_cast<AddSheet>(dlsym(library, "AddXlsSheet"));
  auto close = reinterpret_cast<Close>(dlsym(library, "CloseXlsFile"));
  ASSERT_TRUE(create && addSheet && close);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("loaded.xls"));
  XlsWorkbook* book = create(rtl::ToGbk(path).constData());
  ASSERT_NE(book, nullptr);
  EXPECT_NE(addSheet(book, "One"), nullptr);
  EXPECT_EQ(close(book), SP_OK);
  EXPECT_TRUE(QFile::exists(path));
  // The file is read back by the linked copy of the same code.
  XlsWorkbook* again = CreateXlsFile(rtl::ToGbk(path).constData());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(AddXlsSheet(again, "One"), nullptr);
  FreeXls(again);
  dlclose(library);
}

// The loaded library's own copy of the log channel cannot be reached by name; its entries still
// arrive where the program routes the daily log.
TEST(SheetpressExports, ALoadedLibraryLogsWhereTheProgramRoutesTheDailyLog) {
  void* library = dlopen(QFile::encodeName(kLibrary).constData(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Create = XlsWorkbook* (*)(const char*);
  auto create = reinterpret_cast<Create>(dlsym(library, "CreateXlsFile"));
  ASSERT_NE(create, nullptr);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("notes.xls"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a workbook\n");
  file.close();

  DailyLogCapture log;
  EXPECT_EQ(create(rtl::ToGbk(path).constData()), nullptr);
  const QList<DailyLogCapture::Entry> entries = log.Entries();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].first, QStringLiteral("Sheetpress.CreateXlsFile"));
  EXPECT_TRUE(entries[0].second.startsWith(path + QStringLiteral(": ")));
  dlclose(library);
}

// A file name that is null, empty, no valid GBK or a folder gives no workbook or document, and
// nothing below the scratch root (the working folder, with a decoy where a "?" in place of the bad
// byte would point) is touched.
TEST(SheetpressExports, FileNamesThatNameNoFileAreRefused) {
  for (const bool pdf : {false, true}) {
    for (const Spoilt how : {Spoilt::Null, Spoilt::Empty, Spoilt::Folder, Spoilt::Broken}) {
      SCOPED_TRACE(std::string(pdf ? "CreatePdfFile " : "CreateXlsFile ") + testsupport::NameOf(how));
      testsupport::ScratchRoot scratch;
      const QString good = scratch.Path(pdf ? QStringLiteral("表.pdf") : QStringLiteral("表.xls"));
      ASSERT_TRUE(testsupport::WriteFileBytes(testsupport::Decoy(good), "decoy"));
      ASSERT_TRUE(QDir().mkpath(scratch.Path(QStringLiteral("folder"))));
      testsupport::CallTexts texts;
      const char* name = texts.AnsiPath(good, how, scratch.Path(QStringLiteral("folder")));
      scratch.Watch();
      if (pdf)
        EXPECT_EQ(CreatePdfFile(name), nullptr);
      else
        EXPECT_EQ(CreateXlsFile(name), nullptr);
      EXPECT_EQ(scratch.Touched(), "");
      EXPECT_TRUE(scratch.Unchanged());
    }
  }
}

}  // namespace
}  // namespace sheetpress::test
