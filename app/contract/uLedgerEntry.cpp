/*
 * Checks, inserts, changes and removes ledger entries in the project database, and maintains the
 * custom ledger types. An entry is a ContractHT row plus, for kinds 1 to 3, a companion row with
 * the same GUIDA in a table chosen by the kind; kind 4 has none. A caller finds the place, runs
 * CheckLedgerEntry, and then inserts or updates; the writing routines do not repeat the check.
 * Removal marks rows with IsDel = -1 and leaves them in their tables. No transaction is opened
 * here, so a caller that wants the several statements to stand or fall together has to hold one.
 */
#include "app/contract/uLedgerEntry.h"

#include "app/contract/uLedgerRules.h"
#include "app/calc/uContractDelete.h"
#include "app/calc/uProjectDrivers.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uGuid.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace {

db::Connection& Db() { return dmData().ConJS; }

const char* CompanionTable(int taiType) {
  switch (taiType) {
    case 1: return "ContractHTA";
    case 2: return "ContractQZA";
    case 3: return "ContractHJA";
    default: return nullptr;
  }
}

struct KindTexts {
  const char* proLabel;
  const char* typeLabel;
  const char* codeEmpty;
  const char* nameEmpty;
  const char* codeTaken;
  const char* nameTaken;
};

const KindTexts& Texts(int taiType) {
  static const KindTexts kinds[] = {
      {"合同台账", "合同", "台账编号不能为空!", "台账名称不能为空!", "当前台账编码已存在，请重新填写！",
       "当前层级的台账名称已存在，请重新命名！"},
      {"费用类别台账", "费用类", "签证台账编码不能为空！", "签证台账名称不能为空！", "当前编码已存在，请重新填写！",
       "当前层级的签证名称已存在，请重新命名！"},
      {"非费用类别台账", "函件类", "文档编号不能为空!", "文档名称不能为空!", "当前编码已存在，请重新填写！",
       "当前文档已存在，请重新命名！"},
      {"节点", "", "", "段落名称不能为空！", "", "当前阶段名已存在，请重新命名！"},
  };
  // The kind is clamped to 1..4, so 0 picks the first set and 7 the last. CheckLedgerEntry fetches
  // its texts before it tests the range and depends on this.
  return kinds[qBound(1, taiType, 4) - 1];
}

// The companion row's columns with the entry's code and name.
QVariantMap CompanionColumns(const TLedgerEntry& entry) {
  // The entry's own code and name go in last and replace any the companion map holds, which keeps
  // both tables alike.
  QVariantMap columns = entry.companion;
  columns.insert(QStringLiteral("Code"), NormalizeLedgerCode(entry.code));
  columns.insert(QStringLiteral("Name"), entry.name.trimmed());
  if (entry.taiType == 1) {
    const QString oldBill = columns.value(QStringLiteral("OldBillSN")).toString();
    // LeiB is derived and not taken from the caller: a contract with an OldBillSN counts as
    // original, one without as new.
    columns.insert(QStringLiteral("LeiB"), oldBill.isEmpty() ? QStringLiteral("新建合同") : QStringLiteral("原始合同"));
  }
  return columns;
}

// The map's keys go into the SQL text as they stand and must be column names of the table; the
// values are bound as parameters.
void InsertRow(const QString& table, const QVariantMap& columns) {
  QStringList names, values;
  db::Params params;
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    names << it.key();
    values << QStringLiteral(":") + it.key();
    params.push_back({it.key(), it.value()});
  }
  Db().Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)").arg(table, names.join(", "), values.join(", ")), params);
}

int UpdateRow(const QString& table, const QVariantMap& columns, const QString& keyColumn, const QVariant& key) {
  QStringList sets;
  db::Params params;
  for (auto it = columns.begin(); it != columns.end(); ++it) {
    sets << QStringLiteral("%1 = :%1").arg(it.key());
    params.push_back({it.key(), it.value()});
  }
  // The key has a parameter name of its own, apart from the column names. Code and Name for a SID
  // give: Set Code = :Code, Name = :Name Where SID = :Key_.
  params.push_back({QStringLiteral("Key_"), key});
  Db().Execute(QStringLiteral("Update %1 Set %2 Where %3 = :Key_").arg(table, sets.join(", "), keyColumn), params);
  return Db().Changes();
}

void WriteCompanion(const TLedgerEntry& entry, bool update) {
  const char* table = CompanionTable(entry.taiType);
  if (!table) return;
  QVariantMap columns = CompanionColumns(entry);
  // An update that touches no row falls through to the insert, so an entry whose companion row is
  // missing gets one when it is edited.
  if (update && UpdateRow(QLatin1String(table), columns, QStringLiteral("GUIDA"), entry.guid) > 0) return;
  columns.insert(QStringLiteral("GUIDA"), entry.guid);
  columns.insert(QStringLiteral("IsDel"), 0);
  InsertRow(QLatin1String(table), columns);
}

}  // namespace

// Without an anchor, or when not adding as a child, the entry goes to the top at level 1. Under an
// anchor of level 2 it gets level 3.
TLedgerPlace PlaceOfNewEntry(bool addAsChild, const QString& anchorDataID) {
  if (!addAsChild || anchorDataID.isEmpty()) return {kRootDataID, 1};
  return {anchorDataID, DataIDLevel(anchorDataID) + 1};
}

TLedgerPlace PlaceOfRow(int sid) {
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("Select Parent, Level From ContractHT Where SID = :S"));
  q.SetParam(QStringLiteral("S"), sid);
  q.Open();
  // An unknown SID is treated as a place at the top level.
  if (q.IsEmpty()) return {kRootDataID, 1};
  return {q.Fields(0).AsString(), static_cast<int>(q.Fields(1).AsInteger())};
}

// Reports the first problem only, and tests for empty texts before it queries for duplicates. The
// last member of the result is true when the code is at fault and false for the name. Kind 4 has
// no code to check, and a kind outside 1..4 passes without a problem.
TLedgerEntryProblem CheckLedgerEntry(const TLedgerEntry& entry, const TLedgerPlace& place, const QString& exceptGuid) {
  const KindTexts& t = Texts(entry.taiType);
  if (entry.taiType < 1 || entry.taiType > 4) return {};
  if (entry.taiType != 4 && entry.code.trimmed().isEmpty()) return {QString::fromUtf8(t.codeEmpty), 1, true};
  if (entry.name.trimmed().isEmpty()) return {QString::fromUtf8(t.nameEmpty), 1, false};
  if (entry.taiType != 4 && LedgerCodeTaken(entry.code, exceptGuid)) return {QString::fromUtf8(t.codeTaken), 4, true};
  if (LedgerNameTaken(entry.name, entry.taiType, place.parent, place.level, exceptGuid))
    return {QString::fromUtf8(t.nameTaken), 4, false};
  return {};
}

// Gives the Type of the SetFormat row that holds the kind's running number, for example 4 for a
// visa. 0 means the kind is not numbered.
int NumberingKindOf(int taiType) {
  switch (taiType) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 8;
    default: return 0;
  }
}

void InsertLedgerEntry(const TLedgerEntry& entry, int anchorSID, int nowNo) {
  TTreeClass tree;
  MakeTreeKeyForParent(anchorSID > 0 ? anchorSID : -1, QStringLiteral("ContractHT"), tree);
  // Thrown before the first insert, so a missing anchor leaves nothing behind.
  if (tree.DataID.isEmpty()) throw db::DbError(QStringLiteral("ContractHT: no row with SID %1").arg(anchorSID));
  const KindTexts& t = Texts(entry.taiType);
  QVariantMap row{{"GUIDA", entry.guid},
                  {"Parent", tree.Parent},
                  {"DataID", tree.DataID},
                  {"Level", tree.Level},
                  {"SonCount", 0},
                  {"SonAll", 0},
                  {"IsSon", 0},
                  {"Code", entry.taiType == 4 ? QString() : NormalizeLedgerCode(entry.code)},
                  {"Name", entry.name.trimmed()},
                  {"Remark", entry.remark},
                  {"TaiType", entry.taiType},
                  {"ProLabel", QString::fromUtf8(t.proLabel)},
                  {"TaiTypeLabel", QString::fromUtf8(t.typeLabel)},
                  {"FYTaiTypeGUID", entry.typeGuid},
                  {"TaiMoney", 0},
                  {"HTMoney", 0},
                  {"IsHTQD", QString()},
                  {"IsApply", 0},
                  {"SPState", 0},
                  {"SPStateLabel", QStringLiteral("未审核")},
                  {"IsDel", 0}};
  if (entry.taiType == 2) row.insert(QStringLiteral("FYTaiNexus"), entry.feeNexus);
  InsertRow(QStringLiteral("ContractHT"), row);
  WriteCompanion(entry, false);
  // The anchor now has a child and must be marked as a parent; an entry at the top level has no
  // such row.
  if (anchorSID > 0)
    Db().Execute(QStringLiteral("Update ContractHT Set IsSon = 1 Where SID = :S"), {{"S", anchorSID}});
  // The number is stored as the caller gives it and not raised here. Kind 4 yields 0 and skips the
  // update.
  if (const int kind = NumberingKindOf(entry.taiType))
    Db().Execute(QStringLiteral("Update SetFormat Set NowNo = :N Where Type = :T"), {{"N", nowNo}, {"T", kind}});
}

// Changes the texts only: place, kind and type stay as they were inserted. Kind 4 loses any code
// and remark.
void UpdateLedgerEntry(const TLedgerEntry& entry, int sid) {
  QVariantMap row{{"Code", entry.taiType == 4 ? QString() : NormalizeLedgerCode(entry.code)},
                  {"Name", entry.name.trimmed()},
                  {"Remark", entry.taiType == 4 ? QString() : entry.remark}};
  if (entry.taiType == 2) row.insert(QStringLiteral("FYTaiNexus"), entry.feeNexus);
  // The SID must match exactly one row, and this is settled before the companion row is touched.
  if (UpdateRow(QStringLiteral("ContractHT"), row, QStringLiteral("SID"), sid) != 1)
    throw db::DbError(QStringLiteral("ContractHT: no row with SID %1").arg(sid));
  WriteCompanion(entry, true);
}

bool IsSystemLedgerType(const QString& name) {
  static const QStringList kSystem{"段落", "合同台账", "签证", "变更", "索赔", "往来函件"};
  // The comparison is exact, so a name with surrounding blanks or another spelling is not
  // recognised.
  return kSystem.contains(name);
}

bool LedgerTypeNameTaken(const QString& name, const QString& exceptGuid) {
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("Select Name From ContractFYTaiCustom Where IfNull(IsDel,0) >= 0 And IfNull(GUIDA,'') <> :G"));
  q.SetParam(QStringLiteral("G"), exceptGuid);
  q.Open();
  // Blanks at the ends and letter case do not make a name different: " abc " collides with "ABC".
  // The type with the excepted GUIDA is left out, so renaming a type does not collide with itself.
  const QString wanted = name.trimmed().toUpper();
  for (q.First(); !q.Eof(); q.Next())
    if (q.Fields(0).AsString().trimmed().toUpper() == wanted) return true;
  return false;
}

QString AddLedgerType(const QString& name, int taiType) {
  const QString guid = NewGUIDString();
  Db().Execute(QStringLiteral("Insert Into ContractFYTaiCustom (GUIDA, Name, TaiType, IsDel) Values (:G, :N, :T, 0)"),
               {{"G", guid}, {"N", name.trimmed()}, {"T", taiType}});
  return guid;
}

void RenameLedgerType(const QString& guid, const QString& name, int taiType) {
  // Entries refer to a type by its GUIDA, so they show the new name without any change to
  // ContractHT.
  Db().Execute(QStringLiteral("Update ContractFYTaiCustom Set Name = :N, TaiType = :T Where GUIDA = :G"),
               {{"G", guid}, {"N", name.trimmed()}, {"T", taiType}});
}

// Returns the reason for a refusal, or an empty text once the type is marked deleted. System names
// are refused first, then types that a live entry still refers to.
QString DeleteLedgerType(const QString& name) {
  if (IsSystemLedgerType(name)) return QStringLiteral("不能删除系统定义的类型名称！");
  const bool used = Db().ScalarValue(QStringLiteral("Select 1 From ContractHT Where IsDel >= 0 And FYTaiTypeGUID In "
                                                    "(Select GUIDA From ContractFYTaiCustom Where Name = :N) Limit 1"),
                                     {{"N", name}})
                        .isValid();
  if (used) return QStringLiteral("【") + name + QStringLiteral("】自定义台账已被引用，无法删除！");
  Db().Execute(QStringLiteral("Update ContractFYTaiCustom Set IsDel = -1 Where Name = :N And IfNull(IsDel,0) >= 0"),
               {{"N", name}});
  return {};
}

QStringList LedgerSubtree(const QString& dataID) {
  QStringList guids;
  // An empty key would be a prefix of every Parent and so select the whole ledger.
  if (dataID.isEmpty()) return guids;
  db::Query q(&Db());
  // Children have the key itself as Parent, and deeper rows a Parent that begins with it. For 001
  // that takes in rows under 001 and 001002, and the second condition adds the entry itself.
  q.SetSQL(QStringLiteral("Select GUIDA From ContractHT Where IsDel >= 0 And "
                          "(substr(IfNull(Parent,''), 1, length(:D)) = :D Or DataID = :D) Order By SID"));
  q.SetParam(QStringLiteral("D"), dataID);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) guids << q.Fields(0).AsString();
  return guids;
}

void RemoveLedgerRow(const QString& guid) {
  const db::Params g{{"G", guid}};
  // The kind decides which tables follow, so it is read before anything is deleted.
  const int kind = Db().ScalarValue(QStringLiteral("Select TaiType From ContractHT Where GUIDA = :G"), g).toInt();
  // The contract's bill, visas, correspondence, tasks and module data, and its own rows.
  if (QString error; !calc::DeleteContractData(guid, 1, {}, &error)) throw db::DbError(error);
  Db().Execute(QStringLiteral("Update ContractHT Set IsDel = -1 Where GUIDA = :G"), g);
  if (const char* table = CompanionTable(kind))
    Db().Execute(QStringLiteral("Update %1 Set IsDel = -1 Where GUIDA = :G").arg(QLatin1String(table)), g);
  if (kind == 1) Db().Execute(QStringLiteral("Update ContractHTB Set IsDel = -1 Where GUIDB = :G"), g);
  if (kind == 2) {
    db::Query fees(&Db());
    fees.SetSQL(QStringLiteral("Select GUIDA From ContractQZB Where GUIDB = :G And IsDel >= 0"));
    fees.SetParam(QStringLiteral("G"), guid);
    // The fee rows have to be listed while they are live: the query skips deleted ones, so marking
    // them first would leave their pricing and linked rows behind.
    fees.Open();
    // Each fee row's pricing and bill rows go with it, as when the row alone is deleted.
    for (fees.First(); !fees.Eof(); fees.Next()) {
      const QString fee = fees.Fields(0).AsString();
      calc::DeleteFeePricing(fee);
      if (!SoftDeleteLinkedRows(fee, 1)) throw db::DbError(QStringLiteral("SoftDeleteLinkedRows: ") + fee);
    }
    Db().Execute(QStringLiteral("Update ContractQZB Set IsDel = -1 Where GUIDB = :G"), g);
  }
  // GUIDD ties these rows to the entry, and they are marked whatever its kind.
  Db().Execute(QStringLiteral("Update ContractFjList Set IsDel = -1 Where GUIDD = :G And IsDel >= 0"), g);
}
