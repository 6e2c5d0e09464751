/*
 * Copies a contract's priced bill into the settlement tables, mostly by INSERT ... SELECT inside a
 * project transaction. BuildChildTree comes first, because the itemised works, measures and
 * resource summary join their source rows to its unit-project rows and drop those that find none.
 * The labour rows in turn read settled figures from the itemised works, so they are extracted
 * after them. Only the other items are arranged in memory before they are written, since their
 * tree has to be worked out row by row. The Boolean results tell the caller whether rows were
 * written.
 */
#include "app/settlement/uFinishWorkBuild.h"

#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uTreeKey.h"

#include <QHash>
#include <stdexcept>
#include <vector>

namespace settlement {

namespace {

using progress::InProjectTransaction;
using progress::TPreparedStatement;

db::Connection& Db() { return dmData().ConJS; }

// The queries passed in select the constant 1, so a null result can only mean that no row matched.
bool Exists(const QString& sql, const db::Params& params) { return !Db().ScalarValue(sql, params).isNull(); }

// The statement's work when it inserts: true when it wrote a row.
bool Inserted(const QString& sql, const db::Params& params) {
  // The change count belongs to the latest statement, so it is read before anything else runs on
  // the connection.
  Db().Execute(sql, params);
  return Db().Changes() > 0;
}

// A unit project's bill rows are copied only when its bill-tree row exists.
const QString kUnitJoin = QStringLiteral(
    "Join FinishWork_ChildTree t On t.GUIDC = b.GUIDE And t.GUIDE = :c And t.IsType = 3 And t.CJZLeve = 3 "
    "And t.IsDel >= 0");

// The name of a main-material row carries its model.
const QString kItemName = QStringLiteral(
    "Trim(Case When b.ProID = 3 Then IfNull(b.Name, '') || ' ' || IfNull(b.GGXH, '') Else IfNull(b.Name, '') End)");
// Headings are shown expanded.
const QString kExpandedHeading =
    QStringLiteral("Case When b.ProID Is Null Or b.ProID In (-1, 0) Then 1 Else 0 End");

}  // namespace

// Decides from the row alone, without touching the database. A row that fits no branch keeps an
// empty JSFS and its own price. For example, ProID 0, IsType 0 and an FYLB containing 200201 gives
// "按实结算", while the same row with IsType 1 gives nothing.
TMeasureMethod MeasureMethod(const TMeasureMethodRow& row) {
  TMeasureMethod method;
  // ProID doubles as the colour number, except that -1 becomes 0.
  method.ColorID = row.ProID == -1 ? 0 : row.ProID;
  if (row.ProID == 1 && row.IsType == 1) {
    method.JSFS = QStringLiteral("可调措施");
    method.PriceFromContract = true;
  } else if (row.ProID == 1 && row.IsType == 0) {
    // Either the by-rate mark or the name is enough. "安全文明施工费" with ByRate 0 is still settled as
    // "按实结算" and takes no contract price; any other name with ByRate 0 becomes "可调措施" and does.
    if (row.ByRate == 1 || row.Name.contains(QStringLiteral("安全文明施工"))) {
      method.JSFS = QStringLiteral("按实结算");
    } else {
      method.JSFS = QStringLiteral("可调措施");
      method.PriceFromContract = true;
    }
  } else if (row.IsType == 0 && row.FYLB.contains(QLatin1String("200201"))) {
    method.JSFS = QStringLiteral("按实结算");
  }
  return method;
}

// ---- trees ---------------------------------------------------------------------------------------

bool BuildChildTree(const QString& node, int kind) {
  // The kind is written into IsType of both tables, so an unknown one is refused before any query
  // runs.
  if (kind != kBillTree && kind != kLabourTree) throw std::invalid_argument("BuildChildTree: kind");
  // Deleted rows count for the bill tree, so a bill tree the user deleted is not built again. A
  // labour tree with only deleted rows is.
  const QString exists =
      kind == kBillTree
          ? QStringLiteral("Select 1 From FinishWork_ChildTree Where GUIDB = :n Limit 1")
          : QStringLiteral("Select 1 From FinishWork_ChildTree Where GUIDB = :n And IsType = 4 And IsDel >= 0 Limit 1");
  if (Exists(exists, {{QStringLiteral("n"), node}})) return false;
  bool wrote = false;
  InProjectTransaction([&] {
    // The node does not carry the contract key itself: its GUIDB leads to the parent node, whose
    // GUIDD is the contract.
    const QString contract =
        Db().ScalarValue(QStringLiteral("Select r.GUIDD From FinishWork_Tree n Join FinishWork_Tree r On r.GUIDA = n.GUIDB "
                                        "Where n.GUIDA = :n Limit 1"),
                         {{QStringLiteral("n"), node}})
            .toString();
    // Without a contract nothing is written and the caller gets false, so a later call can try
    // again.
    if (contract.isEmpty()) return;
    // The contract amount of each level from its summary table; other levels get none.
    TPreparedStatement tree(QStringLiteral(
        "Select t.GUIDA, t.GUIDB, t.Name, t.Parent, t.DataID, t.Level, t.SonCount, t.SonAll, t.Leve, "
        "Case t.Leve "
        "When 1 Then IfNull((Select m.Money From CJZGCZJHZ m Where m.GUIDE = t.GUIDA And IfNull(m.GUIDD, '') <> '' "
        "And m.Fymc In ('工程费合计', '费用合计') Order By m.SID Limit 1), 0) "
        "When 2 Then IfNull((Select m.Money From CJZDXGCZJHZ m Where m.GUIDE = t.GUIDA And IfNull(m.GUIDD, '') <> '' "
        "And m.FyMc In ('工程费合计', '费用合计') Order By m.SID Limit 1), 0) "
        "When 3 Then IfNull((Select m.Money From CJZDWGCZJHZ m Where m.GUIDE = t.GUIDA And IfNull(m.GUIDD, '') <> '' "
        "And m.FYLB = '1001' Order By m.SID Limit 1), 0) End "
        "From CJZTree t Where t.GUIDD = :c Order By t.SID"));
    TPreparedStatement childRow(QStringLiteral(
        "Insert Into FinishWork_ChildTree (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, Parent, DataID, Level, SonCount, "
        "SonAll, CJZLeve, IsType, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"));
    TPreparedStatement twin(QStringLiteral(
        "Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, SonAll, Name, CJZLeve, "
        "IsType, Period, LJMoney, HTMoney, SYMoney, IsDel) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0)"));
    for (const QVariantList& r : tree.Rows({{QStringLiteral("c"), contract}})) {
      // One key serves both inserts, which ties the tree row to its FYHZ twin. The tree row keeps
      // the CJZTree key in GUIDC; kUnitJoin compares that column with the bill rows' GUIDE, so the
      // sheets depend on it.
      const QString key = NewGUIDString();
      // r: GUIDA, GUIDB, Name, Parent, DataID, Level, SonCount, SonAll, Leve, amount
      childRow.Run({key, node, r[0], r[1], contract, r[2], r[3], r[4], r[5], r[6], r[7], r[8], kind});
      // The amount r[9] goes into HTMoney and SYMoney alike while LJMoney starts at 0: a contract
      // amount of 1000 begins as 1000 contract, 0 accumulated and 1000 remaining. For a level
      // outside 1 to 3 the Case has no branch and both amounts are null.
      twin.Run({key, node, r[1], r[1], contract, r[3], r[4], r[5], r[6], r[7], r[2], r[8], kind, r[9], r[9]});
      wrote = true;
    }
  });
  return wrote;
}

// The node is held in GUIDC here, not in GUIDB as in BuildChildTree, and the existence test looks
// there. Any live class of the node stops the build, whether or not it is the root.
bool BuildMaterialClassRoot(const QString& node, const QString& contract) {
  if (Exists(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And GUIDC = :n Limit 1"),
             {{QStringLiteral("n"), node}}))
    return false;
  InProjectTransaction([&] {
    TTreeClass tree;
    // The position is worked out for FinishWork_ChildTree and reused unchanged for the FYHZ row,
    // so both tables show the root at the same place.
    MakeTreeKeyForParent(-1, QStringLiteral("FinishWork_ChildTree"), tree);
    const QString key = NewGUIDString();
    const db::Params row{{QStringLiteral("a"), key},           {QStringLiteral("n"), node},
                         {QStringLiteral("c"), contract},      {QStringLiteral("name"), kMaterialRootName},
                         {QStringLiteral("p"), tree.Parent},   {QStringLiteral("d"), tree.DataID},
                         {QStringLiteral("l"), tree.Level},    {QStringLiteral("sc"), tree.SonCount},
                         {QStringLiteral("sa"), tree.SonAll},  {QStringLiteral("root"), kMaterialRootIsDel}};
    Db().Execute(QStringLiteral("Insert Into FinishWork_ChildTree (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, IsType, "
                                "IsDel, Parent, DataID, Level, SonCount, SonAll) Values (:a, '', :n, '', :c, :name, 6, "
                                ":root, :p, :d, :l, :sc, :sa)"),
                 row);
    // The twin shares the key but has IsDel 0; the special kMaterialRootIsDel value marks the root
    // only in the tree table.
    Db().Execute(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, IsType, Period, Parent, "
                                "DataID, Level, SonCount, SonAll, IsDel) Values (:a, '', :n, '', :c, :name, 6, 0, :p, :d, "
                                ":l, :sc, :sa, 0)"),
                 row);
  });
  return true;
}

// ---- contract-wide sheets ------------------------------------------------------------------------

bool ExtractJSFBFX(const QString& contract) {
  const db::Params c{{QStringLiteral("c"), contract}};
  // One live row anywhere in the contract is enough to stop the extraction for all its unit
  // projects.
  if (Exists(QStringLiteral("Select 1 From FinishWork_JSFBFX Where GUIDE = :c And IsDel = 0 Limit 1"), c)) return false;
  bool wrote = false;
  InProjectTransaction([&] {
    // ProID >= 0 also leaves out rows whose ProID is null. A main-material name is joined with its
    // model by one blank, "水泥" and "42.5" giving "水泥 42.5", the form that the takeover by name and
    // model splits at the last blank; Trim removes the blank when the model is empty. The bill
    // row's key goes into GUIDC as well, where ExtractRGFTC looks it up.
    wrote = Inserted(
        QStringLiteral("Insert Into FinishWork_JSFBFX (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Parent, DataID, Level, SonCount, "
                       "SonAll, Code, Unit, QBGCL, DERGF, DERGFHJ, Name, YSGCL, YSHTDJ, YSHTHJ, ColorID, ProID, IsType, "
                       "IsExpanded, ProTag, IsDrf, TouchID) "
                       "Select b.GUIDA, t.GUIDA, b.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, "
                       "b.SonAll, b.Code, b.Unit, b.QBGCL, b.DERGF, b.DERGFHJ, %1, b.GCL, b.ZHDJ, b.ZHHJ, b.ProID, "
                       "b.ProID, b.ProID, %2, 0, 0, b.TouchID From CJZDWFBFX b %3 "
                       "Where b.GUIDD = :c And b.ProID >= 0 Order By b.SID")
            .arg(kItemName, kExpandedHeading, kUnitJoin),
        c);
  });
  return wrote;
}

bool ExtractJSCSXM(const QString& contract) {
  const db::Params c{{QStringLiteral("c"), contract}};
  // The test covers both kinds of measures together, since they share one table and are copied in
  // the same transaction.
  if (Exists(QStringLiteral("Select 1 From FinishWork_JSCSXM Where GUIDE = :c And IsDel = 0 Limit 1"), c)) return false;
  bool wrote = false;
  InProjectTransaction([&] {
    // A fee class is copied as an empty text, not as null: the recalculation picks its rows by it.
    const QString insert = QStringLiteral(
        "Insert Into FinishWork_JSCSXM (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, Parent, DataID, Level, SonCount, SonAll, "
        "Code, Unit, DERGF, DERGFHJ, QDLB, QFJSMoney, FYLB, QBGCL, Name, HTGCL, FL, YSHTDJ, YSHTHJ, ColorID, ProID, "
        "IsType, IsExpanded, IsDrf, JSJC, MID, AFLJQ, TouchID) "
        "Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, b.SonAll, "
        "b.Code, b.Unit, b.DERGF, b.DERGFHJ, b.QDLB, %1, IfNull(b.FYLB, ''), b.QBGCL, %2, b.GCL, %3, b.ZHDJ, b.ZHHJ, b.ProID, "
        "b.ProID, %4, %5, 0, %6, b.AFLJQ, b.AFLJQ, b.TouchID From %7 b %8 "
        "Where b.GUIDD = :c And b.ProID >= -1 Order By b.SID");
    // The total-price measures come first, with IsType 0 and their own rate, base amount and base
    // text. The arguments are filled in by a single arg call, so a fragment already inserted is
    // not searched for place markers again.
    wrote = Inserted(insert.arg(QStringLiteral("b.QFJSMoney"), kItemName, QStringLiteral("b.FL"), QStringLiteral("0"),
                                kExpandedHeading, QStringLiteral("b.QFJSBDS_ZhongWen"), QStringLiteral("CJZDWZJCSXM"),
                                kUnitJoin),
                     c);
    // Unit-price measures have no rate or base, hence the zeros and the empty text, and get IsType
    // 1. The insert stands left of the || on purpose: with wrote first, short-circuiting would
    // skip it whenever total-price rows had been copied.
    wrote = Inserted(insert.arg(QStringLiteral("0"), kItemName, QStringLiteral("0"), QStringLiteral("1"),
                                kExpandedHeading, QStringLiteral("''"), QStringLiteral("CJZDWDJCSXM"), kUnitJoin),
                     c) ||
            wrote;
    // The settlement methods are set once, marked by Ver 1 on the contract's first measure.
    const QVariant first = Db().ScalarValue(
        QStringLiteral("Select SID From FinishWork_JSCSXM Where GUIDE = :c And IsDel = 0 And IfNull(Ver, 0) = 0 "
                       "And SID = (Select Min(SID) From FinishWork_JSCSXM Where GUIDE = :c And IsDel = 0)"),
        c);
    // Null means that the contract has no live measure or that its first one is already marked.
    // The rows copied above are kept in either case.
    if (first.isNull()) return;
    // The mark is written in the same transaction as the methods, so a failure cannot leave the
    // contract marked with its methods unset.
    Db().Execute(QStringLiteral("Update FinishWork_JSCSXM Set Ver = 1 Where SID = :s"), {{QStringLiteral("s"), first}});
    TPreparedStatement rows(QStringLiteral("Select SID, IfNull(IsType, 0), IfNull(ProID, 0), IfNull(MID, 0), "
                                           "IfNull(Name, ''), IfNull(FYLB, '') From FinishWork_JSCSXM "
                                           "Where GUIDE = :c And IsDel = 0 Order By SID"));
    // JSPrice takes the contract price only when the flag is 1 and otherwise keeps its value. MID
    // held the bill's AFLJQ just long enough to serve as the by-rate mark and is cleared once the
    // method is known.
    TPreparedStatement method(QStringLiteral("Update FinishWork_JSCSXM Set ColorID = ?, JSFS = ?, "
                                             "JSPrice = Case When ? = 1 Then YSHTDJ Else JSPrice End, MID = 0 "
                                             "Where SID = ?"));
    for (const QVariantList& r : rows.Rows(c)) {
      // The values fill TMeasureMethodRow by position, so the Select above must keep the order
      // IsType, ProID, MID, Name, FYLB after SID.
      const TMeasureMethod m =
          MeasureMethod({r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toString(), r[5].toString()});
      method.Run({m.ColorID, m.JSFS, m.PriceFromContract ? 1 : 0, r[0]});
    }
  });
  return wrote;
}

bool ExtractJSGLJHZ(const QString& contract) {
  const db::Params c{{QStringLiteral("c"), contract}};
  if (Exists(QStringLiteral("Select 1 From FinishWork_JSGLJHZ Where GUIDE = :c And IsDel = 0 Limit 1"), c)) return false;
  bool wrote = false;
  InProjectTransaction([&] {
    // The contract side only is filled: DEJ becomes JJ, CLDJ becomes TJ_HT and SL becomes YSSL.
    // The quantities and amounts per part (SL_FB, SL_CS and their JSMoney columns) are not set
    // here; TakeOverResources supplies them later. No ProID condition applies, so each resource
    // row of a unit project in the bill tree is copied.
    wrote = Inserted(
        QStringLiteral("Insert Into FinishWork_JSGLJHZ (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, Parent, DataID, Level, "
                       "SonCount, SonAll, Code, Name, GGXH, IsJGCL, Unit, JJ, TJ_HT, YSSL, ColorID, IsExpanded, IsDrf) "
                       "Select b.GUIDA, b.GUIDA, t.GUIDA, b.GUIDB, b.GUIDD, b.Parent, b.DataID, b.Level, b.SonCount, "
                       "b.SonAll, b.Code, b.Name, b.GGXH, IfNull(b.IsJGCL, 0), b.DW, b.DEJ, b.CLDJ, b.SL, 0, 0, 0 "
                       "From CJZDWGLJHZ b %1 Where b.GUIDD = :c Order By b.SID")
            .arg(kUnitJoin),
        c);
  });
  return wrote;
}

bool ExtractJSHYHZ(const QString& contract) {
  const db::Params c{{QStringLiteral("c"), contract}};
  if (Exists(QStringLiteral("Select 1 From FinishWork_JSHYHZ Where GUIDE = :c And IsDel >= 0 Limit 1"), c)) return false;
  bool wrote = false;
  InProjectTransaction([&] {
    // The tree row is looked up by a subquery instead of kUnitJoin, so a fee row without one is
    // kept with an empty GUIDB. GUIDF holds the unit project's key, which the sub-items need
    // below.
    wrote = Inserted(
        QStringLiteral("Insert Into FinishWork_JSHYHZ (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, GUIDF, Code, Name, JSGS, FL, "
                       "YSFL, Label, Money, TouchID, IsDrf) "
                       "Select b.GUIDA, b.GUIDA, IfNull((Select t.GUIDA From FinishWork_ChildTree t Where t.GUIDC = "
                       "b.GUIDE And t.GUIDE = :c And t.IsType = 3 And t.CJZLeve = 3 And t.IsDel >= 0 Order By t.SID "
                       "Limit 1), ''), '', :c, b.GUIDE, b.HDH, b.XMMC, b.JSGSB, b.FL, b.FL, IfNull(b.FYLB, ''), b.Money, "
                       "b.TouchID, 0 From CJZDWGCZJHZ b Where b.IsDel = 0 And b.GUIDD = :c Order By b.SID"),
        c);
    // This must run before the sub-items are inserted, or it would overwrite the OrderA they take
    // from their "规费" row. If that row has SID 12, the next fee row 13 and the sub-items 40 and
    // 41, sorting by OrderA and then SID gives 12, 40, 41, 13. The match on GUIDF keeps sub-items
    // within their own unit project: below code "4", the code "4.1" is taken and "4" itself is
    // left out.
    Db().Execute(QStringLiteral("Update FinishWork_JSHYHZ Set OrderA = SID Where GUIDE = :c And IsDel >= 0"), c);
    // Sub-items sit under their "规费" row: a code that begins with the row's code without being it.
    Db().Execute(QStringLiteral(
                     "Insert Into FinishWork_JSHYHZ (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, GUIDF, Code, Name, JSGS, FL, YSFL, "
                     "Label, Money, TouchID, IsDrf, OrderA) "
                     "Select q.GUIDA, q.GUIDA, g.GUIDB, '', :c, q.GUIDE, q.HDH, q.Name, q.JSGSB, q.FL, q.FL, IfNull(q.FYLB, ''), "
                     "q.Money, q.TouchID, 0, g.SID From CJZDWGFSJQD q Join FinishWork_JSHYHZ g On g.GUIDE = :c "
                     "And g.IsDel >= 0 And g.Name = '规费' And g.GUIDF = q.GUIDE "
                     "Where q.IsDel = 0 And q.GUIDD = :c And IfNull(q.HDH, '') <> IfNull(g.Code, '') "
                     "And Substr(IfNull(q.HDH, ''), 1, Length(IfNull(g.Code, ''))) = IfNull(g.Code, '') "
                     "Order By g.SID, q.SID"),
                 c);
  });
  return wrote;
}

// ---- other items of a unit project ---------------------------------------------------------------

namespace {

// One source table of the other items. The number becomes the IsType of the category's heading,
// and ten times the number plus one that of its items: 3 for the day-work heading, 31 for its
// rows.
struct TOtherCategory {
  int number;
  const char16_t* name;
  const char* table;
  // Unit, YSHTGCL, YSHTDJ, YSHTHJ, ProID of the source rows.
  const char* columns;
};

// Each columns text is pasted into the Select and must yield exactly five expressions in the same
// order, because the reading loop addresses them as r[3] to r[7]. A constant stands where a table
// has no such column. For day work without a unit price the total serves as the price: ZHDJ 0 and
// ZDHJ 500 give 500. The order of the entries is the order of the headings.
const TOtherCategory kOtherCategories[] = {
    {1, u"暂列金额", "CJZDWQTXM_ZLJE", "Unit, 0.0, IfNull(Money, 0), IfNull(Money, 0), 1"},
    {2, u"专业工程暂估价", "CJZDWQTXM_GCZGJ", "'', 0.0, IfNull(ZGMoney, 0), IfNull(ZGMoney, 0), 1"},
    {3, u"计日工", "CJZDWQTXM_JRG",
     "Unit, IfNull(ZDSL, 0), Case When IfNull(ZHDJ, 0) = 0 Then IfNull(ZDHJ, 0) Else ZHDJ End, IfNull(ZDHJ, 0), ProID"},
    {4, u"总承包服务费", "CJZDWQTXM_ZCBFWF", "'', 0.0, IfNull(Money, 0), IfNull(Money, 0), 1"},
    {5, u"签证索赔计价表", "CJZDWQTXM_QZSP", "Unit, IfNull(SL, 0), IfNull(Price, 0), IfNull(HJ, 0), 1"},
    {6, u"其他", "CJZDWQTXM_QT", "'', 0.0, IfNull(Money, 0), IfNull(Money, 0), 1"},
};

// A row waiting to be written. Rows are collected first because a later item can still turn an
// earlier one into a heading.
struct TOtherRow {
  QString GUIDA, GUIDC, GUIDD, Name, Unit, Parent, DataID;
  int IsType = 0, ColorID = 0, Level = 0;
  QVariant ProID, TouchID;
  double YSHTGCL = 0, YSHTDJ = 0, YSHTHJ = 0;
};

}  // namespace

bool ExtractJSQTXM(const QString& contract, const QString& childRow, const QString& unit) {
  // The sheet exists once any row of it was made, a deleted one too.
  if (Exists(QStringLiteral("Select 1 From FinishWork_JSQTXM Where GUIDB = :n Limit 1"), {{QStringLiteral("n"), childRow}}))
    return false;
  std::vector<TOtherRow> rows;
  QHash<QString, int> children;    // the last child number under a DataID
  QHash<QString, int> byBillRow;   // item rows by the source row they settle (GUIDC)
  // Gives the row the next child position below parentID. The counter starts at 0 for a new
  // parent, so its first child is number 1; an empty parentID is counted under kRootDataID.
  const auto place = [&](TOtherRow& row, const QString& parentID) {
    TTreeClass tree;
    MakeSiblingDataID(parentID, ++children[parentID.isEmpty() ? kRootDataID : parentID], tree);
    row.Parent = tree.Parent;
    row.DataID = tree.DataID;
    row.Level = tree.Level;
  };
  // Counts the categories that have source rows, which keeps the headings numbered without gaps:
  // with only categories 1 and 3 filled, their DataIDs come from 1 and 2 while their IsType stays
  // 1 and 3.
  int created = 0;
  for (const TOtherCategory& category : kOtherCategories) {
    TPreparedStatement source(QStringLiteral("Select GUIDA, IfNull(GUIDB, ''), IfNull(Name, ''), %1, TouchID From %2 "
                                             "Where GUIDE = :u And GUIDD = :c Order By SID")
                                  .arg(QLatin1String(category.columns), QLatin1String(category.table)));
    const std::vector<QVariantList> items =
        source.Rows({{QStringLiteral("u"), unit}, {QStringLiteral("c"), contract}});
    // A category without source rows gets no heading.
    if (items.empty()) continue;
    TOtherRow head;
    // A heading has no source row, so it refers to itself in GUIDC.
    head.GUIDA = head.GUIDC = NewGUIDString();
    head.Name = QString::fromUtf16(category.name);
    head.IsType = category.number;
    head.ProID = 0;
    head.ColorID = 1;
    head.DataID = DataIDNumber(++created);
    rows.push_back(head);
    QString dayWorkHead;  // DataID of the latest "人工" row
    for (const QVariantList& r : items) {
      // r: GUIDA, GUIDB, Name, Unit, YSHTGCL, YSHTDJ, YSHTHJ, ProID, TouchID
      TOtherRow item;
      item.GUIDA = NewGUIDString();
      item.GUIDC = r[0].toString();
      // The source's own parent key is kept where there is one; otherwise the item points to its
      // category heading.
      item.GUIDD = r[1].toString().isEmpty() ? head.GUIDA : r[1].toString();
      item.Name = r[2].toString();
      item.Unit = r[3].toString();
      item.YSHTGCL = r[4].toDouble();
      item.YSHTDJ = r[5].toDouble();
      item.YSHTHJ = r[6].toDouble();
      // Day work alone brings its own ProID from the source; the other categories' items are plain
      // rows with 1.
      item.ProID = category.number == 3 ? r[7] : QVariant(1);
      item.TouchID = r[8];
      item.IsType = category.number * 10 + 1;
      item.ColorID = 3;
      if (category.number == 3) {
        // Day work: the "人工" rows under the category, every other row under the latest of them
        // (outside the category before the first one).
        if (item.Name == QStringLiteral("人工")) {
          place(item, head.DataID);
          // For source rows 人工, a, b, 人工, c the two "人工" rows become children 1 and 2 of the
          // category, a and b children of the first, and c a child of the second.
          dayWorkHead = item.DataID;
        } else {
          place(item, dayWorkHead);
        }
      } else if (category.number == 6 && byBillRow.contains(r[1].toString()) && !r[1].toString().isEmpty()) {
        // An item below another "其他" item: the parent becomes a heading.
        TOtherRow& parent = rows[size_t(byBillRow.value(r[1].toString()))];
        // The parent is found only if its source row came earlier in SID order; otherwise the item
        // goes directly below the category. The reference stays usable here because nothing is
        // appended to rows until the item has been placed.
        parent.ProID = 0;
        place(item, parent.DataID);
      } else {
        place(item, head.DataID);
      }
      // The size before the append is the index the item is about to get. Indexes are stored
      // rather than pointers, since a growing vector may move its elements.
      byBillRow.insert(item.GUIDC, int(rows.size()));
      rows.push_back(item);
    }
  }
  // With no source rows nothing is recorded, so a later call looks at the source tables again.
  if (rows.empty()) return false;
  InProjectTransaction([&] {
    TPreparedStatement insert(QStringLiteral(
        "Insert Into FinishWork_JSQTXM (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Code, Name, Unit, YSHTGCL, YSHTDJ, YSHTHJ, "
        "Ver, IsType, ProID, ColorID, Parent, DataID, Level, SonCount, SonAll, TouchID, IsDel, IsDrf) "
        "Values (?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 0)"));
    // Rows are written in the order collected, each heading ahead of its items.
    for (const TOtherRow& r : rows)
      insert.Run({r.GUIDA, childRow, r.GUIDC, r.GUIDD, contract, r.Name, r.Unit, r.YSHTGCL, r.YSHTDJ, r.YSHTHJ,
                  r.IsType, r.ProID, r.ColorID, r.Parent, r.DataID, r.Level, r.TouchID});
  });
  return true;
}

// ---- labour adjustment rows and fee tables -------------------------------------------------------

bool ExtractRGFTC(const QString& contract, bool contractOnly, const QString& unit, const QString& labourRow) {
  // Rows of a contract that left the settlement keep their keys: they are written again in place.
  const QString insert = QStringLiteral(
      "Insert Or Replace Into FinishWork_RGFTC (GUIDA, GUIDC, GUIDB, GUIDD, GUIDE, GUIDF, Code, Name, Unit, Parent, "
      "DataID, Level, SonCount, SonAll, ProID, DERGF, DERGFHJ, IsType, YSHTGCL, GCL, YSHTDJ, ZHDJ, YSHTHJ, JSGCL, "
      "JSGCL_Label, JSDERGFHJ, JSDERGFHJ_Label, ColorID, IsDrf, IsExpanded, IsDel) "
      "Select b.GUIDA, b.GUIDA, %1, b.GUIDB, :c, '', b.Code, b.Name, b.Unit, b.Parent, b.DataID, b.Level, b.SonCount, "
      "b.SonAll, b.ProID, b.DERGF, b.DERGFHJ, 0, b.GCL, b.GCL, b.ZHDJ, b.ZHDJ, b.ZHHJ, IfNull(f.JSGCL, 0), "
      "IfNull(f.JSGCL, 0), IfNull(f.JSDERGFHJ, 0), IfNull(f.JSDERGFHJ, 0), 1, 0, 1, 0 From CJZDWFBFX b "
      "Left Join FinishWork_JSFBFX f On f.GUIDC = b.GUIDA And +f.GUIDE = :c And f.IsDel = 0 "
      "Where b.ProID = 1 And %2 Order By b.SID");
  // In the insert text %1 is the tree row for GUIDB and %2 the choice of bill rows; only ProID 1
  // is taken. The settled quantity and labour cost come from the itemised works, or are 0 where no
  // live row matches. The plus before f.GUIDE keeps SQLite from using an index on that column,
  // leaving the lookup to GUIDC.
  const db::Params c{{QStringLiteral("c"), contract}};
  bool wrote = false;
  // The first step works on the whole contract and returns at once, even if no row was written;
  // the step per unit project is reached only when the contract already has live rows.
  if (!Exists(QStringLiteral("Select 1 From FinishWork_RGFTC Where GUIDE = :c And IsDel >= 0 Limit 1"), c)) {
    InProjectTransaction([&] {
      // A bill row whose unit project has no live labour-tree row is still copied, with an empty
      // GUIDB.
      wrote = Inserted(insert.arg(QStringLiteral("IfNull((Select t.GUIDA From FinishWork_ChildTree t Where t.GUIDC = "
                                                 "b.GUIDE And t.GUIDE = :c And t.IsType = 4 And t.CJZLeve = 3 And "
                                                 "t.IsDel >= 0 Order By t.SID Limit 1), '')"),
                                  QStringLiteral("b.GUIDD = :c")),
                       c);
    });
    return wrote;
  }
  // The second step needs both the unit project and its labour-tree row.
  if (contractOnly || unit.isEmpty() || labourRow.isEmpty()) return false;
  // The contract stays bound beside the unit project, because the insert text uses it for GUIDE
  // and in the join.
  const db::Params u{{QStringLiteral("c"), contract}, {QStringLiteral("u"), unit}, {QStringLiteral("n"), labourRow}};
  if (Exists(QStringLiteral("Select 1 From FinishWork_RGFTC Where GUIDB = :n And IsDel >= 0 Limit 1"), u)) return false;
  InProjectTransaction([&] {
    // The caller's labour row is used directly as GUIDB, so no tree lookup is needed. Bill rows
    // without a contract key are left out.
    wrote = Inserted(insert.arg(QStringLiteral(":n"), QStringLiteral("b.GUIDE = :u And IfNull(b.GUIDD, '') <> ''")), u);
  });
  return wrote;
}

// Unlike the other builders this one makes no existence test: a repeated call without deleteFirst
// adds a second set of rows, so the caller decides when the table is to be made.
bool CreateTCQFBRows(int kind, const QString& treeRow, bool deleteFirst, const QString& node,
                     const QString& contract) {
  bool wrote = false;
  InProjectTransaction([&] {
    if (deleteFirst)
      Db().Execute(QStringLiteral("Delete From FinishWork_TCQFB Where GUIDB = :b And GUIDE = :n"),
                   {{QStringLiteral("b"), treeRow}, {QStringLiteral("n"), node}});
    const std::vector<QVariantList> templates =
        TPreparedStatement(QStringLiteral("Select GUIDA, Code, Name, Tax, IfNull(JiShu, ''), MoneyType From SetMoney "
                                          "Order By SID"))
            .Rows({});
    // Without templates the result is false, but a deletion made above still stands.
    if (templates.empty()) return;
    TGSListValue* vars = GSListValue();
    // The exception leaves the transaction before any fee row is written, and passes to the caller
    // like a database error.
    if (!vars) throw std::runtime_error("公式变量未加载");
    // The variable names have to be loaded before the first formula is translated.
    vars->LoadVarNames();
    TPreparedStatement insert(QStringLiteral(
        "Insert Into FinishWork_TCQFB (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, Code, Name, Tax, JSJC, Label, Money, "
        "IsType, IsDel) Values (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, 0, ?, 0)"));
    // Each template gives one row: its key goes into GUIDC, its MoneyType into Label and its
    // translated base formula into JSJC. Money starts at 0, since nothing is calculated here.
    for (const QVariantList& t : templates)
      insert.Run({NewGUIDString(), treeRow, t[0], node, contract, t[1], t[2], t[3],
                  vars->TranslateFormula(t[4].toString()), t[5], kind});
    wrote = true;
  });
  return wrote;
}

}  // namespace settlement
