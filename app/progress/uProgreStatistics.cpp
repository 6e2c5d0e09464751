/*
 * Turns a contract's unit works and bill items into grouped statistics rows, nearly all of it in
 * SQL on the shared project connection. SetTJZY holds the trades, SetTJZYList the unit works
 * assigned to them, SetQDBindListA the grouped items and SetQDBindListB one binding per bill item.
 * They are built in that order, because each step selects from rows the earlier ones wrote.
 * Merging and resetting then update only the last two tables. The object itself keeps nothing but
 * the contract key.
 */
#include "app/progress/uProgreStatistics.h"

#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>

namespace progress {

namespace {

db::Connection& Db() { return dmData().ConJS; }

void Run(const QString& sql, const db::Params& params) { Db().Execute(sql, params); }

}  // namespace

// Counts only rows with IsDel = 0, so a contract whose trades are all marked deleted counts as
// having none and gets defaults again.
bool TTradeStatistics::HasTrades() const {
  return Db().ScalarValue(QStringLiteral("Select Count(*) From SetTJZY Where IsDel = 0 And GUIDE = :c"),
                          {{QStringLiteral("c"), ContractGUID}})
             .toInt() > 0;
}

// Exists rather than a join keeps a trade with several unit works to a single row.
std::vector<std::pair<QString, QString>> TTradeStatistics::AssignedTrades() const {
  std::vector<std::pair<QString, QString>> trades;
  for (const QVariantList& row :
       TPreparedStatement(QStringLiteral("Select a.GUIDA, a.Name From SetTJZY a Where a.IsDel = 0 And a.GUIDE = :c "
                                         "And Exists (Select 1 From SetTJZYList b Where b.GUIDB = a.GUIDA "
                                         "And b.GUIDE = :c) Order By a.SID"))
           .Rows({{QStringLiteral("c"), ContractGUID}}))
    trades.emplace_back(row[0].toString(), row[1].toString());
  return trades;
}

void TTradeStatistics::InitDefaultSpecialties() {
  // Existing trades are left untouched, so a repeated call changes nothing.
  if (HasTrades()) return;
  const db::Params c{{QStringLiteral("c"), ContractGUID}};
  InProjectTransaction([&] {
    // Clears rows marked deleted as well, which HasTrades does not see. Only the fixed table names
    // are put into the text; the contract is bound.
    for (const char* table : {"SetTJZYList", "SetTJZY", "SetQDBindListA", "SetQDBindListB"})
      Run(QStringLiteral("Delete From %1 Where GUIDE = :c").arg(QLatin1String(table)), c);
    // A trade takes the GUIDA of its representative node. With unit works u1 "Civil" (SID 5), u2
    // "Civil" (SID 8) and u3 "Piping" (SID 9), the trades are u1 and u3. "Is" also matches null
    // with null, so unnamed unit works share one trade.
    Run(QStringLiteral("Insert Into SetTJZY (GUIDA, GUIDB, GUIDE, Name, IsDel, IsDrf) "
                       "Select t.GUIDA, t.GUIDA, :c, t.Name, 0, 0 From CJZTree t Where t.GUIDD = :c And t.Leve = 3 "
                       "And IfNull(t.IsDel, 0) = 0 And t.SID = (Select Min(u.SID) From CJZTree u Where u.GUIDD = :c "
                       "And u.Leve = 3 And IfNull(u.IsDel, 0) = 0 And u.Name Is t.Name) Order By t.SID"),
        c);
    // Finds each unit work's trade by name among the rows just inserted, so it must follow them.
    // In the example above, u1 and u2 are assigned to u1, and u3 to u3.
    Run(QStringLiteral("Insert Into SetTJZYList (GUIDA, GUIDB, GUIDC, GUIDE, IsDel, IsDrf) "
                       "Select t.GUIDA, (Select s.GUIDA From SetTJZY s Where s.GUIDE = :c And s.IsDel = 0 "
                       "And s.Name Is t.Name Order By s.SID Limit 1), t.GUIDA, :c, 0, 0 From CJZTree t "
                       "Where t.GUIDD = :c And t.Leve = 3 And IfNull(t.IsDel, 0) = 0 Order By t.SID"),
        c);
    for (const QVariantList& row :
         TPreparedStatement(QStringLiteral("Select GUIDA From SetTJZY Where IsDel = 0 And GUIDE = :c Order By SID")).Rows(c)) {
      // Items come before bindings, because the bindings join SetQDBindListA to find their group.
      BuildStatisticsItems(row[0].toString());
      BuildItemBindings(row[0].toString());
    }
  });
}

// The live bill items of the trade's unit works, by the contract.
static const char* const kTradeItems =
    "From CJZDWFBFX b Where b.GUIDD = :c And IfNull(b.IsDel, 0) = 0 And b.ProID = 1 And b.GUIDE In "
    "(Select l.GUIDC From SetTJZYList l Where l.GUIDB = :m And l.GUIDE = :c And IfNull(l.IsDel, 0) = 0)";

// Fresh items carry no GUIDF and zero merge marks, so the trade's merges are lost here. Run
// BuildItemBindings afterwards, or the bindings keep the groups they had before.
void TTradeStatistics::BuildStatisticsItems(const QString& trade) {
  const db::Params params{{QStringLiteral("c"), ContractGUID}, {QStringLiteral("m"), trade}};
  InProjectTransaction([&] {
    Run(QStringLiteral("Delete From SetQDBindListA Where MasterGroupID = :m And GUIDE = :c"), params);
    // The representative of each name and unit is its item of lowest SID.
    Run(QStringLiteral("Insert Or Replace Into SetQDBindListA (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, MasterGroupID, Code, "
                       "Code9, Name, Unit, OldGUIDA, HBTag, HBHide) Select b.GUIDA, b.GUIDB, b.GUIDA || '0', '', :c, :m, "
                       "b.Code, b.Code, b.Name, b.Unit, b.GUIDA || '0', 0, 0 %1 And b.SID = (Select Min(o.SID) From "
                       "CJZDWFBFX o Where o.GUIDD = :c And IfNull(o.IsDel, 0) = 0 And o.ProID = 1 And o.Name Is b.Name "
                       "And o.Unit Is b.Unit And o.GUIDE In (Select l.GUIDC From SetTJZYList l Where l.GUIDB = :m "
                       "And l.GUIDE = :c And IfNull(l.IsDel, 0) = 0)) Order By b.SID")
            .arg(QLatin1String(kTradeItems)),
        params);
  });
}

void TTradeStatistics::BuildItemBindings(const QString& trade) {
  const db::Params params{{QStringLiteral("c"), ContractGUID}, {QStringLiteral("m"), trade}};
  InProjectTransaction([&] {
    Run(QStringLiteral("Delete From SetQDBindListB Where MasterGroupID = :m And GUIDE = :c"), params);
    // GroupID is the current group and OldGroupID the first one, which ResetItems restores. If
    // bill items 10 and 12 share name and unit and 10 has the lower SID, both get "100" in the two
    // columns.
    Run(QStringLiteral("Insert Or Replace Into SetQDBindListB (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, MasterGroupID, GroupID, "
                       "GroupLabel, OldMasterGroupID, OldGroupID, HBTag, IsDrf) Select b.GUIDA, b.GUIDB, '', b.GUIDE, :c, "
                       ":m, i.GUIDC, (Select t.JDPath From CJZTree t Where t.GUIDA = b.GUIDE), :m, i.GUIDC, 0, 0 "
                       "From CJZDWFBFX b Join SetQDBindListA i On i.MasterGroupID = :m And i.GUIDE = :c "
                       "And i.Name Is b.Name And i.Unit Is b.Unit Where b.GUIDD = :c And IfNull(b.IsDel, 0) = 0 "
                       "And b.ProID = 1 And b.GUIDE In (Select l.GUIDC From SetTJZYList l Where l.GUIDB = :m "
                       "And l.GUIDE = :c And IfNull(l.IsDel, 0) = 0) Order By b.SID"),
        params);
  });
}

void TTradeStatistics::RebuildAll() {
  const std::vector<std::pair<QString, QString>> trades = AssignedTrades();
  // With no assigned trade it returns before the deletes, so the stored rows stay as they are.
  if (trades.empty()) return;
  InProjectTransaction([&] {
    // Deletes for the whole contract, where the builders delete per trade, so rows of trades that
    // no longer have unit works go too.
    for (const char* table : {"SetQDBindListA", "SetQDBindListB"})
      Run(QStringLiteral("Delete From %1 Where GUIDE = :c").arg(QLatin1String(table)), {{QStringLiteral("c"), ContractGUID}});
    for (const auto& trade : trades) {
      BuildStatisticsItems(trade.first);
      BuildItemBindings(trade.first);
    }
  });
}

bool TTradeStatistics::MergeItems(const QStringList& tickedKeys) {
  if (tickedKeys.isEmpty()) return false;
  const QString target = tickedKeys.first();
  InProjectTransaction([&] {
    const db::Params c{{QStringLiteral("c"), ContractGUID}, {QStringLiteral("t"), target}};
    Run(QStringLiteral("Update SetQDBindListA Set HBTag = 1 Where GUIDC = :t And GUIDE = :c"), c);
    for (qsizetype i = 1; i < tickedKeys.size(); ++i) {
      // A repeated target key is skipped; otherwise the item would be hidden and merged into
      // itself.
      if (tickedKeys[i] == target) continue;
      const db::Params p{{QStringLiteral("c"), ContractGUID}, {QStringLiteral("t"), target}, {QStringLiteral("k"), tickedKeys[i]}};
      Run(QStringLiteral("Update SetQDBindListA Set GUIDF = :t, HBTag = 1, HBHide = 1 Where GUIDC = :k And GUIDE = :c"), p);
      // Moves whatever the merged item holds now, including bindings it took over earlier. If d
      // was merged into b and b now goes into a, the bindings of both end at a, while d's GUIDF
      // still names b.
      Run(QStringLiteral("Update SetQDBindListB Set GroupID = :t, HBTag = 1 Where GroupID = :k And GUIDE = :c"), p);
    }
  });
  return true;
}

bool TTradeStatistics::ResetItems(const QStringList& tickedKeys, const QString& trade) {
  if (tickedKeys.isEmpty()) return false;
  InProjectTransaction([&] {
    // Who was merged into whom, as the items stood before the reset.
    QHash<QString, QStringList> mergedInto;
    // Read before any update, since the reset clears the GUIDF values that the chains are followed
    // by.
    for (const QVariantList& row :
         TPreparedStatement(QStringLiteral("Select GUIDC, GUIDF From SetQDBindListA Where MasterGroupID = :m "
                                           "And GUIDE = :c And IfNull(GUIDF, '') <> '' Order By SID"))
             .Rows({{QStringLiteral("c"), ContractGUID}, {QStringLiteral("m"), trade}}))
      mergedInto[row[1].toString()] << row[0].toString();
    TPreparedStatement item(QStringLiteral("Update SetQDBindListA Set GUIDF = '', HBTag = 0, HBHide = 0 "
                                           "Where GUIDC = ? And GUIDE = ?"));
    TPreparedStatement bindings(QStringLiteral("Update SetQDBindListB Set GroupID = OldGroupID, HBTag = 0 "
                                               "Where GroupID = ? And GUIDE = ?"));
    for (const QString& key : tickedKeys) {
      // One update serves the whole chain, because merging had already moved its bindings to the
      // key. OldGroupID sends each back to its own item.
      bindings.Run({key, ContractGUID});
      // A visited set, so that a stored cycle of merges ends.
      QSet<QString> seen{key};
      // Work list of items still to reset. For d merged into b and b into a, key a resets a, then
      // b, then d.
      QStringList chain{key};
      while (!chain.isEmpty()) {
        const QString at = chain.takeFirst();
        item.Run({at, ContractGUID});
        for (const QString& merged : mergedInto.value(at))
          if (!seen.contains(merged)) {
            // Marked when queued, not when reset, so an item enters the list at most once per key.
            seen.insert(merged);
            chain << merged;
          }
      }
    }
  });
  return true;
}

}  // namespace progress
