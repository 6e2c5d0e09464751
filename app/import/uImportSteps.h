#pragma once
// What the long steps of the spreadsheet imports and quantity wizards report as they go. The
// windows hand over the shared progress window; tests and benchmarks hand over nothing.
#include <QString>
#include <memory>

class TImportSteps {
 public:
  virtual ~TImportSteps() = default;
  virtual void Start(int maximum, const QString& text) = 0;
  virtual void Say(const QString& text) = 0;
  virtual void Step(int n) = 0;
  virtual void Finish() = 0;
};

// The shared progress window; its gauge is redrawn about a hundred times a run, whatever the
// number of steps.
std::unique_ptr<TImportSteps> ShownImportSteps();

// Start when constructed with steps, Finish when the scope ends however it ends; does nothing
// without steps.
class TImportStepsScope {
 public:
  TImportStepsScope(TImportSteps* steps, int maximum, const QString& text) : steps_(steps) {
    if (steps_) steps_->Start(maximum, text);
  }
  ~TImportStepsScope() {
    if (steps_) steps_->Finish();
  }
  TImportStepsScope(const TImportStepsScope&) = delete;
  TImportStepsScope& operator=(const TImportStepsScope&) = delete;
  void Step(int n = 1) {
    if (steps_) steps_->Step(n);
  }
  void Say(const QString& text) {
    if (steps_) steps_->Say(text);
  }

 private:
  TImportSteps* steps_;
};
