#pragma once
// The material price adjustment ("材料调差") of a period on the window's datasets: the adjusted
// materials of a leaf class (ProgreCLTC) with their settlement price by risk band or entered
// directly, the class's difference total handed to "调差合价", its fee items, the roll-up of the
// fee total up the class tree into the period fee summary, the quantities refreshed from the
// approved resource summary, and the summary of an inner class. The material classes themselves
// are TMaterialClasses.
//
// The row formula is the recalculation's (CalcProgreCLTCRow), and so are the fee total and the
// tree roll-up: a project recalculation finds nothing to change. Nothing of a closed period is
// written.
#include "app/progress/uProgreMaterialClasses.h"
#include "app/tools/uDefine.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class DataSet;
class Query;
}  // namespace db

class TfmProgreCLTC;

namespace progress {

class TProgreSheets;

inline const QString kByRiskBand = QStringLiteral("按风险系数计算");
inline const QString kEnteredDirectly = QStringLiteral("直接录入");

// The search of the resource summary's panel: the ticked fields (in the order Code, Name, Unit,
// GGXH) each compared as a case-insensitive part of the row's text; a row matches one of them. The
// text is taken as it stands (a quote or "%" is a character like any other); no field ticked: every
// row matches.
struct TMaterialSearch {
  bool code = true, name = true, unit = false, spec = false;
  QString text;
  // The row's text of a field comes from the getter.
  bool Matches(const std::function<QString(const QString& field)>& value) const;
};

// The commands over every shown row of a material sheet, shared by the window's sheet and the
// data-sheet frame; `priceRow` prices the current row for a change of the field (and posts it).
// "按风险系数计算" / "直接录入": a row of another mode switches and is priced as for CGPrice; a row
// already in the mode is left alone.
void SetMaterialPriceMode(db::DataSet& rows, const QString& mode, const std::function<void(const QString&)>& priceRow);
// Rise and fall coefficients (rounded by the ratio format) of every row, FXXSLabel the fall's text,
// "% ; ", the rise's text and "%"; each row priced as for JPrice.
void SetMaterialRiskCoefficients(db::DataSet& rows, double rise, double fall,
                                 const std::function<void(const QString&)>& priceRow);
// The shared price-import window on the rows, matched by Code, Name, GGXH and Unit, taking the one
// price field; `priced` runs after every import it makes.
void ImportMaterialPrices(db::DataSet& rows, const QString& field, const std::function<void()>& priced);

// "选择材料" in parts, for both windows: the chosen range stored with the page row (table and the
// navigation dataset); the dialog's materials (TfmProgreCLTC::qrySel) into the class's sheet: an
// unticked one held (Ver 1) taken out, a ticked one revived with its quantity or added with its
// prices, risk band and carry-over (no main-material entry: JPrice 0, no band), each ticked row
// priced as for JPrice by `priceRow` and `step` run per material.
void StoreMaterialRange(db::DataSet& navigation, const QString& page, const QString& range, const QString& names);
void TakeChosenMaterialRows(db::DataSet& sheet, db::DataSet& candidates, const QString& cls, const QString& contract,
                            int period, const std::function<void(const QString&)>& priceRow,
                            const std::function<void()>& step);
// A changed range: each listed material held in another class of the period (by its four keys in
// that class) takes the range's approved quantity as JSSL, JCHJ = that quantity times its JC, and
// the classes' totals go to "调差合价". In the caller's transaction.
void RewriteOtherClassQuantities(db::DataSet& candidates, const QString& cls, const TSelfData& context);
// The context of a material class of the period: its page's navigation keys and the class's tree keys.
TSelfData MaterialClassContext(const TSelfData& context, const QString& cls);

class TMaterialAdjust {
 public:
  explicit TMaterialAdjust(TProgreSheets& sheets);
  ~TMaterialAdjust();
  TMaterialAdjust(const TMaterialAdjust&) = delete;
  TMaterialAdjust& operator=(const TMaterialAdjust&) = delete;

  TProgreSheets& Sheets() const { return s_; }
  TMaterialClasses& Classes() { return classes_; }
  // The summary page: the classes below the chosen one with their money.
  db::Query* qryCLFTCSumMoney;
  // Classes whose differences changed outside the shown class, for their fee items.
  QStringList ChangedClasses;
  // As for the labour adjustment: the period fee summary after a fee total changed.
  std::function<void(TSelfData context)> RecalcPeriodFeeSummary;

  // ---- rows of the shown class ----
  void RecalcMaterialAdjustRow(const QString& field);
  // The class's difference total (the rows shown) into "调差合价"; the fee items are due again.
  void SumMaterialAdjust();
  void RecalcMaterialAdjustRows(const QString& field);
  // A text typed into GS, JPrice, CGPrice, JSDJ or TZFW of the current row; false when not taken.
  bool EditMaterialCell(const QString& field, const QString& text);
  // "按风险系数计算" / "直接录入": the rows of another mode switch and are priced again.
  void SetPriceMode(const QString& mode);
  // The risk coefficients of every row (rise, fall as the dialog gives them).
  void SetRiskCoefficients(double rise, double fall);
  // One stage ratio (TZFW) for every row.
  void SetStageRatio(double ratio);

  // ---- fee items ----
  bool EditMaterialFee(const QString& field, const QString& text);
  void EditMaterialFeeFormula();
  void RecalcMaterialFees();
  void RollUpMaterialAdjustFees();
  // The fee page shown: fee items computed and rolled up when the rows changed since.
  void MaterialFeesShown();
  // "重新计算汇总" and "重新加载取费项".
  void ReSumMaterial();
  void ReloadMaterialFees();

  // ---- refreshes from the in-contract sheets ----
  // The materials of the period take the approved quantities of the base range from the resource
  // rows just saved (only while the period lies in its own base range); their classes are noted.
  void SyncMaterialAdjustQuantities(db::DataSet& resources, const TSelfData& context);
  // Fee items of the classes computed, saved and rolled up, in one project transaction.
  void RecalcMaterialAdjustFeesOfClasses(const TSelfData& context, const QStringList& classes);
  // Both, for the noted classes, which are then forgotten.
  void RefreshMaterialAdjust(const TSelfData& context);

  // ---- choosing materials ----
  // "选择材料": the base range and the ticked materials of the dialog into the shown class's rows
  // (revived, added with their prices, risk band and carry-over, or soft-deleted), priced; a changed
  // range refreshes the quantities of every row of the period. Nothing in a closed period.
  void ChooseMaterials();

  // ---- the class tree ----
  // The class chosen: an inner class or the root shows its summary (true), a leaf its materials
  // and fee items (false).
  bool OpenMaterialClass();
  void LoadMaterialSummary();
  // "只显示超量数据": both adjustment sheets written, the setting stored, the sheets read again.
  void ShowOverQuantityOnly(bool on);
  // Module commands 2065 and 2066: the workbook's prices into the rows of equal Code and Name, then
  // the rows priced again.
  void ImportPricesByCodeAndName(const QString& field);
  // "导入基准单价" / "导入调整期单价": the shared price-import window on the sheet, matching rows by
  // Code, Name, GGXH and Unit; every import it makes prices the rows again.
  void ImportPricesFromWorkbook(const QString& field);

 private:
  bool Closed() const;
  void BindEdits();
  void RollUpFees(db::DataSet& fees, TSelfData context);
  TSelfData ClassContext(const TSelfData& context, const QString& cls) const;
  // The rows of the period whose keys ("Code;Name;GGXH;Unit") are given take the approved quantity
  // of the base range (with their difference and cumulative figures); their classes are noted and
  // take their new totals.
  void UpdateQuantities(const QSet<QString>& keys, const QString& range, const TSelfData& context);
  void Guarded(const QString& routine, const std::function<void()>& work);

  void TakeChosenMaterials(TfmProgreCLTC& dialog, const QString& storedRange);

  TProgreSheets& s_;
  TMaterialClasses classes_;
  bool editingFee_ = false;
};

}  // namespace progress
