#pragma once
// The five settled-quantity imports ("从CJZ导入", "从GCFX导入", "从EXCEL导入", "从进度支付导入",
// "从计量管理导入") as both settlement windows run them: the window's edits written, the settlement
// side and the source bound into a quantity wizard, and the wizard's matches handed to the window.
#include "platform/db/Query.h"

#include <QString>
#include <functional>

class QWidget;
class TProgressShown;

namespace settlement {

// What the window running an import gives it.
struct TQuantityImportHost {
  QWidget* owner = nullptr;
  // The settlement's bill tree: nothing is imported while it is closed; it is back on its row after.
  db::Query* unitTree = nullptr;
  QString contract;     // whose settlement rows take the quantities
  QString navContract;  // the measurement import: the GUIDE of the current navigation row
  // The window's edits written first, one progress step each.
  std::function<void(TProgressShown& progress)> saveSheets;
  // The wizard's callbacks: a fresh start, and its matches (result rows GUIDA, GCL).
  std::function<void()> onStart;
  std::function<bool(db::DataSet& items, db::DataSet* measures, int keepExisting)> onValues;
  // After the wizard, also after a failure.
  std::function<void()> afterwards;
};

// tag 1 "*.CJZ", 2 "*.GCFX".
void ImportQuantitiesFromBillFile(const TQuantityImportHost& host, int tag);
void ImportQuantitiesFromWorkbook(const TQuantityImportHost& host);
// "获取关键值失败" without a contract, "进度支付中对应未创建期数" without periods; the last period chosen.
void ImportQuantitiesFromPeriods(const TQuantityImportHost& host);
// "计量管理中对应阶段未创建" without stages; the node's default stage, else the first, chosen.
void ImportQuantitiesFromMeasurement(const TQuantityImportHost& host);

}  // namespace settlement
