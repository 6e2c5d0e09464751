/*
 * Turns an update notice into a question to the user and, once confirmed, into a close of the main
 * window. HandleUpdateNotice passes the first notice to ShowUpdateNotice, which has
 * CheckOnlineUpgrade fetch the notes, asks, records the answer in UpdateMode and queues the close.
 * RunUpdater takes that mode later, on the way out. Errors while fetching travel as exceptions and
 * end in the log here, while a program that does not start is reported by a false result.
 */
#include "app/shell/uOnlineUpdate.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uOnUpdateConfirm.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableJson.h"
#include "platform/rtl/Texts.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Process.h"
#include "platform/sys/SafeFile.h"
#include "platform/widgets/Dialogs.h"
#include "update/common/InstallFiles.h"
#include "update/common/SiteAddress.h"
#include "update/common/UpdateNames.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>
#include <memory>
#include <stdexcept>

int UpdateMode = 0;
bool UpdateNoticeShown = false;
bool ManualUpdateCheck = false;

namespace {

constexpr int kDownloadTimeoutMs = 15000;
// A file list is a few kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileListBytes = 4 * 1024 * 1024;

// toStdString gives UTF-8 and ShowUpdateNotice reads what() back with fromUtf8, so Chinese text
// survives the trip through the exception.
std::runtime_error Failure(const QString& text) { return std::runtime_error(text.toStdString()); }

// Searches from the end and skips blank lines: "1.0\n1.1\n\n" gives "1.1". An unreadable file and
// one of blank lines both give an empty string, which CheckOnlineUpgrade takes as no known
// version.
QString LastLine(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!it->trimmed().isEmpty()) return it->trimmed();
  return QString();
}

// Waits in a local event loop, so other messages are still handled meanwhile. A transport error or
// a status other than 200 throws.
QByteArray Download(const QUrl& url) {
  QNetworkAccessManager manager;
  // Certificates are checked; a redirect may not leave https for http.
  std::unique_ptr<QNetworkReply> reply(manager.get(update::UpdateRequest(url, kDownloadTimeoutMs)));
  QEventLoop loop;
  // Connected before the loop starts. A reply that has already finished would never quit it, hence
  // the isFinished test below.
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // abort() sets an error and emits finished, so an oversized body leaves the loop and throws
  // below.
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&reply](qint64 received, qint64) {
    if (received > kMaxFileListBytes) reply->abort();
  });
  // The user cannot start a second check while this one waits.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (reply->error() != QNetworkReply::NoError)
    throw Failure(QStringLiteral("%1: %2").arg(url.toDisplayString(), reply->errorString()));
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 200) throw Failure(QStringLiteral("%1: HTTP %2").arg(url.toDisplayString()).arg(status));
  return reply->readAll();
}

void ShowUpdateNotice(quint32 message) {
  const bool forced = message == WM_UPDATEFORCED;
  UpdateMode = 0;
  // Set before the download and the dialog: both handle messages while they wait, and a second
  // notice arriving then would open another question.
  UpdateNoticeShown = true;
  TUpgradeInfo info;
  // What was filled before a failure is kept. When the download fails, NotesPage is already set
  // and the dialog still gets its link.
  try {
    CheckOnlineUpgrade(info);
  } catch (const std::exception& e) {
    // The service found an update; the question stands without its notes.
    WriteLog(QStringLiteral("CheckOnlineUpgrade"), QString::fromUtf8(e.what()));
  }
  const QString text = forced ? QStringLiteral("发现软件强制升级信息，不升级可能会给您的工作带来损失！")
                              : QStringLiteral("发现新版本程序，现在是否升级？");
  if (!ShowUpdateConfirm(text, info.Memo, forced ? 1 : 0, info.NotesPage)) return;
  UpdateMode = forced ? 2 : 1;
  // Closed once this handler has returned: the close path may still ask to save the project.
  if (QWidget* main = MainForm()) QMetaObject::invokeMethod(main, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace

bool StartOnlineService(const QString& productId) {
  const QString program = AppDir + update::kOnlineServiceProgram;
  if (!QFileInfo(program).isFile()) return false;
  const auto started = sys::StartProcess(QFileInfo(program).absoluteFilePath(), {productId});
  if (!started) WriteLog(QStringLiteral("StartOnlineService"), started.Error());
  return started.Ok();
}

void CheckOnlineUpgrade(TUpgradeInfo& info) {
  info.SiteConfigured = true;
  // The installer and the update programs spell the name in their own letter case.
  const QString siteConfig = update::PathNoCase(AppDir, QStringLiteral("QvSiteConfig.ini"));
  QString site, notesPage;
  if (QFileInfo(siteConfig).isFile()) {
    const sys::IniFile ini(siteConfig);
    site = ini.ReadString(QStringLiteral("Site"), QStringLiteral("DownSiteUrl")).trimmed();
    notesPage = ini.ReadString(QStringLiteral("Site"), QStringLiteral("UpgradeNotesUrl")).trimmed();
  }
  if (site.isEmpty()) {
    info.SiteConfigured = false;
    return;
  }
  const QString version = LastLine(AppDir + QStringLiteral("update/UpgradeList.txt"));
  if (version.isEmpty()) return;
  info.Version = version;
  // Appends a random fraction with six decimals, such as 0.482913, so the address differs from one
  // check to the next. The configured address must therefore be one that can take this ending.
  if (!notesPage.isEmpty())
    info.NotesPage = notesPage + QString::asprintf("%f", QRandomGenerator::global()->generateDouble());

  const QUrl url = update::UpgradeFileListUrl(site, version);
  if (!url.isValid()) throw Failure(QStringLiteral("下载地址无效：") + site);
  const QByteArray bytes = Download(url);
  const QString listFile = AppDir + QStringLiteral("update/FileList.json");
  QDir().mkpath(QFileInfo(listFile).path());
  // The list goes to disk first because it is parsed from the file, not from the bytes.
  if (const sys::Status written = sys::WriteFileSafely(listFile, bytes); !written) throw Failure(written.Error());
  const nlohmann::ordered_json list = ReadJsonFile(listFile);
  // find is for objects; other JSON gets end(), meaning not found. A missing or non-text
  // UpgradeMemo gives empty notes, not an error.
  const auto memo = list.is_object() ? list.find("UpgradeMemo") : list.end();
  info.Memo = memo != list.end() && memo->is_string() ? QString::fromStdString(memo->get<std::string>()) : QString();
}

bool ShowUpdateConfirm(const QString& text, const QString& memo, int forced, const QString& notesPage) {
  TfmOnUpdateConfirm dialog(MainForm(), forced == 1);
  dialog.SetNotice(text, memo, notesPage);
  return widgets::Dialogs::ShowModal(dialog) == QDialog::Accepted;
}

// True means the message was recognised, not that it was acted on: a repeated update notice is
// swallowed too.
bool HandleUpdateNotice(quint32 message, sys::WindowHandle window, sys::WParam wParam) {
  switch (message) {
    case WM_UPDATEAVAILABLE:
    case WM_UPDATEFORCED:
      // The test against 0 keeps a notice without a window from matching when there is no main
      // window handle either.
      if (window == MainFormHandle() && window != 0 && !UpdateNoticeShown) ShowUpdateNotice(message);
      return true;
    case WM_UPDATENONE:
      if (ManualUpdateCheck) {
        // Cleared before the box opens, so a further notice arriving while it is open shows
        // nothing.
        ManualUpdateCheck = false;
        ShowMessageBox(wParam == update::kUpdateCheckFailed ? QStringLiteral("服务器连接失败，请稍后重试。")
                                                            : QStringLiteral("当前程序已是最新版本！"),
                       4);
      }
      return true;
    default:
      return false;
  }
}

// Mode 0, left by a rejected question, returns false without a message.
bool RunUpdater(int updateMode) {
  if (updateMode != 1 && updateMode != 2) return false;
  const QFileInfo updater(AppDir + update::kUpdaterProgram);
  if (!updater.isFile()) {
    ShowMessageBox(QStringLiteral("发现新版本程序，但系统升级组件丢失，请下载完整安装包修复安装！"), 4);
    return false;
  }
  const auto started = sys::StartProcess(updater.absoluteFilePath(), {});
  if (!started) {
    WriteLog(QStringLiteral("WMRunUpdater"), started.Error());
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("系统升级组件无法启动，请下载完整安装包修复安装！"), started.Error()), 4);
  }
  return started.Ok();
}
