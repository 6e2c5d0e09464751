/*
 * Carries the edited stage list into the tables that depend on it. SaveStageList sends each row by
 * its update status to DeleteStageData or PropagateStage, or collects it for CreateStageRows. The
 * order is fixed: PropagateStage reads the old stage name from MeterageAttr, so it runs before the
 * list is applied, and CreateStageRows joins the new MeterageAttr rows, so it runs after. No
 * transaction is opened here; a caller that wants all or nothing has to provide one.
 */
#include "app/measure/uMeterageStages.h"

#include "app/measure/uMeterageQuantityRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDateText.h"
#include "platform/db/DataSet.h"

#include <QFileInfo>
#include <atomic>
#include <vector>

namespace measure {

namespace {

// The last order number given out, shared by the whole process; it is 0 until ResetOrderIndex has
// read the stored maximum.
std::atomic<int> gOrderIndex{0};

QString Text(const db::DataSet& ds, const char* field) { return ds.FieldByName(QLatin1String(field)).AsString(); }

}  // namespace

int NextOrderIndex() { return ++gOrderIndex; }

// Deleted rows count too, so their numbers are not given out again: with 41 as the maximum,
// NextOrderIndex returns 42.
void ResetOrderIndex() {
  gOrderIndex = dmData().ConJS.ScalarValue(QStringLiteral("Select IFNULL(MAX(OrderIndex),0) from MeterageB")).toInt();
}

// Returns the present maximum as it is, without raising it: 3 stays 3, and 1 comes back when no
// row matches.
int NewStagePeriod() {
  return dmData()
      .ConJS.ScalarValue(QStringLiteral("Select IfNull(max(Period),1) as AID from MeterageAttr WHERE GUIDE=''"))
      .toInt();
}

void NewStageDates(const QString& lastEnd, QDate& from, QDate& to) {
  from = lastEnd.trimmed().isEmpty() ? QDate::currentDate() : AddToDateText(lastEnd, duDay, 1);
  // QDate::addMonths clamps to the length of the month: a stage from 31 January ends on the last
  // day of February.
  to = from.addMonths(1);
}

void CreateStageRows(const QString& node, const QList<TStageRowSource>& stages) {
  const int period = NewStagePeriod();
  for (const TStageRowSource& stage : stages)
    ExecProjectSQLEx(
        QStringLiteral("Insert Into MeterageB (IsDef,Parent,JieG,DataID,Level,SonCount,SonAll,IsType,Adderss,DateB,DateE,"
                       "Period,IsEnd,OrderIndex,HTGUID,GCGUID,XMGUID,AttribGUID,ParentSID) "
                       "SELECT 0,'','',0,0,0,0,1,:name,:dateB,:dateE,:period,0,:order,:node,A.GCGUID,A.GUIDA,:stage,0 "
                       "FROM MeterageA A LEFT JOIN MeterageAttr B ON B.HTGUID=A.HTGUID AND B.GUIDA=:stage "
                       "WHERE B.ISDEL=0 AND A.ProID=1 AND A.IsDel=0 AND A.HTGUID=:node"),
        {{QStringLiteral("name"), stage.name},
         {QStringLiteral("dateB"), stage.dateB},
         {QStringLiteral("dateE"), stage.dateE},
         {QStringLiteral("period"), period},
         {QStringLiteral("order"), NextOrderIndex()},
         {QStringLiteral("node"), node},
         {QStringLiteral("stage"), stage.guid}});
}

void DeleteStageData(const QString& stage, const QString& jgkBatch, const QString& excelBatch) {
  // Either batch may be blank for a stage without such an import; DropImportBatches passes over
  // it.
  DropImportBatches(true, {jgkBatch, excelBatch});
  const db::Params p{{QStringLiteral("p"), stage}};
  // Unlike PropagateStage this has no condition on Level, so the detail lines of the stage go with
  // its stage rows.
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET ISDEL=-1 WHERE IFNULL(ISDEL,0)=0 AND AttribGUID=:p"), p);
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageMXGCLE SET ISDEL=-1 WHERE GUIDB=:p"), p);
  ExecProjectSQLEx(QStringLiteral("UPDATE ContractFjList SET ISDEL=-1 WHERE GUIDF=:p"), p);
}

QString RenamedStageAnnex(const QString& fileName, const QString& oldName, const QString& stageName) {
  const QFileInfo info(fileName);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  QString base = fileName.left(fileName.size() - suffix.size());
  // The window named the annex with the stage's name in brackets at the end, blanks and all.
  const QString tail = QLatin1Char('[') + oldName + QLatin1Char(']');
  // Tried before splitting at blanks: with a stage called "Phase 1" the last word would be just
  // "1]", with no opening bracket to find.
  if (!oldName.isEmpty() && base.endsWith(tail))
    return base.left(base.size() - tail.size()) + QLatin1Char('[') + stageName + QLatin1Char(']') + suffix;
  QStringList words = base.split(QLatin1Char(' '));
  // Splitting always yields at least one word, so last() is valid even for an empty name. With the
  // new name B, "plan x[old]y.pdf" becomes "plan x[B]y.pdf"; a last word without a bracket pair
  // leaves the file name unchanged.
  QString& last = words.last();
  const int open = last.indexOf(QLatin1Char('['));
  const int close = last.lastIndexOf(QLatin1Char(']'));
  if (open >= 0 && close > open) last = last.left(open + 1) + stageName + last.mid(close);
  return words.join(QLatin1Char(' ')) + suffix;
}

void PropagateStage(const QString& stage, const QString& name, const QString& dateB, const QString& dateE) {
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET Adderss=:Name,DateB=:DateB,DateE=:DateE "
                                  "WHERE ISDEL=0 AND Level=0 And AttribGUID=:AttribGUID"),
                   {{QStringLiteral("Name"), name},
                    {QStringLiteral("DateB"), dateB},
                    {QStringLiteral("DateE"), dateE},
                    {QStringLiteral("AttribGUID"), stage}});
  // The stage row still holds the name the annexes were given: the list is written after this.
  const QString oldName = dmData()
                              .ConJS.ScalarValue(QStringLiteral("SELECT IFNULL(Name,'') FROM MeterageAttr WHERE GUIDA=:stage"),
                                                 {{QStringLiteral("stage"), stage}})
                              .toString();
  db::Query annexes(&dmData().ConJS);
  annexes.SetSQL(QStringLiteral("SELECT SID,FJName FROM ContractFjList WHERE GUIDF=:stage AND ISDEL=0"));
  annexes.SetParam(QStringLiteral("stage"), stage);
  annexes.Open();
  for (annexes.First(); !annexes.Eof(); annexes.Next())
    ExecProjectSQLEx(QStringLiteral("UPDATE ContractFjList SET FJName=:name WHERE SID=:sid"),
                     {{QStringLiteral("name"), RenamedStageAnnex(Text(annexes, "FJName"), oldName, name)},
                      {QStringLiteral("sid"), annexes.FieldByName(QStringLiteral("SID")).Value()}});
}

void SaveStageList(db::DataSet& list, const QString& node, const QString& remark, bool remarkChanged,
                   QStringList& stages) {
  const QString filter = list.Filter();
  const bool filtered = list.Filtered();
  db::ControlsDisabled locked(list);
  // With the filter on, the walk would miss the rows marked deleted.
  list.SetFiltered(false);
  // Puts the filter back on an exception as well. Declared after locked, it is destroyed first,
  // while the controls are still disabled.
  struct Restore {
    db::DataSet& list;
    QString filter;
    bool filtered;
    ~Restore() {
      list.SetFilter(filter);
      list.SetFiltered(filtered);
    }
  } restore{list, filter, filtered};

  ResetOrderIndex();
  stages.clear();
  QList<TStageRowSource> created;
  std::vector<db::Bookmark> dropped;  // added and deleted again: never written
  for (list.First(); !list.Eof(); list.Next()) {
    const bool live = list.FieldByName(QStringLiteral("ISDEL")).AsInteger() == 0;
    const TStageRowSource stage{Text(list, "GUIDA"), Text(list, "Name"), Text(list, "DateB"), Text(list, "DateE")};
    // A continue inside this switch goes on with the next row of the list, so deleted stages never
    // reach the stages line below it.
    switch (list.CurrentStatus()) {
      case db::UpdateStatus::Inserted:
        if (!live) {
          dropped.push_back(list.GetBookmark());
          continue;
        }
        created << stage;
        break;
      case db::UpdateStatus::Modified:
        if (!live) {
          DeleteStageData(stage.guid, Text(list, "GUIDB"), Text(list, "GUIDC"));
          continue;
        }
        PropagateStage(stage.guid, stage.name, stage.dateB, stage.dateE);
        break;
      default:
        if (!live) continue;
        break;
    }
    stages << stage.guid + QLatin1Char('=') + stage.name;
  }
  // Removed after the walk so as not to disturb its position, and before ApplyUpdates so that they
  // are not inserted.
  for (db::Bookmark row : dropped)
    if (list.GotoBookmark(row)) list.Delete();
  // Editing gives untouched rows the Modified status, so this has to follow the walk; otherwise
  // PropagateStage would run for stages nobody changed.
  if (remarkChanged)
    for (list.First(); !list.Eof(); list.Next()) {
      list.Edit();
      list.FieldByName(QStringLiteral("REMARK")).SetAsString(remark);
      list.Post();
    }
  list.ApplyUpdates();
  CreateStageRows(node, created);
}

}  // namespace measure
