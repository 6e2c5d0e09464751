// The loads of the period's pages and sheets: the fill that makes sure the rows exist, the sheet
// read with its stored display order, the context filled and handed to the fee-formula variables,
// and the expanded and focused rows restored.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/progress/uProgreBillRollUp.h"
#include "app/progress/uProgreFills.h"
#include "app/progress/uProgrePageRows.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreSheetSelects.h"
#include "app/progress/uProgreSheets.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetBookmark.h"
#include "app/tools/uDateText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTextTools.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// A field the dataset lacks, a closed dataset and an empty one all give an empty string, so keys
// and parameters can be built from it without further checks.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// Every row of the dataset, its filter off, its position and filter back afterwards.
void ForEachRow(db::DataSet& d, const std::function<void(db::DataSet&)>& visit) {
  if (!d.Active()) return;
  // Filter text, filter state and position are taken before anything is changed, because the walk
  // below disturbs the position and may drop the filter.
  const QString filter = d.Filter();
  const bool filtered = d.Filtered();
  db::ControlsDisabled off(d);
  // Zero stands for "no row to go back to". With a filter that hides every row the dataset counts
  // as empty here, so the position is not restored at the end.
  const db::Bookmark at = d.IsEmpty() ? 0 : d.GetBookmark();
  // The filter goes off before the walk, so rows hidden from the user are still visited; sums and
  // expanded keys therefore cover the whole sheet.
  if (filtered) d.SetFiltered(false);
  for (d.First(); !d.Eof(); d.Next()) visit(d);
  if (filtered) {
    d.SetFilter(filter);
    d.SetFiltered(true);
  }
  // Going back to the row comes last, after the filter is on again, so that neither the walk nor
  // the filter decides which row ends up current.
  if (at) d.GotoBookmark(at);
}

// The plain sums of the bill items (ProID 1) of a sheet.
progre::TMoneySet SumItems(db::DataSet& sheet, const std::function<bool(db::DataSet&)>& also = {}) {
  progre::TMoneySet sum;
  ForEachRow(sheet, [&](db::DataSet& row) {
    // Rows with any other ProID are skipped, since group rows carry the roll-up of their items and
    // would be counted twice. Two items of 100 and 50 under a group showing 150 give 150, not 300.
    // The optional test narrows the items further.
    if (row.FieldByName(QStringLiteral("ProID")).AsInteger() != 1 || (also && !also(row))) return;
    const progre::TMoneySet money = progre::ReadMoney(row);
    for (int i = 0; i < progre::kMoneyCount; ++i) sum.v[i] += money.v[i];
  });
  return sum;
}

// May be null; the loads check for that and then fill their context without handing it to the
// fee-formula variables.
TGSListValue* Vars() { return GSListValue(); }

// Finds the root row (ProID -1) of a unit's bill table, the lowest SID if there are several. The
// table name is pasted into the SQL because a name cannot be bound, so callers must pass a fixed
// table name; the unit is bound. With no root row the result is empty and the parent is left as it
// was.
QString RootDataID(const QString& table, const QString& unit, QString* parent = nullptr) {
  const std::vector<QVariantList> rows =
      TPreparedStatement(QStringLiteral("Select Parent, DataID From %1 Where ProID = -1 And GUIDE = :u Order By SID "
                                        "Limit 1")
                             .arg(table))
          .Rows({{QStringLiteral("u"), unit}});
  if (rows.empty()) return QString();
  if (parent) *parent = rows.front().value(0).toString();
  return rows.front().value(1).toString();
}

}  // namespace

// One parameter set shared by the item, measure, unit measure and labour selects, so the names
// must match those used in their SQL. The period is passed both as a number (p) and as text (pt).
// The node and unit come from the tree's current row, which has to exist: the loads check that
// first.
db::Params TProgreSheets::SheetParams(const db::DataSet& tree) const {
  return {{QStringLiteral("c"), ContractGUID},
          {QStringLiteral("p"), Period},
          {QStringLiteral("pt"), QString::number(Period)},
          {QStringLiteral("n"), Text(tree, "GUIDA")},
          {QStringLiteral("u"), Text(tree, "GUIDC")}};
}

bool TProgreSheets::OpenSheet(db::Query* sheet, const QString& sql, const db::Params& params, const QString& table) {
  return form_.OpenSQLData(sheet, sql, params, false, table);
}

void TProgreSheets::SetUpContext(TSelfData& context, const db::DataSet& tree) const {
  // The context starts blank so that no figure or key of the node shown before survives. Callers
  // must therefore put their DataID and money in after this call, not before it.
  context = TSelfData{};
  InitSelfData(context);
  const TNavRow nav = NavRow();
  context.NavBarTreeGUIDA = nav.GUIDA;
  context.NavBarTreeGUIDB = nav.GUIDB;
  context.TreeGUIDA = Text(tree, "GUIDA");
  context.TreeGUIDB = Text(tree, "GUIDB");
  context.TreeGUIDC = Text(tree, "GUIDC");
  context.Period = Period;
  context.HTGUID = ContractGUID;
}

// Has to run before the sheet is opened again, while the rows and the cursor of the earlier node
// are still there.
void TProgreSheets::StoreFocus(db::Query& sheet) { SaveFocusedRows(sheet.Name()); }

// The rows to show expanded: their stored state, or the one the sheet's queue wrote after they were
// read.
QStringList TProgreSheets::ExpandedKeys(db::DataSet& sheet, const QString& keyField, const TExpansionQueue& queue) {
  QStringList keys;
  // Looked up once, outside the walk; each field then reads the row the walk stands on. A sheet
  // without one of these columns passes an empty text to the queue.
  const db::Field* sid = sheet.FindField(QStringLiteral("SID"));
  const db::Field* guidc = sheet.FindField(QStringLiteral("GUIDC"));
  const db::Field* guidb = sheet.FindField(QStringLiteral("GUIDB"));
  const bool written = !queue.LastWritten().empty();
  ForEachRow(sheet, [&](db::DataSet& row) {
    // The loads read a sheet first and save its queue afterwards, so the IsExpanded just read can
    // be older than what the queue wrote. A row read with 0 for which the queue wrote 1 is shown
    // expanded.
    int state = written ? queue.WrittenState(sid ? sid->AsString() : QString(), guidc ? guidc->AsString() : QString(),
                                             guidb ? guidb->AsString() : QString())
                        : -1;
    // A negative state means the queue has nothing for this row, so the stored value decides.
    if (state < 0) state = int(row.FieldByName(QStringLiteral("IsExpanded")).AsInteger());
    if (state == 1) keys << row.FieldByName(keyField).AsString();
  });
  return keys;
}

// Puts a freshly read bill sheet back as the user left it: expanded rows first, then the focused
// one. The key field names the column the expanded rows are listed by, DataID for the items and
// GUIDC for both measure sheets.
void TProgreSheets::RestoreBillSheet(db::Query& sheet, const QString& keyField, const TExpansionQueue& queue) {
  if (!HasRows(sheet)) return;
  const QStringList expanded = ExpandedKeys(sheet, keyField, queue);
  if (ExpandRows) ExpandRows(sheet, keyField, expanded, false);
  // The bookmarks must be saved for the rows just read before GotoSavedBookmark below can find the
  // focused row by its GUIDC.
  ForEachRow(sheet, [](db::DataSet& row) { SaveCurrentBookmarkByFields(row, {QStringLiteral("GUIDC")}); });
  // The entry is looked up by the GUIDB and GUIDE of the current row, which is why an empty sheet
  // returned earlier.
  const QString focused = form_.GetConfig()->ReadValue(sheet.Name() + QStringLiteral("-Focused"),
                                                       Text(sheet, "GUIDB") + Text(sheet, "GUIDE"));
  // Without a stored focus, or when that row is no longer in the sheet, the first row becomes
  // current.
  if (focused.isEmpty() || !GotoSavedBookmark(sheet, {focused})) sheet.First();
}

// ---- in-contract sheets --------------------------------------------------------------------------

void TProgreSheets::LoadItems() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (Period <= 0 || !HasRows(tree)) return;
  const db::Params params = SheetParams(tree);
  // The fill comes before the select, so the rows it creates are already in what is read.
  FillItemSheet(ContractGUID, Text(tree, "GUIDA"), Text(tree, "GUIDC"), Period, kFillNode);
  // The selects and the expansion save below work on ItemTable, so the name belonging to this
  // contract has to be set before them.
  RememberItemTableName(ItemTableName(ContractGUID));
  StoreFocus(*qryHTNFBFX);
  OpenSheet(qryHTNFBFX, ItemSheetSelect(ItemTable), params, ItemTable);
  OpenSheet(qryJSQDFBFXCL, ItemMaterialSelect(ItemTable), params, QString());
  // Saved after the rows were read; RestoreBillSheet makes up for the older state in them by
  // asking the queue.
  SaveItemExpansion();
  TSelfData& context = SelfData.HTNFBFX;
  SetUpContext(context, tree);
  // Needs the context already set up, as SetUpContext would blank both the DataID and the Parent
  // filled here.
  context.DataID = RootDataID(QStringLiteral("CJZDWFBFX"), Text(tree, "GUIDC"), &context.Parent);
  if (HasRows(*qryHTNFBFX)) {
    progre::PutMoney(context, SumItems(*qryHTNFBFX));
    context.UpdateA = NowStamp();
    if (TGSListValue* vars = Vars()) vars->SetProgreFBFXGCF(context);
  }
  RestoreBillSheet(*qryHTNFBFX, QStringLiteral("DataID"), ItemQueue);
}

void TProgreSheets::LoadMeasures() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (Period <= 0 || !HasRows(tree)) return;
  const db::Params params = SheetParams(tree);
  FillMeasureSheet(ContractGUID, Text(tree, "GUIDA"), Text(tree, "GUIDC"), Period, kFillNode);
  StoreFocus(*qryHTNCSXM);
  OpenSheet(qryHTNCSXM, MeasureSheetSelect(), params, QStringLiteral("ProgreHTNCSXM"));
  OpenSheet(qryJSQDDJCSCL, MeasureMaterialSelect(), params, QString());
  SaveMeasureExpansion();
  // The lump-sum, unit-price and safety fee contexts all move to the new node together, even when
  // the sheet turns out empty.
  for (TSelfData* context : {&SelfData.HTNZJCSXM, &SelfData.HTNDJCSXM, &SelfData.HTNAQWMSGF})
    SetUpContext(*context, tree);
  SelfData.HTNZJCSXM.DataID = RootDataID(QStringLiteral("CJZDWZJCSXM"), Text(tree, "GUIDC"));
  SelfData.HTNDJCSXM.DataID = RootDataID(QStringLiteral("CJZDWDJCSXM"), Text(tree, "GUIDC"));
  db::Query& sheet = *qryHTNCSXM;
  if (HasRows(sheet)) {
    progre::PutMoney(SelfData.HTNZJCSXM, SumItems(sheet));
    // The safety fee is a part of the sum above, not an addition to it. With measures of 100 and
    // 40, the second one carrying this name, the first context gets 140 and this one 40.
    progre::PutMoney(SelfData.HTNAQWMSGF, SumItems(sheet, [](db::DataSet& row) {
                       return row.FieldByName(QStringLiteral("Name")).AsString().contains(QStringLiteral("安全文明施工"));
                     }));
    if (TGSListValue* vars = Vars()) {
      vars->SetProgreZJCSF(SelfData.HTNZJCSXM);
      vars->SetProgreAQWMSGF(SelfData.HTNAQWMSGF);
    }
    // The calculation columns start from the bill once; a closed period is only shown.
    if (!Closed()) {
      TSheetWalk walk(sheet);
      TDataSetRows rows(sheet);
      TakeBillCalculations(rows);
    }
  }
  RestoreBillSheet(sheet, QStringLiteral("GUIDC"), MeasureQueue);
}

void TProgreSheets::LoadUnitMeasures() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (Period <= 0 || !HasRows(tree)) return;
  // Has no fill and no expansion save of its own: it reads the same table as LoadMeasures and
  // shares its queue, so LoadMeasures has to run first, as it does in LoadUnitSheets.
  OpenSheet(qryHTNDJCS, UnitMeasureSheetSelect(), SheetParams(tree), QStringLiteral("ProgreHTNCSXM"));
  TSelfData& context = SelfData.HTNDJCSXM;
  // This blanks the context LoadMeasures had set up, so the root DataID is fetched again below
  // before the sums go in.
  SetUpContext(context, tree);
  context.DataID = RootDataID(QStringLiteral("CJZDWDJCSXM"), Text(tree, "GUIDC"));
  if (HasRows(*qryHTNDJCS)) {
    progre::PutMoney(context, SumItems(*qryHTNDJCS));
    if (TGSListValue* vars = Vars()) vars->SetProgreDJCSF(context);
  }
  RestoreBillSheet(*qryHTNDJCS, QStringLiteral("GUIDC"), MeasureQueue);
}

void TProgreSheets::LoadOtherItems() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (Period <= 0 || !HasRows(tree)) return;
  const QString node = Text(tree, "GUIDA");
  StoreFocus(*qryHTNQTXM);
  OpenSheet(qryHTNQTXM, QStringLiteral("Select * From ProgreHTNQTXM Where GUIDB = :n Order By SID"),
            {{QStringLiteral("n"), node}}, QStringLiteral("ProgreHTNQTXM"));
  SaveOtherItemExpansion();
  // The contexts are blanked before the category hook runs, so whatever it puts into them is kept.
  for (TSelfData* context : {&SelfData.HTNQTXM, &SelfData.HTNZLJE, &SelfData.HTNZYGCZJG, &SelfData.HTNJRG,
                             &SelfData.HTNZCBFWF, &SelfData.HTNQZSP, &SelfData.HTNQT})
    SetUpContext(*context, tree);
  db::Query& sheet = *qryHTNQTXM;
  if (HasRows(sheet)) {
    sheet.First();
    if (Hooks.SumOtherItemCategories) Hooks.SumOtherItemCategories();
    if (ExpandRows) ExpandRows(sheet, QStringLiteral("GUIDC"), ExpandedKeys(sheet, QStringLiteral("GUIDC"), OtherQueue), false);
    const QString focused =
        form_.GetConfig()->ReadValue(QStringLiteral("qryHTNQTXM-Focused"), node + ContractGUID);
    // Unlike the bill sheets, this one finds its focused row with Locate on GUIDA and needs no
    // saved bookmarks.
    if (focused.isEmpty() || !sheet.Locate(QStringLiteral("GUIDA"), focused)) {
      if (ExpandRows) ExpandRows(sheet, QStringLiteral("GUIDC"), {}, true);
      sheet.First();
    }
    // A node that already has rows ends here; the fill below is only for one whose select came
    // back empty.
    return;
  }
  // The rows are created and the same select is run again. On this path no expanded or focused row
  // is restored.
  FillOtherItemSheet(NavRow().GUIDB, node, Period, Text(tree, "GUIDC"));
  form_.RefreshQuery(&sheet);
}

void TProgreSheets::LoadMaterials() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (Period <= 0 || !HasRows(tree)) return;
  db::Query& sheet = *qryHTNGLJHZ;
  // The focus is stored under the GUIDB of the rows still open, which may belong to another node.
  // The read further down uses the new node's GUIDA, which is the same kind of key, since the
  // select takes rows whose GUIDB is that node.
  if (HasRows(sheet))
    form_.GetConfig()->SaveFocused(sheet.Name(), Text(sheet, "GUIDB"), Text(sheet, "GUIDC"));
  const QString node = Text(tree, "GUIDA");
  OpenSheet(&sheet,
            QStringLiteral("Select * From ProgreHTNGLJHZ Where IsDel = 0 And Period = :p And GUIDB = :n And GUIDE = :c "
                           "Order By OrderA, SID"),
            {{QStringLiteral("p"), Period}, {QStringLiteral("n"), node}, {QStringLiteral("c"), ContractGUID}},
            QStringLiteral("ProgreHTNGLJHZ"));
  // Set up before the test for rows, so that an empty sheet does not leave the context on the
  // earlier node.
  SetUpContext(SelfData.HTNGLJHZ, tree);
  if (!HasRows(sheet)) return;
  SaveBookmarks(sheet, {QStringLiteral("GUIDC")});
  const QString focused = form_.GetConfig()->ReadValue(sheet.Name() + QStringLiteral("-Focused"), node);
  if (focused.isEmpty() || !GotoSavedBookmark(sheet, {focused})) sheet.First();
  // The lookups of other sheets find materials by name, model and unit; the row found
  // above stays current.
  const db::Bookmark at = sheet.GetBookmark();
  SaveBookmarks(sheet, {QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("UNIT")});
  sheet.GotoBookmark(at);
}

void TProgreSheets::LoadFees() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (Period <= 0 || !HasRows(tree)) return;
  OpenSheet(qryHTNFYHZ, QStringLiteral("Select * From ProgreHTNFYHZ Where GUIDB = :n And IsDel = 0 Order By Code"),
            {{QStringLiteral("n"), Text(tree, "GUIDA")}}, QStringLiteral("ProgreHTNFYHZ"));
  SetUpContext(SelfData.HTNFYHZ, tree);
}

void TProgreSheets::LoadUnitSheets(const std::function<void()>& step) {
  // The step is optional and runs between the loads, not after the last one: six loads make five
  // steps, which is what a progress count has to allow for.
  const auto next = [&step] {
    if (step) step();
  };
  LoadItems();
  next();
  LoadMeasures();
  next();
  LoadUnitMeasures();
  next();
  LoadOtherItems();
  next();
  LoadMaterials();
  next();
  LoadFees();
}

void TProgreSheets::LoadInContractSummary() {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (!HasRows(tree)) return;
  OpenInContractSummaryRows(*qryHTNParMoney, NavRow().GUIDA, Text(tree, "GUIDB"), Text(tree, "DataID"),
                            int(tree.FieldByName(QStringLiteral("Level")).AsInteger()),
                            [this](db::Query& q, const QString& sql, const db::Params& params) {
                              return form_.OpenSQLData(&q, sql, params, true, QString());
                            });
}

// ---- pages -------------------------------------------------------------------------------------------

TImageProgress TProgreSheets::OpenImageProgress() {
  return OpenImageProgressRow(*qryXXJDBJ, ContractGUID, Period, NavRow().GUIDA, Closed(),
                              [this](db::Query& q, const QString& sql, const db::Params& params) {
                                return form_.OpenSQLData(&q, sql, params, true, QString());
                              });
}

namespace {

// Used by both the in-contract page and the labour page, each opening it into its own query, so
// the two trees keep separate current rows.
const QString kPeriodTree = QStringLiteral("Select * From ProgreChildTree Where IsDel >= 0 And GUIDB = :k "
                                           "Order By SID");

}  // namespace

void TProgreSheets::OpenInContractTree() {
  const TNavRow nav = NavRow();
  form_.OpenSQLData(qryChildTreeHTN, kPeriodTree, {{QStringLiteral("k"), nav.GUIDB}}, true,
                    QStringLiteral("ProgreChildTree"));
  const QString focused = form_.GetConfig()->ReadValue(QStringLiteral("qryChildTreeHTN-Focused"), nav.GUIDB);
  // Falls back to the first node when nothing was stored or the stored node is not in this
  // period's tree.
  if (focused.isEmpty() || !qryChildTreeHTN->Locate(QStringLiteral("GUIDA"), focused)) qryChildTreeHTN->First();
}

// Loads what belongs to the current tree node and returns its level, or 0 for an empty tree.
// Levels 1 and 2 show the fee summary and level 3 the unit's sheets; any other level loads nothing
// but is still returned.
int TProgreSheets::OpenTreeNode(const std::function<void()>& step) {
  const db::DataSet& tree = *qryChildTreeHTN;
  if (!HasRows(tree)) return 0;
  form_.GetConfig()->SaveFocused(QStringLiteral("qryChildTreeHTN"), NavRow().GUIDB, Text(tree, "GUIDA"));
  const int level = int(tree.FieldByName(QStringLiteral("CJZLeve")).AsInteger());
  if (level == 1 || level == 2) {
    // The roll-up runs before the summary is read, so the rows shown include its result.
    if (Hooks.RollUpInContractFees) Hooks.RollUpInContractFees(0);
    LoadInContractSummary();
  } else if (level == 3) {
    LoadUnitSheets(step);
  }
  return level;
}

void TProgreSheets::FillShownTreeSummary(int kind) {
  const TNavRow nav = NavRow();
  // Kind 1 takes the in-contract tree; every other value takes the labour tree.
  FillTreeSummary(kind == 1 ? *qryChildTreeHTN : *qryChildTreeTC, kind, {nav.GUIDA, nav.ProType, nav.IsType},
                  ContractGUID, Period);
}

void TProgreSheets::OpenOutsideContract() { LoadOutsideContract(); }

void TProgreSheets::LoadOutsideContract() {
  const TNavRow nav = NavRow();
  if (Period <= 0) return;
  db::Query& sheet = *qryHTW;
  if (HasRows(sheet)) form_.GetConfig()->SaveFocused(sheet.Name(), Text(sheet, "GUIDB"), Text(sheet, "GUIDA"));
  OpenSheet(&sheet, QStringLiteral("Select * From ProgreHTW Where IsDel >= 0 And GUIDB = :g Order By OrderA, SID"),
            {{QStringLiteral("g"), nav.GUIDA}}, QStringLiteral("ProgreHTW"));
  // This page has no tree node to read keys from, so the context is filled from the navigation row
  // here instead of through SetUpContext.
  SelfData.HTW = TSelfData{};
  InitSelfData(SelfData.HTW);
  SelfData.HTW.NavBarTreeGUIDA = nav.GUIDA;
  SelfData.HTW.NavBarTreeGUIDB = nav.GUIDB;
  SelfData.HTW.Period = Period;
  SelfData.HTW.HTGUID = ContractGUID;
  // Comes after the select, because it works on the open sheet, and before the test for rows, so
  // that a sheet it has put rows into is not taken for an empty one.
  CarryOutsideContractItems();
  if (!HasRows(sheet)) return;
  sheet.First();
  const QString focused = form_.GetConfig()->ReadValue(sheet.Name() + QStringLiteral("-Focused"), nav.GUIDA);
  if (!focused.isEmpty()) sheet.Locate(QStringLiteral("GUIDA"), focused);
}

void TProgreSheets::CarryOutsideContractItems() {
  db::Query& sheet = *qryHTW;
  // In a closed period the carry is not even attempted, because the test for it stands first. When
  // the carry reports false nothing is saved.
  if (Closed() || !CarryOutsideItems(sheet, ContractGUID, Period, NavRow().GUIDA)) return;
  // The rows are numbered in the order the sheet shows them.
  sheet.SetTag(3);
  form_.ZCSaveData(&sheet, QStringLiteral("ProgreHTW"));
}

void TProgreSheets::OpenLabourPage() {
  const TNavRow nav = NavRow();
  form_.OpenSQLData(qryChildTreeTC, kPeriodTree, {{QStringLiteral("k"), nav.GUIDB}}, true,
                    QStringLiteral("ProgreChildTree"));
  const QString focused = form_.GetConfig()->ReadValue(QStringLiteral("qryChildTreeTC-Focused"), nav.GUIDA);
  if (focused.isEmpty() || !qryChildTreeTC->Locate(QStringLiteral("GUIDA"), focused)) qryChildTreeTC->First();
  // Labour rows are loaded for unit nodes (level 3) only; on a higher node the page opens with
  // just its tree.
  if (HasRows(*qryChildTreeTC) && qryChildTreeTC->FieldByName(QStringLiteral("CJZLeve")).AsInteger() == 3) LoadLabour();
}

void TProgreSheets::LoadLabour() {
  const db::DataSet& tree = *qryChildTreeTC;
  if (Period <= 0 || !HasRows(tree)) return;
  const QString node = Text(tree, "GUIDA");
  StoreFocus(*qryRGFTC);
  OpenSheet(qryRGFTC, LabourSheetSelect(), SheetParams(tree), QStringLiteral("ProgreRGFTC"));
  SaveLabourExpansion();
  db::Query& sheet = *qryRGFTC;
  // The sheet's select can show rows that are not stored yet, so the table itself is asked whether
  // the node has any.
  const bool stored = !Db().ScalarValue(QStringLiteral("Select 1 From ProgreRGFTC Where IsDel >= 0 And GUIDB = :n Limit 1"),
                                        {{QStringLiteral("n"), node}})
                           .isNull();
  // A node without stored rows gets them with the window's next save.
  if (!stored && !Closed())
    ForEachRow(sheet, [](db::DataSet& row) {
      // Nothing is changed in the row; the edit and post only mark it as modified, so that the
      // next save writes it.
      row.Edit();
      row.Post();
    });
  SetUpContext(SelfData.RGFTC, tree);
  SelfData.RGFTCQF.SaveState = 1;
  if (!HasRows(sheet)) return;
  if (ExpandRows) ExpandRows(sheet, QStringLiteral("DataID"), ExpandedKeys(sheet, QStringLiteral("DataID"), LabourQueue), false);
  const QString focused = form_.GetConfig()->ReadValue(QStringLiteral("qryRGFTC-Focused"), node + ContractGUID);
  if (focused.isEmpty() || !sheet.Locate(QStringLiteral("GUIDC"), focused)) {
    if (ExpandRows) ExpandRows(sheet, QStringLiteral("DataID"), {}, true);
    sheet.First();
  }
}

void TProgreSheets::OpenMaterialPage() {
  const TNavRow nav = NavRow();
  // The hook takes the place of the default select, but the code below still works on qryCLTCTree,
  // so the hook has to fill that query.
  if (Hooks.LoadMaterialClassTree)
    Hooks.LoadMaterialClassTree();
  else
    form_.OpenSQLData(qryCLTCTree, QStringLiteral("Select * From ProgreChildTree Where IsDel >= 0 And GUIDC = :g "
                                                  "Order By SID"),
                      {{QStringLiteral("g"), nav.GUIDA}}, true, QStringLiteral("ProgreChildTree"));
  if (!HasRows(*qryCLTCTree)) return;
  const QString focused = form_.GetConfig()->ReadValue(QStringLiteral("qryCLTCTree-Focused"), nav.GUIDA);
  if (focused.isEmpty() || !qryCLTCTree->Locate(QStringLiteral("GUIDA"), focused)) qryCLTCTree->First();
  // Reads the current row of the class tree, so it must follow the positioning above.
  LoadMaterialAdjust();
}

void TProgreSheets::LoadMaterialAdjust() {
  const db::DataSet& tree = *qryCLTCTree;
  if (Period <= 0 || !HasRows(tree)) return;
  db::Query& sheet = *qryCLTC;
  OpenSheet(&sheet, QStringLiteral("Select * From ProgreCLTC Where IsDel >= 0 And GUIDB = :g And GUIDE = :c Order By Code"),
            {{QStringLiteral("g"), Text(tree, "GUIDA")}, {QStringLiteral("c"), ContractGUID}},
            QStringLiteral("ProgreCLTC"));
  SetUpContext(SelfData.CLFTC, tree);
  if (!HasRows(sheet)) return;
  sheet.First();
  // The key is made from the first row's GUIDB and GUIDF, so the sheet has to be non-empty and on
  // a row before the stored focus can be read.
  const QString focused =
      form_.GetConfig()->ReadValue(QStringLiteral("qryCLTC-Focused"), Text(sheet, "GUIDB") + Text(sheet, "GUIDF"));
  if (focused.isEmpty() || !sheet.Locate(QStringLiteral("GUIDA"), focused)) sheet.First();
}

void TProgreSheets::OpenPeriodFees() {
  // When this hook is set it does the whole load and the plain selects below are skipped.
  if (Hooks.LoadPeriodFeeSummary) {
    Hooks.LoadPeriodFeeSummary();
    return;
  }
  // Until the fee summary's own load is wired, its stored rows show as they are.
  const db::Params byNode{{QStringLiteral("n"), NavRow().GUIDA}};
  // The two arrays run in step: group 1 goes into qryFYHZ, 2 into qryFYHZB and 3 into qryFYHZC.
  const char* groups[] = {"1", "2", "3"};
  db::Query* sheets[] = {qryFYHZ, qryFYHZB, qryFYHZC};
  for (int i = 0; i < 3; ++i)
    form_.OpenSQLData(sheets[i],
                      QStringLiteral("Select * From ProgreFYHZ Where ProID = %1 And IsDel >= 0 And GUIDB = :n "
                                     "Order By Code")
                          .arg(QLatin1String(groups[i])),
                      byNode, false, QStringLiteral("ProgreFYHZ"));
}

void TProgreSheets::BuildAll() {
  // If the in-contract tree was never opened there is no order or expansion to save, and only the
  // fill at the end runs.
  if (qryChildTreeHTN->Active()) {
    // ProgreHTNCSXM is listed twice because the measures and the unit measures are two sheets on
    // one table.
    const std::pair<db::Query*, QString> sheets[] = {{qryHTNFBFX, ItemTable},
                                                     {qryHTNCSXM, QStringLiteral("ProgreHTNCSXM")},
                                                     {qryHTNDJCS, QStringLiteral("ProgreHTNCSXM")},
                                                     {qryHTNGLJHZ, QStringLiteral("ProgreHTNGLJHZ")},
                                                     {qryHTNFYHZ, QStringLiteral("ProgreHTNFYHZ")}};
    for (const auto& [sheet, table] : sheets) {
      // A sheet that is not open has no order to save, and ItemTable may still be empty when no
      // items have been loaded.
      if (!sheet->Active() || table.isEmpty()) continue;
      // Every row's place in the sheet goes into OrderA.
      sheet->SetTag(3);
      // A failed save stops the build before the period fill, so the fill does not run on an order
      // saved only in part. The sheets earlier in the list have been saved by then.
      if (!form_.ZCSaveData(sheet, table)) throw db::DbError(QStringLiteral("未能保存清单顺序: ") + table);
    }
    SaveItemExpansion();
    SaveMeasureExpansion();
  }
  // Runs last, once the row order and the expanded states are in the tables.
  FillPeriodSheets(ContractGUID, Period);
}

// Reads only the rows again and restores expansion and focus. No fill runs, and the contexts and
// the formula variables keep their figures.
void TProgreSheets::ReloadBillSheets() {
  if (qryHTNFBFX->Active()) {
    StoreFocus(*qryHTNFBFX);
    form_.RefreshQuery(qryHTNFBFX);
    RestoreBillSheet(*qryHTNFBFX, QStringLiteral("DataID"), ItemQueue);
  }
  if (qryHTNDJCS->Active()) {
    form_.RefreshQuery(qryHTNDJCS);
    RestoreBillSheet(*qryHTNDJCS, QStringLiteral("GUIDC"), MeasureQueue);
  }
}

}  // namespace progress
