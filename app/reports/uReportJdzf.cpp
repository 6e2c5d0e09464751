/*
 * Turns the chosen progress period of a contract into report data, with ReportCentre() holding the
 * shared state. LoadJDZFSelection fills the unit and material trees for the period;
 * PrepareJDZFReports later walks the report list, copies a row into one work entry and passes it
 * to the builder for its kind. The trees come first, because the run hands them to the builders as
 * they stand. On the SQL side JdzfCacheStatement picks table and condition for a whole contract,
 * and JdzfBillStatement writes the select around them.
 */
#include "app/reports/uReportJdzf.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportModuleJdzf.h"
#include "app/reports/uReportRun.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uPartTable.h"

namespace {

// The bill columns of a progress sheet from IsDel to SHCEHJC, then Remarks, of the alias A.
const QString kBillColumns = QStringLiteral(
    "A.IsDel,A.GUIDB,A.Period,A.ProID,A.Code,A.Name,A.Unit,A.YSHTGCL,A.YSHTDJ,A.YSHTHJ,A.SBL,A.SBBL,A.SBMoney,A.SDL,"
    "A.SDBL,A.SDHJ,A.LJL,A.LJBL,A.LJMoney,A.SYL,A.SYBL,A.SYMoney,A.SHCELC,A.SHCEHJC,A.Remarks");

}  // namespace

QString JdzfBillStatement(FReportQueryDicType key, const QString& billItemTable, const QString& where) {
  // The join keeps its B columns null for a progress row whose bill row is gone; the condition on
  // the key keeps such rows out of the reports.
  switch (key) {
    case DicJDZF_FBFX:
      return QStringLiteral("Select A.SID,%1,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB From %2 AS A LEFT JOIN CJZDWFBFX AS B ON "
                            "A.GUIDC=B.GUIDA Where %3 And A.GUIDC=B.GUIDA")
          .arg(kBillColumns, billItemTable, where);
    // Both measure kinds sit in ProgreHTNCSXM and differ by IsType, 1 here and 0 in the next case,
    // so billItemTable is not used and %2 is the condition instead of the table.
    case DicJDZF_DJCS:
      return QStringLiteral("Select A.SID,A.IsType,%1,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB From ProgreHTNCSXM AS A LEFT JOIN "
                            "CJZDWDJCSXM AS B ON A.GUIDC=B.GUIDA Where %2 And A.GUIDC=B.GUIDA And A.IsType=1")
          .arg(kBillColumns, where);
    case DicJDZF_ZJCS:
      // The whole contract and one unit project read the same columns, the calculation base and
      // rate of a total-price measure among them.
      return QStringLiteral("Select A.SID,A.IsType,%1,A.SB_JSGS,A.SB_FL,A.SB_JSGSType,B.QBGCL,B.XMTZ,A.GCLJSS,A.GCLJSSB "
                            "From ProgreHTNCSXM AS A LEFT JOIN CJZDWZJCSXM AS B ON A.GUIDC=B.GUIDA Where %2 And A.GUIDC=B.GUIDA "
                            "And A.IsType=0")
          .arg(kBillColumns, where);
    default: return {};
  }
}

QString JdzfCacheStatement(FReportQueryDicType key, const QString& contract) {
  QString table, name;
  // Bill items are stored in a table that depends on the contract, so its name is looked up first
  // and a failed lookup ends in an empty statement. For the measure keys table stays empty, which
  // does no harm since their statements name a fixed table.
  if (key == DicJDZF_FBFX) {
    QString partition;
    if (!GetPartTableName(0, contract, 0, partition)) return {};
    table = ProjectTable(partition);
    if (table.isEmpty()) return {};
    name = QStringLiteral("进度支付_合同内分部分项");
  } else if (key == DicJDZF_DJCS) {
    name = QStringLiteral("进度支付_合同内单价措施");
  } else if (key == DicJDZF_ZJCS) {
    name = QStringLiteral("进度支付_合同内总价措施");
  } else {
    return {};
  }
  const QString where = QStringLiteral("A.IsDel=0 And (A.ProID=0 or A.ProID=1) And A.GUIDE=") + SqlText(contract);
  // The name line starts with dashes, so SQL reads it as a comment up to the line break; without
  // that break the select would become part of the comment. The arg call binds to the first
  // literal alone and leaves any percent sign in the select untouched.
  return QStringLiteral("---------%1---------\n").arg(name) + JdzfBillStatement(key, table, where) +
         QStringLiteral("\n-----------------------------------------");
}

void LoadJDZFSelection() {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::Query& units = c->UnitTree[0];
  db::Query& materials = c->MaterialTree[0];
  const TJDZFPeriodInfo* period = c->PeriodCombo.Selected();
  // Clearing the remembered period together with the trees makes the next choice, even of the same
  // period, read them anew.
  if (!period) {
    c->JdzfLoadedPeriod.clear();
    units.Close();
    materials.Close();
    return;
  }
  // The same period keeps its trees and their ticks; a tree closed meanwhile (another project) is read again.
  if (period->GUIDA == c->JdzfLoadedPeriod && units.Active()) return;
  c->JdzfLoadedPeriod = period->GUIDA;
  const QString key = SqlText(period->GUIDA);
  AddDataTypeMapRules(units);
  // The join has no ON part: the Where clause narrows B to the row of the chosen period, whose
  // PERIOD is then repeated on each node. Both %1 markers take the same key.
  OpenProjectQueryUnchecked(&units, QStringLiteral(
      "Select 0 as IsSel, A.IsDrf, A.IsDel, A.GUIDA,A.GUIDB,A.NAME,A.CJZLEVE as Level,A.PARENT,A.DATAID,A.SONCOUNT,"
      "B.PERIOD From ProgreChildTree AS A LEFT JOIN ProgreTree AS B Where A.IsDel>=0 And A.GUIDB=%1 AND B.IsDel>=0 And "
      "B.GUIDA=%1").arg(key));
  TellTreeLoaded(units);
  AddDataTypeMapRules(materials);
  // Material nodes hang on the period indirectly. The inner select finds the tree row of type 4
  // that belongs to the period, and its GUIDA is matched with GUIDC of the nodes, while B again
  // supplies PERIOD.
  OpenProjectQueryUnchecked(&materials, QStringLiteral(
      "Select 0 as IsSel, A.IsDrf, A.IsDel, A.GUIDA,A.GUIDB,A.GUIDC,A.NAME,A.CJZLeve as Level,A.PARENT,A.DATAID,"
      "A.SONCOUNT,B.PERIOD From ProgreChildTree AS A LEFT JOIN ProgreTree AS B Where A.IsDel>=0 And A.IsType=5 And "
      "A.GUIDC=(SELECT GUIDA FROM ProgreTree WHERE IsDel >= 0 And IsType=4 AND GUIDB=%1) And B.IsDel>=0 And "
      "B.GUIDA=%1").arg(key));
  TellTreeLoaded(materials);
}

bool PrepareJDZFReports(TReportRunHost& host, bool all) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(1);
  db::Query& units = c->UnitTree[0];
  db::Query& materials = c->MaterialTree[0];
  TReportInfo work;
  // These guards stand before the check so that an early return restores the views too. Locals are
  // destroyed in reverse order, so indexCleared goes before keepRows, and the index has to be
  // dealt with by then.
  TKeptView keepRows(rows), keepUnits(units), keepMaterials(materials);
  const TIndexCleared indexCleared(rows);
  if (!CheckJDZFSelection(host, all)) return false;
  if (all) BuildReportQueryCache(c->ScopeKey);
  c->RunList.clear();
  const TRptHTInfo* contract = c->ContractCombos[0].Selected();
  if (!contract) return false;
  // A report of kind 0 needs no period.
  const TJDZFPeriodInfo* chosen = c->PeriodCombo.Selected();
  // With no period selected the module still gets a real object, an empty one, instead of a null
  // pointer.
  const TJDZFPeriodInfo period = chosen ? *chosen : TJDZFPeriodInfo{};
  TReportModule_Jdzf module(*contract, period, rows, units, materials, all);
  if (all) {
    // The rows that have a key and a tick are taken, and the index on Level puts them in kind
    // order: ticked kinds 5, 0 and 2 run as 0, 2, 5. First is called again because the index
    // changes which row leads.
    FilterFirst(rows, QStringLiteral(" GUIDB <> '' And IsSel = 1"));
    rows.SetIndexFieldNames(QStringLiteral("Level"));
    rows.First();
  } else if (rows.RecNo() < 1 || RowText(rows, QStringLiteral("GUIDB")).isEmpty()) {
    return false;
  }
  // A single run goes through the same loop with the current row and leaves it after one pass.
  // RecNo below 1 means there is no row to read.
  while (rows.RecNo() >= 1 && !rows.Eof()) {
    FillReportInfoFromRow(work, rows);
    // A builder's false (an empty tree) leaves that report out; the run goes on.
    switch (work.Level) {
      case 0: module.BuildProjectNotesEntry(work); break;
      case 1: module.BuildTreeTypeZeroEntry(work); break;
      case 2: module.BuildHTNSummary(work, keepUnits.Focus()); break;
      case 3: module.BuildChangeLedgerEntry(work); break;
      case 4: module.BuildLabourAdjustSummary(work, keepUnits.Focus()); break;
      case 5: module.BuildMaterialClassTree(work, keepMaterials.Focus()); break;
      case 6: module.BuildFeeSummary2(work); break;
      default: break;
    }
    if (!all) break;
    rows.Next();
    PumpReportEvents();
  }
  // True means that the preparation went through, not that the run list has entries: builders may
  // have left out their reports.
  return true;
}
