// The sub-item bill of one period of one contract: items, the rows below them, the sections and
// the unit totals.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uCommon.h"
#include "app/tools/uPartTable.h"
#include "app/tools/uRadix.h"

#include <QHash>

using namespace progre;

namespace {

// Recomputes one period's bill from the items outwards: items first, then the rows below them as
// shares of their item, then the sections from the deepest level up, and finally the unit totals
// for the variables. Each stage saves its rows before the next one reads the same table. In
// memory, itemValues carries the items' results to the rows below and sections carries money to
// the parents. Touched mode limits the recalculated items to those stamped since cond.UpdateA,
// while sections and unit totals still cover all items.
const QString kBillColumns = QStringLiteral(
    "SID,GUIDB,Parent,DataID,ProID,IsType,SBBLTag,SDBLTag,SBMoney,SDHJ,LJMoney,SYMoney,SHCEHJC,SB_DERGFMoney,"
    "SD_DERGFMoney,LJ_DERGFMoney,SY_DERGFMoney,DERGF_SHCEHJC,SBBL,SBL,YSHTGCL,SDL,SDBL,LJL,LJBL,YSHTHJ,SYL,SYBL,"
    "YSHTDJ,DERGFHJ,DERGF,UpLJL,UpLJMoney,SHCELC,SBLock,SDLock,UpdateA");

// Builds a new list for each statement; the extra "u" of touched mode belongs to the items'
// statement alone.
db::Params PeriodParams(const TSelfData& context) {
  return {{QStringLiteral("p"), context.Period}, {QStringLiteral("c"), context.HTGUID}};
}

}  // namespace

void RecalcProgreFBFX(TSelfData context, const TCalcCond& cond, int lockAction, TProgreRecalcMarks& marks) {
  LogRunTime(QStringLiteral("1.1.1-B.0.1"));
  QString partName;
  if (!GetPartTableName(0, context.HTGUID, 0, partName)) return;  // no contract row: no bill
  const QString table = db::QuoteIdentifier(partName);
  const bool touched = TouchedMode(cond);
  db::Params params = PeriodParams(context);
  QString filter;
  if (touched) {
    filter = QStringLiteral(" and UpdateA >= :u");
    params.push_back({QStringLiteral("u"), cond.UpdateA});
  }

  auto items = calc::OpenProjectRows(QStringLiteral("SELECT %1 from %2 WHERE IsDel>=0 and ProID = 1 and Period = :p and GUIDE = :c")
                                 .arg(kBillColumns, table) +
                             filter,
                         params);
  // Takes the plain table name; the quoted form is for the SQL text only.
  items->SetUpdateTable(partName);
  // With no item to recalculate, FBFXDone is not set here, and rows below, sections and unit
  // totals stay as stored.
  if (items->IsEmpty()) return;

  marks.FBFXDone = true;
  QHash<QString, TItemValues> itemValues;
  QHash<QString, TMoneySet> sections;
  for (items->First(); !items->Eof(); items->Next()) {
    // Outside modGCLEnd each row is calculated from its two tags. In modGCLEnd both tags are
    // cleared first and the row is calculated from the quantities SBL and SDL instead.
    if (cond.IsType != modGCLEnd) {
      CalcProgreFBFXField(cond, *items, QStringLiteral("SBBLTag"));
      CalcProgreFBFXField(cond, *items, QStringLiteral("SDBLTag"));
    } else {
      items->Edit();
      items->FieldByName(QStringLiteral("SBBLTag")).SetAsInteger(0);
      items->FieldByName(QStringLiteral("SDBLTag")).SetAsInteger(0);
      SetFloat(*items, "SBL", RoundByFormat1(Float(*items, "SBL")));
      CalcProgreFBFXField(cond, *items, QStringLiteral("SBL"));
      CalcProgreFBFXField(cond, *items, QStringLiteral("SDL"));
    }
    const QString unit = Text(*items, "GUIDB");
    marks.ChangedUnits.insert(unit);
    const QString itemKey = unit + Text(*items, "DataID");
    // Read after the calculation, so the rows below receive the new figures; the first row of a
    // key wins.
    if (!itemValues.contains(itemKey)) itemValues.insert(itemKey, ReadItemValues(*items));
    AddToAccumulator(sections, unit + Text(*items, "Parent"), ReadMoney(*items));
  }
  LogRunTime(QStringLiteral("1.1.1-B.0.2"));
  calc::SaveRows(*items);
  items.reset();
  LogRunTime(QStringLiteral("1.1.1-B.0.3"));

  // Rows below items follow the item they belong to; rows of items not recalculated stay.
  {
    auto below = calc::OpenProjectRows(QStringLiteral("SELECT %1 from %2 WHERE IsDel>=0 and ProID > 1 and Period = :p and GUIDE = :c")
                               .arg(kBillColumns, table),
                           PeriodParams(context));
    TBelowRowWriter writer(partName);
    for (below->First(); !below->Eof(); below->Next()) {
      const QString unit = Text(*below, "GUIDB");
      // ItemDataID derives the item's key from the row's Parent and ProID. No match means that the
      // item was not recalculated in this run.
      const auto item = itemValues.constFind(unit + ItemDataID(Text(*below, "Parent"), Int(*below, "ProID")));
      if (item == itemValues.cend()) continue;
      below->Edit();
      below->FieldByName(QStringLiteral("SBBLTag")).SetAsInteger(item->SBBLTag);
      below->FieldByName(QStringLiteral("SDBLTag")).SetAsInteger(item->SDBLTag);
      SetFloat(*below, "SBBL", item->SBBL);
      SetFloat(*below, "SDBL", item->SDBL);
      // The row takes the item's quantities in proportion to YSHTGCL: with 40 of the item's 200
      // the share is 0.2, and an item SBL of 50 gives 10. An item with YSHTGCL 0 gives 0 and
      // avoids the division.
      const double share = item->YSHTGCL == 0 ? 0 : Float(*below, "YSHTGCL") / item->YSHTGCL;
      SetFloat(*below, "SBL", item->YSHTGCL == 0 ? 0 : RoundByFormat1(share * item->SBL));
      ApplyLockAction(*below, lockAction);
      CalcProgreFBFXField(cond, *below, QStringLiteral("SBBLTag"));
      // Set between the two calculations, so the one started from SDBLTag works with the item's
      // share whatever the first one left in SDL.
      SetFloat(*below, "SDL", item->YSHTGCL == 0 ? 0 : RoundByFormat1(share * item->SDL));
      CalcProgreFBFXField(cond, *below, QStringLiteral("SDBLTag"));
      // These rows reach the table through the writer, not through SaveRows as items and sections
      // do.
      writer.Write(*below, cond.UpdateA);
      below->Post();
    }
    below->CommitUpdates();
  }

  // Sections: every section ends with the sum of its direct items and of its child sections.
  if (touched) {
    // The sums gathered above hold touched items only: a section with a touched item of 100 and an
    // untouched one of 300 would end at 100. They are summed again from the saved table, giving
    // 400.
    sections.clear();
    auto seeds = calc::OpenProjectRows(QStringLiteral("SELECT GUIDB,Parent,%1 from %2 WHERE IsDel>=0 and ProID=1 and Period = :p and "
                                          "GUIDE = :c Group by GUIDB,Parent")
                               .arg(MoneySumColumns(), table),
                           PeriodParams(context));
    for (seeds->First(); !seeds->Eof(); seeds->Next())
      AddToAccumulator(sections, Text(*seeds, "GUIDB") + Text(*seeds, "Parent"), ReadMoney(*seeds));
  }
  // Deepest level first, so a section's children have added their money before the section itself
  // is written.
  auto sectionRows = calc::OpenProjectRows(QStringLiteral("SELECT %1,Level from %2 WHERE IsDel>=0 and ProID < 1 and Period = :p and "
                                              "GUIDE = :c ORDER BY Level DESC")
                                   .arg(kBillColumns, table),
                               PeriodParams(context));
  sectionRows->SetUpdateTable(partName);
  if (!sectionRows->IsEmpty()) {
    QSet<QString> sectionKeys;
    // Collected in a separate pass because parents come later in this order. Money is passed up
    // only to a section that exists.
    for (sectionRows->First(); !sectionRows->Eof(); sectionRows->Next())
      sectionKeys.insert(Text(*sectionRows, "GUIDB") + Text(*sectionRows, "DataID"));
    for (sectionRows->First(); !sectionRows->Eof(); sectionRows->Next()) {
      const QString unit = Text(*sectionRows, "GUIDB");
      const auto own = sections.find(unit + Text(*sectionRows, "DataID"));
      // A section that nothing was added to keeps its stored money, and still passes it to its
      // parent below.
      if (own != sections.end()) {
        sectionRows->Edit();
        WriteMoney(*sectionRows, Rounded(*own));
        sections.erase(own);
      }
      const QString parentKey = unit + Text(*sectionRows, "Parent");
      // Reads back the rounded money just written, so parents add up rounded figures. A child of
      // 150 and a direct item of 20 give the parent 170.
      if (sectionKeys.contains(parentKey)) AddToAccumulator(sections, parentKey, ReadMoney(*sectionRows));
    }
    calc::SaveRows(*sectionRows);
  }
  sectionRows.reset();

  // Unit totals for the fee-formula variables.
  auto totals = calc::OpenProjectRows(QStringLiteral("SELECT GUIDB,%1 from %2 WHERE IsDel>=0 and ProID=1 and Period = :p and GUIDE = :c "
                                         "Group by GUIDB")
                              .arg(MoneySumColumns(), table),
                          PeriodParams(context));
  const QHash<QString, TUnitNode> nodes = PeriodUnitNodes(context.Period, context.NavBarTreeGUIDB);
  for (totals->First(); !totals->Eof(); totals->Next()) {
    const auto node = nodes.constFind(Text(*totals, "GUIDB"));
    // A unit without a node in this period hands over no total.
    if (node == nodes.cend()) continue;
    PutUnitNode(context, *node);
    PutMoney(context, ReadMoney(*totals));
    Vars().SetProgreFBFXGCF(context);
  }
}
