// The ribbon's commands of the data-sheet view that act on the sheet frame shown: one rate for all
// bill rows, tree levels, grid settings, the quantity query, the workbook export, the ledger
// entries, the contract choice and row colours. Each runs the ordinary window's routine or the
// frame's own row rules; nothing of a closed period is written.
#include "app/contract/uImportYSHT.h"
#include "app/import/uProgressWorkbooks.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/uProCSXMA.h"
#include "app/progress/uProFBFXA.h"
#include "app/progress/uProHTW.h"
#include "app/progress/uProQTXM.h"
#include "app/progress/uProgreGridColumns.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheetRows.h"
#include "app/progress/uProgreTables.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/progress/uQryProgreByZYTJ.h"
#include "app/shell/uBaseForm.h"
#include "app/shell/uFind.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uSetgdField.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/DataSetTreeModel.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/TreeList.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QScopeGuard>
#include <QTreeView>
#include <QToolBar>
#include <QToolButton>

namespace {

// The labour adjustment sheet: a sheet frame over an unbound tree list, keyed by DataID.
constexpr int kLabourSheetPage = 13;

// Side 1 is the declared side; any other value means the approved one. The itemised works,
// measures and other items all use these two field names.
QString LockField(int side) { return side == 1 ? QStringLiteral("SBLock") : QStringLiteral("SDLock"); }

// The node keys of a bound tree's rows, the dataset left on its first row.
QStringList BoundRowKeys(widgets::TreeList& tree) {
  // The keys are collected before the caller expands anything, so its loop does not depend on
  // where the dataset's cursor goes meanwhile. A tree without an open dataset or a bound model
  // gives an empty list, and the caller's loop then does nothing.
  QStringList keys;
  db::DataSet* rows = tree.DataSet();
  if (!rows || !rows->Active() || !tree.BoundModel()) return keys;
  const QString keyField = tree.BoundModel()->KeyField();
  const db::ControlsDisabled frozen(*rows);
  for (rows->First(); !rows->Eof(); rows->Next()) keys << rows->FieldByName(keyField).AsString();
  rows->First();
  return keys;
}

// Every row of a frame's tree list visited at the row cursor; the cursor and drawing come back
// also after an error.
void EachTreeListRow(TFrameTreeList& grid, const std::function<void(int row)>& visit) {
  // The cursor is first brought to the focused row, so the place remembered is the one the user
  // sees. It is remembered as a row number: a visitor that added or removed rows would make the
  // return land on a different row.
  TreeListSyncToFocused(grid);
  const int cursor = grid.RowCursor();
  grid.BeginUpdate();
  // The cursor goes back before EndUpdate, so drawing resumes with the row already in its old
  // place.
  const auto restore = qScopeGuard([&] {
    TreeListGotoRow(grid, cursor);
    grid.EndUpdate();
  });
  for (int row = 0; row < grid.NodeCount(); ++row) {
    TreeListGotoRow(grid, row);
    visit(row);
  }
}

}  // namespace

void TfmProgressPaymentA::WireSheetCommands() {
  // Comes first because the handlers connected below reach the class routines through
  // materialClasses_.
  BuildMaterialClasses();
  connect(btnCLAdd, &QToolButton::clicked, this, [this] { actCLTCAddExecute(); });
  connect(btnCLEdit, &QToolButton::clicked, this, [this] { actCLTCEditExecute(); });
  connect(btnCLDel, &QToolButton::clicked, this, [this] { actCLTCDelExecute(); });
  auto* classMenu = new QMenu(gdCLFTree);
  classMenu->setObjectName(QStringLiteral("pmCLTree"));
  QAction* addClasses = classMenu->addAction(QStringLiteral("选择分类信息"));
  addClasses->setObjectName(QStringLiteral("actCLTCTreeAddClass"));
  connect(addClasses, &QAction::triggered, this, [this] { actCLTCTreeAddClassExecute(); });
  gdCLFTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdCLFTree, &QWidget::customContextMenuRequested, this, [this, classMenu, addClasses](const QPoint& at) {
    // Set each time the menu opens, because the closed flag belongs to the period now shown and
    // changes with navigation.
    addClasses->setEnabled(SelfData.IsEnd != 1);
    classMenu->popup(gdCLFTree->mapToGlobal(at));
  });

  connect(actCLFTCPriceType1, &QAction::triggered, this, [this] { SetMaterialPriceMode(QStringLiteral("按风险系数计算")); });
  connect(actCLFTCPriceType2, &QAction::triggered, this, [this] { SetMaterialPriceMode(QStringLiteral("直接录入")); });
  connect(actCLTCSetXS, &QAction::triggered, this, [this] { actCLTCSetXSExecute(); });
  connect(actCLTCJZDJ, &QAction::triggered, this, [this] { ImportMaterialPrices(QStringLiteral("JPrice")); });
  connect(actCLTCCGDJ, &QAction::triggered, this, [this] { ImportMaterialPrices(QStringLiteral("CGPrice")); });
  connect(actSelQZ, &QAction::triggered, this, [this] { actSelQZExecute(); });
  connect(actTCList, &QAction::triggered, this, [this] { actTCListExecute(); });

  connect(actSetAllSBBL, &QAction::triggered, this, [this] { SetAllRates(1); });
  connect(actSetAllSDBL, &QAction::triggered, this, [this] { SetAllRates(2); });
  // Values 1 and 2 are compared with a row's ProID in ShowTreeLevel, while 0 collapses and 3
  // expands the whole tree. They are therefore not mere positions and must keep matching the
  // stored codes.
  const std::pair<QAction*, int> levels[] = {{btnDing, 0}, {btnMu, 1}, {btnD, 2}, {btnQuan, 3}};
  for (const auto& level : levels) {
    const int value = level.second;
    connect(level.first, &QAction::triggered, this, [this, value] { ShowTreeLevel(1, value); });
  }
  // Here the position in the menu is the depth passed on: the first entry sends 0, the second 1.
  // Inserting or reordering entries changes what the later ones do.
  const QList<QAction*> depths = btnShowDataLevel->menu()->actions();
  for (int i = 0; i < depths.size(); ++i) connect(depths[i], &QAction::triggered, this, [this, i] { ShowTreeLevel(2, i); });
  connect(btnSetGrid, &QAction::triggered, this, [this] { actJDZFSetGridExecute(); });
  connect(actQrySumGCL, &QAction::triggered, this, [this] { actQrySumGCLExecute(); });
  connect(actOutExcel, &QAction::triggered, this, [this] { actOutExcelExecute(); });
  connect(actHTWJSel, &QAction::triggered, this, [this] { actHTWJSelExecute(); });

  // The colour set of 填充颜色, above 恢复初始颜色.
  QMenu* colours = btnSetColor->menu();
  // The values are written as red, green and blue bytes: 0xFFC000 is red 255, green 192, blue 0.
  // QColor built from a QRgb ignores the alpha part, so these colours are opaque although no alpha
  // is given.
  for (const auto& [caption, rgb] : {std::pair{"红色", 0xFF0000}, std::pair{"橙色", 0xFFC000}, std::pair{"黄色", 0xFFFF00},
                                     std::pair{"绿色", 0x92D050}, std::pair{"蓝色", 0x0000FF}, std::pair{"浅蓝", 0x9BC2E6},
                                     std::pair{"灰色", 0xD9D9D9}}) {
    const QColor colour{QRgb(rgb)};
    auto* a = new QAction(QString::fromUtf8(caption), colours);
    a->setObjectName(QStringLiteral("color"));
    QPixmap swatch(12, 12);
    swatch.fill(colour);
    a->setIcon(QIcon(swatch));
    // Each swatch goes in directly before btnOldColor, which keeps the list's order in the menu
    // and leaves the restore command last.
    colours->insertAction(btnOldColor, a);
    connect(a, &QAction::triggered, this, [this, colour] { SetRowColor(colour); });
  }
  colours->insertSeparator(btnOldColor);
  connect(btnOldColor, &QAction::triggered, this, [this] { ClearRowColor(); });
}

TfmBaseFarme* TfmProgressPaymentA::ShownFrame() const {
  // Cached frames are found by page code together with context, and each family of pages has a
  // context of its own. The lookup must use the context the page was shown with; the wrong one
  // would miss the frame or find that of another tree node. Window pages leave the switch and use
  // SelfData.
  switch (progress::PageCodeOf(ActivePage).context) {
    case progress::TPageContext::Inside: return PageFrame(ActivePage, HTNSelfData);
    case progress::TPageContext::Labour: return PageFrame(ActivePage, JDZFSelfData.RGFTC);
    case progress::TPageContext::Material: return PageFrame(ActivePage, JDZFSelfData.CLFTC);
    case progress::TPageContext::Window: break;
  }
  return PageFrame(ActivePage, SelfData);
}

// ---- one rate for all bill rows ------------------------------------------------------------------------

void TfmProgressPaymentA::SetAllRates(int side) {
  // Asks for one rate and writes it to the SBBL field for side 1 or SDBL otherwise, row by row
  // through the frame's own recalculation. The itemised works and measures are walked in their
  // tree list, the other items in their dataset.
  if (SelfData.IsEnd == 1) return;
  TfmBaseFarme* frame = ShownFrame();
  auto* items = qobject_cast<TfmProFBFXA*>(frame);
  auto* measures = qobject_cast<TfmProCSXMA*>(frame);
  auto* others = qobject_cast<TfmProQTXM*>(frame);
  const QString lock = LockField(side);
  if (items || measures) {
    TFrameTreeList& grid = *static_cast<TfmProSheetFrame*>(frame)->SheetGrid();
    if (grid.NodeCount() == 0) return;
    TreeListSyncToFocused(grid);
    // Only the focused row's lock decides whether the question is asked. The locks of the
    // remaining rows are tested one at a time during the walk, so a sheet with some locked rows
    // can still be filled.
    if (TreeListGetInt(grid, lock) == 1) {
      ShowMessageBox(progress::TProgreSheetCalc::LockedText(side), 1);
      return;
    }
  } else if (others) {
    db::Query& rows = *others->qryHTNQTXM;
    if (!rows.Active()) return;
    // The same test on the dataset's current row; an empty sheet has no row to read a lock from,
    // hence the check before it.
    if (!rows.IsEmpty() && rows.FieldByName(lock).AsInteger() == 1) {
      ShowMessageBox(progress::TProgreSheetCalc::LockedText(side), 1);
      return;
    }
  }
  const bool declared = side == 1;
  QString text;
  ShowInputBox(declared ? QStringLiteral("统一设置申报比例") : QStringLiteral("统一设置审定比例"),
               declared ? QStringLiteral("申报比例") : QStringLiteral("审定比例"), QString(), true, false, text);
  const double answer = rtl::StrToFloatDef(text.trimmed(), -1000);
  // Empty or non-numeric text has become -1000 by now and ends the command without a write. Locked
  // rows are tested here as well, before the first change.
  if (answer == -1000 || !frame || frame->RowsLocked() || !(items || measures || others)) return;
  const double rate = RoundByFormat4(answer);
  const QString field = declared ? QStringLiteral("SBBL") : QStringLiteral("SDBL");

  if (others) {
    db::Query& rows = *others->qryHTNQTXM;
    // Declared before the guard that returns to the bookmark, so it is released after it: the
    // cursor is back on its row by the time the bound controls take notice again.
    const db::ControlsDisabled quiet(rows);
    const db::Bookmark at = rows.GetBookmark();
    const auto back = qScopeGuard([&] {
      if (at) rows.GotoBookmark(at);
    });
    for (int row = 0; row < rows.RecordCount(); ++row) {
      // Rows are reached by bookmark from their index, so each pass finds its row even if the
      // recalculation or roll-up of the previous one moved the cursor.
      rows.GotoBookmark(rows.RowBookmark(row));
      // A row locked on this side keeps its figures.
      if (rows.FieldByName(QStringLiteral("ProID")).AsInteger() != 1 || rows.FieldByName(lock).AsInteger() == 1) continue;
      rows.Edit();
      rows.FieldByName(field).SetAsFloat(rate);
      // The row's own figures must be recalculated before they are rolled up, otherwise the
      // parents would add up amounts still based on the old rate.
      others->RecalcField(field);
      others->RollUpToParents(field);
    }
    return;
  }
  TFrameTreeList& grid = *static_cast<TfmProSheetFrame*>(frame)->SheetGrid();
  TProgressShown progress(grid.NodeCount(), QStringLiteral("数据运算中"));
  // A reference to the frame's own flag, set for the length of the walk. The guard puts back the
  // previous value rather than false, so a frame that was already busy stays so.
  bool& busy = items ? items->Busy : measures->Busy;
  const bool wasBusy = std::exchange(busy, true);
  const auto idle = qScopeGuard([&] { busy = wasBusy; });
  // The lump-sum measures take it as in the progress window: typed ones only, the safety fee not.
  const auto lumpSum = [&] { return measures && TreeListGetInt(grid, QStringLiteral("IsType")) == 0; };
  // Every visited row counts as a step, skipped or not, which matches the NodeCount given to the
  // progress window. If 85 is entered for side 1, a bill row with ProID 1 and SBLock 0 gets SBBL
  // 85, one with SBLock 1 keeps its rate, and one with another ProID is passed over.
  EachTreeListRow(grid, [&](int) {
    progress.Step();
    const int proID = TreeListGetInt(grid, QStringLiteral("ProID"));
    const bool takes = lumpSum() ? progress::TProgreSheetCalc::LumpSumTakesRate(
                                       proID, TreeListGetString(grid, QStringLiteral("Name")),
                                       TreeListGetString(grid, QStringLiteral("SB_JSGSType")),
                                       TreeListGetString(grid, QStringLiteral("FYLB")))
                                 : proID == 1;
    if (!takes || TreeListGetInt(grid, lock) == 1) return;
    SetTreeListFloat(grid, field, rate);
    if (items) {
      // The rate just written is the input here: RecalcField works out the row, then the result is
      // spread to the rows beneath it. The group totals wait until the walk is over.
      items->RecalcField(field);
      items->SpreadToDescendants(field);
    } else {
      measures->RecalcField(field);
      measures->RecalcAll(field);
    }
  });
  if (items) {
    // Summing the groups once after all rows are done avoids repeating it for each row; the
    // measures instead recalculate within the loop.
    items->RollUpGroupTotals();
    return;
  }
  // As in the progress window, the safety fee keeps no uniform rate.
  EachTreeListRow(grid, [&](int) {
    if (!lumpSum() || !progress::TProgreSheetCalc::IsSafetyFee(TreeListGetString(grid, QStringLiteral("Name")))) return;
    // A declared run clears both rates of the safety fee, while an approved run clears SDBL only
    // and leaves the declared rate standing.
    if (declared) SetTreeListFloat(grid, QStringLiteral("SBBL"), 0);
    SetTreeListFloat(grid, QStringLiteral("SDBL"), 0);
  });
}

// ---- tree levels, grid settings --------------------------------------------------------------------------

void TfmProgressPaymentA::ShowTreeLevel(int kind, int value) {
  // Kind 1 comes from the four level buttons and kind 2 from the depth menu. Only the itemised
  // works and the measures tell them apart; the other items and the labour sheet take the value as
  // a level in both cases.
  TfmBaseFarme* frame = ShownFrame();
  if (auto* others = qobject_cast<TfmProQTXM*>(frame)) {
    widgets::TreeList& tree = *others->gdViewHTNQTXM;
    tree.BeginUpdate();
    // Starting from a fully collapsed tree makes the result depend on the value alone and not on
    // what was open before.
    tree.FullCollapse();
    for (const QString& key : BoundRowKeys(tree)) ExpandDBTreeNodeBelowLevel(tree, key, value);
    tree.EndUpdate();
    return;
  }
  auto* sheet = qobject_cast<TfmProSheetFrame*>(frame);
  const bool labour = ActivePage == kLabourSheetPage;
  // Besides the two bill sheets, only the labour page is let through, and it is recognised by its
  // page code. Any other frame, or none, leaves the trees alone.
  if (!sheet || !(labour || qobject_cast<TfmProFBFXA*>(frame) || qobject_cast<TfmProCSXMA*>(frame))) return;
  TFrameTreeList& grid = *sheet->SheetGrid();
  if (labour) {
    grid.BeginUpdate();
    // On the labour sheet 3 opens everything, 0 leaves the tree collapsed, and 1 or 2 expands node
    // by node. For value 2 the tree is collapsed first, then each row is passed to the helper with
    // level 2.
    if (value == 3) {
      grid.FullExpand();
    } else {
      grid.FullCollapse();
      if (value > 0)
        for (int row = 0; row < grid.NodeCount(); ++row) {
          TreeListGotoRow(grid, row);
          ExpandTreeListNodeBelowLevel(grid, QStringLiteral("DataID"), value);
        }
    }
    // The loop has moved the row cursor, and this branch does not return to the old row: it ends
    // on the first one.
    TreeListFirst(grid);
    grid.EndUpdate();
    return;
  }
  // The two sheets identify their nodes by different columns, and the helpers below look the node
  // up by the one named here.
  const QString key = qobject_cast<TfmProFBFXA*>(frame) ? QStringLiteral("DataID") : QStringLiteral("GUIDC");
  // For the buttons, 0 and 3 concern the tree as a whole, so no row needs to be visited. The same
  // values from the depth menu are real depths and go on to the loop.
  if (kind == 1 && (value == 0 || value == 3)) {
    grid.BeginUpdate();
    value == 3 ? grid.FullExpand() : grid.FullCollapse();
    grid.EndUpdate();
    return;
  }
  // For the buttons everything is closed first, so that only what the loop reveals is open. With
  // value 1, each row whose ProID is 1 is revealed and the others are left as the collapse put
  // them.
  if (kind == 1) grid.FullCollapse();
  EachTreeListRow(grid, [&](int) {
    if (kind == 2)
      ShowTreeListNodeToLevel(grid, key, value);
    else if (TreeListGetInt(grid, QStringLiteral("ProID")) == value)
      RevealTreeListNode(grid, key);
  });
}

widgets::ColumnView* TfmProgressPaymentA::GridSettingsTarget() const {
  // Page 18 offers no settings whatever grid the finder holds. On the other pages the finder is
  // dereferenced, so it has to exist before this is called.
  return ActivePage == 18 ? nullptr : SearchedGridWithSettings(*FFind);
}

void TfmProgressPaymentA::actJDZFSetGridExecute() {
  // The settings are addressed under the name TfmProgressPayment, not under this class's own. With
  // another name the dialog would work on a different set of settings.
  if (widgets::ColumnView* grid = GridSettingsTarget()) ShowGridSettings(*grid, QStringLiteral("TfmProgressPayment"), QString());
}

// ---- the quantity query and the workbooks -------------------------------------------------------------

void TfmProgressPaymentA::actQrySumGCLExecute() {
  // The query reads the tables: the sheet at the front goes in first.
  SaveActivePanelFrame();
  progress::ItemTableName(SelfData.HTGUID);
  TfmQryProgreByZYTJ window(SelfData.HTGUID, SelfData.Period, this);
  widgets::Dialogs::ShowModal(window);
}

void TfmProgressPaymentA::actOutExcelExecute() {
  // The export reads the tables; the sheet at the front saves through its own steps first, and a
  // write that fails stops it.
  if (!SaveActivePanelFrame()) return;
  const QString folder = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件夹"));
  // An empty path means the folder dialog was cancelled. The contract tree must be open because
  // the export is given it as its source of nodes.
  if (folder.isEmpty() || !qryChildTreeHTN->Active()) return;
  // The name is read from the record that the navigation row's GUIDB points to, not from the
  // navigation row itself, and a deleted record is not considered.
  const QString periodName =
      dmData()
          .ConJS
          .ScalarValue(QStringLiteral("Select Name From ProgreTree Where GUIDA = :k And IsDel >= 0"),
                       {{QStringLiteral("k"), NavRow().GUIDB}})
          .toString();
  // The columns are the progress window's sheets', so that both windows write the same workbooks.
  const auto columns = [](progress::TGridColumns kind) {
    // These trees have no parent and are never shown; they only carry column definitions. The
    // unique pointers free them when the command ends, which is after the export has used them.
    auto tree = std::make_unique<widgets::TreeList>();
    progress::CreateGridColumns(*tree, kind);
    return tree;
  };
  using progress::TGridColumns;
  // The item columns are built twice, because the export takes separate trees for the items and
  // the unit prices. The order of the arguments below differs from the kinds' order here, so a new
  // sheet has to be added with care in both places.
  const auto items = columns(TGridColumns::Items), fees = columns(TGridColumns::UnitFees),
             resources = columns(TGridColumns::Materials), others = columns(TGridColumns::OtherItems),
             lumpSums = columns(TGridColumns::Measures), unitPrices = columns(TGridColumns::Items);
  if (ExportProgressWorkbooks(periodName, *qryChildTreeHTN, *items, true, SelfData.Period, SelfData.HTGUID, folder, *fees,
                              *resources, *others, *lumpSums, *unitPrices))
    ShowMessageBox(QStringLiteral("导出成功！"), 4);
}

// ---- ledger entries ------------------------------------------------------------------------------------

void TfmProgressPaymentA::actSelQZExecute() {
  // Only page 11, the outside-contract sheet, takes ledger entries. On any other page the pointer
  // stays null, and the combined test below ends the command before anything opens.
  auto* sheet = ActivePage == 11 ? qobject_cast<TfmProHTW*>(ShownFrame()) : nullptr;
  const progress::TNavRowA nav = NavRow();
  if (SelfData.IsEnd == 1 || !sheet || sheet->RowsLocked() || !sheet->qryHTW->Active() || !nav.Valid()) return;
  QPointer<TfmProHTW> target(sheet);
  // The routine fills the sheet's query and reports through two functions: one has the frame pass
  // on its approved total, if the frame still exists, and the other updates each entry's applied
  // mark through UpdateQZApply.
  progress::TakeLedgerEntries(
      *this, *sheet->qryHTW, nav.GUIDA, nav.GUIDE, SelfData.Period,
      [target] {
        if (target) target->PushApprovedTotal();
      },
      [this](const QString& entry, int flag) { UpdateQZApply(entry, flag); });
}

void TfmProgressPaymentA::UpdateQZApply(const QString& entry, int flag) {
  // Released only while no other period of the contract (nor its settlement) still holds the entry.
  if (!progress::MarkLedgerEntryApplied(entry, flag, SelfData.HTGUID, SelfData.Period))
    WriteLog(QStringLiteral("TfmProgressPaymentA.UpdateQZApply"), entry);
}

// ---- contracts ------------------------------------------------------------------------------------------

void TfmProgressPaymentA::actHTWJSelExecute() {
  // A false result from the chooser ends the command with the navigation, the bars and the
  // modified flag untouched.
  if (!ChooseModuleContracts(8)) return;
  ProjectModified = 1;
  // The chooser tells only the ordinary window: this one reads its navigation itself and reopens
  // the row opened last, or the first.
  InitNavBar(2);
  // With no navigation row left there is no page for the tool bars to act on, so they are disabled
  // and the steps that need a row are skipped.
  if (!qryTreeNavBar->Active() || qryTreeNavBar->IsEmpty()) {
    for (QToolBar* bar : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ, barSearch, barShow}) SetBarEnabled(bar, false);
    return;
  }
  // If the current row is not the one opened last, for instance because its contract was
  // deselected, the first row is opened instead. An unset LastNavRow is tested separately, so that
  // it cannot pass for a match.
  if (NavRow().GUIDA != LastNavRow || LastNavRow.isEmpty()) {
    // The query moves first, because the key to focus is taken from NavRow and NavigateToNavRow
    // then opens the row.
    qryTreeNavBar->First();
    if (const widgets::TreeNode node = gdNavBar->FindNodeByKey(NavRow().GUIDA)) gdNavBar->SetFocusedNode(node);
    NavigateToNavRow();
  }
  gdNavBar->FullExpand();
}

// ---- row colours ----------------------------------------------------------------------------------------

bool TfmProgressPaymentA::GetColorTarget(db::DataSet*& dataSet, TFrameTreeList*& treeList) {
  // Both results are cleared before the frame is examined, so a caller's earlier pointers cannot
  // survive on a page without colours. At most one of them is set afterwards.
  dataSet = nullptr;
  treeList = nullptr;
  TfmBaseFarme* frame = ShownFrame();
  if (auto* others = qobject_cast<TfmProQTXM*>(frame))
    dataSet = others->qryHTNQTXM;
  else if (qobject_cast<TfmProFBFXA*>(frame) || qobject_cast<TfmProCSXMA*>(frame))
    treeList = static_cast<TfmProSheetFrame*>(frame)->SheetGrid();
  return true;
}

// Colours the current row by storing text in its gdBkColor field; an invalid colour stands for
// none and stores empty text. Closed periods and locked rows are turned away before a target is
// looked up.
void TfmProgressPaymentA::SetRowColor(const QColor& color) {
  TfmBaseFarme* frame = ShownFrame();
  if (SelfData.IsEnd == 1 || !frame || frame->RowsLocked()) return;
  const QString text = color.isValid() ? rtl::ColorToString(rtl::FromQColor(color)) : QString();
  db::DataSet* rows = nullptr;
  TFrameTreeList* grid = nullptr;
  GetColorTarget(rows, grid);
  if (rows) {
    if (!rows->Active() || rows->IsEmpty()) return;
    // The other items are a dataset, so the colour is posted at once. The tree lists below only
    // change the node and leave the storing to the sheet's writer.
    rows->Edit();
    rows->FieldByName(QStringLiteral("gdBkColor")).SetAsString(text);
    rows->Post();
    return;
  }
  if (!grid || grid->NodeCount() == 0) return;
  // The row cursor may stand elsewhere after an earlier walk; without this the colour would go to
  // that row instead of the focused one.
  TreeListSyncToFocused(*grid);
  // A line shown without its stored row of the period becomes one when its colour changes, as at its
  // first edit; otherwise the writer would pass it by and the colour would go with the next reading.
  if (TreeListGetString(*grid, QStringLiteral("gdBkColor")) != text)
    progress::MarkSheetNodeEdited(*grid, grid->CursorNode());
  // Must follow the comparison above: once the new text is in the node, a change could no longer
  // be told from a repeat of the same colour.
  SetTreeListString(*grid, QStringLiteral("gdBkColor"), text);
  grid->View()->viewport()->update();
}

// A default-constructed QColor is invalid, which SetRowColor turns into empty text, so clearing
// obeys the same locks and row marking as colouring.
void TfmProgressPaymentA::ClearRowColor() { SetRowColor(QColor()); }
