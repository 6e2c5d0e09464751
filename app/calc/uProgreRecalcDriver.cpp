// The period driver: contracts and their periods, the five passes in order, their gates, the
// progress steps. It opens no transaction: its callers hold the project transaction.
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgrePaySheet.h"
#include "app/calc/uProgreRecalc.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/calc/uProgreRows.h"
#include "app/tools/uCommon.h"
#include "app/tools/uRadix.h"

#include <QHash>
#include <QMap>
#include <cmath>

using namespace progre;

namespace {

// Walks the contracts and their periods and runs the passes in a fixed order. Each entry point
// picks the sheet nodes of a period, and RunPasses puts each node into a shared context and calls
// the pass for it. The contract-bill pass records what it recalculated in the marks, which decide
// whether later steps and the two price adjustments run. The fee summary comes last because it
// draws on the results of the passes before it. The sheet passes below look up their unit or group
// nodes and call the calculation steps for them.
const QString kUnitNodeColumns = QStringLiteral("Name,GUIDA,GUIDB,GUIDC,GUIDD,GUIDE,Parent,DataID,IsType,CJZLeve");
const QString kSheetColumns = QStringLiteral("Name,GUIDA,GUIDB,GUIDD,GUIDE,ProType,IsEnd,IsType,Period,GUIDG");

// A sheet node of a period by its kind (1 to 5); the last row of a kind wins.
struct TSheetNode {
  // GUIDG is used for kind 4 only, where it holds the list of periods the material adjustment
  // covers.
  QString GUIDA, GUIDB, GUIDE, GUIDG;
  int Period = 0;
};
using TSheetNodes = QHash<int, TSheetNode>;

TSheetNodes ReadSheetNodes(std::unique_ptr<db::Query> rows) {
  TSheetNodes nodes;
  // Inserting replaces an earlier node of the same kind, so the ORDER BY of the caller's statement
  // decides which one stays.
  for (rows->First(); !rows->Eof(); rows->Next())
    nodes.insert(Int(*rows, "IsType"), {Text(*rows, "GUIDA"), Text(*rows, "GUIDB"), Text(*rows, "GUIDE"),
                                        Text(*rows, "GUIDG"), Int(*rows, "Period")});
  return nodes;
}

// Replaces these four fields only; everything else in the context carries over from one pass slot
// to the next.
void PutSheetNode(TSelfData& context, const TSheetNode& node) {
  context.NavBarTreeGUIDA = node.GUIDA;
  context.NavBarTreeGUIDB = node.GUIDB;
  context.HTGUID = node.GUIDE;
  context.Period = node.Period;
}

// The unit dictionary of a pass: each unit node's context.
TProgreUnits ReadUnits(const TSelfData& context, std::unique_ptr<db::Query> rows) {
  // Each unit starts as a copy of the pass context and so keeps its Period, HTGUID and sheet node.
  TProgreUnits units;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    TSelfData unit = context;
    unit.TreeGUIDA = Text(*rows, "GUIDA");
    unit.TreeGUIDB = Text(*rows, "GUIDB");
    unit.TreeGUIDC = Text(*rows, "GUIDC");
    units.insert(unit.TreeGUIDA, unit);
  }
  return units;
}

bool SheetModeRuns(int sheetMode, std::initializer_list<int> modes) {
  for (int mode : modes)
    if (mode == sheetMode) return true;
  return false;
}

// The five pass slots of one period; the progress advances after each, run or not.
void RunPasses(int sheetMode, const TSheetNodes& nodes, TSelfData context, const TCalcCond& cond, int lockAction,
               TProgreRecalcMarks& marks, const TProgreProgress& progress) {
  // RunCount has already been divided among the contracts, so a period advances the window by five
  // times that share even when passes are skipped.
  auto step = [&] {
    if (progress) progress(cond.RunCount);
  };
  auto run = [&](int kind, const auto& pass) {
    const auto node = nodes.constFind(kind);
    if (node == nodes.cend()) return;
    // Has to come before the closed check, which reads the period from the context.
    PutSheetNode(context, *node);
    // A sheet node may still read open while its period row is closed.
    if (IsPeriodClosed(context)) return;
    pass();
  };
  if (SheetModeRuns(sheetMode, {0, 1}))
    run(1, [&] { RecalcProgreContractSheet(context, cond, lockAction, marks); });
  step();
  if (SheetModeRuns(sheetMode, {0, 2})) run(2, [&] { RecalcProgreHTW(context, cond); });
  step();
  if (SheetModeRuns(sheetMode, {0, 1, 3, 9}))
    run(3, [&] {
      // In modGCLEnd labour follows only if bill items were recalculated in this call. With
      // SheetMode 3 or 9 the contract pass does not run, so FBFXDone stays false and this mode
      // skips labour.
      if (cond.IsType != modGCLEnd || marks.FBFXDone) RecalcProgreRGFTCSheet(context, cond);
    });
  step();
  if (SheetModeRuns(sheetMode, {0, 1, 4, 9}))
    run(4, [&] {
      // The pass receives the context by value, so the period list must be in place before the
      // call.
      context.Old_NavBarTreeGUIDA = nodes.value(4).GUIDG;
      // Unlike labour, material also follows when only CSXMDone is set.
      if (cond.IsType != modGCLEnd || marks.FBFXDone || marks.CSXMDone) RecalcProgreCLTCSheet(context, cond);
    });
  step();
  // Has no SheetMode condition, so it closes the period whichever passes were chosen.
  run(5, [&] { RecalcProgreFeeSummary(context, cond); });
  step();
}

std::unique_ptr<db::Query> ContractRows(const QString& contractGUID) {
  QString sql = QStringLiteral("SELECT Name,GUIDA,GUIDB,GUIDE from ProgreTree WHERE IsDel>=0 and ProType=-1");
  db::Params params;
  if (!contractGUID.isEmpty()) {
    sql += QStringLiteral(" and GUIDE = :c");
    params.push_back({QStringLiteral("c"), contractGUID});
  }
  return calc::OpenProjectRows(sql, params);
}

TSelfData ClearedContext() {
  TSelfData context;
  InitSelfData(context);
  return context;
}

}  // namespace

void RecalcProgrePeriods(int sheetMode, TCalcCond cond, int lockAction, const QString& contractGUID,
                         const TProgreProgress& progress) {
  auto contracts = ContractRows(contractGUID);
  // Leaves before the division by the number of contracts below.
  if (contracts->IsEmpty()) return;
  const TSelfData context = ClearedContext();
  // Rounded down: 10 over 3 contracts gives steps of 3, and more contracts than RunCount gives
  // steps of 0.
  cond.RunCount = static_cast<int>(std::floor(static_cast<double>(cond.RunCount) / contracts->RecordCount()));
  TProgreRecalcMarks marks;
  for (contracts->First(); !contracts->Eof(); contracts->Next()) {
    // Only the unit set starts afresh for each contract. The Done flags stay set, so a bill
    // recalculated for one contract also opens the gates for those after it.
    marks.ChangedUnits.clear();
    // Ordered by period, so of several open periods the highest is the one recalculated.
    const TSheetNodes nodes = ReadSheetNodes(calc::OpenProjectRows(
        QStringLiteral("SELECT %1 from ProgreTree Where GUIDE = :c and ProType=2 and IsEnd = 0 and IsDel=0 "
                       "ORDER BY Period")
            .arg(kSheetColumns),
        {{QStringLiteral("c"), Text(*contracts, "GUIDE")}}));
    RunPasses(sheetMode, nodes, context, cond, lockAction, marks, progress);
  }
}

void RecalcProgreTree(TCalcCond cond, const QString& contractGUID, int lockAction, const TProgreProgress& progress) {
  auto contracts = ContractRows(contractGUID);
  if (contracts->IsEmpty()) return;
  const TSelfData context = ClearedContext();
  cond.RunCount = static_cast<int>(std::floor(static_cast<double>(cond.RunCount) / contracts->RecordCount()));
  TProgreRecalcMarks marks;
  for (contracts->First(); !contracts->Eof(); contracts->Next()) {
    const QString contract = Text(*contracts, "GUIDE");
    // The rows with IsType -1 stand for the periods themselves. Ascending order matters because
    // the payment sheet carries cumulative figures over from the previous period.
    auto periods = calc::OpenProjectRows(QStringLiteral("SELECT Period from ProgreTree where IsDel = 0 and ProType=2 and "
                                                        "IsType = -1 and GUIDE = :c order BY Period"),
                                         {{QStringLiteral("c"), contract}});
    for (periods->First(); !periods->Eof(); periods->Next()) {
      marks.ChangedUnits.clear();
      // Reads the nodes without regard to IsEnd; the check in RunPasses keeps closed periods out.
      const TSheetNodes nodes = ReadSheetNodes(calc::OpenProjectRows(
          QStringLiteral("SELECT %1 from ProgreTree Where GUIDE = :c and ProType=2 and IsDel=0 and Period = :p "
                         "ORDER BY SID")
              .arg(kSheetColumns),
          {{QStringLiteral("c"), contract}, {QStringLiteral("p"), Int(*periods, "Period")}}));
      RunPasses(0, nodes, context, cond, lockAction, marks, progress);
    }
  }
}

void RecalcProgreContractSheet(TSelfData context, TCalcCond cond, int lockAction, TProgreRecalcMarks& marks) {
  const TProgreUnits units = ReadUnits(
      context, calc::OpenProjectRows(QStringLiteral("SELECT %1 from ProgreChildTree Where IsDel>=0 and CJZLeve = 3 and "
                                                    "GUIDB = :n and GUIDE = :c")
                                         .arg(kUnitNodeColumns),
                                     {{QStringLiteral("n"), context.NavBarTreeGUIDB}, {QStringLiteral("c"), context.HTGUID}}));
  // Without unit nodes nothing is calculated and the marks stay as they were.
  if (units.isEmpty()) return;
  LogRunTime(QStringLiteral("1.1.1-B"));
  // These two come first because their marks open the steps further down.
  RecalcProgreFBFX(context, cond, lockAction, marks);
  LogRunTime(QStringLiteral("1.1.1-B.1"));
  RecalcProgreCSXM(context, cond, lockAction, marks);
  LogRunTime(QStringLiteral("1.1.1-B.2"));
  // Runs in these three modes only, whatever the two steps before it recalculated.
  if (cond.IsType == modAll || cond.IsType == modSSData || cond.IsType == modSDData)
    RecalcProgreQTXM(context, cond, units, marks);
  LogRunTime(QStringLiteral("1.1.1-B.3"));
  // Follows a change in either of the first two steps; modDERGJP runs it even when neither found
  // rows.
  if (marks.FBFXDone || marks.CSXMDone || cond.IsType == modDERGJP) RecalcProgreGLJHZ(context, cond, units, marks);
  LogRunTime(QStringLiteral("1.1.1-B.4"));
  // Any one of the four marks is enough, and GLJHZDone can be set by the step just above, so this
  // has to come last.
  if (marks.FBFXDone || marks.CSXMDone || marks.QTXMDone || marks.GLJHZDone)
    RecalcProgreHTNFYHZ(context, cond, units, marks);
  LogRunTime(QStringLiteral("1.1.1-E"));
}

void RecalcProgreHTW(TSelfData context, TCalcCond /*cond*/) {
  auto rows = calc::OpenProjectRows(QStringLiteral("SELECT * from ProgreHTW where IsDel >= 0 and GUIDB = :n"),
                                    {{QStringLiteral("n"), context.NavBarTreeGUIDA}});
  // With no rows the total is not handed over, so the variable is not reset to zero here.
  if (rows->IsEmpty()) return;
  double total = 0;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    rows->Edit();
    SetFloat(*rows, "SBMoney", RoundByFormat3(Float(*rows, "SBMoney")));
    CalcProgreHTWRow(*rows, QStringLiteral("SBMoney"));
    // Rounded only after the SBMoney calculation, so whatever that leaves in SDMoney is rounded
    // before the second calculation starts from it.
    SetFloat(*rows, "SDMoney", RoundByFormat3(Float(*rows, "SDMoney")));
    CalcProgreHTWRow(*rows, QStringLiteral("SDMoney"));
    // Only SDMoney is added up, although the total travels in the context's SBMoney field.
    total += Float(*rows, "SDMoney");
  }
  TSelfData totals = context;
  totals.SBMoney = total;
  Vars().SetProgreHTWHJ(totals);
  calc::SaveRows(*rows);
}

void RecalcProgreRGFTCSheet(TSelfData context, TCalcCond cond) {
  const TProgreUnits units = ReadUnits(
      context, calc::OpenProjectRows(QStringLiteral("SELECT %1 from ProgreChildTree Where IsDel>=0 and CJZLeve = 3 and "
                                                    "GUIDB = :n")
                                         .arg(kUnitNodeColumns),
                                     {{QStringLiteral("n"), context.NavBarTreeGUIDB}}));
  if (units.isEmpty()) return;
  // Rows before fees: the unit sums must be with the variables when the fee rows are calculated.
  RecalcProgreRGFTC(context, cond);
  RecalcProgreRGFTCFees(context, units, cond);
}

// Finds the material group nodes under the sheet node and completes each group, rows and then
// fees, before moving on. The total handed over just before a group's fee rows are calculated is
// thus its own. The sheet node and the period list in the context stay the same for all groups.
void RecalcProgreCLTCSheet(TSelfData context, TCalcCond cond) {
  auto groups = calc::OpenProjectRows(QStringLiteral("SELECT %1 from ProgreChildTree Where IsDel>=0 And IsType = 5 and "
                                                     "GUIDC = :n")
                                          .arg(kUnitNodeColumns),
                                      {{QStringLiteral("n"), context.NavBarTreeGUIDA}});
  for (groups->First(); !groups->Eof(); groups->Next()) {
    context.TreeGUIDA = Text(*groups, "GUIDA");
    context.TreeGUIDB = Text(*groups, "GUIDB");
    context.TreeGUIDC = Text(*groups, "GUIDC");
    RecalcProgreCLTC(context, cond);
    RecalcProgreCLTCFees(context, cond);
  }
}

// Passes straight on to the payment sheet; the calculation condition has no influence on it.
void RecalcProgreFeeSummary(TSelfData context, TCalcCond /*cond*/) { RecalcProgrePayItems(context); }
