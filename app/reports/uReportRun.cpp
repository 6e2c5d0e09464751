/*
 * Checks the selections for a report run, prepares the entries and hands them to the preview or to
 * the report library. ReportDoPrint is the entry: module 1 runs there, the other modules go on to
 * the batch path for ticked reports or the single path for the focused one. Both paths check and
 * prepare, load the library, set NextReportIndex to 0 and then start the output. The steps share
 * the run list, the current report, the scope key and the query cache in ReportCentre(), so a
 * check that sets the scope has to come before the cache is built from it.
 */
#include "app/reports/uReportRun.h"

#include "app/reports/uReportCallbacks.h"
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportDataTools.h"
#include "app/reports/uReportJdzf.h"
#include "app/reports/uReportJgjs.h"
#include "app/reports/uReportJlgl.h"
#include "app/reports/uReportLibrary.h"
#include "app/reports/uReportPanels.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/PrintJob.h"

#include <QCoreApplication>

namespace {

constexpr int kWarning = 4;
constexpr int kInformation = 1;
constexpr int kError = 3;

// The result is false whatever the message, so a check can show its text and fail in one return.
bool Refuse(const QString& text, int kind) {
  ShowMessageBox(text, kind);
  return false;
}

QString Text(const db::DataSet& rows, const char* field) { return rows.FieldByName(QString::fromLatin1(field)).AsString(); }
int Number(const db::DataSet& rows, const char* field) { return int(rows.FieldByName(QString::fromLatin1(field)).AsInteger()); }

// Rows with an empty GUIDB are headings of the list and not reports; an empty list has no current
// row and gives false too.
bool FocusedIsReport(const db::DataSet& rows) { return rows.RecNo() >= 1 && !Text(rows, "GUIDB").isEmpty(); }

// Each ticked report row (GUIDB not empty, IsSel 1) in list order; the list's filter and focus are
// restored. visit returns false to stop; the result is false when it did.
bool ForEachTicked(db::DataSet& rows, const std::function<bool()>& visit, bool* any = nullptr) {
  // Filter, filter state and position are saved before the new filter goes on, since setting it
  // can move the cursor.
  const QString filter = rows.Filter();
  const bool filtered = rows.Filtered();
  const db::Bookmark at = rows.GetBookmark();
  db::ControlsDisabled off(rows);
  rows.SetFilter(QStringLiteral(" GUIDB<>'' And IsSel=1"));
  rows.SetFiltered(true);
  // Set before the loop, so the caller learns whether there are ticked rows even when visit stops
  // at the first.
  if (any) *any = rows.RecordCount() > 0;
  bool result = true;
  // visit has to leave the list on the row it was given, as Next goes on from there.
  for (rows.First(); !rows.Eof() && result; rows.Next()) result = visit();
  rows.SetFilter(filter);
  rows.SetFiltered(filtered);
  // The bookmark comes after the filter is put back: the focused row may be unticked or a heading,
  // which the run's filter hides.
  rows.GotoBookmark(at);
  return result;
}

bool HasTicked(db::DataSet& rows) {
  bool any = false;
  // The callback stops at once, since the answer is in any and not in the result.
  ForEachTicked(rows, [] { return false; }, &any);
  return any;
}

// The chosen contract of a page: messages for an empty box and for an entry without key.
bool ChooseContract(TReportCentre& c, int module, const QString& emptyText, TReportRunHost* focus,
                    const QString& comboName) {
  const TEntryCombo<TRptHTInfo>& combo = c.ContractCombos[size_t(module - 1)];
  // An empty box and a box without a choice get the caller's text; a chosen entry without a key
  // gets the text for an invalid contract below.
  if (combo.Items.isEmpty() || combo.Index < 0) {
    // Batch checks pass no host, so the focus moves in a single run.
    if (focus) focus->FocusSelection(comboName);
    return Refuse(emptyText, kWarning);
  }
  const TRptHTInfo* contract = combo.Selected();
  if (!contract || contract->GUIDA.isEmpty()) return Refuse(QStringLiteral("当前合同无效，请重新选择！"), kInformation);
  // The check also sets the scope: ReportOperation_Bacth later builds the query cache from this
  // key.
  c.ScopeKey = contract->GUIDA;
  return true;
}

// The level a progress-payment report of kind 2 or 4 needs selected in the unit-project tree.
int RequiredUnitLevel(const db::DataSet& rows) {
  // Level 1, 2 and 3 are the depths of the unit-project tree. Kind 2 with ProgramIndex 16 needs
  // level 1; kind 2 with ProgramIndex 3 and neither of the named keys needs level 3.
  const int kind = Number(rows, "Level");
  const int program = Number(rows, "ProgramIndex");
  const QString key = Text(rows, "ReportIniKeyNode");
  if (kind == 2) {
    if ((program >= 15 && program <= 18) || key == u"进度支付_合同内工程项目费用汇总") return 1;
    if (key == u"进度支付_合同内单项工程费用汇总") return 2;
    return 3;
  }
  // Reached for kind 4, as the caller asks for kinds 2 and 4: here ProgramIndex 4 means level 1, a
  // number that has no such meaning for kind 2.
  if (program == 4 || key == u"进度支付_人工费调差_工程项目费用汇总") return 1;
  if (key == u"进度支付_人工费调差_单项工程费用汇总") return 2;
  return 3;
}

// A closed tree counts as empty, and its record count is not asked for.
bool HasRows(db::Query& tree) { return tree.Active() && tree.RecordCount() > 0; }

// The per-report rows of the progress-payment check, on the row the list stands on.
bool CheckJDZFReport(TReportCentre& c, db::DataSet& rows, bool all) {
  const int kind = Number(rows, "Level");
  const QString name = Text(rows, "ReportName");
  // Kinds 1 to 6 are reports of one period; other kinds pass without one.
  if (kind >= 1 && kind <= 6 && c.PeriodCombo.Index < 0)
    return Refuse(QStringLiteral("请选择进度分期！"), kWarning);
  db::Query& units = c.UnitTree[0];
  db::Query& materials = c.MaterialTree[0];
  // The trees' filters and focus come back: the preparation resolves the focused node itself.
  TKeptView keepUnits(units), keepMaterials(materials);
  // The empty tree is refused before the ticks are looked at, so the message names the cause and
  // does not ask for a tick that cannot be set.
  if (kind == 2 && !HasRows(units))
    return Refuse(QStringLiteral("【子项工程】为空，无法生成【合同内】的报表！"), kWarning);
  if (kind == 4 && !HasRows(units))
    return Refuse(QStringLiteral("【子项工程】为空，无法生成【人工费调差】的报表！"), kWarning);
  // In a full run this needs a ticked row of the level. In a single run it moves the tree to a
  // fitting row, which the kept views above undo on return.
  if ((kind == 2 || kind == 4) && !HasCheckedAtLevel(units, RequiredUnitLevel(rows), all))
    return Refuse(QStringLiteral("要生成【") + name + QStringLiteral("】报表，必须选择一项【子项工程】！"), kWarning);
  if (kind == 5 && !HasRows(materials))
    return Refuse(QStringLiteral("【材料分类】为空，无法生成【材料费调差】的报表！"), kWarning);
  // The report with ProgramIndex 4 of this kind needs no ticked class, just a tree with rows; the
  // others need a class without children.
  if (kind == 5 && Number(rows, "ProgramIndex") != 4 && !HasCheckedLeaf(materials, all))
    return Refuse(QStringLiteral("要生成【") + name + QStringLiteral("】报表，必须选择一项【材料分类】！"), kWarning);
  return true;
}

// The measurement page's contract, classification and, for a classification with details, the
// detail: the key of the one chosen last, or empty after the message of the first that is missing.
// focus: a single run's window, whose box at fault takes the focus.
QString ChooseMeasurementScope(TReportCentre& c, TReportRunHost* focus, const QString& noContract) {
  // Also sets ScopeKey to the contract; the batch check replaces it by the key returned from here.
  if (!ChooseContract(c, 3, noContract, focus, QStringLiteral("CbbSelFWHT_JLGL"))) return {};
  if (c.ClassCombo.Items.isEmpty() || c.ClassCombo.Index < 0) {
    if (focus) focus->FocusSelection(QStringLiteral("CbbGCLGL_JLGL"));
    Refuse(QStringLiteral("请选择工程量管理分类！"), kWarning);
    return {};
  }
  const TJLGL_GCLManage* cls = c.ClassCombo.Selected();
  // A ProType of 0 or less marks an entry that is no classification, so it is refused like one
  // without a key.
  if (!cls || cls->GUIDA.isEmpty() || cls->ProType <= 0) {
    Refuse(QStringLiteral("当前工程量管理分类无效，请重新选择！"), kInformation);
    return {};
  }
  // ProType 3 and 4 are divided into details and need one chosen as well. With any other type the
  // classification's own key is the scope.
  if (cls->ProType != 3 && cls->ProType != 4) return cls->GUIDA;
  if (c.DetailClassCombo.Items.isEmpty() || c.DetailClassCombo.Index < 0) {
    if (focus) focus->FocusSelection(QStringLiteral("CbbGCLGL_MX_JLGL"));
    Refuse(QStringLiteral("请选择工程量管理详细分类！"), kWarning);
    return {};
  }
  const TJLGL_GCLManage* detail = c.DetailClassCombo.Selected();
  if (!detail || detail->GUIDA.isEmpty()) {
    Refuse(QStringLiteral("当前工程量管理详细分类无效，请重新选择！"), kInformation);
    return {};
  }
  return detail->GUIDA;
}

// Operation 2 prints, 3 writes Excel and 4 writes PDF. Operation 1, the preview, is handled by the
// callers and does not come here; next is the callback through which the library asks for the next
// report.
void CallLibrary(TReportLibraryScope& library, int operation, TNewReport next) {
  TReportAppHandle handle = ReportApplicationHandle();
  int32_t result = 0;
  if (operation == 2) {
    result = library->PrintReport(&handle, &ReportGetExpressValue, nullptr, &ReportBeforePrint, next, 0);
  } else if (operation == 3) {
    // A project name is a name: a "/" in it must not make the proposed file a path.
    const QString name = PlainFileName(ProjectName);
    // The library receives a bare UTF-16 pointer into name, so name has to stay alive and
    // unchanged until the call returns.
    result = library->ExportExcel(&handle, &ReportGetExpressValue, nullptr, &ReportBeforePrint, next,
                                  reinterpret_cast<const char16_t*>(name.utf16()));
  } else if (operation == 4) {
    result = library->ExportPdf(&handle, &ReportGetExpressValue, nullptr, &ReportBeforePrint, next, 0);
  }
  // One place for the outcome of all three operations; result is still 0 when none of them was
  // called.
  ReportLibraryFailure(library, result);
}

// A report of the focused node reads its rows as they are now. The whole-scope queries an earlier
// full run left hold the rows of that run, which the module windows may have changed since; without
// them each entry runs its own statement.
void ForgetEarlierRunsCache(TReportCentre& c) { c.ClearQueryCache(); }

// The window on again when the run ends, however it ends.
struct RunEnabled {
  TReportRunHost& host;
  explicit RunEnabled(TReportRunHost& h) : host(h) { host.SetRunEnabled(false); }
  ~RunEnabled() { host.SetRunEnabled(true); }
  // A copy would enable the window when it ends, while the run is still going on.
  RunEnabled(const RunEnabled&) = delete;
  RunEnabled& operator=(const RunEnabled&) = delete;
};

}  // namespace

// ---- checks ----

bool CheckJDZFSelection(TReportRunHost& host, bool all) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(1);
  // A full run without ticks gets a message. A single run on a heading row ends silently, as there
  // is no report to speak of.
  if (all && !HasTicked(rows)) return Refuse(QStringLiteral("请选择报表！"), kWarning);
  if (!all && !FocusedIsReport(rows)) return false;
  if (!ChooseContract(*c, 1, QStringLiteral("请选择项目合同！"), nullptr, {})) return false;
  Q_UNUSED(host);
  if (!all) return CheckJDZFReport(*c, rows, false);
  // The first report that fails stops the walk, so the user sees one message and not one for each
  // ticked report.
  return ForEachTicked(rows, [&] {
    const bool ok = CheckJDZFReport(*c, rows, true);
    // Lets the window handle waiting events between two reports, so that a long list does not
    // freeze it.
    QCoreApplication::processEvents();
    return ok;
  });
}

bool CheckJGJSBatch(TReportRunHost&) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  if (!ChooseContract(*c, 2, QStringLiteral("请选择项目合同！"), nullptr, {})) return false;
  db::MemTable& rows = c->ReportList(2);
  if (!HasTicked(rows)) return Refuse(QStringLiteral("请选择报表！"), kWarning);
  return ForEachTicked(rows, [&] {
    const int kind = Number(rows, "Level");
    // Held anew for each report: the level check leaves its filter on the tree, and the next
    // report would otherwise count within it.
    TKeptView keepUnits(c->UnitTree[1]), keepMaterials(c->MaterialTree[1]);
    if ((kind == 9 || kind == 10) && !HasCheckedAtLevel(c->UnitTree[1], 3, true))
      return Refuse(QStringLiteral("要生成【结算清单】和【人工费调差】类型的报表，必须选择一项【子项工程】！"), kWarning);
    if (kind == 11 && !HasCheckedLeaf(c->MaterialTree[1], true))
      return Refuse(QStringLiteral("要生成【材料费调差】类型的报表，必须选择一项【材料分类】！"), kWarning);
    return true;
  });
}

bool CheckJGJSCurrent(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(2);
  if (!FocusedIsReport(rows)) return false;
  if (!ChooseContract(*c, 2, QStringLiteral("首先请选择需要打印的项目合同！"), &host, QStringLiteral("CbbSelFWHT_JGJS")))
    return false;
  // A single run asks less than the batch: for kinds 9 and 10 it is enough that the unit tree has
  // rows, ticked or not.
  const int kind = Number(rows, "Level");
  db::Query& materials = c->MaterialTree[1];
  // A material tree with a single row is refused just like an empty or closed one.
  if (kind == 11 && (!materials.Active() || materials.RecordCount() < 2))
    return Refuse(QStringLiteral("要生成【材料费调差】类型的报表，必须选择一项【材料分类】！"), kWarning);
  if ((kind == 9 || kind == 10) && !HasRows(c->UnitTree[1]))
    return Refuse(QStringLiteral("要生成【结算清单】和【人工费调差】类型的报表，必须有对应的单位工程！"), kWarning);
  return true;
}

bool CheckJLGLBatch(TReportRunHost&) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  if (!HasTicked(c->ReportList(3))) return Refuse(QStringLiteral("请选择报表！"), kWarning);
  const QString scope = ChooseMeasurementScope(*c, nullptr, QStringLiteral("请选择项目合同！"));
  if (scope.isEmpty()) return false;
  // Narrows the scope from the contract, set while choosing, to the classification or its detail,
  // because the cached statement of this page is made for that key.
  c->ScopeKey = scope;
  TKeptView keepUnits(c->UnitTree[2]);
  // Asked once for the whole batch and not per report, since the reports of this page share the
  // same condition.
  if (!HasCheckedAtLevel(c->UnitTree[2], 3, true))
    return Refuse(QStringLiteral("要生成【计量管理】类型的报表，必须选择一项【子项工程】！"), kWarning);
  return true;
}

bool CheckJLGLCurrent(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(3);
  if (!FocusedIsReport(rows)) return false;
  if (ChooseMeasurementScope(*c, &host, QStringLiteral("首先请选择需要打印的项目合同！")).isEmpty()) return false;
  // The unit project the report is about: the focused one, down to a unit project.
  db::Query& units = c->UnitTree[2];
  // Asks for kind 13 and a filled tree whether the focused row leads to a unit project. The call
  // keeps the tree's filter and focus.
  if (Number(rows, "Level") == 13 && HasRows(units) && FocusedUnitProjectGuid(units).isEmpty())
    return Refuse(QStringLiteral("要生成【计量管理】类型的报表，必须有对应的单位工程！"), kWarning);
  return true;
}

bool CheckPoolBatch(TReportRunHost&) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  if (!HasTicked(c->ReportList(4))) return Refuse(QStringLiteral("请选择报表！"), kWarning);
  if (c->PoolType < 0) return Refuse(QStringLiteral("请选择台账类型条件！"), kWarning);
  return true;
}

// ---- preparations ----

QString PoolStatement(TReportInfo& entry, int typeIndex, bool showSon) {
  // Stays empty for a type outside 0 to 3 and for a table the project does not have. For type 0
  // with sub-items, a contract with DataID 001 brings in rows whose Parent is 001 or 001002, but
  // not 002.
  QString statement;
  if (typeIndex == 0) {
    // The sub-items of every contract ledger: a row belongs to each contract whose DataID begins
    // its Parent.
    statement = showSon
                    ? QStringLiteral("Select * From ContractHT Where DataID IN (Select DataID From ContractHT Where "
                                     "TaiType=1 And IsDel>=0) UNION ALL  Select * From ContractHT AS S Where Exists "
                                     "(Select 1 From ContractHT AS H Where H.TaiType=1 And H.IsDel>=0 And S.Parent LIKE "
                                     "H.DataID||'%') And S.IsDel>=0  ORDER BY DataID,Parent ")
                    : QStringLiteral("Select * From ContractHT Where DataID IN (Select DataID From ContractHT Where "
                                     "TaiType=1 And IsDel>=0) And IsDel>=0 ORDER BY DataID");
  } else if (typeIndex >= 1 && typeIndex <= 3) {
    // The table comes from installation data that a project file carries: only a table of the
    // project, quoted, goes into the statement.
    db::Connection* connection = nullptr;
    // Opened for its connection, which is asked whether the table exists; no statement is run on
    // it.
    db::Query probe;
    if (PrepareQuery(&probe)) connection = probe.GetConnection();
    if (connection && !entry.ReportTable.isEmpty() && connection->TableExists(entry.ReportTable)) {
      // A table name cannot be bound as a parameter, so it is quoted as an identifier. Types 1 and
      // 2 then pick TaiType 2 and 3, while type 3 takes the table's undeleted rows of whatever
      // TaiType.
      const QString table = db::QuoteIdentifier(entry.ReportTable);
      if (typeIndex == 1)
        statement = QStringLiteral("Select * from %1 Where IsDel>=0 And TaiType=2 And IsDel>=0 Order By DataID,Parent").arg(table);
      else if (typeIndex == 2)
        statement = QStringLiteral("Select * from %1 Where IsDel>=0 And TaiType=3 And IsDel>=0 Order By DataID,Parent").arg(table);
      else
        statement = QStringLiteral("Select * from %1 Where IsDel>=0 Order By DataID,Parent").arg(table);
    }
  }
  // Written even when empty: the batch reuses one entry for its rows, and the statement of the row
  // before must not stay in it.
  entry.Statement = statement;
  return statement;
}

bool PreparePoolBatch(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(4);
  TReportInfo work;
  const QString filter = rows.Filter();
  const bool filtered = rows.Filtered();
  // The focus is kept by key because the list is sorted anew during the run.
  const QString focused = rows.RecNo() >= 1 ? Text(rows, "GUIDA") : QString();
  bool result = false;
  {
    db::ControlsDisabled off(rows);
    if (CheckPoolBatch(host)) {
      // Emptied after the check has passed, so a refused run leaves the earlier run list as it
      // was.
      c->RunList.clear();
      rows.SetFilter(QStringLiteral(" GUIDB<>'' And IsSel=1"));
      rows.SetFiltered(true);
      // Orders the run by Level, so reports of one kind follow each other whatever their place in
      // the list.
      rows.SetIndexFieldNames(QStringLiteral("Level"));
      for (rows.First(); !rows.Eof(); rows.Next()) {
        FillReportInfoFromRow(work, rows);
        const QString statement = PoolStatement(work, c->PoolType, c->PoolShowSon);
        // The list receives its own copy of work, which is why work can be filled again for the
        // next row.
        AddRunEntry(rows, QString(), &work, statement);
      }
      result = true;
    }
    // Sorting and filter are put back before the focus is looked up, as the focused row may be
    // hidden by the run's filter. The controls stay disabled until then, so the list does not
    // flicker.
    rows.SetIndexFieldNames(QString());
    rows.SetFilter(filter);
    rows.SetFiltered(filtered);
    if (!focused.isEmpty()) rows.Locate(QStringLiteral("GUIDA"), focused);
  }
  return result;
}

bool PreparePoolCurrent(TReportRunHost& host) {
  TReportCentre* c = ReportCentre();
  if (!c) return false;
  db::MemTable& rows = c->ReportList(4);
  if (!FocusedIsReport(rows)) return false;
  if (c->PoolType < 0) {
    host.FocusSelection(QStringLiteral("CbbPool_SelType"));
    return Refuse(QStringLiteral("请选择台账类型条件！"), kWarning);
  }
  // The statement goes straight into the current report, which ReportOperation_Less has just taken
  // from the focused row; the returned copy is not needed. Other kinds keep what their row gave
  // them.
  if (Number(rows, "Level") == kKindLedger) PoolStatement(*c->CurrentReport, c->PoolType, c->PoolShowSon);
  return true;
}

// ---- the run ----

void ReportDoPrint(TReportRunHost& host, int operation, bool all) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  if (c->CurrentModule != 1) {
    all ? ReportOperation_Bacth(host, operation) : ReportOperation_Less(host, operation);
    return;
  }
  // Declared before the library, so it is destroyed after it: the window comes back on once the
  // library has been let go, on an early return or an exception as well.
  RunEnabled enabled(host);
  TReportLibraryScope library;
  if (operation == 2 && !PrinterInstalled()) {
    ShowMessageBox(QStringLiteral("未检测到打印机！"), kError);
    return;
  }
  try {
    if (!all) ForgetEarlierRunsCache(*c);
    // The preparation runs before the library is loaded, so a refused selection costs no loading.
    if (!PrepareJDZFReports(host, all)) return;
    if (!library.LoadReportLibrary()) return;
    // The run starts at the first entry; a number left by an earlier run would skip entries of
    // this one.
    c->NextReportIndex = 0;
    if (operation == 1)
      ReportCenterShowReport();
    else
      CallLibrary(library, operation, &ReportNewReportBatch);
  } catch (const std::exception& error) {
    const QString text = QString::fromUtf8(error.what());
    WriteLog(QStringLiteral("组织报表失败！"), QStringLiteral("ReportDoPrint：") + text);
    ShowMessageBox(QStringLiteral("报表组织失败！\t") + text, kError);
  }
}

void ReportOperation_Bacth(TReportRunHost& host, int operation) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  bool noPrinter = false;
  QString checkError;
  {
    // Enabled again first, then the remembered outcome shown.
    struct Outcome {
      TReportRunHost& host;
      // References to the variables outside the block: what is written to them during the run is
      // what the destructor reads at its end.
      bool& noPrinter;
      QString& checkError;
      ~Outcome() {
        host.SetRunEnabled(true);
        if (noPrinter) ShowMessageBox(QStringLiteral("未检测到打印机！"), kError);
        if (!checkError.isEmpty()) ShowMessageBox(QStringLiteral("报表组织失败！\t") + checkError, kError);
      }
    } outcome{host, noPrinter, checkError};
    host.SetRunEnabled(false);
    if (operation == 2 && !PrinterInstalled()) {
      // Just remembered here. The return ends the block, and the destructor enables the window
      // before the message appears.
      noPrinter = true;
      return;
    }
    bool checked = false;
    try {
      checked = c->CurrentModule == 2 ? CheckJGJSBatch(host)
                : c->CurrentModule == 3 ? CheckJLGLBatch(host)
                                        : CheckPoolBatch(host);
    } catch (const std::exception& error) {
      checkError = QString::fromUtf8(error.what());
      WriteLog(QStringLiteral("TfmReportMain.ReportOperation_Bacth"), checkError);
      // An exception in the check is logged and remembered, and the run goes on to the
      // preparation; its text is shown when the block ends.
      checked = true;
    }
    if (!checked) return;
    TReportLibraryScope library;
    // Has to follow the check, which sets ScopeKey; before it the statements would be made for the
    // scope of an earlier run. The ledger page gets no cached queries.
    BuildReportQueryCache(c->ScopeKey);
    const bool prepared = c->CurrentModule == 2 ? PrepareJGJSBatch(host)
                          : c->CurrentModule == 3 ? PrepareJLGLBatch(host)
                                                  : PreparePoolBatch(host);
    if (!prepared) return;
    c->NextReportIndex = 0;
    if (!library.LoadReportLibrary()) return;
    if (operation == 1)
      ReportCenterShowReport();
    else
      CallLibrary(library, operation, &ReportNewReportBatch);
  }
}

void ReportOperation_Less(TReportRunHost& host, int operation) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  // Tested before anything is changed, so a run without a printer leaves cache, run list and
  // current report alone.
  if (operation == 2 && !PrinterInstalled()) {
    widgets::Dialogs::ExecMessage(nullptr, QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("未检测到打印机!"),
                                  QMessageBox::Ok);
    return;
  }
  ForgetEarlierRunsCache(*c);
  // The report is the one the page's list shows focused now: the current report may have been
  // taken from another page, or from this row before it was renamed. A measurement family finds
  // its variant of the ticked stages itself.
  db::MemTable& rows = c->CurrentList();
  if (FocusedIsReport(rows) && !(c->CurrentModule == 3 && Number(rows, "ProgramIndex") == 0)) SelectCurrentReport(rows);
  const bool prepared = c->CurrentModule == 2 ? PrepareJGJSCurrent(host)
                        : c->CurrentModule == 3 ? PrepareJLGLCurrent(host)
                                                : PreparePoolCurrent(host);
  if (!prepared) return;
  // The window is disabled from here on and not earlier, because the preparation may put the focus
  // on a selection box, which a disabled window would not take.
  RunEnabled enabled(host);
  TReportLibraryScope library;
  // The rows are organised before the library is loaded, and a report that cannot be organised
  // ends the run here.
  if (!c->CurrentReport->Organize(true)) return;
  if (!library.LoadReportLibrary()) return;
  c->NextReportIndex = 0;
  if (operation == 1)
    c->CurrentReport->Preview();
  else
    CallLibrary(library, operation, &ReportNewReportSingle);
}

// ---- the query cache and the run list ----

std::map<FReportQueryDicType, TCacheStatement>& ReportCacheStatements() {
  // Built at the first call and kept for the life of the program. An entry makes the text of its
  // statement from a scope key and reads no data.
  static std::map<FReportQueryDicType, TCacheStatement> statements{
      {DicJDZF_FBFX, [](const QString& scope) { return JdzfCacheStatement(DicJDZF_FBFX, scope); }},
      {DicJDZF_DJCS, [](const QString& scope) { return JdzfCacheStatement(DicJDZF_DJCS, scope); }},
      {DicJDZF_ZJCS, [](const QString& scope) { return JdzfCacheStatement(DicJDZF_ZJCS, scope); }},
      {DicJGJS_FBFX, [](const QString& scope) { return JgjsCacheStatement(DicJGJS_FBFX, scope); }},
      {DicJGJS_DJCS, [](const QString& scope) { return JgjsCacheStatement(DicJGJS_DJCS, scope); }},
      {DicJGJS_ZJCS, [](const QString& scope) { return JgjsCacheStatement(DicJGJS_ZJCS, scope); }},
      {DicJLGL, [](const QString& scope) { return JlglCacheStatement(scope); }},
  };
  return statements;
}

void BuildReportQueryCache(const QString& scopeKey) {
  TReportCentre* c = ReportCentre();
  // Without a scope key no statement can be formed, and the cache is left as it is.
  if (!c || scopeKey.trimmed().isEmpty()) return;
  // The keys depend on the page: modules 1 and 2 have three queries of their own, module 3 has
  // one.
  std::vector<FReportQueryDicType> keys;
  if (c->CurrentModule == 1)
    keys = {DicJDZF_FBFX, DicJDZF_DJCS, DicJDZF_ZJCS};
  else if (c->CurrentModule == 2)
    keys = {DicJGJS_FBFX, DicJGJS_DJCS, DicJGJS_ZJCS};
  else if (c->CurrentModule == 3)
    keys = {DicJLGL};
  else
    return;
  // Only statements are made here (each is read at its first use, under the organising's own
  // progress): no progress window for it.
  for (FReportQueryDicType key : keys) {
    const auto statement = ReportCacheStatements().find(key);
    if (statement != ReportCacheStatements().end()) {
      auto query = std::make_unique<db::Query>();
      // Leaves the loop and does not go on to the next key, as the next query would need the same
      // project connection.
      if (!PrepareQuery(query.get())) break;
      // Its lines: a comment naming the entry, the statement, a closing comment. Read at its
      // first use.
      const QString text = statement->second(scopeKey);
      // A scope that yields no text stores nothing under the key. Otherwise the query passes into
      // the centre's ownership together with the scope and text it was made for.
      if (!text.isEmpty()) c->StoreCachedQuery(key, std::move(query), scopeKey, text);
    }
  }
}

// Adds one finished report to the run list, as a copy of source or, without one, from the list's
// current row. The entry must not depend on source afterwards, because builders refill theirs for
// the next node.
void AddRunEntry(const db::DataSet& rows, const QString& label, const TReportInfo* source, const QString& statement) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  auto entry = std::make_unique<TReportInfo>();
  if (source)
    CopyReportInfo(*entry, *source);
  else
    FillReportInfoFromRow(*entry, rows);
  // Made anew so that the entry owns its data; the stage settings are then carried over one by
  // one, and what is not named below does not come along.
  entry->DataInfo = std::make_unique<TReportTmpDataInfo>();
  if (source && source->DataInfo) {
    const TReportTmpDataInfo& from = *source->DataInfo;
    entry->DataInfo->StageNames = from.StageNames;
    entry->DataInfo->StageKeyField = from.StageKeyField;
    entry->DataInfo->StageValueField = from.StageValueField;
    entry->DataInfo->StageLocateFields = from.StageLocateFields;
    if (from.StageData) {
      // The stage data is opened again from its SQL. The entry thus has its own cursor and keeps
      // its rows when the source's query is closed or filled anew.
      entry->DataInfo->StageData = std::make_unique<db::Query>();
      OpenProjectQuery(entry->DataInfo->StageData.get(), from.StageData->SQL());
    }
  }
  entry->DataInfo->Label = label;
  // The statement comes from the argument, not from the source's own data: a caller that wants it
  // in the entry's data has to pass it.
  entry->DataInfo->Statement = statement;
  // A snapshot, because the system fields are set again for the next node: an entry added for node
  // A must still print the values of A after those of B were written.
  entry->DataInfo->SysFields = ReportSysFieldSnapshot();
  c->RunList.push_back(std::move(entry));
}

// Makes the focused row the one report of the run: the run list ends with a single entry, and
// CurrentReport is filled from the same row. The row has to be a report, which the caller tests
// with FocusedIsReport.
void SelectCurrentReport(const db::DataSet& rows) {
  TReportCentre* c = ReportCentre();
  if (!c) return;
  c->RunList.clear();
  // With no source the entry is read from the row itself, with an empty label and statement and
  // the system fields as they stand now.
  AddRunEntry(rows, QString(), nullptr, QString());
  FillReportInfoFromRow(*c->CurrentReport, rows);
  // The entry is made afresh: extra data of an earlier report (its snapshot, its stages) would
  // otherwise come back with it.
  c->CurrentReport->DataInfo.reset();
}
