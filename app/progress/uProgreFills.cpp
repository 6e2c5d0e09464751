/*
 * Copies a contract's bill into the sheets of one period, mostly as Insert ... Select statements
 * run in SQLite. Each fill first decides from the period, its closed state and the rows already
 * stored whether to run, then works inside one project transaction: it checks that the new keys
 * are free, then inserts. Items, measures and materials are afterwards read back row by row so
 * that rules in C++ can compute the derived figures; fees and labour are finished in SQL. The
 * statements share named parameters from FillParams, so :c, :p, :pt and :prev mean the same
 * throughout. The SQL pieces also share fixed aliases: b, m or f for the bill, pr for the previous
 * period, t for the unit-work node.
 */
#include "app/progress/uProgreFills.h"

#include "app/calc/uCalcRow.h"
#include "app/calc/uProgreRows.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"
#include "platform/db/DbError.h"

#include <QStringList>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// A missing row and a Null first column both count as no row, so the queries passed here select
// the constant 1.
bool HasRow(const QString& sql, const db::Params& params) { return !Db().ScalarValue(sql, params).isNull(); }

// One live row of the contract and period is enough to stop a period fill.
bool PeriodHasRows(const QString& table, const QString& contract, int period) {
  // A row with a negative IsDel does not block a period fill, yet its key still counts as taken in
  // RequireFreeKeys, which looks at GUIDA alone.
  return HasRow(QStringLiteral("Select 1 From %1 Where IsDel >= 0 And GUIDE = :c And Period = :p Limit 1").arg(table),
                {{QStringLiteral("c"), contract}, {QStringLiteral("p"), period}});
}

// Any row under the node, deleted or not, stops a node fill.
bool NodeHasRows(const QString& table, const QString& contract, const QString& node) {
  return HasRow(QStringLiteral("Select 1 From %1 Where GUIDB = :n And GUIDE = :c Limit 1").arg(table),
                {{QStringLiteral("n"), node}, {QStringLiteral("c"), contract}});
}

// Stored projects key a copied row by the bill row's key followed by the period number; a key that
// is taken already fails the fill rather than giving two rows one key. Each new key is looked up in
// the table's key index as it is made (an In list would be gathered and sorted first).
void RequireFreeKeys(const QString& table, const QString& newKeys, const db::Params& params) {
  // `newKeys` is a one-column select giving the keys about to be written: bill key "K7" in period
  // 3 becomes "K73". It must run before the insert, since afterwards the new rows would be found
  // as their own conflict. The exception leaves the transaction body, so nothing after it is
  // written.
  if (HasRow(QStringLiteral("With n(k) As (%2) Select 1 From n Join %1 x On x.GUIDA = n.k Limit 1").arg(table, newKeys),
             params))
    throw db::DbError(QStringLiteral("期数数据的主键已存在: ") + table);
}

// The period's unit-work node of a bill row, joined on the row's unit work (`unitColumn`). Joins on a
// row key write "+" before the contract column, so that SQLite looks rows up by the key rather than
// walking every row of the contract and period.
QString UnitNodeJoin(const QString& unitColumn) {
  // A left join, so a bill row without a node in this period is still copied; t.GUIDA is then Null
  // and the callers turn it into ''. The statement must bind :c and :p. The blanks at both ends
  // matter, because callers append this text directly to other SQL.
  return QStringLiteral(" Left Join ProgreChildTree t On t.GUIDC = %1 And t.IsType = 0 And t.CJZLeve = 3 "
                        "And t.IsDel >= 0 And +t.GUIDE = :c And t.Period = :p ")
      .arg(unitColumn);
}

// The stored name: a material row shows its name and model.
QString NameExpression(const QString& bill) {
  // IfNull is needed because joining text with Null gives Null in SQL, which would lose the name
  // when only the model is missing. Trim drops the blank left by an empty part: "Pipe" with "DN50"
  // gives "Pipe DN50", and "Pipe" alone stays "Pipe".
  return QStringLiteral("Trim(Case When %1.ProID = 3 Then IfNull(%1.Name,'') || ' ' || IfNull(%1.GGXH,'') "
                        "Else IfNull(%1.Name,'') End)")
      .arg(bill);
}

// What a fill reads of one row and writes back after its own rule ran on it.
struct TRowPass {
  QString select;      // SID first, then the fields
  // Must be in the order of the select's columns after SID, because values are matched by
  // position.
  QStringList fields;  // every field the rule reads or writes, SID excluded
  QString table;
  // The columns stored after the rule has run. A value the rule puts into a column not listed here
  // is not saved.
  QStringList written;
};

// Reads the selected rows, loads each into one memory row, lets the rule change it and writes the
// `written` columns back by SID. The update is prepared once and run for each row, so a rule
// should depend only on the row it is given.
void RunRowPass(const TRowPass& pass, const db::Params& params, const std::function<void(calc::MemRow&)>& rule) {
  QStringList sets;
  for (const QString& column : pass.written) sets << column + QStringLiteral(" = ?");
  // The placeholders are positional: the written columns in list order, then SID. The value list
  // built in the loop keeps this same order.
  TPreparedStatement update(
      QStringLiteral("Update %1 Set %2 Where SID = ?").arg(pass.table, sets.join(QStringLiteral(", "))));
  QStringList all = pass.fields;
  QStringList writtenOnly;
  for (const QString& column : pass.written) {
    // A column that is both read and written gets one place in the memory row; names are compared
    // without regard to case.
    if (all.contains(column, Qt::CaseInsensitive)) continue;
    all << column;
    writtenOnly << column;
  }
  // One row for all stored rows, filled afresh for each: the rule sees what a new row would hold.
  calc::MemRow row(all);
  QVariantList out;
  TPreparedStatement select(pass.select);
  for (const QVariantList& stored : select.Rows(params)) {
    for (int i = 0; i < pass.fields.size(); ++i) row.Put(pass.fields[i], stored.value(i + 1));
    // Columns that are written but not read have no stored value to load, so they are cleared;
    // otherwise the rule would see the result of the row before.
    for (const QString& column : writtenOnly) row.Put(column, QVariant());
    row.Post();
    rule(row);
    out.clear();
    for (const QString& column : pass.written) out << row.Value(column);
    // SID goes last, to match the Where at the end of the update.
    out << stored.value(0);
    update.Run(out);
  }
}

// The columns the remaining-figure rule reads and writes.
const QStringList kRemainingFields{QStringLiteral("YSHTGCL"), QStringLiteral("YSHTDJ"), QStringLiteral("YSHTHJ"),
                                   QStringLiteral("LJL"),     QStringLiteral("LJMoney"), QStringLiteral("DERGFHJ"),
                                   QStringLiteral("UpLJL"),   QStringLiteral("ProID"),   QStringLiteral("IsType"),
                                   QStringLiteral("AFLJQ")};
// The four results of the remaining-figure rule. Both the item and the measure pass store them, so
// the two tables need all of these columns.
const QStringList kRemainingColumns{QStringLiteral("SYL"), QStringLiteral("SYMoney"), QStringLiteral("SYBL"),
                                    QStringLiteral("SY_DERGFMoney")};

// The part as a percentage of the whole: 30 of 120 gives 25. A zero whole gives 0 instead of a
// division by zero.
double QuantityRatio(double part, double whole) { return whole == 0 ? 0.0 : RoundByFormat4(part / whole * 100); }

// Puts SID first and the fields in list order, which is the layout RunRowPass reads. Passing the
// same list here and as the pass's fields keeps names and values together.
QString RowPassSelect(const QString& table, const QStringList& fields, const QString& where) {
  return QStringLiteral("Select SID, %1 From %2 Where %3").arg(fields.join(QStringLiteral(", ")), table, where);
}

// ---- items --------------------------------------------------------------------------------------

const char* const kItemInsertColumns =
    "GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Unit, Parent, DataID, Level, SonCount, SonAll, TouchID, DERGF, "
    "DERGFHJ, Name, YSHTGCL, YSHTDJ, YSHTHJ, Period, IsType, ProID, ColorID, IsEnd, Ver, SBL, IsDrf, UpLJL, LJL, "
    "LJBL, LJMoney, SYL, SYBL, SYMoney, SY_DERGFMoney, UpLJMoney, IsExpanded";

// The copy of the bill's items; `nodeValue` is the GUIDB written, `from` the bill and its joins.
QString ItemSelect(const QString& nodeValue, const QString& from, const QString& where) {
  // The values line up by position with kItemInsertColumns, so a column added to one must be added
  // at the same place in the other. The previous period's LJL goes into both UpLJL and LJL: with
  // 40 there, the new row starts with 40 in both. LJMoney likewise feeds LJMoney and UpLJMoney.
  // Without a previous row these figures are 0. The bill's ProID is written three times, as
  // IsType, ProID and ColorID.
  return QStringLiteral(
             "Select b.GUIDA || :pt, %1, b.GUIDA, b.GUIDB, :c, b.Code, b.Unit, b.Parent, b.DataID, b.Level, "
             "b.SonCount, b.SonAll, b.TouchID, b.DERGF, b.DERGFHJ, %2, b.GCL, b.ZHDJ, b.ZHHJ, :p, b.ProID, b.ProID, "
             "b.ProID, 0, 0, 0, 0, IfNull(pr.LJL,0), IfNull(pr.LJL,0), IfNull(pr.LJBL,0), IfNull(pr.LJMoney,0), "
             "IfNull(pr.SYL,0), IfNull(pr.SYBL,0), IfNull(pr.SYMoney,0), IfNull(pr.SY_DERGFMoney,0), "
             "IfNull(pr.LJMoney,0), Case When b.ProID In (-1, 0) Then 1 Else 0 End %3 Where %4")
      .arg(nodeValue, NameExpression(QStringLiteral("b")), from, where);
}

void InsertItems(const QString& table, const QString& nodeValue, const QString& joins, const QString& where,
                 const db::Params& params) {
  // The previous period's row is found through GUIDC, which holds the bill row's key without a
  // period number. A bill row that had no live row in that period is still inserted.
  const QString from = QStringLiteral(" From CJZDWFBFX b Left Join %1 pr On pr.GUIDC = b.GUIDA And pr.IsDel = 0 "
                                      "And pr.Period = :prev And +pr.GUIDE = :c ")
                           .arg(table) +
                       joins;
  // The key query has the bill table alone, without the joins, so `where` may only refer to alias
  // b.
  RequireFreeKeys(table, QStringLiteral("Select b.GUIDA || :pt From CJZDWFBFX b Where ") + where, params);
  Db().Execute(QStringLiteral("Insert Into %1 (%2) ").arg(table, QLatin1String(kItemInsertColumns)) +
                   ItemSelect(nodeValue, from, where),
               params);
}

// The period is given twice: :p as a number for the Period columns, :pt as text to append to keys.
// Node fills add :n and :u to this list themselves.
db::Params FillParams(const QString& contract, int period) {
  return {{QStringLiteral("c"), contract},
          {QStringLiteral("p"), period},
          {QStringLiteral("pt"), QString::number(period)},
          {QStringLiteral("prev"), GetPreviousPeriod(contract, period)}};
}

// ---- measures -----------------------------------------------------------------------------------

const char* const kMeasureInsertColumns =
    "GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Unit, Parent, DataID, Level, SonCount, SonAll, TouchID, DERGF, "
    "DERGFHJ, Name, YSHTGCL, YSHTDJ, YSHTHJ, Period, IsType, ProID, ColorID, IsEnd, SBL, IsDrf, UpLJL, LJL, LJBL, "
    "LJMoney, SYL, SYBL, SYMoney, UpLJMoney, IsExpanded";

// One of the two measure tables: kind 0 total-price, 1 unit-price.
QString MeasurePart(int kind, const QString& nodeValue, const QString& colour, bool withAfljq, const QString& joins,
                    const QString& where) {
  const QString bill = kind == 0 ? QStringLiteral("CJZDWZJCSXM") : QStringLiteral("CJZDWDJCSXM");
  // Both kinds go into one table, so IsType holds the kind and the join to the previous period
  // compares it too; otherwise a total-price row could pick up the figures of a unit-price row.
  // AFLJQ, when wanted, comes last, where InsertMeasures adds it to the column list.
  return QStringLiteral(
             "Select b.GUIDA || :pt, %1, b.GUIDA, b.GUIDB, :c, b.Code, b.Unit, b.Parent, b.DataID, b.Level, "
             "b.SonCount, b.SonAll, b.TouchID, b.DERGF, b.DERGFHJ, %2, b.GCL, b.ZHDJ, b.ZHHJ, :p, %3, b.ProID, %4, "
             "0, 0, 0, IfNull(pr.LJL,0), IfNull(pr.LJL,0), IfNull(pr.LJBL,0), IfNull(pr.LJMoney,0), IfNull(pr.SYL,0), "
             "IfNull(pr.SYBL,0), IfNull(pr.SYMoney,0), IfNull(pr.LJMoney,0), "
             "Case When b.ProID In (-1, 0) Then 1 Else 0 End%5 "
             "From %6 b Left Join ProgreHTNCSXM pr On pr.GUIDC = b.GUIDA And pr.IsDel = 0 And pr.IsType = %3 "
             "And pr.Period = :prev And +pr.GUIDE = :c %7 Where %8")
      .arg(nodeValue, NameExpression(QStringLiteral("b")), QString::number(kind), colour,
           withAfljq ? QStringLiteral(", b.AFLJQ") : QString(), bill, joins, where);
}

void InsertMeasures(const QString& nodeValue, const QString& colour, bool withAfljq, const QString& joins,
                    const QString& where, const db::Params& params) {
  // Rows from both bill tables land in the same table, so the keys of both are checked before
  // either is inserted. The same condition applies to each, and each part names its table b.
  const QString keys = QStringLiteral("Select b.GUIDA || :pt From CJZDWZJCSXM b Where %1 Union All "
                                      "Select b.GUIDA || :pt From CJZDWDJCSXM b Where %1")
                           .arg(where);
  RequireFreeKeys(QStringLiteral("ProgreHTNCSXM"), keys, params);
  QString columns = QLatin1String(kMeasureInsertColumns);
  if (withAfljq) columns += QStringLiteral(", AFLJQ");
  Db().Execute(QStringLiteral("Insert Into ProgreHTNCSXM (%1) ").arg(columns) +
                   MeasurePart(0, nodeValue, colour, withAfljq, joins, where) + QStringLiteral(" Union All ") +
                   MeasurePart(1, nodeValue, colour, withAfljq, joins, where),
               params);
}

// The remaining figures of inserted rows as the sheets' own rules compute them.
void ItemRemaining(calc::MemRow& row) {
  // Names SYL as the field to compute from and passes an empty condition, so the result rests on
  // the row alone.
  CalcProgreFBFXField(TCalcCond{}, row, QStringLiteral("SYL"));
}
void MeasureRemaining(calc::MemRow& row) {
  // A new context for each row, so nothing the rule leaves in it reaches the next row.
  TSelfData context;
  CalcProgreCSXMRow(row, QStringLiteral("SYL"), context);
}

// ---- fills --------------------------------------------------------------------------------------

}  // namespace

// Fills the whole contract when the period has no live item row, whatever the mode. Otherwise only
// mode 0 with a node that has no rows yet goes on, and just that unit work is copied. In the
// remaining cases it returns without writing.
void FillItemSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode) {
  if (period <= 0 || PeriodClosed(contract, period)) return;
  const QString table = QuotedItemTable(contract);
  const bool periodFill = !PeriodHasRows(table, contract, period);
  if (!periodFill && (mode != kFillNode || node.isEmpty() || NodeHasRows(table, contract, node))) return;
  db::Params params = FillParams(contract, period);
  InProjectTransaction([&] {
    if (periodFill) {
      // The period fill covers many unit works at once, so each row finds its own node through the
      // join. A row without a node gets an empty GUIDB.
      InsertItems(table, QStringLiteral("IfNull(t.GUIDA,'')"), UnitNodeJoin(QStringLiteral("b.GUIDE")),
                  QStringLiteral("b.ProID >= 0 And b.GUIDD = :c"), params);
      // Items use only the first seven fields of the shared list, up to UpLJL; the last three are
      // read for measures. Inserting a field near the front of that list would shift this cut.
      RunRowPass({RowPassSelect(table, kRemainingFields.mid(0, 7),
                                QStringLiteral("GUIDE = :c And Period = :p And IsDel >= 0")),
                  kRemainingFields.mid(0, 7), table, kRemainingColumns},
                 params, ItemRemaining);
      // Leaves only the transaction body; the node fill below it must not run as well.
      return;
    }
    params.push_back({QStringLiteral("n"), node});
    params.push_back({QStringLiteral("u"), unit});
    // Here the node is known, so it is written directly and no join is needed. Bill rows are
    // chosen by unit work, and GUIDD only has to be filled, while the period fill compares it with
    // the contract.
    InsertItems(table, QStringLiteral(":n"), QString(),
                QStringLiteral("b.ProID >= 0 And IfNull(b.GUIDD,'') <> '' And b.GUIDE = :u"), params);
    // A node fill also stores IsStatus and a recomputed LJBL; a period fill keeps the LJBL copied
    // from the previous period.
    QStringList written{QStringLiteral("LJBL"), QStringLiteral("IsStatus")};
    written += kRemainingColumns;
    // No test on period or IsDel is needed: the node had no row at all before the insert, so this
    // finds just the new ones.
    RunRowPass({RowPassSelect(table, kRemainingFields.mid(0, 7), QStringLiteral("GUIDB = :n And GUIDE = :c")),
                kRemainingFields.mid(0, 7), table, written},
               params, [](calc::MemRow& row) {
                 // LJL still equals UpLJL in a new row, so the ratio can be taken from UpLJL: 50
                 // carried of 200 gives 25.
                 row.Put(QStringLiteral("LJBL"), QuantityRatio(row.Float(QStringLiteral("UpLJL")),
                                                               row.Float(QStringLiteral("YSHTGCL"))));
                 row.Put(QStringLiteral("IsStatus"), 1);
                 ItemRemaining(row);
               });
  });
}

// Follows the same choice between period, node and no fill as FillItemSheet, but copies two bill
// tables into one and also takes rows whose ProID is -1.
void FillMeasureSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode) {
  if (period <= 0 || PeriodClosed(contract, period)) return;
  const QString table = QStringLiteral("ProgreHTNCSXM");
  const bool periodFill = !PeriodHasRows(table, contract, period);
  if (!periodFill && (mode != kFillNode || node.isEmpty() || NodeHasRows(table, contract, node))) return;
  db::Params params = FillParams(contract, period);
  InProjectTransaction([&] {
    if (periodFill) {
      // In a period fill the header rows (ProID -1 and 0) get colour 0 and the others Null, and
      // AFLJQ is copied from the bill. The node fill below writes ProID as the colour and leaves
      // AFLJQ out.
      InsertMeasures(QStringLiteral("IfNull(t.GUIDA,'')"),
                     QStringLiteral("Case When b.ProID In (-1, 0) Then 0 Else Null End"), true,
                     UnitNodeJoin(QStringLiteral("b.GUIDE")), QStringLiteral("b.ProID >= -1 And b.GUIDD = :c"),
                     params);
      RunRowPass({RowPassSelect(table, kRemainingFields, QStringLiteral("GUIDE = :c And Period = :p And IsDel >= 0")),
                  kRemainingFields, table, kRemainingColumns},
                 params, MeasureRemaining);
      return;
    }
    params.push_back({QStringLiteral("n"), node});
    params.push_back({QStringLiteral("u"), unit});
    InsertMeasures(QStringLiteral(":n"), QStringLiteral("b.ProID"), false, QString(),
                   QStringLiteral("b.ProID >= -1 And IfNull(b.GUIDD,'') <> '' And b.GUIDE = :u"), params);
    // The first period carries nothing, so its rows keep the ratio they were written with.
    QStringList written{QStringLiteral("IsStatus"), QStringLiteral("ColorID")};
    // This condition must agree with the one in the rule: LJBL is stored only if it is listed
    // here, and listing it without computing it would overwrite the stored ratio with Null.
    if (period > 1) written << QStringLiteral("LJBL");
    written += kRemainingColumns;
    RunRowPass({RowPassSelect(table, kRemainingFields, QStringLiteral("GUIDB = :n And GUIDE = :c")), kRemainingFields,
                table, written},
               params, [period](calc::MemRow& row) {
                 if (period > 1)
                   row.Put(QStringLiteral("LJBL"), QuantityRatio(row.Float(QStringLiteral("UpLJL")),
                                                                 row.Float(QStringLiteral("YSHTGCL"))));
                 row.Put(QStringLiteral("IsStatus"), 1);
                 const qint64 proID = row.Int(QStringLiteral("ProID"));
                 // Header rows with ProID -1 take colour 0, any other row its own ProID: -1 gives
                 // 0 and 2 gives 2.
                 row.Put(QStringLiteral("ColorID"), proID == -1 ? 0 : proID);
                 MeasureRemaining(row);
               });
  });
}

// Knows only the period fill. The unused parameters keep the signature that FillPeriodSheets calls
// all five fills through.
void FillMaterialSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode) {
  Q_UNUSED(node);
  Q_UNUSED(unit);
  Q_UNUSED(mode);
  const QString table = QStringLiteral("ProgreHTNGLJHZ");
  if (period <= 0 || PeriodClosed(contract, period) || PeriodHasRows(table, contract, period)) return;
  const db::Params params = FillParams(contract, period);
  InProjectTransaction([&] {
    const QString where = QStringLiteral("m.IsDel = 0 And m.GUIDD = :c");
    RequireFreeKeys(table, QStringLiteral("Select m.GUIDA || :pt From CJZDWGLJHZ m Where ") + where, params);
    // The cumulative figures are not taken from the previous period's row but summed from SDL and
    // SDHJ over the contract's undeleted rows: 10 and 15 in two periods give 25 in both UpLJL and
    // LJL. Ratios, remaining figures and YSHTHJ go in as 0 and are set by the pass below.
    Db().Execute(
        QStringLiteral(
            "Insert Into ProgreHTNGLJHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, GGXH, TouchID, IsJGCL, Unit, "
            "YSHTGCL, YSHTDJ, Price, YSHTHJ, Period, IsEnd, Ver, SBL, LJBL, SYL, SYBL, SYMoney, ColorID, IsDrf, UpLJL, "
            "LJL, UpLJMoney, LJMoney) "
            "Select m.GUIDA || :pt, IfNull(t.GUIDA,''), m.GUIDA, m.GUIDB, :c, m.Code, m.Name, m.GGXH, m.TouchID, "
            "m.IsJGCL, m.DW, m.SL, m.CLDJ, m.CLDJ, 0, :p, 0, 0, 0, 0, 0, 0, 0, 0, 0, IfNull(s.SumLJL,0), "
            "IfNull(s.SumLJL,0), IfNull(s.SumMoney,0), IfNull(s.SumMoney,0) From CJZDWGLJHZ m "
            "Left Join (Select GUIDC, Sum(SDL) As SumLJL, Sum(SDHJ) As SumMoney From ProgreHTNGLJHZ "
            "Where IsDel = 0 And GUIDE = :c Group By GUIDC) s On s.GUIDC = m.GUIDA") +
            UnitNodeJoin(QStringLiteral("m.GUIDE")) + QStringLiteral("Where ") + where,
        params);
    const QStringList fields{QStringLiteral("YSHTGCL"), QStringLiteral("YSHTDJ"), QStringLiteral("LJL")};
    const QStringList written{QStringLiteral("LJBL"), QStringLiteral("SYL"), QStringLiteral("SYBL"),
                              QStringLiteral("SYMoney"), QStringLiteral("YSHTHJ")};
    RunRowPass({RowPassSelect(table, fields, QStringLiteral("GUIDE = :c And Period = :p And IsDel >= 0")), fields,
                table, written},
               params, [](calc::MemRow& row) {
                 const double quantity = row.Float(QStringLiteral("YSHTGCL"));
                 const double price = row.Float(QStringLiteral("YSHTDJ"));
                 // The remaining quantity is rounded first, and its ratio and money are taken from
                 // the rounded value. With quantity 80, price 5 and 20 used: LJBL 25, SYL 60, SYBL
                 // 75, SYMoney 300, YSHTHJ 400.
                 const double remaining = RoundByFormat1(quantity - row.Float(QStringLiteral("LJL")));
                 row.Put(QStringLiteral("LJBL"), QuantityRatio(row.Float(QStringLiteral("LJL")), quantity));
                 row.Put(QStringLiteral("SYL"), remaining);
                 row.Put(QStringLiteral("SYBL"), QuantityRatio(remaining, quantity));
                 row.Put(QStringLiteral("SYMoney"), RoundByFormat3(price * remaining));
                 row.Put(QStringLiteral("YSHTHJ"), RoundByFormat3(price * quantity));
               });
  });
}

namespace {

// The fee rows of the bill's unit-work summaries; `rows` names the bill table as f, `name` its name
// column.
QString FeeInsert(const QString& name, const QString& nodeValue, const QString& order, const QString& from) {
  // Serves both bill tables, which differ in their name column. `from` must supply the bill row as
  // f and the sums as s, as well as any alias used in `nodeValue` or `order`. GUIDF keeps the
  // bill's unit work, through which the sub-rows later find their parent row.
  return QStringLiteral(
             "Insert Into ProgreHTNFYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, JSGS, FL, YSFL, Label, YSMoney, "
             "Period, SBMoney, SDMoney, SYMoney, UpLJL, ColorID, IsDrf, LJMoney, UpLJMoney, GUIDF, OrderA, TouchID) "
             "Select f.GUIDA || :pt, %1, f.GUIDA, '', :c, f.HDH, f.%2, f.JSGSB, f.FL, f.FL, f.FYLB, f.Money, :p, 0, 0, "
             "0, 0, 0, 0, IfNull(s.SumMoney,0), IfNull(s.SumMoney,0), f.GUIDE, %3, f.TouchID %4")
      .arg(nodeValue, name, order, from);
}

// Sums SDMoney per bill row over the contract's undeleted rows. New rows are written with SDMoney
// 0, so the first insert does not change the sums the second one reads.
const char* const kFeeSums =
    " Left Join (Select GUIDC, Sum(SDMoney) As SumMoney From ProgreHTNFYHZ Where IsDel = 0 And GUIDE = :c "
    "Group By GUIDC) s On s.GUIDC = f.GUIDA ";

}  // namespace

// Works in a fixed order: key check, summary rows, their OrderA, then the sub-rows, which are
// attached to the "规费" rows inserted just before.
void FillFeeSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode) {
  Q_UNUSED(node);
  Q_UNUSED(unit);
  Q_UNUSED(mode);
  const QString table = QStringLiteral("ProgreHTNFYHZ");
  if (period <= 0 || PeriodClosed(contract, period) || PeriodHasRows(table, contract, period)) return;
  const db::Params params = FillParams(contract, period);
  InProjectTransaction([&] {
    const QString where = QStringLiteral(" Where f.IsDel = 0 And f.GUIDD = :c");
    // A sub-row's line code begins with its "规费" row's code and is longer: compared literally, so
    // that "_" and "%" in a code are plain characters.
    const QString subRows =
        QStringLiteral(
            " From CJZDWGFSJQD f Join ProgreHTNFYHZ r On r.GUIDE = :c And r.Period = :p And r.IsDel >= 0 "
            "And r.Name = '规费' And f.GUIDE = r.GUIDF And f.HDH <> r.Code "
            "And substr(f.HDH, 1, length(r.Code)) = r.Code") +
        QLatin1String(kFeeSums) + where;
    // Checks both inserts before the first one runs. It takes every sub-row of the contract,
    // including those that find no parent row and are not inserted.
    RequireFreeKeys(table,
                    QStringLiteral("Select f.GUIDA || :pt From CJZDWGCZJHZ f") + where +
                        QStringLiteral(" Union All Select f.GUIDA || :pt From CJZDWGFSJQD f") + where,
                    params);
    Db().Execute(FeeInsert(QStringLiteral("XMMC"), QStringLiteral("IfNull(t.GUIDA,'')"), QStringLiteral("f.SID"),
                           QStringLiteral(" From CJZDWGCZJHZ f") + QLatin1String(kFeeSums) +
                               UnitNodeJoin(QStringLiteral("f.GUIDE")) + where),
                 params);
    // Replaces the bill's SID by the row's own. This must come before the sub-rows are inserted,
    // or it would overwrite the OrderA they take from their parent.
    Db().Execute(QStringLiteral("Update ProgreHTNFYHZ Set OrderA = SID Where GUIDE = :c And Period = :p And IsDel >= 0"),
                 params);
    // A sub-row takes its parent's node and its parent's SID as OrderA, so sorting by OrderA keeps
    // the two together: a parent with SID 12 and its sub-rows all hold 12.
    Db().Execute(FeeInsert(QStringLiteral("Name"), QStringLiteral("r.GUIDB"), QStringLiteral("r.SID"), subRows),
                 params);
  });
}

void FillLabourSheet(const QString& contract, const QString& node, const QString& unit, int period, int mode) {
  Q_UNUSED(node);
  Q_UNUSED(unit);
  Q_UNUSED(mode);
  const QString table = QStringLiteral("ProgreRGFTC");
  if (period <= 0 || PeriodClosed(contract, period) || PeriodHasRows(table, contract, period)) return;
  const db::Params params = FillParams(contract, period);
  InProjectTransaction([&] {
    const QString where = QStringLiteral(" Where b.ProID = 1 And b.GUIDD = :c");
    // Labour keys have an "R" before the period: "K7" in period 3 gives "K7R3", unlike the item
    // key "K73". Only bill rows with ProID 1 are copied.
    RequireFreeKeys(table, QStringLiteral("Select b.GUIDA || 'R' || :pt From CJZDWFBFX b") + where, params);
    // The carried LJTCL and LJTCMoney are not wrapped in IfNull, so they stay Null where the
    // previous period has no row, while the item fill writes 0. The bill quantity goes into
    // YSHTGCL, HTGCL and HTGCL_Label alike.
    Db().Execute(
        QStringLiteral(
            "Insert Into ProgreRGFTC (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, Parent, DataID, Level, "
            "SonCount, SonAll, ProID, DERGF, DERGFHJ, IsType, YSHTGCL, HTGCL, HTGCL_Label, YSHTDJ, YSHTHJ, "
            "DERGFHJ_Label, JSGCL, ColorID, Period, IsDrf, IsExpanded, UpTCL, LJTCL, UpTCMoney, LJTCMoney) "
            "Select b.GUIDA || 'R' || :pt, IfNull(t.GUIDA,''), b.GUIDA, b.GUIDB, :c, b.Code, b.Name, b.Unit, b.Parent, "
            "b.DataID, b.Level, b.SonCount, b.SonAll, b.ProID, b.DERGF, b.DERGFHJ, 0, b.GCL, b.GCL, b.GCL, b.ZHDJ, "
            "b.ZHHJ, b.DERGFHJ, 0, 1, :p, 0, 1, pr.LJTCL, pr.LJTCL, pr.LJTCMoney, pr.LJTCMoney From CJZDWFBFX b "
            "Left Join ProgreRGFTC pr On pr.GUIDC = b.GUIDA And pr.IsDel = 0 And pr.IsType = 0 And +pr.GUIDE = :c "
            "And pr.Period = :prev") +
            UnitNodeJoin(QStringLiteral("b.GUIDE")) + where,
        params);
  });
}

// A fill that finds nothing to do returns quietly, and `step` still runs after it, so a caller can
// count five steps. An exception ends the loop: later fills and their steps do not run.
void FillPeriodSheets(const QString& contract, int period, const std::function<void()>& step) {
  using TFill = void (*)(const QString&, const QString&, const QString&, int, int);
  for (TFill fill : {&FillItemSheet, &FillMeasureSheet, &FillMaterialSheet, &FillFeeSheet, &FillLabourSheet}) {
    fill(contract, QString(), QString(), period, kFillPeriod);
    // Calling an empty std::function throws, and the default argument is empty.
    if (step) step();
  }
}

}  // namespace progress
