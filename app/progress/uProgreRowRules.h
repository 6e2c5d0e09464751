#pragma once
// The row rules of the in-contract sheets: one figure of a row was entered (typed, spread from a
// group row, set by a uniform rate or an import) and the row's other figures follow.
//
// The recalculation of the project prices every bill row again from the figure its tag marks as
// entered (quantity, ratio or, where the sheet knows it, money), so a figure shown here must be the
// one it computes. Each rule therefore writes the entry and its tag and leaves the pricing to the
// recalculation's own row formulas (app/calc/uProgreRows.h); what the sheets add is theirs alone:
// an approved figure that is still unset takes the declared one, the approved side's copy of a
// measure's formula, and the hand-over of an approved item to the labour adjustment.
#include "app/calc/uCalcRow.h"
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

namespace progress {

inline const QString kFormulaCalc = QStringLiteral("公式计算");
inline const QString kManualCalc = QStringLiteral("手工录入");

// An approved figure of an item row handed to the labour adjustment (empty: nothing).
using TLabourHandOver = std::function<void(calc::CalcRow& row)>;

// Items (ProgreHTNFBFX).
void RecalcFBFXRow(calc::CalcRow& row, const QString& field, const TLabourHandOver& labour = {});
// Lump-sum measures (ProgreHTNCSXM, IsType 0); formula rows evaluate in the lump-sum context.
void RecalcCSXMRow(calc::CalcRow& row, const QString& field, const TSelfData& context);
// Unit-price measures (ProgreHTNCSXM, IsType 1).
void RecalcDJCSRow(calc::CalcRow& row, const QString& field);
// Other items (ProgreHTNQTXM).
void RecalcQTXMRow(calc::CalcRow& row, const QString& field);
// Resource summary (ProgreHTNGLJHZ): rates, cumulative figures and differences; no amount.
void RecalcGLJHZRow(calc::CalcRow& row, const QString& field);

// A lump-sum row priced by its formula.
bool IsFormulaRow(const calc::CalcRow& row);

}  // namespace progress
