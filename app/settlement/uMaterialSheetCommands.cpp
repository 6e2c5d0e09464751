/*
 * Brings chosen materials and their stage rows onto the material sheet, applies a stage template
 * to a class, and maintains the classes themselves. The sheet work goes through a dataset:
 * TAllRows lifts the filter, rows are matched by key, and a removal only sets IsDel to -1. Class
 * changes go straight to the database, the insert and the delete each in a transaction. A stage is
 * tied to its material twice, by Parent holding the material's DataID and by GUIDD holding its
 * GUIDA.
 */
#include "app/settlement/uMaterialSheetCommands.h"

#include "app/calc/uFinishRows.h"
#include "app/progress/uProgreTables.h"
#include "app/settlement/uAdjustSheetRows.h"
#include "app/settlement/uFinishWorkFields.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/Query.h"

#include <QHash>

namespace settlement {

using namespace fields;
using progress::TPreparedStatement;

namespace {

// The rows of the sheet, its filter aside, visited by the caller; it ends showing its live rows.
struct TAllRows {
  // With the filter off, a row keeps its number when its IsDel changes, which the loops over row
  // numbers need. The filter set before is not restored: the sheet ends on IsDel >= 0 whatever it
  // showed.
  explicit TAllRows(db::DataSet& d) : d(d), quiet(d) {
    d.CheckBrowseMode();
    d.SetFiltered(false);
  }
  ~TAllRows() {
    d.CheckBrowseMode();
    d.SetFilter(QStringLiteral(" IsDel >= 0"));
    d.SetFiltered(true);
  }
  db::DataSet& d;
  // As a member it is released after the destructor body, so the controls come back once the
  // filter is set again.
  db::ControlsDisabled quiet;
};

// The tag is set to 1 before the calculation and is not put back here.
void RecalcRow(db::DataSet& sheet, const QString& field) {
  sheet.SetTag(1);
  CalcFinishCLTCRow(sheet, field);
}

}  // namespace

// fxxs is a second result and is zeroed first, so a material without a match yields 0 for both. An
// empty model or unit also matches a null one, and of several matches the lowest SID counts.
double LookupMaterialRiskPrice(const QString& contract, const QString& code, const QString& unit, const QString& ggxh,
                               double& fxxs) {
  fxxs = 0;
  const std::vector<QVariantList> found =
      TPreparedStatement(QStringLiteral("Select JZPrice, FXXS From CJZDWZZXXCE Where GUIDD = :c And GLCLCode = :code And "
                                        "IfNull(GGXH, '') = :g And IfNull(Unit, '') = :u Order By SID Limit 1"))
          .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("code"), code}, {QStringLiteral("g"), ggxh},
                 {QStringLiteral("u"), unit}});
  if (found.empty()) return 0;
  fxxs = R(found[0].value(1).toDouble());
  return P(found[0].value(0).toDouble());
}

// Matches on the name too, unlike LookupMaterialRiskPrice, and gives 0 when no row fits.
double LookupBidMaterialPrice(const QString& contract, const QString& code, const QString& unit, const QString& ggxh,
                              const QString& name) {
  const std::vector<QVariantList> found =
      TPreparedStatement(QStringLiteral("Select CLDJ From CJZDWGLJHZ Where GUIDD = :c And IfNull(Code, '') = :code And "
                                        "IfNull(Name, '') = :n And IfNull(GGXH, '') = :g And IfNull(DW, '') = :u Order "
                                        "By SID Limit 1"))
          .Rows({{QStringLiteral("c"), contract}, {QStringLiteral("code"), code}, {QStringLiteral("n"), name},
                 {QStringLiteral("g"), ggxh}, {QStringLiteral("u"), unit}});
  return found.empty() ? 0 : P(found[0].value(0).toDouble());
}

// Compares each list row with the sheet by code, name, model and unit, then marks the family found
// or appends a new material with its stages. The template's stages are read once up front, as they
// are the same for each material. step runs for each list row, including those that change
// nothing.
void TakeSelectedMaterials(db::DataSet& sheet, db::DataSet& list, const TMaterialClass& material,
                           const std::function<void()>& step) {
  if (!sheet.Active() || !list.Active()) return;
  const QString cls = material.key, mould = material.mould;
  const std::vector<QVariantList> stages =
      TPreparedStatement(QStringLiteral("Select GUIDA, GUIDB, Name, DateB, DateE, GCLZB, Remark, Method From "
                                        "FinishWork_RGFTCMB Where IsDel = 0 And IsType = 3 And UseType = 2 And "
                                        "GUIDB = :t Order By SID"))
          .Rows({{QStringLiteral("t"), mould}});
  TTreeClass top;
  ResetTreeClass(top);
  top.IsNew = true;
  bool numbered = false;
  {
    TAllRows all(sheet);
    const auto key = [](const QString& code, const QString& name, const QString& ggxh, const QString& unit) {
      // Without the separator, code "A1" with name "2" and code "A" with name "12" would give the
      // same key.
      return code + QChar(1) + name + QChar(1) + ggxh + QChar(1) + unit;
    };
    // Deleted rows are indexed too, so ticking a material that was removed revives it with its
    // stages instead of adding a second one. Should two rows share a key, the later one is used.
    QHash<QString, int> materials;  // by code, name, model and unit: the row
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      if (sheet.RowValue(row, sheet.FieldIndex(QStringLiteral("IsType"))).toInt() != 0) continue;
      materials.insert(key(RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Code"))),
                           RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Name"))),
                           RowT(sheet, row, sheet.FieldIndex(QStringLiteral("GGXH"))),
                           RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Unit")))),
                       row);
    }
    // A material and its stage rows (Parent = its DataID) get the mark.
    const auto markFamily = [&sheet](int row, int isDel) {
      const QString dataID = RowT(sheet, row, sheet.FieldIndex(QStringLiteral("DataID")));
      const int parent = sheet.FieldIndex(QStringLiteral("Parent"));
      for (int r = 0; r < sheet.RecordCount(); ++r) {
        // The material itself is caught by its row number, its stages by their Parent.
        if (r != row && RowT(sheet, r, parent) != dataID) continue;
        GoTo(sheet, r);
        SetI(sheet, "IsDel", isDel);
        sheet.Post();
      }
    };
    db::ControlsDisabled quietList(list);
    for (int l = 0; l < list.RecordCount(); ++l) {
      if (step) step();
      const auto value = [&list, l](const char* field) { return list.RowValue(l, list.FieldIndex(QLatin1String(field))); };
      const int ticked = value("IsSel").toInt(), marked = value("Ver").toInt();
      const QString code = value("Code").toString(), name = value("Name").toString(), ggxh = value("GGXH").toString(),
                    unit = value("Unit").toString();
      const auto found = materials.constFind(key(code, name, ggxh, unit));
      if (found != materials.cend()) {
        // Ver 1 with IsSel 0 takes the family off the sheet, IsSel 1 puts it back whatever Ver is,
        // and with both at 0 it is left alone.
        if (marked == 1 && ticked == 0) markFamily(*found, -1);
        else if (ticked == 1) markFamily(*found, 0);
        continue;
      }
      if (ticked != 1) continue;
      // Called again for each added material, because top supplies the Parent, DataID and Level
      // written below. numbered records that top has been filled, which the count update after the
      // loop depends on.
      GetTreeInfo(top, QStringLiteral("FinishWork_CLTC"));
      numbered = true;
      const QString materialKey = NewGUIDString();
      const double settled = value("JSSL").toDouble();
      sheet.Append();
      SetT(sheet, "GUIDA", materialKey);
      SetT(sheet, "GUIDB", cls);
      SetT(sheet, "GUIDC", value("GUIDA").toString());
      SetT(sheet, "GUIDD", value("GUIDB").toString());
      SetT(sheet, "GUIDE", material.contract);
      SetT(sheet, "MoBanGUID", mould);
      SetT(sheet, "Code", code);
      SetT(sheet, "Name", name);
      SetT(sheet, "Unit", unit);
      SetT(sheet, "GGXH", ggxh);
      SetF(sheet, "JSSL", settled);
      SetF(sheet, "JSSL_Label", settled);
      SetF(sheet, "TBDJ", 0);
      SetF(sheet, "JZDJ", value("DEJ").toDouble());
      SetF(sheet, "TJMoney", value("TJMoney").toDouble());
      SetI(sheet, "ColorID", 1);
      SetI(sheet, "ProID", 3);
      SetI(sheet, "IsDel", 0);
      SetI(sheet, "IsType", 0);
      SetF(sheet, "JPrice", 0);
      SetF(sheet, "JSDJ", 0);
      // A fixed starting value for the material; its stage rows take the FXXS that was looked up.
      SetF(sheet, "FXXS", 5);
      SetT(sheet, "JSGS", kRiskBandPricing);
      SetT(sheet, "UpdateB", value("UpdateA").toString());
      SetI(sheet, "IsSel", 1);
      SetT(sheet, "Parent", top.Parent);
      SetT(sheet, "DataID", top.DataID);
      SetI(sheet, "Level", top.Level);
      SetI(sheet, "SonCount", static_cast<qint64>(stages.size()));
      sheet.Post();
      double fxxs = 0;
      const double base = LookupMaterialRiskPrice(material.contract, code, unit, ggxh, fxxs);
      int number = 0;
      for (const QVariantList& stage : stages) {
        const double share = stage.value(5).toDouble();
        // Stages are numbered from 1 under the material's DataID, in the template's SID order.
        const QString dataID = top.DataID + DataIDNumber(++number);
        sheet.Append();
        SetT(sheet, "GUIDA", NewGUIDString());
        SetT(sheet, "GUIDB", cls);
        SetT(sheet, "GUIDD", materialKey);
        SetT(sheet, "GUIDE", material.contract);
        SetT(sheet, "Name", stage.value(2).toString());
        SetI(sheet, "IsDel", 0);
        SetI(sheet, "IsType", 1);
        SetI(sheet, "ColorID", 3);
        SetF(sheet, "JSSL", settled);
        // The share is a percentage: 30 with a settled quantity of 250 gives a stage quantity of
        // 75.
        SetF(sheet, "ZBXS", share);
        // Rounded as the recalculation rounds a stage quantity.
        SetF(sheet, "ZBSL", RoundByFormat1(share * settled / 100));
        SetT(sheet, "JSGS", kRiskBandPricing);
        SetT(sheet, "MoBanGUID", stage.value(0).toString());
        SetI(sheet, "Method", stage.value(7).toInt());
        SetF(sheet, "TBDJ", value("TJPrice").toDouble());
        SetF(sheet, "JPrice", base);
        SetF(sheet, "FXXS", fxxs);
        SetT(sheet, "Parent", top.DataID);
        SetT(sheet, "DataID", dataID);
        SetI(sheet, "Level", DataIDLevel(dataID));
        SetI(sheet, "SonCount", 0);
        sheet.Post();
      }
    }
  }
  try {
    // Runs after the filter is back, and only if a material was added. A failure is logged and
    // goes no further, so the materials already posted stay on the sheet.
    if (numbered) UpdateSonCount(top);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("actSelCLTC"), ErrorText(e));
  }
}

// An empty IsDel reads as 0 and so counts as live. The dataset's order is kept and becomes the
// numbering order of new stage rows.
std::vector<TMaterialStage> ChosenMaterialStages(db::DataSet& stages) {
  std::vector<TMaterialStage> chosen;
  for (int row = 0; row < stages.RecordCount(); ++row)
    if (stages.RowValue(row, stages.FieldIndex(QStringLiteral("IsDel"))).toInt() == 0)
      chosen.push_back({RowT(stages, row, stages.FieldIndex(QStringLiteral("GUIDA"))),
                        RowT(stages, row, stages.FieldIndex(QStringLiteral("Name"))),
                        RowF(stages, row, stages.FieldIndex(QStringLiteral("GCLZB"))),
                        RowI(stages, row, stages.FieldIndex(QStringLiteral("Method")))});
  return chosen;
}

// Works in three passes: collect the class's materials and live stage rows, match or add the
// chosen stages under each material, then mark the stage rows left unmatched. Rows of other
// classes are not changed. With no stage chosen, the last pass takes the stage rows the class had.
void ApplyMaterialStages(db::DataSet& sheet, const TMaterialClass& cls, const QString& templateGUID,
                         const std::vector<TMaterialStage>& chosen, const std::function<void()>& step) {
  if (!sheet.Active()) return;
  {
    TAllRows all(sheet);
    const int isType = sheet.FieldIndex(QStringLiteral("IsType")), isDel = sheet.FieldIndex(QStringLiteral("IsDel"));
    // The second half of the key is Parent, which holds the material's DataID, so the lookup below
    // must build it from dataID and not from GUIDA.
    QHash<QString, int> existing;  // stage key + material key: the stage row
    QList<int> materials;
    for (int row = 0; row < sheet.RecordCount(); ++row) {
      if (RowT(sheet, row, sheet.FieldIndex(QStringLiteral("GUIDB"))) != cls.key) continue;
      // These row numbers are still used after stages have been appended, so nothing in between
      // may delete or re-sort rows.
      if (RowI(sheet, row, isType) == 0 && RowI(sheet, row, isDel) >= 0) materials << row;
      if (RowI(sheet, row, isType) == 1 && RowI(sheet, row, isDel) == 0)
        existing.insert(RowT(sheet, row, sheet.FieldIndex(QStringLiteral("MoBanGUID"))) + QChar(1) +
                            RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Parent"))),
                        row);
    }
    for (int materialRow : materials) {
      GoTo(sheet, materialRow);
      const QString material = T(sheet, "GUIDA"), dataID = T(sheet, "DataID"), code = T(sheet, "Code"),
                    unit = T(sheet, "Unit"), ggxh = T(sheet, "GGXH"), name = T(sheet, "Name");
      // Read before the new template is written to the material at the end of this pass. A
      // material without one gets all its stages new, and stage rows it already had fall to the
      // last pass.
      const bool hadTemplate = !T(sheet, "MoBanGUID").trimmed().isEmpty();
      const double settled = F(sheet, "JSSL"), up = F(sheet, "UpFXXS"), down = F(sheet, "DownFXXS");
      const QString method = T(sheet, "JSGS"), label = T(sheet, "FXXSLabel");
      double fxxs = 0;
      const double base = LookupMaterialRiskPrice(cls.contract, code, unit, ggxh, fxxs);
      const double bid = LookupBidMaterialPrice(cls.contract, code, unit, ggxh, name);
      int children = 0, highest = 0;
      // Deleted stage rows count as well, so a number once used is not given again: with 00000001
      // and a deleted 00000003 the next is 00000004.
      for (int row = 0; row < sheet.RecordCount(); ++row)
        if (RowT(sheet, row, sheet.FieldIndex(QStringLiteral("Parent"))) == dataID)
          highest = std::max(highest, RowT(sheet, row, sheet.FieldIndex(QStringLiteral("DataID"))).right(8).toInt());
      for (const TMaterialStage& stage : chosen) {
        if (step) step();
        ++children;
        const auto kept = hadTemplate ? existing.constFind(stage.key + QChar(1) + dataID) : existing.cend();
        // For a stage already there only the name and method are taken from the template; its
        // share is not overwritten with the template's.
        if (kept != existing.cend()) {
          GoTo(sheet, *kept);
          SetT(sheet, "Name", stage.name);
          SetI(sheet, "Method", stage.method);
          // Takes the row out of the last pass, which would otherwise mark it deleted.
          existing.erase(kept);
          RecalcRow(sheet, QStringLiteral("CGPrice"));
          sheet.Post();
          continue;
        }
        const QString key = NewGUIDString(), childID = dataID + DataIDNumber(++highest);
        sheet.Append();
        SetT(sheet, "GUIDA", key);
        SetT(sheet, "GUIDB", cls.key);
        SetT(sheet, "GUIDC", key);
        SetT(sheet, "GUIDD", material);
        SetT(sheet, "GUIDE", cls.contract);
        SetT(sheet, "Name", stage.name);
        SetI(sheet, "IsDel", 0);
        SetI(sheet, "IsType", 1);
        SetI(sheet, "ColorID", 3);
        SetF(sheet, "JSSL", settled);
        SetF(sheet, "ZBXS", stage.share);
        SetF(sheet, "ZBSL", RoundByFormat1(stage.share * settled / 100));
        SetT(sheet, "MoBanGUID", stage.key);
        SetI(sheet, "Method", stage.method);
        SetF(sheet, "TBDJ", bid);
        SetF(sheet, "JPrice", base);
        // UpFXXS, DownFXXS, the label and JSGS are the material's own, read before Append moved
        // the cursor off its row.
        SetF(sheet, "UpFXXS", up);
        SetF(sheet, "DownFXXS", down);
        SetT(sheet, "FXXSLabel", label);
        SetT(sheet, "JSGS", method);
        SetT(sheet, "Parent", dataID);
        SetT(sheet, "DataID", childID);
        SetI(sheet, "Level", DataIDLevel(childID));
        SetI(sheet, "SonCount", 0);
        RecalcRow(sheet, hadTemplate ? QStringLiteral("CGPrice") : QStringLiteral("ZBSL"));
        sheet.Post();
      }
      // Adding stages moved the cursor, so the material is found again by its key.
      const int row = sheet.FindRow(QStringLiteral("GUIDA"), material);
      GoTo(sheet, row);
      SetI(sheet, "SonCount", children);
      SetT(sheet, "MoBanGUID", templateGUID);
      sheet.Post();
    }
    // Stage rows of stages that left the template go.
    for (int row : std::as_const(existing)) {
      GoTo(sheet, row);
      SetI(sheet, "IsDel", -1);
      sheet.Post();
    }
  }
}

// ---- the class tree ------------------------------------------------------------------------------

namespace {

db::Connection& Db() { return dmData().ConJS; }

// ScalarValue must be null only when no row is found, which is why the queries select the constant
// 1 and not a column that could be null.
bool Exists(const QString& sql, const db::Params& params) { return !Db().ScalarValue(sql, params).isNull(); }

}  // namespace

// Stage rows and deleted materials do not count.
bool ClassHasMaterials(const QString& classKey) {
  return Exists(QStringLiteral("Select 1 From FinishWork_CLTC Where GUIDB = :k And IsType = 0 And IsDel >= 0 Limit 1"),
                {{QStringLiteral("k"), classKey}});
}

// Subclasses are found by Parent, which holds the class's DataID and not its GUIDA.
bool ClassHasChildren(const QString& navNode, const QString& dataID) {
  return Exists(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And GUIDC = :n And "
                               "Parent = :d Limit 1"),
                {{QStringLiteral("n"), navNode}, {QStringLiteral("d"), dataID}});
}

// False means nothing was written: the name was blank, or a live class of the contract has it,
// under whatever parent. A deleted class does not block its name.
bool InsertMaterialClass(const QString& contract, const QString& typed, const QString& parentClass,
                         const QString& navNode) {
  const QString name = typed.trimmed();
  if (name.isEmpty()) return false;
  // A class of that name is there already: the pick is skipped.
  if (Exists(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And GUIDE = :c And "
                            "Name = :n Limit 1"),
             {{QStringLiteral("c"), contract}, {QStringLiteral("n"), name}}))
    return false;
  progress::InProjectTransaction([&] {
    // The tree key is made inside the transaction, together with the two inserts that use it. A
    // parent that is not found gives SID 0.
    const int parentSID = Db().ScalarValue(QStringLiteral("Select SID From FinishWork_ChildTree Where GUIDA = :p"),
                                           {{QStringLiteral("p"), parentClass}})
                              .toInt();
    TTreeClass tree;
    MakeTreeKeyForParent(parentSID, QStringLiteral("FinishWork_ChildTree"), tree);
    const db::Params row{{QStringLiteral("a"), NewGUIDString()}, {QStringLiteral("b"), parentClass},
                         {QStringLiteral("n"), navNode},          {QStringLiteral("c"), contract},
                         {QStringLiteral("name"), name},          {QStringLiteral("p"), tree.Parent},
                         {QStringLiteral("d"), tree.DataID},      {QStringLiteral("l"), tree.Level}};
    Db().Execute(QStringLiteral("Insert Into FinishWork_ChildTree (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, IsType, "
                                "IsDel, Parent, DataID, Level, SonCount, SonAll) Values (:a, :b, :n, '', :c, :name, 6, 0, "
                                ":p, :d, :l, 0, 0)"),
                 row);
    // The same GUIDA goes into FYHZ, which lets DeleteMaterialClass mark both tables by one key.
    Db().Execute(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, Name, IsType, Period, Parent, "
                                "DataID, Level, SonCount, SonAll, IsDel) Values (:a, :b, :n, '', :c, :name, 6, 0, :p, :d, "
                                ":l, 0, 0, 0)"),
                 row);
  });
  return true;
}

void RenameMaterialClass(const QString& classKey, const QString& name) {
  Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set Name = :n Where GUIDA = :k"),
               {{QStringLiteral("n"), name}, {QStringLiteral("k"), classKey}});
}

void DeleteMaterialClass(const QString& classKey, const QString& mould) {
  progress::InProjectTransaction([&] {
    const db::Params k{{QStringLiteral("k"), classKey}, {QStringLiteral("m"), mould}};
    // The GUIDB condition takes the direct subclasses along, since InsertMaterialClass stores the
    // parent's key there.
    Db().Execute(QStringLiteral("Update FinishWork_ChildTree Set IsDel = -1 Where IsType = 6 And (GUIDA = :k Or GUIDB = :k)"), k);
    Db().Execute(QStringLiteral("Update FYHZ Set IsDel = -1 Where IsType = 6 And (GUIDA = :k Or GUIDB = :k)"), k);
    // A template other classes still use stays theirs.
    if (!mould.isEmpty() &&
        !Exists(QStringLiteral("Select 1 From FinishWork_ChildTree Where IsType = 6 And IsDel >= 0 And MouldGUID = :m "
                               "And GUIDA <> :k Limit 1"),
                k))
      Db().Execute(QStringLiteral("Update FinishWork_RGFTCMB Set IsDel = -1 Where GUIDA = :m Or GUIDB = :m"), k);
  });
}

}  // namespace settlement
