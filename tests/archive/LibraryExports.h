/*
 * Loads the archive library at run time and hands its exports to the tests as typed function
 * pointers. LibraryTest loads it in SetUp, fills `lib` by name and frees the library in TearDown,
 * so a pointer taken from `lib` must not be called after its test. The pointer types come from the
 * library's own header through decltype, so a changed signature shows when the tests are compiled.
 * Wide and WideArray lend UTF-16 pointers for such calls and keep the ownership.
 */
#pragma once
// The staged qvnewupdate.so loaded by path, its exports bound by name as callers bind them.
#include <gtest/gtest.h>

#include <QString>

#include "archive/qvnewupdate.h"
#include "platform/sys/DynamicLibrary.h"

namespace archivetest {

// QV_STAGE_DIR has to be a string literal from the build, as the compiler joins it with the file
// name.
inline const QString kLibraryPath = QStringLiteral(QV_STAGE_DIR "/qvnewupdate.so");

// A new export needs a member here and a QV_BIND line in SetUp; without the second its pointer
// stays null.
struct Exports {
  decltype(&::ZipQvGcFile_2014) ZipQvGcFile_2014 = nullptr;
  decltype(&::UnzipQvgcFile_2014) UnzipQvgcFile_2014 = nullptr;
  decltype(&::IZipFileList) IZipFileList = nullptr;
  decltype(&::IUnzipFile) IUnzipFile = nullptr;
  decltype(&::SjJkVclZipFile) SjJkVclZipFile = nullptr;
  decltype(&::ZipQvGcFile_Old) ZipQvGcFile_Old = nullptr;
  decltype(&::zipqvgcFilelist) zipqvgcFilelist = nullptr;
  decltype(&::zipqvgcFile) zipqvgcFile = nullptr;
  decltype(&::Xr_UnzipQvgcFile) Xr_UnzipQvgcFile = nullptr;
  decltype(&::unzipqvgcFile) unzipqvgcFile = nullptr;
  decltype(&::zipTBFile) zipTBFile = nullptr;
  decltype(&::unzipTBFile) unzipTBFile = nullptr;
  decltype(&::qvsUnzipFile) qvsUnzipFile = nullptr;
  decltype(&::qvsZipFileList) qvsZipFileList = nullptr;
  decltype(&::qvsZipFile) qvsZipFile = nullptr;
  decltype(&::qvsZipFilesShow) qvsZipFilesShow = nullptr;
  decltype(&::qvsExtZipFilesShow) qvsExtZipFilesShow = nullptr;
  decltype(&::qvsZipDIR) qvsZipDIR = nullptr;
};

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::Result<sys::DynamicLibrary> loaded = sys::DynamicLibrary::Load(kLibraryPath);
    // A failed ASSERT leaves SetUp, and GoogleTest then skips the test body, so no test calls
    // through a null pointer.
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().toStdString();
    library_ = std::move(loaded).Value();
// One name yields the type (::name), the symbol text (#name) and the member to fill. The braces
// keep `bound` local, so the macro can be repeated in one function.
#define QV_BIND(name)                                                              \
  {                                                                                \
    auto bound = library_.Bind<decltype(&::name)>(#name);                          \
    ASSERT_TRUE(bound.Ok()) << #name;                                              \
    lib.name = bound.Value();                                                      \
  }
    QV_BIND(ZipQvGcFile_2014) QV_BIND(UnzipQvgcFile_2014) QV_BIND(IZipFileList) QV_BIND(IUnzipFile)
    QV_BIND(SjJkVclZipFile) QV_BIND(ZipQvGcFile_Old) QV_BIND(zipqvgcFilelist) QV_BIND(zipqvgcFile)
    QV_BIND(Xr_UnzipQvgcFile) QV_BIND(unzipqvgcFile) QV_BIND(zipTBFile) QV_BIND(unzipTBFile)
    QV_BIND(qvsUnzipFile) QV_BIND(qvsZipFileList) QV_BIND(qvsZipFile) QV_BIND(qvsZipFilesShow)
    QV_BIND(qvsExtZipFilesShow) QV_BIND(qvsZipDIR)
#undef QV_BIND
  }
  void TearDown() override { library_.Free(); }

  Exports lib;

 private:
  sys::DynamicLibrary library_;
};

// An array of wide texts for the `_2014` exports.
class WideArray {
 public:
  // The pointers are taken from the member copy and not from the parameter, so the caller's list
  // may be gone by the time of the call.
  explicit WideArray(const QStringList& items) : items_(items) {
    for (const QString& item : items_) pointers_.push_back(reinterpret_cast<const char16_t*>(item.utf16()));
  }
  // Without items this is null and High is -1, the form of an empty array.
  const char16_t* const* Data() const { return pointers_.empty() ? nullptr : pointers_.data(); }
  int32_t High() const { return int32_t(pointers_.size()) - 1; }

 private:
  QStringList items_;
  std::vector<const char16_t*> pointers_;
};

// The pointer is valid only while `text` lives unchanged. A temporary is enough inside one call
// expression, but not for a pointer kept in a variable.
inline const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

}  // namespace archivetest
