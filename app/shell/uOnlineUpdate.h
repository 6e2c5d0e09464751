#pragma once
// Updates: the online service started in the background, its notices turned into the update
// question, the upgrade notes fetched from the configured site, and the updater started on the way
// out. The notices come as messages to the main window's class over the per-user message channel,
// so only programs of the same user can send them.
#include "platform/sys/WindowMessages.h"

#include <QString>
#include <QUrl>

inline constexpr quint32 WM_UPDATEAVAILABLE = 3025;
inline constexpr quint32 WM_UPDATEFORCED = 3026;
inline constexpr quint32 WM_UPDATENONE = 3027;

// 0 none, 1 update, 2 forced update: set by a confirmed notice, cleared when the user cancels the
// close; the close path sends it as MsgType of WM_RUNUPDATER.
extern int UpdateMode;
// Set by the first update notice taken; later ones are ignored until the About box checks again.
extern bool UpdateNoticeShown;
// Set by the About box's "检查更新"; a "no update" notice is shown only while it is set.
extern bool ManualUpdateCheck;

struct TUpgradeInfo {
  QString Version;      // newest version known; selects the file list, never shown
  QString Memo;         // the upgrade notes, plain text
  bool SiteConfigured = false;
  QString NotesPage;    // the upgrade-notes page, opened only when it is an http(s) address
};

// Starts AppDir + "qvOnLineService" with the product identifier, by its absolute path; nothing
// when it is missing. Whether it was started.
bool StartOnlineService(const QString& productId);

// Fills the record from "QvSiteConfig.INI" (section Site: DownSiteUrl, UpgradeNotesUrl) and
// "update/UpgradeList.txt", and fetches the file list of the newest version into
// "update/FileList.json", whose UpgradeMemo is the notes text. Without a site, SiteConfigured is
// false and nothing else is set. A failed download (refused address, HTTP error, time-out, no JSON)
// throws std::runtime_error.
void CheckOnlineUpgrade(TUpgradeInfo& info);

// The update question (forced: 1 leaves only "马上升级"); true when the user confirmed.
bool ShowUpdateConfirm(const QString& text, const QString& memo, int forced, const QString& notesPage);

// The main window's hook for the notices 3025, 3026 and 3027 addressed to `window`. An update
// notice addressed to the main window is taken once a run: the question shows, and a confirmation
// sets UpdateMode and closes the main window. After a check by hand, 3027 says the program is up to
// date, or with wParam 1 (the check itself failed) that the server could not be reached. True when
// the message was one of these notices.
bool HandleUpdateNotice(quint32 message, sys::WindowHandle window, sys::WParam wParam = 0);

// The handler of WM_RUNUPDATER (MsgType = update mode): modes 1 and 2 start the updater AppDir +
// "Novator" by its absolute path without waiting; a missing updater is said so. Whether it was started.
bool RunUpdater(int updateMode);
