#pragma once
// The steps of pricing one work item of a visa fee's quantity list, shared by the whole-fee pricing
// (PriceVisaFeeByQuantities) and the quantity pricing window, which runs them one row at a time as
// the user edits. Each works on the current row of the list and the detail rows its caller has
// filtered to the item; the detail datasets are left filtered as the step leaves them.
#include <QString>

namespace db {
class DataSet;
}

namespace calc {

// The item's unit price: its imported Price, or labour + material + machinery + overhead (the quota
// labour is part of the labour and not added again), each part rounded as a price. The price goes
// into Price (the list row must be in edit mode); the composition rows' amounts are rounded as
// prices. Returns the quota labour of the composition row "定额人工费" (0 without one).
double PriceFromParts(db::DataSet& list, db::DataSet& costs, const QString& rows);

// The current safety-fee row: typed, quantity times unit price; by formula, the rate in its Unit
// ("2.5%") on the labour times the quantity. The row is posted.
void RecalcSafetyFeeRow(db::DataSet& safety, double labour, double quantity);
// Every safety-fee row of the item, then their sum up the tree; returns the top row's amount.
double SafetyFeeFromRows(db::DataSet& safety, const QString& rows, double labour, double quantity);

// The current statutory-fee row: its number, or its formula with "定额人工费合价" (labour times
// quantity) and "费率" put in, divided by 100; the amount is summed up the tree. The row is posted.
void RecalcRateRow(db::DataSet& fees, const QString& rows, double labour, double quantity);
// The tax row (the row named "税金" among `rows`): its rate on the item's amount, safety fee and
// statutory fees; written into the row and into the item's SJ (the list row in edit mode). Returns
// the tax; 0 and nothing written without a tax row.
double RecalcTaxRow(db::DataSet& list, db::DataSet& fees, const QString& rows);
// Every statutory-fee row of the item, then GF from "规费" and the tax.
void StatutoryFeesFromRows(db::DataSet& list, db::DataSet& fees, const QString& rows, double labour);

}  // namespace calc
