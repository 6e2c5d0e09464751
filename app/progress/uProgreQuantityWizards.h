#pragma once
// The three bulk quantity imports of a period as both progress windows run them: the source read
// (a pricing file or cost-data package, a workbook, the contract's measurement), the period's
// target rows bound with the wizard's field maps, and the wizard shown. What the wizard hands back
// goes to the caller's callbacks, which write it.
#include <QString>
#include <functional>

class QWidget;
namespace db {
class DataSet;
}

namespace progress {

struct TQuantityImportSetup {
  QWidget* parent = nullptr;
  db::DataSet* tree = nullptr;  // the period's unit-work tree (ProgreChildTree rows)
  QString contract;
  int period = 0;
  QString moduleName;
  // The period's sheets filled before any row is read; runs also when the file choice is cancelled.
  std::function<void()> prepare;
  // The wizard's start of writing, and its matches (items, measures, target 0 declared / 1 approved,
  // keep 1 for "忽略导入").
  std::function<void()> begin;
  std::function<bool(db::DataSet& items, db::DataSet& measures, int target, int keep)> write;
};

// "从CJZ导入" (kind 1) and "从GCFX导入" (kind 2).
void ImportQuantitiesFromBillFile(const TQuantityImportSetup& setup, int kind);
// "从EXCEL导入": the workbook wizard with the one stage SBL named `stageName`.
void ImportQuantitiesFromWorkbook(const TQuantityImportSetup& setup, const QString& stageName);
// "从计量管理导入": the stages of the contract's measurement, "获取关键值失败" without a contract and
// "计量管理中对应阶段未创建" without stages.
void ImportQuantitiesFromMeasurement(const TQuantityImportSetup& setup);

}  // namespace progress
