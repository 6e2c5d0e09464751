#pragma once
// The updater's start: one updater per product, the site configuration, the network, the merged
// update list gathered while the hint window counts the seconds, the version comparison; then
// either an end with a notice or the update window.
#include <QString>
#include <QStringList>

// Notices that end the run. The three of the network keep a pending forced update pending: the
// next start tries again.
inline const QString kNoNetworkNotice = QStringLiteral("网络连接失败，请正确设置网络配置后重试。");
inline const QString kNoServerNotice = QStringLiteral("服务器连接失败，请稍后重试。");
inline const QString kNoListNotice = QStringLiteral("获取升级配置信息失败，请稍后重试。");

// Silent flag and product identifier from the arguments ("-A", identifier), else the identifier
// of the site configuration; then the single-instance mutex. False when the run ends here: no
// identifier, or a second updater (which asks the first to come forward unless silent).
bool CheckUpdaterInstance(const QStringList& arguments);
// The program folder, the folders "update" and "Data", the site configuration, the archive library
// and the template database. False when the run ends here (said unless silent, the missing
// database always).
bool InitUpdaterSite(const QString& appDir);
// Clears the forced mark when it was set at the start (unless `keepForcedMark`), then shows the
// text as a warning unless silent.
void ShowUpdaterNotice(const QString& text, bool keepForcedMark = false);
// Gathers the merged update list while the hint window shows (unless silent). False on failure or
// when the user ended the program from the hint window.
bool DownWebSiteConfigFile();

enum class TStartOutcome {
  Ended,       // the run ends; whatever was to say is said
  ShowWindow,  // the update window is to be shown
};
// The start-up steps before the update window. A journal left by an apply that died half-way is
// rolled back first (once this is the only updater).
TStartOutcome StartUpdater(const QString& appDir, const QStringList& arguments);

// The whole program: start-up, the update window and its event loop. The exit code.
int RunNovator(const QString& appDir, const QStringList& arguments);
