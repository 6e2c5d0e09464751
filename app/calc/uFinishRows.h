#pragma once
// Row formulas of the completion settlement sheets: given the field that changed, the dependent
// figures of the row follow (the risk-range split of itemised works and unit-price measures, the
// settlement ways of total-price measures, other items, the resource summary and the material
// adjustment). They write the row (and the beyond-range detail rows of a row whose beyond-range
// price is composed from them); the caller posts and saves.
//
// The itemised-works, unit-price-measure and material routines put the row into edit state
// themselves; the others expect the caller to have done so. The dataset forms of the total-price
// measure, other-item and resource-summary routines set the dataset's Tag to 1, the mark the
// settlement window reads as "changed".
#include "app/calc/uCalcRow.h"

#include <QString>

namespace db {
class DataSet;
}

// Itemised works (FinishWork_JSFBFX). details: the beyond-range detail rows (FinishWork_JSFBFX_FXW)
// or null; a row with FXWPriceTag 2 scales its detail rows and leaves that set filtered to them.
// Beyond the risk range on either side a default beyond-range price (tag 0, or no tag) is the
// contract price; a price set by hand (tag 1) stays.
void CalcFinishFBFXRow(calc::CalcRow& row, db::DataSet* details, const QString& field);
void ScaleFinishFBFXFXW(calc::CalcRow& row, db::DataSet* details);
// The itemised-works formula without detail rows; with withDetails a composed beyond-range price
// (tag 2) takes the beyond-range quantity from the split while its detail rows stay as they are.
void RepairFinishFBFXRow(calc::CalcRow& row, bool withDetails, const QString& field);
// Unit-price measures (FinishWork_JSCSXM, IsType 1).
void CalcFinishDJCSRow(calc::CalcRow& row, db::DataSet* details, const QString& field);
void ScaleFinishDJCSFXW(calc::CalcRow& row, db::DataSet* details);
// The unit-price measure formula without detail rows; withDetails only decides whether a
// composed beyond-range price (tag 2) recomputes the beyond-range quantity.
void RepairFinishDJCSRow(calc::CalcRow& row, bool withDetails, const QString& field);

// The settlement window's form of the itemised-works and unit-price-measure split after an edit or
// a command: the contract amount is taken over before the difference is made, a default
// beyond-range price (tag 0) always follows the contract price, and a composed price (tag 2) splits
// on a decrease as on an increase. scaleDetails false (the imports) gives a composed price its
// beyond-range quantity and leaves its detail rows as they are.
void EditFinishFBFXRow(calc::CalcRow& row, db::DataSet* details, const QString& field, bool scaleDetails);
void EditFinishDJCSRow(calc::CalcRow& row, db::DataSet* details, const QString& field, bool scaleDetails);

// Total-price measures and the rows below measures.
void CalcFinishZJCSRow(calc::CalcRow& row, const QString& field);
// Other items (FinishWork_JSQTXM).
void CalcFinishQTXMRow(calc::CalcRow& row, const QString& field);
// Resource summary (FinishWork_JSGLJHZ).
void CalcFinishGLJHZRow(calc::CalcRow& row, const QString& field);
// Material adjustment rows and stages (FinishWork_CLTC).
void CalcFinishCLTCRow(calc::CalcRow& row, const QString& field);
// Labour adjustment stages (FinishWork_RGFTC, IsType 1): the stage's share of the settled
// quantity and quota labour, and its price difference. ZBXS (and the two coefficients) give the
// quantity from the share, ZBSL the share from the quantity, TZDERGFHJ the share from the labour.
void CalcFinishRGFTCRow(calc::CalcRow& row, const QString& field);

// The same on the current row of a dataset.
void CalcFinishFBFXRow(db::DataSet& rows, db::DataSet* details, const QString& field);
void RepairFinishFBFXRow(db::DataSet& rows, bool withDetails, const QString& field);
void CalcFinishDJCSRow(db::DataSet& rows, db::DataSet* details, const QString& field);
void RepairFinishDJCSRow(db::DataSet& rows, bool withDetails, const QString& field);
void EditFinishFBFXRow(db::DataSet& rows, db::DataSet* details, const QString& field, bool scaleDetails);
void EditFinishDJCSRow(db::DataSet& rows, db::DataSet* details, const QString& field, bool scaleDetails);
void CalcFinishZJCSRow(db::DataSet& rows, const QString& field);
void CalcFinishQTXMRow(db::DataSet& rows, const QString& field);
void CalcFinishGLJHZRow(db::DataSet& rows, const QString& field);
void CalcFinishCLTCRow(db::DataSet& rows, const QString& field);
void CalcFinishRGFTCRow(db::DataSet& rows, const QString& field);

// The stages of the material the row set is on (rows whose Parent begins with its DataID): each
// stage takes the material's settled quantity and its share, and the material the sums of the
// stage quantities, shares and differences. The row set ends on the material, with the filter it
// had before.
void RollUpFinishCLTCStages(db::DataSet& rows);
