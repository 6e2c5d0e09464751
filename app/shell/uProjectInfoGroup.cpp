/*
 * Maps index 0 to TfmProjectInfo and 1 to TfmProjectSet; ProjectInfoGroupIndex is set before the
 * window opens, and other indexes leave it unchanged.
 */
#include "app/shell/uProjectInfoGroup.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uModuleForms.h"

TfmBaseForm* OpenProjectInfoGroupItem(int index) {
  if (index != 0 && index != 1) return nullptr;
  ProjectInfoGroupIndex = index;
  const bool info = index == 0;
  return OpenModuleForm(info ? QStringLiteral("基本信息") : QStringLiteral("工程设置"),
                        info ? QStringLiteral("TfmProjectInfo") : QStringLiteral("TfmProjectSet"),
                        QStringLiteral("基本信息"), info ? 1 : 2, 0, 0, 0, 0, QString());
}
