#pragma once
// The settlement of the sample contracts (ProgreSampleBill.h): both chosen for the settlement, the
// first one built with settled quantities, row kinds and a fill colour on its first unit project,
// its first item priced beyond the risk range by a recomposition, one labour row over-allocated by
// its stages, and two visas in its visa summary.
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/tools/uContractModules.h"
#include "tests/app/progress/ProgreSampleBill.h"

#include <tuple>

namespace settlement_sample {

using progress_sample::Exec;

inline QString Scalar(const QString& sql, const db::Params& params = {}) {
  return dmData().ConJS.ScalarValue(sql, params).toString();
}

// The contract's settlement node of this kind (settlement::nkBill ...).
inline QString Node(const QString& contract, int kind) {
  return Scalar(QStringLiteral("Select GUIDA From FinishWork_Tree Where GUIDE = :c And IsType = :k"),
                {{QStringLiteral("c"), contract}, {QStringLiteral("k"), kind}});
}

// The first item of the first contract's settlement bill, the one priced beyond the risk range.
inline QString BuildSampleSettlement() {
  using namespace settlement;
  for (const QString& c : {QStringLiteral("c1"), QStringLiteral("c2")}) {
    CreateModuleDefaultNodes(c, 9);
    Exec(QStringLiteral("Update FinishWork_Tree Set IsShow = 1 Where GUIDE = :c"), {{QStringLiteral("c"), c}});
  }
  // The settlement of the first contract built, with settled quantities on the first unit project.
  BuildChildTree(Node(QStringLiteral("c1"), nkBill), kBillTree);
  BuildChildTree(Node(QStringLiteral("c1"), nkLabour), kLabourTree);
  for (const auto& extract : {ExtractJSFBFX, ExtractJSCSXM, ExtractJSGLJHZ, ExtractJSHYHZ})
    extract(QStringLiteral("c1"));
  ExtractRGFTC(QStringLiteral("c1"), false, QString(), QString());
  Exec(QStringLiteral("Update FinishWork_JSFBFX Set JSGCL = Round(YSGCL * 1.08, 2), JSHJ = Round(YSHTHJ * 1.08, 2), "
                      "ZJHJ = Round(YSHTHJ * 0.08, 2), FXXS = '5', IsTZ = 0 Where ProID = 1"));

  // Row kinds and a fill colour on the first unit project; its first item priced beyond the risk
  // range by a recomposition with two resource rows; one labour row over-allocated by its stages.
  const QString first = Scalar(QStringLiteral("Select GUIDA From FinishWork_JSFBFX Where ProID = 1 Order By SID Limit 1"));
  Exec(QStringLiteral("Update FinishWork_JSFBFX Set JSGCL = Round(YSGCL * 1.3, 2), FXWGCL = Round(YSGCL * 0.15, 2), "
                      "FXWZHDJ = Round(YSHTDJ * 1.12, 2), FXWPriceTag = 2, IsTZ = 1 Where GUIDA = :g"),
       {{QStringLiteral("g"), first}});
  Exec(QStringLiteral("Update FinishWork_JSFBFX Set gdBkColor = 'clYellow' Where SID = (Select SID From FinishWork_JSFBFX "
                      "Where ProID = 1 Order By SID Limit 1 Offset 2)"));
  for (const auto& [key, name, kind] : {std::tuple{"fxw1", "人工费（风险外）", 1}, std::tuple{"fxw2", "商品混凝土 C30", 3}})
    Exec(QStringLiteral("Insert Into FinishWork_JSFBFX_FXW (GUIDA, GUIDD, GUIDE, Name, IsType, ColorID, FXWGCL, FXWZHDJ, "
                        "FXWHJ, IsDel) Values (:k, :d, 'c1', :n, 0, :c, 2.5, 120, 300, 0)"),
         {{QStringLiteral("k"), QLatin1String(key)}, {QStringLiteral("d"), first}, {QStringLiteral("n"), QString::fromUtf8(name)},
          {QStringLiteral("c"), kind}});
  Exec(QStringLiteral("Update FinishWork_RGFTC Set JSGCL = (Select b.JSGCL From FinishWork_JSFBFX b Where b.GUIDA = "
                      "FinishWork_RGFTC.GUIDC) Where IsType = 0"));
  Exec(QStringLiteral("Update FinishWork_RGFTC Set JSGCL_Label = JSGCL, ZBSL = JSGCL Where IsType = 0"));
  Exec(QStringLiteral("Update FinishWork_RGFTC Set ZBSL = JSGCL + 12 Where IsType = 0 And SID = (Select Min(SID) From "
                      "FinishWork_RGFTC Where IsType = 0)"));
  Exec(QStringLiteral("Insert Into FinishWork_QTHZ (GUIDA, GUIDB, GUIDC, Code, Name, Money, IsType, IsDel) Values "
                      "('v1', :n, 'l1', 'QZ-001', '地下室底板加厚签证', 58600, 1, 0), "
                      "('v2', :n, 'l2', 'QZ-002', '外墙保温材料变更签证', 23450.5, 1, 0)"),
       {{QStringLiteral("n"), Node(QStringLiteral("c1"), nkVisas)}});
  return first;
}

}  // namespace settlement_sample
