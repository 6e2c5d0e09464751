/*
 * Drives a list window: one query, qryList, shown in a banded grid, with commands that add,
 * delete, export and mark its rows. The constructor builds the grid, the actions and their
 * bindings; the part that needs the finished descendant waits for the first show or window
 * message. Menu clicks and WM_CMD messages end in the same row methods. FTableName names the table
 * behind the list, and loading, clearing the filter and saving depend on it.
 */
#include "app/shell/uBaseClassC.h"
#include "app/tools/uErrorText.h"

#include "app/shell/uBasePanels.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFieldHeader.h"
#include "app/tools/uGridExcel.h"
#include "app/tools/uGridRowView.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uRadix.h"
#include "app/tools/uRowEdit.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Colors.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One hook shared by all windows of the program, created on first use and empty until
// SetGridSettingsDialog fills it.
TGridSettingsDialog& GridSettingsDialog() {
  static TGridSettingsDialog dialog;
  return dialog;
}

// The number of rows a module command asks for; a text that is no integer is the command's error.
int RowCountOf(const TMsgInfoEvent& event) { return rtl::StrToInt(event.MsgValue); }

// Indexed by the kind argument of SetContractAmount: 0 is ShiFuMoney, 1 YingFuMoney, 2 JSMoney.
// Changing the order changes which amount is written.
const char* const kAmountFields[] = {"ShiFuMoney", "YingFuMoney", "JSMoney"};

}  // namespace

// Hands back the hook it replaces, so that a caller can put the former one back later.
TGridSettingsDialog SetGridSettingsDialog(TGridSettingsDialog dialog) {
  TGridSettingsDialog previous = std::move(GridSettingsDialog());
  GridSettingsDialog() = std::move(dialog);
  return previous;
}

TfmBaseClassC::TfmBaseClassC(QWidget* parent) : TfmBaseForm(parent) {
  setWindowTitle(QStringLiteral("BaseClassC"));
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  resize(1090, 558);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, rtl::ToQColor(15323064));
  setPalette(pal);

  qryList = CreateQuery(QStringLiteral("qryList"));
  SetFieldAttr(*qryList, QStringLiteral("GUIDA"), TFieldAttr{true, false, false});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  PnTopMenu = MakePanel("PnTopMenu", this);
  layout->addWidget(PnTopMenu);
  SplitMain = new QSplitter(Qt::Horizontal, this);
  SplitMain->setObjectName(QStringLiteral("SplitMain"));
  layout->addWidget(SplitMain, 1);
  plBaseLeft = MakePanel("plBaseLeft", SplitMain);
  PnlNavbar = MakePanel("PnlNavbar", plBaseLeft);
  auto* left = new QVBoxLayout(plBaseLeft);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(PnlNavbar);
  plBaseClient = MakePanel("plBaseClient", SplitMain);
  SplitMain->addWidget(plBaseLeft);
  SplitMain->addWidget(plBaseClient);
  // Index 1 is plBaseClient, by the order of the two calls above, so the grid side takes the extra
  // width.
  SplitMain->setStretchFactor(1, 1);
  auto* client = new QVBoxLayout(plBaseClient);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  pnl1 = MakePanel("pnl1", plBaseClient);
  gdList = MakePanel("gdList", plBaseClient);
  pnl3 = MakePanel("pnl3", plBaseClient);
  client->addWidget(pnl1);
  client->addWidget(gdList, 1);
  client->addWidget(pnl3);
  // The panels around the grid are the descendants' to fill; empty they take no room.
  for (QFrame* empty : {PnTopMenu, plBaseLeft, pnl1, pnl3}) empty->hide();

  // The order matters: BuildMenu attaches the context menu to the views of the grid, and
  // BindActions connects actions that BuildMenu has created.
  BuildGrid();
  BuildMenu();
  BindActions();
}

TfmBaseClassC::~TfmBaseClassC() {
  // The grid observes the list, which goes with the window base.
  SilenceViews();
  gdListView->SetDataSet(nullptr);
}

void TfmBaseClassC::BuildGrid() {
  gdListView = new widgets::GridView(gdList);
  gdListView->setObjectName(QStringLiteral("gdListView"));
  auto* holder = new QVBoxLayout(gdList);
  holder->setContentsMargins(0, 0, 0, 0);
  holder->addWidget(gdListView);
  gdListView->BeginUpdate();
  gdListView->CreateBand(QStringLiteral("固定列"));
  gdListView->SetBandsVisible(false);
  gdListView->SetRowHeight(22);
  gdListView->SetHeaderHeight(25);
  gdListView->SetIndicatorVisible(true);
  gdListView->SetIndicatorWidth(40);
  widgets::ViewOptions options = gdListView->Options();
  options.multiSelect = true;
  gdListView->SetOptions(options);
  gdListView->EndUpdate();
  // Row numbers in a framed, light cell; the focused-row mark is not drawn.
  gdListView->OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) {
    // An indicator cell without a record is left to the grid, since info.done stays as it was.
    if (info.row < 0) return;
    QPainter& p = *info.painter;
    p.save();
    QStyleOptionHeader header;
    header.rect = info.rect;
    header.state = QStyle::State_Enabled | QStyle::State_Raised;
    header.orientation = Qt::Vertical;
    style()->drawControl(QStyle::CE_HeaderSection, &header, &p, gdListView);
    const QRect r = info.rect;
    p.setPen(rtl::ToQColor(11842740));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.fillRect(r.adjusted(1, 1, -1, -1), rtl::ToQColor(15790320));
    p.setPen(Qt::black);
    p.setFont(info.font);
    // Rows count from 0 and the numbers shown from 1, so row 0 is drawn as "1". This is the
    // display position, not a stored value.
    p.drawText(r, Qt::AlignCenter, QString::number(info.row + 1));
    p.restore();
    // Tells the grid that the cell is finished; without it the default drawing would follow.
    info.done = true;
  };
  // Attached last, when bands, sizes and options are set.
  gdListView->SetDataSet(qryList);
}

QAction* TfmBaseClassC::MakeAction(const char* name, const QString& caption) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

// Creates more commands than BindActions connects. Triggering one of the others, such as actFilter
// or actSave, runs no code of this class until a descendant connects it.
void TfmBaseClassC::BuildMenu() {
  actAddRow = MakeAction("actAddRow", QStringLiteral("增加行"));
  actAdd10 = MakeAction("actAdd10", QStringLiteral("新增10行"));
  actAdd100 = MakeAction("actAdd100", QStringLiteral("新增100行"));
  actInsertRow = MakeAction("actInsertRow", QStringLiteral("插入行"));
  actIn10 = MakeAction("actIn10", QStringLiteral("插入10行"));
  actIn100 = MakeAction("actIn100", QStringLiteral("插入100行"));
  actDelRow = MakeAction("actDelRow", QStringLiteral("删除行"));
  actDelAll = MakeAction("actDelAll", QStringLiteral("全部删除"));
  actRefresh = MakeAction("actRefresh", QStringLiteral("刷新"));
  actUnFilter = MakeAction("actUnFilter", QStringLiteral("取消过滤"));
  actSetGrid = MakeAction("actSetGrid", QStringLiteral("网格设置"));
  actOutExcelAll = MakeAction("actOutExcelAll", QStringLiteral("导出所有"));
  actOutExecelOne = MakeAction("actOutExecelOne", QStringLiteral("导出单条"));
  actUnDo = MakeAction("actUnDo", QStringLiteral("撤销"));
  actInfo = MakeAction("actInfo", QStringLiteral("增加"));
  actEditInfo = MakeAction("actEditInfo", QStringLiteral("编辑"));
  actExit = MakeAction("actExit", QStringLiteral("退出"));
  actFilter = MakeAction("actFilter", QStringLiteral("执行过滤"));
  actOpen = MakeAction("actOpen", QStringLiteral("重新加载"));
  actUnOrder = MakeAction("actUnOrder", QStringLiteral("取消排序"));
  actDataConfig = MakeAction("actDataConfig", QStringLiteral("数据项定义"));
  actSave = MakeAction("actSave", QStringLiteral("保      存"));
  actSaveAs = MakeAction("actSaveAs", QStringLiteral("保存为"));
  actDo = MakeAction("actDo", QStringLiteral("恢复"));
  actInExcel = MakeAction("actInExcel", QStringLiteral("导入Excel文件"));
  actOutExcel = MakeAction("actOutExcel", QStringLiteral("导出为Excel"));
  actOutFile = MakeAction("actOutFile", QStringLiteral("导出合同附件"));
  actPrint = MakeAction("actPrint", QStringLiteral("打印"));
  actPrintView = MakeAction("actPrintView", QStringLiteral("预览"));
  actPrintSet = MakeAction("actPrintSet", QStringLiteral("报表设计"));
  actFind = MakeAction("actFind", QStringLiteral("直接查找"));
  actSaveMoban = MakeAction("actSaveMoban", QStringLiteral("保存模板"));
  actLoadMoban = MakeAction("actLoadMoban", QStringLiteral("加载模板"));

  pmMenu = new QMenu(this);
  pmMenu->setObjectName(QStringLiteral("pmMenu"));
  pmMenu->addAction(actAddRow);
  pmMenu->addAction(actDelRow);
  pmMenu->addAction(actInfo);
  // Stays in the menu but hidden, so a descendant needs only setVisible(true) to offer it at this
  // place.
  actInfo->setVisible(false);
  pmMenu->addSeparator();
  pmMenu->addAction(actSetGrid);
  // The grid consists of three table views and each reports its own context menu request. The
  // position comes in viewport coordinates, as for every Qt scroll area, and is therefore mapped
  // through the viewport.
  for (QTableView* view : {gdListView->LeftView(), gdListView->MainView(), gdListView->RightView()}) {
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { pmMenu->popup(view->viewport()->mapToGlobal(pos)); });
  }
}

void TfmBaseClassC::BindActions() {
  connect(actAddRow, &QAction::triggered, this, [this] { AppendRows(1); });
  connect(actAdd10, &QAction::triggered, this, [this] { AppendRows(10); });
  connect(actAdd100, &QAction::triggered, this, [this] { AppendRows(100); });
  connect(actInsertRow, &QAction::triggered, this, [this] { InsertRows(1); });
  connect(actIn10, &QAction::triggered, this, [this] { InsertRows(10); });
  connect(actIn100, &QAction::triggered, this, [this] { InsertRows(100); });
  connect(actDelRow, &QAction::triggered, this, &TfmBaseClassC::DeleteSelectedRows);
  connect(actDelAll, &QAction::triggered, this, &TfmBaseClassC::DeleteAllRows);
  // Refreshing takes the same path as a project change in DoMsgInfo.
  connect(actRefresh, &QAction::triggered, this, [this] { AfterSaveData(); });
  connect(actUnFilter, &QAction::triggered, this, &TfmBaseClassC::UnFilter);
  connect(actSetGrid, &QAction::triggered, this, [this] {
    // The hook is looked up at each click, so it may be installed after the window was built;
    // while it is empty the command does nothing.
    if (GridSettingsDialog()) GridSettingsDialog()(*gdListView, OperType);
  });
  connect(actOutExcelAll, &QAction::triggered, this, &TfmBaseClassC::ExportAll);
  connect(actOutExecelOne, &QAction::triggered, this, &TfmBaseClassC::ExportOne);
  connect(actUnDo, &QAction::triggered, this, [this] {
    // FUndo does not exist until InitListWindow has run.
    if (FUndo) FUndo->Undo();
  });
  connect(actInfo, &QAction::triggered, this, [this] { AddInfo(); });
  connect(actEditInfo, &QAction::triggered, this, [this] { EditInfo(); });
  connect(actExit, &QAction::triggered, this, &QWidget::close);
}

// Runs once, from the first show or the first window message, whichever comes earlier. It cannot
// run in the constructor: there virtual calls do not reach a descendant, and its columns are not
// built yet.
void TfmBaseClassC::EnsureListWindow() {
  if (listWindowReady_) return;
  // Set before the work, so that a message arriving during InitListWindow does not start it again.
  listWindowReady_ = true;
  InitListWindow();
  // The designed columns, as the descendant has built them by now.
  SaveFieldMoudleJsonBandedView(*gdListView, GridFormKey());
}

// Gives the window a row counter starting at 0 and an undo list of its own; AppendRows and
// InsertRows pass that counter to the row helpers.
void TfmBaseClassC::InitListWindow() {
  RowCounter = 0;
  FUndo = std::make_unique<TUndo>(this);
}

// The run-time class name is the key, so each descendant class has its own grid layout and two
// windows of one class share theirs. Called from this constructor it would yield the base's name.
QString TfmBaseClassC::GridFormKey() const { return QString::fromLatin1(metaObject()->className()); }

void TfmBaseClassC::showEvent(QShowEvent* event) {
  EnsureListWindow();
  // Comes after EnsureListWindow, which stores the designed columns under the same key first. It
  // is repeated at every show, so a layout changed meanwhile is picked up.
  LoadFieldHeaderBandedView(*gdListView, GridFormKey(), QString());
  TfmBaseForm::showEvent(event);
  if (!qryList->Active()) return;
  try {
    // An open edit is posted before the cursor moves to the first row. A failure is logged and the
    // window still opens, with the focus set below in either case.
    if (qryList->State() != db::DataSetState::Browse) qryList->Post();
    qryList->First();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("TfmBaseClassC.FormShow"), ErrorText(e));
  }
  FocusGridRecord(gdListView, 0);
}

void TfmBaseClassC::LoadData() {
  // A descendant must have set FTableName by now. A blank name would give broken SQL, so it is
  // logged with the module name and reported instead.
  if (FTableName.trimmed().isEmpty()) {
    WriteLog(QStringLiteral("BaseClassC-LoadSonNodeData:"), QStringLiteral("FTableName为空，模块：") + ModuleName);
    ShowMessageBox(QStringLiteral("数据加载失败，请联系管理员！"), 4);
    return;
  }
  // The condition leaves out rows with a negative IsDel: a row with -1 is skipped, one with 0 is
  // read. OrderA gives the order.
  OpenSQLData(qryList, QStringLiteral("Select * From ") + FTableName + QStringLiteral(" Where IsDel >= 0 ORDER BY OrderA"),
              false, QString());
}

void TfmBaseClassC::CollectDataLists() { AddDataList(qryList, FTableName); }

void TfmBaseClassC::DoMsgInfo(const TMsgInfoEvent& event) {
  // The window base handles the message first; the two kinds below are then added to what it did.
  TfmBaseForm::DoMsgInfo(event);
  if (event.MsgType == MSG_PROJECTCHANGED) AfterSaveData();
  if (event.MsgType == MSG_SAVEMODULEDATA) SaveModuleData();
}

sys::LResult TfmBaseClassC::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // A command can arrive before the window was ever shown, and the row methods need the counter
  // that InitListWindow sets.
  EnsureListWindow();
  try {
    switch (message) {
      // The count travels as text: "10" adds ten rows, while a text that is no integer raises an
      // error that the handler below logs, with no row added.
      case WM_CMD_AddRows: AppendRows(RowCountOf(MsgInfoFromLParam(lParam))); return 0;
      case WM_CMD_InsertRows: InsertRows(RowCountOf(MsgInfoFromLParam(lParam))); return 0;
      case WM_CMD_DelRows: DeleteSelectedRows(); return 0;
      // Goes through the action and not straight to a method, so a handler bound by a descendant
      // runs as well and a disabled command stays without effect.
      case WM_CMD_Filter: actFilter->trigger(); return 0;
      case WM_CMD_UnFilter: actUnFilter->trigger(); return 0;
      case WM_CMD_SetGrid: actSetGrid->trigger(); return 0;
      case WM_CMD_OutExcelAll: actOutExcelAll->trigger(); return 0;
      case WM_CMD_OutExecelOne: actOutExecelOne->trigger(); return 0;
      case WM_CMD_AddInfo: AddInfo(); return 0;
      case WM_CMD_EditInfo: EditInfo(); return 0;
      case WM_CMD_DelInfo: DeleteInfo(); return 0;
      case WM_LEDGERAPPLIED: SetApplied(MsgInfoFromLParam(lParam).MsgValue, 1); return 0;
      case WM_LEDGERROWAPPLIED: {
        // MsgValue carries the row's key and MsgValueA the mark to store, whereas WM_LEDGERAPPLIED
        // stores 1.
        const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
        SetApplied(event.MsgValue, rtl::StrToInt(event.MsgValueA));
        return 0;
      }
      default: break;
    }
  } catch (const std::exception& e) {
    // As every error that reaches the program: logged, never shown.
    LogApplicationException(this, e);
    return 0;
  }
  // Reached by messages not handled above. It stands outside the try block, so an exception of the
  // base is not caught here.
  return TfmBaseForm::WndProc(message, wParam, lParam);
}

// ---- rows ----

void TfmBaseClassC::AppendRows(int count) {
  // The wrapper gives the row helper access to the grid and lives for this one call.
  GridRowView view(*gdListView);
  AppendChildRows(RowCounter, *qryList, &view, QString(), count);
}

void TfmBaseClassC::InsertRows(int count) {
  GridRowView view(*gdListView);
  InsertBlankRows(RowCounter, *qryList, &view, count);
}

void TfmBaseClassC::DeleteSelectedRows() {
  GridRowView view(*gdListView);
  // Works on the grid's selection, which may span several rows because BuildGrid turns multiSelect
  // on.
  SoftDeleteSelectedRows(*qryList, &view);
}

void TfmBaseClassC::DeleteAllRows() {
  GridRowView view(*gdListView);
  SoftDeleteAllRows(*qryList, &view);
}

void TfmBaseClassC::UnFilter() {
  gdListView->ClearFilters();
  // Without a table there is nothing to read again, and only the grid's own filters have been
  // cleared.
  if (FTableName.trimmed().isEmpty()) return;
  // The filter goes only once the list is read again: rows that could not be written keep the
  // list as it is, deleted rows hidden.
  if (!OpenSQLData(qryList, QStringLiteral("Select * From ") + FTableName + QStringLiteral(" Where IsDel >= 0"), true,
                   QString()))
    return;
  // Switched off before the text is emptied, so that the list is not filtered once more by the
  // changed expression.
  qryList->SetFiltered(false);
  qryList->SetFilter(QString());
}

// ---- export ----

bool TfmBaseClassC::ExportAll() { return Export(true); }

bool TfmBaseClassC::ExportOne() { return Export(false); }

bool TfmBaseClassC::Export(bool all) {
  const QString name =
      widgets::Dialogs::GetSaveFileName(this, QStringLiteral("导出Excel"), QString(), QStringLiteral("Excel (*.xls)"));
  // An empty name means the dialog was cancelled: the result is false, as after a failure, but
  // without a message.
  if (name.isEmpty()) return false;
  const QString path = name + QStringLiteral(".xls");
  try {
    if (all)
      ExportGridAllToExcel(*gdListView, path, true);
    else
      ExportGridOneToExcel(*gdListView, path, true);
    return true;
  } catch (const std::exception& e) {
    WriteLog(all ? QStringLiteral("ExportGridAllToExcel") : QStringLiteral("ExportGridOneToExcel"),
             path + QStringLiteral(" : ") + ErrorText(e));
    ShowMessageBox(ErrorMessage(QStringLiteral("导出Excel文件失败！"), e), 3);
    return false;
  }
}

// ---- applied mark and contract amounts ----

// The row is edited and written inside the project transaction; a failure leaves the row as it
// was and is shown once.
bool TfmBaseClassC::SetApplied(const QString& guid, int value) {
  const QString guidA = QStringLiteral("GUIDA");
  // The key of the current row is noted before the search below moves the cursor. It stays empty
  // for a closed or empty list, and then no row is restored.
  const QString current =
      qryList->Active() && !qryList->IsEmpty() ? qryList->FieldByName(guidA).AsString() : QString();
  QString error;
  const bool done = RunInProjectTransaction(QStringLiteral("SetApplied"), [&] {
    // A closed list or an unknown key leaves the lambda without an exception, so nothing is edited
    // and no error is raised here.
    if (!qryList->Active() || !LocateFieldText(*qryList, guidA, guid)) return;
    try {
      qryList->Edit();
      qryList->FieldByName(QStringLiteral("IsApply")).SetAsInteger(value);
      qryList->Post();
    } catch (...) {
      // Cancel gives the row its former values, but only if it is still being edited. The
      // exception is then thrown on, so that the transaction learns of the failure.
      if (qryList->State() != db::DataSetState::Browse) qryList->Cancel();
      throw;
    }
  }, error);
  // Runs after success and failure alike, so a mark set by a message does not move the user's
  // place in the list.
  if (!current.isEmpty()) LocateFieldText(*qryList, guidA, current);
  if (!done) ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("设置申报状态失败！"), error), 3);
  return done;
}

// Stores one rounded amount in the row with that key and writes the list to its table, all inside
// one project transaction. Unlike SetApplied, it leaves the cursor on the row it found.
bool TfmBaseClassC::SetContractAmount(const QString& guid, int kind, double value) {
  QString error;
  const bool done = RunInProjectTransaction(QStringLiteral("SetContractAmount"), [&] {
    try {
      // If the key is not found, no amount is changed, yet SaveDataList below still runs for the
      // list.
      if (qryList->Active() && LocateFieldText(*qryList, QStringLiteral("GUIDA"), guid)) {
        qryList->Edit();
        // Guards the array index: kind 1 sets YingFuMoney, while 3 or -1 sets no amount and the
        // row is posted as it was.
        if (kind >= 0 && kind <= 2)
          qryList->FieldByName(QString::fromLatin1(kAmountFields[kind])).SetAsFloat(RoundByFormat3(value));
        qryList->Post();
      }
      // Written by the window's own writer, so that the marks of what went in are cleared and the
      // rows are not written a second time by the next save.
      SaveDataList(TDataList{qryList, FTableName, {}});
    } catch (...) {
      // The error may come from the edit, with the row still open, or from SaveDataList after the
      // row was posted, so the state decides whether there is anything to cancel.
      if (qryList->State() != db::DataSetState::Browse) qryList->Cancel();
      throw;
    }
  }, error);
  // The error text filled in by the transaction is shown once, here; callers get only the result.
  if (!done) ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("写入合同金额失败！"), error), 3);
  return done;
}
