#pragma once
// The settled quantities and amounts of the resource summary taken over from the resource rows
// (ProID 3) of the itemised works and of the measures, matched by name, model (the name's part
// after its last blank) and unit; the settlement window and the data-sheet frames share it.
#include "app/tools/uDefine.h"

#include <vector>

namespace db {
class DataSet;
}

namespace settlement {

enum class TResourcePart {
  Items,    // SL_FB, JSMoney_FB (summed rounded)
  Measures  // SL_CS, JSMoney_CS
};

// The part's quantity and amount of every summary row replaced by the sums over the sheets' resource
// rows (the settled quantity and amount: JSHJ of the itemised works, JSMoney of the measures).
void TakeOverResources(db::DataSet& resources, const std::vector<const db::DataSet*>& sheets, TResourcePart part);
// Every summary row's settled quantity from both parts, its amount at the contract price, then its
// row rule. The summary ends unfiltered and browsing.
void SumResourceParts(db::DataSet& resources);
// The settled amount of the owner-supplied materials into the context and "甲供材料费".
void PostOwnerSuppliedMaterials(const db::DataSet& resources, TSelfData& context);

}  // namespace settlement
