#pragma once
// Amounts of visa fees priced from a copy of the contract bill or from a list of work quantities.
// The caller opens the live rows of the pricing tables, hands the datasets over and applies them
// afterwards; these routines only filter, read and write rows in memory.
//
// Every table keeps one set of rows per side (Method 1 submitted, 2 approved), so every filter is
// by side as well: a fee priced on both sides never sums the other side's rows.
#include <QHash>
#include <QString>

namespace db {
class DataSet;
}

namespace calc {

// The copied bill of visa fees (the QZZJ_EditHTQD_ tables).
struct VisaBillTables {
  db::DataSet& FYHZ;
  db::DataSet& GLJ;
  db::DataSet& QTXM;
  db::DataSet& CSXMMX;
  db::DataSet& CSXM;
  db::DataSet& FBFXMX;
  db::DataSet& FBFX;
  db::DataSet& Tree;
};

// The quantity list of visa fees (the QZZJ_SWL_ tables).
struct VisaQuantityTables {
  db::DataSet& List;
  db::DataSet& FYMX;
  db::DataSet& GFSJ;
  db::DataSet& AQWMSGF;
};

// Prices one side ("SS" submitted, "SD" approved) of the fee: every quantity and money column of
// that side in the fee's selected unit projects, then their fee summaries. flag 1: the side is
// priced from the contract bill; 0: the approved side is edited from the submitted rows (Method 1).
// Returns the sum of the unit projects' totals.
double PriceVisaFeeByContractBill(const QString& feeKey, const QString& prefix, int flag, VisaBillTables& tables);

// Prices every work item of the fee from its parts, safety fee, statutory fees and tax; returns
// the sum of the items' totals. "SS" reads the rows of Method 1, "SD" those of Method 2.
double PriceVisaFeeByQuantities(VisaQuantityTables& tables, const QString& prefix, const QString& feeKey);

// The fee variables of a unit project and the values of the fee codes evaluated so far ("D11" for
// "D.1.1"), by name.
using TVisaFeeValues = QHash<QString, double>;
// The 24 fee codes in the order they are evaluated.
extern const char* const kVisaFeeCodes[24];
// Evaluates the fee row with the code (or the code without its dots) among the rows the fee summary
// shows: its plain number, or its formula with the variables and the codes' values put in and
// "费率" its rate (FL / 100); the side's Money (prefix "SS" or "SD") takes the amount. 0 and
// nothing written when no row has the code.
double CalcVisaFeeRow(db::DataSet& fees, const QString& prefix, const QString& code, const TVisaFeeValues& values);
// The 24 codes in order, each value becoming its code's variable; returns A + B + ... + I + ZF.
double EvaluateVisaFeeRows(db::DataSet& fees, const QString& prefix, TVisaFeeValues& values);
// The safety fee (AQWMSGF) among the total-price measures the dataset shows: the first of the
// safety class ("200201...") gives its side Money, or with an 8-character class its parent's;
// a longer class gives 0 and is logged.
double VisaSafetyFeeAmount(db::DataSet& measures, const QString& prefix);
// The owner-supplied material (JGCLF) of a unit: over its resources with IsJGCL 1 (the filter names
// the unit), the sum of the amount-rounded side quantity times base price. The filter comes back.
double OwnerMaterialTotal(db::DataSet& resources, const QString& unitFilter, const QString& prefix);

// The side's Method: 1 for "SS", 2 for "SD" (letter case ignored), 0 otherwise.
int VisaSideMethod(const QString& prefix);

// A base formula whose variables are replaced, evaluated with no factor and rounded as an amount;
// 0 when it does not evaluate.
double EvaluateVisaFormula(const QString& formula);

}  // namespace calc
