/*
 * Writes imported quantities, items and tree nodes into the measurement tables of the project. The
 * two bill imports follow one path: old rows are marked deleted, RelationDEL follows, new items
 * are applied, OrderIndex is filled from SID and CreateMissingStageRows pairs the items with
 * stages. That last step reads MeterageA by SQL, so it has to come after ApplyUpdates.
 * LoadCJZorGCFXData writes to stage rows that exist already and leaves the items alone.
 */
#include "app/measure/uMeterageImports.h"

#include "app/contract/uCJZBillFile.h"
#include "app/measure/uMeterageQuantityRows.h"
#include "app/measure/uMeterageStages.h"
#include "app/measure/uMeterageSums.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uMeterageCascade.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

#include <QHash>

namespace measure {

namespace {

// A field absent from the data set gives an empty text, so a match list without, say, a Unit
// column still loads.
QString Text(const db::DataSet& ds, const char* field) {
  const db::Field* f = ds.FindField(QLatin1String(field));
  return f ? f->AsString() : QString();
}

// The result is false in every case, so a caller can end with it directly.
bool Report(const QString& routine, const QString& error) {
  WriteLog(routine, error);
  ShowMessageBox(routine + QStringLiteral("\n") + error, 3);
  return false;
}

// A live Level 0 row of MeterageB as read at the start of the load. In manual mode jss is kept
// current, since later matches test it; project is the row's GCGUID, under which a new line is
// filed.
struct TStageRowOf {
  qint64 sid = 0;
  QString jss, address, project;
};

// The quantity a stage takes from a match. The line written counts for the item's next match.
void FillDetailSum(const QString& item, const TStageRowOf& row, const db::DataSet& match, const QString& stage,
                   const QString& node, int mode, QHash<QString, int>& lines) {
  // Mode 1 keeps existing data: an item that had lines at the start, or got one from an earlier
  // match, takes nothing more. With matches of 5 and 7 for an empty item, the 5 stays.
  if (mode == 1 && lines.value(item) > 0) return;
  if (mode != 0 && mode != 1) return;
  const QString gcl = Text(match, "GCL");
  // Mode 0 clears the item's lines for each match, including the line an earlier match of this run
  // wrote. Matches of 5 and 7 therefore leave one line of 7, not 12.
  if (mode == 0) {
    db::Query used(&dmData().ConJS);
    used.SetSQL(QStringLiteral("SELECT SID,GUIDD FROM MeterageB WHERE IsDel=0 AND Level=1 AND XMGUID=:item AND AttribGUID=:stage"));
    used.SetParam(QStringLiteral("item"), item);
    used.SetParam(QStringLiteral("stage"), stage);
    used.Open();
    // The source rows are released before the UPDATE below, because the SELECT finds lines by
    // IsDel=0 and would return none afterwards.
    for (used.First(); !used.Eof(); used.Next()) {
      const QString source = used.FieldByName(QStringLiteral("GUIDD")).AsString();
      if (!source.isEmpty()) ReleaseQuantityRow(source);
    }
    // Level=1 spares the stage row, which has to stay live as parent of the new line.
    ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET ISDEL=-1 WHERE IsDel=0 AND Level=1 AND XMGUID=:item AND AttribGUID=:stage"),
                     {{QStringLiteral("item"), item}, {QStringLiteral("stage"), stage}});
  }
  // The stage row takes the quantity but no formula; the text goes into JSS of the new line.
  ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JieG=:g,JSS='' WHERE SID=:s"),
                   {{QStringLiteral("g"), gcl}, {QStringLiteral("s"), row.sid}});
  // Text that is no number converts to 0, so JieG gets the rounded text of 0 while JSS keeps the
  // text as it came.
  QString rounded;
  RoundTextByFormat1(rounded, RoundByFormat1(gcl.trimmed().toDouble()));
  // ParentSID hangs the line under the stage row; GCGUID and JieD also come from that row, not
  // from the match.
  ExecProjectSQLEx(QStringLiteral("INSERT INTO MeterageB (ParentSID,AttribGUID,Level,IsType,OrderIndex,HTGUID,GCGUID,XMGUID,Code,Name,"
                                  "Units,JieD,JieG,JSS,Period,IsDel) VALUES (:parent,:stage,1,0,:order,:node,:project,:item,:code,"
                                  ":name,:unit,:jied,:jieg,:jss,0,0)"),
                   {{QStringLiteral("parent"), row.sid},
                    {QStringLiteral("stage"), stage},
                    {QStringLiteral("order"), NextOrderIndex()},
                    {QStringLiteral("node"), node},
                    {QStringLiteral("project"), row.project},
                    {QStringLiteral("item"), item},
                    {QStringLiteral("code"), Text(match, "Code")},
                    {QStringLiteral("name"), Text(match, "Name")},
                    {QStringLiteral("unit"), Text(match, "Unit")},
                    {QStringLiteral("jied"), row.address},
                    {QStringLiteral("jieg"), rounded},
                    {QStringLiteral("jss"), gcl}});
  // Set to 1, not raised: in mode 0 the lines counted before have just been deleted, and in mode 1
  // there were none.
  lines[item] = 1;
}

}  // namespace

// The stage's live rows are read into two hashes first, so finding an item's stage row needs no
// query per match. The order of the matches counts where several name one item: under mode 0 the
// last one wins, under mode 1 the first that leaves the item filled.
bool LoadCJZorGCFXData(db::DataSet& rows, const QString& stage, int mode, const QString& node) {
  const QString routine = QStringLiteral("TfmMeterage.LoadCJZorGCFXData");
  TfmShowProgress* progress = ShowProgressForm();
  progress->InitShow(rows.RecordCount(), QStringLiteral("数据处理中"));
  // Closes the progress window on every way out. On a failure that is after Report has shown its
  // message, because the destructor runs when the function is left.
  struct Close {
    TfmShowProgress* p;
    ~Close() { p->close(); }
  } close{progress};
  QString error;
  const bool done = RunInProjectTransaction(
      routine,
      [&] {
        const int inputMode = ReadInputMode();
        // The stage's live rows once: its stage rows by item, and how many lines each item has.
        QHash<QString, TStageRowOf> stageRows;
        QHash<QString, int> lines;
        db::Query live(&dmData().ConJS);
        live.SetSQL(QStringLiteral("SELECT SID,Level,XMGUID,JSS,Adderss,GCGUID FROM MeterageB WHERE IsDel=0 AND AttribGUID=:stage"));
        live.SetParam(QStringLiteral("stage"), stage);
        live.Open();
        for (live.First(); !live.Eof(); live.Next()) {
          const QString item = Text(live, "XMGUID");
          // A live row of any other level counts as a line. insert replaces an entry, so of two
          // stage rows for one item the one read last is used.
          if (live.FieldByName(QStringLiteral("Level")).AsInteger() == 0)
            stageRows.insert(item, {live.FieldByName(QStringLiteral("SID")).AsInteger(), Text(live, "JSS"), Text(live, "Adderss"),
                                    Text(live, "GCGUID")});
          else
            lines[item] += 1;
        }
        ResetOrderIndex();
        for (rows.First(); !rows.Eof(); rows.Next()) {
          progress->Run(1);
          QString item = Text(rows, "Child");
          // Parent serves only where Child is empty: with Child A2 and Parent A the quantity goes
          // to A2.
          if (item.isEmpty()) item = Text(rows, "Parent");
          // Several matches may name one item: each sees what the ones before it wrote.
          const auto row = stageRows.find(item);
          if (row == stageRows.end()) continue;
          if (inputMode == kManual) {
            // In manual mode a non-empty JSS marks the stage row as filled. Mode 0 skips this test
            // and overwrites.
            if (mode != 0 && !row->jss.isEmpty()) continue;
            const QString gcl = Text(rows, "GCL");
            QString rounded;
            RoundTextByFormat1(rounded, RoundByFormat1(gcl.trimmed().toDouble()));
            ExecProjectSQLEx(QStringLiteral("UPDATE MeterageB SET JieG=:g,JSS=:jss WHERE SID=:s"),
                             {{QStringLiteral("g"), rounded}, {QStringLiteral("jss"), gcl}, {QStringLiteral("s"), row->sid}});
            // Keeps the hash in step with the table: with mode 1 and matches of 5 and 7 for an
            // empty row, the second finds JSS 5 and is passed over. An empty GCL leaves the row
            // open to the next match.
            row->jss = gcl;
          } else {
            FillDetailSum(item, *row, rows, stage, node, mode, lines);
          }
        }
      },
      error);
  if (!done) return Report(routine, error);
  // Reached only when the transaction succeeded, so a failed import does not mark the project as
  // changed.
  ProjectModified = 1;
  return true;
}

// One INSERT from a SELECT pairs items with stages, and NOT EXISTS leaves out pairs that have a
// live Level 0 row: 3 items, 2 stages and 1 existing row give 5 new rows. An empty unit switches
// the GCGUID filter off. An ISDEL of NULL counts as live for a stage, but not for an item.
void CreateMissingStageRows(const QString& node, const QString& unit, int period, int orderIndex) {
  ExecProjectSQLEx(
      QStringLiteral("INSERT INTO MeterageB (IsDef,Parent,JieG,DataID,Level,SonCount,SonAll,IsType,Adderss,DateB,DateE,Period,IsEnd,"
                     "OrderIndex,HTGUID,GCGUID,XMGUID,AttribGUID,ParentSID) "
                     "SELECT 0,'','',0,0,0,0,1,S.Name,S.DateB,S.DateE,:period,0,:order,:node,A.GCGUID,A.GUIDA,S.GUIDA,0 "
                     "FROM MeterageA A JOIN MeterageAttr S ON S.HTGUID=A.HTGUID AND IFNULL(S.ISDEL,0)=0 "
                     "WHERE A.HTGUID=:node AND A.IsDel=0 AND A.ProID=1 AND (:unit='' OR A.GCGUID=:unit) "
                     "AND NOT EXISTS (SELECT 1 FROM MeterageB B WHERE B.XMGUID=A.GUIDA AND B.AttribGUID=S.GUIDA "
                     "AND B.Level=0 AND B.IsDel=0)"),
      {{QStringLiteral("period"), period},
       {QStringLiteral("order"), orderIndex},
       {QStringLiteral("node"), node},
       {QStringLiteral("unit"), unit}});
}

// The new items are built in a MeterageA data set opened without rows, which supplies just the
// columns, and are written by one ApplyUpdates. Descriptive fields come from the sheet by name;
// keys, flags and quantities are set separately.
bool ReplaceSheetItems(const db::DataSet& rows, int qdType, const QString& node, const QString& unit) {
  const QString routine = QStringLiteral("TfmMeterage.BarBtnImportExcelClick");
  QString error;
  const bool done = RunInProjectTransaction(
      routine,
      [&] {
        // Has to run before the new rows are applied, since they meet the same condition. Items of
        // the unit with another QDType stay.
        ExecProjectSQLEx(QStringLiteral("UPDATE MeterageA Set Isdel=-1 Where Isdel=0 And QDType=:QDType And GCGUID=:GCGUID"),
                         {{QStringLiteral("QDType"), qdType}, {QStringLiteral("GCGUID"), unit}});
        RelationDEL();
        db::Query items(&dmData().ConJS);
        items.SetSQL(QStringLiteral("SELECT * FROM MeterageA Where 1=2"));
        items.Open();
        // The copy loop passes over read-only fields, so a SID column in the sheet never reaches a
        // new row.
        items.FieldByName(QStringLiteral("SID")).SetReadOnly(true);
        // Fields the copy loop leaves alone even when the sheet has a column for them. All but
        // SumGCL get their value further down.
        const QStringList set = {QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QStringLiteral("GCGUID"), QStringLiteral("GUIDC"),
                                 QStringLiteral("HTGUID"), QStringLiteral("PROID"), QStringLiteral("COLORID"), QStringLiteral("IsExpanded"),
                                 QStringLiteral("QDType"), QStringLiteral("YSGCL"), QStringLiteral("QBGCL"), QStringLiteral("GCL"),
                                 QStringLiteral("SumGCL"), QStringLiteral("OrderIndex"), QStringLiteral("IsDel")};
        const auto isSet = [&](const QString& name) {
          // Case is ignored because spellings differ: the list has PROID where the statements have
          // ProID.
          for (const QString& s : set)
            if (s.compare(name, Qt::CaseInsensitive) == 0) return true;
          return false;
        };
        // A quantity that is empty or not wholly a number becomes 0: 12.5 stays 12.5, but 12.5m
        // gives 0.
        const auto number = [](const QString& text) {
          bool ok = false;
          const double value = text.trimmed().toDouble(&ok);
          return ok ? value : 0.0;
        };
        for (int r = 0; r < rows.RecordCount(); ++r) {
          items.Append();
          for (int f = 0; f < items.FieldCount(); ++f) {
            db::Field& field = items.Fields(f);
            if (field.ReadOnly() || isSet(field.FieldName())) continue;
            const int from = rows.FieldIndex(field.FieldName());
            if (from < 0) continue;
            const QVariant value = rows.RowValue(r, from);
            // A Boolean field becomes false whatever the cell holds; for other types a null cell
            // leaves the field unset.
            if (field.DataType() == db::FieldType::Boolean)
              field.SetAsBoolean(false);
            else if (!value.isNull())
              field.SetAsString(db::ValueToText(value));
          }
          const auto put = [&](const char* name, const QVariant& value) { items.FieldByName(QLatin1String(name)).SetValue(value); };
          const auto source = [&](const char* name) {
            const int from = rows.FieldIndex(QLatin1String(name));
            return from < 0 ? QString() : db::ValueToText(rows.RowValue(r, from));
          };
          put("GUIDA", NewGUIDString());
          put("GUIDB", unit);
          put("GCGUID", unit);
          put("GUIDC", NewGUIDString());
          put("HTGUID", node);
          put("PROID", 1);
          put("COLORID", 1);
          put("IsExpanded", 1);
          put("QDType", qdType);
          put("YSGCL", number(source("YSGCL")));
          put("QBGCL", number(source("QBGCL")));
          put("GCL", 0);
          // 0 stands for not numbered yet: the row's SID is not available until it is stored.
          put("OrderIndex", 0);
          put("IsDel", 0);
          items.Post();
        }
        items.ApplyUpdates();
        // A row stored with SID 57 gets OrderIndex 57. The statement covers every row of the table
        // that still has 0, not just the new ones.
        ExecProjectSQL(QStringLiteral("UPDATE MeterageA SET OrderIndex=SID WHERE OrderIndex=0"));
        // max over no rows is NULL, so the period falls back to 1.
        const int period = dmData().ConJS.ScalarValue(QStringLiteral("Select IFNULL(max(Period),1) as AID from MeterageAttr WHERE GUIDE=''")).toInt();
        ResetOrderIndex();
        CreateMissingStageRows(node, unit, period, NextOrderIndex());
      },
      error);
  if (!done) return Report(routine, error);
  ProjectModified = 1;
  return true;
}

// The last 8 characters of a DataID are the child number, the rest is the parent's DataID:
// 0000000100000003 is child 3 of 00000001, whose SonCount is raised to at least 3 and never
// lowered. The first pass collects, the second writes, so a child may stand before its parent.
void RaiseTreeSonCounts(db::DataSet& tree) {
  QHash<QString, int> highest;  // DataID -> the highest child number below it
  for (int r = 0; r < tree.RecordCount(); ++r) {
    const QString dataID = db::ValueToText(tree.RowValue(r, tree.FieldIndex(QStringLiteral("DataID"))));
    // An ID of 8 characters or fewer has no parent part to count for.
    if (dataID.size() <= 8) continue;
    const QString parent = dataID.left(dataID.size() - 8);
    highest[parent] = std::max(highest.value(parent), dataID.right(8).toInt());
  }
  const int dataField = tree.FieldIndex(QStringLiteral("DataID"));
  const int sonField = tree.FieldIndex(QStringLiteral("SonCount"));
  for (int r = 0; r < tree.RecordCount(); ++r) {
    const int used = highest.value(db::ValueToText(tree.RowValue(r, dataField)));
    if (used <= tree.RowValue(r, sonField).toInt()) continue;
    // SetRecNo counts rows from 1, RowValue from 0.
    tree.SetRecNo(r + 1);
    tree.Edit();
    tree.Fields(sonField).SetValue(used);
    tree.Post();
  }
}

// Old and new tree nodes share one data set: the nodes found are marked deleted, the reader gets
// the same set to fill, and one ApplyUpdates writes both.
bool ImportProjectBill(TCJZBillFiles& files, int kind, const QString& node, db::DataSet* annexes, bool& cancelled) {
  const QString routine = QStringLiteral("TfmMeterage.BarBtnImportCJZClick");
  cancelled = false;
  db::Query tree(&dmData().ConJS), bill(&dmData().ConJS);
  tree.SetSQL(QStringLiteral("SELECT * FROM MeterageChildTree WHERE IsDEL=0 AND HTGUID=:node"));
  tree.SetParam(QStringLiteral("node"), node);
  bill.SetSQL(QStringLiteral("SELECT * FROM MeterageA WHERE 1=2"));
  QString error;
  bool read = false;
  TfmShowProgress* progress = ShowProgressForm();
  struct Close {
    TfmShowProgress* p;
    ~Close() { p->close(); }
  } close{progress};
  const bool done = RunInProjectTransaction(
      routine,
      [&] {
        tree.Open();
        bill.Open();
        for (db::Query* q : {&tree, &bill}) q->FieldByName(QStringLiteral("SID")).SetReadOnly(true);
        // Taken before the reader runs, so it counts old nodes only; the RelationDEL step depends
        // on that.
        const int before = tree.RecordCount();
        progress->InitShow(before, QStringLiteral("数据处理中"));
        for (tree.First(); !tree.Eof(); tree.Next()) {
          tree.Edit();
          tree.FieldByName(QStringLiteral("ISDEL")).SetValue(-1);
          tree.Post();
          progress->Run(1);
        }
        read = files.ImportBillFile(tree, bill, kind, node, annexes);
        // The exception makes the transaction roll back. read is still false afterwards, which
        // tells this case from a failure that has to be shown.
        if (!read) throw std::runtime_error("cancelled");
        progress->InitShow(tree.RecordCount() + bill.RecordCount() + 70, QStringLiteral("数据处理中"));
        // Comes before ApplyUpdates so that the raised counts are stored with the nodes. Nodes
        // marked deleted are counted too.
        RaiseTreeSonCounts(tree);
        for (tree.First(); !tree.Eof(); tree.Next()) {
          // The old nodes are still in the set and keep their values.
          if (tree.FieldByName(QStringLiteral("ISDEL")).AsInteger() != 0) continue;
          tree.Edit();
          tree.FieldByName(QStringLiteral("HTGUID")).SetValue(node);
          tree.FieldByName(QStringLiteral("GUIDB")).SetValue(node);
          tree.Post();
          progress->Run(1);
        }
        tree.ApplyUpdates();
        // Follows ApplyUpdates, which brings the deletion marks into the table.
        if (before > 0) RelationDEL();
        for (bill.First(); !bill.Eof(); bill.Next()) {
          bill.Edit();
          bill.FieldByName(QStringLiteral("GCGUID")).SetValue(bill.FieldByName(QStringLiteral("GUIDB")).Value());
          bill.FieldByName(QStringLiteral("HTGUID")).SetValue(node);
          bill.FieldByName(QStringLiteral("IsExpanded")).SetValue(1);
          // In SQL, NULL=0 is not true: an item left with NULL would miss the OrderIndex update
          // below and, for IsDel, the test in CreateMissingStageRows.
          if (bill.FieldByName(QStringLiteral("OrderIndex")).IsNull()) bill.FieldByName(QStringLiteral("OrderIndex")).SetValue(0);
          if (bill.FieldByName(QStringLiteral("IsDel")).IsNull()) bill.FieldByName(QStringLiteral("IsDel")).SetValue(0);
          bill.Post();
          progress->Run(1);
        }
        const int period = dmData().ConJS.ScalarValue(QStringLiteral("Select IFNULL(max(Period),1) as AID from MeterageAttr")).toInt();
        bill.ApplyUpdates();
        ExecProjectSQL(QStringLiteral("UPDATE MeterageA SET OrderIndex=SID WHERE OrderIndex=0"));
        ResetOrderIndex();
        // The stage rows made here share the largest OrderIndex in use, or 0 when the table is
        // empty.
        const int order = dmData().ConJS.ScalarValue(QStringLiteral("Select IFNULL(MAX(OrderIndex),0) from MeterageB")).toInt();
        CreateMissingStageRows(node, QString(), period, order);
        progress->Run(QStringLiteral("提交数据……"), 1);
      },
      error);
  // read is also false when opening the tables or the reader itself threw; that ends as cancelled
  // too, without a message.
  if (!done && !read) {
    cancelled = true;
    return false;
  }
  if (!done) return Report(routine, error);
  ProjectModified = 1;
  return true;
}

}  // namespace measure
