// Renaming and deleting a period, and the applied marks of the ledger entries its sheets use.
#include "app/progress/uProgrePeriods.h"

#include "app/calc/uProgrePaySheet.h"
#include "app/progress/uProgreTables.h"
#include "app/shell/uContractSync.h"
#include "app/tools/uDataModule.h"
#include "platform/db/DbError.h"

#include <QSet>
#include <QStringList>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

// The first column of each row as text. A Null arrives as an empty text, so a caller that uses the
// values one by one has to skip those.
QStringList Column(const QString& sql, const db::Params& params) {
  QStringList values;
  for (const QVariantList& row : TPreparedStatement(sql).Rows(params)) values << row.value(0).toString();
  return values;
}

// ":name0, :name1, ..." with the values added to the parameters; "Null" for none, which matches
// nothing.
QString KeyList(const QStringList& keys, const QString& name, db::Params& params) {
  // For the keys A and B and the name "u" the result is ":u0, :u1", with u0 = A and u1 = B added
  // to `params`. The name must not produce a mark that the list already holds.
  if (keys.isEmpty()) return QStringLiteral("Null");
  QStringList marks;
  for (int i = 0; i < keys.size(); ++i) {
    const QString mark = name + QString::number(i);
    marks << QStringLiteral(":") + mark;
    params.push_back({mark, keys[i]});
  }
  return marks.join(QStringLiteral(", "));
}

}  // namespace

// The name is held in several tables besides the tree: the payment record, the labour adjustment
// rows and the image progress text. They are changed in one transaction so that the pages do not
// show different names for one period.
void RenameProgressPeriod(const TPeriodRow& period, const TNewPeriod& values, const std::function<void()>& alsoWrite) {
  if (!period.Valid()) throw db::DbError(QStringLiteral("进度期数不存在"));
  InProjectTransaction([&] {
    Db().Execute(QStringLiteral("Update ProgreTree Set Name = :n, StartDate = :s, StopDate = :e Where GUIDA = :k"),
                 {{QStringLiteral("n"), values.Name},
                  {QStringLiteral("s"), values.StartDate},
                  {QStringLiteral("e"), values.StopDate},
                  {QStringLiteral("k"), period.GUIDA}});
    // One list serves the next two statements: the first finds its rows by the period number, the
    // second by the SID of the period's tree row, which the labour rows keep in PID.
    const db::Params rows{{QStringLiteral("n"), values.Name},
                          {QStringLiteral("p"), period.Period},
                          {QStringLiteral("c"), period.Contract},
                          {QStringLiteral("sid"), period.SID}};
    Db().Execute(QStringLiteral("Update ProgreJDFYHZ Set QS = :n Where Period = :p And GUIDE = :c"), rows);
    Db().Execute(QStringLiteral("Update ProgreRGFTC Set Code = :n Where IsType = 1 And PID = :sid And GUIDE = :c"),
                 rows);
    // The stored image progress row shows the name and dates on its page, also when no window holds it.
    Db().Execute(QStringLiteral("Update ProgreBZSM Set GCGK = :n, BZYJ = :s, QTSM = :e Where GUIDB In (Select GUIDA "
                                "From ProgreTree Where IsDel >= 0 And ProType = 2 And IsType = 0 And GUIDB = :k)"),
                 {{QStringLiteral("n"), values.Name},
                  {QStringLiteral("s"), values.StartDate},
                  {QStringLiteral("e"), values.StopDate},
                  {QStringLiteral("k"), period.GUIDA}});
    // The caller's own writes join the transaction here, after the period's rows already carry the
    // new values.
    if (alsoWrite) alsoWrite();
  });
}

// Setting the mark is direct, releasing it is conditional: while another live row uses the entry
// the mark stays, and that counts as success. An entry on the sheets of periods 3 and 4 keeps its
// mark when period 3 releases it. An empty key has nothing to mark and is a success too.
bool MarkLedgerEntryApplied(const QString& entry, int flag, const QString& contract, int period) {
  if (entry.isEmpty()) return true;
  if (flag == 0) {
    // The rows of this contract and period are left out of the search, because callers may release
    // an entry while its row is still live, as DeleteProgressPeriod does. Rows of FinishWork_QTHZ
    // count without such an exception.
    const db::Params params{
        {QStringLiteral("e"), entry}, {QStringLiteral("c"), contract}, {QStringLiteral("p"), period}};
    const bool stillUsed =
        !Db().ScalarValue(QStringLiteral("Select 1 From ProgreHTW Where IsDel >= 0 And GUIDC = :e "
                                         "And Not (GUIDE = :c And Period = :p) Limit 1"),
                          params)
             .isNull() ||
        !Db().ScalarValue(QStringLiteral("Select 1 From FinishWork_QTHZ Where IsDel >= 0 And GUIDC = :e Limit 1"), params)
             .isNull();
    if (stillUsed) return true;
  }
  // Any flag other than 0 is stored as 1.
  return SetLedgerApplied(entry, 1, flag == 0 ? 0 : 1);
}

// Rows are marked with IsDel = -1, not removed. Many statements find their rows through other rows
// that are marked here as well, so the keys are collected first and the order of the blocks
// matters. The result is the key of the period before, empty when there is none.
QString DeleteProgressPeriod(const TPeriodRow& period, const std::function<void()>& step) {
  if (!period.Valid()) throw db::DbError(QStringLiteral("进度期数不存在"));
  // Reports one step after each statement, so the number of steps depends on which pages the
  // period has.
  const auto run = [&step](const QString& sql, const db::Params& params) {
    Db().Execute(sql, params);
    if (step) step();
  };
  QString previousKey;
  InProjectTransaction([&] {
    const db::Params base{{QStringLiteral("k"), period.GUIDA},
                          {QStringLiteral("c"), period.Contract},
                          {QStringLiteral("p"), period.Period}};
    const int previous = GetPreviousPeriod(period.Contract, period.Period);
    previousKey = Db()
                      .ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And IsType = -1 "
                                                  "And ProType = 2 And GUIDE = :c And Period = :prev Order By SID Limit 1"),
                                   {{QStringLiteral("c"), period.Contract}, {QStringLiteral("prev"), previous}})
                      .toString();
    run(QStringLiteral("Update ProgreTree Set IsDel = -1 Where GUIDA = :k"), base);

    // Has to be read before the page nodes are marked deleted near the end. Pages that are still
    // open are listed; for a kind that is not among them pageOf gives an empty key and its block
    // is skipped.
    const std::vector<QVariantList> pages = TPreparedStatement(
        QStringLiteral("Select GUIDA, IsType From ProgreTree Where IsDel >= 0 And IsEnd = 0 And ProType = 2 "
                       "And GUIDB = :k Order By SID")).Rows(base);
    const auto pageOf = [&pages](int kind) {
      for (const QVariantList& page : pages)
        if (page.value(1).toInt() == kind) return page.value(0).toString();
      return QString();
    };
    // A copy of the base values, extended by one parameter for each unit node (CJZLeve 3). The
    // list is built before the in-contract block marks the tree rows deleted; read after that it
    // would be empty, and In (Null) would leave the sheet rows live.
    db::Params units = base;
    const QString unitList = KeyList(
        Column(QStringLiteral("Select GUIDA From ProgreChildTree Where IsDel >= 0 And CJZLeve = 3 And GUIDB = :k "
                              "And GUIDE = :c"),
               base),
        QStringLiteral("u"), units);
    // The table name and the parameter marks are put into the text, the keys themselves stay bound
    // through `units`.
    const auto sheetRows = [&](const QString& table) {
      run(QStringLiteral("Update %1 Set IsDel = -1 Where Period = :p And GUIDE = :c And GUIDB In (%2)")
              .arg(table, unitList),
          units);
    };
    // The money rows of the period's trees (in-contract, labour and material classes) go too: a
    // later period would otherwise carry them on.
    const auto treeMoney = [&](const QString& page, int kind) {
      // `kind` is the IsType of FYHZ, not that of the page: the labour page is 3 but its money
      // rows are 2, the material page is 4 and its rows are 5.
      run(QStringLiteral("Update FYHZ Set IsDel = -1 Where IsType = :t And (GUIDB = :g Or GUIDC = :g)"),
          {{QStringLiteral("t"), kind}, {QStringLiteral("g"), page}});
    };

    if (const QString labour = pageOf(3); !labour.isEmpty()) {
      sheetRows(QStringLiteral("ProgreRGFTC"));
      run(QStringLiteral("Update ProgreTCQFB Set IsDel = -1 Where GUIDF = :c And GUIDB In (%1)").arg(unitList), units);
      treeMoney(labour, 2);
    }
    if (const QString inContract = pageOf(1); !inContract.isEmpty()) {
      // The item table is chosen by contract, the other four are fixed; all five hang on the unit
      // nodes in the same way.
      for (const QString& table : {QuotedItemTable(period.Contract), QStringLiteral("ProgreHTNCSXM"),
                                   QStringLiteral("ProgreHTNQTXM"), QStringLiteral("ProgreHTNGLJHZ"),
                                   QStringLiteral("ProgreHTNFYHZ")})
        sheetRows(table);
      treeMoney(inContract, 1);
      // Takes the rows directly under the period's key whatever their level, not just the unit
      // nodes.
      run(QStringLiteral("Update ProgreChildTree Set IsDel = -1 Where GUIDB = :k"), base);
    }
    if (const QString outside = pageOf(2); !outside.isEmpty()) {
      const db::Params params{{QStringLiteral("g"), outside}, {QStringLiteral("p"), period.Period}};
      // An entry may stand in more than one row of the sheet; its mark is dealt with once.
      QSet<QString> handled;
      for (const QString& entry : Column(QStringLiteral("Select GUIDC From ProgreHTW Where IsDel >= 0 And Period = :p "
                                                        "And GUIDB = :g Order By SID"),
                                         params)) {
        if (entry.isEmpty() || handled.contains(entry)) continue;
        handled.insert(entry);
        // A mark that cannot be written stops the deletion with a throw, before the sheet's rows
        // are marked. The entries were read while those rows were live.
        if (!MarkLedgerEntryApplied(entry, 0, period.Contract, period.Period))
          throw db::DbError(QStringLiteral("台账的应用标记未能写入: ") + entry);
      }
      run(QStringLiteral("Update ProgreHTW Set IsDel = -1 Where Period = :p And GUIDB = :g"), params);
    }
    if (const QString material = pageOf(4); !material.isEmpty()) {
      // Starts with the page and the period; KeyList adds m0, m1 and so on for the material
      // classes. The keys are taken before the class rows are marked below, because that Select
      // sees live rows only.
      db::Params classes{{QStringLiteral("g"), material}, {QStringLiteral("p"), period.Period}};
      const QString classList = KeyList(
          Column(QStringLiteral("Select GUIDA From ProgreChildTree Where IsDel >= 0 And IsType = 5 And GUIDC = :g"),
                 classes),
          QStringLiteral("m"), classes);
      run(QStringLiteral("Update ProgreCLTC Set IsDel = -1 Where Period = :p And GUIDB In (%1)").arg(classList), classes);
      run(QStringLiteral("Update ProgreTCQFB Set IsDel = -1 Where GUIDB In (%1)").arg(classList), classes);
      run(QStringLiteral("Update ProgreChildTree Set IsDel = -1 Where IsType = 5 And GUIDC = :g"), classes);
      treeMoney(material, 5);
    }
    if (const QString fees = pageOf(5); !fees.isEmpty())
      run(QStringLiteral("Update ProgreFYHZ Set IsDel = -1 Where Period = :p And GUIDB = :g"),
          {{QStringLiteral("p"), period.Period}, {QStringLiteral("g"), fees}});

    // Follows the page blocks and takes all nodes under the period, those without a block of their
    // own included.
    run(QStringLiteral("Update ProgreTree Set IsDel = -1 Where GUIDB = :k"), base);
    run(QStringLiteral("Update ProgreJDFYHZ Set IsDel = -1 Where Period = :p And GUIDE = :c"), base);
    // Undoes the closing that AddProgressPeriod did: deleting period 4 opens period 3 and its page
    // nodes again. When the first period goes there is nothing to reopen.
    if (!previousKey.isEmpty())
      run(QStringLiteral("Update ProgreTree Set IsEnd = 0 Where GUIDA = :prev Or (GUIDB = :prev And ProType = 2)"),
          {{QStringLiteral("prev"), previousKey}});

    // The contract's payable and paid amounts from the payment sheets of the periods that remain.
    StoreProgressLedgerAmounts(period.Contract);
    // The ledger amounts are not written through `run`, so their step is reported here.
    if (step) step();
  });
  return previousKey;
}

}  // namespace progress
