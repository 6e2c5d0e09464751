// The bill window's work: loading the owner's rows, reading a package, moving through the
// project tree, the clearance edits, and "确定" / "取消".
#include "app/contract/uCJZBillSave.h"
#include "app/contract/uCJZClearedQuantities.h"
#include "app/contract/uCJZReader.h"
#include "app/contract/uContractCJZ.h"
#include "app/shell/uBillPurge.h"
#include "app/shell/uCalcServices.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Field.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// The shared progress window for the length of a scope, closed however it ends.
class TProgressScope {
 public:
  // With show false the pointer stays null and every other method does nothing, so callers can
  // write the same code with or without a window.
  TProgressScope(bool show, int maximum, const QString& text) : form_(show ? ShowProgressForm() : nullptr) {
    if (form_) form_->InitShow(maximum, text);
  }
  ~TProgressScope() {
    if (form_) form_->close();
  }
  TfmShowProgress* Form() const { return form_; }
  void Step() {
    if (form_) form_->Run(1);
  }
  void Restart(int maximum, const QString& text) {
    if (form_) form_->InitShow(maximum, text);
  }

 private:
  TfmShowProgress* form_;
};

// Replaces whatever filter the set had, then switches filtering on; the text is in place before
// the switch.
void FilterTo(db::DataSet& data, const QString& filter) {
  data.SetFilter(filter);
  data.SetFiltered(true);
}

}  // namespace

// Fills FData through the free function of the same name and then brings the window in line with
// it. When that read fails, the keys, the notes and the tree are left untouched.
bool TfmContractCJZ::LoadCJZTables(bool all, const TCJZBillFilter& filter, bool showProgress) {
  TProgressScope progress(FViewOnly || FMode == 2 || showProgress, CJZSetCount - 1,
                          QStringLiteral("正在读取数据，请稍后..."));
  if (!::LoadCJZTables(FData, all, filter, progress.Form())) return false;
  // An empty key in the filter means "keep the one we have", so loading by HTGUID alone does not
  // wipe FHTFYGUID, and the reverse.
  FHTGUID = filter.Owner.HTGUID.isEmpty() ? FHTGUID : filter.Owner.HTGUID;
  FHTFYGUID = filter.Owner.HTFYGUID.isEmpty() ? FHTFYGUID : filter.Owner.HTFYGUID;
  memNotes->setPlainText(FData.Notes);
  tvList->FullExpand();
  FData.qryTree.First();
  return true;
}

// Kind 1 puts the key into HTGUID, any other kind into HTFYGUID, both in the filter and in the
// window. The window's key is set before the load, so it holds even if the load fails.
void TfmContractCJZ::LoadStagedRows(const QString& key, int ownerKind) {
  TCJZBillFilter filter;
  filter.IsDel = 2;
  filter.Owner.Kind = ownerKind;
  (ownerKind == 1 ? filter.Owner.HTGUID : filter.Owner.HTFYGUID) = key;
  (ownerKind == 1 ? FHTGUID : FHTFYGUID) = key;
  LoadCJZTables(true, filter, true);
}

bool TfmContractCJZ::OpenFileCJZ(const QString& folder) {
  // Kept as a member after the read because actOKExecute later takes ModCount from it. A second
  // call replaces the earlier reader and its counts.
  reader_ = std::make_unique<TCJZReader>(FData);
  reader_->Owner.Kind = FOwnerKind;
  reader_->Owner.HTGUID = FHTGUID;
  reader_->Owner.HTFYGUID = FHTFYGUID;
  TfmShowProgress* progress = ShowProgressForm();
  reader_->OnProgressStart = [progress](int maximum, const QString& text) { progress->InitShow(maximum, text); };
  reader_->OnProgressStep = [progress] { progress->Run(1); };
  // Closes the progress window on every way out, an exception from the reader included.
  auto closeProgress = qScopeGuard([progress] { progress->close(); });
  const bool read = reader_->OpenFileCJZ(folder);
  FOpenResult = reader_->FOpenResult;
  FBillTotal = reader_->FBillTotal;
  // A read that returns false always ends with FOpenResult 2, whatever the reader itself had set.
  if (!read && FOpenResult != 2) FOpenResult = 2;
  memNotes->setPlainText(FData.Notes);
  tvList->FullExpand();
  // A failed read can leave the tree set closed, so it is moved only when it is active.
  if (FData.qryTree.Active()) FData.qryTree.First();
  return read;
}

// Turns the focused node into a page and a set of filters. Level 1 only switches the page, level 2
// filters four sets, level 3 filters the unit sets and expands their trees. SelectFirstUnitProject
// also calls this directly.
void TfmContractCJZ::tvListClick() {
  const widgets::TreeNode node = tvList->FocusedNode();
  if (!node || !FData.qryTree.Active() || navigating_) return;
  // Moving the datasets must not bring the tree back here.
  navigating_ = true;
  auto done = qScopeGuard([this] { navigating_ = false; });
  TProgressScope progress(true, 1, QStringLiteral("正在解析数据，请稍后..."));
  // The node's row is read where it lies: the tree's filter and position stay as they are.
  const int row = tvList->BoundModel()->DataSetRow(node.Index());
  if (row < 0) return;
  const db::DataSet& tree = FData.qryTree;
  const QString key = tree.RowValue(row, tree.FieldIndex(QStringLiteral("GUIDA"))).toString();
  const int leve = tree.RowValue(row, tree.FieldIndex(QStringLiteral("Leve"))).toString().trimmed().toInt();
  // toInt gives 0 for empty or non-numeric text, so a missing level ends here as well as a
  // negative one.
  if (leve <= 0) {
    ShowMessageBox(QStringLiteral("当前工程树层级错误，请重新导入！"), 3);
    return;
  }
  // Levels 1, 2 and 3 open pages 0, 1 and 2. A deeper level, say 4, is capped to page 2 but leaves
  // its filters as they were, since the code below stops at anything other than 3.
  pcMain->setCurrentIndex(qMin(leve, 3) - 1);
  const QString byNode = QStringLiteral(" GUIDE = ") + FilterLiteral(key);
  if (leve == 2) {
    progress.Restart(4, QStringLiteral("正在解析数据，请稍后..."));
    for (db::Query* d : {&FData.qryDXGCXX, &FData.qryDXGCTZ, &FData.qryDXGCGK, &FData.qryDXGCZJHZ}) {
      FilterTo(*d, byNode);
      progress.Step();
    }
    return;
  }
  if (leve != 3) return;
  // 17 is the 20 sets listed below less the three that the stepping loop passes over. Closed sets
  // are skipped without a step, so the bar may stop short of the end.
  progress.Restart(17, QStringLiteral("正在解析数据，请稍后..."));
  // The refresh is done once and only for source kind 2; clearing the flag spares the next clicks
  // a reload.
  if (FNeedRefresh && FSourceKind == 2) {
    for (db::Query* bill : {&FData.qryDWFBFX, &FData.qryDWZJCSXM, &FData.qryDWDJCSXM}) bill->Refresh();
    FNeedRefresh = false;
  }
  const std::initializer_list<db::Query*> unitSets = {
      &FData.qryDWGCXX,       &FData.qryDWGCZJHZ,   &FData.qryDWFBFX,        &FData.qryDWZJCSXM,  &FData.qryDWDJCSXM,
      &FData.qryDWQTXM_ZLJE,  &FData.qryDWQTXM_ZGJ, &FData.qryDWQTXM_JRG,    &FData.qryDWQTXM_ZCBFWF,
      &FData.qryDWQTXM_GCZGJ, &FData.qryDWQTXM_QZ,  &FData.qryDWQTXM_SP,     &FData.qryDWQTXM_QT, &FData.qryDWPS,
      &FData.qryDWGFSJQD,     &FData.qryDWGLJHZ,    &FData.qryDWJGZSCE,      &FData.qryDWPSA,     &FData.qryDWFBRTGCLJSB,
      &FData.qryDWZZXXCE};
  {
    // Holds the controls of the open sets still while filters and positions change. The guards end
    // with this block, so ExpandBillTrees runs after the controls are live again.
    std::vector<std::unique_ptr<db::ControlsDisabled>> paused;
    for (db::Query* d : unitSets)
      if (d->Active()) paused.push_back(std::make_unique<db::ControlsDisabled>(*d));
    for (db::Query* d : unitSets) {
      // These three need more than the node condition and get their own filters below.
      if (!d->Active() || d == &FData.qryDWPSA || d == &FData.qryDWFBRTGCLJSB || d == &FData.qryDWZZXXCE) continue;
      FilterTo(*d, byNode);
      progress.Step();
    }
    // The detail filter depends on the first row left by the filter just set, so this must follow
    // the loop. With AutoID 7 the second condition reads "ProID = 7"; with no row it reads "ProID
    // = -1", which keeps the expression complete.
    FData.qryDWPS.First();
    const QString item = FData.qryDWPS.IsEmpty() ? QString() : FData.qryDWPS.FieldByName(QStringLiteral("AutoID")).AsString();
    FilterTo(FData.qryDWPSA, byNode + QStringLiteral(" and ProID = ") + (item.isEmpty() ? QStringLiteral("-1") : item));
    for (db::Query* d : {&FData.qryDWFBRTGCLJSB, &FData.qryDWZZXXCE})
      FilterTo(*d, QStringLiteral(" IsDel>=0 And") + byNode);
    for (db::Query* d : unitSets)
      if (d->Active()) d->First();
  }
  ExpandBillTrees();
}

void TfmContractCJZ::ExpandBillTrees() {
  // Sections open, bill items closed.
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) {
    db::DataSet* data = tree->DataSet();
    if (!data || !data->Active()) continue;
    const int proID = data->FieldIndex(QStringLiteral("ProID"));
    // A ProID below 1 marks a section and is opened; 1 and above is closed. A null ProID converts
    // to 0 and counts as a section, while a node without a row or a set without the field is
    // closed.
    tree->ForEachNode([&](const widgets::TreeNode& node) {
      const int row = tree->BoundModel()->DataSetRow(node.Index());
      const bool open = row >= 0 && proID >= 0 && data->RowValue(row, proID).toInt() < 1;
      if (open)
        node.Expand();
      else
        node.Collapse();
      return true;
    });
  }
  TreeListJRG->ExpandToLevel(1);
  for (widgets::TreeList* tree : {TreeListZLJE, TreeListZGJ, TreeListQT, TreeListGCZGJ}) tree->FullExpand();
}

void TfmContractCJZ::SelectFirstUnitProject() {
  if (!FData.qryTree.Active()) return;
  QString unitKey;
  {
    // The lookup needs the whole tree, so the filter is lifted inside this scope only. The key is
    // copied out as text, and the node is searched after the scope has ended.
    KeepView keep(FData.qryTree);
    FData.qryTree.SetFiltered(false);
    if (FData.qryTree.Locate(QStringLiteral("Leve"), QStringLiteral("3")))
      unitKey = FData.qryTree.FieldByName(QStringLiteral("AutoID")).AsString();
  }
  if (unitKey.isEmpty()) return;
  const widgets::TreeNode node = tvList->FindNodeByKey(unitKey);
  if (!node) return;
  // A node that already has the focus is opened by a direct call, so nothing here depends on a
  // focus change being raised.
  if (tvList->FocusedNode() && tvList->FocusedNode().Index() == node.Index())
    tvListClick();
  else
    tvList->SetFocusedNode(node);  // opens it as a click does
}

// Call once, and before the sets are opened: the field rules are attached from AfterOpen. Each
// call wraps the handlers already present and connects the signals again, so a second call would
// stack them.
void TfmContractCJZ::BindClearanceEdits() {
  const auto editable = [this](widgets::TreeList* tree) {
    tree->OnGetEditProperties = [this, tree](const QModelIndex& index, widgets::GridColumn&, widgets::EditorProperties& p) {
      db::DataSet* data = tree->DataSet();
      const int row = tree->BoundModel()->DataSetRow(index);
      const bool item = data && row >= 0 && data->RowValue(row, data->FieldIndex(QStringLiteral("ProID"))).toInt() == 1;
      // Only ever tightens the column's own setting. Editing stays possible for rows with ProID 1,
      // in mode 2, outside view-only.
      if (FViewOnly || FMode != 2 || !item) p.readOnly = true;
    };
  };
  for (widgets::TreeList* tree : {TreeListFBFX, TreeListDWZJCS, TreeListDWDJCS}) editable(tree);
  // Typed values go through the clearance rules; the buttons "同" and "重置" beside them.
  for (db::Query* bill : {&FData.qryDWFBFX, &FData.qryDWZJCSXM, &FData.qryDWDJCSXM}) {
    // The handler found here is captured and run first, so hooks set elsewhere keep working.
    auto before = bill->AfterOpen;
    bill->AfterOpen = [this, before, bill](db::DataSet& d) {
      if (before) before(d);
      // A set opened without the column simply gets no rule.
      if (db::Field* f = d.FindField(QStringLiteral("QBGCL")))
        f->OnSetText = [this, bill](db::Field&, const QString& text) { FClearance.SetClearedQuantity(*bill, text); };
      if (db::Field* f = d.FindField(QStringLiteral("DERGFJP")))
        f->OnSetText = [this, bill](db::Field&, const QString& text) { FClearance.SetCorrectedPrice(*bill, text); };
    };
  }
  auto materialsOpened = FData.qryDWGLJHZ.AfterOpen;
  FData.qryDWGLJHZ.AfterOpen = [this, materialsOpened](db::DataSet& d) {
    if (materialsOpened) materialsOpened(d);
    db::Field* f = d.FindField(QStringLiteral("IsJGCL"));
    if (!f) return;
    // Typed or ticked, the mark goes through its rule, which moves the material.
    const auto apply = [this](const QString& text) {
      // The flag stops re-entry: if the rule writes IsJGCL itself, OnChange would call apply again
      // from inside it.
      if (settingMark_ || FMode != 2 || FViewOnly) return;  // readers set the mark as read
      settingMark_ = true;
      auto done = qScopeGuard([this] { settingMark_ = false; });
      FClearance.SetOwnerSupplied(text);
    };
    f->OnSetText = [apply](db::Field&, const QString& text) { apply(text); };
    // The capture moves the old handler out before the new one is assigned over it. It still runs
    // for every change, also when apply returns early.
    f->OnChange = [apply, before = std::move(f->OnChange)](db::Field& changed) {
      if (before) before(changed);
      apply(changed.AsString());
    };
  };
  // The columns must exist in the tree, as the lookups are used without a test. TreeListDWZJCS is
  // bound without the reset button.
  const auto buttons = [this](widgets::TreeList* tree, bool withReset) {
    widgets::EditorProperties same = widgets::EditorProperties::Of(widgets::EditorKind::Button);
    same.buttonCaption = QStringLiteral("同");
    tree->ColumnByFieldName(QStringLiteral("QBGCL"))->SetProperties(same);
    if (withReset) {
      widgets::EditorProperties reset = widgets::EditorProperties::Of(widgets::EditorKind::Button);
      reset.buttonCaption = QStringLiteral("重置");
      tree->ColumnByFieldName(QStringLiteral("DERGFJP"))->SetProperties(reset);
    }
    connect(tree, &widgets::ColumnView::EditButtonClick, this, [this, tree](const QModelIndex&, widgets::GridColumn* column) {
      if (!column || FViewOnly || FMode != 2) return;
      // Hands over what is still in the open editor before the rule works on the row.
      tree->PostEditor();
      db::DataSet& bill = *tree->DataSet();
      if (column->FieldName() == QLatin1String("QBGCL")) FClearance.CopyContractQuantity(bill);
      if (column->FieldName() == QLatin1String("DERGFJP")) FClearance.ResetCorrectedPrice(bill);
    });
  };
  buttons(TreeListFBFX, true);
  buttons(TreeListDWZJCS, false);
  buttons(TreeListDWDJCS, true);
  // A clicked programme shows its lines, a clicked review item its consumption.
  connect(gdJSCX, &widgets::GridView::FocusedRowChanged, this, [this](int, int) {
    if (!FData.qryJSCX.Active() || FData.qryJSCX.IsEmpty()) return;
    FilterTo(FData.qryJSCXMX,
             QStringLiteral(" GUIDB = ") + FilterLiteral(FData.qryJSCX.FieldByName(QStringLiteral("GUIDA")).AsString()));
  });
  connect(gdDWPS, &widgets::GridView::FocusedRowChanged, this, [this](int, int) {
    // Follows the focused review item, where tvListClick starts from the first one. With no item
    // the detail filter is left as it is.
    if (!FData.qryDWPS.Active() || FData.qryDWPS.IsEmpty()) return;
    FilterTo(FData.qryDWPSA, QStringLiteral(" GUIDE = ") +
                                 FilterLiteral(FData.qryDWPS.FieldByName(QStringLiteral("GUIDE")).AsString()) +
                                 QStringLiteral(" and ProID = ") + FData.qryDWPS.FieldByName(QStringLiteral("AutoID")).AsString());
  });
  connect(TreeListFBFX, &widgets::TreeList::FocusedNodeChanged, this, [this](const widgets::TreeNode&, const widgets::TreeNode&) {
    memXMTZ->setPlainText(FData.qryDWFBFX.Active() && !FData.qryDWFBFX.IsEmpty()
                              ? FData.qryDWFBFX.FieldByName(QStringLiteral("XMTZ")).AsString()
                              : QString());
  });
}

void TfmContractCJZ::actImport_CJZExecute() {
  TCJZClearedQuantities import(FData);
  import.ModuleName = ModuleName;
  import.ImportClearedQuantities(1);
}

void TfmContractCJZ::actImport_GCFXExecute() {
  TCJZClearedQuantities import(FData);
  import.ModuleName = ModuleName;
  import.ImportClearedQuantities(2);
}

// View-only just closes, mode 2 saves the clearance edits, and everything else stores the imported
// bill. Finish gets 1 on success and 2 on failure.
void TfmContractCJZ::actOKExecute() {
  // Keeps a second click from starting another save while this one runs; the guard enables the
  // window again on every way out.
  setEnabled(false);
  auto enable = qScopeGuard([this] { setEnabled(true); });
  FLinkFeeRow = false;
  try {
    if (FViewOnly) {
      Finish(1);
      return;
    }
    if (FMode == 2) {
      FClearance.FHTGUID = FHTGUID;
      FClearance.FApplyJP = FApplyJP;
      TProgressScope progress(true, 1, QStringLiteral("正在保存数据，请稍后..."));
      const bool saved = FClearance.Save(chkApplyJP->isChecked(), progress.Form(), ShellDriverServices());
      // The flag is taken back only after a successful save, so a failed one leaves the window's
      // value unchanged.
      if (saved) FApplyJP = FClearance.FApplyJP;
      Finish(saved ? 1 : 2);
      return;
    }
    // Raised before the save because SaveImportedBill receives this window, and lowered again when
    // the save returns false.
    if (FOwnerKind == 1) FLinkFeeRow = true;
    TCJZOwner owner;
    owner.Kind = FOwnerKind;
    owner.HTGUID = FHTGUID;
    owner.HTFYGUID = FHTFYGUID;
    TProgressScope progress(true, FSourceKind == 1 ? 64 : 42, QStringLiteral("正在保存数据，请稍后..."));
    // Without a package read in this window there is no reader, and null is passed for the counts.
    const bool saved = SaveImportedBill(*this, FData, owner, FSourceKind, reader_ ? reader_->ModCount() : nullptr,
                                        progress.Form());
    if (!saved) {
      FLinkFeeRow = false;
      Finish(2);
      return;
    }
    Finish(1);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("CJZ窗体保存失败！"), ErrorText(e));
    Finish(2);
  }
}

void TfmContractCJZ::actExitExecute() {
  // Purges only when leaving an editable import of source kind 2; view-only and mode 2 close
  // without touching rows.
  if (!FViewOnly && FMode != 2 && FSourceKind == 2) PurgeDeletedRows(false);
  Finish(2);
}
