// The measure bill of one period of one contract: unit-price and total-price measures, the safety
// and civilised construction fee, the rows below measures, the sections and the unit totals. An
// empty set skips only its own step.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uRadix.h"

#include <QHash>

using namespace progre;

namespace {

// Matched as a substring in two places, IsSafetyFee and the instr test in SafetyRowsIntoSections.
// Both must pick the same rows: a row that only one of them recognised would reach its section
// twice or not at all.
const QString kSafetyFee = QStringLiteral("安全文明施工");
const QString kSafetyClass = QStringLiteral("200201");

bool IsSafetyFee(const db::DataSet& row) { return Text(row, "Name").contains(kSafetyFee); }

// The U+001F separator keeps neighbouring parts from running together: unit "U1" with DataID "2"
// and unit "U" with DataID "12" would otherwise both give "U12". IsType is part of the key, so
// equal DataIDs in the unit-price and total-price trees stay apart.
QString TypedKey(const QString& unit, const QString& dataID, int isType) {
  return unit + QLatin1Char('\x1f') + dataID + QLatin1Char('\x1f') + QString::number(isType);
}

// A safety constituent entry: its money and where its safety fee row is.
struct TSafetyEntry {
  TMoneySet money;
  QString unit, feeDataID, contract;
};

// Holds the state that one run passes between its steps. The measure steps fill itemValues_ and
// sections_, the rows below read the first and fill safety_, and the section step consumes
// sections_. Use an object for a single Run, since the maps are not reset at its start.
class TMeasureRecalc {
 public:
  // nodes_ is built from context_, not from the moved-from parameter. This works because context_
  // is declared before nodes_ and so is initialised first; keep that order of the members.
  TMeasureRecalc(TSelfData context, const TCalcCond& cond, int lockAction, TProgreRecalcMarks& marks)
      : context_(std::move(context)), cond_(cond), lockAction_(lockAction), marks_(marks),
        nodes_(PeriodUnitNodes(context_.Period, context_.NavBarTreeGUIDB)) {}

  // The order matters. Unit-price totals are set before the total-price rates are evaluated. The
  // rows below need the values recorded by both measure steps, and the safety fee needs its
  // constituents from those rows. Sections wait for the safety fee, and the total-price unit
  // totals come last so that they include it.
  void Run() {
    UnitPriceMeasures();
    UnitTotals(1);
    TotalPriceMeasures();
    RowsBelowMeasures();
    SafetyFee();
    SafetyRowsIntoSections();
    Sections();
    UnitTotals(0);
  }

 private:
  db::Params PeriodParams() const {
    return {{QStringLiteral("p"), context_.Period}, {QStringLiteral("c"), context_.HTGUID}};
  }

  // The context the rate rules of a total-price measure evaluate their formulas in.
  TSelfData RateContext(const QString& unit) const {
    // Starts from a fresh context instead of a copy of context_, so that only the identifiers set
    // here are carried over. A unit without a node keeps the initial tree identifiers.
    TSelfData rate;
    InitSelfData(rate);
    rate.NavBarTreeGUIDA = context_.NavBarTreeGUIDA;
    rate.NavBarTreeGUIDB = context_.NavBarTreeGUIDB;
    rate.NowPeriod = context_.NowPeriod;
    rate.HTGUID = context_.HTGUID;
    const auto node = nodes_.constFind(unit);
    if (node != nodes_.cend()) PutUnitNode(rate, *node);
    return rate;
  }

  // Call it after the row's calculation and lock action, because it copies the values as they
  // stand. A second row with the same key does not replace the first. The changed units decide
  // later which units RecalcProgreHTNFYHZ handles.
  void Record(db::DataSet& row) {
    const QString unit = Text(row, "GUIDB");
    marks_.ChangedUnits.insert(unit);
    const QString key = TypedKey(unit, Text(row, "DataID"), Int(row, "IsType"));
    if (!itemValues_.contains(key)) itemValues_.insert(key, ReadItemValues(row));
  }

  // Filed under the parent's DataID, which is the key the section row itself is looked up with in
  // Sections.
  void AddToSection(const db::DataSet& row) {
    AddToAccumulator(sections_, TypedKey(Text(row, "GUIDB"), Text(row, "Parent"), Int(row, "IsType")), ReadMoney(row));
  }

  void UnitPriceMeasures() {
    db::Params params = PeriodParams();
    QString filter;
    // In touched mode, measures older than the mark are left out, so itemValues_ lacks them and
    // RowsBelowMeasures passes over their rows too.
    if (TouchedMode(cond_)) {
      filter = QStringLiteral(" and UpdateA >= :u");
      params.push_back({QStringLiteral("u"), cond_.UpdateA});
    }
    auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNCSXM WHERE IsDel>=0 and IsType=1 and ProID = 1 and "
                                         "Period = :p and GUIDE = :c") +
                              filter,
                          params);
    if (rows->IsEmpty()) return;
    marks_.CSXMDone = true;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      CalcProgreCSXMField(*rows, QStringLiteral("SBBLTag"));
      CalcProgreCSXMField(*rows, QStringLiteral("SDBLTag"));
      ApplyLockAction(*rows, lockAction_);
      Record(*rows);
      AddToSection(*rows);
    }
    calc::SaveRows(*rows);
  }

  // Unit-price (1) or total-price (0) totals of every unit for its fee-formula variables.
  void UnitTotals(int isType) {
    // Summed from the table, not from the rows of this run, so measures outside a touched-mode
    // selection count as well. The measure rows must therefore be saved before this is called.
    auto totals = calc::OpenProjectRows(QStringLiteral("SELECT GUIDB,%1 from ProgreHTNCSXM WHERE IsType = :t and IsDel>=0 and "
                                           "ProID=1 and Period = :p and GUIDE = :c Group by GUIDB")
                                .arg(MoneySumColumns()),
                            {{QStringLiteral("t"), isType}, {QStringLiteral("p"), context_.Period},
                             {QStringLiteral("c"), context_.HTGUID}});
    for (totals->First(); !totals->Eof(); totals->Next()) {
      const auto node = nodes_.constFind(Text(*totals, "GUIDB"));
      if (node == nodes_.cend()) continue;
      // A new copy for each unit keeps one unit's identifiers and money out of the next.
      TSelfData context = context_;
      PutUnitNode(context, *node);
      PutMoney(context, ReadMoney(*totals));
      if (isType == 1)
        Vars().SetProgreDJCSF(context);
      else
        Vars().SetProgreZJCSF(context);
    }
  }

  // Has no UpdateA filter, unlike the unit-price step: these rows are recalculated in touched mode
  // too, as their rates may rest on unit totals that have just changed.
  void TotalPriceMeasures() {
    auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNCSXM WHERE IsDel>=0 and ProID = 1 and IsType=0 and "
                                         "Period = :p and GUIDE = :c"),
                          PeriodParams());
    if (rows->IsEmpty()) return;
    marks_.CSXMDone = true;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const TSelfData rate = RateContext(Text(*rows, "GUIDB"));
      rows->Edit();
      SetFloat(*rows, "SB_DERGFMoney", 0);
      SetFloat(*rows, "SD_DERGFMoney", 0);
      SetFloat(*rows, "SB_DERGFHJ", RoundByFormat3(Float(*rows, "SB_DERGFHJ")));
      SetFloat(*rows, "SD_DERGFHJ", RoundByFormat3(Float(*rows, "SD_DERGFHJ")));
      SetFloat(*rows, "SB_FL", StrRoundByFormat4(Text(*rows, "SB_FL")));
      SetFloat(*rows, "SD_FL", StrRoundByFormat4(Text(*rows, "SD_FL")));
      // A safety fee row gets its money from its constituents, so it is not calculated here. It is
      // still recorded, because the rows below it look up their measure in itemValues_.
      const bool safety = IsSafetyFee(*rows);
      if (!safety) {
        CalcProgreCSXMRow(*rows, QStringLiteral("SBBLTag"), rate);
        CalcProgreCSXMRow(*rows, QStringLiteral("SDBLTag"), rate);
      }
      ApplyLockAction(*rows, lockAction_);
      Record(*rows);
      // The safety fee's money is still the old one at this point. SafetyRowsIntoSections adds it
      // once SafetyFee has written the new sum.
      if (!safety) AddToSection(*rows);
    }
    calc::SaveRows(*rows);
  }

  void RowsBelowMeasures() {
    auto rows = calc::OpenProjectRows(QStringLiteral(
                              "SELECT IfNull(CJZDWZJCSXM.FYLB,'') as FYLB,ProgreHTNCSXM.* from ProgreHTNCSXM Left JOIN "
                              "CJZDWZJCSXM ON ProgreHTNCSXM.GUIDC=CJZDWZJCSXM.GUIDA WHERE ProgreHTNCSXM.IsDel>=0 and "
                              "ProgreHTNCSXM.ProID > 1 and ProgreHTNCSXM.Period = :p and ProgreHTNCSXM.GUIDE = :c"),
                          PeriodParams());
    if (rows->IsEmpty()) return;
    TBelowRowWriter writer(QStringLiteral("ProgreHTNCSXM"));
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const QString unit = Text(*rows, "GUIDB");
      const int isType = Int(*rows, "IsType");
      // Parent names the row directly above, which is the measure itself only for ProID 2; deeper
      // rows have to climb. With ProID 3, a Parent of 24 characters is cut to the 16 of the
      // measure.
      const QString measure = ItemDataID(Text(*rows, "Parent"), Int(*rows, "ProID"));
      const auto item = itemValues_.constFind(TypedKey(unit, measure, isType));
      if (item == itemValues_.cend()) continue;
      const bool constituent = Text(*rows, "FYLB").contains(kSafetyClass);
      rows->Edit();
      // Safety constituents keep their own rates and tags; other rows take those of their measure.
      if (!constituent) {
        rows->FieldByName(QStringLiteral("SBBLTag")).SetAsInteger(item->SBBLTag);
        rows->FieldByName(QStringLiteral("SDBLTag")).SetAsInteger(item->SDBLTag);
        SetFloat(*rows, "SBBL", item->SBBL);
        SetFloat(*rows, "SDBL", item->SDBL);
      }
      // The row receives its part of the measure's quantities. With YSHTGCL 20 in the row and 100
      // in the measure, the share is 0.2, so a measure SBL of 30 gives 6. A measure with YSHTGCL 0
      // gives 0 and avoids the division.
      const double share = item->YSHTGCL == 0 ? 0 : Float(*rows, "YSHTGCL") / item->YSHTGCL;
      SetFloat(*rows, "SBL", item->YSHTGCL == 0 ? 0 : RoundByFormat1(share * item->SBL));
      SetFloat(*rows, "SDL", item->YSHTGCL == 0 ? 0 : RoundByFormat1(share * item->SDL));
      ApplyLockAction(*rows, lockAction_);
      if (isType != 0) {
        CalcProgreCSXMField(*rows, QStringLiteral("SBBLTag"));
        CalcProgreCSXMField(*rows, QStringLiteral("SDBLTag"));
      } else {
        const TSelfData rate = RateContext(unit);
        CalcProgreCSXMRow(*rows, QStringLiteral("SBBLTag"), rate);
        CalcProgreCSXMRow(*rows, QStringLiteral("SDBLTag"), rate);
      }
      // Comes after the quantities, lock action and money, since the writer takes the row's
      // current values.
      writer.Write(*rows, cond_.UpdateA);
      rows->Post();
      if (constituent) {
        // The empty DataID makes one entry per unit and IsType. The first constituent sets the fee
        // row and the contract; later ones add only money.
        const QString key = TypedKey(unit, QString(), isType);
        auto entry = safety_.find(key);
        if (entry == safety_.end()) {
          entry = safety_.insert(key, TSafetyEntry{Rounded(ReadMoney(*rows)), unit, measure, Text(*rows, "GUIDE")});
        } else {
          AddRounded(entry->money, ReadMoney(*rows));
        }
      }
    }
    rows->CommitUpdates();
  }

  // The safety fee row carries the sum of its constituents.
  void SafetyFee() {
    for (const TSafetyEntry& entry : safety_) {
      const auto node = nodes_.constFind(entry.unit);
      if (node == nodes_.cend()) continue;
      TSelfData context = context_;
      PutUnitNode(context, *node);
      // The variables receive all ten amounts, while the update below stores the first four, in
      // the order of kMoneyColumns.
      PutMoney(context, entry.money);
      Vars().SetProgreAQWMSGF(context);
      ExecProjectSQLEx(QStringLiteral("Update ProgreHTNCSXM Set SBMoney = :sb, SDHJ = :sd, LJMoney = :lj, SYMoney = :sy "
                                      "Where GUIDB = :u and DataID = :d and GUIDE = :c and Period = :p"),
                       {{QStringLiteral("sb"), entry.money.v[0]},
                        {QStringLiteral("sd"), entry.money.v[1]},
                        {QStringLiteral("lj"), entry.money.v[2]},
                        {QStringLiteral("sy"), entry.money.v[3]},
                        {QStringLiteral("u"), entry.unit},
                        {QStringLiteral("d"), entry.feeDataID},
                        {QStringLiteral("c"), entry.contract},
                        {QStringLiteral("p"), context_.Period}});
    }
  }

  // Opens the rows anew because SafetyFee changed them by a direct update.
  void SafetyRowsIntoSections() {
    auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNCSXM WHERE IsDel>=0 and ProID = 1 and IsType=0 and "
                                         "Period = :p and GUIDE = :c and instr(Name, :s) > 0"),
                          {{QStringLiteral("p"), context_.Period}, {QStringLiteral("c"), context_.HTGUID},
                           {QStringLiteral("s"), kSafetyFee}});
    for (rows->First(); !rows->Eof(); rows->Next()) AddToSection(*rows);
  }

  // Deepest first, so that every section, the root row too, has its children's money when it is
  // written.
  void Sections() {
    // The accumulators hold only part of the bill in touched mode. They are replaced by sums over
    // the whole table; adding those sums on top would count the touched measures twice.
    if (TouchedMode(cond_)) {
      sections_.clear();
      auto seeds = calc::OpenProjectRows(QStringLiteral("SELECT GUIDB,Parent,IsType,%1 from ProgreHTNCSXM WHERE IsDel>=0 and ProID=1 "
                                            "and Period = :p and GUIDE = :c Group by GUIDB,Parent,IsType")
                                 .arg(MoneySumColumns()),
                             PeriodParams());
      for (seeds->First(); !seeds->Eof(); seeds->Next()) AddToSection(*seeds);
    }
    auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTNCSXM WHERE IsDel>=0 and ProID < 1 and Period = :p and "
                                         "GUIDE = :c ORDER BY Level DESC"),
                          PeriodParams());
    if (rows->IsEmpty()) return;
    // Money moves up only to a parent that has a row of its own, so the climb ends at the root.
    QSet<QString> keys;
    for (rows->First(); !rows->Eof(); rows->Next())
      keys.insert(TypedKey(Text(*rows, "GUIDB"), Text(*rows, "DataID"), Int(*rows, "IsType")));
    for (rows->First(); !rows->Eof(); rows->Next()) {
      const QString unit = Text(*rows, "GUIDB");
      const int isType = Int(*rows, "IsType");
      const auto own = sections_.find(TypedKey(unit, Text(*rows, "DataID"), isType));
      if (own != sections_.end()) {
        rows->Edit();
        WriteMoney(*rows, Rounded(*own));
        ApplyLockAction(*rows, lockAction_);
        sections_.erase(own);
      }
      const QString parentKey = TypedKey(unit, Text(*rows, "Parent"), isType);
      // Reads the row after it was written, so the parent adds the same rounded figure that the
      // section shows. Measures of 40 and 60 make a section of 100, and that 100 goes on to its
      // parent.
      if (keys.contains(parentKey)) AddToAccumulator(sections_, parentKey, ReadMoney(*rows));
    }
    calc::SaveRows(*rows);
  }

  TSelfData context_;
  // Held by reference, like marks_: the caller's objects must outlive this one.
  const TCalcCond& cond_;
  int lockAction_;
  TProgreRecalcMarks& marks_;
  QHash<QString, TUnitNode> nodes_;
  QHash<QString, TItemValues> itemValues_;
  QHash<QString, TMoneySet> sections_;
  QHash<QString, TSafetyEntry> safety_;
};

}  // namespace

void RecalcProgreCSXM(TSelfData context, const TCalcCond& cond, int lockAction, TProgreRecalcMarks& marks) {
  TMeasureRecalc(std::move(context), cond, lockAction, marks).Run();
}
