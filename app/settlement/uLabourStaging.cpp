/*
 * Writes the stage rows of a labour template under the labour rows of chosen units and
 * recalculates. ApplyLabourStaging puts WriteLabourStages and the recalculation in one
 * transaction, so a failure in either undoes both. The statements depend on their order: clear old
 * stage rows, put the labour rows on the template, then insert or update a stage row per pair.
 * UnitsWithoutLabourFees is a separate read.
 */
#include "app/settlement/uLabourStaging.h"

#include "app/calc/uFinishRecalc.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectTransaction.h"

namespace settlement {

namespace {

// The units as bound values ":u0, :u1, ..." of an In list.
QString UnitList(const QStringList& units, db::Params& params) {
  // Two units give ":u0, :u1" and append u0 and u1 to params, so the text only suits statements
  // bound with those same params.
  QStringList marks;
  for (int i = 0; i < units.size(); ++i) {
    const QString name = QStringLiteral("u%1").arg(i);
    marks << QStringLiteral(":") + name;
    params.push_back({name, units[i]});
  }
  return marks.join(QStringLiteral(", "));
}

}  // namespace

void WriteLabourStages(const TLabourStaging& s) {
  if (s.units.isEmpty() || s.templateGUID.isEmpty()) return;
  db::Connection& db = dmData().ConJS;
  db::Params p{{QStringLiteral("c"), s.contract}, {QStringLiteral("t"), s.templateGUID}};
  const QString in = UnitList(s.units, p);
  const QString units = QStringLiteral(" And GUIDB In (%1)").arg(in);
  // Clears rows marked deleted earlier, before the next statement marks new ones. Rows marked in
  // this run therefore stay in the table at IsDel -1 until the template is applied to the unit
  // again.
  db.Execute(QStringLiteral("Delete From FinishWork_RGFTC Where GUIDE = :c And IsType = 1 And IsDel = -1 And "
                            "MoBanGUID = :t") + units,
             p);
  db.Execute(QStringLiteral("Update FinishWork_RGFTC Set IsDel = -1 Where GUIDE = :c And IsType = 1 And MoBanGUID = :t "
                            "And MoBanSonGUID In (Select GUIDA From FinishWork_RGFTCMB Where GUIDB = :t And IsType = 3 "
                            "And IsDel = -1)") + units,
             p);
  // Mode 1 moves the units over to this template, so stage rows of other templates go; a null
  // MoBanGUID counts as another template.
  if (s.mode == 1)
    db.Execute(QStringLiteral("Delete From FinishWork_RGFTC Where GUIDE = :c And IsType = 1 And "
                              "IfNull(MoBanGUID, '') <> :t") + units,
               p);
  db::Params named = p;
  named.push_back({QStringLiteral("n"), s.templateName});
  // Has to come before the insert, which picks its labour rows by MoBanGUID = :t. In mode 2 the
  // extra condition leaves labour rows on other templates alone.
  db.Execute(QStringLiteral("Update FinishWork_RGFTC Set MoBanGUID = :t, MoBanSonGUID = :t, Mould = :n Where GUIDE = :c "
                            "And IsType = 0 And IsDel >= 0") + units +
                 (s.mode == 1 ? QString() : QStringLiteral(" And MoBanGUID = :t")),
             named);
  // The unit projects the whole template went to remember it.
  if (s.mode == 1)
    db.Execute(QStringLiteral("Update FinishWork_ChildTree Set MouldGUID = :t Where GUIDE = :c And IsType = 4 And "
                              "GUIDA In (%1)").arg(in),
               p);
  // One row per labour row and live stage. A row of that key is updated in place: its SID, its
  // shares and remark and every column not listed here stay, and it is live again.
  static const QStringList kTaken{"GUIDB", "Code", "Name", "Unit", "Parent", "DataID", "Level", "SonCount", "SonAll",
                                  "GUIDC", "GUIDD", "GUIDE", "GUIDF", "ProID", "DERGF", "DERGFHJ", "YSHTGCL", "YSHTDJ",
                                  "YSHTHJ", "GCL", "ZHDJ", "JSGCL", "JSDERGFHJ", "RGFXS_JQ", "RGFXS_TZQ", "JSGS",
                                  "MoBanGUID", "MoBanSonGUID", "ColorID", "IsType", "IsDel"};
  // Builds "GUIDB = excluded.GUIDB, ..." for the conflict branch. ZBSL, ZBXS and Remarks are
  // inserted as 0, 0 and Null, so listing them in kTaken would wipe the typed values each time the
  // template is applied.
  QStringList updates;
  for (const QString& column : kTaken) updates << column + QStringLiteral(" = excluded.") + column;
  // The key joins the labour row's GUIDA and the stage's SID, so a second run meets the same row
  // and takes the update branch. DataID adds the SID in eight digits, 12 becoming 00000012, so
  // that stages sort correctly as text under their parent. The stage's name goes into Code, and
  // Name stays empty.
  db.Execute(QStringLiteral(
                 "Insert Into FinishWork_RGFTC (GUIDA, GUIDB, Code, Name, Unit, Parent, DataID, Level, "
                 "SonCount, SonAll, GUIDC, GUIDD, GUIDE, GUIDF, ProID, DERGF, DERGFHJ, YSHTGCL, YSHTDJ, YSHTHJ, GCL, "
                 "ZHDJ, JSGCL, JSDERGFHJ, RGFXS_JQ, RGFXS_TZQ, JSGS, MoBanGUID, MoBanSonGUID, ColorID, IsType, IsDel, "
                 "ZBSL, ZBXS, Remarks) "
                 "Select r.GUIDA || s.SID, r.GUIDB, s.Name, '', '', r.DataID, "
                 "r.DataID || Substr('00000000' || s.SID, -8, 8), 0, 0, 0, r.GUIDC, r.GUIDD, r.GUIDE, s.GUIDF, 0, "
                 "r.DERGF, r.DERGFHJ, r.YSHTGCL, r.YSHTDJ, r.YSHTHJ, r.GCL, r.ZHDJ, r.JSGCL, r.JSDERGFHJ, s.JQXS, "
                 "s.TZQXS, :f, r.MoBanGUID, s.GUIDA, 3, 1, 0, 0, 0, Null "
                 "From FinishWork_RGFTC r Join FinishWork_RGFTCMB s On s.GUIDB = :t And s.IsType = 3 And s.IsDel = 0 "
                 "Where r.IsType = 0 And r.IsDel >= 0 And r.GUIDE = :c And r.MoBanGUID = :t And r.GUIDB In (%1) "
                 "Order By r.SID, s.SID "
                 "On Conflict (GUIDA) Do Update Set %2")
                 .arg(in, updates.join(QStringLiteral(", "))),
             [&] {
               db::Params q = p;
               // Only this statement names :f, so it is added to a copy of p.
               q.push_back({QStringLiteral("f"), QStringLiteral("定额人工费合价*(调整系数-基期系数)")});
               return q;
             }());
}

QStringList UnitsWithoutLabourFees(const QString& contract) {
  QStringList units;
  // A fee row marked deleted does not count, so a unit with only such rows is listed.
  for (const QVariantList& row :
       progress::TPreparedStatement(
           QStringLiteral("Select t.GUIDA From FinishWork_ChildTree t Where t.IsDel = 0 And t.IsType = 4 And "
                          "t.CJZLeve = 3 And t.GUIDE = :c And Not Exists (Select 1 From FinishWork_TCQFB q Where "
                          "q.GUIDB = t.GUIDA And q.IsType = 4 And q.GUIDF = :c And q.IsDel >= 0) Order By t.SID"))
           .Rows({{QStringLiteral("c"), contract}}))
    units << row.value(0).toString();
  return units;
}

bool ApplyLabourStaging(const TLabourStaging& staging, const TSelfData& context, const TCalcCond& cond,
                        QString& error, const std::function<void(int)>& progress) {
  error.clear();
  // No unit counts as success, without a transaction or recalculation. With units but an empty
  // template nothing is written, yet the recalculation still runs.
  if (staging.units.isEmpty()) return true;
  return RunInProjectTransaction(
      QStringLiteral("ApplyLabourStages"),
      [&] {
        WriteLabourStages(staging);
        RecalcFinishSubTree(context, cond, progress);
      },
      error);
}

}  // namespace settlement
