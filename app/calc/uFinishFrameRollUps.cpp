// The roll-ups the settlement window's labour and material frames run after an edit.
#include "app/calc/uFinishFees.h"
#include "app/calc/uFinishRecalc.h"
#include "app/calc/uFinishRecalcTools.h"
#include "app/calc/uGSListValue.h"
#include "app/calc/uProgreData.h"
#include "app/calc/uProgreRecalcTools.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"

using namespace finish;
using progre::Float;
using progre::Int;
using progre::SetFloat;
using progre::Text;

namespace {

const QString kTotalLabel = QStringLiteral("合计");

// The settlement node's fee-summary total as a one-row summary set (column Money).
std::unique_ptr<db::Query> NodeTotalRows(int kind, const QString& node) {
  // Material rows hang on GUIDC with top parent 00000000, bill and labour rows on GUIDB with 0, so
  // column and parent change together. Only top rows are added, since RollUpFYHZ has summed the
  // lower ones into them. A Sum without Group By returns one row even for a node without rows, and
  // CalcFinishFYHZ then sets the line to 0.
  const bool material = kind == 6;
  return calc::OpenProjectRows(QStringLiteral("Select ifNull(Sum(SDMoney),0) as Money From FYHZ Where IsDel >= 0 and "
                                              "IsType = :k and %1 = :n and Parent = :t")
                                   .arg(material ? QStringLiteral("GUIDC") : QStringLiteral("GUIDB")),
                               {{QStringLiteral("k"), kind},
                                {QStringLiteral("n"), node},
                                {QStringLiteral("t"), material ? QStringLiteral("00000000") : QStringLiteral("0")}});
}

// The fee table of an adjustment node computed and saved; its total, when it has one, into the
// node's fee-summary row and up the fee-summary tree. False without a total row.
bool PriceAdjustNode(TSelfData& node, int kind, int period) {
  // Both callers store the adjustment sum with SetFinishTCHJ before they come here. The total row
  // is read from this same set, so it has to be calculated first.
  auto fees = calc::OpenProjectRows(QStringLiteral("Select * From FinishWork_TCQFB Where IsDel >= 0 and GUIDB = :n"),
                                    {{QStringLiteral("n"), node.TreeGUIDA}});
  fees->SetUpdateTable(QStringLiteral("FinishWork_TCQFB"));
  Vars().CalcFeeRows(node, *fees);
  calc::SaveRows(*fees);
  return PostFinishAdjustTotal(*fees, node, kind, period);
}

}  // namespace

// Needs TreeGUIDA and NavBarTreeGUIDA filled. The node is an output too: its SBMoney and UpdateA
// change. Its own fee-summary row is written before the roll-up, so that the rows above it are
// summed from the new amount.
bool PostFinishAdjustTotal(db::DataSet& fees, TSelfData& node, int kind, int period) {
  const db::Bookmark at = fees.GetBookmark();
  if (!fees.Locate(QStringLiteral("Label"), kTotalLabel)) return false;
  node.SBMoney = Float(fees, "Money");
  node.UpdateA = NowStamp();
  if (at && fees.BookmarkValid(at)) fees.GotoBookmark(at);
  Vars().SetFYHZApproved(node, period, kind);
  progre::RollUpFYHZ(kind, kind == 6 ? QStringLiteral("GUIDC") : QStringLiteral("GUIDB"), node.NavBarTreeGUIDA,
                     node.TreeGUIDA);
  return true;
}

// Three steps that build on each other: the unit's own row, the tree above it, then line A, which
// PostFinishFYHZLine reads back from the top rows. Moved forward, that last step would pick up the
// old total.
bool PostFinishFeeSummaryTotal(db::DataSet& fees, TSelfData& node) {
  const db::Bookmark at = fees.GetBookmark();
  if (!fees.Locate(QStringLiteral("Label"), QStringLiteral("1001"))) return false;
  node.SDMoney = Float(fees, "JSMoney");
  if (at && fees.BookmarkValid(at)) fees.GotoBookmark(at);
  Vars().SetFinishFYHZ(node);
  progre::RollUpFYHZ(3, QStringLiteral("GUIDB"), node.NavBarTreeGUIDA, node.TreeGUIDA);
  PostFinishFYHZLine(node, 3);
  return true;
}

void PostFinishFYHZLine(const TSelfData& context, int kind) {
  const int line = kind == 3 ? fylBill : kind == 4 ? fylLabour : fylMaterial;
  auto total = NodeTotalRows(kind, context.NavBarTreeGUIDA);
  CalcFinishFYHZ(line, *total, context);
}

void RollUpFinishRGFTC(db::DataSet& labourRows, TSelfData& context) {
  const db::Bookmark position = labourRows.GetBookmark();
  db::ControlsDisabled quiet(labourRows);
  // Destroyed before quiet, so the controls come back only once the live filter and the old
  // position are in place. Exceptions are swallowed because one leaving a destructor during
  // unwinding would end the program.
  struct TRestore {
    db::DataSet& rows;
    db::Bookmark at;
    ~TRestore() {
      try {
        rows.SetFilter(QStringLiteral(" IsDel >=0"));
        rows.SetFiltered(true);
        if (at && rows.BookmarkValid(at)) rows.GotoBookmark(at);
      } catch (...) {
      }
    }
  } restore{labourRows, position};

  struct TStageSum {
    double difference = 0, quantity = 0, share = 0;
  };
  // Stage rows (IsType 1) name their labour row's DataID in Parent. They are summed in one pass
  // and written in a second, as each pass needs its own filter. Stages with JCHJ 120 and -20 and
  // ZBXS 60 and 40 give their labour row 100 and 100.
  QHash<QString, TStageSum> sums;
  labourRows.SetFilter(QStringLiteral(" IsDel >=0 and IsType=1"));
  labourRows.SetFiltered(true);
  for (labourRows.First(); !labourRows.Eof(); labourRows.Next()) {
    TStageSum& sum = sums[Text(labourRows, "Parent")];
    sum.difference += Float(labourRows, "JCHJ");
    sum.quantity += Float(labourRows, "ZBSL");
    sum.share += Float(labourRows, "ZBXS");
  }
  labourRows.SetFilter(QStringLiteral(" IsDel >=0 and IsType=0"));
  for (labourRows.First(); !labourRows.Eof(); labourRows.Next()) {
    const auto sum = sums.constFind(Text(labourRows, "DataID"));
    // A labour row without live stages keeps its own values, and they do not enter the total
    // below, which adds up the stage sums.
    if (sum == sums.cend()) continue;
    labourRows.Edit();
    db::Field& mark = labourRows.FieldByName(QStringLiteral("IsDrf"));
    mark.SetAsInteger(EditedRowMark(int(mark.AsInteger())));
    SetFloat(labourRows, "JCHJ", sum->difference);
    SetFloat(labourRows, "ZBSL", sum->quantity);
    SetFloat(labourRows, "ZBXS", sum->share);
    labourRows.Post();
  }
  double total = 0;
  for (const TStageSum& sum : sums) total += sum.difference;
  context.JSMoney = total;
  context.UpdateA = NowStamp();
  // The variable is stored before the fee table is calculated. Line B.1 is refreshed only when
  // that table has a total row.
  Vars().SetFinishTCHJ(context);
  if (PriceAdjustNode(context, 4, context.Period)) PostFinishFYHZLine(context, 4);
}

namespace {

// The material classes of the contract by class row, and whether every material has its class; a
// material without one is told and nothing is written.
bool MaterialClasses(const TSelfData& context, db::DataSet& materials, QHash<QString, progre::TUnitNode>& nodes) {
  auto rows = calc::OpenProjectRows(QStringLiteral("Select GUIDA,GUIDB,GUIDC From FinishWork_ChildTree Where IsDel >= 0 and "
                                                   "IsType = 6 and GUIDE = :c"),
                                    {{QStringLiteral("c"), context.HTGUID}});
  for (rows->First(); !rows->Eof(); rows->Next())
    nodes.insert(Text(*rows, "GUIDA"), {Text(*rows, "GUIDA"), Text(*rows, "GUIDB"), Text(*rows, "GUIDC")});
  // Looks at every material, whichever classes the caller wants, and stops at the first without a
  // class. RollUpFinishCLTCFees depends on this: its lookup with nodes[] would quietly add a blank
  // node for an unknown key.
  for (materials.First(); !materials.Eof(); materials.Next())
    if (!nodes.contains(Text(materials, "GUIDB"))) {
      ShowMessageBox(QStringLiteral("联系开发[JDZFSynCLFTCList]"), 1);
      return false;
    }
  return true;
}

std::unique_ptr<db::Query> ContractMaterials(const TSelfData& context) {
  return calc::OpenProjectRows(
      QStringLiteral("Select SID,GUIDB,DataID,Name,GGXH,Unit,JCHJ From FinishWork_CLTC Where IsDel >= 0 and IsType = 0 and "
                     "GUIDE = :c Order By SID"),
      {{QStringLiteral("c"), context.HTGUID}});
}

}  // namespace

QString FinishMaterialKey(const QString& name, const QString& model, const QString& unit) {
  // Character 1 keeps the fields apart: without it, name AB with model C and name A with model BC
  // would give the same key.
  return name + QChar(1) + model + QChar(1) + unit;
}

void SyncFinishCLTCQuantities(const TSelfData& context, const QStringList* materialKeys) {
  auto materials = ContractMaterials(context);
  if (materials->IsEmpty()) return;
  QHash<QString, double> settled;
  auto resourceKey = [](const db::DataSet& row) {
    return FinishMaterialKey(Text(row, "Name"), Text(row, "GGXH"), Text(row, "Unit"));
  };
  {
    auto sums = calc::OpenProjectRows(QStringLiteral("Select Name,GGXH,Unit,ifNull(Sum(SL),0) as SumSL From FinishWork_JSGLJHZ "
                                                     "Where IsDel >= 0 and GUIDE = :c Group By Name,GGXH,Unit"),
                                      {{QStringLiteral("c"), context.HTGUID}});
    for (sums->First(); !sums->Eof(); sums->Next()) settled.insert(resourceKey(*sums), Float(*sums, "SumSL"));
  }
  QHash<QString, QList<std::pair<qint64, double>>> stagesOf;  // Parent -> (SID, ZBSL)
  {
    auto stages = calc::OpenProjectRows(QStringLiteral("Select SID,Parent,ZBSL From FinishWork_CLTC Where IsDel >= 0 and "
                                                       "IsType = 1 and GUIDE = :c Order By SID"),
                                        {{QStringLiteral("c"), context.HTGUID}});
    for (stages->First(); !stages->Eof(); stages->Next())
      stagesOf[Text(*stages, "Parent")].push_back({stages->FieldByName(QStringLiteral("SID")).AsInteger(), Float(*stages, "ZBSL")});
  }
  db::Connection& conn = dmData().ConJS;
  for (materials->First(); !materials->Eof(); materials->Next()) {
    const QString key = resourceKey(*materials);
    // No list means every material; an empty list means none.
    if (materialKeys && !materialKeys->contains(key)) continue;
    // A material no resource row names keeps its quantity and shares.
    const auto sum = settled.constFind(key);
    if (sum == settled.cend()) continue;
    double shares = 0;
    for (const auto& [sid, quantity] : stagesOf.value(Text(*materials, "DataID"))) {
      // A settled quantity of 200 with stages of 50 and 150 gives shares of 25 and 75, and 100 for
      // the material. A settled quantity of 0 gives 0 instead of a division by zero. The
      // material's share adds up rounded ones, so it can miss 100 slightly even when the stages
      // cover the whole quantity.
      const double share = *sum == 0 ? 0 : RoundByFormat4(quantity / *sum * 100);
      shares += share;
      // Each stage takes the material's whole settled quantity as JSSL; its own part shows only in
      // ZBXS.
      conn.Execute(QStringLiteral("Update FinishWork_CLTC Set JSSL = :q, ZBXS = :s Where SID = :id"),
                   {{QStringLiteral("q"), *sum}, {QStringLiteral("s"), share}, {QStringLiteral("id"), sid}});
    }
    conn.Execute(QStringLiteral("Update FinishWork_CLTC Set JSSL = :q, JSSL_Label = :q, ZBXS = :s Where SID = :id"),
                 {{QStringLiteral("q"), *sum}, {QStringLiteral("s"), shares},
                  {QStringLiteral("id"), materials->FieldByName(QStringLiteral("SID")).AsInteger()}});
  }
}

void RollUpFinishCLTCFees(const TSelfData& context, const QStringList* classRows) {
  auto materials = ContractMaterials(context);
  if (materials->IsEmpty()) return;
  QHash<QString, progre::TUnitNode> nodes;
  if (!MaterialClasses(context, *materials, nodes)) return;

  TSelfData base;
  InitSelfData(base);
  base.HTGUID = context.HTGUID;
  {
    // The fee rows hang on the kind-5 node, which is looked up here, so the caller's context only
    // has to bring HTGUID and NavBarTreeGUIDB.
    auto node = calc::OpenProjectRows(QStringLiteral("Select GUIDA,GUIDB From FinishWork_Tree Where IsDel >= 0 and IsType = 5 "
                                                     "and GUIDB = :r Order By SID Limit 1"),
                                      {{QStringLiteral("r"), context.NavBarTreeGUIDB}});
    if (!node->IsEmpty()) {
      base.NavBarTreeGUIDA = Text(*node, "GUIDA");
      base.NavBarTreeGUIDB = Text(*node, "GUIDB");
    }
  }
  // One context per class gathers the JCHJ of all its materials before any class is priced. The
  // materials come in SID order, not by class, so pricing inside the loop could work with part of
  // a sum.
  QMap<QString, TSelfData> nodeContexts;
  for (materials->First(); !materials->Eof(); materials->Next()) {
    const progre::TUnitNode& node = nodes[Text(*materials, "GUIDB")];
    if (classRows && !classRows->contains(node.GUIDA)) continue;
    auto nodeContext = nodeContexts.find(node.GUIDA);
    if (nodeContext == nodeContexts.end()) {
      TSelfData fresh = base;
      progre::PutUnitNode(fresh, node);
      nodeContext = nodeContexts.insert(node.GUIDA, fresh);
    }
    nodeContext->JSMoney += Float(*materials, "JCHJ");
  }
  for (TSelfData& node : nodeContexts) {
    Vars().SetFinishTCHJ(node);
    PriceAdjustNode(node, 6, 0);
  }
  // Runs once, after the last class, and reads all top rows of the node, so classes left out by
  // classRows still count with their stored amounts.
  PostFinishFYHZLine(base, 6);
}

void SyncFinishCLTCList(const TSelfData& context) {
  {
    // RollUpFinishCLTCFees makes the same check, but by then the quantities would already be
    // written.
    auto materials = ContractMaterials(context);
    if (materials->IsEmpty()) return;
    QHash<QString, progre::TUnitNode> nodes;
    // Every material must have its class before anything is written.
    if (!MaterialClasses(context, *materials, nodes)) return;
  }
  SyncFinishCLTCQuantities(context);
  RollUpFinishCLTCFees(context);
}
