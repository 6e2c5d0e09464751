/*
 * Brings the quantities matched by an import wizard into the settlement's item and measure rows.
 * Its first part opens those rows, tells a wizard which columns hold keys, parents and quantities,
 * and lists the periods or stages on offer. WriteBackSettledQuantities then runs WriteBackPass
 * over the items and, if given, the measures, inside one project transaction: a changed row is
 * recalculated in memory, confirmed and written with a stamp, and the contract is recomputed at
 * the end. A refusal or an exception ends the transaction with code -1 instead of 0.
 */
#include "app/settlement/uSettledQuantities.h"

#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"

#include <QHash>
#include <cmath>

namespace settlement {

namespace {

void Open(db::Query& query, const QString& sql, const db::Params& params) {
  PrepareQuery(&query);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.SetParam(name, value);
  query.Open();
}

}  // namespace

// These sets serve the wizard and must outlive it; the write-back opens its own sets later and
// finds the rows there by GUIDA.
void OpenImportTargets(db::Query& items, db::Query& measures, const QString& contract) {
  const db::Params c{{QStringLiteral("c"), contract}};
  Open(items, QStringLiteral("Select * From FinishWork_JSFBFX Where ProID = 1 And GUIDE = :c Order By SID"), c);
  Open(measures, QStringLiteral("Select * From FinishWork_JSCSXM Where ProID = 1 And IsType = 1 And GUIDE = :c Order By SID"), c);
}

void BindUnitRelation(TGCSRelation& relation, db::DataSet& tree) {
  relation.DataSet = &tree;
  relation.KeyField = QStringLiteral("GUIDC");
  relation.ParentField = QStringLiteral("GUIDD");
  relation.NameField = QStringLiteral("Name");
  relation.LeveField = QStringLiteral("CJZLeve");
  relation.ForeignkeyField = QStringLiteral("GUIDA");
}

void BindContractTree(TGCSRelation& relation, db::DataSet& tree) {
  relation.DataSet = &tree;
  relation.KeyField = QStringLiteral("GUIDA");
  relation.ParentField = QStringLiteral("GUIDB");
  relation.NameField = QStringLiteral("Name");
  relation.LeveField = QStringLiteral("Leve");
  relation.ForeignkeyField = QStringLiteral("GUIDA");
}

// byDataID switches key and parent together, since a key from one pair with a parent from the
// other would not form a tree.
void BindTargetRelation(TQDRelation& relation, db::DataSet& target, bool byDataID) {
  relation.DataSet = &target;
  relation.KeyField = byDataID ? QStringLiteral("DataID") : QStringLiteral("GUIDC");
  relation.ParentField = byDataID ? QStringLiteral("Parent") : QStringLiteral("GUIDD");
  relation.GCLField = QStringLiteral("JSGCL");
  relation.ProIDField = QStringLiteral("ProID");
  relation.ForeignkeyField = QStringLiteral("GUIDB");
}

QStringList ProgressPeriods(const QString& contract, QString& chosen) {
  QStringList periods;
  chosen.clear();
  progress::TPreparedStatement rows(QStringLiteral(
      "Select GUIDA, Name From ProgreTree Where IsDel = 0 And IsType = -1 And ProType = 2 And GUIDE = :c Order By SID"));
  for (const QVariantList& r : rows.Rows({{QStringLiteral("c"), contract}})) {
    periods << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
    // Overwritten for each row, so the last period by SID stays chosen; without periods it remains
    // empty.
    chosen = r.value(0).toString();
  }
  return periods;
}

QStringList MeasurementStages(const QString& contract, QString& node, QString& chosen) {
  chosen.clear();
  node = dmData()
             .ConJS
             .ScalarValue(QStringLiteral("Select GUIDA From MeterageTree Where IfNull(IsDel, 0) = 0 And ProType = 2 And "
                                         "GUIDE = :c Order By SID Limit 1"),
                          {{QStringLiteral("c"), contract}})
             .toString();
  QStringList stages;
  if (node.isEmpty()) return stages;
  progress::TPreparedStatement rows(QStringLiteral(
      "Select GUIDA, Name From MeterageAttr Where IfNull(IsDel, 0) = 0 And HTGUID = :n Order By SID"));
  for (const QVariantList& r : rows.Rows({{QStringLiteral("n"), node}}))
    stages << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
  if (stages.isEmpty()) return stages;
  chosen = dmData()
               .ConJS
               .ScalarValue(QStringLiteral("Select DefAttrib From MeterageTree Where IfNull(IsDel, 0) = 0 And "
                                           "IfNull(DefAttrib, '') <> '' And GUIDA = :n"),
                            {{QStringLiteral("n"), node}})
               .toString();
  // An empty list has already returned, so first() is valid here. The key is the text before the
  // first '=': "G1=Stage 1" gives "G1".
  if (chosen.isEmpty()) chosen = stages.first().section(QLatin1Char('='), 0, 0);
  return stages;
}

// lround takes halves away from zero: 3 items and 4 measures give 3.5, hence 4.
int WriteBackHalfCount(int itemRows, int measureRows) { return int(std::lround((itemRows + measureRows) / 2.0)); }

// With 3 items and 4 measures: 12 + 3 + 4 + 4 = 23 steps.
int WriteBackSteps(int itemRows, int measureRows) {
  return 12 + itemRows + measureRows + WriteBackHalfCount(itemRows, measureRows);
}

namespace {

struct TPass {
  db::Query& rows;
  const char* table;
  bool measures;
};

// One result set against its settlement rows; false when the user refused a row.
bool WriteBackPass(db::DataSet& results, const TPass& pass, int keepExisting, const TCalcCond& cond,
                   const TWriteBackRules& rules, int& decision, int& written) {
  db::Query& rows = pass.rows;
  // Record numbers by GUIDA, so a result finds its row without a scan; if a GUIDA occurs twice,
  // the later record wins.
  QHash<QString, int> byKey;
  {
    const db::ControlsDisabled off(rows);
    for (rows.First(); !rows.Eof(); rows.Next()) byKey.insert(rows.FieldByName(QStringLiteral("GUIDA")).AsString(), rows.RecNo());
  }
  // Prepared once for the whole pass. The values given to Run must keep the order of the question
  // marks; the table name goes into the text because SQL cannot bind it.
  progress::TPreparedStatement write(QStringLiteral("Update %1 Set JSGCL = ?, FXWPriceTag = ?, FXWZHDJ = ?, UpdateA = ? "
                                                    "Where SID = ?")
                                         .arg(QLatin1String(pass.table)));
  // The results are the wizard's, shown in its views: read by row, their cursor left alone.
  const int keyField = results.FieldIndex(QStringLiteral("GUIDA")), quantityField = results.FieldIndex(QStringLiteral("GCL"));
  for (int row = 0; row < results.RecordCount(); ++row) {
    // Counted before the skips below, so unmatched and unchanged results advance the window too.
    if (rules.Step) rules.Step();
    const auto at = byKey.constFind(db::ValueToText(results.RowValue(row, keyField)));
    if (at == byKey.constEnd()) continue;
    rows.SetRecNo(*at);
    const double quantity = results.RowValue(row, quantityField).toDouble();
    const double old = rows.FieldByName(QStringLiteral("JSGCL")).AsFloat();
    if (quantity == old) continue;
    rows.Edit();
    rows.FieldByName(QStringLiteral("JSGCL")).SetAsFloat(quantity);
    if (rules.Recalc) rules.Recalc(rows, pass.measures);
    // Recalc may already have posted the row, hence the look at the state before posting.
    if (rows.State() != db::DataSetState::Browse) rows.Post();
    // Confirm sees the recalculated row. Updates already made in this run are left to the caller,
    // which ends the transaction with -1.
    if (rules.Confirm && !rules.Confirm(rows, pass.measures, decision)) return false;
    // With keepExisting 1, a stored 5 stays when 8 arrives, while a stored 0 becomes 8. The row in
    // memory has been recalculated either way; the update and the count are what is skipped.
    if (keepExisting == 1 && old > 0) continue;
    // Read after Recalc, so tag and price belong to the new quantity. Tag 0 takes its price from
    // FXNZHDJ, any other tag from FXWZHDJ.
    const int tag = int(rows.FieldByName(QStringLiteral("FXWPriceTag")).AsInteger());
    const double price = tag != 0 ? rows.FieldByName(QStringLiteral("FXWZHDJ")).AsFloat()
                                  : rows.FieldByName(QStringLiteral("FXNZHDJ")).AsFloat();
    write.Run({quantity, tag, price, cond.UpdateA, rows.FieldByName(QStringLiteral("SID")).AsInteger()});
    ++written;
  }
  return true;
}

}  // namespace

TWriteBackResult WriteBackSettledQuantities(db::DataSet& items, db::DataSet* measures, int keepExisting,
                                            const QString& contract, TCalcCond& cond, const TWriteBackRules& rules) {
  TWriteBackResult result;
  const int half = WriteBackHalfCount(items.RecordCount(), measures ? measures->RecordCount() : 0);
  bool owner = false;
  int code = 0;
  try {
    BeginProjectTransaction(owner);
    db::Query currentItems, currentMeasures;
    Open(currentItems,
         QStringLiteral("Select * From FinishWork_JSFBFX Where IsDel >= 0 And ProID = 1 And GUIDE = :c Order By SID"),
         {{QStringLiteral("c"), contract}});
    Open(currentMeasures,
         QStringLiteral("Select * From FinishWork_JSCSXM Where IsDel >= 0 And IsType = 1 And ProID = 1 And GUIDE = :c "
                        "Order By SID"),
         {{QStringLiteral("c"), contract}});
    // Shared by both passes, so an answer that Confirm keeps from the items still holds for the
    // measures.
    int decision = 0;
    bool refused = !WriteBackPass(items, {currentItems, "FinishWork_JSFBFX", false}, keepExisting, cond, rules, decision,
                                  result.written);
    if (!refused && measures)
      refused = !WriteBackPass(*measures, {currentMeasures, "FinishWork_JSCSXM", true}, keepExisting, cond, rules,
                               decision, result.written);
    if (refused) {
      result.outcome = TWriteBackOutcome::Refused;
      code = -1;
    } else if (result.written > 0) {
      // Mode and count must be set before Recalculate reads cond. It runs before the transaction
      // ends, so an exception from it still leads to code -1.
      cond.ProMod = {proModJGJS};
      cond.SumCount = half;
      if (rules.Recalculate) rules.Recalculate(cond, contract);
      result.outcome = TWriteBackOutcome::Written;
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("ImportSettledQuantities"), ErrorText(e));
    // written keeps its count after a failure or a refusal, so callers must go by outcome.
    result.outcome = TWriteBackOutcome::Failed;
    result.error = ErrorText(e);
    code = -1;
  }
  try {
    // Ending can throw as well, hence the second try. A missing commit turns Written into Failed
    // when this call owns the transaction, with error left empty; under an outer transaction the
    // result stands, as the commit is decided there.
    const bool committed = EndProjectTransaction(owner, code);
    if (owner && result.outcome == TWriteBackOutcome::Written && !committed) result.outcome = TWriteBackOutcome::Failed;
  } catch (const std::exception& e) {
    result.outcome = TWriteBackOutcome::Failed;
    result.error = ErrorText(e);
  }
  return result;
}

}  // namespace settlement
