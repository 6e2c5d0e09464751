// Single columns of the sheets filled from workbooks: the modeless matched import forms bound to a
// sheet with the row recalculation as their completion, and the main window's edit imports.
#include "app/import/uImportXLS.h"
#include "app/import/uXLSImport.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uCommon.h"
#include "app/tools/uMemTableCopy.h"
#include "platform/db/MemTable.h"
#include "platform/widgets/FieldLabels.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QHash>
#include <optional>

namespace {

const QStringList kBillKeys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Unit")};
const QStringList kMaterialKeys{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("Unit")};

int RowInt(const db::DataSet& rows, const char* field) {
  return VarToIntDef(rows.FieldByName(QLatin1String(field)).Value());
}

struct TUndoBracket {
  explicit TUndoBracket(TUndo& undo) : undo_(undo) { undo_.BeginChange(); }
  ~TUndoBracket() { undo_.EndChange(); }
  TUndo& undo_;
};

}  // namespace

namespace settlement {
bool IsPriceImportable(const db::DataSet& row) { return RowInt(row, "FXWPriceTag") != 2; }
}  // namespace settlement

using settlement::IsPriceImportable;

namespace {

// The figures of a row that the itemised works take typed: settled quantity, risk coefficient and
// beyond-risk price.
struct TTypedFigures {
  QString quantity, coefficient;
  double price = 0;
};

QHash<QString, TTypedFigures> TypedFigures(const db::DataSet& sheet) {
  using namespace settlement::fields;
  QHash<QString, TTypedFigures> figures;
  const int key = sheet.FieldIndex(QStringLiteral("GUIDA")), quantity = sheet.FieldIndex(QStringLiteral("JSGCL"));
  const int coefficient = sheet.FieldIndex(QStringLiteral("FXXS")), price = sheet.FieldIndex(QStringLiteral("FXWZHDJ"));
  for (int row = 0; row < sheet.RecordCount(); ++row)
    figures.insert(RowT(sheet, row, key),
                   {RowT(sheet, row, quantity), RowT(sheet, row, coefficient), RowF(sheet, row, price)});
  return figures;
}

// What a workbook changed of those figures stands as if typed: only on bill items, the quantity and
// the coefficient by the quantity format, a price by the price format and as the user's own (a
// price composed from a breakdown keeps its own); on other rows the figures stay.
void TakeImportedFigures(db::DataSet& sheet, const QHash<QString, TTypedFigures>& before) {
  using namespace settlement::fields;
  if (!HasRows(sheet)) return;
  const db::ControlsDisabled off(sheet);
  const db::Bookmark at = sheet.GetBookmark();
  for (int row = 0; row < sheet.RecordCount(); ++row) {
    GoTo(sheet, row);
    const auto was = before.constFind(T(sheet, "GUIDA"));
    if (was == before.cend()) continue;
    const bool quantity = T(sheet, "JSGCL") != was->quantity, coefficient = T(sheet, "FXXS") != was->coefficient;
    const bool price = F(sheet, "FXWZHDJ") != was->price;
    if (!quantity && !coefficient && !price) continue;
    sheet.Edit();
    db::Field& quantityField = sheet.FieldByName(QStringLiteral("JSGCL"));
    db::Field& coefficientField = sheet.FieldByName(QStringLiteral("FXXS"));
    if (I(sheet, "ProID") != 1) {
      quantityField.SetAsString(was->quantity);
      coefficientField.SetAsString(was->coefficient);
      SetF(sheet, "FXWZHDJ", was->price);
    } else {
      if (quantity) SetNumber(quantityField, StrRoundByFormat1(quantityField.AsString()));
      if (coefficient) SetNumber(coefficientField, StrRoundByFormat1(coefficientField.AsString()));
      if (price && IsPriceImportable(sheet)) {
        SetI(sheet, "FXWPriceTag", 1);
        SetF(sheet, "FXWZHDJ", P(F(sheet, "FXWZHDJ")));
      } else if (price) {
        SetF(sheet, "FXWZHDJ", was->price);
      }
    }
    sheet.Post();
  }
  if (at && sheet.BookmarkValid(at)) sheet.GotoBookmark(at);
}

}  // namespace

// ---- the bill sheets -----------------------------------------------------------------------------

// The spreadsheet imports match headings against the fields' labels: the sheet's own captions.
void TfmFinishWorkMain::LabelSheetFields(db::DataSet& sheet) const {
  const std::pair<db::DataSet*, widgets::ColumnView*> views[] = {
      {qryJSFBFX, TreeList_JSFBFX}, {qryJSDJCS, gdListJSDJCS}, {qryRGFTC, TreeList_RGFTC}, {qryCLTC, TreeList_CLTZ}};
  for (const auto& [data, view] : views)
    if (data == &sheet && view) widgets::LabelFieldsByColumns(*view, sheet);
}

void TfmFinishWorkMain::actImportJieSGCLExecute() {
  LabelSheetFields(*qryJSFBFX);
  TfmXLSImport* form = PriceImportForm();
  form->ShowHint(QString());
  form->Option->Run(qryJSFBFX, kBillKeys, {QStringLiteral("JSGCL")}, [this](db::DataSet&) {
    RecalcImportedBillColumn(false, QStringLiteral("JSGCL"));
  });
}

void TfmFinishWorkMain::actImportJieSPriceExecute() {
  const int sheet = pcJSQD->ActivePageIndex();
  if (sheet != 0 && sheet != 6) return;
  const bool measures = sheet == 6;
  LabelSheetFields(measures ? *qryJSDJCS : *qryJSFBFX);
  TfmXLSImport* form = PriceImportForm();
  form->ShowHint(QStringLiteral("如果清单存在风险外综合单价重组信息，导入操作将不会导入这些清单的风险外综合单价。"));
  form->Option->Run(
      measures ? qryJSDJCS : qryJSFBFX, kBillKeys, {QStringLiteral("FXWZHDJ")},
      [this, measures](db::DataSet&) { RecalcImportedBillColumn(measures, QStringLiteral("FXWZHDJ")); },
      [](db::DataSet&, db::DataSet& target) { return IsPriceImportable(target); });
}

void TfmFinishWorkMain::RecalcImportedBillColumn(bool measures, const QString& field) {
  db::Query& sheet = measures ? *qryJSDJCS : *qryJSFBFX;
  if (!sheet.Active()) return;
  const bool price = field == QLatin1String("FXWZHDJ");
  std::optional<TProgressShown> progress;
  progress.emplace(sheet.RecordCount(), QStringLiteral("设置数据中"));
  TUndoBracket undo(FUndo);
  {
    const db::ControlsDisabled off(sheet);
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      progress->Step();
      if (RowInt(sheet, "ProID") != 1) continue;
      if (price) {
        // Every item without a recomposition counts as priced by hand, whether the workbook held
        // a price for it or not.
        if (!IsPriceImportable(sheet)) continue;
        sheet.Edit();
        sheet.FieldByName(QStringLiteral("FXWPriceTag")).SetAsInteger(1);
      }
      if (measures) {
        RecalcDJCSRow(sheet, field, 0);
        if (sheet.State() != db::DataSetState::Browse) sheet.Post();
        if (!DJCSBusy) SpreadJSDJCSEdit(field);
      } else {
        RecalcFBFXRow(sheet, field, 0);
        if (sheet.State() != db::DataSetState::Browse) sheet.Post();
        if (!FBFXBusy) SpreadJSFBFXEdit(field);
      }
    }
    sheet.First();
  }
}

// Messages 2068 and 2069: the rows matched by code and name take the workbook's values.
void TfmFinishWorkMain::ImportBillSheetEdits() {
  db::Query& sheet = *qryJSFBFX;
  if (!sheet.Active()) return;
  LabelSheetFields(sheet);
  const QHash<QString, TTypedFigures> typed = TypedFigures(sheet);
  if (!ImportExcelEdit(sheet)) return;
  TakeImportedFigures(sheet, typed);
  RecalcFBFXSheet();
}

// ---- the adjustments -----------------------------------------------------------------------------

void TfmFinishWorkMain::actSelGCLExecute() {
  const widgets::TreeNode unit = gdRGFTree->FocusedNode();
  if (!unit.Valid() || unit.HasChildren() || !qryRGFTC->Active()) return;
  LabelSheetFields(*qryRGFTC);
  TemplateImportForm()->Option->RunByTemplateStage(
      qryRGFTC, QStringLiteral("MobanGUID"), qryChildTreeB->FieldByName(QStringLiteral("MouldGUID")).AsString(), kBillKeys,
      {QStringLiteral("ZBSL")}, QStringLiteral("MobanSonGUID"), [this](db::DataSet&) { RecalcLabourStages(); });
}

void TfmFinishWorkMain::RecalcLabourStages() {
  db::Query& sheet = *qryRGFTC;
  if (!sheet.Active()) return;
  std::optional<TProgressShown> progress;
  progress.emplace(sheet.RecordCount(), QStringLiteral("数据处理中"));
  for (sheet.First(); !sheet.Eof(); sheet.Next()) {
    progress->Step();
    if (RowInt(sheet, "IsType") != 1) continue;
    RecalcRGFTCRow(QStringLiteral("ZBSL"));
    if (sheet.State() != db::DataSetState::Browse) sheet.Post();
    RollUpRGFTC();
  }
  sheet.First();
}

void TfmFinishWorkMain::ImportMaterialColumn(const QString& field) {
  if (!qryCLTC->Active()) return;
  LabelSheetFields(*qryCLTC);
  ClassImportForm()->Option->RunByTemplateStage(qryCLTC, QStringLiteral("MobanGUID"),
                                                qryChildTreeC->FieldByName(QStringLiteral("MouldGUID")).AsString(),
                                                kMaterialKeys, {field}, QStringLiteral("MobanGUID"),
                                                [this, field](db::DataSet&) { RecalcMaterialStages(field); });
}

void TfmFinishWorkMain::RecalcMaterialStages(const QString& field) {
  db::Query& sheet = *qryCLTC;
  if (!sheet.Active()) return;
  std::optional<TProgressShown> progress;
  progress.emplace(sheet.RecordCount() + 3, QStringLiteral("数据处理中"));
  {
    // The class's material figures once, over all its stages.
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    sheet.SetTag(1);
    progress::TDataSetRows rows(sheet);
    settlement::PostAdjustTotal(SelfData.CLFTC, settlement::RecalcMaterialField(rows, field) + unshownMaterialDifference_);
    SelfData.CLFTCQF.SaveState = 0;
  }
  progress->Step(sheet.RecordCount() + 1);
}

// Messages 2070-2072: the material rows take the workbook's values and hand them to their stages.
void TfmFinishWorkMain::ImportMaterialSheetEdits(const QString& field) {
  db::Query& sheet = *qryCLTC;
  if (!sheet.Active()) return;
  LabelSheetFields(sheet);
  if (!ImportExcelEdit(sheet)) return;
  std::vector<db::FieldDef> defs;
  for (const char* name : {"GUIDA", "DataID"}) defs.push_back(sheet.FieldByName(QLatin1String(name)).Def());
  defs.push_back(sheet.FieldByName(field).Def());
  const std::unique_ptr<db::MemTable> materials = CreateMemTableFromFields(defs);
  {
    const db::ControlsDisabled off(sheet);
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
      if (RowInt(sheet, "IsDel") < 0) continue;
      const QString dataID = sheet.FieldByName(QStringLiteral("DataID")).AsString();
      if (RowInt(sheet, "IsType") == 0) {
        materials->Append();
        materials->FieldByName(QStringLiteral("GUIDA")).SetValue(sheet.FieldByName(QStringLiteral("GUIDA")).Value());
        materials->FieldByName(QStringLiteral("DataID")).SetAsString(dataID);
        // The value as one typed: a quantity by the quantity format, a price by the price format.
        const QString value = sheet.FieldByName(field).AsString();
        materials->FieldByName(field).SetAsFloat(field == QLatin1String("ZBSL") ? StrRoundByFormat1(value)
                                                                                : StrRoundByFormat2(value));
        materials->Post();
        continue;
      }
      if (!materials->Locate(QStringLiteral("DataID"), sheet.FieldByName(QStringLiteral("Parent")).AsString())) continue;
      sheet.Edit();
      sheet.FieldByName(field).SetValue(materials->FieldByName(field).Value());
      sheet.Post();
    }
  }
  // A price brought in moves the settlement prices as a typed one does; the quantity rule below
  // only recomputes the differences from them.
  if (field != QLatin1String("ZBSL")) RecalcMaterialStages(field);
  RecalcAllCLTCStages();
}
