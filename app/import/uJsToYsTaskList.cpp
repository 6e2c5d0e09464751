/*
 * Lists the tasks of one project element that came back and still wait to be read, and lets the
 * user send them on, continue them or drop the failed ones. LoadTasks joins the XML tasks with
 * live database rows into kmtTaskList, which the grid and the handlers share through its current
 * record. ReadTask sends the current record to another window, and the answer comes back through
 * WndProc, which updates the row, the XML element and readKeys_. ShowExchangeTaskList owns the XML
 * document, runs the window, then replays the read and deleted keys on a freshly loaded copy
 * before saving.
 */
#include "app/import/uJsToYsTaskList.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include "app/import/uExchangeFields.h"
#include "app/import/uExchangeTasks.h"
#include "app/import/uTaskListXml.h"
#include "app/shell/uMainForm.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridView.h"

namespace {

const QString kParsing = QStringLiteral("正在解析数据，请稍后....");

QString SourceLabel(int kind) {
  if (kind >= 1 && kind <= 4) return QStringLiteral("台账管理");
  if (kind == 5) return QStringLiteral("竣工结算");
  return {};
}

// Kind and method are the second and third parts of the task key. Only kind 4 looks at the call
// type: with "JsXG_Money", method 2 gives "修改审定GCFX文件" and any other method, 0 included, gives
// "修改送审GCFX文件". An unlisted kind, such as the 0 of a key without parts, shows the raw call type.
QString TaskTypeLabel(int kind, int method, const QString& callType) {
  switch (kind) {
    case 1:
      return QStringLiteral("修改预算合同清单");
    case 2:
      return QStringLiteral("修改GCFX文件");
    case 3:
      return {};
    case 4:
      if (callType == QLatin1String("JsXJ_Money"))
        return method == 2 ? QStringLiteral("新建审定GCFX文件") : QStringLiteral("新建送审GCFX文件");
      if (callType == QLatin1String("JsXG_Money"))
        return method == 2 ? QStringLiteral("修改审定GCFX文件") : QStringLiteral("修改送审GCFX文件");
      if (callType == QLatin1String("JsXG_SMoney")) return QStringLiteral("修改SGCFX文件");
      return {};
    case 5:
      return QStringLiteral("综合单价重组");
    default:
      return callType;
  }
}

double Number(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? value : 0;
}

// What LoadTasks keeps of a database row while it matches the rows with the XML tasks.
struct LiveRow {
  QString code, name, callType;
};

}  // namespace

// Builds in a fixed order: table fields first, then the grid columns bound to them by field name,
// and the data set last, once columns and callbacks are in place.
TfmJsToYsTaskList::TfmJsToYsTaskList(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmJsToYsTaskList"));
  setWindowTitle(QStringLiteral("任务消息列表"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(984, 524);

  kmtTaskList.SetName(QStringLiteral("kmtTaskList"));
  // BaseGUID holds the whole task key and TaskGUID only its part before the first "|". Lookups in
  // the XML and replies from other windows go by BaseGUID. YsState 1 means still to be read and 0
  // means read; IsReadData turns 1 once a reply has arrived, good or bad.
  const struct {
    const char* name;
    db::FieldType type;
    int size;
  } fields[] = {{"IsDel", db::FieldType::Integer, 0},     {"IsSel", db::FieldType::Integer, 0},
                {"BaseGUID", db::FieldType::Text, 200},   {"TaskGUID", db::FieldType::Text, 200},
                {"TaskCode", db::FieldType::Text, 200},   {"TaskName", db::FieldType::Text, 200},
                {"CallType", db::FieldType::Text, 200},   {"YsFileName", db::FieldType::Text, 200},
                {"YsState", db::FieldType::Integer, 0},   {"JsState", db::FieldType::Integer, 0},
                {"ActDate", db::FieldType::Text, 200},    {"SSMoney", db::FieldType::Float, 0},
                {"SDMoney", db::FieldType::Float, 0},     {"OptType", db::FieldType::Integer, 0},
                {"LifeDate", db::FieldType::Text, 200},   {"TaskType", db::FieldType::Text, 200},
                {"Method", db::FieldType::Text, 200},     {"Source", db::FieldType::Integer, 0},
                {"SwapQvys", db::FieldType::Text, 200},   {"IMethod", db::FieldType::Integer, 0},
                {"TaskError", db::FieldType::Text, 500},  {"IsReadData", db::FieldType::Integer, 0}};
  for (const auto& f : fields) kmtTaskList.AddFieldDef(QLatin1String(f.name), f.type, f.size);
  kmtTaskList.CreateDataSet();

  auto* left = new QWidget(this);
  left->setObjectName(QStringLiteral("plLeft"));
  left->setGeometry(0, 0, 200, 480);
  lbl1 = new QLabel(QStringLiteral("说明："), left);
  lbl1->setObjectName(QStringLiteral("lbl1"));
  QFont bold = lbl1->font();
  bold.setBold(true);
  lbl1->setFont(bold);
  lbl1->setGeometry(10, 10, 180, 20);
  lbl2 = new QLabel(QStringLiteral("1、合同台账中送入澄衡三号的计价文件，在澄衡三号中保存后尚未提取到本软件的，记录为任务；\n\n"
                                   "2、竣工结算中综合单价重组送入澄衡三号的清单，在澄衡三号中保存后尚未提取到本软件的，记录为任务；"),
                    left);
  lbl2->setObjectName(QStringLiteral("lbl2"));
  lbl2->setWordWrap(true);
  lbl2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbl2->setGeometry(10, 36, 180, 200);
  lbl3 = new QLabel(QStringLiteral("3、每个任务自创建起保留3天，到期后程序将自动删除该任务及其文件夹。"), left);
  lbl3->setObjectName(QStringLiteral("lbl3"));
  lbl3->setWordWrap(true);
  lbl3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbl3->setStyleSheet(QStringLiteral("color: red;"));
  lbl3->setGeometry(10, 240, 180, 80);

  TableViewTaskList = new widgets::GridView(this);
  TableViewTaskList->setObjectName(QStringLiteral("TableViewTaskList"));
  TableViewTaskList->setGeometry(200, 0, 784, 380);
  widgets::GridView& v = *TableViewTaskList;
  v.BeginUpdate();
  colIsSel = v.CreateColumn(QStringLiteral("TableViewTaskListColumn1"), QStringLiteral("选择"), QStringLiteral("IsSel"), 40);
  // The checked values match the integer field IsSel, which BtnOkClick later compares with 1.
  widgets::EditorProperties check = widgets::EditorProperties::Of(widgets::EditorKind::CheckBox);
  check.checkedValue = 1;
  check.uncheckedValue = 0;
  colIsSel->SetProperties(check);
  auto* code = v.CreateColumn(QStringLiteral("TableViewTaskListColumn2"), QStringLiteral("编码"), QStringLiteral("TaskCode"), 80);
  auto* name = v.CreateColumn(QStringLiteral("TableViewTaskListColumn3"), QStringLiteral("名称"), QStringLiteral("TaskName"), 125);
  auto* source = v.CreateColumn(QStringLiteral("TableViewTaskListColumn4"), QStringLiteral("任务来源"), QStringLiteral("SwapQvys"), 70);
  auto* method = v.CreateColumn(QStringLiteral("TableViewTaskListColumn5"), QStringLiteral("审计方式"), QStringLiteral("Method"), 60);
  auto* type = v.CreateColumn(QStringLiteral("TableViewTaskListColumn6"), QStringLiteral("任务类型"), QStringLiteral("TaskType"), 110);
  colActDate = v.CreateColumn(QStringLiteral("TableViewTaskListColumn7"), QStringLiteral("创建日期"), QStringLiteral("ActDate"), 125);
  colYsState = v.CreateColumn(QStringLiteral("TableViewTaskListColumn8"), QStringLiteral("状态"), QStringLiteral("YsState"), 55);
  // This column is bound to IsDel only to have a field: its text is cleared below and the cell is
  // painted as three buttons.
  colOperate = v.CreateColumn(QStringLiteral("TableViewTaskListColumn9"), QStringLiteral("操作"), QStringLiteral("IsDel"), 150);
  auto* readData = v.CreateColumn(QStringLiteral("TableViewTaskListColumn10"), QStringLiteral("IsReadData"), QStringLiteral("IsReadData"), 40);
  // colIsSel is the one column left editable. The hidden columns still sit in the grid, so a
  // column's position has to be asked for, not counted.
  for (widgets::GridColumn* c : {code, name, source, method, type, colActDate, colYsState, colOperate, readData}) c->SetEditing(false);
  method->SetVisible(false);
  readData->SetVisible(false);
  colActDate->OnGetDisplayText = [](const QModelIndex&, QString& text) { text = ActDateText(text); };
  // Anything but "1" counts as finished. With "1" the row is failed if a reply has already arrived
  // (IsReadData 1), otherwise it is still open.
  colYsState->OnGetDisplayText = [this](const QModelIndex& index, QString& text) {
    if (text != QLatin1String("1"))
      text = QStringLiteral("已完成");
    else
      text = RowFailed(index.row()) ? QStringLiteral("已失效") : QStringLiteral("未完成");
  };
  colOperate->OnGetDisplayText = [](const QModelIndex&, QString& text) { text.clear(); };
  v.EndUpdate();
  v.SetBandsVisible(false);
  v.SetRowHeight(22);
  v.SetIndicatorVisible(true);
  v.SetIndicatorWidth(25);
  v.OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*TableViewTaskList, info); };
  // The button column is painted first and leaves early, so its buttons look the same on failed
  // rows. Selected rows keep their selection colours.
  v.OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    if (info.column == colOperate) {
      DrawOperationButtons(info);
      return;
    }
    if (info.selected || !RowFailed(info.index.row())) return;
    // RowFailed alone is not enough here: a successful reply also sets IsReadData to 1, and only
    // YsState 1 tells the failed row from the finished one.
    if (TableViewTaskList->Value(info.index.row(), QStringLiteral("YsState")).toInt() != 1) return;
    info.background = rtl::ToQColor(10921727);
    info.textColor = rtl::ToQColor(81);
  };
  connect(&v, &widgets::GridView::CellClick, this, [this] { TableViewTaskListCellClick(); });
  connect(&v, &widgets::GridView::FocusedRowChanged, this, [this] { ShowCurrentError(); });
  // Other columns can report changes through the same signal, so only an edit of the tick box
  // reaches CheckBoxChanged.
  connect(&v, &widgets::ColumnView::EditValueChanged, this, [this](const QModelIndex&, widgets::GridColumn* column) {
    if (column == colIsSel) CheckBoxChanged();
  });

  pnTaskError = new QWidget(this);
  pnTaskError->setObjectName(QStringLiteral("pnTaskError"));
  pnTaskError->setGeometry(200, 380, 784, 100);
  auto* errorCaption = new QLabel(QStringLiteral("错误信息："), pnTaskError);
  errorCaption->setGeometry(6, 4, 120, 18);
  mmTaskError = new QPlainTextEdit(pnTaskError);
  mmTaskError->setObjectName(QStringLiteral("mmTaskError"));
  mmTaskError->setReadOnly(true);
  mmTaskError->setGeometry(6, 24, 772, 72);
  pnTaskError->hide();

  CkAllSel = new QCheckBox(QStringLiteral("全选"), this);
  CkAllSel->setObjectName(QStringLiteral("CkAllSel"));
  CkAllSel->setGeometry(210, 490, 80, 24);
  connect(CkAllSel, &QCheckBox::clicked, this, [this] { CkAllSelClick(); });
  BtnOk = new QPushButton(QStringLiteral("全部提取"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setGeometry(640, 488, 100, 28);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  actDelTask = new QAction(QStringLiteral("删除失效任务"), this);
  actDelTask->setObjectName(QStringLiteral("actDelTask"));
  connect(actDelTask, &QAction::triggered, this, [this] { actDelTaskExecute(); });
  BtnDelTask = new QPushButton(QStringLiteral("删除失效任务"), this);
  BtnDelTask->setObjectName(QStringLiteral("BtnDelTask"));
  BtnDelTask->setGeometry(750, 488, 110, 28);
  // The button goes through the action, so both share the single path into actDelTaskExecute.
  connect(BtnDelTask, &QPushButton::clicked, actDelTask, &QAction::trigger);
  BtnClose = new QPushButton(QStringLiteral("关闭"), this);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  BtnClose->setGeometry(870, 488, 100, 28);
  connect(BtnClose, &QPushButton::clicked, this, &QDialog::close);

  actReadData = new QAction(QStringLiteral("提取当前任务"), this);
  actReadData->setObjectName(QStringLiteral("actReadData"));
  connect(actReadData, &QAction::triggered, this, [this] { actReadDataExecute(); });
  actContinueTask = new QAction(QStringLiteral("继续当前任务"), this);
  actContinueTask->setObjectName(QStringLiteral("actContinueTask"));
  connect(actContinueTask, &QAction::triggered, this, [this] { actContinueTaskExecute(); });
  pmTaskList = new QMenu(this);
  pmTaskList->setObjectName(QStringLiteral("pmTaskList"));
  pmTaskList->addAction(actReadData);
  pmTaskList->addAction(actContinueTask);
  pmTaskList->addAction(QStringLiteral("删除当前任务"));  // offered, does nothing
  // Without this policy Qt does not emit customContextMenuRequested, and the menu below would not
  // open.
  v.MainView()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(v.MainView(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { pmTaskList->popup(TableViewTaskList->MainView()->viewport()->mapToGlobal(pos)); });
  TableViewTaskList->SetDataSet(&kmtTaskList);
  // Mouse events of a table view arrive at its viewport, so the filter for the painted buttons has
  // to sit there and not on the view.
  v.MainView()->viewport()->installEventFilter(this);
}

// kmtTaskList is a member and is destroyed before the base class deletes the child widgets. The
// grid therefore has to let go of it here, or it would outlive the table it points to.
TfmJsToYsTaskList::~TfmJsToYsTaskList() {
  SilenceViews();
  TableViewTaskList->SetDataSet(nullptr);
}

// Cuts by position without checking for digits: "12345678901234" becomes "1234-56-78 90:12:34".
// Text under 14 characters comes back unchanged, and characters after the 14th are dropped.
QString TfmJsToYsTaskList::ActDateText(const QString& a) {
  if (a.size() < 14) return a;
  return QStringLiteral("%1-%2-%3 %4:%5:%6").arg(a.mid(0, 4), a.mid(4, 2), a.mid(6, 2), a.mid(8, 2), a.mid(10, 2), a.mid(12, 2));
}

// Takes a zero-based row, while RecNo counts from 1; a row outside the table gives false. It
// reports that a reply has arrived, so callers combine it with YsState 1 to mean a failed read.
bool TfmJsToYsTaskList::RowFailed(int row) const {
  return row >= 0 && row < kmtTaskList.RecordCount() &&
         kmtTaskList.RowValue(row, kmtTaskList.FieldIndex(QStringLiteral("IsReadData"))).toInt() == 1;
}

void TfmJsToYsTaskList::LoadTasks(pugi::xml_node proList) {
  // This is a handle into the caller's document, not a copy. The document must outlive the window,
  // and edits made through the handle change it directly.
  proList_ = proList;
  db::ControlsDisabled quiet(kmtTaskList);
  kmtTaskList.EmptyTable();
  // Keyed by the database TaskGUID, which is compared with the full key of the XML task. If two
  // rows share a key, the later one wins.
  QHash<QString, LiveRow> live;
  try {
    db::Query rows(&dmData().ConJS);
    // When the query cannot be prepared the hash stays empty, so no XML task matches and the list
    // ends up empty.
    if (PrepareQuery(&rows)) {
      rows.SetSQL(QStringLiteral("Select TaskGUID, TaskCode, TaskName, CallType From TaskList Where IsDel=0"));
      rows.Open();
      for (rows.First(); !rows.Eof(); rows.Next())
        live.insert(rows.FieldByName(QStringLiteral("TaskGUID")).AsString(),
                    {rows.FieldByName(QStringLiteral("TaskCode")).AsString(), rows.FieldByName(QStringLiteral("TaskName")).AsString(),
                     rows.FieldByName(QStringLiteral("CallType")).AsString()});
    }
  } catch (...) {
    // A database error is logged and loading goes on with the rows fetched so far; tasks whose row
    // was not reached are left out of the list.
    WriteLog(QStringLiteral("TfmJsToYsTaskList.LoadTasks"), ErrorText(std::current_exception()));
  }
  for (pugi::xml_node node : proList.children("Task")) {
    const TExchangeTask task = ExchangeTaskOfNode(node);
    const auto row = live.constFind(task.TaskGUID);
    // A task is listed only if it is returned, has a live row and has the same call type in both
    // places. The call type ignores case, the key does not.
    if (task.YsState != QLatin1String("1") || row == live.constEnd() ||
        row->callType.compare(task.CallType, Qt::CaseInsensitive) != 0)
      continue;
    // A key "G|4|2" gives TaskGUID "G", kind 4 and method 2. value() returns an empty string for a
    // missing part, so a bare "G" gives kind 0 and method 0 instead of an index error.
    const QStringList parts = task.TaskGUID.split(QLatin1Char('|'));
    const int kind = parts.value(1).toInt();
    const int method = parts.value(2).toInt();
    kmtTaskList.Append();
    const auto set = [this](const char* field, const QVariant& value) {
      kmtTaskList.FieldByName(QLatin1String(field)).SetValue(value);
    };
    set("IsDel", 0);
    set("IsSel", 0);
    set("BaseGUID", task.TaskGUID);
    set("TaskGUID", parts.value(0));
    set("TaskCode", row->code);
    set("TaskName", row->name);
    set("CallType", task.CallType);
    set("YsFileName", task.YsFileName);
    set("YsState", task.YsState.toInt());
    set("JsState", task.JsState.toInt());
    set("ActDate", task.ActDate);
    set("SSMoney", Number(task.SSMoney));
    set("SDMoney", Number(task.SDMoney));
    set("OptType", task.OptType.toInt());
    set("LifeDate", task.LifeDate);
    set("IsReadData", 0);
    set("Source", kind);
    set("IMethod", method);
    set("Method", method == 1 ? QStringLiteral("送审") : method == 2 ? QStringLiteral("审定") : QString());
    set("SwapQvys", SourceLabel(kind));
    set("TaskType", TaskTypeLabel(kind, method, task.CallType));
    kmtTaskList.Post();
  }
  kmtTaskList.First();
}

void TfmJsToYsTaskList::showEvent(QShowEvent* event) {
  CenterOnMainForm(*this);
  TfmBaseForm::showEvent(event);
}

// Drawing and hit testing both use these rectangles, so a change here moves the picture and the
// click area together. QRect::right() is left + width - 1, so adding 3 leaves a gap of two pixels.
// For a cell at left 0 the buttons cover x 2 to 51, 54 to 75 and 78 to 143, which fits the column
// width of 150.
QList<QRect> TfmJsToYsTaskList::OperationButtonRects(const QRect& cell) {
  const int top = cell.top() + 1, height = cell.height() - 2;
  const QRect read(cell.left() + 2, top, 50, height);
  const QRect picture(read.right() + 3, top, 22, height);
  const QRect proceed(picture.right() + 3, top, 66, height);
  return {read, picture, proceed};
}

void TfmJsToYsTaskList::DrawOperationButtons(widgets::CellDrawInfo& info) {
  // The background goes first because the buttons leave gaps through which the cell would
  // otherwise show old pixels.
  info.painter->fillRect(info.rect, info.background);
  const QList<QRect> rects = OperationButtonRects(info.rect);
  const QStringList captions = {QStringLiteral("提取"), QString(), QStringLiteral("继续任务")};
  QWidget* view = TableViewTaskList->MainView();
  for (int i = 0; i < rects.size(); ++i) {
    QStyleOptionButton button;
    button.initFrom(view);
    button.rect = rects[i];
    button.text = captions[i];
    // The middle button gets no enabled state, so the style paints it as disabled; eventFilter has
    // no branch for it either.
    button.state = i == 1 ? QStyle::State_None : QStyle::State_Enabled | QStyle::State_Raised;
    if (i == 0) button.features |= QStyleOptionButton::DefaultButton;
    view->style()->drawControl(QStyle::CE_PushButton, &button, info.painter, view);
  }
  // Tells the grid that the cell is already painted.
  info.done = true;
}

// The buttons are only painted, so clicks are matched to them here by position. The event is then
// passed to the base class in every case.
bool TfmJsToYsTaskList::eventFilter(QObject* watched, QEvent* event) {
  QTableView* view = TableViewTaskList->MainView();
  if (watched == view->viewport() && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && index.isValid() &&
        index.column() == TableViewTaskList->CellIndex(index.row(), colOperate).column()) {
      const QList<QRect> rects = OperationButtonRects(view->visualRect(index));
      const QPoint at = mouse->position().toPoint();
      // The row has to get the focus before an action runs, because the actions work on the
      // table's current record and not on the clicked index.
      TableViewTaskList->SetFocusedRow(index.row());
      if (rects[0].contains(at)) actReadDataExecute();
      if (rects[2].contains(at)) actContinueTaskExecute();
    }
  }
  return TfmBaseForm::eventFilter(watched, event);
}

// Writes to the current record, so the caller must have made sure that the table is not empty and
// stands on the right row.
void TfmJsToYsTaskList::SetRowError(const QString& text) {
  kmtTaskList.Edit();
  kmtTaskList.FieldByName(QStringLiteral("TaskError")).SetValue(text);
  kmtTaskList.Post();
  ShowCurrentError();
}

// The panel is visible only while the current record has an error text; an empty table or text
// hides it, so no old message stays on screen.
void TfmJsToYsTaskList::ShowCurrentError() {
  const QString error = kmtTaskList.IsEmpty() ? QString() : kmtTaskList.FieldByName(QStringLiteral("TaskError")).AsString();
  mmTaskError->setPlainText(error);
  pnTaskError->setVisible(!error.isEmpty());
}

void TfmJsToYsTaskList::TableViewTaskListCellClick() { ShowCurrentError(); }

// Runs after the tick was changed. A finished row (YsState 0) gets a message and its tick is taken
// back, which keeps it out of BtnOkClick.
void TfmJsToYsTaskList::CheckBoxChanged() {
  if (kmtTaskList.IsEmpty() || kmtTaskList.FieldByName(QStringLiteral("YsState")).AsInteger() != 0) return;
  ShowMessageBox(QStringLiteral("当前任务已完成，请勿重复操作！"), 4);
  kmtTaskList.Edit();
  kmtTaskList.FieldByName(QStringLiteral("IsSel")).SetValue(0);
  kmtTaskList.Post();
}

void TfmJsToYsTaskList::CkAllSelClick() {
  const int checked = CkAllSel->isChecked() ? 1 : 0;
  const db::Bookmark current = kmtTaskList.GetBookmark();
  {
    db::ControlsDisabled quiet(kmtTaskList);
    for (kmtTaskList.First(); !kmtTaskList.Eof(); kmtTaskList.Next()) {
      // Finished rows are passed over, so ticking all does not select them. A failed row still has
      // YsState 1 and is ticked or cleared with the open ones.
      if (kmtTaskList.FieldByName(QStringLiteral("YsState")).AsInteger() != 1) continue;
      kmtTaskList.Edit();
      kmtTaskList.FieldByName(QStringLiteral("IsSel")).SetValue(checked);
      kmtTaskList.Post();
    }
    // The old record is restored while the controls are still disabled, so the grid does not
    // follow the walk through the table. A bookmark of 0 means there was no record to return to.
    if (current != 0) kmtTaskList.GotoBookmark(current);
  }
}

namespace {

// The task of the focused row, as the task list holds it.
TExchangeTask CurrentTask(db::MemTable& table) {
  const auto text = [&](const char* field) { return table.FieldByName(QLatin1String(field)).AsString(); };
  TExchangeTask task;
  // The whole key comes from BaseGUID, since the TaskGUID field holds just its first part. The
  // amounts were stored as numbers, so their text may differ from that in the XML.
  task.TaskGUID = text("BaseGUID");
  task.CallType = text("CallType");
  task.YsFileName = text("YsFileName");
  task.YsState = text("YsState");
  task.JsState = text("JsState");
  task.ActDate = text("ActDate");
  task.SSMoney = text("SSMoney");
  task.SDMoney = text("SDMoney");
  task.OptType = text("OptType");
  task.LifeDate = text("LifeDate");
  return task;
}

}  // namespace

// Fills task before checking it, so its content may be used only when the result is true. On false
// the reason is both logged and written to the current row.
bool TfmJsToYsTaskList::TrustedCurrentTask(const QString& routine, TExchangeTask& task) {
  task = CurrentTask(kmtTaskList);
  QString reason;
  if (IsTrustedExchangeTask(task, &reason)) return true;
  WriteLog(routine, reason + QStringLiteral(": ") + task.TaskGUID);
  SetRowError(reason);
  return false;
}

// Kinds 1 to 4 go to the contract window and kind 5 to the settlement window, each with its own
// message. For another kind, or a window handle of 0, it returns without touching the row. The
// result is not known here; it reaches the row through WndProc.
void TfmJsToYsTaskList::ReadTask() {
  const int kind = int(kmtTaskList.FieldByName(QStringLiteral("Source")).AsInteger());
  const sys::WindowHandle receiver =
      kind >= 1 && kind <= 4 ? ModuleWindowHandles.Contract : kind == 5 ? ModuleWindowHandles.FinishWorkMain : 0;
  const quint32 message = kind == 5 ? WM_EXCHANGEBILL_JGJS : WM_EXCHANGEBILL_HT;
  if (receiver == 0) return;
  // The task list is another program's word: only a trusted task is read.
  TExchangeTask task;
  if (!TrustedCurrentTask(QStringLiteral("TfmJsToYsTaskList.ReadTask"), task)) return;
  TMsgInfoEvent event;
  event.MsgValue = EncodeExchangeTask(task);
  // Passes this window's handle along as decimal text beside the encoded task.
  event.MsgValueA = QString::number(Handle());
  SendMsgInfo(receiver, message, event);
}

void TfmJsToYsTaskList::actReadDataExecute() {
  if (kmtTaskList.IsEmpty()) return;
  // Skips rows that are finished and rows whose read has already failed. RecNo counts from 1 and
  // RowFailed from 0, hence the minus 1.
  if (kmtTaskList.FieldByName(QStringLiteral("YsState")).AsInteger() != 1 || RowFailed(kmtTaskList.RecNo() - 1)) return;
  ShowProgressBar(kParsing, 1, true);
  ReadTask();
  FinishShowProgress(true);
  ShowCurrentError();
}

void TfmJsToYsTaskList::BtnOkClick() {
  // The loop below calls processEvents, so without disabling the window a click could start a
  // second run or delete rows in the middle of this one.
  setEnabled(false);
  const db::Bookmark current = kmtTaskList.GetBookmark();
  if (kmtTaskList.RecordCount() == 0) {
    ShowMessageBox(QStringLiteral("请选择需要操作的任务！"), 4);
  } else {
    ShowProgressBar(kParsing, kmtTaskList.RecordCount(), true);
    // The loop depends on the current record. WndProc may move it to handle a reply in between,
    // and puts it back before returning.
    for (kmtTaskList.First(); !kmtTaskList.Eof(); kmtTaskList.Next()) {
      if (kmtTaskList.FieldByName(QStringLiteral("IsSel")).AsInteger() != 1) continue;
      ReadTask();
      StepProgressBar(1);
      QCoreApplication::processEvents();
    }
    FinishShowProgress(true);
  }
  if (current != 0) kmtTaskList.GotoBookmark(current);
  setEnabled(true);
  ShowCurrentError();
}

// Handles the reply to a read. The payload holds key, call type and error text, each with a length
// prefix, and they must be taken in that order, since each call removes its field from the front.
// A malformed payload is logged and changes nothing.
sys::LResult TfmJsToYsTaskList::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  if (message != WM_EXCHANGETASK) return TfmBaseForm::WndProc(message, wParam, lParam);
  QString payload = MsgInfoFromLParam(lParam).MsgValue;
  QString key, callType, error;
  try {
    key = TakeLengthPrefixed(payload);
    callType = TakeLengthPrefixed(payload);
    error = TakeLengthPrefixed(payload);
  } catch (const ExchangeFieldError& e) {
    WriteLog(QStringLiteral("TfmJsToYsTaskList"), QString::fromUtf8(e.what()));
    return 0;
  }
  const int row = kmtTaskList.FindRow(QStringLiteral("BaseGUID"), key);
  if (row >= 0) {
    const db::Bookmark current = kmtTaskList.GetBookmark();
    // FindRow counts from 0 and SetRecNo from 1.
    kmtTaskList.SetRecNo(row + 1);
    kmtTaskList.Edit();
    // An empty error text means success and turns YsState to 0. Otherwise it stays 1, which
    // together with IsReadData 1 marks the row as failed and makes it eligible for
    // actDelTaskExecute.
    kmtTaskList.FieldByName(QStringLiteral("YsState")).SetValue(error.isEmpty() ? 0 : 1);
    kmtTaskList.FieldByName(QStringLiteral("TaskError")).SetValue(error);
    kmtTaskList.FieldByName(QStringLiteral("IsSel")).SetValue(0);
    kmtTaskList.FieldByName(QStringLiteral("IsReadData")).SetValue(1);
    kmtTaskList.Post();
    // Returns to the earlier record, because BtnOkClick may be walking the table when the reply
    // arrives and would otherwise skip or repeat rows.
    if (current != 0) kmtTaskList.GotoBookmark(current);
  }
  // Only a successful read marks the task read, and it is the task the reply names.
  if (error.isEmpty()) {
    // Happens even if the key is not in the table. The state is written only if the attribute
    // exists, so none is added; the key is recorded in either case for the later merge into the
    // saved list.
    if (pugi::xml_node task = FindChildByAttribute(proList_, "TaskGUID", key); task && task.attribute("YsState"))
      SetAttributeText(task, "YsState", QStringLiteral("0"));
    readKeys_.insert(key);
  }
  QCoreApplication::processEvents();
  return 0;
}

void TfmJsToYsTaskList::actContinueTaskExecute() {
  if (kmtTaskList.IsEmpty()) return;
  TExchangeTask task;
  if (!TrustedCurrentTask(QStringLiteral("TfmJsToYsTaskList.ContinueTask"), task)) return;
  const QString file = task.YsFileName;
  int index = CallTypeIndex(task.CallType);
  // Index 1 becomes 2 only if the task's file already exists on disk; an empty or missing path
  // leaves it at 1. Other indexes are passed on as they are.
  if (QFileInfo(file).isFile() && index == 1) index = 2;
  LaunchBudgetProgram(task.TaskGUID, file, index, true);
}

void TfmJsToYsTaskList::actDelTaskExecute() {
  if (ShowMessageBox(QStringLiteral("确定删除失效任务？删除后不可恢复！"), 6) != 1) return;
  int removed = 0;
  {
    db::ControlsDisabled quiet(kmtTaskList);
    // Goes from the last row to the first, because deleting a row moves only those after it. With
    // five rows, deleting record 4 leaves records 1 to 3 where they were, so the row number stays
    // valid for SetRecNo and RowFailed.
    for (int row = kmtTaskList.RecordCount() - 1; row >= 0; --row) {
      kmtTaskList.SetRecNo(row + 1);
      if (kmtTaskList.FieldByName(QStringLiteral("YsState")).AsInteger() != 1 || !RowFailed(row)) continue;
      const QString key = kmtTaskList.FieldByName(QStringLiteral("BaseGUID")).AsString();
      // Changes only the element in memory. The key is recorded as well, so that
      // ShowExchangeTaskList can repeat the removal on the file's current content.
      if (pugi::xml_node task = FindChildByAttribute(proList_, "TaskGUID", key)) proList_.remove_child(task);
      deletedKeys_.insert(key);
      kmtTaskList.Delete();
      ++removed;
    }
    kmtTaskList.First();
  }
  if (removed > 0) NotifyTaskListChanged();
  ShowCurrentError();
}

void ShowExchangeTaskList() {
  if (TaskListFileName.isEmpty()) return;
  pugi::xml_document document;
  pugi::xml_node root = LoadOrCreateTaskListXML(document, TaskListFileName);
  if (!root) return;
  pugi::xml_node project = FindChildByAttribute(root, "ProGUID", ProjectGUID);
  QSet<QString> read, deleted;
  // Without a matching project or with an empty project key no window opens and both sets stay
  // empty. The window lives only in this block, so it is gone before the file is loaded again,
  // while the document it points into is still alive.
  if (project && !ProjectGUID.isEmpty()) {
    TfmJsToYsTaskList window(MainForm());
    window.LoadTasks(project);
    widgets::Dialogs::ShowModal(window);
    read = window.ReadKeys();
    deleted = window.DeletedKeys();
  }
  // The budget program may have written the file while the window was open: the changes go into
  // the task list as it is now.
  pugi::xml_document fresh;
  pugi::xml_node freshRoot = LoadOrCreateTaskListXML(fresh, TaskListFileName);
  if (freshRoot) {
    if (pugi::xml_node freshProject = FindChildByAttribute(freshRoot, "ProGUID", ProjectGUID)) {
      // Keys that the reloaded list no longer contains are simply passed over.
      for (const QString& key : deleted)
        if (pugi::xml_node task = FindChildByAttribute(freshProject, "TaskGUID", key)) freshProject.remove_child(task);
      for (const QString& key : read)
        if (pugi::xml_node task = FindChildByAttribute(freshProject, "TaskGUID", key); task && task.attribute("YsState"))
          SetAttributeText(task, "YsState", QStringLiteral("0"));
    }
    SaveTaskListXML(fresh, TaskListFileName);
  } else {
    // If the reload fails, the first document is saved instead. It already has the changes, since
    // the window edited its elements directly.
    SaveTaskListXML(document, TaskListFileName);
  }
  NotifyTaskListChanged();
}
