/*
 * Stores a contract of the contract list as two rows with the same GUIDA: the card in ContractHTA
 * and a root entry in ContractHT. CheckNewLedger is meant to run first, because SaveNewLedger does
 * not look for duplicates or empty texts itself. Saving and RemoveListContract issue several
 * statements without a transaction of their own, so the caller has to supply one, as a thrown
 * error must undo the earlier statements.
 */
#include "app/contract/uNewLedgerSave.h"

#include "app/contract/uLedgerRules.h"
#include "app/calc/uProjectDrivers.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDefine.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace {

db::Connection& Db() { return dmData().ConJS; }

// The column name becomes part of the statement, so callers pass fixed names. The texts are folded
// in Qt, as in the ledger rules, and normalized must arrive trimmed and in upper case.
bool CardHas(const char* column, const QString& normalized, const QString& contractGuid) {
  db::Query q(&Db());
  q.SetSQL(QStringLiteral("Select %1 From ContractHTA Where IsDel >= 0 And IfNull(GUIDA,'') <> :G").arg(QLatin1String(column)));
  q.SetParam(QStringLiteral("G"), contractGuid);
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    if (q.Fields(0).AsString().trimmed().toUpper() == normalized) return true;
  return false;
}

// The names here must be exactly those of kCardColumns, from which the placeholders are made. LeiB
// is not typed but derived on every save: with an original bill number the contract is 原始合同, and
// clearing that number in a later edit turns it back into 新建合同.
db::Params CardParams(const TNewLedgerFields& f) {
  return {{"Code", NormalizeLedgerCode(f.Code)},
          {"Name", f.Name.trimmed()},
          {"JJFS", f.JJFS},
          {"ZhaiYao", f.ZhaiYao},
          {"CBDW", f.CBDW},
          {"ZYLB", f.ZYLB},
          {"FBDW", f.FBDW},
          {"LinkMan", f.LinkMan},
          {"MakeMan", f.MakeMan},
          {"MakeDate", f.MakeDate},
          {"OldBillSN", f.OldBillSN},
          {"Memo", f.Memo},
          {"KGDate", f.KGDate},
          {"JGDate", f.JGDate},
          {"GongQi", f.GongQi},
          {"JZMJ", f.JZMJ},
          {"ZDY1", f.ZDY1},
          {"ZJLB", f.ZJLB},
          {"LeiB", f.OldBillSN.isEmpty() ? QStringLiteral("新建合同") : QStringLiteral("原始合同")}};
}

// Drives the column list, the placeholders and the Set list alike; a new card column needs an
// entry here and a value in CardParams.
const char* const kCardColumns[] = {"Code",   "Name",      "JJFS", "ZhaiYao", "CBDW",   "ZYLB",   "FBDW",
                                    "LinkMan", "MakeMan",  "MakeDate", "OldBillSN", "Memo", "KGDate", "JGDate",
                                    "GongQi", "JZMJ",      "ZDY1", "ZJLB",    "LeiB"};

void InsertLedgerEntry(const TNewLedgerFields& f, const QString& contractGuid) {
  TTreeClass tree;
  // The -1 asks for a key at root level, as a contract has no parent entry.
  MakeTreeKeyForParent(-1, QStringLiteral("ContractHT"), tree);
  // If several live types match, the one with the lowest SID is used; if none does, the entry is
  // written with an empty type key.
  const QVariant type = Db().ScalarValue(
      QStringLiteral("Select GUIDA From ContractFYTaiCustom Where Name = '合同台账' And TaiType = 1 And IfNull(IsDel,0) >= 0 "
                     "Order By SID Limit 1"));
  // The entry starts without children, with zero amounts and an empty IsHTQD, which keeps it out
  // of the module contract list until a bill is recorded there.
  Db().Execute(QStringLiteral("Insert Into ContractHT (GUIDA, Parent, DataID, Level, SonCount, SonAll, IsSon, Code, Name, "
                              "Remark, TaiType, ProLabel, TaiTypeLabel, FYTaiTypeGUID, TaiMoney, HTMoney, IsHTQD, IsDel) "
                              "Values (:G, :P, :D, :L, 0, 0, 0, :C, :N, :R, 1, '合同台账', '合同', :T, 0, 0, '', 0)"),
               {{"G", contractGuid}, {"P", tree.Parent}, {"D", tree.DataID}, {"L", tree.Level},
                {"C", NormalizeLedgerCode(f.Code)}, {"N", f.Name.trimmed()}, {"R", f.Memo}, {"T", type.toString()}});
}

}  // namespace

// Duplicates are reported before empty boxes, so an empty code together with a name in use gives
// NameTaken, not CodeEmpty. The code must be free among the cards and among ledger entries of
// every kind, while the name is compared with other cards only.
TNewLedgerCheck CheckNewLedger(const TNewLedgerFields& fields, const QString& contractGuid) {
  const QString code = NormalizeLedgerCode(fields.Code);
  const QString name = fields.Name.trimmed().toUpper();
  if (!code.isEmpty() && (CardHas("Code", code, contractGuid) || LedgerCodeTaken(code, contractGuid)))
    return TNewLedgerCheck::CodeTaken;
  if (!name.isEmpty() && CardHas("Name", name, contractGuid)) return TNewLedgerCheck::NameTaken;
  if (code.isEmpty()) return TNewLedgerCheck::CodeEmpty;
  if (name.isEmpty()) return TNewLedgerCheck::NameEmpty;
  return TNewLedgerCheck::Ok;
}

// Ok has no text and yields an empty string.
QString NewLedgerCheckText(TNewLedgerCheck check) {
  switch (check) {
    case TNewLedgerCheck::CodeTaken:
      return QStringLiteral("当前台账编码已存在，请重新填写！");
    case TNewLedgerCheck::NameTaken:
      return QStringLiteral("当前台账名称已存在，请重新命名！");
    case TNewLedgerCheck::CodeEmpty:
      return QStringLiteral("台账编号不能为空!");
    case TNewLedgerCheck::NameEmpty:
      return QStringLiteral("台账名称不能为空!");
    case TNewLedgerCheck::Ok:
      break;
  }
  return {};
}

void SaveNewLedger(const TNewLedgerFields& fields, int editSID, const QString& contractGuid, const QString& ownerGuid,
                   int nowNo) {
  db::Params params = CardParams(fields);
  QStringList columns, values, sets;
  for (const char* c : kCardColumns) {
    columns << QLatin1String(c);
    values << QStringLiteral(":") + QLatin1String(c);
    sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c));
  }
  if (editSID > 0) {
    params.push_back({"SID", editSID});
    Db().Execute(QStringLiteral("Update ContractHTA Set %1 Where SID = :SID").arg(sets.join(", ")), params);
    // Changes must be read before the next statement replaces it. SQLite counts the matched row
    // even if nothing in it differs, so anything but 1 means the card is gone.
    if (Db().Changes() != 1) throw db::DbError(QStringLiteral("ContractHTA: no contract with SID %1").arg(editSID));
    Db().Execute(QStringLiteral("Update ContractHT Set Code = :C, Name = :N, Remark = :R Where GUIDA = :G And TaiType = 1"),
                 {{"C", NormalizeLedgerCode(fields.Code)}, {"N", fields.Name.trimmed()}, {"R", fields.Memo}, {"G", contractGuid}});
    // A card that has no contract entry in the tree gets one now, under the same key. An existing
    // entry keeps its place, type and amounts.
    if (Db().Changes() == 0) InsertLedgerEntry(fields, contractGuid);
    // An edit ends here, so the owner key, Money and the numbering row are not touched.
    return;
  }
  // These two are bound only for the insert: GUIDA links card and tree row, GUIDB holds the
  // owner's key.
  params.push_back({"GUIDA", contractGuid});
  params.push_back({"GUIDB", ownerGuid});
  Db().Execute(QStringLiteral("Insert Into ContractHTA (%1, GUIDA, GUIDB, Money, IsApply, IsDel) Values (%2, :GUIDA, :GUIDB, 0, 0, 0)")
                   .arg(columns.join(", "), values.join(", ")),
               params);
  InsertLedgerEntry(fields, contractGuid);
  // The numbering moves last, after both rows are in, and an error before this point leaves the
  // number free for the next contract.
  Db().Execute(QStringLiteral("Update SetFormat Set NowNo = :N Where Type = 1"), {{"N", nowNo}});
}

// Rows are kept and marked with IsDel -1, which the IsDel >= 0 tests then pass over. The
// contract's key sits in a different column per table: GUIDA in the card and the tree, GUIDB in
// ContractHTB, GUIDD in the annex list.
void RemoveListContract(const QString& contractGuid) {
  // The contract's bill, visas, correspondence, tasks and module data, and its own rows.
  if (QString error; !calc::DeleteContractData(contractGuid, 1, {}, &error)) throw db::DbError(error);
  const db::Params g{{"G", contractGuid}};
  Db().Execute(QStringLiteral("Update ContractHT Set IsDel = -1 Where GUIDA = :G"), g);
  Db().Execute(QStringLiteral("Update ContractHTA Set IsDel = -1 Where GUIDA = :G"), g);
  Db().Execute(QStringLiteral("Update ContractHTB Set IsDel = -1 Where GUIDB = :G"), g);
  Db().Execute(QStringLiteral("Update ContractFjList Set IsDel = -1 Where GUIDD = :G And IsDel >= 0"), g);
}

// Visas point to their contract through GLHTID; those already marked deleted do not count as use.
bool IsUsedByVisas(const QString& contractGuid) {
  return Db()
             .ScalarValue(QStringLiteral("Select Count(*) From ContractQZA Where IsDel >= 0 And GLHTID = :G"),
                          {{"G", contractGuid}})
             .toInt() > 0;
}
