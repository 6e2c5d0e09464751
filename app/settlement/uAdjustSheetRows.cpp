/*
 * Recalculates the labour and material adjustment sheets of a settlement. Rows of IsType 1 are
 * stages: each goes through its row calculation, and the quantity (ZBSL), share (ZBXS) and
 * difference (JCHJ) are then summed into the rows above. Stages find the row above by Parent and
 * DataID, and material stages also find their material by GUIDD and GUIDA. Sheet changes are made
 * between Edit and Post, and sums are read after the Post. Applying a labour template works on the
 * database tables directly instead of on a sheet.
 */
#include "app/settlement/uAdjustSheetRows.h"

#include "app/calc/uFinishRows.h"
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"
#include "platform/rtl/Numbers.h"

namespace settlement {

namespace {

using progress::TSheetRows;
using progress::TPreparedStatement;

// Starts at zero, so the hash lookups below can create an entry and add to it at once.
struct TSums {
  double quantity = 0, share = 0, difference = 0;
};

// The field indexes a pass reads.
struct TColumns {
  // Looked up once per pass, so the loops need not resolve names for every row. A negative index
  // stands for a field the sheet does not have, as the test of isDrf shows.
  explicit TColumns(const TSheetRows& rows)
      : isType(rows.Field(QStringLiteral("IsType"))),
        isDel(rows.Field(QStringLiteral("IsDel"))),
        isDrf(rows.Field(QStringLiteral("IsDrf"))),
        proID(rows.Field(QStringLiteral("ProID"))),
        guida(rows.Field(QStringLiteral("GUIDA"))),
        guidd(rows.Field(QStringLiteral("GUIDD"))),
        parent(rows.Field(QStringLiteral("Parent"))),
        dataID(rows.Field(QStringLiteral("DataID"))),
        quantity(rows.Field(QStringLiteral("ZBSL"))),
        share(rows.Field(QStringLiteral("ZBXS"))),
        difference(rows.Field(QStringLiteral("JCHJ"))),
        method(rows.Field(QStringLiteral("JSGS"))),
        stage(rows.Field(QStringLiteral("MoBanGUID"))) {}
  int isType, isDel, isDrf, proID, guida, guidd, parent, dataID, quantity, share, difference, method, stage;
};

void Set(calc::CalcRow& row, const char* field, double value) { row.SetFloat(QLatin1String(field), value); }

}  // namespace

void PostAdjustTotal(TSelfData& context, double total) {
  // The amount and the time stamp go in first because SetFinishTCHJ is handed this same context.
  // Without a value list only the context changes.
  context.JSMoney = total;
  context.UpdateA = NowStamp();
  if (TGSListValue* vars = GSListValue()) vars->SetFinishTCHJ(context);
}

// ---- labour --------------------------------------------------------------------------------------

void SumLabourStages(TSheetRows& rows, const QString& parentKey) {
  const TColumns c(rows);
  TSums sum;
  // The whole sheet is scanned, so the owner may stand before or after its stages; with duplicate
  // DataIDs the first live row is taken.
  int owner = -1;
  for (int r = 0; r < rows.Count(); ++r) {
    if (rows.Int(r, c.isDel) < 0) continue;
    if (rows.Text(r, c.parent) == parentKey) {
      sum.share += rows.Float(r, c.share);
      sum.quantity += rows.Float(r, c.quantity);
      sum.difference += rows.Float(r, c.difference);
    }
    if (owner < 0 && rows.Text(r, c.dataID) == parentKey) owner = r;
  }
  // An empty key would match rows that merely lack a Parent or DataID, so nothing is written for
  // it. An owner without live stages does get zeros.
  if (owner < 0 || parentKey.isEmpty()) return;
  calc::CalcRow& row = rows.Edit(owner);
  // Rounding is done once, on the finished sums, so the roundings of single additions cannot pile
  // up.
  Set(row, "JCHJ", RoundByFormat3(sum.difference));
  Set(row, "ZBSL", RoundByFormat1(sum.quantity));
  Set(row, "ZBXS", RoundByFormat4(sum.share));
  rows.Post();
}

double LabourAdjustTotal(const TSheetRows& rows) {
  const TColumns c(rows);
  double total = 0;
  // Only live rows with ProID 1 count, and their stored differences are added without rounding.
  for (int r = 0; r < rows.Count(); ++r)
    if (rows.Int(r, c.isDel) >= 0 && rows.Int(r, c.proID) == 1) total += rows.Float(r, c.difference);
  return total;
}

void RecalcLabourStages(TSheetRows& rows, bool byRatio) {
  const TColumns c(rows);
  QHash<QString, TSums> sums;
  std::vector<int> owners;
  // The name of the field handed to the row calculation of every stage: the share or the quantity.
  const QString field = byRatio ? QStringLiteral("ZBXS") : QStringLiteral("ZBSL");
  for (int r = 0; r < rows.Count(); ++r) {
    if (rows.Int(r, c.isDel) < 0) continue;
    if (rows.Int(r, c.isType) != 1) {
      // A parent comes before its stages.
      sums.insert(rows.Text(r, c.dataID), TSums{});
      // The insert above sets the sum to zero and would wipe out stages met earlier, so the order
      // of the rows matters. The owners are written after the loop, once their sums are complete.
      owners.push_back(r);
      continue;
    }
    CalcFinishRGFTCRow(rows.Edit(r), field);
    rows.Post();
    TSums& sum = sums[rows.Text(r, c.parent)];
    sum.quantity += rows.Float(r, c.quantity);
    sum.share += rows.Float(r, c.share);
    sum.difference += rows.Float(r, c.difference);
  }
  for (int r : owners) {
    const TSums sum = sums.value(rows.Text(r, c.dataID));
    // A row with IsDrf -1 is left alone while its sums are all zero, so a recalculation does not
    // edit it just to write zeros. Other owners are written even when they have no stages.
    const bool unstored = c.isDrf >= 0 && rows.Int(r, c.isDrf) == -1;
    if (unstored && sum.quantity == 0 && sum.share == 0 && sum.difference == 0) continue;
    calc::CalcRow& row = rows.Edit(r);
    Set(row, "ZBSL", sum.quantity);
    Set(row, "ZBXS", sum.share);
    Set(row, "JCHJ", sum.difference);
    rows.Post();
  }
}

bool FindLabourTemplate(const QString& name, TLabourTemplate& found) {
  const std::vector<QVariantList> templates =
      // Among the labour templates, which the drop-down offers: a material one may have the same name.
      TPreparedStatement(QStringLiteral("Select GUIDA From FinishWork_RGFTCMB Where IsDel >= 0 And IsType = 1 And "
                                        "UseType = 1 And Name = :n Order By SID Limit 1"))
          .Rows({{QStringLiteral("n"), name}});
  // On failure the caller's template stays untouched. When several templates share the name, the
  // query has already picked the one with the lowest SID.
  if (templates.empty()) return false;
  found.key = templates.front().value(0).toString();
  // Allows the same structure to be filled again. A template without stages still counts as found.
  found.stages.clear();
  for (const QVariantList& s :
       TPreparedStatement(QStringLiteral("Select SID, GUIDA, GUIDB, Name, JQXS, TZQXS From FinishWork_RGFTCMB Where "
                                         "IsDel >= 0 And IsType = 3 And GUIDB = :t Order By SID"))
           .Rows({{QStringLiteral("t"), found.key}}))
    found.stages.push_back({s.value(0).toString(), s.value(1).toString(), s.value(2).toString(), s.value(3).toString(),
                            s.value(4).toDouble(), s.value(5).toDouble()});
  return true;
}

// Depends only on the item and the stage, so applying the same template again yields the same
// keys, and the upsert finds the earlier rows by them.
QString LabourStageKey(const TLabourItem& item, const TLabourStage& stage) { return item.key + stage.sid; }

void FillLabourStageRow(calc::CalcRow& row, const TLabourItem& item, const TLabourStage& stage) {
  row.Edit();
  // The SID is padded to eight characters and appended to the item's DataID: SID 12 adds 00000012.
  // A longer SID keeps its last eight characters.
  const QString dataID = item.dataID + (QStringLiteral("00000000") + stage.sid).right(8);
  const auto text = [&row](const char* field, const QString& value) { row.SetText(QLatin1String(field), value); };
  const auto integer = [&row](const char* field, qint64 value) { row.SetInt(QLatin1String(field), value); };
  text("GUIDA", LabourStageKey(item, stage));
  text("GUIDB", item.unitRow);
  text("GUIDC", item.guidc);
  text("GUIDD", item.guidd);
  text("GUIDE", item.guide);
  text("Code", stage.name);
  text("Unit", QString());
  text("Parent", item.dataID);
  text("DataID", dataID);
  integer("Level", DataIDLevel(dataID));
  integer("SonCount", 0);
  integer("SonAll", 0);
  integer("IsType", 1);
  integer("IsDel", 0);
  Set(row, "RGFXS_JQ", stage.baseCoefficient);
  Set(row, "RGFXS_TZQ", stage.adjustCoefficient);
  Set(row, "JSGCL", item.settled);
  Set(row, "DERGFHJ", item.quotaLabour);
  Set(row, "JSDERGFHJ", item.labour);
  text("JSGS", kLabourStageFormula);
  text("MoBanGUID", stage.templateKey);
  text("MoBanSonGUID", stage.key);
  integer("ColorID", 3);
  // A new stage starts without a share.
  Set(row, "ZBSL", 0);
  Set(row, "ZBXS", 0);
  // Comes last, when the coefficients, quantity and labour amounts are in the row.
  CalcFinishRGFTCRow(row, QStringLiteral("RGFXS_JQ"));
}

bool WriteLabourTemplate(const QString& labourRow, const QString& templateName) {
  const std::vector<QVariantList> items =
      TPreparedStatement(QStringLiteral("Select GUIDA, DataID, GUIDB, GUIDC, GUIDD, GUIDE, JSGCL, JSDERGFHJ, DERGFHJ, "
                                        "SonCount, MoBanGUID, Mould From FinishWork_RGFTC Where GUIDA = :a And IsType = 0 "
                                        "And IsDel >= 0"))
          .Rows({{QStringLiteral("a"), labourRow}});
  // Only a live row of IsType 0 can take a template. This and the other early returns come before
  // the first write, so false means that nothing was changed.
  if (items.empty() || labourRow.isEmpty()) return false;
  const QVariantList& r = items.front();
  TLabourTemplate found;
  if (!FindLabourTemplate(templateName, found)) return false;
  // Both the key and the name must agree for the template to count as already applied; the same
  // key under a new name is written again.
  if (r.value(10).toString() == found.key && r.value(11).toString() == templateName) return false;
  const TLabourItem item{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                         r.value(4).toString(), r.value(5).toString(), r.value(6).toDouble(), r.value(7).toDouble(),
                         r.value(8).toDouble()};
  // This one list gives the memory row its fields, the insert its columns and the statement its
  // parameters. A field that FillLabourStageRow sets has to be listed here to reach the table.
  static const QStringList columns{"GUIDA",   "GUIDB",    "GUIDC",    "GUIDD",     "GUIDE",     "Code",
                                   "Unit",    "Parent",   "DataID",   "Level",     "SonCount",  "SonAll",
                                   "IsType",  "IsDel",    "RGFXS_JQ", "RGFXS_TZQ", "JSGCL",     "DERGFHJ",
                                   "JSDERGFHJ", "JSGS",   "MoBanGUID", "MoBanSonGUID", "ColorID", "ZBSL",
                                   "ZBXS",    "TZDERGFHJ", "JCHJ"};
  QStringList marks, updates;
  for (const QString& column : columns) {
    marks << QStringLiteral(":") + column;
    // GUIDA is the conflict key and needs no update. For the others, "Code = excluded.Code" takes
    // the value that the insert offered.
    if (column != QLatin1String("GUIDA")) updates << column + QStringLiteral(" = excluded.") + column;
  }
  // Only the listed columns of a row taken back change; its remark stays.
  const QString upsert = QStringLiteral("Insert Into FinishWork_RGFTC (%1, IsDrf) Values (%2, 0) On Conflict(GUIDA) Do "
                                        "Update Set %3")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                                  updates.join(QStringLiteral(", ")));
  db::Connection& db = dmData().ConJS;
  progress::InProjectTransaction([&] {
    // Must run before the upserts: it marks the live stages as deleted, and those the template
    // still contains come back with IsDel 0. The other way round, the new stages would be deleted
    // as well.
    db.Execute(QStringLiteral("Update FinishWork_RGFTC Set IsDel = -1 Where GUIDC = :c And GUIDB = :n And IsType = 1 "
                              "And Parent = :d And IsDel >= 0"),
               {{QStringLiteral("c"), item.guidc}, {QStringLiteral("n"), item.unitRow}, {QStringLiteral("d"), item.dataID}});
    for (const TLabourStage& stage : found.stages) {
      calc::MemRow row(columns);
      FillLabourStageRow(row, item, stage);
      db::Params p;
      for (const QString& column : columns) p.push_back({column, row.Value(column)});
      db.Execute(upsert, p);
    }
    // The stages have just been given zero quantity and share, so the labour row's sums are reset
    // too and do not keep figures of the earlier stages.
    db.Execute(QStringLiteral("Update FinishWork_RGFTC Set MoBanGUID = :t, MoBanSonGUID = :t, Mould = :m, ZBSL = 0, "
                              "ZBXS = 0, TZDERGFHJ = 0, JCHJ = 0, SonCount = :s Where GUIDA = :a"),
               {{QStringLiteral("t"), found.key},
                {QStringLiteral("m"), templateName},
                {QStringLiteral("s"), r.value(9).toInt() + static_cast<int>(found.stages.size())},
                {QStringLiteral("a"), item.key}});
  });
  return true;
}

// ---- material ------------------------------------------------------------------------------------

double RollUpMaterialStages(TSheetRows& rows) {
  const TColumns c(rows);
  QHash<QString, TSums> groups;
  // Keeps the materials in the order in which their first stage appears, which the hash does not.
  QStringList order;
  double total = 0;
  for (int r = 0; r < rows.Count(); ++r) {
    if (rows.Int(r, c.isDel) < 0 || rows.Int(r, c.isType) != 1) continue;
    // Grouping by GUIDD instead of Parent brings all stages of one material together, also when
    // they hang below different classes.
    const QString key = rows.Text(r, c.guidd);
    if (!groups.contains(key)) order << key;
    TSums& sum = groups[key];
    sum.quantity += rows.Float(r, c.quantity);
    sum.share += rows.Float(r, c.share);
    sum.difference += rows.Float(r, c.difference);
    total += rows.Float(r, c.difference);
  }
  if (order.isEmpty()) return total;
  QHash<QString, int> materials;
  for (int r = 0; r < rows.Count(); ++r)
    if (rows.Int(r, c.isType) == 0 && !materials.contains(rows.Text(r, c.guida))) materials.insert(rows.Text(r, c.guida), r);
  // A material with stages carries their sums and no prices of its own.
  for (const QString& key : std::as_const(order)) {
    const auto at = materials.constFind(key);
    // Such a group has no row to write to, but its differences are already part of the returned
    // total.
    if (at == materials.cend()) continue;
    const TSums& sum = groups[key];
    calc::CalcRow& row = rows.Edit(*at);
    Set(row, "ZBSL", RoundByFormat1(sum.quantity));
    Set(row, "ZBXS", RoundByFormat4(sum.share));
    Set(row, "JCHJ", RoundByFormat3(sum.difference));
    for (const char* price : {"TBDJ", "JPrice", "CGPrice", "JSDJ", "JC"}) Set(row, price, 0);
    row.SetText(QStringLiteral("FXXSLabel"), QString());
    rows.Post();
  }
  return total;
}

double RecalcMaterialStages(TSheetRows& rows) {
  const TColumns c(rows);
  QHash<QString, TSums> sums;
  std::vector<int> owners;
  for (int r = 0; r < rows.Count(); ++r) {
    if (rows.Int(r, c.isDel) < 0) continue;
    if (rows.Int(r, c.isType) != 1) {
      // As with labour, an owner has to come before its stages, because this insert starts its sum
      // at zero.
      sums.insert(rows.Text(r, c.dataID), TSums{});
      owners.push_back(r);
      continue;
    }
    CalcFinishCLTCRow(rows.Edit(r), QStringLiteral("ZBSL"));
    rows.Post();
    // Running sums rounded at each addition; the class figures come again from the stages below.
    TSums& sum = sums[rows.Text(r, c.parent)];
    sum.quantity = RoundByFormat1(sum.quantity + rows.Float(r, c.quantity));
    sum.share = RoundByFormat4(sum.share + rows.Float(r, c.share));
    sum.difference = RoundByFormat3(sum.difference + rows.Float(r, c.difference));
  }
  // Writes the direct sums only: a row whose stages all hang below classes gets zeros here.
  for (int r : owners) {
    const TSums sum = sums.value(rows.Text(r, c.dataID));
    calc::CalcRow& row = rows.Edit(r);
    Set(row, "ZBSL", sum.quantity);
    Set(row, "ZBXS", sum.share);
    Set(row, "JCHJ", sum.difference);
    Set(row, "JPrice", 0);
    rows.Post();
  }
  // Has to follow the loop above, which also writes the material rows. With differences of 10 and
  // 5 in two classes of one material, the classes keep 10 and 5, while the material goes from 0 to
  // 15.
  return RollUpMaterialStages(rows);
}

double RecalcMaterialField(TSheetRows& rows, const QString& field) {
  const TColumns c(rows);
  for (int r = 0; r < rows.Count(); ++r) {
    // Only live stages are recalculated. Class rows keep their figures, and only the materials are
    // summed afresh afterwards.
    if (rows.Int(r, c.isDel) < 0 || rows.Int(r, c.isType) != 1) continue;
    CalcFinishCLTCRow(rows.Edit(r), field);
    rows.Post();
  }
  return RollUpMaterialStages(rows);
}

QString RiskBandLabel(double up, double down) {
  // The lower bound comes first although it is the second argument: up 5 and down 3 give "3% ;
  // 5%".
  return rtl::FloatToStr(RoundByFormat4(down)) + QStringLiteral("% ; ") + rtl::FloatToStr(RoundByFormat4(up)) +
         QStringLiteral("%");
}

void SetMaterialRiskBand(TSheetRows& rows, double up, double down, const std::function<void()>& step) {
  const QString label = RiskBandLabel(up, down);
  // Rounded in the same way as in the label, so that the stored bounds and the shown text agree.
  up = RoundByFormat4(up);
  down = RoundByFormat4(down);
  for (int r = 0; r < rows.Count(); ++r) {
    if (step) step();
    // Every row given is changed, whatever its IsDel or IsType, so the choice of rows is up to the
    // caller.
    calc::CalcRow& row = rows.Edit(r);
    Set(row, "UpFXXS", up);
    Set(row, "DownFXXS", down);
    row.SetText(QStringLiteral("FXXSLabel"), label);
    CalcFinishCLTCRow(row, QStringLiteral("JPrice"));
    rows.Post();
  }
}

void SetMaterialPricing(TSheetRows& rows, const QString& method, const std::function<void()>& step) {
  const TColumns c(rows);
  for (int r = 0; r < rows.Count(); ++r) {
    // Called before the test below, so skipped rows count as steps too, and the number of steps
    // equals the number of rows. An empty function is allowed.
    if (step) step();
    if (rows.Text(r, c.method) == method) continue;
    calc::CalcRow& row = rows.Edit(r);
    row.SetText(QStringLiteral("JSGS"), method);
    // Only a change to risk band pricing recalculates the row; any other method just replaces the
    // text and leaves the figures as they were.
    if (method == kRiskBandPricing) CalcFinishCLTCRow(row, QStringLiteral("CGPrice"));
    rows.Post();
  }
}

void SetMaterialShares(TSheetRows& rows, const QHash<QString, double>& shares, const std::function<void()>& step) {
  const TColumns c(rows);
  for (int r = 0; r < rows.Count(); ++r) {
    if (step) step();
    const auto share = shares.constFind(rows.Text(r, c.stage));
    // Rows whose template key has no entry keep their share, whereas an entry of 0 is written. The
    // rows above are not summed here.
    if (share == shares.cend()) continue;
    calc::CalcRow& row = rows.Edit(r);
    // Unlike the labour command, the share goes in as given.
    Set(row, "ZBXS", *share);
    CalcFinishCLTCRow(row, QStringLiteral("ZBXS"));
    rows.Post();
  }
}

}  // namespace settlement
