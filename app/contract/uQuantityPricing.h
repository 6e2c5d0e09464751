#pragma once
// One side of a visa fee row priced by quantities: the quantity rows (QZZJ_SWL_List) and, per
// quantity row, its three detail trees: the unit-price composition (QZZJ_SWL_FYMX), the safety fee
// (QZZJ_SWL_AQWMSGF) and the statutory fees and tax (QZZJ_SWL_GFSJ). The routines work on the
// datasets of the pricing window, on the list's current row and the detail rows of that row, and
// share their arithmetic with the whole-fee pricing of the engine (app/calc/uVisaQuantityPricing.h),
// so a fee the window priced keeps its amount when the project is recalculated. Nothing here writes
// the database.
#include <QString>
#include <functional>

namespace db {
class DataSet;
}

class TQuantityPricing {
 public:
  TQuantityPricing(db::DataSet& list, db::DataSet& composition, db::DataSet& safety, db::DataSet& fees);

  // The fee row (GUIDB of the quantity rows, GUIDD of the detail rows) and the side (Method).
  QString FeeKey;
  int Side = 1;

  // The detail rows of a quantity row, as the detail datasets are filtered to them.
  static QString DetailFilter(const QString& rowKey);
  QString CurrentRowKey() const;

  // Template trees of a quantity row, for each of its trees that is empty; numbered as trees.
  void CreateDetailTemplate(const QString& rowKey);
  // The detail datasets filtered to the row's live rows; an empty tree gets its template.
  void EnsureDetailRows(const QString& rowKey);

  // Unit price, amount, tax (when by detail) and total of the current quantity row; posted.
  void RecalcRow();
  // A component ("人工费", "定额人工费", "材料费", "机械费", "综合费") changed to the value, typed in
  // the list (fromList) or in the composition tree; asks and refuses as the component's rules say.
  void SetPriceComponent(const QString& component, const QString& value, bool fromList);
  // Money of the composition row standing for the component.
  void SetDetailMoney(const QString& rowKey, const QString& component, const QString& value);
  // The current safety-fee row with the quota labour, then AQWMSGF from the tree's top row.
  void RecalcSafetyFeeRow(double quotaLabour);
  // The current statutory-fee row; GF from "规费" and RecalcRow follow when the tree has one.
  void RecalcRateRow();
  // The tax row and the row's SJ (the list row is posted by the caller).
  void RecalcTaxRow();
  // The formula rows of the trees whose mode is by detail, after a quantity or labour change.
  void RecalcDependents();
  // The row takes its safety fee (kind 1) or statutory fees and tax (kind 2) by its mode: typed
  // amounts 0, or the tree's figures.
  void ApplyFeeMode(int kind);
  // The sum of the rows' totals.
  double SumTotal();

  // What the cells of the window pass in.
  void EditQuantity(const QString& text);
  void EditListComponent(const QString& field, const QString& text);
  void EditFeeAmount(const QString& field, const QString& text);
  void EditCompositionMoney(const QString& text);
  void EditSafetyQuantity(const QString& text);
  void EditSafetyPrice(const QString& text);
  // The rate of a formula row (Unit): "2.5", "2.5%"; a typed row only recalculates.
  void EditSafetyRate(const QString& text);
  // Switches the current safety-fee row to typed (0) or formula (1) mode; not the top row.
  void SetSafetyMode(int reckon);
  void EditFeeRate(const QString& text);

  // The quantity rows of a workbook take the place of those held (the detail rows go with them):
  // every text of the imported rows' columns that the list shows is copied; an imported price is
  // kept (IsImptPrice) when it is above 0. The first row is current afterwards with its trees.
  // `step` is called once per row.
  void AppendImportedRows(db::DataSet& imported, const std::function<void()>& step = {});

  // Every quantity row selected (PID 1), for the select mode.
  void SelectAllRows();

 private:
  QString Filter() const { return DetailFilter(CurrentRowKey()); }
  // The safety-fee amounts summed up the tree; the row's AQWMSGF from the top row.
  void RollUpSafetyFee();
  double QuotaLabour() const;
  double Quantity() const;
  void PostList();
  void SetComposition(const QString& component, double money);
  void EnsureListEditing();
  db::DataSet& list_;
  db::DataSet& composition_;
  db::DataSet& safety_;
  db::DataSet& fees_;
};

// The column of the list row for a component name; empty for another name.
QString ComponentColumn(const QString& component);
