/*
 * Builds a measurement on top of the sample contract by running the application's own routines in
 * the order they depend on each other: default nodes, input mode, stages, copied bill, stage rows,
 * detail lines, totals. The contract c1 must already be in the project database. The saved page
 * state at the end makes the page open on the new node, and the node's key is returned to the
 * caller.
 */
#pragma once
// The measurement of the sample contract "c1" (ProgreSampleBill.h): its bill node with two stages,
// detail lines with formulas for the items of the first unit work, and the page told to open there.
#include "app/measure/uMeterageDetails.h"
#include "app/measure/uMeterageNode.h"
#include "app/measure/uMeterageStages.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uConfig.h"
#include "app/tools/uContractModules.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreSampleBill.h"

namespace measure_sample {

using progress_sample::Exec;

// inputMode 1 is the manual mode. The bill node.
inline QString AddSampleMeasurement(int inputMode) {
  CreateModuleDefaultNodes(QStringLiteral("c1"), 7);
  Exec(QStringLiteral("Update MeterageTree Set IsShow = 1 Where GUIDE = 'c1'"));
  const QString node = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From MeterageTree Where ProType = 2 And GUIDE = 'c1'")).toString();
  measure::WriteInputMode(inputMode);
  // The same list fills MeterageAttr and is later passed to CreateStageRows, so the stage keys s1
  // and s2 agree in both places.
  QList<measure::TStageRowSource> stages{{QStringLiteral("s1"), QStringLiteral("第1期"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")},
                                         {QStringLiteral("s2"), QStringLiteral("第2期"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30")}};
  for (const auto& s : stages)
    Exec(QStringLiteral("Insert Into MeterageAttr (GUIDA, HTGUID, Name, DateB, DateE, Period, ISDEL) Values (:g, :n, :name, :b, :e, 1, 0)"),
         {{QStringLiteral("g"), s.guid}, {QStringLiteral("n"), node}, {QStringLiteral("name"), s.name},
          {QStringLiteral("b"), s.dateB}, {QStringLiteral("e"), s.dateE}});
  measure::CopyContractBill(node);
  measure::ResetOrderIndex();
  measure::CreateStageRows(node, stages);
  // Detail lines for the items of the first unit work in both stages.
  db::Query rows(&dmData().ConJS);
  // Takes the Level 0 rows of the node, which exist once CreateStageRows has run; SID order fixes
  // which row gets which formula.
  rows.SetSQL(QStringLiteral("Select SID, XMGUID, GCGUID, AttribGUID From MeterageB Where Level = 0 And HTGUID = :n Order By SID"));
  rows.SetParam(QStringLiteral("n"), node);
  rows.Open();
  int i = 0;
  for (rows.First(); !rows.Eof(); rows.Next(), ++i) {
    const measure::TDetailPlace place{node, rows.FieldByName(QStringLiteral("GCGUID")).AsString(),
                                      rows.FieldByName(QStringLiteral("XMGUID")).AsString(),
                                      rows.FieldByName(QStringLiteral("AttribGUID")).AsString(), rows.FieldByName(QStringLiteral("SID")).AsInteger()};
    const int line = measure::InsertDetailLine(place, false, 0);
    // InsertDetailLine gives back an OrderIndex, while the setters want a SID. The lookup goes by
    // OrderIndex alone, so that value must be unique in MeterageB.
    const qint64 sid = dmData().ConJS.ScalarValue(QStringLiteral("Select SID From MeterageB Where OrderIndex = :o"), {{QStringLiteral("o"), line}}).toLongLong();
    QString message;
    measure::SetLineText(sid, QStringLiteral("Name"), QStringLiteral("①轴～⑧轴"));
    measure::SetLineText(sid, QStringLiteral("Units"), QStringLiteral("m3"));
    // The factors cycle with periods 5 and 3 so that neighbouring lines differ: i = 0 gives
    // 12*3.5, i = 4 gives 16*4.5, i = 5 gives 12*5.5.
    measure::SetLineFormula(sid, QStringLiteral("%1*%2").arg(12 + i % 5).arg(3.5 + i % 3), message);
  }
  // Runs after the last formula is set, so the totals include all the lines.
  measure::TJGCL(1, node, measure::ReadInputMode());
  TConfig config(QStringLiteral("TfmMeterage"));
  // Saved selections chain from parent to child: the node, then unit c1U1 under that node, then
  // item c1U1i2 under that unit.
  config.SaveActive(QStringLiteral("HTGUID"), QString(), node);
  config.SaveActive(QStringLiteral("TreeGC"), node, QStringLiteral("c1U1"));
  TConfig(QStringLiteral("TFmeMeterageFBFX")).SaveActive(QStringLiteral("qryList1"), QStringLiteral("c1U1"), QStringLiteral("c1U1i2"));

  return node;
}

}  // namespace measure_sample
