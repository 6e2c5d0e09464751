#include "app/tools/uBudgetProgress.h"

#include <QCoreApplication>
#include <exception>

#include "app/tools/uLog.h"

namespace {

BudgetProgressWindow* gWindow = nullptr;

template <class Work>
void Guarded(const char* routine, Work work) {
  try {
    work();
  } catch (const std::exception& error) {
    WriteLog(QString::fromLatin1(routine), QString::fromUtf8(error.what()));
  } catch (...) {
    WriteLog(QString::fromLatin1(routine), QStringLiteral("unknown error"));
  }
}

}  // namespace

BudgetProgressWindow* SetBudgetProgressWindow(BudgetProgressWindow* window) {
  BudgetProgressWindow* previous = gWindow;
  gWindow = window;
  return previous;
}

extern "C" void BudgetImportMaxProc(int32_t value) {
  Guarded("BudgetImportMaxProc", [value] {
    if (BudgetProgressWindow* window = gWindow) {
      if (!window->Exists()) window->Create();
      window->Restart(value);
      window->Show();
      window->Repaint();
    }
    QCoreApplication::processEvents();
  });
}

extern "C" void BudgetImportStepProc(const char16_t* /*text*/, bool noStep) {
  Guarded("BudgetImportStepProc", [noStep] {
    if (BudgetProgressWindow* window = gWindow) {
      if (!window->Exists()) {
        window->Create();
        window->SetLabel(kBudgetParsingLabel);
        window->Show();
        QCoreApplication::processEvents();
      }
      if (!noStep) window->Step();
      window->Repaint();
    }
    QCoreApplication::processEvents();
  });
}
