// Where the user was: the navigation node, the pages, the rows of the trees and sheets (per-window
// settings under the form "TfmFinishWorkMain"), and the expanded rows of the sheets (their
// IsExpanded column, written through the window's expand queues).
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uConfig.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uLog.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

using namespace settlement;

namespace {

// Gives an empty string for a missing field, a closed dataset or one without rows, so callers can
// build keys and values without testing first.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// Text that is no number gives 0, the first page: " 3 " gives 3, while "" and "abc" give 0. The
// range is not checked, so "-1" comes back as -1.
int IndexOfText(const QString& text) {
  bool ok = false;
  const int index = text.trimmed().toInt(&ok);
  return ok ? index : 0;
}

// An empty key, or one the tree no longer has, leaves the focus where it is.
void Focus(widgets::TreeList* tree, const QString& key) {
  if (key.isEmpty()) return;
  if (const widgets::TreeNode node = tree->FindNodeByKey(key)) tree->SetFocusedNode(node);
}

}  // namespace

// ---- the last state ------------------------------------------------------------------------------

void TfmFinishWorkMain::SaveLastStatu() {
  // Remembering the place is a convenience, so an exception is logged and goes no further.
  try {
    TConfig& config = *GetConfig();
    config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Focused"), NavText("GUIDA"));
    // The main page decides which inner settings are written. The numbers 2, 3 and 4 here must
    // match the cases in RestoreLastStatu, or a page would be saved and never restored. The
    // entries of pages that are not showing keep their earlier values.
    const int page = PageControlMain->ActivePageIndex();
    config.WriteValue(QStringLiteral("PageControlMain"), QStringLiteral("Index"), QString::number(page));
    const QString index = QStringLiteral("Index");
    if (page == 2) config.WriteValue(QStringLiteral("pcJSQD"), index, QString::number(pcJSQD->ActivePageIndex()));
    if (page == 3) {
      // This tree is remembered by GUIDC, the class tree below by GUIDA. Restoring passes the text
      // to FindNodeByKey, so each column has to be the one its tree uses as key.
      config.WriteValue(QStringLiteral("qryChildTreeB"), QStringLiteral("Focused"), Text(*qryChildTreeB, "GUIDC"));
      config.WriteValue(QStringLiteral("pcRGFTC"), index, QString::number(pcRGFTC->ActivePageIndex()));
    }
    if (page == 4) {
      config.WriteValue(QStringLiteral("qryChildTreeC"), QStringLiteral("Focused"), Text(*qryChildTreeC, "GUIDA"));
      config.WriteValue(QStringLiteral("pcCLFTC"), index, QString::number(pcCLFTC->ActivePageIndex()));
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("SaveLastStatu"), ErrorText(e));
  }
}

// Works from the outside in: the navigation node, the main page, then the tree row and the inner
// page that belong to that main page. With "3" stored for the main page, the labour tree's row and
// the page of pcRGFTC are restored, and the entries of pcJSQD and pcCLFTC are not read.
void TfmFinishWorkMain::RestoreLastStatu() {
  try {
    TConfig& config = *GetConfig();
    const QString node = config.ReadValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Focused"));
    // Without a remembered node nothing is restored, not even the main page.
    if (node.isEmpty()) return;
    Focus(gdNavBar, node);
    const QString index = QStringLiteral("Index");
    PageControlMain->SetActivePageIndex(IndexOfText(config.ReadValue(QStringLiteral("PageControlMain"), index)));
    // Asks the control which page it shows now instead of trusting the stored number, so the inner
    // settings fit the visible page.
    switch (PageControlMain->ActivePageIndex()) {
      case 2: pcJSQD->SetActivePageIndex(IndexOfText(config.ReadValue(QStringLiteral("pcJSQD"), index))); break;
      case 3:
        Focus(gdRGFTree, config.ReadValue(QStringLiteral("qryChildTreeB"), QStringLiteral("Focused")));
        pcRGFTC->SetActivePageIndex(IndexOfText(config.ReadValue(QStringLiteral("pcRGFTC"), index)));
        break;
      case 4:
        Focus(gdCLFTree, config.ReadValue(QStringLiteral("qryChildTreeC"), QStringLiteral("Focused")));
        pcCLFTC->SetActivePageIndex(IndexOfText(config.ReadValue(QStringLiteral("pcCLFTC"), index)));
        break;
      default: break;
    }
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("RestoreLastStatu"), ErrorText(e));
  }
}

// Remembers the current row of the sheet with the given dataset name, or of all five sheets when
// the name is empty. A closed or empty sheet is passed over and keeps the entry it had. One try
// covers them all, so an exception at one sheet also skips those after it.
void TfmFinishWorkMain::RememberSheetFocus(const QString& dataSetName) {
  const auto wanted = [&](const db::Query* d) {
    return (dataSetName.isEmpty() || d->Name() == dataSetName) && d->Active() && !d->IsEmpty();
  };
  try {
    TConfig& config = *GetConfig();
    // Both keys are joined, so the same sheet has a separate entry for each pair. A field the
    // dataset lacks adds nothing to the text.
    const auto rowKey = [](const db::DataSet& d) { return Text(d, "GUIDB") + Text(d, "GUIDE"); };
    if (wanted(qryJSFBFX)) config.SaveFocused(qryJSFBFX->Name(), rowKey(*qryJSFBFX), Text(*qryJSFBFX, "GUIDC"));
    if (wanted(qryJSCSXM)) config.SaveFocused(qryJSCSXM->Name(), rowKey(*qryJSCSXM), Text(*qryJSCSXM, "GUIDC"));
    if (wanted(qryJSQTXM)) config.SaveFocused(qryJSQTXM->Name(), rowKey(*qryJSQTXM), Text(*qryJSQTXM, "GUIDA"));
    // Two fields are stored joined without a separator, so a reader must build GUIDC followed by
    // GUIDA to find the row again.
    if (wanted(qryRGFTC))
      config.WriteValue(qryRGFTC->Name(), rowKey(*qryRGFTC), Text(*qryRGFTC, "GUIDC") + Text(*qryRGFTC, "GUIDA"));
    // The material sheet builds its key with GUIDF where the others use GUIDE, and stores GUIDA
    // alone.
    if (wanted(qryCLTC))
      config.WriteValue(qryCLTC->Name(), Text(*qryCLTC, "GUIDB") + Text(*qryCLTC, "GUIDF"), Text(*qryCLTC, "GUIDA"));
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("RememberSheetFocus"), ErrorText(e));
  }
}

// Each connection names a list, its dataset, a function giving the owner's key and the column to
// store. The owner is a function because the current unit, class or node has to be read at the
// click, not when the window is wired.
void TfmFinishWorkMain::WireRowMemory() {
  // A click on a list remembers its row under the list's dataset and the unit, class or node.
  const auto remember = [this](db::Query* rows, const std::function<QString()>& owner, const char* valueField) {
    // A click on a closed or empty list must not overwrite the remembered row with an empty value.
    if (!rows->Active() || rows->IsEmpty()) return;
    try {
      // The entry is named after the owner: for a unit with the key "U1" it is "U1Focused" under
      // the dataset's name. LoadLedgerSummary reads entries of this form back, so both places have
      // to change together.
      GetConfig()->WriteValue(rows->Name(), owner() + QStringLiteral("Focused"), Text(*rows, valueField));
    } catch (const std::exception& e) {
      // This runs inside a signal handler, and Qt does not support exceptions leaving one.
      WriteLog(QStringLiteral("RememberRow"), ErrorText(e));
    }
  };
  // Returns a function, so GUIDC is read from whichever row the tree stands on when that function
  // is called.
  const auto unitOf = [](db::Query* tree) { return [tree] { return Text(*tree, "GUIDC"); }; };
  const auto node = [this] { return NavText("GUIDA"); };
  connect(gdJSSumMoneyView, &widgets::GridView::CellClick, this,
          [=, this] { remember(qryJSSumMoney, unitOf(qryChildTreeA), "GUIDA"); });
  connect(gdRGFTCMoneyView, &widgets::GridView::CellClick, this,
          [=, this] { remember(qryRGFTCSumMoney, unitOf(qryChildTreeB), "GUIDA"); });
  connect(gdCLFTCMoneyView, &widgets::GridView::CellClick, this,
          [=, this] { remember(qryCLFTCSumMoney, unitOf(qryChildTreeC), "GUIDA"); });
  // Besides remembering the row by DataID, a click here brings up the beyond-risk panel. The first
  // argument tells the two sheets apart: false here, true for TreeList_JSFBFX.
  connect(gdListJSDJCS, &widgets::TreeList::CellClick, this, [=, this] {
    remember(qryJSDJCS, unitOf(qryChildTreeA), "DataID");
    ShowBeyondRiskPanel(false, false);
  });
  connect(TreeList_JSFBFX, &widgets::TreeList::CellClick, this, [=, this] {
    remember(qryJSFBFX, unitOf(qryChildTreeA), "DataID");
    ShowBeyondRiskPanel(true, false);
  });
  const auto classOf = [this] { return Text(*qryChildTreeC, "GUIDA"); };
  // Lists that only remember their row. A further one needs just a line here, with the column that
  // identifies its rows; two of them use GUIDC, the rest GUIDA.
  const struct {
    widgets::TreeList* list;
    db::Query* rows;
    std::function<QString()> owner;
    const char* valueField;
  } sheets[] = {{TreeList_JSCSXM, qryJSCSXM, unitOf(qryChildTreeA), "GUIDC"},
                {TreeList_JSQTSM, qryJSQTXM, unitOf(qryChildTreeA), "GUIDC"},
                {TreeList_JSGLJHZ, qryJSGLJHZ, unitOf(qryChildTreeA), "GUIDA"},
                {TreeList_JSFYHZ, qryJSFYHZ, unitOf(qryChildTreeA), "GUIDA"},
                {TreeList_RGFTCQF, qryRGFTCQF, unitOf(qryChildTreeB), "GUIDA"},
                {TreeList_CLTZ, qryCLTC, classOf, "GUIDA"},
                {TreeList_CLTZQF, qryCLTCQF, classOf, "GUIDA"}};
  for (const auto& sheet : sheets) {
    // The connection keeps its own copies of the dataset, the owner function and the column name,
    // because the table is gone once this method returns.
    db::Query* rows = sheet.rows;
    const std::function<QString()> owner = sheet.owner;
    const char* field = sheet.valueField;
    connect(sheet.list, &widgets::TreeList::CellClick, this, [=] { remember(rows, owner, field); });
  }
  connect(gdFYMXCK, &widgets::TreeList::CellClick, this, [=, this] { remember(qryFYMXCK, node, "GUIDA"); });
  // The four ledger summaries are remembered per navigation node, which is the key
  // LoadLedgerSummary looks up when it opens them.
  const std::pair<widgets::TreeList*, db::Query*> summaries[] = {
      {gdQZHZ, qryQZHZ}, {gdBGHZ, qryBGHZ}, {cxDBTreeList1, qrySPHZ}, {gdQTHZ, qryQTHZ}};
  for (const auto& [list, rows] : summaries) {
    db::Query* summary = rows;
    connect(list, &widgets::TreeList::CellClick, this, [=, this] { remember(summary, node, "GUIDA"); });
  }
}

// ---- expand queues -------------------------------------------------------------------------------

void TfmFinishWorkMain::QueueExpand(progress::TExpansionQueue& queue, bool userAction, const QString& sid,
                                    int expanded, const QString& guidc, const QString& guidb) {
  // Common way in for all the sheets. The user flag and RecordAllExpands both go to the queue;
  // nothing is filtered here.
  queue.Record(userAction, RecordAllExpands, sid, expanded, guidc, guidb);
}

// Hands the result of the queue's Save to the caller.
bool TfmFinishWorkMain::FlushExpand(progress::TExpansionQueue& queue, const QString& table) { return queue.Save(table); }

// The node's key is read from the sheet's context at the moment of the expand, not at the flush,
// when another unit may be showing.
void TfmFinishWorkMain::QueueExpandJSFBFX(bool userAction, const QString& sid, int expanded, const QString& guidc) {
  QueueExpand(JSFBFXExpands, userAction, sid, expanded, guidc, SelfData.JSQDFBFX.TreeGUIDA);
}
void TfmFinishWorkMain::QueueExpandJSCSXM(bool userAction, const QString& sid, int expanded, const QString& guidc) {
  QueueExpand(JSCSXMExpands, userAction, sid, expanded, guidc, SelfData.JSQDZJCSXM.TreeGUIDA);
}
void TfmFinishWorkMain::QueueExpandJSDJCS(bool userAction, const QString& sid, int expanded, const QString& guidc) {
  QueueExpand(JSDJCSExpands, userAction, sid, expanded, guidc, SelfData.JSQDDJCSXM.TreeGUIDA);
}
// No owner keys are passed for this sheet or the two after it, so an entry carries only the row's
// SID and its state.
void TfmFinishWorkMain::QueueExpandJSQTXM(bool userAction, const QString& sid, int expanded) {
  QueueExpand(JSQTXMExpands, userAction, sid, expanded, QString(), QString());
}
void TfmFinishWorkMain::QueueExpandRGFTC(bool userAction, const QString& sid, int expanded) {
  QueueExpand(RGFTCExpands, userAction, sid, expanded, QString(), QString());
}
void TfmFinishWorkMain::QueueExpandCLTC(bool userAction, const QString& sid, int expanded) {
  QueueExpand(CLTCExpands, userAction, sid, expanded, QString(), QString());
}

// AfterSaveSheet calls this last in the bill's branch, when the sheet's rows have been saved.
bool TfmFinishWorkMain::FlushExpandJSFBFX() { return FlushExpand(JSFBFXExpands, QStringLiteral("FinishWork_JSFBFX")); }
bool TfmFinishWorkMain::FlushExpandJSCSXM() { return FlushExpand(JSCSXMExpands, QStringLiteral("FinishWork_JSCSXM")); }
// The unit-price measures have a queue of their own but share the table FinishWork_JSCSXM with the
// other measures.
bool TfmFinishWorkMain::FlushExpandJSDJCS() { return FlushExpand(JSDJCSExpands, QStringLiteral("FinishWork_JSCSXM")); }
bool TfmFinishWorkMain::FlushExpandJSQTXM() { return FlushExpand(JSQTXMExpands, QStringLiteral("FinishWork_JSQTXM")); }
bool TfmFinishWorkMain::FlushExpandRGFTC() { return FlushExpand(RGFTCExpands, QStringLiteral("FinishWork_RGFTC")); }
bool TfmFinishWorkMain::FlushExpandCLTC() { return FlushExpand(CLTCExpands, QStringLiteral("FinishWork_CLTC")); }

// ---- column layouts ------------------------------------------------------------------------------

void TfmFinishWorkMain::SaveColumnDefaults() {
  // The lists written here are the ones LoadGridSettings reads, under the same form name. A new
  // list has to be added to both methods, or its layout is handled in one direction only.
  for (widgets::TreeList* tree : {gdFYMXCK, TreeList_JSFBFX, TreeList_JSCSXM, gdListJSDJCS, TreeList_JSQTSM,
                                  TreeList_JSGLJHZ, TreeList_JSFYHZ})
    SaveFieldMoudleJsonTreeList(*tree, kFormName);
  SaveFieldMoudleJsonTableView(*gdJSSumMoneyView, kFormName);
  for (widgets::TreeList* tree : {TreeList_RGFTC, TreeList_RGFTCQF}) SaveFieldMoudleJsonTreeList(*tree, kFormName);
  SaveFieldMoudleJsonTableView(*gdRGFTCMoneyView, kFormName);
  for (widgets::TreeList* tree : {TreeList_CLTZ, TreeList_CLTZQF}) SaveFieldMoudleJsonTreeList(*tree, kFormName);
  SaveFieldMoudleJsonTableView(*gdCLFTCMoneyView, kFormName);
  for (widgets::TreeList* tree : {gdQZHZ, gdBGHZ, gdQTHZ, cxDBTreeList1}) SaveFieldMoudleJsonTreeList(*tree, kFormName);
}

// Tree lists and table views have separate loaders, hence the two loops.
void TfmFinishWorkMain::LoadGridSettings() {
  for (widgets::TreeList* tree : {gdFYMXCK, TreeList_JSFBFX, TreeList_JSCSXM, gdListJSDJCS, TreeList_JSQTSM,
                                  TreeList_JSGLJHZ, TreeList_JSFYHZ, TreeList_RGFTC, TreeList_RGFTCQF, TreeList_CLTZ,
                                  TreeList_CLTZQF, gdQZHZ, gdBGHZ, gdQTHZ, cxDBTreeList1})
    LoadFieldHeaderTreeList(*tree, kFormName, QString(), false);
  for (widgets::GridView* grid : {gdJSSumMoneyView, gdRGFTCMoneyView, gdCLFTCMoneyView})
    LoadFieldHeaderTableView(*grid, kFormName, QString());
}
