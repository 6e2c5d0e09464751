/*
 * Exercises loading a shared library, binding its functions and freeing it, against a small
 * library built for the test. Failures are returned as result objects with a text, so `Ok()` is
 * asked before the value is used.
 */
#include "platform/sys/DynamicLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(DynamicLibraryTest, LoadBindCallFree) {
  auto loaded = sys::DynamicLibrary::Load(QV_SYS_PLUGIN);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error().toStdString();
  // The handle is moved out of the result, leaving `library` as the one that gets freed below.
  sys::DynamicLibrary library = std::move(loaded).Value();
  EXPECT_TRUE(library.IsLoaded());
  const auto add = library.Bind<int (*)(int, int)>("QvSysTestAdd");
  ASSERT_TRUE(add.Ok()) << add.Error().toStdString();
  EXPECT_EQ(add.Value()(40, 2), 42);

  // A failed lookup names the symbol and leaves the library loaded.
  const auto missing = library.Bind<int (*)()>("QvSysTestMissing");
  EXPECT_FALSE(missing.Ok());
  EXPECT_TRUE(missing.Error().contains("QvSysTestMissing")) << missing.Error().toStdString();

  EXPECT_TRUE(library.Free().Ok());
  EXPECT_FALSE(library.IsLoaded());
  // After `Free`, lookups must fail, and `add` must not be called any more because its code may be
  // unmapped.
  EXPECT_FALSE(library.Symbol("QvSysTestAdd").Ok());
}

TEST(DynamicLibraryTest, ABareNameComesFromTheProgramFolder) {
  // The test program and the library are built into the same folder.
  auto loaded = sys::DynamicLibrary::Load(QV_SYS_PLUGIN_NAME);
  ASSERT_TRUE(loaded.Ok()) << loaded.Error().toStdString();
  EXPECT_EQ(loaded.Value().Path(), QStringLiteral(QV_SYS_PLUGIN));
  // A system library's bare name is not looked up on the system's path.
  EXPECT_FALSE(sys::DynamicLibrary::Load("libz.so.1").Ok());
}

TEST(DynamicLibraryTest, FailuresComeBackAsText) {
  // Three ways to fail: no such file, a file of another format, and an empty name.
  const auto missing = sys::DynamicLibrary::Load("/nonexistent/QvjsJK.so");
  EXPECT_FALSE(missing.Ok());
  EXPECT_FALSE(missing.Error().isEmpty());
  const auto notALibrary = sys::DynamicLibrary::Load(QStringLiteral(QV_SOURCE_DIR) + "/README.md");
  EXPECT_FALSE(notALibrary.Ok());
  EXPECT_FALSE(sys::DynamicLibrary::Load("").Ok());
}

}  // namespace
