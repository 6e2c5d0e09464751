/*
 * Builds, marks, renames and soft-deletes a contract's rows in the module trees, and works out
 * whether other data depends on a contract or visa. The roots come first:
 * InsertContractModuleRoots writes them, and CreateModuleDefaultNodes hangs the fixed node tables
 * below a root that still stands alone. Usage questions are single SQL statements passed through
 * AskUsed, whose empty result means that no answer was got; each caller turns that into "used" or
 * -1. Rows with IsDel>=0 count as present, and deleting means setting IsDel to -1. Insert, Rename
 * and Remove open no transaction, so their callers must supply one.
 */
#include "app/tools/uContractModules.h"

#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uProjectTransaction.h"

#include <optional>
#include <stdexcept>

namespace {

db::Connection& Db() { return dmData().ConJS; }

void Exec(const QString& sql, const db::Params& params = {}) { Db().Execute(sql, params); }

// Works through ScalarValue giving null when no row is found, so the statement must select
// something that is never null itself, such as the constant 1.
bool Exists(const QString& sql, const db::Params& params) { return !Db().ScalarValue(sql, params).isNull(); }

// Binds the contract key as :C, the name that the contract statements here share.
db::Params Contract(const QString& guid) { return {{QStringLiteral("C"), guid}}; }

// --- module roots and fixed nodes ---

struct TMeasureNode {
  const char16_t* name;
  // Used as an index into the keys generated so far, so a parent must stand before its children in
  // the table.
  int parent;  // index of an earlier node, -1 for the root
  int proType;
};
// These five nodes and the root make six live rows, the number kContractUseSql allows with its ">
// 6" test. A node added here without raising that limit would make each contract with default
// nodes count as applied.
const TMeasureNode kMeasureNodes[] = {
    {u"合同内工程量管理", -1, 2},      {u"合同外工程量管理", -1, 3}, {u"增加合同外工程量管理", 1, 300},
    {u"其他工程量管理", -1, 4},        {u"增加其他工程量管理", 3, 400},
};

struct TProgressNode {
  const char16_t* name;
  int parent;
  int proType, isType, orderA, orderIndex;
};
// The last entry has ProType 0, which the Period test in kContractUseSql leaves out, so that node
// never makes a contract count as applied. Changing its ProType changes that test too.
const TProgressNode kProgressNodes[] = {
    {u"工程项目详细", -1, 1, -1, 1, 0},
    {u"工程说明", 0, 1, 0, 1, 1},
    {u"进度费用汇总表", 0, 1, 1, 1, 1},
    {u"增加一期进度", -1, 0, 0, 3, 0},
};

struct TSettlementNode {
  const char16_t* name;
  // Serves three purposes: the stored IsType, the sort value OrderA and the kind that
  // SettlementNodeName looks up.
  int isType;
  // Starts with the root's DataID "00001", followed by five digits for the node: "0000100003" is
  // node 3 below the root.
  const char16_t* dataId;
};
const TSettlementNode kSettlementNodes[] = {
    {u"结算编制说明", 1, u"0000100001"},       {u"费用明细查看", 2, u"0000100002"},
    {u"结算清单(单价调整)", 3, u"0000100003"}, {u"人工费调差", 4, u"0000100004"},
    {u"材料费调差(汇总)", 5, u"0000100005"},   {u"签证(汇总)", 6, u"0000100006"},
    {u"变更(汇总)", 7, u"0000100007"},         {u"索赔(汇总)", 8, u"0000100008"},
    {u"其他(汇总)", 9, u"0000100009"},
};

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// The key of the contract's only live row in a module tree, when that row is the root.
std::optional<QString> LoneRoot(const QString& table, const QString& kindField, int rootKind,
                                const QString& contractGuid) {
  db::Query rows;
  // Throwing instead of returning nullopt keeps a closed database apart from "nothing to do",
  // which CreateModuleDefaultNodes reports as success.
  if (!PrepareQuery(&rows)) throw std::runtime_error("project database not open");
  // Two rows are enough to tell a lone row from several, so a large tree is not read in full. The
  // column and table names are spliced in and must come from constants in the code; the contract
  // key is bound.
  rows.SetSQL(QStringLiteral("Select GUIDA, %1 As Kind From %2 Where GUIDE=:C And IsDel>=0 Limit 2")
                  .arg(kindField, table));
  rows.SetParam(QStringLiteral("C"), contractGuid);
  rows.Open();
  if (rows.RecordCount() != 1) return std::nullopt;
  const QVariant kind = rows.FieldByName(QStringLiteral("Kind")).Value();
  // A null kind would convert to 0, which is the settlement root's IsType, so it is ruled out
  // before the comparison.
  if (kind.isNull() || kind.toLongLong() != rootKind) return std::nullopt;
  return rows.FieldByName(QStringLiteral("GUIDA")).AsString();
}

void InsertMeasureNodes(const QString& contractGuid, const QString& root) {
  QStringList keys;
  // Each new key is appended before its row is written, so keys[i] belongs to table entry i. The
  // third node has parent 1 and therefore gets the key of the second as its GUIDB; a node with
  // parent -1 goes below the root.
  for (const TMeasureNode& node : kMeasureNodes) {
    keys << NewGUIDString();
    Exec(QStringLiteral("Insert Into MeterageTree (GUIDA, GUIDB, GUIDE, Name, ProType) "
                        "Values (:GUIDA, :GUIDB, :GUIDE, :Name, :ProType)"),
         {{QStringLiteral("GUIDA"), keys.last()},
          {QStringLiteral("GUIDB"), node.parent < 0 ? root : keys[node.parent]},
          {QStringLiteral("GUIDE"), contractGuid},
          {QStringLiteral("Name"), Text(node.name)},
          {QStringLiteral("ProType"), node.proType}});
  }
}

void InsertProgressNodes(const QString& contractGuid, const QString& root) {
  QStringList keys;
  // Follows the same key scheme as InsertMeasureNodes: the second and third nodes have parent 0
  // and hang below the first, while the fourth goes directly below the root.
  for (const TProgressNode& node : kProgressNodes) {
    keys << NewGUIDString();
    Exec(QStringLiteral("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, Name, ProType, IsType, OrderA, OrderIndex) "
                        "Values (:GUIDA, :GUIDB, :GUIDE, :Name, :ProType, :IsType, :OrderA, :OrderIndex)"),
         {{QStringLiteral("GUIDA"), keys.last()},
          {QStringLiteral("GUIDB"), node.parent < 0 ? root : keys[node.parent]},
          {QStringLiteral("GUIDE"), contractGuid},
          {QStringLiteral("Name"), Text(node.name)},
          {QStringLiteral("ProType"), node.proType},
          {QStringLiteral("IsType"), node.isType},
          {QStringLiteral("OrderA"), node.orderA},
          {QStringLiteral("OrderIndex"), node.orderIndex}});
  }
}

}  // namespace

// Searches by isType rather than by position, so the table may be reordered without changing the
// names returned.
QString SettlementNodeName(int kind) {
  for (const TSettlementNode& node : kSettlementNodes)
    if (node.isType == kind) return Text(node.name);
  return QString();
}

namespace {

void InsertSettlementNodes(const QString& contractGuid, const QString& root) {
  // The list is flat: the nodes all hang below the root, by key through GUIDB and by code through
  // Parent, which repeats the DataID "00001" that InsertContractModuleRoots gives the settlement
  // root. The two must stay equal.
  for (const TSettlementNode& node : kSettlementNodes)
    Exec(QStringLiteral("Insert Into FinishWork_Tree (GUIDA, GUIDB, GUIDE, Name, IsType, Parent, DataID, OrderA) "
                        "Values (:GUIDA, :GUIDB, :GUIDE, :Name, :IsType, :Parent, :DataID, :OrderA)"),
         {{QStringLiteral("GUIDA"), NewGUIDString()},
          {QStringLiteral("GUIDB"), root},
          {QStringLiteral("GUIDE"), contractGuid},
          {QStringLiteral("Name"), Text(node.name)},
          {QStringLiteral("IsType"), node.isType},
          {QStringLiteral("Parent"), QStringLiteral("00001")},
          {QStringLiteral("DataID"), Text(node.dataId)},
          {QStringLiteral("OrderA"), node.isType}});
}

// --- applied marks ---

// What makes a contract "applied" beyond its measurement tree size; each term is 0 or 1 except the
// bill tree under the in-contract quantities node, which counts its rows, deleted ones included.
const QString kContractUseSql = QStringLiteral(
    "Select ((Select Count(*) From MeterageTree Where GUIDE=:C And IsDel>=0) > 6)"
    " + (Select Count(*) From MeterageChildTree Where GUIDB In (Select GUIDA From MeterageTree"
    "     Where ProType=2 And IsDel>=0 And GUIDB In (Select GUIDA From MeterageTree"
    "       Where ProType=1 And IsDel>=0 And GUIDB=:C)))"
    " + Exists(Select 1 From MeterageAttr Where IsDel>=0 And HTGUID=(Select GUIDA From MeterageTree"
    "     Where GUIDE=:C And ProType=2 And IsDel>=0 Order By SID Limit 1) Limit 1)"
    " + Exists(Select 1 From ProgreTree Where GUIDE=:C And IsDel>=0 And Period>0 And ProType<>0 Limit 1)"
    " + Exists(Select 1 From ProgreGCSM Where GUIDE=:C And IsDel>=0 And %1 Limit 1)"
    " + Exists(Select 1 From ProgreBZSM Where GUIDE=:C And IsDel>=0 And %2 Limit 1)"
    " + Exists(Select 1 From FinishWork_FYHZ Where GUIDE=:C And IsDel>=0 Limit 1)"
    // The settlement keeps its fee summaries in FYHZ (bill 3, labour 4, material 6), under its
    // own nodes, and its sheets by contract.
    " + Exists(Select 1 From FYHZ Where IsDel>=0 And IsType In (3,4,6) And (GUIDE=:C"
    "     Or GUIDB In (Select GUIDA From FinishWork_Tree Where GUIDE=:C And IsDel>=0)"
    "     Or GUIDC In (Select GUIDA From FinishWork_Tree Where GUIDE=:C And IsDel>=0)) Limit 1)"
    " + Exists(Select 1 From FinishWork_JSFBFX Where GUIDE=:C And IsDel>=0 Limit 1)"
    " + Exists(Select 1 From FinishWork_JSCSXM Where GUIDE=:C And IsDel>=0 Limit 1)"
    " + Exists(Select 1 From FinishWork_JSQTXM Where GUIDE=:C And IsDel>=0 Limit 1)"
    " + Exists(Select 1 From FinishWork_JSGLJHZ Where GUIDE=:C And IsDel>=0 Limit 1)"
    " + Exists(Select 1 From FinishWork_JSHYHZ Where GUIDE=:C And IsDel>=0 Limit 1)"
    " + Exists(Select 1 From FinishWork_FYMX Where GUIDE=:C And IsDel>=0"
    "     And (JSMoney>0 Or IfNull(Remark,'')<>'') Limit 1)"
    " + Exists(Select 1 From FinishWork_GCSM Where GUIDE=:C And IsDel>=0 And %1 Limit 1)"
    " + Exists(Select 1 From FinishWork_BZSM Where GUIDE=:C And IsDel>=0 And (IfNull(GCGK,'')<>''"
    "     Or IfNull(BZYJ,'')<>'' Or IfNull(QTSM,'')<>'' Or %2) Limit 1)"
    " + Exists(Select 1 From FinishWork_ChildTree Where GUIDE=:C And IsDel>=0 And IsType=4"
    "     And IfNull(MouldGUID,'')<>'' Limit 1)"
    " + Exists(Select 1 From FinishWork_ChildTree Where GUIDE=:C And IsDel>=0 And IsType=6 Limit 1)"
    " + Exists(Select 1 From FinishWork_QTHZ Where GUIDE=:C And IsDel>=0 Limit 1)")
    .arg(QStringLiteral("(IfNull(JSUnit,'')<>'' Or IfNull(JSSHR,'')<>'' Or IfNull(SGUnit,'')<>''"
                        " Or IfNull(SGJBR,'')<>'' Or IfNull(ZXUnit,'')<>'' Or IfNull(ZXSHR,'')<>''"
                        " Or IfNull(JLUnit,'')<>'' Or IfNull(JLSHR,'')<>'')"),
         // An empty description still holds about 242 characters of formatting.
         QStringLiteral("Length(Cast(Content As Text))>242"));

// One match in either table is enough. Exists gives 0 or 1 and never null, so AskUsed gets a plain
// number.
const QString kVisaUseSql = QStringLiteral(
    "Select Exists(Select 1 From ProgreHTW Where IsDel>=0 And GUIDC=:V Limit 1)"
    " Or Exists(Select 1 From FinishWork_QTHZ Where IsDel>=0 And GUIDC=:V Limit 1)");

// Asks the database in the project transaction; nullopt when it could not.
std::optional<bool> AskUsed(const QString& routine, const QString& sql, const db::Params& params) {
  // Any result above 0 means used, which lets kContractUseSql add up its terms: a count of 12 and
  // a single 1 both give true. A null result converts to 0 and gives false.
  bool used = false;
  if (!RunInProjectTransaction(routine, [&] { used = Db().ScalarValue(sql, params).toLongLong() > 0; }))
    return std::nullopt;
  return used;
}

// The order of the tests matters: the field is read only once the dataset is known to be open and
// to hold a row.
bool HasName(db::DataSet& ledger) {
  return ledger.Active() && !ledger.IsEmpty() && !ledger.FieldByName(QStringLiteral("Name")).AsString().isEmpty();
}

int MarkApplied(db::DataSet& ledger, const std::optional<bool>& used) {
  // Leaves before Edit, so an unanswered question neither changes the row nor leaves it in edit
  // state.
  if (!used) return -1;
  ledger.Edit();
  ledger.FieldByName(QStringLiteral("IsApply")).SetValue(*used ? 1 : 0);
  ledger.Post();
  return *used ? 1 : 0;
}

// Indexed by the kind given to StoreContractAmount, so the order is part of that function's
// contract.
const char* const kAmountColumns[] = {"ShiFuMoney", "YingFuMoney", "JSMoney"};

}  // namespace

void InsertContractModuleRoots(const QString& contractGuid) {
  const db::Params c = Contract(contractGuid);
  // IfNull turns a missing name into an empty text, so a null result can only mean that the
  // contract has no row.
  const QVariant name =
      Db().ScalarValue(QStringLiteral("Select IfNull(Name,'') From ContractHT Where GUIDA=:C Limit 1"), c);
  if (name.isNull()) return;  // no such contract
  // Each root is tested for separately, so a repeated call adds only what is absent. A
  // soft-deleted root does not count as present, and a new one is then inserted beside it.
  if (!Exists(QStringLiteral("Select 1 From MeterageTree Where GUIDE=:C And ProType=1 And IsDel>=0 Limit 1"), c))
    Exec(QStringLiteral("Insert Into MeterageTree (GUIDA, GUIDB, GUIDE, Name, ProType) "
                        "Values (:GUIDA, :C, :C, :Name, 1)"),
         {{QStringLiteral("GUIDA"), NewGUIDString()}, {QStringLiteral("C"), contractGuid}, {QStringLiteral("Name"), name}});
  if (!Exists(QStringLiteral("Select 1 From ProgreTree Where GUIDE=:C And ProType=-1 And IsDel>=0 Limit 1"), c))
    Exec(QStringLiteral("Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, Name, ProType, IsType, OrderA, OrderIndex) "
                        "Values (:GUIDA, :C, :C, :Name, -1, -1, 0, 0)"),
         {{QStringLiteral("GUIDA"), NewGUIDString()}, {QStringLiteral("C"), contractGuid}, {QStringLiteral("Name"), name}});
  if (!Exists(QStringLiteral("Select 1 From FinishWork_Tree Where GUIDE=:C And IsType=0 And IsDel>=0 Limit 1"), c)) {
    // Unlike the other two roots, the settlement root holds its own key in GUIDB and the contract
    // key in GUIDD. RenameContractRows and RemoveContractFromModules therefore find it by GUIDD.
    const QString key = NewGUIDString();
    Exec(QStringLiteral("Insert Into FinishWork_Tree (GUIDA, GUIDB, GUIDD, GUIDE, Name, IsType, Parent, DataID, OrderA) "
                        "Values (:K, :K, :C, :C, :Name, 0, '0', '00001', 0)"),
         {{QStringLiteral("K"), key}, {QStringLiteral("C"), contractGuid}, {QStringLiteral("Name"), name}});
  }
}

bool EnsureContractModuleRoots(const QString& contractGuid) {
  return RunInProjectTransaction(QStringLiteral("EnsureContractModuleRoots"),
                                 [&] { InsertContractModuleRoots(contractGuid); });
}

bool CreateModuleDefaultNodes(const QString& contractGuid, int moduleKind) {
  // Refused before a transaction is begun; it also means that the default branch below can only be
  // kind 9.
  if (moduleKind < 7 || moduleKind > 9) return false;
  return RunInProjectTransaction(QStringLiteral("CreateModuleDefaultNodes"), [&] {
    switch (moduleKind) {
      case 7:
        // With no lone root nothing is inserted and the result is still true, so a second call
        // does not double the nodes: after the first, the tree holds six rows.
        if (const auto root = LoneRoot(QStringLiteral("MeterageTree"), QStringLiteral("ProType"), 1, contractGuid))
          InsertMeasureNodes(contractGuid, *root);
        break;
      case 8:
        if (const auto root = LoneRoot(QStringLiteral("ProgreTree"), QStringLiteral("ProType"), -1, contractGuid))
          InsertProgressNodes(contractGuid, *root);
        break;
      default:
        if (const auto root = LoneRoot(QStringLiteral("FinishWork_Tree"), QStringLiteral("IsType"), 0, contractGuid))
          InsertSettlementNodes(contractGuid, *root);
    }
  });
}

bool SoftDeleteContractModules(const QString& contractGuid) {
  return RunInProjectTransaction(QStringLiteral("SoftDeleteContractModules"), [&] {
    // Selects by GUIDE, which roots and fixed nodes both carry, so whole trees are marked. Unlike
    // RemoveContractFromModules, it does not call RelationDEL.
    for (const char* table : {"MeterageTree", "ProgreTree", "FinishWork_Tree"})
      Exec(QStringLiteral("Update %1 Set IsDel=-1 Where GUIDE=:C And IsDel>=0").arg(QLatin1String(table)),
           Contract(contractGuid));
  });
}

bool SoftDeleteLinkedRows(const QString& guid, int mode) {
  if (mode != 1 && mode != 2) return false;
  // Only these two column names can reach the statement, as other modes have already been turned
  // away.
  const QString owner = mode == 1 ? QStringLiteral("GUIDC") : QStringLiteral("GUIDD");
  return RunInProjectTransaction(QStringLiteral("SoftDeleteLinkedRows"), [&] {
    for (const QString& table : CJZBillTables)
      Exec(QStringLiteral("Update %1 Set IsDel=-1 Where %2=:G And IsDel>=0").arg(db::QuoteIdentifier(table), owner),
           {{QStringLiteral("G"), guid}});
  });
}

// Live visa fee rows priced from the contract's bill.
const QString kVisaPricingUseSql = QStringLiteral(
    "Exists(Select 1 From ContractQZB Where IsDel>=0 And GUIDA In"
    "   (Select GUIDC From QZZJ_EditHTQD_Tree Where IsDel>=0 And HTCode=:C) Limit 1)");

// Stricter than RefreshContractIsApply: one live row other than a root is enough. A contract with
// just its three roots gives false unless its bill prices a visa, but the fixed measurement nodes,
// with ProType 2 and up, already give true.
bool ContractHasModuleData(const QString& contractGuid) {
  const auto used = AskUsed(
      QStringLiteral("ContractHasModuleData"),
      QStringLiteral(
          "Select Exists(Select 1 From MeterageTree Where GUIDE=:C And IsDel>=0 And ProType<>1 Limit 1)"
          " Or Exists(Select 1 From ProgreTree Where GUIDE=:C And IsDel>=0 And ProType<>-1 Limit 1)"
          " Or Exists(Select 1 From FinishWork_Tree Where GUIDE=:C And IsDel>=0 And IsType<>0 Limit 1)"
          " Or ") + kVisaPricingUseSql,
      Contract(contractGuid));
  // A question that could not be answered counts as used, so a failure never frees a contract for
  // changes.
  return used.value_or(true);
}

bool IsBillUsedByVisaPricing(const QString& contractGuid) {
  return AskUsed(QStringLiteral("IsBillUsedByVisaPricing"), QStringLiteral("Select ") + kVisaPricingUseSql,
                 Contract(contractGuid))
      .value_or(true);
}

bool IsVisaReferenced(const QString& visaGuid) {
  return AskUsed(QStringLiteral("IsVisaReferenced"), kVisaUseSql, {{QStringLiteral("V"), visaGuid}}).value_or(true);
}

int RefreshContractIsApply(db::DataSet& ledger, const QString& contractGuid) {
  if (!HasName(ledger)) return 0;
  // Held until the function returns, so it covers the edit and post in MarkApplied.
  const db::ControlsDisabled controlsOff(ledger);
  // AskUsed has finished, transaction included, before MarkApplied begins to edit the row.
  return MarkApplied(ledger, AskUsed(QStringLiteral("RefreshContractIsApply"), kContractUseSql, Contract(contractGuid)));
}

int RefreshVisaIsApply(db::DataSet& ledger, const QString& visaGuid) {
  // An empty key is turned away before the query, as it could match rows whose GUIDC is empty and
  // mark the visa as used.
  if (visaGuid.isEmpty() || !HasName(ledger)) return 0;
  return MarkApplied(ledger, AskUsed(QStringLiteral("RefreshVisaIsApply"), kVisaUseSql, {{QStringLiteral("V"), visaGuid}}));
}

bool StoreLedgerApplied(const QString& guid, int kind, int value) {
  if (kind != 0 && kind != 1) return false;
  const QString table = kind == 0 ? QStringLiteral("ContractHTA") : QStringLiteral("ContractQZA");
  return RunInProjectTransaction(QStringLiteral("SetLedgerApplied"), [&] {
    // A guid without a row matches nothing and raises no error, unlike in StoreContractAmount.
    Exec(QStringLiteral("Update %1 Set IsApply=:V Where GUIDA=:G").arg(table),
         {{QStringLiteral("V"), value}, {QStringLiteral("G"), guid}});
  });
}

bool StoreContractAmount(const QString& contractGuid, int kind, double amount) {
  // Guards the index into kAmountColumns: kind 2 picks JSMoney, and 3 would read past its end.
  if (kind < 0 || kind > 2) return false;
  return RunInProjectTransaction(QStringLiteral("UpdateContractLedgerAmount"), [&] {
    // An update that matches no row is not an error in SQL, so the row is looked for first and its
    // absence is raised as a failure.
    if (!Exists(QStringLiteral("Select 1 From ContractHTA Where GUIDA=:C Limit 1"), Contract(contractGuid)))
      throw std::runtime_error("the contract has no ContractHTA row");
    Exec(QStringLiteral("Update ContractHTA Set %1=:Amount Where GUIDA=:C").arg(QLatin1String(kAmountColumns[kind])),
         {{QStringLiteral("Amount"), amount}, {QStringLiteral("C"), contractGuid}});
  });
}

int CustomLedgerApplied(const QString& ledgerGuid) {
  int applied = 0;
  if (!RunInProjectTransaction(QStringLiteral("DeleteCustomLedger"), [&] {
        // Max over no rows is null and converts to 0, so a ledger without live rows counts as not
        // applied.
        applied = int(Db().ScalarValue(QStringLiteral("Select Max(IsApply) From ContractQZA Where GUIDB=:L And IsDel>=0"),
                                       {{QStringLiteral("L"), ledgerGuid}})
                          .toLongLong());
      }))
    return -1;
  return applied;
}

bool SoftDeleteCustomLedger(const QString& ledgerGuid) {
  return RunInProjectTransaction(QStringLiteral("DeleteCustomLedger"), [&] {
    const db::Params l{{QStringLiteral("L"), ledgerGuid}};
    // The ledger's own row is found by GUIDA and its rows by GUIDB. Both updates share one
    // transaction, so the ledger and its rows are marked together or not at all.
    Exec(QStringLiteral("Update ContractTZGNBtn Set IsDel=-1 Where GUIDA=:L"), l);
    Exec(QStringLiteral("Update ContractQZA Set IsDel=-1 Where GUIDB=:L"), l);
  });
}

void RenameContractRows(const QString& contractGuid, const QString& name) {
  const db::Params p{{QStringLiteral("N"), name}, {QStringLiteral("C"), contractGuid}};
  // Only roots hold the contract key in GUIDB; the fixed nodes hold a root's or another node's key
  // there and so keep their names. IsDel is not tested, so soft-deleted roots are renamed as well.
  Exec(QStringLiteral("Update MeterageTree Set Name=:N Where GUIDB=:C"), p);
  Exec(QStringLiteral("Update ProgreTree Set Name=:N Where GUIDB=:C"), p);
  Exec(QStringLiteral("Update FinishWork_Tree Set Name=:N Where GUIDD=:C"), p);
  Exec(QStringLiteral("Update ContractQZA Set GLHT=:N Where GLHTID=:C"), p);
  Exec(QStringLiteral("Update ContractHJA Set GLHT=:N Where GLHTID=:C"), p);
}

void RemoveContractFromModules(const QString& contractGuid) {
  const db::Params c = Contract(contractGuid);
  Exec(QStringLiteral("Update MeterageTree Set IsDel=-1 Where GUIDE=:C And IsDel>=0"), c);
  // Takes no contract key, so the measurement rows are marked as deleted before it runs; keep this
  // order.
  RelationDEL();
  Exec(QStringLiteral("Update ProgreTree Set IsDel=-1 Where GUIDE=:C And IsDel>=0"), c);
  // Selects by GUIDD, which is filled for the root but not by InsertSettlementNodes, so the fixed
  // nodes below keep their IsDel.
  Exec(QStringLiteral("Update FinishWork_Tree Set IsDel=-1 Where GUIDD=:C And IsDel>=0"), c);
}

