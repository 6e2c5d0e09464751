// The two adjustments of the settlement window: the labour rows that follow the itemised works, the
// labour and material stage rows with their sums, the stage templates of a labour row, the fee
// tables' rules, and the material quantities that follow the resource summary.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uHint.h"
#include "platform/widgets/TreeList.h"
#include "app/shell/uMainState.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QSet>
#include <cmath>

using namespace settlement;
using namespace settlement::fields;
using progress::InProjectTransaction;
using progress::TPreparedStatement;

namespace {

// Column names are matched without regard to case.
bool Is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// qryCLTCJSGSSetText compares the chosen method with this text exactly, so it must stay identical
// to the choice offered; any difference would stop the recalculation for that method.
const QString kRiskBandMethod = QStringLiteral("按风险系数计算");

// Pairs BeginChange with EndChange on every way out of a setter, early returns and exceptions
// included.
struct TUndoScope {
  explicit TUndoScope(TUndo& undo) : undo_(undo) { undo_.BeginChange(); }
  ~TUndoScope() { undo_.EndChange(); }
  TUndo& undo_;
};

// Holds a flag up for the length of a scope. The end sets it to false, not to its former value, so
// a caller tests the flag first and never nests two on the same one.
class TFlag {
 public:
  explicit TFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlag() { flag_ = false; }

 private:
  bool& flag_;
};

// The dataset is put into edit mode before the field is assigned.
void StoreNumber(db::Field& field, double value) {
  field.Owner()->Edit();
  SetNumber(field, value);
}

// The live rows of a sheet, which is left showing them.
void ShowLiveRows(db::DataSet& sheet, const QString& filter) {
  sheet.SetFilter(filter);
  sheet.SetFiltered(true);
}

// Back to the row the work started on, with the sheet showing its live rows, however it ends.
class TLiveRowsAfter {
 public:
  // The bookmark is taken on construction, so the guard has to be created before the caller moves
  // to another row or drops the filter.
  TLiveRowsAfter(db::DataSet& sheet, const QString& filter) : sheet_(sheet), filter_(filter), at_(sheet.GetBookmark()) {}
  // The order counts: the pending edit is settled first, then the filter returns, and the bookmark
  // comes last because the row may be gone from the filtered view. Exceptions are swallowed, since
  // one leaving a destructor would end the program.
  ~TLiveRowsAfter() {
    try {
      sheet_.CheckBrowseMode();
      ShowLiveRows(sheet_, filter_);
      if (at_ && sheet_.BookmarkValid(at_)) sheet_.GotoBookmark(at_);
    } catch (...) {
    }
  }

 private:
  db::DataSet& sheet_;
  QString filter_;
  db::Bookmark at_;
};

// Reports the failure and returns normally, so the callers can still reread their sheets
// afterwards.
void ReportAdjustFailure(const QString& routine, const std::exception& e) {
  WriteLog(routine, ErrorText(e));
  ShowMessageBox(ErrorMessage(routine, e), 3);
}

}  // namespace

// ---- the labour rows of a bill item --------------------------------------------------------------

TSelfData TfmFinishWorkMain::LabourNodeContext(const QString& labourUnitRow) const {
  // Builds the context of a labour unit from the database, so it also serves units that the window
  // isn't showing. The contract comes from the members ContractRootKey and ContractKey, which must
  // be right at the time of the call.
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDB = ContractRootKey;
  context.HTGUID = ContractKey;
  context.NavBarTreeGUIDA = dmData()
                                .ConJS
                                .ScalarValue(QStringLiteral("Select GUIDA From FinishWork_Tree Where GUIDB = :r And "
                                                            "IsType = 4 And IsDel >= 0 Order By SID Limit 1"),
                                             {{QStringLiteral("r"), ContractRootKey}})
                                .toString();
  const std::vector<QVariantList> unit =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, GUIDC From FinishWork_ChildTree Where GUIDA = :a"))
          .Rows({{QStringLiteral("a"), labourUnitRow}});
  // When the unit row isn't found, the three tree keys stay as InitSelfData left them.
  if (!unit.empty()) {
    context.TreeGUIDA = unit.front().value(0).toString();
    context.TreeGUIDB = unit.front().value(1).toString();
    context.TreeGUIDC = unit.front().value(2).toString();
  }
  return context;
}

// Does nothing unless the open sheet belongs to the given unit, so callers may pass a unit that
// isn't on show. The current row's key is noted first because opening the sheet again loses the
// position.
void TfmFinishWorkMain::RereadLabourSheet(const QString& labourUnitRow) {
  if (!qryRGFTC->Active() || SelfData.RGFTC.TreeGUIDA != labourUnitRow) return;
  const QString at = qryRGFTC->IsEmpty() ? QString() : T(*qryRGFTC, "GUIDA");
  OpenSheet(qryRGFTC, qryRGFTC->SQL(), qryRGFTC->GetParams(), QStringLiteral("FinishWork_RGFTC"));
  if (!at.isEmpty() && HasRows(*qryRGFTC)) qryRGFTC->Locate(QStringLiteral("GUIDA"), at);
}

void TfmFinishWorkMain::SyncRGFTCFromFBFX(db::DataSet& rows) {
  if (!HasRows(rows) || I(rows, "ProID") != 1) return;
  // The figures are copied out of the current row, so a deferred entry stays right after the
  // caller has moved on to other rows.
  const TLabourFigures figures{T(rows, "GUIDC"), F(rows, "JSGCL"), F(rows, "JSDERGFHJ")};
  // A bulk pass writes the labour rows of all its items at its end, in one go.
  if (deferResum_ > 0)
    deferredLabour_ << figures;
  else
    SyncRGFTCRows({figures});
}

// Works in three steps: find the labour rows whose figures differ from their items, post the sheet
// that shows them, then write rows, stages and unit totals in one transaction. The writing
// bypasses the open sheet, which is why that sheet is saved before and read again after.
void TfmFinishWorkMain::SyncRGFTCRows(const QList<TLabourFigures>& items) {
  if (items.isEmpty()) return;
  // A single item narrows both queries to itself. For several items the contract's rows are read
  // once and matched in memory, which avoids a query for each item.
  const bool one = items.size() == 1;
  struct TLabourRow {
    QVariant sid;
    QString unitRow, dataID;
    TLabourFigures figures;
  };
  // The first labour row of each item, with the item's last figures where they differ from it.
  QHash<QString, TLabourFigures> latest;
  for (const TLabourFigures& f : items) latest.insert(f.item, f);
  std::vector<TLabourRow> changed;
  try {
    db::Params params{{QStringLiteral("c"), ContractKey}};
    if (one) params.push_back({QStringLiteral("g"), items.front().item});
    QSet<QString> seen;
    for (const QVariantList& row :
         TPreparedStatement(QStringLiteral("Select SID, GUIDB, DataID, JSGCL, JSDERGFHJ, GUIDC From FinishWork_RGFTC Where "
                                           "GUIDE = :c And IsType = 0 And IsDel >= 0%1 Order By SID")
                                .arg(one ? QStringLiteral(" And GUIDC = :g") : QString()))
             .Rows(params)) {
      const QString item = row.value(5).toString();
      const auto f = latest.constFind(item);
      if (f == latest.cend() || seen.contains(item)) continue;
      // Noted before the figures are compared, so that an unchanged first row also keeps later
      // rows of the same item out.
      seen.insert(item);
      // A row that agrees in both figures is dropped here. If all do, the method ends before any
      // sheet is saved or read again.
      if (row.value(3).toDouble() == f->settled && row.value(4).toDouble() == f->labour) continue;
      changed.push_back({row.value(0), row.value(1).toString(), row.value(2).toString(), *f});
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("SyncRGFTCFromFBFX"), ErrorText(e));
    return;
  }
  if (changed.empty()) return;
  QStringList units;
  // Each unit is listed once, because its total is worked out once after all of its rows are
  // written.
  for (const TLabourRow& r : changed)
    if (!units.contains(r.unitRow)) units << r.unitRow;
  // The labour sheet of a unit that shows these rows: its edits go in first, and it is read again after.
  const QString shownUnit = qryRGFTC->Active() && units.contains(SelfData.RGFTC.TreeGUIDA) ? SelfData.RGFTC.TreeGUIDA : QString();
  // A refused save stops the whole pass; otherwise the rereading at the end would discard the
  // user's pending edits.
  if (!shownUnit.isEmpty() && !ZCSaveData(qryRGFTC, QStringLiteral("FinishWork_RGFTC"))) return;
  try {
    InProjectTransaction([&] {
      // Both statements are prepared once, outside the loops, and run again with new values for
      // each row.
      TPreparedStatement stageUpdate(QStringLiteral("Update FinishWork_RGFTC Set JSDERGFHJ = ?, JSGCL = ?, JCHJ = ?, ZBXS = ?, "
                                                    "TZDERGFHJ = ? Where SID = ?"));
      // The labour row takes the sums of its stages in JCHJ and ZBXS. Its own TZDERGFHJ is set to
      // 0, as that figure is kept on each stage.
      TPreparedStatement labourUpdate(QStringLiteral("Update FinishWork_RGFTC Set JSDERGFHJ = ?, JSDERGFHJ_Label = ?, JSGCL = ?, "
                                                     "JSGCL_Label = ?, JCHJ = ?, ZBXS = ?, TZDERGFHJ = 0 Where SID = ?"));
      const QStringList fields = {"JSGCL", "JSDERGFHJ", "ZBSL", "ZBXS", "RGFXS_JQ", "RGFXS_TZQ", "TZDERGFHJ", "JCHJ"};
      for (const QString& unitRow : units) {
        // The stage rows of the unit by the labour row they belong to.
        db::Params params{{QStringLiteral("b"), unitRow}};
        // With one item there is exactly one changed row, since the search above lets a single row
        // per item through, so front() is the right parent.
        if (one) params.push_back({QStringLiteral("p"), changed.front().dataID});
        // One query per unit fills this map, so the loop over labour rows needs no further reads
        // to find their stages.
        QHash<QString, std::vector<QVariantList>> stagesOf;
        for (QVariantList& stage :
             TPreparedStatement(QStringLiteral("Select SID, ZBSL, RGFXS_JQ, RGFXS_TZQ, Parent From FinishWork_RGFTC Where "
                                               "IsDel >= 0 And GUIDB = :b%1 Order By SID")
                                    .arg(one ? QStringLiteral(" And Parent = :p") : QString()))
                 .Rows(params))
          stagesOf[stage.value(4).toString()].push_back(std::move(stage));
        for (const TLabourRow& r : changed) {
          if (r.unitRow != unitRow) continue;
          const double settled = r.figures.settled, labour = r.figures.labour;
          // Two stages with JCHJ 120 and 80 and ZBXS 0.4 and 0.6 bring the sums to 200 and 1. A
          // row without stages keeps 0 in both, and those zeros are stored.
          double shares = 0, differences = 0;
          for (const QVariantList& stage : stagesOf.value(r.dataID)) {
            calc::MemRow figures(fields);
            figures.Put(QStringLiteral("JSGCL"), settled);
            figures.Put(QStringLiteral("JSDERGFHJ"), labour);
            figures.Put(QStringLiteral("ZBSL"), stage.value(1).toDouble());
            figures.Put(QStringLiteral("RGFXS_JQ"), stage.value(2).toDouble());
            figures.Put(QStringLiteral("RGFXS_TZQ"), stage.value(3).toDouble());
            // The stage is calculated in memory as if ZBSL had just been entered, by the same
            // routine that serves an edit in the sheet.
            CalcFinishRGFTCRow(figures, QStringLiteral("ZBSL"));
            shares += figures.Float(QStringLiteral("ZBXS"));
            differences += figures.Float(QStringLiteral("JCHJ"));
            stageUpdate.Run({labour, settled, figures.Float(QStringLiteral("JCHJ")), figures.Float(QStringLiteral("ZBXS")),
                             figures.Float(QStringLiteral("TZDERGFHJ")), stage.value(0)});
          }
          labourUpdate.Run({labour, labour, settled, settled, M(differences), R(shares), r.sid});
        }
        // This follows the updates of the unit because the total is summed from the rows they have
        // just written.
        TSelfData context = LabourNodeContext(unitRow);
        // Restricted to IsType 0, the labour rows. They already hold the sums of their stages, so
        // adding the stage rows would count each difference twice.
        context.JSMoney = dmData()
                              .ConJS
                              .ScalarValue(QStringLiteral("Select IfNull(Sum(JCHJ), 0) From FinishWork_RGFTC Where "
                                                          "GUIDB = :b And IsType = 0 And IsDel >= 0"),
                                           {{QStringLiteral("b"), unitRow}})
                              .toDouble();
        context.UpdateA = NowStamp();
        // Without a value list the rows are still stored, but the unit's total is not passed on.
        if (TGSListValue* vars = GSListValue()) vars->SetFinishTCHJ(context);
      }
    });
  } catch (const std::exception& e) {
    // The sheet is read again after a failure too, so it shows what the table holds, and the
    // members below keep their values.
    ReportAdjustFailure(QStringLiteral("SyncRGFTCFromFBFX"), e);
    if (!shownUnit.isEmpty()) RereadLabourSheet(shownUnit);
    return;
  }
  // Reached just when the transaction has ended without an exception, so a failed pass doesn't
  // announce changed labour rows.
  SelfData.RGFTCQF.SaveState = 0;
  LabourFeesPending = true;
  LabourRowsSynced = true;
  if (!shownUnit.isEmpty()) RereadLabourSheet(shownUnit);
}

// Runs the work between a save and a rereading of the fee details, then brings the contract's
// ledger line up to date. Work that rewrites fee details should go through here, or the open
// dataset would keep showing old rows.
void TfmFinishWorkMain::WithFeeDetailsSaved(const std::function<void()>& work) {
  // The fee details are written beside their dataset: its edits go in first, it is read again after.
  const bool open = qryFYMXCK->Active();
  // A refused save ends here: the work doesn't run and the ledger line stays untouched. The caller
  // gets no sign of it.
  if (open && !ZCSaveData(qryFYMXCK, QStringLiteral("FinishWork_FYMX"))) return;
  const QString at = open && !qryFYMXCK->IsEmpty() ? T(*qryFYMXCK, "GUIDA") : QString();
  // A destructor does the rereading, so it also happens when the work throws. In the normal course
  // it runs last, after the ledger line is stored.
  struct TReread {
    TfmFinishWorkMain& w;
    bool open;
    QString at;
    ~TReread() {
      if (!open) return;
      w.OpenSheet(w.qryFYMXCK, w.qryFYMXCK->SQL(), w.qryFYMXCK->GetParams(), QStringLiteral("FinishWork_FYMX"));
      if (!at.isEmpty() && HasRows(*w.qryFYMXCK)) w.qryFYMXCK->Locate(QStringLiteral("GUIDA"), at);
    }
  } reread{*this, open, at};
  work();
  // The fee details' total is the contract's settled amount in the ledger.
  TSelfData context;
  context.NavBarTreeGUIDB = ContractRootKey;
  context.HTGUID = ContractKey;
  // The work is finished by now, so a failure of the ledger line is reported by itself and doesn't
  // undo what the work stored.
  try {
    StoreFinishSettledLine(context);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("StoreFinishSettledLine"), ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("合同台账"), e), 3);
  }
}

// Recalculates the labour fees of the unit that matches a tree row, under a root that may differ
// from the one the window has open.
void TfmFinishWorkMain::RecalcRGFTCFees(const QString& root, const QString& treeRow) {
  // LabourNodeContext reads the root from the member, so the member is swapped for the lookup and
  // put back right after it. The catch in between logs a failed lookup instead of leaving with the
  // wrong root in place.
  const QString savedRoot = ContractRootKey;
  ContractRootKey = root;
  QString unitRow;
  TSelfData context;
  try {
    // The tree row and the labour unit are linked by a shared GUIDC. The join to the navigation
    // node limits the match to a live type 4 node under the given root, and the lowest SID wins if
    // several fit.
    unitRow = dmData()
                  .ConJS
                  .ScalarValue(QStringLiteral("Select l.GUIDA From FinishWork_ChildTree l Join FinishWork_ChildTree t On "
                                              "t.GUIDA = :t And l.GUIDC = t.GUIDC Join FinishWork_Tree n On n.GUIDA = "
                                              "l.GUIDB And n.IsType = 4 And n.GUIDB = :r And n.IsDel >= 0 Where l.IsType = "
                                              "4 And l.IsDel >= 0 Order By l.SID Limit 1"),
                               {{QStringLiteral("t"), treeRow}, {QStringLiteral("r"), root}})
                  .toString();
    if (!unitRow.isEmpty()) context = LabourNodeContext(unitRow);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("RecalcRGFTCFees"), ErrorText(e));
  }
  ContractRootKey = savedRoot;
  // Without a labour unit there is nothing to recalculate. A lookup query that failed ends here as
  // well.
  if (unitRow.isEmpty()) return;
  const bool sheetShown = qryRGFTC->Active() && SelfData.RGFTC.TreeGUIDA == unitRow;
  const bool feesShown = qryRGFTCQF->Active() && SelfData.RGFTCQF.TreeGUIDA == unitRow;
  // The recalculation reads the table and not the open sheets, so edits still pending in either
  // sheet have to be stored first.
  if (sheetShown && !ZCSaveData(qryRGFTC, QStringLiteral("FinishWork_RGFTC"))) return;
  if (feesShown && !ZCSaveData(qryRGFTCQF, QStringLiteral("FinishWork_TCQFB"))) return;
  WithFeeDetailsSaved([&] {
    try {
      InProjectTransaction([&] {
        auto labourRows = calc::OpenProjectRows(
            QStringLiteral("Select * From FinishWork_RGFTC Where GUIDB = :b And IsDel >= 0 Order By SID"),
            {{QStringLiteral("b"), unitRow}});
        labourRows->SetUpdateTable(QStringLiteral("FinishWork_RGFTC"));
        RollUpFinishRGFTC(*labourRows, context);
        // The filter comes off before saving, so that rows it would hide are within reach of
        // SaveRows.
        labourRows->SetFiltered(false);
        calc::SaveRows(*labourRows);
      });
    } catch (const std::exception& e) {
      // Caught inside the work, so WithFeeDetailsSaved still stores the ledger line and the sheets
      // below are still read again.
      ReportAdjustFailure(QStringLiteral("RecalcRGFTCFees"), e);
    }
  });
  if (sheetShown) RereadLabourSheet(unitRow);
  if (feesShown) LoadRGFTCQF();
}

// ---- the material rows that follow the resource summary ------------------------------------------

void TfmFinishWorkMain::WithMaterialSheetsSaved(const std::function<void()>& work) {
  // A sheet that isn't open is passed over. A refused save ends the method before the work, and
  // before the second sheet if it was the first that refused.
  for (const auto& [sheet, table] : {std::pair{qryCLTC, "FinishWork_CLTC"}, std::pair{qryCLTCQF, "FinishWork_TCQFB"}})
    if (sheet->Active() && !ZCSaveData(sheet, QLatin1String(table))) return;
  WithFeeDetailsSaved([&] {
    try {
      // The transaction covers the work alone: the sheets and fee details are saved before it
      // starts, and the ledger line is stored after it ends.
      InProjectTransaction(work);
    } catch (const std::exception& e) {
      ReportAdjustFailure(QStringLiteral("SyncCLTCFromGLJHZ"), e);
    }
  });
  // The open sheets are loaded again whether or not the work succeeded, so they show the stored
  // rows in both cases.
  if (qryCLTC->Active()) LoadCLTC();
  if (qryCLTCQF->Active()) LoadCLTCQF();
}

// Describes the contract as a whole; unlike LabourNodeContext it sets no keys of a tree node.
TSelfData TfmFinishWorkMain::MaterialContext() const {
  TSelfData context;
  InitSelfData(context);
  context.NavBarTreeGUIDB = ContractRootKey;
  context.HTGUID = ContractKey;
  return context;
}

void TfmFinishWorkMain::SyncCLTCFromGLJHZ() {
  // No key list is passed, so the pass isn't narrowed to certain materials as it is in
  // SyncCLTCRows.
  WithMaterialSheetsSaved([this] { SyncFinishCLTCQuantities(MaterialContext()); });
}

void TfmFinishWorkMain::SyncCLTCRows(const QList<TMaterialKey>& materials, const TSelfData& context) {
  QStringList keys;
  // A material is identified by name, specification and unit together, so two entries that differ
  // in the unit alone count as different materials.
  for (const TMaterialKey& m : materials) keys << FinishMaterialKey(m.Name, m.GGXH, m.Unit);
  TSelfData contract = context;
  // The caller's context may lack the contract key; the window's own contract then stands in. The
  // change is made on a copy, so the caller's context is unaffected.
  if (contract.HTGUID.isEmpty()) contract.HTGUID = ContractKey;
  WithMaterialSheetsSaved([&] { SyncFinishCLTCQuantities(contract, &keys); });
}

void TfmFinishWorkMain::RecalcCLTCFees() {
  if (ChangedClasses.isEmpty()) return;
  // The work gets a pointer to this copy, so its list of classes stays fixed while sheets are
  // saved around it.
  const QStringList classes = ChangedClasses;
  WithMaterialSheetsSaved([&] { RollUpFinishCLTCFees(MaterialContext(), &classes); });
}

// ---- labour stage rows ---------------------------------------------------------------------------

void TfmFinishWorkMain::RecalcRGFTCRow(const QString& field) {
  // The field name tells the calculation which column was entered. The row is left in edit mode,
  // and the roll-up that normally follows settles it through CheckBrowseMode.
  db::Query& sheet = *qryRGFTC;
  if (!HasRows(sheet)) return;
  sheet.Edit();
  CalcFinishRGFTCRow(sheet, field);
}

void TfmFinishWorkMain::RollUpRGFTC() {
  db::Query& sheet = *qryRGFTC;
  if (!HasRows(sheet)) return;
  // Declared before the row guard and so destroyed after it: the controls wake up once the filter
  // and the row are back, and the display doesn't jump.
  db::ControlsDisabled quiet(sheet);
  TLiveRowsAfter back(sheet, QStringLiteral(" IsDel>=0"));
  sheet.CheckBrowseMode();
  // Read while the edited row is still current, because dropping the filter on the next line may
  // change which row that is.
  const QString key = T(sheet, "Parent");
  sheet.SetFiltered(false);
  progress::TDataSetRows rows(sheet);
  SumLabourStages(rows, key);
  PostAdjustTotal(SelfData.RGFTC, LabourAdjustTotal(rows));
  SelfData.RGFTCQF.SaveState = 0;
}

void TfmFinishWorkMain::RecalcAllRGFTCStages(bool byRatio) {
  db::Query& sheet = *qryRGFTC;
  if (!HasRows(sheet)) return;
  {
    db::ControlsDisabled quiet(sheet);
    sheet.CheckBrowseMode();
    progress::TDataSetRows rows(sheet);
    settlement::RecalcLabourStages(rows, byRatio);
    sheet.First();
  }
  RollUpRGFTC();
}

void TfmFinishWorkMain::editRepComboBoxIsRGFTCMBPropertiesCloseUp(const QString& text) {
  // Armed on every close of the list, so that the text change that follows is accepted by
  // qryRGFTCMouldSetText. Choosing the template the row already has arms it without rebuilding the
  // stages.
  RGFTCTemplateArmed = true;
  if (HasRows(*qryRGFTC) && text != T(*qryRGFTC, "Mould")) ApplyRGFTCTemplate(text);
}

// Replaces the stages of the current labour row with those of a named template. Old stages are
// marked deleted, new ones are written under keys derived from row and stage, and the labour row
// itself is updated last. An unknown name changes nothing.
void TfmFinishWorkMain::ApplyRGFTCTemplate(const QString& name) {
  db::Query& sheet = *qryRGFTC;
  if (!HasRows(sheet)) return;
  TLabourTemplate found;
  try {
    if (!FindLabourTemplate(name, found)) return;
  } catch (const std::exception& e) {
    ReportAdjustFailure(QStringLiteral("ApplyRGFTCTemplate"), e);
    return;
  }
  sheet.CheckBrowseMode();
  // Everything needed from the labour row is copied now, because the loops below move the sheet to
  // other rows.
  TLabourItem item{T(sheet, "GUIDA"), T(sheet, "DataID"), QString(), T(sheet, "GUIDC"), T(sheet, "GUIDD"),
                   T(sheet, "GUIDE"), F(sheet, "JSGCL"), F(sheet, "JSDERGFHJ"), F(sheet, "DERGFHJ")};
  item.unitRow = HasRows(*qryChildTreeB) ? T(*qryChildTreeB, "GUIDA") : T(sheet, "GUIDB");
  int children = I(sheet, "SonCount");
  db::ControlsDisabled quiet(sheet);
  TLiveRowsAfter back(sheet, QStringLiteral(" IsDel >=0 "));
  // With the live filter on, a row marked deleted would drop out of view and shift the row numbers
  // in the middle of the loop below.
  sheet.SetFiltered(false);
  // The row's former stages go.
  const int parentField = sheet.FieldIndex(QStringLiteral("Parent"));
  for (int row = 0; row < sheet.RecordCount(); ++row) {
    // Rows are tested by number without moving the sheet; just those that match are made current
    // and changed.
    if (RowT(sheet, row, parentField) != item.dataID) continue;
    GoTo(sheet, row);
    SetI(sheet, "IsDel", -1);
    sheet.Post();
  }
  for (const TLabourStage& stage : found.stages) {
    const QString key = LabourStageKey(item, stage);
    // As the filter is off, this also finds a stage marked deleted a moment ago. It is filled
    // again in place, which avoids a second row under the same key.
    if (sheet.Locate(QStringLiteral("GUIDA"), key)) {
      sheet.Edit();
    } else {
      // A stage row that went earlier is still stored under the key.
      ExecProjectSQLEx(QStringLiteral("Delete From FinishWork_RGFTC Where GUIDA = :k And IsDel < 0"),
                       {{QStringLiteral("k"), key}});
      sheet.Append();
    }
    calc::DataSetRow row(sheet);
    FillLabourStageRow(row, item, stage);
    sheet.Post();
    ++children;
  }
  if (!found.stages.empty()) RollUpRGFTC();
  // The roll-up has put the live filter back, so it is dropped once more before the labour row is
  // looked up.
  sheet.SetFiltered(false);
  if (!sheet.Locate(QStringLiteral("DataID"), item.dataID)) return;
  SetT(sheet, "MoBanGUID", found.key);
  SetT(sheet, "MoBanSonGUID", found.key);
  SetT(sheet, "Mould", name);
  // This comes after the roll-up, so the labour row ends with 0 in these four columns whatever the
  // sums put there.
  for (const char* column : {"ZBSL", "ZBXS", "TZDERGFHJ", "JCHJ"}) SetF(sheet, column, 0);
  SetI(sheet, "SonCount", children);
  sheet.Post();
}

// ---- labour field rules --------------------------------------------------------------------------

void TfmFinishWorkMain::LabourFigureSetText(db::Field& field, double value) {
  // The undo scope spans the whole chain of storing the figure, recalculating the row and rolling
  // up the sums, so one entry counts as one change.
  TUndoScope undo(FUndo);
  if (!HasRows(*qryRGFTC)) return;
  StoreNumber(field, value);
  RecalcRGFTCRow(field.FieldName());
  RollUpRGFTC();
}

void TfmFinishWorkMain::qryRGFTCRGFXS_JQSetText(db::Field& field, const QString& text) {
  // The text is rounded before it is stored, so the recalculation starts from the same figure that
  // the cell holds. The number of the rounding format differs from column to column.
  LabourFigureSetText(field, RoundByFormat4(TypedNumber(text)));
}
void TfmFinishWorkMain::qryRGFTCTZDERGFHJSetText(db::Field& field, const QString& text) {
  LabourFigureSetText(field, RoundByFormat3(TypedNumber(text)));
}
void TfmFinishWorkMain::qryRGFTCZBSLSetText(db::Field& field, const QString& text) {
  LabourFigureSetText(field, RoundByFormat1(TypedNumber(text)));
}

void TfmFinishWorkMain::qryRGFTCMouldSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  // Only a choice from the drop-down reaches the row.
  if (!RGFTCTemplateArmed) return;
  // Lowered at once, so one choice from the list lets exactly one text through.
  RGFTCTemplateArmed = false;
  field.Owner()->Edit();
  field.SetAsString(text);
  RollUpRGFTC();
}

void TfmFinishWorkMain::AdjustFeeSetText(db::Field& field, const QString& text, bool labour) {
  // Labour and material have separate flags, so a calculation in one fee table doesn't block an
  // entry in the other.
  bool& busy = labour ? LabourFeeBusy : MaterialFeeBusy;
  // The calculation below writes to the same fee table; a setter called again while it runs
  // returns here instead of starting another round.
  if (busy) return;
  TFlag running(busy);
  db::Query& fees = labour ? *qryRGFTCQF : *qryCLTCQF;
  field.Owner()->Edit();
  // Tax is the one column read as a number and rounded. Other columns keep the text just as typed.
  if (Is(field.FieldName(), "Tax"))
    SetNumber(field, RoundByFormat4(TypedNumber(text)));
  else
    field.SetAsString(text);
  CalcAdjustFees(fees, labour ? SelfData.RGFTC : SelfData.CLFTCQF);
  // The summary follows the calculation because it draws on the fee rows that were just worked
  // out.
  if (labour)
    SummariseLabourFees();
  else
    SummariseMaterialFees();
}

void TfmFinishWorkMain::qryRGFTCQFJSJCSetText(db::Field& field, const QString& text) { AdjustFeeSetText(field, text, true); }
void TfmFinishWorkMain::qryRGFTCQFTaxSetText(db::Field& field, const QString& text) { AdjustFeeSetText(field, text, true); }
void TfmFinishWorkMain::qryCLTCQFJSJCSetText(db::Field& field, const QString& text) { AdjustFeeSetText(field, text, false); }
void TfmFinishWorkMain::qryCLTCQFTaxSetText(db::Field& field, const QString& text) { AdjustFeeSetText(field, text, false); }

void TfmFinishWorkMain::CalcAdjustFees(db::Query& fees, const TSelfData& context) {
  TGSListValue* vars = GSListValue();
  if (!vars || !HasRows(fees)) return;
  // The calculation may walk through the fee rows, so the user's row is marked beforehand and
  // restored if it still exists.
  const db::Bookmark at = fees.GetBookmark();
  const TFeeRowsResult result = vars->CalcFeeRows(context, fees);
  if (at && fees.BookmarkValid(at)) fees.GotoBookmark(at);
  // Shown after the position is back, so the user sees the message with the original row current.
  if (!result.Complete()) ShowMessageBox(result.Message(), 4);
}

// ---- material stage rows -------------------------------------------------------------------------

void TfmFinishWorkMain::RecalcCLTCRow(const QString& field) {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  // The tag is set by both routines that recalculate material rows, but not by RollUpCLTC, which
  // just sums them.
  sheet.SetTag(1);
  sheet.Edit();
  CalcFinishCLTCRow(sheet, field);
}

// Sums the stages of the whole sheet in one pass and needs no parent key, in contrast to
// RollUpRGFTC.
void TfmFinishWorkMain::RollUpCLTC() {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  // Declared outside the block so that the total is passed on after the filter and the current row
  // have been restored.
  double total = 0;
  {
    db::ControlsDisabled quiet(sheet);
    TLiveRowsAfter back(sheet, QStringLiteral(" IsDel>=0"));
    sheet.CheckBrowseMode();
    sheet.SetFiltered(false);
    progress::TDataSetRows rows(sheet);
    total = settlement::RollUpMaterialStages(rows);
  }
  PostAdjustTotal(SelfData.CLFTC, total);
  SelfData.CLFTCQF.SaveState = 0;
}

void TfmFinishWorkMain::RecalcAllCLTCStages() {
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  double total = 0;
  {
    db::ControlsDisabled quiet(sheet);
    TLiveRowsAfter back(sheet, QStringLiteral(" IsDel>=0"));
    sheet.CheckBrowseMode();
    sheet.SetTag(1);
    sheet.SetFiltered(false);
    progress::TDataSetRows rows(sheet);
    // This returns the total along with recalculating the stages, so no separate roll-up follows
    // as it does for labour.
    total = settlement::RecalcMaterialStages(rows);
  }
  // Placed after the block, because the guard inside it ends by going back to the row the work
  // started on.
  sheet.First();
  PostAdjustTotal(SelfData.CLFTC, total);
  SelfData.CLFTCQF.SaveState = 0;
}

// ---- material field rules ------------------------------------------------------------------------

void TfmFinishWorkMain::MaterialFigureSetText(db::Field& field, double value, bool rollUp) {
  TUndoScope undo(FUndo);
  if (!HasRows(*qryCLTC)) return;
  StoreNumber(field, value);
  RecalcCLTCRow(field.FieldName());
  if (rollUp) RollUpCLTC();
}

void TfmFinishWorkMain::qryCLTCJPriceSetText(db::Field& field, const QString& text) {
  MaterialFigureSetText(field, RoundByFormat2(TypedNumber(text)), true);
}
void TfmFinishWorkMain::qryCLTCPrice_JSSetText(db::Field& field, const QString& text) {
  MaterialFigureSetText(field, RoundByFormat2(TypedNumber(text)), true);
}
void TfmFinishWorkMain::qryCLTCZBSLSetText(db::Field& field, const QString& text) {
  MaterialFigureSetText(field, RoundByFormat1(TypedNumber(text)), true);
}
void TfmFinishWorkMain::qryCLTCZBXSSetText(db::Field& field, const QString& text) {
  MaterialFigureSetText(field, RoundByFormat4(TypedNumber(text)), true);
}
void TfmFinishWorkMain::qryCLTCFXXSSetText(db::Field& field, const QString& text) {
  // The single material figure here that is stored without a roll-up.
  MaterialFigureSetText(field, RoundByFormat4(TypedNumber(text)), false);
}

// Handles two cases: on a stage the method applies to that row alone, on a material it is copied
// to each of its stages. Figures are recalculated just for the risk band method; any other choice
// is stored as text.
void TfmFinishWorkMain::qryCLTCJSGSSetText(db::Field& field, const QString& text) {
  TUndoScope undo(FUndo);
  db::Query& sheet = *qryCLTC;
  if (!HasRows(sheet)) return;
  field.Owner()->Edit();
  field.SetAsString(text);
  const bool byBand = text == kRiskBandMethod;
  if (I(sheet, "IsType") != 0) {
    if (byBand) {
      // The row is recalculated as if CGPrice had been entered, although it was the method that
      // changed.
      RecalcCLTCRow(QStringLiteral("CGPrice"));
      RollUpCLTC();
    }
    return;
  }
  // A material gives its stages its method.
  sheet.CheckBrowseMode();
  // RecNo counts from 1 and GoTo from 0, so record 3 is kept as 2 for the return at the end.
  const int material = sheet.RecNo() - 1;
  const QString dataID = T(sheet, "DataID");
  {
    db::ControlsDisabled quiet(sheet);
    const int parent = sheet.FieldIndex(QStringLiteral("Parent"));
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      if (RowT(sheet, row, parent) != dataID) continue;
      GoTo(sheet, row);
      SetT(sheet, "JSGS", text);
      if (byBand) {
        RecalcCLTCRow(QStringLiteral("CGPrice"));
        // The roll-up drops the filter but restores it and this row before it returns, so the row
        // numbers still hold for the next turn of the loop.
        RollUpCLTC();
      }
    }
  }
  GoTo(sheet, material);
}

void TfmFinishWorkMain::edtRepBtnCLTCHintClick() {
  if (!HasRows(*qryCLTC)) return;
  QWidget* edit = QApplication::focusWidget();
  // The hint is attached to the focused editor, or to the material tree when no widget has the
  // focus.
  ShowAdjustMethodHint(edit ? edit : static_cast<QWidget*>(TreeList_CLTZ), T(*qryCLTC, "JSGS"));
}
