#pragma once
// The kinds and marks the settlement tables and the settlement window share.
#include "app/tools/uContractModules.h"

#include <QString>

namespace settlement {

// The window's form name: its settings, its column layouts and its system switches go under it.
inline const QString kFormName = QStringLiteral("TfmFinishWorkMain");

// Kinds of the FinishWork_Tree rows (IsType): the contract root and its nine fixed nodes, whose
// names SettlementNodeName gives.
enum TNodeKind {
  nkRoot = 0,
  nkDescription = 1,  // "结算编制说明"
  nkFeeDetails = 2,   // "费用明细查看"
  nkBill = 3,         // "结算清单(单价调整)"
  nkLabour = 4,       // "人工费调差"
  nkMaterial = 5,     // "材料费调差(汇总)"
  nkVisas = 6,        // "签证(汇总)"
  nkChanges = 7,      // "变更(汇总)"
  nkClaims = 8,       // "索赔(汇总)"
  nkOthers = 9,       // "其他(汇总)"
};
// No node shown yet; a contract root counts as none as well.
inline constexpr int kNoKind = -1;

// Row kinds of the sheets (ColorID), which select the row colours.
enum TRowColour { rcSection = 0, rcBillItem = 1, rcQuota = 2, rcMaterial = 3, rcBeyondRisk = 4 };

// Kinds of FinishWork_ChildTree rows (IsType).
inline constexpr int kBillTree = 3;          // copy of the contract tree under the bill node
inline constexpr int kLabourTree = 4;        // copy of the contract tree under the labour node
inline constexpr int kMaterialClasses = 6;   // material classes under the material node
// The one class root of a contract: IsDel 7, read like a live row (every kind-6 query reads
// IsDel >= 0).
inline constexpr int kMaterialRootIsDel = 7;
inline const QString kMaterialRootName = QStringLiteral("材料自分类");

// The level kinds of the copied contract tree (CJZLeve).
enum TTreeLevel { tlProject = 1, tlSingleProject = 2, tlUnitProject = 3 };

}  // namespace settlement
