/*
 * Builds the SQL text of the sheet selects from shared pieces: a head of key and state columns,
 * fallbacks for empty stored values, and the remaining period columns as the database lists them.
 * A select passes the columns it supplies itself to StoredColumns, which adds the others. The
 * material and show-all forms are made by wrapping or replacing parts of finished text, so they
 * depend on its exact wording. Building a select reads the table's columns through the data
 * module's connection, which must be open by then.
 */
#include "app/progress/uProgreSheetSelects.h"

#include "app/tools/uDataModule.h"

#include <QSet>

namespace progress {

namespace {

// Looks for fragments of the declared type in any letter case, so BIGINT, double precision and
// NUMERIC(18,2) pass, while VARCHAR(50) counts as text.
bool Numeric(const QString& declared) {
  const QString type = declared.toUpper();
  return type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ||
         type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")) ||
         type.contains(QLatin1String("NUM"));
}

// What a stored value shows when it is empty or the counter mark -7.
QString StoredOr(const QString& column, const QString& fallback) {
  // For ColorID with the fallback b.ProID, null and -7 give the bill's ProID, but a stored 0 is a
  // real value and stays.
  return QStringLiteral("Case When s.%1 Is Null Or s.%1 = -7 Then %2 Else s.%1 End As %1").arg(column, fallback);
}

// The columns the items and measures take from the bill or decide themselves.
const QStringList kBillSheetNamed{
    "SID",   "GUIDA",   "GUIDB",   "GUIDC",  "GUIDD",   "GUIDE",  "GUIDF",   "Parent", "DataID", "Level",
    "SonCount", "SonAll", "Code",  "Unit",   "YSHTGCL", "YSHTDJ", "YSHTHJ",  "Name",   "Period", "IsDrf",
    "ColorID", "ProID", "IsType", "TouchID", "GCLJSS", "GCLJSSB"};

// The left join leaves every s column null when nothing matches, so a null s.SID is the test for a
// missing stored row. Such a row gets a key that comes out the same at each reading: bill key "A1"
// in period 3 gives "A13". The text ends in a comma, so the caller has to go on with another
// column.
QString KeyAndState() {
  return QStringLiteral(
      "IfNull(s.SID, -1) As SID, Case When s.SID Is Null Then b.GUIDA || :pt Else s.GUIDA End As GUIDA, "
      ":n As GUIDB, b.GUIDA As GUIDC, b.GUIDB As GUIDD, b.GUIDD As GUIDE, b.Parent, b.DataID, b.Level, b.SonCount, "
      "b.SonAll, b.Code, b.Unit, b.GCL As YSHTGCL, b.ZHDJ As YSHTDJ, b.ZHHJ As YSHTHJ, "
      "Case When IfNull(s.Period, 0) = 0 Then :p Else s.Period End As Period, "
      "Case When s.SID Is Null Then -1 Else IfNull(s.IsDrf, 0) End As IsDrf, s.GCLJSS, s.GCLJSSB, ");
}

// Serves both measure sheets: kind is the IsType joined on and also the one shown when none is
// stored. That test stands in the join and not in the Where, so a total-price bill row without a
// stored row still appears. For kind 1 the added s.IsHidden = 0 drops such rows, because null
// equals nothing.
QString MeasureSelect(int kind) {
  const bool unitPrice = kind == 1;
  // The unit-price sheet has no calculation columns.
  QStringList named = kBillSheetNamed;
  const QStringList calculation{"SB_JSGS", "SD_JSGS", "SB_FL", "SD_FL", "SB_JSGSType", "SD_JSGSType", "SB_DERGFHJ",
                                "SD_DERGFHJ"};
  // Adding to this list takes columns out of the result, since StoredColumns skips what is named.
  if (unitPrice) named += calculation;
  // All ten pieces go in with one arg call, so a percent sign inside an inserted piece is not
  // taken for a place marker, as it could be with chained calls.
  return QStringLiteral("Select ") + KeyAndState() +
         QStringLiteral("b.GUIDF, b.XMTZ, b.QBGCL, %1 As GGXH, IfNull(s.Name, '') As Name, "
                        "IfNull(s.IsType, %2) As IsType, %3, %4, %5, b.FYLB, %6 As QFJSBDS_ZhongWen, %7 As YS_FL, %8 "
                        "From %9 b Left Join ProgreHTNCSXM s On s.GUIDC = b.GUIDA And s.IsDel = 0 And s.Period = :p "
                        "And s.IsType = %2 And +s.GUIDE = :c And s.GUIDB = :n "
                        "Where b.ProID >= -1 And IfNull(b.GUIDD, '') <> '' And b.GUIDE = :u%10 Order By b.SID")
             .arg(unitPrice ? QStringLiteral("b.GGXH") : QStringLiteral("''"), QString::number(kind),
                  StoredOr(QStringLiteral("ProID"), QStringLiteral("b.ProID")),
                  StoredOr(QStringLiteral("ColorID"), QStringLiteral("b.ProID")),
                  StoredOr(QStringLiteral("TouchID"), QStringLiteral("b.TouchID")),
                  unitPrice ? QStringLiteral("''") : QStringLiteral("b.QFJSBDS_ZhongWen"),
                  unitPrice ? QStringLiteral("0.0") : QStringLiteral("b.FL"),
                  StoredColumns(QStringLiteral("ProgreHTNCSXM"), named),
                  unitPrice ? QStringLiteral("CJZDWDJCSXM") : QStringLiteral("CJZDWZJCSXM"),
                  unitPrice ? QStringLiteral(" And s.IsHidden = 0") : QString());
}

// Wraps a finished select, so the ProID tested here is the result column, after any fallback to
// the bill's value. SBL, SBMoney, SDL and SDHJ must come out of the inner select; they arrive
// there through StoredColumns and would be lost if they were added to the named list.
QString MaterialRows(const QString& sheet) {
  return QStringLiteral("Select *, SBL As FB_SBL, SBMoney As FB_SBMoney, SDL As FB_SDL, SDHJ As FB_SDMoney, "
                        "0 As Method From (") +
         sheet + QStringLiteral(") Where ProID = 3");
}

}  // namespace

// Takes the columns from the database itself, so a column added to the table enters the sheets
// unless it is named. Both sides are compared in upper case because SQL column names ignore case.
// At least one column must remain: callers put the result between a comma and From, where an empty
// text would not parse.
QString StoredColumns(const QString& table, const QStringList& named) {
  QSet<QString> skip;
  for (const QString& n : named) skip.insert(n.toUpper());
  QStringList columns;
  for (const db::ColumnInfo& c : dmData().ConJS.TableInfo(table)) {
    if (skip.contains(c.name.toUpper())) continue;
    // An expression's field takes the type of its values: a real column's default is a real, so
    // that a sheet without stored rows does not make its figures whole numbers.
    const QString empty = !Numeric(c.type)                             ? QStringLiteral("''")
                          : c.type.contains(QLatin1String("INT"), Qt::CaseInsensitive) ? QStringLiteral("0")
                                                                                       : QStringLiteral("0.0");
    // A VARCHAR column Remark gives IfNull(s."Remark", '') As "Remark". A null inside a stored row
    // therefore reads the same as a missing row.
    columns << QStringLiteral("IfNull(s.\"%1\", %2) As \"%1\"").arg(c.name, empty);
  }
  return columns.join(QStringLiteral(", "));
}

// The test s.IsHidden = 0 stands in the Where, which makes the left join act as an inner one: an
// unmatched bill row has null there and drops out. A stored ProID of 3 adds the specification to
// the name, so "Cement" with "42.5" shows as "Cement 42.5".
QString ItemSheetSelect(const QString& itemTable) {
  return QStringLiteral("Select ") + KeyAndState() +
         QStringLiteral("s.GUIDF, b.XMTZ, b.GGXH, b.QBGCL, "
                        "Case When s.ProID = 3 Then IfNull(b.Name, '') || ' ' || IfNull(b.GGXH, '') Else b.Name End "
                        "As Name, %1, %2, %3, %4, %5 From CJZDWFBFX b Left Join %6 s On s.GUIDC = b.GUIDA "
                        "And s.IsDel = 0 And s.Period = :p And s.GUIDB = :n And +s.GUIDE = :c "
                        "Where b.ProID >= 0 And IfNull(b.GUIDD, '') <> '' And b.GUIDE = :u And s.IsHidden = 0 "
                        "Order By b.SID")
             .arg(StoredOr(QStringLiteral("ColorID"), QStringLiteral("b.ProID")),
                  StoredOr(QStringLiteral("ProID"), QStringLiteral("b.ProID")),
                  StoredOr(QStringLiteral("IsType"), QStringLiteral("b.ProID")),
                  StoredOr(QStringLiteral("TouchID"), QStringLiteral("b.TouchID")),
                  StoredColumns(itemTable, kBillSheetNamed), db::QuoteIdentifier(itemTable));
}

QString ItemSheetSelectAll(const QString& itemTable) {
  QString sheet = ItemSheetSelect(itemTable);
  // The pattern has to match the text of ItemSheetSelect to the last space. If that condition is
  // reworded there, nothing is replaced and hidden rows stay out without any error.
  sheet.replace(QStringLiteral(" And s.IsHidden = 0 "), QStringLiteral(" "));
  return sheet;
}

QString ItemMaterialSelect(const QString& itemTable) {
  QString sheet = ItemSheetSelect(itemTable);
  // This narrows by the bill's own ProID, and MaterialRows then tests the resulting one. A bill
  // row of ProID 1 stays out even when its stored ProID is 3. The text replaced must match
  // ItemSheetSelect here as well.
  sheet.replace(QStringLiteral("Where b.ProID >= 0 "), QStringLiteral("Where b.ProID >= 3 "));
  return MaterialRows(sheet);
}

QString MeasureSheetSelect() { return MeasureSelect(0); }

QString MeasureMaterialSelect() { return MaterialRows(MeasureSelect(0)); }

QString UnitMeasureSheetSelect() { return MeasureSelect(1); }

// Lists each bill row of ProID 1 in the unit work, as the Where tests no stored column. Prices and
// quantities come from the bill, while the two label columns turn to 0 for stored rows of IsType
// 1. A row not yet stored gets an R in its key: bill key "A1" in period 3 gives "A1R3", where the
// item sheet gives "A13". Its PID is null, which SQLite sorts first.
QString LabourSheetSelect() {
  const QStringList named{"SID",      "GUIDA",   "GUIDB",   "GUIDC",        "GUIDD",         "GUIDE",
                          "Parent",   "DataID",  "Level",   "SonCount",     "SonAll",        "Code",
                          "Name",     "Unit",    "HTGCL_Label", "DERGFHJ_Label", "ZHDJ",     "DERGF",
                          "DERGFHJ",  "HTGCL",   "YSHTGCL", "YSHTDJ",       "YSHTHJ",        "IsExpanded",
                          "ColorID",  "IsDrf",   "Period",  "ProID"};
  const auto treeColumn = [](const char* column) {
    // Null, 0 and empty text all count as not stored: a stored Level of 0 gives way to the bill's,
    // a stored 2 stays.
    return QStringLiteral("Case When IfNull(s.%1, 0) = 0 Or s.%1 = '' Then b.%1 Else s.%1 End As %1")
        .arg(QLatin1String(column));
  };
  const auto byKind = [](const char* column) {
    // A stored row of IsType 1 shows its own text even if that is empty. Without a stored row the
    // test is null, so the bill's text is taken.
    return QStringLiteral("Case When s.IsType = 1 Then s.%1 Else b.%1 End As %1").arg(QLatin1String(column));
  };
  return QStringLiteral(
             "Select IfNull(s.SID, -1) As SID, Case When s.SID Is Null Then b.GUIDA || 'R' || :pt Else s.GUIDA End "
             "As GUIDA, :n As GUIDB, b.GUIDA As GUIDC, b.GUIDB As GUIDD, b.GUIDD As GUIDE, %1, %2, %3, %4, %5, %6, "
             "%7, %8, Case When s.IsType = 1 Then 0 Else b.GCL End As HTGCL_Label, "
             "Case When s.IsType = 1 Then 0 Else b.DERGFHJ End As DERGFHJ_Label, b.ZHDJ, b.DERGF, b.DERGFHJ, "
             "b.GCL As HTGCL, b.GCL As YSHTGCL, b.ZHDJ As YSHTDJ, b.ZHHJ As YSHTHJ, IfNull(s.IsExpanded, 1) As "
             "IsExpanded, IfNull(s.ColorID, b.ProID) As ColorID, Case When s.SID Is Null Then -1 Else "
             "IfNull(s.IsDrf, 0) End As IsDrf, Case When IfNull(s.Period, 0) = 0 Then :p Else s.Period End As Period, "
             // A bill item listed without its row is one (the row its first edit makes counts).
             "Case When s.SID Is Null Then b.ProID Else IfNull(s.ProID, 0) End As ProID, "
             "%9 From CJZDWFBFX b Left Join ProgreRGFTC s On s.GUIDC = b.GUIDA And s.IsDel = 0 And s.Period = :p "
             "And +s.GUIDE = :c And s.GUIDB = :n Where b.ProID = 1 And IfNull(b.GUIDD, '') <> '' And b.GUIDE = :u "
             "Order By s.PID, b.SID")
      .arg(treeColumn("Parent"), treeColumn("DataID"), treeColumn("Level"), treeColumn("SonCount"),
           treeColumn("SonAll"), byKind("Code"), byKind("Name"), byKind("Unit"),
           StoredColumns(QStringLiteral("ProgreRGFTC"), named));
}

// Goes by the names of the queries, not of tables. TProgreSheets sets field attributes from this
// list, so a bill-only column added to one of these selects needs its entry here. Other names give
// an empty list.
QStringList BillOnlyColumns(const QString& sheet) {
  if (sheet == QLatin1String("qryHTNFBFX") || sheet == QLatin1String("qryJSQDFBFXCL"))
    return {QStringLiteral("XMTZ"), QStringLiteral("GGXH"), QStringLiteral("QBGCL")};
  if (sheet == QLatin1String("qryHTNCSXM") || sheet == QLatin1String("qryHTNDJCS") ||
      sheet == QLatin1String("qryJSQDDJCSCL"))
    return {QStringLiteral("XMTZ"), QStringLiteral("GGXH"), QStringLiteral("QBGCL"), QStringLiteral("FYLB"),
            QStringLiteral("QFJSBDS_ZhongWen"), QStringLiteral("YS_FL")};
  return {};
}

}  // namespace progress
