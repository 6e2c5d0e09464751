// The settlement driver: contract roots, their nodes in creation order, the steps of each kind of
// node and the progress budget.
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uProgreData.h"
#include "app/tools/uCommon.h"

#include <cmath>

namespace {

// GUIDB holds the parent's GUIDA, GUIDE the contract, and Kind the IsType that selects the steps.
struct TTreeNode {
  QString GUIDA, GUIDB, GUIDE;
  int Kind = 0;
};

// The query must select GUIDA, GUIDB, GUIDE and IsType. The rows are copied into a list in query
// order, so the tree walk does not depend on the row set while the steps run.
QList<TTreeNode> ReadNodes(const QString& sql, const db::Params& params) {
  auto rows = calc::OpenProjectRows(sql, params);
  QList<TTreeNode> nodes;
  for (rows->First(); !rows->Eof(); rows->Next())
    nodes.push_back({rows->FieldByName(QStringLiteral("GUIDA")).AsString(),
                     rows->FieldByName(QStringLiteral("GUIDB")).AsString(),
                     rows->FieldByName(QStringLiteral("GUIDE")).AsString(),
                     static_cast<int>(rows->FieldByName(QStringLiteral("IsType")).AsInteger())});
  return nodes;
}

// These three modes pass over nodes of kind 3 only; kinds 4 and 5 are still calculated.
bool SkipsBillNodes(GModType mode) { return mode == modJGRGFTC || mode == modJGCLFTC || mode == modSetQF; }

// The unit projects of a node; deleted units are not recalculated.
TFinishUnits ReadUnits(const TSelfData& context, const QString& condition) {
  // The condition is pasted into the SQL as text, so pass fixed text only; the node's key goes in
  // as a parameter.
  auto rows = calc::OpenProjectRows(
      QStringLiteral("Select GUIDA,GUIDB,GUIDC From FinishWork_ChildTree Where IsDel >= 0 and %1 and GUIDB = :n "
                     "Order By SID")
          .arg(condition),
      {{QStringLiteral("n"), context.NavBarTreeGUIDA}});
  TFinishUnits units;
  for (rows->First(); !rows->Eof(); rows->Next()) {
    // Each unit starts as a copy of the node's context and so keeps its node and contract keys;
    // only the three unit keys are replaced.
    TSelfData unit = context;
    unit.TreeGUIDA = rows->FieldByName(QStringLiteral("GUIDA")).AsString();
    unit.TreeGUIDB = rows->FieldByName(QStringLiteral("GUIDB")).AsString();
    unit.TreeGUIDC = rows->FieldByName(QStringLiteral("GUIDC")).AsString();
    units.insert(unit.TreeGUIDA, unit);
  }
  return units;
}

// Progress is optional; an empty callback is skipped.
void Advance(const TFinishProgress& progress, int step) {
  if (progress) progress(step);
}

}  // namespace

// Walks from the roots (IsType 0) to their direct children and picks the steps by the child's
// kind. An empty contractGUID takes the roots of all contracts. cond is a copy, so the changed
// RunCount does not reach the caller.
void RecalcFinishTree(TCalcCond cond, const QString& contractGUID, const TFinishProgress& progress) {
  CountCalcSteps(cond);
  db::Params params;
  QString sql = QStringLiteral("Select GUIDA,GUIDB,GUIDE,IsType From FinishWork_Tree Where IsDel >= 0 and IsType = 0");
  if (!contractGUID.isEmpty()) {
    sql += QStringLiteral(" and GUIDE = :c");
    params.push_back({QStringLiteral("c"), contractGUID});
  }
  const QList<TTreeNode> roots = ReadNodes(sql + QStringLiteral(" Order By SID"), params);
  // Must stay ahead of the next line, which divides by the number of roots.
  if (roots.isEmpty()) return;
  // RunCount becomes the share of one node, a quarter of a root's part rounded down: 1000 steps
  // over 3 roots give 83. The cast to double keeps the fraction until the floor.
  cond.RunCount = static_cast<int>(std::floor(double(cond.RunCount) / roots.size() / 4));

  for (const TTreeNode& root : roots) {
    const QList<TTreeNode> children =
        ReadNodes(QStringLiteral("Select GUIDA,GUIDB,GUIDE,IsType From FinishWork_Tree Where IsDel >= 0 and GUIDB = :r "
                                 "Order By SID"),
                  {{QStringLiteral("r"), root.GUIDA}});
    // One context serves all children of a root; the loop overwrites its node and contract keys
    // before each use.
    TSelfData context;
    InitSelfData(context);
    for (const TTreeNode& child : children) {
      context.NavBarTreeGUIDA = child.GUIDA;
      context.NavBarTreeGUIDB = child.GUIDB;
      context.HTGUID = child.GUIDE;
      switch (child.Kind) {
        case 3:
          // Leaves the switch only; the loop goes on with the next child.
          if (SkipsBillNodes(cond.IsType)) break;
          LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1"));
          RecalcFinishQDTree(context, cond, progress);
          break;
        case 4:
          LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 2"));
          RecalcFinishSubTree(context, cond, progress);
          break;
        case 5:
          LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 3"));
          RecalcFinishCLTCNode(context, cond, progress);
          break;
        case 6:
        case 7:
        case 8:
        case 9:
          // The four summaries belong to a full recalculation alone; in other modes these nodes
          // neither calculate nor advance the progress.
          if (cond.IsType != modAll) break;
          if (child.Kind == 6) RecalcFinishVisaSummary(context);
          if (child.Kind == 7) RecalcFinishChangeSummary(context);
          if (child.Kind == 8) RecalcFinishClaimSummary(context);
          if (child.Kind == 9) RecalcFinishOtherSummary(context);
          Advance(progress, cond.RunCount);
          break;
        default:
          break;
      }
    }
  }
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 5"));
}

// Runs the steps for the bill units of one node, all on the same unit list. A node without units
// returns before any step or progress.
void RecalcFinishQDTree(TSelfData context, TCalcCond cond, const TFinishProgress& progress) {
  const TFinishUnits units = ReadUnits(context, QStringLiteral("IsType = 3 and CJZLeve = 3"));
  if (units.isEmpty()) return;
  // A RunCount of 83 gives steps of 16; below 5 the step is 0.
  const int step = static_cast<int>(std::floor(cond.RunCount / 5.0));
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1.1"));
  Advance(progress, step);
  RecalcFinishFBFX(context, units, cond);
  Advance(progress, step);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1.2"));
  RecalcFinishCSXM(context, units, cond);
  Advance(progress, step);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1.3"));
  // Skipped outside the full mode, yet the progress after it still advances, so the bar moves
  // alike in every mode.
  if (cond.IsType == modAll) RecalcFinishQTXM(context, units, cond);
  Advance(progress, step);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1.4"));
  RecalcFinishGLJHZ(context, units, cond);
  Advance(progress, step);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1.5"));
  RecalcFinishFeeSummary(context, units, cond);
  Advance(progress, step);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 1.6"));
}

// For callers that do not need to know whether the node had units.
void RecalcFinishSubTree(TSelfData context, TCalcCond cond, const TFinishProgress& progress) {
  int state = 0;
  RecalcFinishSubTree(context, cond, state, progress);
}

// state tells the caller whether there was anything to calculate: 0 without units, 1 as soon as
// units are found. It is set before the steps, so it is also 1 when one of them throws.
void RecalcFinishSubTree(TSelfData context, TCalcCond cond, int& state, const TFinishProgress& progress) {
  state = 0;
  // Unit projects by their bill level kind: their depth depends on whether the bill has single projects.
  const TFinishUnits units = ReadUnits(context, QStringLiteral("IsType = 4 and CJZLeve = 3"));
  if (units.isEmpty()) return;
  state = 1;
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 2.1"));
  RecalcFinishRGFTC(context, units, cond);
  Advance(progress, cond.RunCount);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 2.2"));
  RecalcFinishRGFTCFee(context, units, cond);
  Advance(progress, cond.RunCount);
  LogRunTime(QStringLiteral("DecimalFormatToJGJSIsNavBar 2.3"));
}
