#include "app/tools/uBudgetProgramPath.h"

#include "app/tools/uAppConfig.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Registry.h"

#include <QFileInfo>

QString BudgetProgramPath;

namespace {
const QString kSection = QStringLiteral("NearData");
const QString kKey = QStringLiteral("QVYSExtExePath");
}  // namespace

void LoadBudgetProgramPath() {
  BudgetProgramPath = sys::IniFile(ConfigFileName).ReadString(kSection, kKey);
  if (QFileInfo(BudgetProgramPath).isFile()) return;
  BudgetProgramPath = FindBudgetProgramInRegistry();
  SaveBudgetProgramPath();
}

bool SaveBudgetProgramPath() { return WriteConfigString(kSection, kKey, BudgetProgramPath); }

QString FindBudgetProgramInRegistry() {
  sys::Registry registry(sys::RegistryRoot::LocalMachine);
  if (!registry.OpenKey(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\qvys.exe\\"), false))
    return QString();
  return registry.ReadString(QStringLiteral("qvys.exe")).value_or(QString());
}
