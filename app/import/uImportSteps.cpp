/*
 * Forwards import steps to the shared progress window, collecting small steps so that the gauge is
 * not redrawn for each one.
 */
#include "app/import/uImportSteps.h"

#include "app/import/uImportLog.h"
#include "app/shell/uShowProgress.h"

Q_LOGGING_CATEGORY(lcImport, "qv.import", QtWarningMsg)

namespace {

class TShownSteps : public TImportSteps {
 public:
  void Start(int maximum, const QString& text) override {
    pending_ = 0;
    // A run of 2500 steps redraws after every 25; below 200 the stride is 1 and each step redraws.
    stride_ = qMax(1, maximum / 100);
    ShowProgressForm()->InitShow(maximum, text);
  }
  void Say(const QString& text) override {
    // The text shows at once and takes the collected steps along.
    ShowProgressForm()->Run(text, pending_);
    pending_ = 0;
  }
  void Step(int n) override {
    pending_ += n;
    if (pending_ < stride_) return;
    ShowProgressForm()->Run(pending_);
    pending_ = 0;
  }
  void Finish() override {
    if (pending_ > 0) ShowProgressForm()->Run(pending_);
    pending_ = 0;
    ShowProgressForm()->close();
  }

 private:
  int pending_ = 0;
  int stride_ = 1;
};

}  // namespace

std::unique_ptr<TImportSteps> ShownImportSteps() { return std::make_unique<TShownSteps>(); }
