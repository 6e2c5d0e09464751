/*
 * Calls two exports of a library that is loaded for one call, one to convert a project file and
 * one to read its totals. Both public calls show the progress window, trim the paths, look up the
 * SQLite file in use and hand the work to CallLibrary, which reports load, bind and parse failures
 * in a message box. The exports also receive two callbacks and the owner window for the library's
 * boxes.
 */
#include "app/import/uBudgetExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>
#include <sqlite3.h>

#include <functional>

#include "app/shell/uMainForm.h"
#include "app/tools/uBudgetProgress.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "interface/QvjsJK.h"
#include "platform/sys/DynamicLibrary.h"

namespace {

// The main window owns the library's boxes; without one they go to standard error.
intptr_t BoxOwner() {
  QWidget* main = MainForm();
  return main ? static_cast<intptr_t>(main->winId()) : 0;
}
constexpr int kWarning = 4;
const char* const kLibraryName = "QvjsJK.so";

// The pointer refers to the string's own buffer, so the QString must stay alive and unchanged
// while the library reads it; the callers keep their texts in locals for this.
const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

// The progress window from the first step to the last, whatever happens between.
class ProgressScope {
 public:
  ProgressScope() {
    // The current window is read by swapping in nullptr and then putting the result back; without
    // a window the scope does nothing.
    window_ = SetBudgetProgressWindow(nullptr);
    SetBudgetProgressWindow(window_);
    if (!window_) return;
    window_->Create();
    window_->SetLabel(kBudgetParsingLabel);
    window_->Show();
    // Lets the window paint before the call blocks this thread.
    QCoreApplication::processEvents();
  }
  ~ProgressScope() {
    if (window_) window_->Close();
  }

 private:
  BudgetProgressWindow* window_ = nullptr;
};

// Loads the library, binds the export and runs the call; the library is unloaded on every path.
template <class Export>
bool CallLibrary(const char* exportName, const std::function<bool(Export, const sys::DynamicLibrary&)>& call) {
  const QString path = QDir(AppDir).absoluteFilePath(QString::fromLatin1(kLibraryName));
  if (!QFileInfo::exists(path)) {
    ShowMessageBox(QStringLiteral("系统缺少组件【QvjsJK.so】，请修复安装后再使用。"), kWarning);
    return false;
  }
  sys::Result<sys::DynamicLibrary> library = sys::DynamicLibrary::Load(path);
  if (!library.Ok()) {
    ShowMessageBox(QStringLiteral("载入组件【QvjsJK.so】失败，请修复安装后再使用。"), kWarning);
    return false;
  }
  auto bound = library.Value().Bind<Export>(exportName);
  if (!bound.Ok()) {
    ShowMessageBox(QStringLiteral("载入组件【QvjsJK.so】失败，可能是版本不匹配，请修复安装后再使用。"), kWarning);
    return false;
  }
  // The callback also gets the library, so it can bind further exports while the code is still
  // loaded.
  if (!call(bound.Value(), library.Value())) {
    ShowMessageBox(QStringLiteral("数据解析失败！"), kWarning);
    return false;
  }
  return true;
}

}  // namespace


QString RunningSqliteLibrary() {
  Dl_info info{};
  // The address of an SQLite function leads dladdr to the module that holds it, which may be the
  // program itself; an empty text means it was not found.
  if (::dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info) == 0 || !info.dli_fname) return QString();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

bool ImportBudgetProject(const QString& gcfxFile, const QString& cjzFile) {
  ProgressScope progress;
  const QString type = QStringLiteral("QD");
  const QString target = cjzFile.trimmed();
  const QString file = gcfxFile.trimmed();
  const QString sqlite = RunningSqliteLibrary();
  return CallLibrary<decltype(&::qvqdgc)>("qvqdgc", [&](decltype(&::qvqdgc) convert, const sys::DynamicLibrary&) {
    return convert(Wide(type), Wide(target), Wide(file), Wide(sqlite), &BudgetImportStepProc, &BudgetImportMaxProc,
                   BoxOwner()) != 0;
  });
}

bool ReadBudgetCostSummary(const QString& gcfxFile, QStringList& summary) {
  try {
    ProgressScope progress;
    const QString type = QStringLiteral("QD");
    const QString file = gcfxFile.trimmed();
    const QString sqlite = RunningSqliteLibrary();
    return CallLibrary<decltype(&::ExportQvGcfHj)>("ExportQvGcfHj", [&](decltype(&::ExportQvGcfHj) read, const sys::DynamicLibrary& library) {
      QvGcfHjTotals totals{0, nullptr};
      const bool ok = read(Wide(type), Wide(file), Wide(sqlite), &BudgetImportStepProc, &BudgetImportMaxProc,
                           BoxOwner(), &totals) != 0;
      // Once the export has run, the old contents go even if it reported failure; when loading or
      // binding fails, the list is left as it was.
      summary.clear();
      // fromUtf16 copies each text, so the list stays valid after the release and the unload.
      for (int32_t i = 0; i < totals.Count; ++i) summary << QString::fromUtf16(totals.Items[i]);
      // Released by the library that allocated it, before it is unloaded.
      auto release = library.Bind<decltype(&::FreeQvGcfHj)>("FreeQvGcfHj");
      if (release.Ok()) release.Value()(&totals);
      return ok;
    });
  } catch (...) {
    return false;
  }
}
