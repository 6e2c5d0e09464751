/*
 * Builds the SQL texts of the settlement sheets; nothing is run here, and the caller binds the
 * parameters. Some selects read a settlement table alone, others join the contract bill (b) with
 * the settlement's stored rows (s) and choose column by column which side wins. In the joined ones
 * :n is the settlement key matched with GUIDB, :c the contract and :u the unit. Those selects name
 * some columns themselves and take the rest from StoredColumns.
 */
#include "app/settlement/uFinishWorkSelects.h"

#include "app/progress/uProgreSheetSelects.h"

#include <QStringList>

namespace settlement {

namespace {

using progress::StoredColumns;

// A settlement row of a bill row that has none yet: -1, so the save passes it by; its key is the
// bill row's, as the settlement's own rows have it.
const QString kBillRowState = QStringLiteral(
    "Case When s.SID Is Null Then -1 Else IfNull(s.IsDrf, 0) End As IsDrf, IfNull(s.GUIDA, b.GUIDA) As GUIDA, "
    ":n As GUIDB, b.GUIDA As GUIDC");

// The columns both measure sheets take from the bill.
QString MeasureBillColumns(bool unitPrice) {
  // The text ends in a comma and a space, so the caller must go on with another column. Its %1 is
  // filled here, before the pieces are joined: true takes YSHTHJ from b.ZHHJ, false from b.ZHDJ.
  return QStringLiteral(
             "b.GUIDB As GUIDD, b.GUIDD As GUIDE, b.Parent, b.DataID, b.Level, b.SonCount, b.SonAll, b.AFLJQ, "
             "b.Code, b.XMTZ, b.Unit, b.GCL As HTGCL, b.ZHDJ As YSHTDJ, %1 As YSHTHJ, b.DERGF, b.DERGFHJ, b.QDLB, "
             "b.FYLB, b.QBGCL, IfNull(s.ZHHJ, 0.0) As ZHDJ, IfNull(s.ZHHJ, 0.0) As ZHHJ, "
             "IfNull(s.ProID, b.ProID) As ProID, IfNull(s.ColorID, b.ProID) As ColorID, ")
      .arg(unitPrice ? QStringLiteral("b.ZHHJ") : QStringLiteral("b.ZHDJ"));
}

// The columns that JSCSXMSelect and JSDJCSSelect write out themselves, handed to StoredColumns. A
// column added to either select, to MeasureBillColumns or to kBillRowState belongs here too, or it
// may come twice.
const QStringList kMeasureNamed{"IsDrf",  "GUIDA",  "GUIDB",    "GUIDC", "GUIDD",   "GUIDE",  "Parent",
                                "DataID", "Level",  "SonCount", "SonAll", "AFLJQ",  "Code",   "XMTZ",
                                "Unit",   "HTGCL",  "YSHTDJ",   "YSHTHJ", "DERGF",  "DERGFHJ", "QDLB",
                                "FYLB",   "QBGCL",  "ZHDJ",     "ZHHJ",  "ProID",   "ColorID", "FL",
                                "IsType", "QFJSMoney", "QFJSBDS", "QFJSBDS_ZhongWen"};

}  // namespace

// JSFBFXSelect(true, false) gives a plain Join with b.ProID = 3 and the IsHidden test: main
// materials only, hidden rows left out. With mainMaterials false the Left Join keeps settlement
// rows that match no bill row, with null in the bill columns. The unary + before a column keeps
// SQLite from using an index for that term and does not change the result.
QString JSFBFXSelect(bool mainMaterials, bool withHidden) {
  return QStringLiteral("Select b.XMTZ As XMTZ, b.QBGCL As QBGCLB, %1 From FinishWork_JSFBFX s %2 Join CJZDWFBFX b "
                        "On b.GUIDA = s.GUIDC And b.ProID %3 And +b.GUIDD = :c And +b.GUIDE = :u "
                        "Where s.GUIDB = :n And s.GUIDE = :c And s.IsDel = 0 %4"
                        "Order By s.SID")
      .arg(StoredColumns(QStringLiteral("FinishWork_JSFBFX"), {QStringLiteral("XMTZ")}),
           mainMaterials ? QString() : QStringLiteral("Left"),
           mainMaterials ? QStringLiteral("= 3") : QStringLiteral(">= 0"),
           withHidden ? QString() : QStringLiteral("And IfNull(s.IsHidden, 0) = 0 "));
}

// The conditions on s stand in On, not in Where, so a bill row without a settlement row still
// comes, with IsDrf -1. A stored FL wins even when it is 0: s.FL 0 with b.FL 5 gives 0, s.FL null
// gives 5. The arg call belongs to the last literal only, not to the pieces joined before it.
QString JSCSXMSelect() {
  return QStringLiteral("Select ") + kBillRowState + QStringLiteral(", ") + MeasureBillColumns(false) +
         QStringLiteral("b.QFJSMoney, b.QFJSBDS, b.QFJSBDS_ZhongWen, IfNull(s.IsType, 0) As IsType, "
                        "Case When s.FL Is Null Then IfNull(b.FL, 0.0) Else s.FL End As FL, %1 "
                        "From CJZDWZJCSXM b Left Join FinishWork_JSCSXM s On s.GUIDC = b.GUIDA And s.IsDel = 0 "
                        "And s.IsType = 0 And s.GUIDB = :n And +s.GUIDE = :c "
                        "Where b.GUIDE = :u And IfNull(b.GUIDD, '') <> '' And b.ProID >= -1 Order By b.SID")
             .arg(StoredColumns(QStringLiteral("FinishWork_JSCSXM"), kMeasureNamed));
}

// Wrapped in an outer select so that the test applies to the resulting ProID, which is the stored
// one if there is one and otherwise the bill's.
QString JSCSXMMaterialSelect() { return QStringLiteral("Select * From (") + JSCSXMSelect() + QStringLiteral(") Where ProID = 3"); }

// A plain Join here: bill rows with no stored row do not appear, unlike in JSCSXMSelect. Both
// sheets share FinishWork_JSCSXM and are told apart by IsType, 1 here and 0 there. The empty
// QFJSBDS texts give both selects the same named columns.
QString JSDJCSSelect(bool withHidden) {
  return QStringLiteral("Select ") + kBillRowState + QStringLiteral(", ") + MeasureBillColumns(true) +
         QStringLiteral("IfNull(s.QFJSMoney, 0.0) As QFJSMoney, '' As QFJSBDS, '' As QFJSBDS_ZhongWen, "
                        "IfNull(s.IsType, 1) As IsType, IfNull(s.FL, 0.0) As FL, %1 "
                        "From CJZDWDJCSXM b Join FinishWork_JSCSXM s On s.GUIDC = b.GUIDA And s.IsDel = 0 "
                        "And s.IsType = 1 %2And s.GUIDB = :n And +s.GUIDE = :c "
                        "Where b.GUIDE = :u And IfNull(b.GUIDD, '') <> '' And b.ProID >= -1 Order By b.SID")
             .arg(StoredColumns(QStringLiteral("FinishWork_JSCSXM"), kMeasureNamed),
                  withHidden ? QString() : QStringLiteral("And IfNull(s.IsHidden, 0) = 0 "));
}

// A null IsDel counts as 0, so such a row is kept; negative values are left out.
QString JSQTXMSelect() {
  return QStringLiteral("Select * From FinishWork_JSQTXM Where GUIDB = :n And IfNull(IsDel, 0) >= 0 Order By SID");
}

QString JSGLJHZSelect() {
  // Must list each column the select below names, including the four from kBillRowState.
  const QStringList named{"IsDel", "IsDrf", "GUIDA", "GUIDB", "GUIDC", "GUIDD",  "GUIDE", "Parent", "DataID",
                          "Level", "SonCount", "SonAll", "IsStop", "Code", "Name", "GGXH", "Unit",  "JJ",
                          "TJ_HT", "YSSL", "IsJGCL"};
  // IsJGCL is taken from the settlement, then from the bill, then 0: a stored 0 wins over a bill
  // value of 1, a stored null does not.
  return QStringLiteral("Select ") + kBillRowState +
         QStringLiteral(", IfNull(b.IsDel, 0) As IsDel, b.GUIDB As GUIDD, b.GUIDD As GUIDE, b.Parent, b.DataID, "
                        "b.Level, b.SonCount, b.SonAll, IfNull(b.IsStop, 0) As IsStop, b.Code, b.Name, b.GGXH, "
                        "b.DW As Unit, b.DEJ As JJ, b.CLDJ As TJ_HT, b.SL As YSSL, "
                        "IfNull(s.IsJGCL, IfNull(b.IsJGCL, 0)) As IsJGCL, %1 "
                        "From CJZDWGLJHZ b Left Join FinishWork_JSGLJHZ s On s.GUIDC = b.GUIDA And s.GUIDB = :n "
                        "And +s.GUIDE = :c Where b.GUIDE = :u And IfNull(b.GUIDD, '') <> '' Order By b.Code, b.SID")
             .arg(StoredColumns(QStringLiteral("FinishWork_JSGLJHZ"), named));
}

QString JSFYHZSelect() {
  return QStringLiteral("Select * From FinishWork_JSHYHZ Where GUIDB = :n And GUIDE = :c And IsDel >= 0 Order By Code, SID");
}

// One bill item of ProID 1 can give several rows, one for each labour row joined to it. Not Exists
// removes an item whose own row (IsType 0) is hidden, and its stage rows with it. Testing IsHidden
// in the join instead would bring the item back as one without a labour row, IsDrf -1.
QString RGFTCSelect() {
  const QStringList named{"IsDrf",  "GUIDA",  "GUIDB",  "GUIDC",   "GUIDD",   "GUIDE",  "Parent", "DataID",
                          "Level",  "SonCount", "SonAll", "Code",   "Name",    "Unit",   "DERGF",  "DERGFHJ",
                          "YSHTGCL", "YSHTDJ", "YSHTHJ", "JSGCL",   "JSDERGFHJ", "ColorID"};
  // Tree columns of a labour row that has none take the bill item's.
  const auto tree = [](const char* column) {
    // Null, empty and 0 all mean not set: with b.Parent 12, a stored null or 0 gives 12 and a
    // stored 7 stays 7. arg replaces every %1 in the text, so one name fills all the places.
    return QStringLiteral("Case When IfNull(s.%1, '') = '' Or s.%1 = 0 Then b.%1 Else s.%1 End As %1")
        .arg(QLatin1String(column));
  };
  // A stage row shows its own code, name and unit.
  const auto own = [](const char* column) {
    // Without a labour row s.IsType is null, the test is not true and the bill's value is taken.
    return QStringLiteral("Case When s.IsType = 1 Then s.%1 Else b.%1 End As %1").arg(QLatin1String(column));
  };
  // The nine texts are put in by position: %1 to %5 the tree columns, %6 to %8 the row's own, %9
  // the stored rest. Order By s.SID puts items without a labour row first, as SQLite sorts nulls
  // lowest.
  return QStringLiteral("Select ") + kBillRowState +
         QStringLiteral(", b.GUIDB As GUIDD, b.GUIDD As GUIDE, %1, %2, %3, %4, %5, %6, %7, %8, b.DERGF, b.DERGFHJ, "
                        "b.GCL As YSHTGCL, b.ZHDJ As YSHTDJ, b.ZHHJ As YSHTHJ, IfNull(f.JSGCL, 0.0) As JSGCL, "
                        "IfNull(f.JSDERGFHJ, 0.0) As JSDERGFHJ, IfNull(s.ColorID, b.ProID) As ColorID, %9 "
                        "From CJZDWFBFX b Left Join FinishWork_RGFTC s On s.GUIDC = b.GUIDA And s.IsDel >= 0 "
                        "And s.GUIDB = :n And +s.GUIDE = :c "
                        "Left Join FinishWork_JSFBFX f On f.GUIDC = b.GUIDA And +f.GUIDE = :c And f.IsDel = 0 "
                        "Where b.ProID = 1 And IfNull(b.GUIDD, '') <> '' And b.GUIDE = :u And Not Exists (Select 1 "
                        "From FinishWork_RGFTC h Where h.GUIDC = b.GUIDA And h.GUIDB = :n And h.IsType = 0 "
                        "And h.IsDel >= 0 And h.IsHidden = 1) Order By s.SID")
      .arg(tree("Parent"), tree("DataID"), tree("Level"), tree("SonCount"), tree("SonAll"), own("Code"), own("Name"),
           own("Unit"), StoredColumns(QStringLiteral("FinishWork_RGFTC"), named));
}

QString TCQFBSelect() {
  // Here :k is the kind of row, compared with IsType.
  return QStringLiteral("Select * From FinishWork_TCQFB Where GUIDB = :n And IsType = :k And IsDel >= 0 Order By SID");
}

QString CLTCSelect() {
  // Hidden rows are left out without a choice; there is no withHidden as for the bill items.
  return QStringLiteral(
      "Select * From FinishWork_CLTC Where GUIDB = :n And IsDel >= 0 And IfNull(IsHidden, 0) = 0 Order By SID");
}

// The kind is an int written into the text, so only :n is left to bind.
QString ChildTreeSelect(int kind) {
  return QStringLiteral("Select * From FinishWork_ChildTree Where GUIDB = :n And IsType = %1 And IsDel >= 0 Order By SID")
      .arg(kind);
}

QString MaterialClassSelect() {
  // :n is compared with GUIDC here, where ChildTreeSelect compares it with GUIDB.
  return QStringLiteral("Select * From FinishWork_ChildTree Where GUIDC = :n And IsType = 6 And IsDel >= 0 Order By SID");
}

// Takes the node :d and what lies below it by comparing the start of DataID: "0102" takes "0102"
// and "010203" but not "0103", and an empty :d takes every row that has a DataID. The Left Join
// keeps nodes without an FYHZ row, with null amounts. No order is set.
QString SumMoneySelect(int fyhzKind) {
  return QStringLiteral("Select t.GUIDA, t.GUIDB, t.GUIDC, t.GUIDD, t.GUIDE, t.Parent, t.DataID, t.Level, t.SonCount, "
                        "t.SonAll, t.IsType, t.OrderIndex, t.OrderA, t.OrderList, t.ColorID, t.UpdateB, t.Code, "
                        "t.Name, f.SDMoney, f.SBMoney, f.LJMoney, f.SYMoney, f.HTMoney From FinishWork_ChildTree t "
                        "Left Join FYHZ f On f.GUIDA = t.GUIDA And f.IsType = %1 And f.GUIDB = :nav "
                        "Where t.GUIDB = :nav And Substr(t.DataID, 1, Length(:d)) = :d")
      .arg(fyhzKind);
}

}  // namespace settlement
