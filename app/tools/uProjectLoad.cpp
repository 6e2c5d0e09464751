#include "app/tools/uProjectLoad.h"

#include <QFileInfo>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uDefine.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uUpgradeScript.h"
#include "app/tools/uVersion.h"
#include "platform/rtl/Versions.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/sys/Version.h"

namespace {

std::mutex gStepsLock;
TProjectOpeningSteps gSteps;

TProjectOpeningSteps OpeningSteps() {
  std::lock_guard lock(gStepsLock);
  return gSteps;
}

// False, after the message, for a database that a newer program wrote; the row then names this
// program's version.
bool CheckDatabaseVersion() {
  ReadDBVersionRow(VersionInfo);
  if (rtl::CompareVersionText(QString::fromUtf8(sys::kAppVersionText), VersionInfo.DBFileVersion) < 0) {
    ShowMessageBox(QStringLiteral("工程文件打开失败！\r该工程是用高版本【%1】程序生成，请升级软件后再打开该工程！")
                       .arg(QString::fromUtf8(sys::kProductName)),
                   4);
    return false;
  }
  UpdateDBVersionRow(VersionInfo);
  return true;
}

void RunUpgradeScripts() {
  const QString data = NormalizeFolder(AppDir) + QStringLiteral("Data/");
  RunUpgradeScript(data + QStringLiteral("CreateTableUpgrade.sql"), 1);
  RunUpgradeScript(data + QStringLiteral("Upgrade.sql"), 2);
  RunInsertUpgradeScript(data + QStringLiteral("InsertRecUpgrade.sql"), 3);
}

void OpenQuery(db::Query& query, const QString& sql) {
  if (!OpenProjectQuery(&query, sql)) throw std::runtime_error("the project database is not open");
}

void LoadBaseSettings() {
  db::Query query;
  OpenQuery(query, QStringLiteral("Select * from SetBase"));
  if (query.IsEmpty()) return;
  SysInfo.MakeName = query.FieldByName(QStringLiteral("MakeName")).AsString();
  SysInfo.ZY = query.FieldByName(QStringLiteral("DefZhuanYe")).AsString();
  SysInfo.RWMS = query.FieldByName(QStringLiteral("ModeRW")).AsString();
}

int Decimals(const db::Query& query, const QString& field, int fallback) {
  bool number = false;
  const int value = query.FieldByName(field).AsString().trimmed().toInt(&number);
  return number ? value : fallback;
}

void LoadRadixFormat() {
  db::Query query;
  OpenQuery(query, QStringLiteral("Select * from SetRadix"));
  TRadixFormat format;
  if (!query.IsEmpty()) {
    query.First();
    format.GCL = Decimals(query, QStringLiteral("GCLRadix"), 3);
    format.Price = Decimals(query, QStringLiteral("PriceRadix"), 2);
    format.Total = Decimals(query, QStringLiteral("TotalRadix"), 2);
    format.Ratio = Decimals(query, QStringLiteral("RatioRadix"), 2);
  }
  BuildDecimalFormat(format.GCL, format.GCLRadix);
  BuildDecimalFormat(format.Price, format.PriceRadix);
  BuildDecimalFormat(format.Total, format.TotalRadix);
  BuildDecimalFormat(format.Ratio, format.RatioRadix);
  RadixFormat = format;
}

void LoadSettings(const std::function<void()>& step) {
  const TProjectOpeningSteps steps = OpeningSteps();
  LoadBaseSettings();
  LoadDateFormatSetting();
  ClearDataSetNames();
  if (steps.OpenFeeFormulaVariables) steps.OpenFeeFormulaVariables();
  LoadRadixFormat();
  step();
  if (!OpenSystemConfigQuery()) throw std::runtime_error("SetSysConfig cannot be read");
  step();
  if (steps.PurgeExpiredExchangeTasks) steps.PurgeExpiredExchangeTasks();
  if (steps.StartRepair) steps.StartRepair();
  CopyDataBaseFile();
  step();
}

}  // namespace

TProjectOpeningSteps SetProjectOpeningSteps(TProjectOpeningSteps steps) {
  std::lock_guard lock(gStepsLock);
  return std::exchange(gSteps, std::move(steps));
}

bool LoadAPPDefInfoChipA(const std::function<void()>& step) {
  if (ProjectName.trimmed().isEmpty()) return false;
  const QString folder = NormalizeFolder(ProjectCacheDir);
  const QString database = folder.isEmpty() ? QString() : WorkingDatabasePath(folder);
  if (database.isEmpty() || !QFileInfo(database).isFile()) {
    WriteLog(QStringLiteral("LoadAPPDefInfoChipA 1"), QStringLiteral("工程数据文件缺失 ") + database);
    return false;
  }
  if (!OpenProjectConnection(dmData().ConJS, database, true)) return false;
  ProjectWorkDir = folder;
  try {
    if (!CheckDatabaseVersion()) {
      DisconnectProjectDB();
      return false;
    }
    const std::function<void()> stepOn = step ? step : [] {};
    RunUpgradeScripts();
    stepOn();
    if (!GetWpcProPwd().isEmpty() && ShowProjectPassword(3) != 1) {
      DisconnectProjectDB();
      return false;
    }
    LoadSettings(stepOn);
    return true;
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("LoadAPPDefInfoChipA"), text);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("工程文件打开失败！"), text), 3);
    DisconnectProjectDB();
    return false;
  }
}
