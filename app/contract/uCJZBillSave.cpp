#include "app/contract/uCJZBillSave.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uBillPurge.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uModCountTools.h"

#include <stdexcept>

namespace {

const QString kSaveRoutine = QStringLiteral("uContractCJZ窗体actOKExecute错误");

// Each step runs inside the transaction this save owns; a step that reports failure has already
// marked the transaction for rollback, and the save stops there.
void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

bool SaveImportedBill(TfmBaseForm& form, TCJZBillData& data, const TCJZOwner& owner, int sourceKind,
                      THTTbDataModCount* modCount, TfmShowProgress* progress) {
  if (sourceKind != 1 && sourceKind != 2) return false;
  bool owns = false;
  try {
    BeginProjectTransaction(owns);
  } catch (const std::exception& e) {
    WriteLog(kSaveRoutine, ErrorText(e));
    return false;
  }
  int code = 0;
  data.DisableAllDataSets();
  try {
    if (sourceKind == 1) {
      if (progress) progress->InitShow(64, QStringLiteral("正在保存数据，请稍后..."));
      Require(DeleteContractTableRows(owner.Key(), owner.Kind, progress), "删除原合同清单失败");
      std::vector<db::DataSet*> sets;
      QStringList tables;
      for (const auto& [set, table] : data.SaveOrder()) {
        sets.push_back(set);
        tables << table;
      }
      Require(form.ZCArrSaveData(sets, progress, tables), "写入合同清单失败");
      if (modCount) Require(modCount->SaveModCount(1), "写入清单条数失败");
    } else {
      if (progress) progress->InitShow(42, QStringLiteral("正在保存数据，请稍后..."));
      Require(PurgeDeletedRowsExcept(owner.Key(), owner.Kind, progress), "接受导入的合同清单失败");
    }
    if (owner.Kind == 1) Require(EnsureContractModuleRoots(owner.HTGUID), "创建合同的模块根节点失败");
  } catch (const std::exception& e) {
    code = -1;
    WriteLog(kSaveRoutine, ErrorText(e));
  }
  bool committed = false;
  try {
    committed = EndProjectTransaction(owns, code, kSaveRoutine);
  } catch (const std::exception& e) {
    WriteLog(kSaveRoutine, ErrorText(e));
    committed = false;
  }
  data.FirstAndEnableAllDataSets();
  // Inside a caller's transaction the caller's end decides; this part went in when nothing failed.
  return owns ? committed : code == 0;
}
