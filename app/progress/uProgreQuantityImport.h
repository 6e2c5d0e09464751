#pragma once
// Quantities that an import wizard matched to a period's rows, written into the in-contract items
// and the unit-price measures on the project database, without windows.
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}

namespace progress {

// One match of a wizard: the period row's key and the quantity it gets.
struct TImportedQuantity {
  QString GUIDA;
  double GCL = 0;
};
// The match rows of a wizard's dataset (fields GUIDA and GCL).
std::vector<TImportedQuantity> ImportedQuantities(db::DataSet& matches);

enum class TQuantityTarget { Declared = 0, Approved = 1 };

// The period's live rows of the contract (items with ProID 1, unit-price measures) that the
// matches name get the quantity on the target side, unless keepFilled and theirs is positive: the
// side's ratio tag and lock cleared, UpdateA the condition's stamp; a declared quantity also fills
// an approved quantity of 0 (and on a measure clears its approved tag). Rows whose quantity is
// already the imported one are left alone. When a row changed, the contract's open periods are
// recalculated with the condition (its SumCount set to trunc(0.3 x matches)). All inside one
// project transaction, rolled back when nothing changed and on any error (which reaches the
// caller). The number of rows written.
// The rows of WriteImportedQuantities written inside the caller's transaction, without the
// recalculation; `step` once per match. The number of rows written.
int WriteQuantityRows(const QString& contract, int period, const std::vector<TImportedQuantity>& items,
                      const std::vector<TImportedQuantity>* measures, bool keepFilled, TQuantityTarget target,
                      const QString& stamp, const std::function<void()>& step = {});

int WriteImportedQuantities(const QString& contract, int period, const std::vector<TImportedQuantity>& items,
                            const std::vector<TImportedQuantity>* measures, bool keepFilled, TQuantityTarget target,
                            TCalcCond& cond, const std::function<void(int step)>& progress = {});

}  // namespace progress
