/*
 * Fills the measurement page's classification boxes, unit tree and stage list from the project
 * database and turns the reports and unit projects chosen there into report entries. The key of
 * the selected classification or detail is the scope, the ticked stages narrow the detail query,
 * and their number picks the template variant. Batch and single preparation both pass their check
 * first and then let PrepareJLGLUnitData build the SQL, the cache filter and the stage details.
 * The lists and trees belong to the shared report centre, so a walk through them moves cursors the
 * page itself uses.
 */
#include "app/reports/uReportJlgl.h"

#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportRun.h"
#include "app/reports/uTreePositions.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"

namespace {

constexpr int kWarning = 4;

QString Text(const db::DataSet& data, const char* field) { return RowText(data, QString::fromLatin1(field)); }

// The box is emptied before the query opens, so a failed query leaves no entries of the former
// owner behind. HTGUID is not read from the row: it takes the owner passed in, which is the
// contract for classifications but the classification's key for details.
void LoadClasses(TEntryCombo<TJLGL_GCLManage>& box, const QString& owner, const QString& sql) {
  ClearComboObjects(box);
  db::Query query;
  if (!OpenProjectQuery(&query, sql)) return;
  for (query.First(); !query.Eof(); query.Next()) {
    auto item = std::make_unique<TJLGL_GCLManage>();
    item->GUIDA = Text(query, "GUIDA");
    item->GUIDB = Text(query, "GUIDB");
    item->HTGUID = owner;
    item->NAME = Text(query, "NAME");
    item->ProType = Text(query, "ProType").toInt();
    item->DefAttrib = Text(query, "DefAttrib");
    item->ShowAttrib = Text(query, "ShowAttrib");
    // The name is copied out first because C++ does not fix the order in which arguments are
    // evaluated: reading item->NAME inside the call could happen after item has been moved from.
    const QString name = item->NAME;
    box.Add(name, std::move(item));
  }
}

// The rows of MeterageA a report reads, by its data-source key: bill items 1, total-price
// measures 2, unit-price measures 3; any other key 0, bill items and unit-price measures.
int RowKind(const QString& key) {
  if (key == u"计量管理_分部分项") return 1;
  if (key == u"计量管理_总价措施") return 2;
  if (key == u"计量管理_单价措施") return 3;
  return 0;
}

// The scope of the page's selection: the classification, or its detail for those that have details.
QString MeasurementScope(const TReportCentre& c) {
  const TJLGL_GCLManage* cls = c.ClassCombo.Selected();
  if (!cls) return {};
  // For these two types a missing detail gives an empty scope; the key of the classification
  // itself is not used instead.
  if (cls->ProType == 3 || cls->ProType == 4) {
    const TJLGL_GCLManage* detail = c.DetailClassCombo.Selected();
    return detail ? detail->GUIDA : QString();
  }
  return cls->GUIDA;
}

}  // namespace

void ClearComboObjects(TEntryCombo<TJLGL_GCLManage>& box) { box.Clear(); }

// The subquery finds the contract's row of ProType 1 by GUIDE, and the box gets the rows directly
// below it, which name that row in GUIDB.
void LoadJLGLClasses(TEntryCombo<TJLGL_GCLManage>& box, const QString& contract) {
  LoadClasses(box, contract,
              QStringLiteral("Select GUIDA,GUIDB,GUIDE,NAME,ProType,DefAttrib,ShowAttrib From MeterageTree Where IsDel>=0 And "
                             "GUIDB =(Select GUIDA From MeterageTree Where IsDel>=0 And GUIDE=%1 And ProType=1)")
                  .arg(SqlText(contract)));
}

// Takes only the direct children of the classification and leaves out rows whose ProType is 100 or
// more.
void LoadJLGLClassDetails(TEntryCombo<TJLGL_GCLManage>& box, const QString& classification) {
  LoadClasses(box, classification,
              QStringLiteral("Select GUIDA,GUIDB,GUIDE,NAME,ProType,DefAttrib,ShowAttrib From MeterageTree Where IsDel>=0 And "
                             "ProType<100 And GUIDB=%1")
                  .arg(SqlText(classification)));
}

// Both queries select a constant 0 as IsSel, so a reload starts without ticks whatever was ticked
// before. The key is stored in the centre even if one of the queries then yields no rows.
void LoadJLGLSelection(const QString& key) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  c->MeasurementClassKey = key;
  db::Query& units = c->UnitTree[2];
  db::Query& stages = c->StageList;
  const QString k = SqlText(key);
  AddDataTypeMapRules(units);
  OpenProjectQueryUnchecked(&units, QStringLiteral("Select 0 as IsSel,IsDrf,ISDEL,GUIDA,GUIDB,GUIDC,GUIDD,NAME,LEVE AS LEVEL,"
                                                   "PARENT,DATAID,SONCOUNT FROM MeterageChildTree WHERE ISDEL>=0 And HTGUID=%1")
                                        .arg(k));
  TellTreeLoaded(units);
  units.First();
  AddDataTypeMapRules(stages);
  OpenProjectQueryUnchecked(&stages, QStringLiteral("Select 0 as IsSel,SID,ISDRF,ISDEL,GUIDA,GUIDB,GUIDC,NAME,PERIOD,HTGUID,"
                                                    "GCGUID,XMGUID,XMMXGUID FROM  MeterageAttr Where ISDEL>=0 And HTGUID=%1 "
                                                    "ORDER BY SID")
                                         .arg(k));
  TellTreeLoaded(stages);
  stages.First();
}

// The dashed lines are SQL comments around the statement. It reads the whole scope with no
// condition on unit project or row kind, which is why each entry carries a CacheFilter for both.
QString JlglCacheStatement(const QString& scopeKey) {
  return QStringLiteral("---------计量管理---------\nSELECT * FROM MeterageA Where IsDel>=0 And HTGUID=%1\n"
                        "-----------------------------------------")
      .arg(SqlText(scopeKey));
}

// The number of ticked stages decides the list. With 3 stages ticked, the variant list is searched
// for ProgramIndex 3 together with the family key; with none, the page's list is returned on the
// row it stands on and the key is not used. The caller gets a pointer to a list the centre owns,
// and the chosen template is that list's current row, so the list must not be moved before the row
// is read.
db::DataSet* AtJDFindReportBasicInfo(const QString& key, bool select) {
  TReportCentre* c = ReportCentre();
  if (!c) return nullptr;
  db::Query& stages = c->StageList;
  db::DataSet* result = nullptr;
  {
    db::ControlsDisabled off(stages);
    // The focused stage is remembered by key because the counting filter moves the cursor. Without
    // a current row nothing is counted and ticked stays 0, which leads to the page's own list.
    const bool current = stages.Active() && stages.RecNo() >= 1;
    const QString focus = current ? Text(stages, "GUIDA") : QString();
    int ticked = 0;
    if (current) {
      FilterFirst(stages, QStringLiteral(" IsSel>=1"));
      ticked = stages.RecordCount();
    }
    if (ticked == 0) {
      result = &c->ReportList(3);
    } else if (c->VariantList.Locate(QStringLiteral("ProgramIndex;ReportIniKeyNode"), QVariantList{ticked, key})) {
      result = &c->VariantList;
    } else {
      ShowMessageBox(QStringLiteral("预览报表失败，当前报表不存在！"), kWarning);
      WriteLog(QStringLiteral("AtJDFindReportBasicInfo"), QStringLiteral("定位报表失败：") + key);
    }
    if (select && result) SelectCurrentReport(*result);
    // The filter has to come off before the search, as the focused stage may be unticked and would
    // then be hidden.
    if (stages.Active()) {
      stages.SetFiltered(false);
      if (current) stages.Locate(QStringLiteral("GUIDA"), focus);
    }
  }
  return result;
}

// Opens the stage details at once but only composes the statement for the report rows, which goes
// to both the entry and the caller. The system fields must already describe this unit project when
// it is called, because a snapshot of them is taken here.
void PrepareJLGLUnitData(TReportInfo& entry, const QString& scopeKey, QString& statement, const QString& unitGuid) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  db::Query& stages = c->StageList;
  QStringList names, keys;
  if (stages.Active()) {
    TKeptView keep(stages);
    for (FilterFirst(stages, QStringLiteral(" IsSel=1")); !stages.Eof(); stages.Next()) {
      // The names become column heads in OrganizeMeasurementStages and are matched there against
      // the Adderss text of the details. The keys serve only the SQL condition.
      names << Text(stages, "Name");
      keys << SqlText(Text(stages, "GUIDA"));
    }
  }
  // Without ticked stages the condition is left out altogether, since an empty In () list is not
  // valid SQL; the details are then not narrowed by stage.
  const QString stageCondition = keys.isEmpty() ? QString() : QStringLiteral(" And (AttribGUID In (%1))").arg(keys.join(u','));
  const int kind = RowKind(entry.ReportIniKeyNode);
  const QString unit = SqlText(unitGuid);
  // Both values go into one arg call, which replaces them in a single pass, so a percent sign with
  // a digit inside the key cannot be taken for the second marker.
  const QString rows = kind != 0 ? QStringLiteral("SELECT * FROM MeterageA Where IsDel>=0 And GUIDB=%1 And QDType=%2")
                                       .arg(unit, QString::number(kind))
                                 : QStringLiteral("SELECT * FROM MeterageA Where IsDel>=0 And GUIDB=%1 And (QDType=1 or QDType=3)")
                                       .arg(unit);
  // The cache holds every row kind of the scope: the filter narrows by the report's kind too.
  entry.CacheKey = DicJLGL;
  entry.CacheFilter = QStringLiteral(" GUIDB=%1").arg(FilterLiteral(unitGuid)) +
                      (kind != 0 ? QStringLiteral(" And QDType=%1").arg(kind) : QStringLiteral(" And (QDType=1 or QDType=3)"));
  entry.CacheScope = scopeKey;
  const QString details = QStringLiteral(
                              "Select SID, XMGUID,Adderss,JSS,JieG,JieD,Remark from MeterageB where isdel>=0 And Level=0 "
                              "and  XMGUID in (SELECT GUIDA FROM MeterageA Where GUIDB=%1 And ProID=1)  ")
                              .arg(unit) +
                          stageCondition + QStringLiteral(" ORDER BY XMGUID");
  auto info = std::make_unique<TReportTmpDataInfo>();
  info->StageNames = names;
  // These names describe the join made by the stage layout: GUIDA of a report row against xmguid,
  // the stage name against Adderss, and JieG as the value shown.
  info->StageKeyField = QStringLiteral("GUIDA");
  info->StageValueField = QStringLiteral("JieG");
  info->StageLocateFields = QStringLiteral("xmguid;Adderss");
  // The system fields as they stand: a single run organises this entry itself.
  info->SysFields = ReportSysFieldSnapshot();
  info->StageData = std::make_unique<db::Query>();
  // The statement is filled only once the details are open. If their query cannot be prepared, it
  // stays empty in the entry as well as for the caller.
  statement.clear();
  if (PrepareQuery(info->StageData.get())) {
    info->StageData->SetSQL(details);
    info->StageData->Open();
    statement = rows;
  }
  entry.Statement = statement;
  entry.DataInfo = std::move(info);
}

// Crosses the ticked reports with the ticked unit projects, so 2 reports and 3 units give 6 run
// entries. The check comes before the run list is cleared, and a failed check therefore leaves the
// former list in place.
bool PrepareJLGLBatch(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(3);
  db::Query& units = c->UnitTree[2];
  TReportInfo work;
  TKeptView keepRows(rows), keepUnits(units);
  const TIndexCleared indexCleared(rows);
  if (!CheckJLGLBatch(host)) return false;
  const QString scope = c->ScopeKey;
  c->RunList.clear();
  // Category rows have an empty GUIDB, so this condition lets only ticked reports through.
  FilterFirst(rows, QStringLiteral(" GUIDB<>'' And IsSel=1"));
  rows.SetIndexFieldNames(QStringLiteral("Level"));
  for (rows.First(); !rows.Eof(); rows.Next()) {
    // A family stands for the variant of the ticked stages; without one the report is left out.
    db::DataSet* templateRow = Text(rows, "ProgramIndex").toInt() != 0
                                   ? &rows
                                   : AtJDFindReportBasicInfo(Text(rows, "ReportIniKeyNode"), false);
    // In a report row Level holds the reduced report style, and 13 is the style that
    // ReportModuleOfStyle assigns to module 3.
    if (!templateRow || Text(*templateRow, "Level").toInt() != 13) continue;
    for (FilterFirst(units, QStringLiteral(" Level=3 And IsSel=1")); !units.Eof(); units.Next()) {
      FillReportInfoFromRow(work, *templateRow);
      // The system fields must be set for this unit before the next call takes its snapshot of
      // them and before the full path is read for the run entry.
      SetUnitNodeSysFields(units, 3);
      QString statement;
      PrepareJLGLUnitData(work, scope, statement, Text(units, "GUIDA"));
      AddRunEntry(rows, ReportSysFieldValue(QStringLiteral("单位工程全路径")), &work, statement);
    }
  }
  return true;
}

// Prepares the centre's current report in place and leaves the run list alone. The result is also
// true when the report has another level or the tree has no rows, in which case no statement is
// built.
bool PrepareJLGLCurrent(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(3);
  db::Query& units = c->UnitTree[2];
  TKeptView keepUnits(units);
  // The variant of the stages ticked now, which may differ from those when the report got the focus.
  if (rows.RecNo() >= 1 && !Text(rows, "GUIDB").isEmpty() && Text(rows, "ProgramIndex").toInt() == 0 &&
      !AtJDFindReportBasicInfo(Text(rows, "ReportIniKeyNode"), true))
    return false;
  if (!CheckJLGLCurrent(host)) return false;
  const QString scope = MeasurementScope(*c);
  const bool hasUnits = units.Active() && !units.IsEmpty();
  if (hasUnits) SetUnitNodeSysFields(units, 3);
  // The check has made sure that the focused node leads to a unit project.
  if (c->CurrentReport->Level == 13 && hasUnits) {
    PositionAtLevel(units, 3);
    const QString unit = Text(units, "GUIDA");
    QString statement;
    PrepareJLGLUnitData(*c->CurrentReport, scope, statement, unit);
    // The kept view would otherwise return to the node focused on entry; with its focus replaced,
    // the tree ends on the unit project the report was prepared for.
    keepUnits.Focus() = unit;
  }
  return true;
}
