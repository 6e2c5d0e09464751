#pragma once
// A test with the staged library loaded by path and its conversion export bound, unloaded after
// the test. A fixture that binds more checks HasFatalFailure() after this SetUp.
#include <gtest/gtest.h>

#include "interface/QvjsJK.h"
#include "platform/sys/DynamicLibrary.h"
#include "tests/interface/StagedLibrary.h"

namespace qvjsjktest {

class StagedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto loaded = sys::DynamicLibrary::Load(StagedLibrary());
    ASSERT_TRUE(loaded.Ok()) << loaded.Error().toStdString();
    library_ = std::move(loaded).Value();
    convert_ = library_.Bind<decltype(&::qvqdgc)>("qvqdgc").Value();
  }
  void TearDown() override { library_.Free(); }

  decltype(&::qvqdgc) convert_ = nullptr;
  sys::DynamicLibrary library_;
};

}  // namespace qvjsjktest
