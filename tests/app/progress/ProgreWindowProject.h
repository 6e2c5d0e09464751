#pragma once
// The module's window over contract c1 with two periods, no frame cached from an earlier test.
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uFrameDictionaries.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <memory>

namespace progress_test {

class ProgreWindowProject : public ProgreAppProject {
 protected:
  void SetUp() override {
    ProgreAppProject::SetUp();
    ReleaseProjectFrames();
    AddMonthlyContract(2);
  }
  void TearDown() override {
    window.reset();
    ReleaseProjectFrames();
    ProgreAppProject::TearDown();
  }
  TfmProgressPaymentA& Show() {
    window = std::make_unique<TfmProgressPaymentA>();
    window->resize(1024, 728);
    window->show();
    return *window;
  }
  // A row of the navigation bar clicked.
  void Click(const QString& row) {
    ASSERT_TRUE(window->qryTreeNavBar->Locate("GUIDA", row)) << row.toStdString();
    window->NavigateToNavRow();
  }

  std::unique_ptr<TfmProgressPaymentA> window;
};

}  // namespace progress_test
