#pragma once
// The progress callbacks handed to the pricing-file interface library while it converts a pricing
// project. They drive the conversion's progress window, which the shell installs here: the tools
// cannot reach the window themselves.
#include <QString>
#include <cstdint>

// What the callbacks need of the conversion's progress window. The installer keeps the one
// process-wide reference that the conversion's own code uses too.
class BudgetProgressWindow {
 public:
  virtual ~BudgetProgressWindow() = default;
  // Whether the window exists (the reference is set).
  virtual bool Exists() const = 0;
  // Creates the window (caption "进度", gauge 0) and sets the reference; not shown yet.
  virtual void Create() = 0;
  virtual void SetLabel(const QString& text) = 0;
  // Gauge 0 of the maximum.
  virtual void Restart(int maximum) = 0;
  // Gauge + 1 (limited by the maximum).
  virtual void Step() = 0;
  virtual void Show() = 0;
  virtual void Repaint() = 0;
  // Ends the window's use by one conversion and clears what it showed.
  virtual void Close() {}
};

// Main thread only, as the conversion runs there. nullptr removes the window; returns the one
// installed before.
BudgetProgressWindow* SetBudgetProgressWindow(BudgetProgressWindow* window);

// The label of a window the step callback has to create.
inline const QString kBudgetParsingLabel = QStringLiteral("正在解析数据，请稍后...");

// The library calls these with the C calling convention; nothing they meet is thrown back into
// it (errors are logged). Without an installed window they only let pending events run.
extern "C" {
// Creates the window when missing; gauge 0 of the value; shown, repainted, events run.
void BudgetImportMaxProc(int32_t value);
// Creates and shows the window with kBudgetParsingLabel when missing; unless noStep is set the
// gauge advances by one; repainted, events run. The text is the library's and is not shown.
void BudgetImportStepProc(const char16_t* text, bool noStep);
}

// The callbacks' types, as the library declares its parameters.
using TBudgetMaxProc = void (*)(int32_t value);
using TBudgetStepProc = void (*)(const char16_t* text, bool noStep);
