#include "interface/Exports.h"

#include <QFileInfo>

#include <cstring>
#include <functional>

#include "interface/Boxes.h"
#include "interface/QvjsJK.h"
#include "platform/sys/ExportPaths.h"

namespace qvjsjk {

namespace {

// A text that is no valid UTF-16 (a lone surrogate) reads as none: decoded, it would name another
// file, so it is refused with the box of a missing argument.
QString FromWide(const char16_t* text) { return sys::WideText(text).value_or(QString()); }

// One export call: the caller's window and texts for its duration, the form built only after the
// arguments passed, and no exception past it.
bool RunExport(const CallArguments& arguments, bool writesTarget, const std::function<bool(TFrmMainForm&)>& work) {
  const intptr_t savedOwner = BoxOwner();
  SetBoxOwner(arguments.Window);
  LibraryState& state = State();
  state.TypeCode = arguments.TypeCode;
  state.TargetPath = arguments.Target;
  state.FilePath = arguments.File;
  state.SqlitePath = arguments.SqliteLibrary;
  state.StepProc = arguments.StepProc;
  state.MaxProc = arguments.MaxProc;
  bool result = false;
  try {
    if (CheckArguments(writesTarget)) {
      TFrmMainForm form;
      result = work(form);
    }
  } catch (...) {
    result = false;
  }
  state.StepProc = nullptr;
  state.MaxProc = nullptr;
  SetBoxOwner(savedOwner);
  return result;
}

}  // namespace

bool CheckArguments(bool writesTarget) {
  const LibraryState& state = State();
  bool ok = true;
  if (!QFileInfo(state.FilePath).isFile()) {
    ErrorBox(QStringLiteral("澄衡工程文件不存在！"));
    ok = false;
  }
  if (!QFileInfo(state.SqlitePath).isFile()) {
    ErrorBox(QStringLiteral("SqliteLibrary文件不存在！"));
    ok = false;
  }
  if (state.TypeCode != QStringLiteral("QD")) {
    ErrorBox(QStringLiteral("程序ID错误！"));
    ok = false;
  }
  // checked before any work: an empty name or a folder would only fail once the package is packed
  if (writesTarget && (state.TargetPath.isEmpty() || QFileInfo(state.TargetPath).isDir())) {
    ErrorBox(QStringLiteral("目标文件路径无效！"));
    ok = false;
  }
  return ok;
}

bool RunConvert(const CallArguments& arguments) {
  return RunExport(arguments, true, [](TFrmMainForm& form) { return form.ExportCJZData(); });
}

bool RunCostTotals(const CallArguments& arguments, CostTotals& totals) {
  return RunExport(arguments, false, [&](TFrmMainForm& form) { return form.ExportQvGcfHj(totals); });
}

}  // namespace qvjsjk

using qvjsjk::CallArguments;

extern "C" {

uint8_t qvqdgc(const char16_t* pType, const char16_t* pTarget, const char16_t* pFile, const char16_t* pSqliteDll,
               QvjsJKStepProc StepProc, QvjsJKMaxProc MaxProc, intptr_t hApp) {
  try {
    const CallArguments arguments{qvjsjk::FromWide(pType), qvjsjk::FromWide(pTarget), qvjsjk::FromWide(pFile),
                                  qvjsjk::FromWide(pSqliteDll), StepProc, MaxProc, hApp};
    return qvjsjk::RunConvert(arguments) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

uint8_t ExportQvGcfHj(const char16_t* pType, const char16_t* pFile, const char16_t* pSqliteDll,
                      QvjsJKStepProc StepProc, QvjsJKMaxProc MaxProc, intptr_t hApp, QvGcfHjTotals* TotalInfo) {
  try {
    const CallArguments arguments{qvjsjk::FromWide(pType), QString(), qvjsjk::FromWide(pFile),
                                  qvjsjk::FromWide(pSqliteDll), StepProc, MaxProc, hApp};
    qvjsjk::CostTotals totals;
    const bool result = qvjsjk::RunCostTotals(arguments, totals);
    if (TotalInfo && !totals.isEmpty()) {
      TotalInfo->Items = new char16_t*[totals.size()];
      TotalInfo->Count = 0;
      for (const QString& total : totals) {
        auto* item = new char16_t[total.size() + 1];
        std::memcpy(item, total.utf16(), sizeof(char16_t) * total.size());
        item[total.size()] = u'\0';
        TotalInfo->Items[TotalInfo->Count++] = item;
      }
    }
    return result ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void FreeQvGcfHj(QvGcfHjTotals* TotalInfo) {
  if (!TotalInfo) return;
  for (int32_t i = 0; i < TotalInfo->Count; ++i) delete[] TotalInfo->Items[i];
  delete[] TotalInfo->Items;
  TotalInfo->Items = nullptr;
  TotalInfo->Count = 0;
}

}  // extern "C"
