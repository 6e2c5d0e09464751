#include "app/tools/uLog.h"

#include <QDateTime>
#include <QDir>
#include <QAbstractItemView>
#include <QObject>
#include <QWidget>
#include <cxxabi.h>
#include <sys/file.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "app/tools/uCommon.h"
#include "app/tools/uFileUtils.h"
#include "platform/widgets/TreeList.h"
#include "platform/sys/DailyLog.h"
#include "platform/sys/Paths.h"

namespace {

constexpr int kBufferSize = 1048576;
constexpr auto kFlushInterval = std::chrono::milliseconds(2000);
constexpr auto kIdleStep = std::chrono::milliseconds(200);
const QByteArray kLF("\r\n");

QByteArray TimePrefix() {
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss zzz ")).toUtf8();
}

}  // namespace

TLog::TLog(const QString& fileName) {
  if (fileName.trimmed().isEmpty()) throw std::runtime_error("Log FileName not \"\"");
  FBuffA.reserve(kBufferSize);
  FBuffB.reserve(kBufferSize);
  FFileName = fileName;
  if (!OpenFile(fileName))
    throw std::runtime_error(("Log file cannot be opened: " + fileName).toStdString());
  FCurFileName = fileName;
  FThread = std::thread([this] { Run(); });
}

TLog::~TLog() {
  Shutdown();
  Flush();
  FS.close();
}

bool TLog::OpenFile(const QString& fileName) {
  FS.close();
  FS.setFileName(fileName);
  // Owner-only: the log holds project names and paths.
  if (!FS.open(QIODevice::WriteOnly | QIODevice::Append,
               QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return false;
  // Marks the file as in use, so that another running copy picks a file of its own.
  ::flock(FS.handle(), LOCK_EX | LOCK_NB);
  return true;
}

QString TLog::FileName() const {
  std::lock_guard lock(FCS_FileName);
  return FFileName;
}

void TLog::SetFileName(const QString& fileName) {
  std::lock_guard lock(FCS_FileName);
  FFileName = fileName;
}

QString TLog::CurFileName() const {
  std::lock_guard lock(FCS_FileName);
  return FCurFileName;
}

void TLog::Queue(const QByteArray& entry) {
  const QByteArray stamp = TimePrefix();
  std::lock_guard lock(FCS);
  FLogBuff->append(stamp);
  FLogBuff->append(entry);
  FLogBuff->append(kLF);
}

void TLog::WriteLog(const QString& className, const QString& componentName,
                    const QString& addressInfo, const QString& parentInfo, const QString& info) {
  const QString text = className + QStringLiteral(" >>> ") + componentName + QLatin1Char('(') +
                       parentInfo + QStringLiteral("): ") + info + QStringLiteral(" Offset->") +
                       addressInfo;
  Queue(text.toUtf8());
}

void TLog::WriteLog(const char* bytes, int length) {
  Queue(QByteArray(bytes, length > 0 ? length : 0));
}

bool TLog::Flush() {
  std::lock_guard flushLock(FFlushLock);
  QByteArray* taken = nullptr;
  {
    std::lock_guard lock(FCS);
    if (!FLogBuff->isEmpty()) {
      taken = FLogBuff;
      FLogBuff = (FLogBuff == &FBuffA) ? &FBuffB : &FBuffA;
      FLogBuff->resize(0);  // keeps its room: clear() would give it back
    }
  }
  bool ok = true;
  if (taken) {
    ok = FS.isOpen() && FS.write(*taken) == taken->size() && FS.flush();
    if (ok) {
      taken->resize(0);
    } else {
      // Keep the entries: put them in front of whatever was queued meanwhile.
      std::lock_guard lock(FCS);
      FLogBuff->prepend(*taken);
      taken->resize(0);
    }
  }
  QString wanted;
  {
    std::lock_guard lock(FCS_FileName);
    wanted = FFileName;
  }
  if (wanted != CurFileName()) {
    ok = OpenFile(wanted) && ok;
    std::lock_guard lock(FCS_FileName);
    FCurFileName = wanted;
  }
  return ok;
}

void TLog::Run() {
  auto begCount = std::chrono::steady_clock::now();
  std::unique_lock lock(FCS);
  while (!mIsEnd) {
    if (std::chrono::steady_clock::now() - begCount < kFlushInterval) {
      FWake.wait_for(lock, kIdleStep);
      continue;
    }
    lock.unlock();
    const bool ok = Flush();
    lock.lock();
    if (!ok) {
      FWriteFailed = true;
      break;  // entries queued from now on stay in memory
    }
    begCount = std::chrono::steady_clock::now();
  }
}

void TLog::Shutdown() {
  {
    std::lock_guard lock(FCS);
    mIsEnd = true;
  }
  FWake.notify_all();
  if (FThread.joinable()) FThread.join();
  Flush();
}

QString MakeLogFileName(const QString& folder) {
  const QDateTime now = QDateTime::currentDateTime();
  const QDir dir(folder);
  const QString daily = dir.filePath(now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log"));
  if (QFile::exists(daily) && IsFileInUse(daily))
    return dir.filePath(now.toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QStringLiteral(".log"));
  return daily;
}

namespace {

std::mutex gLogLock;
QString gLogFolder;
std::unique_ptr<TLog> gLog;

// Demangled class name of an exception object.
QString ExceptionClassName(const std::exception& error) {
  const char* raw = typeid(error).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  QString name = QString::fromUtf8(status == 0 && demangled ? demangled : raw);
  std::free(demangled);
  return name;
}

// Senders whose parent chain tells where in a window an exception arose: containers, views,
// pictures, tab pages and check boxes.
bool TakesParentChain(const QObject* sender) {
  static const char* const kinds[] = {"QFrame", "QTabWidget", "QCheckBox", "QAbstractItemView"};
  for (const char* kind : kinds)
    if (sender->inherits(kind)) return true;
  const QObject* parent = sender->parent();
  return parent && parent->inherits("QStackedWidget");  // a tab sheet
}

// The list that drops down from an editor.
bool IsPopupList(const QObject* sender) {
  const auto* view = qobject_cast<const QAbstractItemView*>(sender);
  return view && view->window() && (view->window()->windowFlags() & Qt::Popup) == Qt::Popup;
}

// Bound tree lists whose failures are known and not worth a developer's notice.
bool IsQuietTreeList(const QString& name) {
  static const QStringList names = {
      QStringLiteral("gdHTNFBFX"),       QStringLiteral("gdHTNCSXM"),      QStringLiteral("gdViewHTNQTXM"),
      QStringLiteral("TreeList_JSFBFX"), QStringLiteral("TreeList_JSCSXM"), QStringLiteral("TreeList_JSQTSM"),
      QStringLiteral("TreeList_RGFTC"),  QStringLiteral("TreeList_CLTZ"),   QStringLiteral("gdHTNTree"),
      QStringLiteral("gdRGFTree"),       QStringLiteral("gdCLFTree"),       QStringLiteral("gdJSQDTree"),
      QStringLiteral("gdNavBar"),        QStringLiteral("gdListJSDJCS")};
  return names.contains(name);
}

std::mutex gTestErrorLock;
TTestErrorHook gTestErrorHook;

void PassTestError(const QString& text) {
  TTestErrorHook hook;
  {
    std::lock_guard lock(gTestErrorLock);
    hook = gTestErrorHook;
  }
  if (hook)
    hook(text);
  else
    DebugOutput(text);
}

QString ParentChain(const QObject* sender) {
  QStringList names;
  for (const QObject* p = sender->parent(); p; p = p->parent()) names.prepend(p->objectName());
  return names.join(QStringLiteral("->"));
}

}  // namespace

TLog* GetLog() {
  std::lock_guard lock(gLogLock);
  if (!gLog) {
    const QString folder = gLogFolder.isEmpty() ? sys::ProgramFolder() : gLogFolder;
    gLog = std::make_unique<TLog>(MakeLogFileName(folder));
  }
  return gLog.get();
}

void CloseLog() {
  std::unique_ptr<TLog> log;
  {
    std::lock_guard lock(gLogLock);
    log = std::move(gLog);
  }
}

void SetLogFolder(const QString& folder) {
  std::lock_guard lock(gLogLock);
  gLogFolder = folder;
}

namespace {

void WriteEntry(const QString& className, const QString& component, const QString& address,
                const QString& parentInfo, const QString& info) {
  try {
    GetLog()->WriteLog(className, component, address, parentInfo, info);
  } catch (const std::exception& e) {
    // No log file: an error handler must not fail because of its log line.
    std::fprintf(stderr, "%s >>> %s(%s): %s [%s]\n", qUtf8Printable(className),
                 qUtf8Printable(component), qUtf8Printable(parentInfo), qUtf8Printable(info),
                 e.what());
  }
}

}  // namespace

void WriteLog(const QString& routine, const QString& text) {
  WriteEntry(QStringLiteral("TApplication"), QStringLiteral("ErrorA"), QString(), routine, text);
}

void RouteLibraryLogs() { sys::RouteDailyLog(&WriteLog); }

int LogApplicationException(const QObject* sender, const std::exception& error) {
  const QString info = ExceptionClassName(error) +
                       QStringLiteral("\r\nErrorInfo： ") + QString::fromUtf8(error.what());
  QString className, component, parentInfo, testError;
  if (sender) {
    className = QString::fromLatin1(sender->metaObject()->className());
    component = sender->objectName();
    const QString message = QString::fromUtf8(error.what());
    const auto* tree = qobject_cast<const widgets::TreeList*>(sender);
    if (tree && tree->Bound()) {
      parentInfo = ParentChain(sender);
      if (!IsQuietTreeList(component)) testError = component + QStringLiteral(": ") + message;
    } else if (IsPopupList(sender)) {
      // A drop-down list belongs to no window's layout: no chain.
    } else if (!tree && TakesParentChain(sender)) {
      parentInfo = ParentChain(sender);
    } else {
      testError = message;
    }
  }
  // No stack of the throw point is kept on this platform: the address part stays empty.
  WriteEntry(className, component, QString(), parentInfo, info);
  if (!testError.isEmpty()) PassTestError(testError);
  return 0;
}

TTestErrorHook SetTestErrorHook(TTestErrorHook hook) {
  std::lock_guard lock(gTestErrorLock);
  return std::exchange(gTestErrorHook, std::move(hook));
}
