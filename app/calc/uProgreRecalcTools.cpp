/*
 * Supplies the shared arithmetic and row access of the progress recalculation. Money travels as a
 * set of ten amounts whose positions follow one column list: it is read from a row, rounded and
 * summed under a key, then written back to a row or placed in a context for the fee variables.
 * Other helpers find a unit's tree node or a row's measure, apply lock actions and split resource
 * sums between bill and measures. The FYHZ functions re-sum a node's ancestors through SQL, and a
 * prepared statement writes lower rows back one at a time by SID.
 */
#include "app/calc/uProgreRecalcTools.h"

#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace progre {

// The order is a contract: PutMoney and the safety fee update address the amounts by index. The
// second five repeat the first five for the DERGF part, so position 5 belongs to position 0, 6 to
// 1, and so on.
const std::array<const char*, kMoneyCount> kMoneyColumns = {
    "SBMoney",       "SDHJ",          "LJMoney",       "SYMoney",       "SHCEHJC",
    "SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney", "SY_DERGFMoney", "DERGF_SHCEHJC"};

// Throws when the fee variables are not open, so callers can use the reference without a check of
// their own.
TGSListValue& Vars() {
  TGSListValue* vars = GSListValue();
  if (!vars) throw db::DbError(QStringLiteral("进度款重新计算: 取费变量未打开"));
  return *vars;
}

TMoneySet ReadMoney(const db::DataSet& row) {
  TMoneySet money;
  for (int i = 0; i < kMoneyCount; ++i) money.v[i] = Float(row, kMoneyColumns[i]);
  return money;
}

void WriteMoney(db::DataSet& row, const TMoneySet& money) {
  for (int i = 0; i < kMoneyCount; ++i) SetFloat(row, kMoneyColumns[i], money.v[i]);
}

// Rounds after each addition, so a running sum is a rounded figure at any time and can be written
// as it stands.
void AddRounded(TMoneySet& sum, const TMoneySet& add) {
  for (int i = 0; i < kMoneyCount; ++i) sum.v[i] = RoundByFormat3(sum.v[i] + add.v[i]);
}

TMoneySet Rounded(const TMoneySet& money) {
  TMoneySet result;
  for (int i = 0; i < kMoneyCount; ++i) result.v[i] = RoundByFormat3(money.v[i]);
  return result;
}

// Changes only the money fields; identifiers already in the context remain. SDHJ lands in SDMoney
// and SHCEHJC in ChaJiaMoney, and the second five go to the DE_ fields.
void PutMoney(TSelfData& context, const TMoneySet& money) {
  context.SBMoney = money.v[0];
  context.SDMoney = money.v[1];
  context.LJMoney = money.v[2];
  context.SYMoney = money.v[3];
  context.ChaJiaMoney = money.v[4];
  context.DE_SBMoney = money.v[5];
  context.DE_SDMoney = money.v[6];
  context.DE_LJMoney = money.v[7];
  context.DE_SYMoney = money.v[8];
  context.DE_ChaJiaMoney = money.v[9];
}

// The first amount is rounded on insertion, so a key with one contribution follows the same rule
// as a key with many.
void AddToAccumulator(QHash<QString, TMoneySet>& accumulators, const QString& key, const TMoneySet& money) {
  auto it = accumulators.find(key);
  if (it == accumulators.end())
    accumulators.insert(key, Rounded(money));
  else
    AddRounded(*it, money);
}

// A blank specification adds no trailing space, which would otherwise break the comparison with a
// plain resource name. Only the specification is trimmed: "Pipe" and " DN20 " give "Pipe DN20".
QString ResourceRowName(const QString& name, const QString& spec) {
  const QString trimmed = spec.trimmed();
  return trimmed.isEmpty() ? name : name + QLatin1Char(' ') + trimmed;
}

// The suffix selects the source: _FB for the bill items, _CS for the measures. Quantities use the
// first rounding format and money the third.
void PutResourcePart(db::DataSet& row, const TResourceSums& sums, const char* suffix) {
  const QString s = QLatin1String(suffix);
  row.FieldByName(QStringLiteral("SBL") + s).SetAsFloat(RoundByFormat1(sums.SBL));
  row.FieldByName(QStringLiteral("SBMoney") + s).SetAsFloat(RoundByFormat3(sums.SBMoney));
  row.FieldByName(QStringLiteral("SDL") + s).SetAsFloat(RoundByFormat1(sums.SDL));
  row.FieldByName(QStringLiteral("SDMoney") + s).SetAsFloat(RoundByFormat3(sums.SDMoney));
}

// Adds the stored, already rounded parts, so the totals agree with the two parts shown in the row.
// Quantity and money of each side are set before CalcProgreGLJHZRow runs for that side.
void PutResourceTotals(db::DataSet& row) {
  SetFloat(row, "SBL", RoundByFormat1(Float(row, "SBL_FB") + Float(row, "SBL_CS")));
  SetFloat(row, "SBMoney", RoundByFormat3(Float(row, "SBMoney_FB") + Float(row, "SBMoney_CS")));
  CalcProgreGLJHZRow(row, QStringLiteral("SBL"));
  SetFloat(row, "SDL", RoundByFormat1(Float(row, "SDL_FB") + Float(row, "SDL_CS")));
  SetFloat(row, "SDHJ", RoundByFormat3(Float(row, "SDMoney_FB") + Float(row, "SDMoney_CS")));
  CalcProgreGLJHZRow(row, QStringLiteral("SDL"));
}

// Both parts must be in the row before the totals, which read them back from it.
void PutResourceSums(db::DataSet& row, const TResourceSums& items, const TResourceSums& measures) {
  PutResourcePart(row, items, "_FB");
  PutResourcePart(row, measures, "_CS");
  PutResourceTotals(row);
}

TItemValues ReadItemValues(const db::DataSet& item) {
  TItemValues v;
  // Left unrounded, unlike the quantities and rates, because it serves as the divisor for the
  // shares of the rows below.
  v.YSHTGCL = Float(item, "YSHTGCL");
  v.SBL = RoundByFormat1(Float(item, "SBL"));
  v.SDL = RoundByFormat1(Float(item, "SDL"));
  v.SBBL = RoundByFormat4(Float(item, "SBBL"));
  v.SDBL = RoundByFormat4(Float(item, "SDBL"));
  v.SBBLTag = Int(item, "SBBLTag");
  v.SDBLTag = Int(item, "SDBLTag");
  return v;
}

// Gives each sum the name of its column, as in "ifNull(Sum(SBMoney),0.00) as SBMoney", so
// ReadMoney can read a grouped result like an ordinary row. Sums without values come back as 0.
QString MoneySumColumns() {
  QStringList columns;
  for (const char* column : kMoneyColumns)
    columns << QStringLiteral("ifNull(Sum(%1),0.00) as %1").arg(QLatin1String(column));
  return columns.join(QLatin1Char(','));
}

double Float(const db::DataSet& row, const char* field) { return row.FieldByName(QLatin1String(field)).AsFloat(); }
QString Text(const db::DataSet& row, const char* field) { return row.FieldByName(QLatin1String(field)).AsString(); }
int Int(const db::DataSet& row, const char* field) {
  return static_cast<int>(row.FieldByName(QLatin1String(field)).AsInteger());
}
void SetFloat(db::DataSet& row, const char* field, double value) {
  row.FieldByName(QLatin1String(field)).SetAsFloat(value);
}

// Keyed by GUIDA, which the measure rows carry in their GUIDB. If a GUIDA occurs more than once,
// the first node is kept.
QHash<QString, TUnitNode> PeriodUnitNodes(int period, const QString& periodNode) {
  auto query = calc::OpenProjectRows(QStringLiteral("SELECT GUIDA,GUIDB,GUIDC from ProgreChildTree Where IsType = 0 and CJZLeve=3 "
                                        "and IsDel=0 and Period = :p and GUIDB = :n"),
                         {{QStringLiteral("p"), period}, {QStringLiteral("n"), periodNode}});
  QHash<QString, TUnitNode> nodes;
  for (query->First(); !query->Eof(); query->Next()) {
    TUnitNode node{Text(*query, "GUIDA"), Text(*query, "GUIDB"), Text(*query, "GUIDC")};
    if (!nodes.contains(node.GUIDA)) nodes.insert(node.GUIDA, node);
  }
  return nodes;
}

void PutUnitNode(TSelfData& context, const TUnitNode& node) {
  context.TreeGUIDA = node.GUIDA;
  context.TreeGUIDB = node.GUIDB;
  context.TreeGUIDC = node.GUIDC;
}

// A DataID grows by 8 characters per level. For ProID 4 the measure lies two levels above the
// parent, so a parent of 32 characters is cut to 16. Up to ProID 2 the parent is returned
// unchanged, and one that is too short gives an empty string.
QString ItemDataID(const QString& parent, int proID) {
  const int levelsUp = proID > 2 ? proID - 2 : 0;
  return parent.left(qMax<qsizetype>(0, parent.size() - 8 * levelsUp));
}

// 1 sets SBLock, 2 sets SDLock and 4 clears SBLock. Other values leave both locks as they are.
void ApplyLockAction(db::DataSet& row, int lockAction) {
  switch (lockAction) {
    case 1:
      row.FieldByName(QStringLiteral("SBLock")).SetAsInteger(1);
      break;
    case 2:
      row.FieldByName(QStringLiteral("SDLock")).SetAsInteger(1);
      break;
    case 4:
      row.FieldByName(QStringLiteral("SBLock")).SetAsInteger(0);
      break;
    default:
      break;
  }
}

// Starts at the parent of the given node and re-sums one ancestor after another. If the node is
// not found, the parent is empty and nothing is updated.
void RollUpFYHZ(int kind, const QString& sheetColumn, const QString& sheetNode, const QString& nodeKey) {
  db::Connection& conn = dmData().ConJS;
  const QString column = db::QuoteIdentifier(sheetColumn);
  QString parent = conn.ScalarValue(QStringLiteral("Select Parent From FYHZ Where IsDel >= 0 and IsType = :k and %1 = :n "
                                                   "and GUIDA = :a Order By SID")
                                        .arg(column),
                                    {{QStringLiteral("k"), kind}, {QStringLiteral("n"), sheetNode}, {QStringLiteral("a"), nodeKey}})
                       .toString();
  // Kind 1 rolls up four money columns, the other kinds SDMoney alone.
  const QStringList sums = kind == 1 ? QStringList{QStringLiteral("SBMoney"), QStringLiteral("SDMoney"),
                                                   QStringLiteral("SYMoney"), QStringLiteral("LJMoney")}
                                     : QStringList{QStringLiteral("SDMoney")};
  QStringList assignments;
  for (const QString& money : sums)
    assignments << QStringLiteral("%1=(Select ifNull(sum(%1),0) from FYHZ Where IsDel >= 0 and IsType = :k and "
                                  "Parent = :p and %2 = :n)")
                       .arg(money, column);
  const QString update = QStringLiteral("Update FYHZ Set %1 Where IsDel >= 0 and IsType = :k and DataID = :p and %2 = :n")
                             .arg(assignments.join(QLatin1Char(',')), column);
  // Goes from the bottom up, because each level sums children that the previous step has just
  // updated. A parent of 16 characters updates that row, then the one with the first 8, and stops.
  // A top node with parent "0" needs no update, as 1 / 8 is 0.
  for (int levels = static_cast<int>(parent.size() / 8); levels > 0; --levels) {
    conn.Execute(update, {{QStringLiteral("k"), kind}, {QStringLiteral("p"), parent}, {QStringLiteral("n"), sheetNode}});
    parent.chop(8);
  }
}

double FYHZTopTotal(int kind, const QString& parent, const QString& sheetNode) {
  return dmData()
      .ConJS
      .ScalarValue(QStringLiteral("Select ifNull(sum(SDMoney),0.0) From FYHZ Where IsDel >= 0 and IsType = :k and "
                                  "Parent = :p and GUIDB = :n"),
                   {{QStringLiteral("k"), kind}, {QStringLiteral("p"), parent}, {QStringLiteral("n"), sheetNode}})
      .toDouble();
}

void SyncUnitOutputs(const QList<TSelfData>& units, const TSelfData& context, double total,
                     void (TGSListValue::*sync)(const TSelfData&)) {
  TGSListValue& vars = Vars();
  // With no units the context stands in, so the synchronisation still runs once.
  const QList<TSelfData> targets = units.isEmpty() ? QList<TSelfData>{context} : units;
  for (TSelfData target : targets) {
    // Overwrites the unit's own SBMoney in the loop's copy; the caller's list keeps its values.
    target.SBMoney = total;
    (vars.*sync)(target);
  }
}

namespace {

// The fields that Write copies by default. A row passed to it must have all of them as well as
// SID.
const char* const kBelowColumns[] = {
    "SBL",           "SBBL",          "SBMoney",       "SDL",           "SDBL",          "SDHJ",
    "LJL",           "UpLJL",         "LJBL",          "LJMoney",       "SYL",           "SYBL",
    "SYMoney",       "SHCELC",        "SHCEHJC",       "SB_DERGFMoney", "SD_DERGFMoney", "LJ_DERGFMoney",
    "SY_DERGFMoney", "DERGF_SHCEHJC", "UpLJMoney",     "SBLock",        "SDLock",        "SBBLTag",
    "SDBLTag"};

}  // namespace

// Owns the prepared statement and finalises it under the connection's lock. stmt stays null until
// Prepare has succeeded, so the destructor has nothing to release before that.
struct TBelowRowWriter::TStatement {
  db::Connection& conn = dmData().ConJS;
  QString sql;
  sqlite3_stmt* stmt = nullptr;
  ~TStatement() {
    if (stmt) {
      auto lock = conn.Lock();
      sqlite3_finalize(stmt);
    }
  }
};

namespace {

QStringList BelowColumns() {
  QStringList columns;
  for (const char* column : kBelowColumns) columns << QLatin1String(column);
  return columns;
}

}  // namespace

TBelowRowWriter::TBelowRowWriter(const QString& table) : TBelowRowWriter(table, BelowColumns()) {}

// The placeholders stand in the order of columns_, then UpdateA, then SID, and Write binds them in
// exactly that order. Columns SBL and SDL give "Set SBL = ?, SDL = ?, UpdateA = ? Where SID = ?".
TBelowRowWriter::TBelowRowWriter(const QString& table, const QStringList& columns)
    : statement_(std::make_unique<TStatement>()), columns_(columns) {
  QStringList sets;
  for (const QString& column : columns_) sets << QStringLiteral("%1 = ?").arg(db::QuoteIdentifier(column));
  statement_->sql = QStringLiteral("Update %1 Set %2, UpdateA = ? Where SID = ?")
                        .arg(db::QuoteIdentifier(table), sets.join(QStringLiteral(", ")));
  auto lock = statement_->conn.Lock();
  statement_->stmt = statement_->conn.Prepare(statement_->sql);
}

// Defined here because unique_ptr needs the complete TStatement to delete it.
TBelowRowWriter::~TBelowRowWriter() = default;

void TBelowRowWriter::Write(const db::DataSet& row, const QString& updateA) {
  TStatement& s = *statement_;
  auto lock = s.conn.Lock();
  // SQLite refuses new bindings on a statement that has been stepped and not reset, so this is
  // needed from the second row on.
  sqlite3_reset(s.stmt);
  int index = 1;
  for (const QString& column : columns_) db::BindValue(s.stmt, index++, row.FieldByName(column).Value());
  db::BindValue(s.stmt, index++, updateA);
  db::BindValue(s.stmt, index, row.FieldByName(QStringLiteral("SID")).Value());
  // An update ends with SQLITE_DONE, even when no row has this SID; any other result is raised as
  // an error together with the SQL text.
  if (sqlite3_step(s.stmt) != SQLITE_DONE) s.conn.Raise(s.sql);
}

}  // namespace progre
