#pragma once
// The names the main program, the online service and the updater agree on: programs, libraries,
// named mutexes, window classes, captions and message numbers.
#include <QString>
#include <QtGlobal>

namespace update {

// Programs and the archive library of the program folder.
inline const QString kMainProgram = QStringLiteral("QVMKTR");
inline const QString kUpdaterProgram = QStringLiteral("Novator");
inline const QString kOnlineServiceProgram = QStringLiteral("qvOnLineService");
inline const QString kUnzipLibrary = QStringLiteral("UnZip.so");

// Window classes that receive messages from other programs, and the updater window's caption.
inline const QString kMainWindowClass = QStringLiteral("TfmNewMain");
inline const QString kUpdaterWindowClass = QStringLiteral("Tf_UP");
inline const QString kServiceWindowClass = QStringLiteral("TfrmQvOLSMain");
inline const QString kUpdaterCaption = QStringLiteral("澄衡一号在线升级");

// Notices of the online service to the main window.
inline constexpr quint32 WM_UPDATE_AVAILABLE = 3025;
inline constexpr quint32 WM_UPDATE_FORCED = 3026;
inline constexpr quint32 WM_UPDATE_NONE = 3027;
// wParam of WM_UPDATE_NONE when the check itself failed (no site, no list).
inline constexpr quint32 kUpdateCheckFailed = 1;
// Ends the service, and a silent updater, once the main program is gone.
inline constexpr quint32 WM_UPDATE_QUIT = 2025;
// A second updater asks the running one to come forward.
inline constexpr quint32 WM_UPDATER_FORWARD = 4025;

// Named mutexes, with the product identifier in place of %1.
QString MainProgramMutexName(const QString& productId);   // "%1_QVMKTR_2018"
QString UpdaterMutexName(const QString& productId);       // "%1_QVUPGRADE_2015"
QString ServiceMutexName(const QString& productId, int clientNumber);  // "QVONLINESERVICE_%1_" + number

}  // namespace update
