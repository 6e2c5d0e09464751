#include "app/tools/uAppConfig.h"

#include <QFileInfo>
#include <exception>
#include <mutex>
#include <utility>

#include "app/tools/uCacheSlots.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDefine.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"

namespace {

const QString kNearData = QStringLiteral("NearData");

std::mutex gResetLock;
TModuleRegistryReset gModuleRegistryReset;

bool IsFolder(const QString& path) { return !path.trimmed().isEmpty() && QFileInfo(path).isDir(); }

void SetRowColours() {
  DataColor.DLColor.Background = rtl::RGB(238, 218, 225);
  DataColor.QDColor.Background = rtl::RGB(231, 255, 255);
  DataColor.DEColor.Background = rtl::RGB(236, 246, 255);
  DataColor.CLColor.Background = rtl::RGB(255, 255, 255);
  DataColor.FXColor.Background = rtl::RGB(255, 252, 236);
}

void ResetProgramTables() {
  TModuleRegistryReset reset;
  {
    std::lock_guard lock(gResetLock);
    reset = gModuleRegistryReset;
  }
  if (reset) reset();
  ResetFilterStack();
}

// The configured cache root when it is one the program made (or may make), else the per-user one.
void ChooseFolders(const TAppEnvironment& environment) {
  const QString configuredCache = ExtSaveCachePath;
  const bool cacheUsable = IsFolder(configuredCache) && PrepareCacheRoot(configuredCache);
  if (!IsFolder(ExtSavePathDef) || !cacheUsable) {
    const TWorkFolders folders =
        PrepareWorkFolder(environment.Drives, ExtSavePathDef, AppDir, environment.UserCacheRoot);
    ExtSavePathDef = folders.ExtSavePathDef;
    if (!cacheUsable) ExtSaveCachePath = folders.ExtSaveCachePath;
  }
  if (!configuredCache.trimmed().isEmpty() && !cacheUsable)
    WriteLog(QStringLiteral("LoadAPPInfo"), QStringLiteral("FExtSaveCachePath地址无效 ") + configuredCache);
  if (!IsFolder(ExtSaveCachePath)) {
    WriteLog(QStringLiteral("LoadAPPInfo"), QStringLiteral("FExtSaveCachePath地址无效"));
    ExtSaveCachePath.clear();
  }
}

}  // namespace

TAppEnvironment RunningAppEnvironment() { return {sys::ProgramFolder(), DefaultCacheRoot(), ListFixedDrives()}; }

void LoadAPPInfo() { LoadAPPInfo(RunningAppEnvironment()); }

void LoadAPPInfo(const TAppEnvironment& environment) {
  ResetProjectTransactionState();
  AppDir = NormalizeFolder(environment.ProgramFolder);
  FillProgramVersion(VersionInfo);
  if (ConfigFileName.trimmed().isEmpty()) ConfigFileName = AppDir + QStringLiteral("config.ini");
  {
    const sys::IniFile ini(ConfigFileName);
    ProjectName = ini.ReadString(kNearData, QStringLiteral("ProjectName"));
    ExtSavePathDef = ini.ReadString(kNearData, QStringLiteral("ExtSavePathDef"));
    ExtSaveCachePath = ini.ReadString(kNearData, QStringLiteral("ExtSaveCachePath"));
    ProjectAnnexDir = ini.ReadString(kNearData, QStringLiteral("ProjectAnnexDir"));
    ProjectBakDir = ini.ReadString(kNearData, QStringLiteral("ProjectBakDir"));
    DirectType = int(ini.ReadInteger(kNearData, QStringLiteral("DirectType"), 0));
  }
  ChooseFolders(environment);
  if (!IsFolder(ProjectAnnexDir))
    ProjectAnnexDir = NormalizeFolder(ExtSavePathDef) + ProjectName + QStringLiteral("_附件");
  if (!IsFolder(ProjectBakDir)) ProjectBakDir = NormalizeFolder(ExtSavePathDef) + ProjectName + QStringLiteral("_备份");
  SetRowColours();
  ResetProgramTables();
}

TModuleRegistryReset SetModuleRegistryReset(TModuleRegistryReset reset) {
  std::lock_guard lock(gResetLock);
  return std::exchange(gModuleRegistryReset, std::move(reset));
}

QString CollapseBackslashes(const QString& path) {
  QString out;
  out.reserve(path.size());
  for (const QChar c : path) {
    if ((c == u'\\' || c == u'/') && !out.isEmpty() && out.back() == c) continue;
    out += c;
  }
  return out;
}

QString CollapseBackslashes(const QString& path, QString& result) {
  result = CollapseBackslashes(path);
  return result;
}

QString NormalizeFolder(const QString& path) {
  QString text = path.trimmed();
  if (text.isEmpty()) return QString();
  text.replace(QLatin1Char('\\'), QLatin1Char('/'));
  text = CollapseBackslashes(text);
  if (!text.endsWith(u'/')) text += u'/';
  return text;
}

QString NormalizeFolder(const QString& path, QString& normalised) {
  normalised = NormalizeFolder(path);
  return normalised;
}

void NormalizeConfiguredFolders() {
  for (QString* folder : {&AppDir, &ExtSavePathDef, &ProjectAnnexDir, &ExtSaveCachePath, &ProjectFileDir,
                          &OpenProjectFileDir})
    *folder = NormalizeFolder(*folder);
}

bool WriteConfigString(const QString& section, const QString& key, const QString& value) {
  sys::IniFile ini(ConfigFileName);
  if (ini.WriteString(section, key, value)) return true;
  WriteLog(QStringLiteral("WriteConfigString"), ini.LastError());
  return false;
}

QString ReadSkinSetting() {
  const sys::IniFile ini(ConfigFileName);
  ProjectName = ini.ReadString(kNearData, QStringLiteral("ProjectName"));
  return ini.ReadString(QStringLiteral("SkinRes"), QStringLiteral("SkinNick"), QStringLiteral("2016Colorful"));
}

QString ReadSkinSetting(QString& skinName) {
  skinName = ReadSkinSetting();
  return skinName;
}

void LoadDateFormatSetting() {
  try {
    db::Query query;
    if (!OpenProjectQuery(&query, QStringLiteral("Select * from SetZiD where Type = 5"))) return;
    if (query.IsEmpty() || !query.Locate(QStringLiteral("IsCheck"), 1)) return;
    const QString kind = query.FieldByName(QStringLiteral("GUIDA")).AsString();
    struct TDateFormat {
      const char* guida;
      const char* format;
      char16_t separator;
    };
    static const TDateFormat formats[] = {
        {"18", "yyyy.MM.DD", u'.'}, {"19", "yyyy-MM-dd", u'-'}, {"20", "yyyy/MM/dd", u'/'}, {"22", "yyyy年MM月DD日", u' '}};
    for (const TDateFormat& format : formats) {
      if (kind != QLatin1String(format.guida)) continue;
      SysInfo.FormatDateStr = QString::fromUtf8(format.format);
      SysInfo.ShortDateFormat = SysInfo.FormatDateStr;
      SysInfo.DateSeparator = QChar(format.separator);
    }
    SysInfo.Formate.ShortDateFormat = SysInfo.ShortDateFormat;
    SysInfo.Formate.DateSeparator = SysInfo.DateSeparator;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("LoadDateFormatSetting"), QString::fromUtf8(error.what()));
  }
}
