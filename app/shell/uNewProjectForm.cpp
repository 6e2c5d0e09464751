/*
 * Runs the dialog that creates projects and opens them from the list, from a browsed file or from
 * an integrated archive. Opening has two stages: the file is first validated into a cache slot
 * while the current project stays open, and only then is that project closed and the new one
 * loaded from the slot. The list lives in tbRecord; InitRecord reads it and SaveRecordList writes
 * it back. PageMode decides which commands are enabled and what the confirm button does. Names,
 * cache folders and flags are globals shared with the rest of the program, so failure paths must
 * put them back.
 */
#include "app/shell/uNewProjectForm.h"

#include "app/shell/uMainForm.h"
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uNamedWidgets.h"
#include "app/shell/uProjectOpening.h"
#include "app/shell/uProjectSwitch.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uCacheSlots.h"
#include "app/tools/uDatabaseCopy.h"
#include "app/tools/uConfigProAttr.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uProjectLoad.h"
#include "app/tools/uProjectOpen.h"
#include "app/tools/uRecentProjects.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/MemTable.h"
#include "platform/sys/Process.h"
#include "platform/widgets/ButtonEdit.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

namespace {

// The QPointer turns null when the form is destroyed, so NewProjectForm can tell that it has to
// build a new one.
QPointer<TfmNewProject> gNewProject;

const QString kName = QStringLiteral("gcName");
const QString kPath = QStringLiteral("gcPath");
const QString kADate = QStringLiteral("ADate");
const QString kBDate = QStringLiteral("BDate");
const QString kState = QStringLiteral("Remarks");
// The state column stores these marks themselves, and the drawing, the buttons and the clean-up
// compare with kMissing. A different text in the column would make a row count as present.
const QString kPresent = QStringLiteral("√");
const QString kMissing = QStringLiteral("×");

// The first wording is for creating a project and for opening one from the list, the second for
// opening a file by its path.
const QString kAskSaveCurrent = QStringLiteral("是否需要保存当前工程文件【%1】？");
const QString kAskSave = QStringLiteral("是否需要保存工程文件【%1】？");

// Year first and zero-padded, so that these texts sort in order of time; the list is sorted by
// such a text column.
QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString StateOf(const QString& name, const QString& folder) {
  // The state comes from the disk at the moment of the call. A folder that happens to bear the
  // file's name does not count as the project file.
  return QFileInfo(ProjectFilePath(folder, name, QStringLiteral(".JSF"))).isFile() ? kPresent : kMissing;
}

// Validates a project file into a new cache slot without touching the open project: its flag and
// cache folder stay as they were; the slot is handed back.
int ValidateProjectFile(const QString& name, const QString& folder, QString& slot) {
  const int openedBefore = ProjectOpened;
  const QString cacheBefore = ProjectCacheDir;
  const int code = ::OpenProjectFile(name, folder);
  // OpenProjectFile leaves the folder it used in ProjectCacheDir, so the slot has to be read
  // before the old value is put back.
  slot = ProjectCacheDir;
  ProjectOpened = openedBefore;
  ProjectCacheDir = cacheBefore;
  return code;
}

int ValidateIntegratedFile(const QString& name, const QString& folder, QString& slot) {
  const int openedBefore = ProjectOpened;
  const int code = OpenProjectFolder(name, folder);
  // Here the slot is derived from the project's name instead of being read from ProjectCacheDir,
  // and the opened flag alone is restored.
  slot = CacheFolderPath(name);
  ProjectOpened = openedBefore;
  return code;
}

// Two codes count as success; the one without annexes makes OpenValidated create the annex
// folders.
bool Opened(int code) { return code == kOpenedProjectFile || code == kOpenedWithoutAnnex; }

}  // namespace

TfmNewProject::TfmNewProject(QWidget* parent) : TfmBaseForm(parent) {
  setObjectName(QStringLiteral("TfmNewProject"));
  setWindowTitle(QStringLiteral("新建工程"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(781, 449);

  pcMain = new widgets::PageControl(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  pcMain->setTabPosition(QTabWidget::West);
  pcMain->setGeometry(8, 8, 765, 392);
  tsNew = pcMain->AddPage(QStringLiteral("tsNew"), QStringLiteral("新建工程"));
  tsList = pcMain->AddPage(QStringLiteral("tsList"), QStringLiteral("工程列表"));

  lblNum = MakeLabel(tsNew, "lblNum", QStringLiteral("工程名称："), QRect(60, 70, 90, 26));
  EdtNum = new QLineEdit(tsNew);
  EdtNum->setObjectName(QStringLiteral("EdtNum"));
  EdtNum->setGeometry(150, 70, 460, 26);
  lblNumMark = MakeLabel(tsNew, "lblNumMark", QStringLiteral("*"), QRect(616, 70, 16, 26));
  lblNumMark->setStyleSheet(QStringLiteral("color: red;"));
  lblAddress = MakeLabel(tsNew, "lblAddress", QStringLiteral("保存路径："), QRect(60, 116, 90, 26));
  EdtAddress = new widgets::ButtonEdit(tsNew);
  EdtAddress->setObjectName(QStringLiteral("EdtAddress"));
  EdtAddress->setGeometry(150, 116, 460, 26);
  EdtAddress->Button()->setFocusPolicy(Qt::TabFocus);  // the folder chooser is reached by Tab too
  lblHintTitle = MakeLabel(tsNew, "lblHintTitle", QStringLiteral("提示"), QRect(60, 190, 560, 22));
  lblHint = MakeLabel(tsNew, "lblHint",
                      QStringLiteral("    每个工程均由工程文件(*.jsf)和同名附件文件夹(*_附件，程序自动创建)\n"
                                     "两部分组成，且存放在相同路径下。"),
                      QRect(60, 214, 600, 48));
  lblHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // The table has no parent, so the destructor deletes it. Its fields are defined before
  // CreateDataSet builds the table from them.
  tbRecord = new db::MemTable;
  for (const QString& field : {kName, kPath, kADate, kBDate, kState}) tbRecord->AddFieldDef(field, db::FieldType::Text);
  tbRecord->CreateDataSet();
  GridRecord = new widgets::GridView(tsList);
  GridRecord->setObjectName(QStringLiteral("GridRecord"));
  GridRecord->BeginUpdate();
  GridRecord->CreateColumn(QStringLiteral("colName"), QStringLiteral("工程名称"), kName, 150);
  GridRecord->CreateColumn(QStringLiteral("colPath"), QStringLiteral("工程文件地址"), kPath, 236);
  GridRecord->CreateColumn(QStringLiteral("colADate"), QStringLiteral("创建时间"), kADate, 135);
  GridRecord->CreateColumn(QStringLiteral("colBDate"), QStringLiteral("最近使用时间"), kBDate, 135);
  GridRecord->CreateColumn(QStringLiteral("colState"), QStringLiteral("状态"), kState, 50);
  GridRecord->EndUpdate();
  widgets::ViewOptions options = GridRecord->Options();
  options.editing = false;
  options.moving = false;
  options.focusCell = false;
  GridRecord->SetOptions(options);
  GridRecord->SetDataSet(tbRecord);
  // Greys out the rows whose project file is missing. A row number outside the table is ignored,
  // because RowValue must not be asked for it.
  GridRecord->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    const int state = tbRecord->FieldIndex(kState);
    if (info.index.row() < 0 || info.index.row() >= tbRecord->RecordCount()) return;
    if (tbRecord->RowValue(info.index.row(), state).toString() != kMissing) return;
    info.background = QColor(224, 224, 224);
    info.textColor = QColor(127, 127, 127);
  };
  auto* listLayout = new QVBoxLayout(tsList);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(GridRecord);

  BtnLoadX = MakeButton(this, "BtnLoadX", QStringLiteral("载入集成文件"), QRect(8, 410, 110, 28));
  btnOpen = MakeButton(this, "btnOpen", QStringLiteral("浏览"), QRect(124, 410, 80, 28));
  btnDelRecord = MakeButton(this, "btnDelRecord", QStringLiteral("删除记录"), QRect(210, 410, 90, 28));
  btnDelMissing = MakeButton(this, "btnDelMissing", QStringLiteral("删除缺失工程"), QRect(306, 410, 110, 28));
  // These two buttons stay hidden, but their commands remain within reach through the list's
  // context menu.
  btnDelRecord->hide();
  btnDelMissing->hide();
  btnSure = MakeButton(this, "btnSure", QStringLiteral("确定"), QRect(607, 410, 80, 28));
  btnSure->setDefault(true);
  btnCancel = MakeButton(this, "btnCancel", QStringLiteral("关闭"), QRect(693, 410, 80, 28));

  pmList = new QMenu(this);
  pmList->setObjectName(QStringLiteral("pmList"));
  actLoadX = pmList->addAction(QStringLiteral("载入集成文件"));
  actBrowse = pmList->addAction(QStringLiteral("浏览"));
  actDelRecord = pmList->addAction(QStringLiteral("删除记录"));
  actDelMissing = pmList->addAction(QStringLiteral("删除缺失工程"));
  pmList->addSeparator();
  actOpenFolder = pmList->addAction(QStringLiteral("打开文件地址"));

  setTabOrder(EdtNum, EdtAddress->LineEdit());
  setTabOrder(EdtAddress->LineEdit(), EdtAddress->Button());
  setTabOrder(EdtAddress->Button(), GridRecord);
  setTabOrder(GridRecord, BtnLoadX);
  setTabOrder(BtnLoadX, btnOpen);
  setTabOrder(btnOpen, btnSure);
  setTabOrder(btnSure, btnCancel);

  connect(pcMain, &widgets::PageControl::PageChanged, this, &TfmNewProject::PageChanged);
  connect(EdtAddress, &widgets::ButtonEdit::ButtonClicked, this, &TfmNewProject::ChooseFolder);
  connect(EdtAddress->LineEdit(), &QLineEdit::editingFinished, this, &TfmNewProject::ApplyAddress);
  // The page is looked at when the button is clicked, not when it is connected: page 0 creates a
  // project, any other value opens the focused row.
  connect(btnSure, &QPushButton::clicked, this, [this] { PageMode == 0 ? CheckAndCreate() : OpenRecordRow(); });
  connect(btnCancel, &QPushButton::clicked, this, &TfmNewProject::reject);
  connect(btnOpen, &QPushButton::clicked, this, &TfmNewProject::BrowseProjectFile);
  connect(BtnLoadX, &QPushButton::clicked, this, &TfmNewProject::LoadIntegratedFile);
  connect(btnDelRecord, &QPushButton::clicked, this, &TfmNewProject::DeleteRecord);
  connect(btnDelMissing, &QPushButton::clicked, this, &TfmNewProject::DeleteMissingProjects);
  connect(actLoadX, &QAction::triggered, this, &TfmNewProject::LoadIntegratedFile);
  connect(actBrowse, &QAction::triggered, this, &TfmNewProject::BrowseProjectFile);
  connect(actDelRecord, &QAction::triggered, this, &TfmNewProject::DeleteRecord);
  connect(actDelMissing, &QAction::triggered, this, &TfmNewProject::DeleteMissingProjects);
  connect(actOpenFolder, &QAction::triggered, this, &TfmNewProject::OpenRecordFolder);
  connect(GridRecord, &widgets::GridView::FocusedRowChanged, this, [this] { UpdateButtons(); });
  connect(GridRecord, &widgets::GridView::CellClick, this, [this] { UpdateButtons(); });
  connect(GridRecord, &widgets::GridView::CellDblClick, this, [this] {
    if (!FocusedRowMissing()) OpenRecordRow();
  });
  // The grid is made of up to three table views, some of which may be null. Each one needs its own
  // menu policy and connection, or a right click on that part would show no menu.
  for (QTableView* view : {GridRecord->MainView(), GridRecord->LeftView(), GridRecord->RightView()}) {
    if (!view) continue;
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
      // The actions are brought up to date before the menu opens, so that they match the row now
      // focused.
      UpdateButtons();
      // For a scroll area Qt gives this position in viewport coordinates, so it is mapped through
      // the viewport and not through the view.
      pmList->popup(view->viewport()->mapToGlobal(at));
    });
  }

  // Publishes the window's handle, so that messages such as WM_PROJECTDISCARDED can be addressed
  // to it.
  NewProjectWindowHandle = Handle();
  ShowPage(0);
}

TfmNewProject::~TfmNewProject() {
  SilenceViews();
  // The global is cleared only while it still names this window; a handle published by another one
  // is left alone.
  if (NewProjectWindowHandle == Handle()) NewProjectWindowHandle = 0;
  // The grid is a child widget and is destroyed only after this body has run, so it has to let go
  // of the table before the table is deleted.
  GridRecord->SetDataSet(nullptr);
  delete tbRecord;
}

sys::LResult TfmNewProject::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The event behind lParam carries the project's name in MsgValue and its folder in MsgValueA. A
  // message with lParam 0 has no event to read and goes on to the base class.
  if (message == WM_PROJECTDISCARDED && lParam != 0) {
    const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
    DelProjectGridRecord(event.MsgValue, event.MsgValueA);
    return 0;
  }
  return TfmBaseForm::WndProc(message, wParam, lParam);
}

void TfmNewProject::showEvent(QShowEvent* event) {
  TfmBaseForm::showEvent(event);
  EdtNum->clear();
  EdtAddress->SetText(QString());
  // InitRecord turns the requested PageMode into the page really shown, so it has to run before
  // the focus is chosen by that mode.
  InitRecord();
  EdtAddress->SetText(ExtSavePathDef);
  // The list is sorted by last use, newest first, so row 0 is the project used most recently.
  if (!tbRecord->IsEmpty()) GridRecord->SetFocusedRow(0);
  (PageMode == 0 ? static_cast<QWidget*>(EdtNum) : GridRecord)->setFocus();
  if (QWidget* main = MainForm()) move(main->geometry().center() - rect().center());
}

void TfmNewProject::InitRecord() {
  {
    // Keeps the controls quiet while the table is emptied and refilled. The block ends before
    // ShowPage, so the page and its buttons are updated with the controls active again.
    db::ControlsDisabled quiet(*tbRecord);
    // The sort order is taken off while rows are appended and set again once they are all in.
    tbRecord->SetIndexFieldNames(QString());
    tbRecord->EmptyTable();
    for (const TProjectRecord& record : ReadProjectRecords(QStringLiteral("TfmNewProject.InitRecord"))) {
      tbRecord->Append();
      tbRecord->FieldByName(kName).SetAsString(record.Name);
      tbRecord->FieldByName(kPath).SetAsString(record.Path);
      tbRecord->FieldByName(kADate).SetAsString(record.ADate);
      tbRecord->FieldByName(kBDate).SetAsString(record.BDate);
      // The state is worked out anew from the disk for each record; a state stored in the list is
      // not used.
      tbRecord->FieldByName(kState).SetAsString(StateOf(record.Name, record.Path));
      tbRecord->Post();
    }
    tbRecord->SetIndexFieldNames(kBDate + QStringLiteral(" DESC"));
    tbRecord->First();
  }
  // Mode 2 is a request for the creation page and becomes 0, as does any mode when the list is
  // empty. Otherwise the list is shown: a request for mode 1 gives page 1 with records and page 0
  // without. A mode 0 left from earlier also becomes 1 when there are records.
  if (tbRecord->IsEmpty() || PageMode == 2) PageMode = 0;
  else PageMode = 1;
  ShowPage(PageMode);
}

bool TfmNewProject::SaveRecordList() {
  QList<TProjectRecord> records;
  for (int row = 0; row < tbRecord->RecordCount(); ++row) {
    // Reads by row number and does not call SetRecNo, so saving does not move the focused record.
    const auto value = [&](const QString& field) { return tbRecord->RowValue(row, tbRecord->FieldIndex(field)).toString(); };
    records.append({value(kName), value(kPath), value(kADate), value(kBDate), value(kState)});
  }
  // WriteProjectRecords reports success as 0, which becomes true here.
  return WriteProjectRecords(records, QStringLiteral("TfmNewProject.SaveRecordList")) == 0;
}

QString TfmNewProject::FocusedValue(const QString& field) const {
  // Record numbers start at 1; a smaller one means there is no current record, and the answer is
  // an empty text.
  if (tbRecord->IsEmpty() || tbRecord->RecNo() < 1) return QString();
  return tbRecord->FieldByName(field).AsString();
}

// An empty list counts as missing too, so callers need just this one test before they open
// anything.
bool TfmNewProject::FocusedRowMissing() const { return tbRecord->IsEmpty() || FocusedValue(kState) == kMissing; }

void TfmNewProject::ShowPage(int index) {
  if (pcMain->ActivePageIndex() != index) pcMain->SetActivePageIndex(index);
  // Called directly because no page change takes place when the page is already the active one. If
  // the signal did run PageChanged already, the second run sets the same values again.
  PageChanged(index);
}

void TfmNewProject::PageChanged(int index) {
  PageMode = index;
  UpdateButtons();
}

void TfmNewProject::UpdateButtons() {
  const bool list = PageMode == 1;
  for (QWidget* button : {static_cast<QWidget*>(btnOpen), static_cast<QWidget*>(btnDelRecord),
                          static_cast<QWidget*>(btnDelMissing), static_cast<QWidget*>(BtnLoadX)})
    button->setEnabled(list);
  for (QAction* action : {actBrowse, actDelRecord, actDelMissing, actLoadX}) action->setEnabled(list);
  btnSure->setText(list ? QStringLiteral("打开") : QStringLiteral("确定"));
  // On the creation page the button is always enabled, and CheckAndCreate reports what is wrong.
  // On the list it needs a row whose file exists.
  btnSure->setEnabled(!list || !FocusedRowMissing());
  actOpenFolder->setEnabled(list && !FocusedRowMissing());
}

void TfmNewProject::ChooseFolder() {
  const QString chosen =
      widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("选择保存路径"), EdtAddress->Text());
  // A cancelled dialog returns an empty path; the folder chosen earlier stays.
  if (chosen.isEmpty()) return;
  // The normalized folder goes to the global, the edit and the configuration alike, so that all
  // three hold the same text.
  ExtSavePathDef = NormalizeFolder(chosen);
  EdtAddress->SetText(ExtSavePathDef);
  WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ExtSavePathDef"), ExtSavePathDef);
}

// Runs when the edit is finished and once more from CheckAndCreate. An empty text changes nothing
// and leaves the previous folder in force.
void TfmNewProject::ApplyAddress() {
  const QString folder = NormalizeFolder(EdtAddress->Text());
  if (folder.isEmpty()) return;
  ExtSavePathDef = folder;
  // A folder that cannot be created is only logged here; CheckAndCreate looks for it afterwards
  // and tells the user.
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
    WriteLog(QStringLiteral("TfmNewProject"), QStringLiteral("cannot create ") + folder);
  WriteConfigString(QStringLiteral("NearData"), QStringLiteral("ExtSavePathDef"), ExtSavePathDef);
}

bool TfmNewProject::RowIsProject(int row, const QString& name, const QString& folder) const {
  // The names must match exactly, including case. Both folders are normalized first, so two
  // spellings with the same normal form count as one folder.
  return tbRecord->RowValue(row, tbRecord->FieldIndex(kName)).toString() == name &&
         NormalizeFolder(tbRecord->RowValue(row, tbRecord->FieldIndex(kPath)).toString()) == NormalizeFolder(folder);
}

void TfmNewProject::RemoveRecordRows(const QString& name, const QString& folder) {
  // Runs backwards so that a deletion moves only rows already looked at: after row 2 of four goes,
  // the former row 3 takes its place and row 1 is next. Going forwards would skip the row that
  // moved up.
  for (int row = tbRecord->RecordCount() - 1; row >= 0; --row) {
    if (!RowIsProject(row, name, folder)) continue;
    // Rows count from 0 and record numbers from 1.
    tbRecord->SetRecNo(row + 1);
    tbRecord->Delete();
  }
}

void TfmNewProject::AppendRecord(const QString& name, const QString& folder, const QString& state) {
  // The time is taken once, so that the creation and last-use columns of a new record are equal.
  const QString now = Now();
  tbRecord->Append();
  tbRecord->FieldByName(kName).SetAsString(name);
  tbRecord->FieldByName(kPath).SetAsString(NormalizeFolder(folder));
  tbRecord->FieldByName(kADate).SetAsString(now);
  tbRecord->FieldByName(kBDate).SetAsString(now);
  tbRecord->FieldByName(kState).SetAsString(state);
  tbRecord->Post();
  // Posting may move the record to another place in the sorted list, so it is looked up again to
  // make it the current one. The folder is normalized just as it was stored, or the search would
  // miss it.
  tbRecord->Locate(kName + QLatin1Char(';') + kPath, QVariantList{name, NormalizeFolder(folder)});
}

// The name, the folder and existing files are all checked before the open project is closed, so a
// refusal up to that point leaves it open. Returns true only once the new project has been
// created.
bool TfmNewProject::CheckAndCreate() {
  const QString name = EdtNum->text().trimmed();
  if (const QString error = ProjectNameError(name); !error.isEmpty()) {
    ShowMessageBox(error, 4);
    EdtNum->setFocus();
    return false;
  }
  // The typed folder is taken over here as well, in case the edit has not reported its end yet.
  ApplyAddress();
  if (ExtSavePathDef.isEmpty() || !QFileInfo(ExtSavePathDef).isDir()) {
    ShowMessageBox(QStringLiteral("保存路径不存在，请重新选择！"), 4);
    EdtAddress->setFocus();
    return false;
  }
  if (QFileInfo::exists(ProjectFilePath(ExtSavePathDef, name, QStringLiteral(".JSF")))) {
    ShowMessageBox(QStringLiteral("当前路径下已存在相同的工程！"), 4);
    return false;
  }
  // Discarding the new project unsaved deletes its annex and backup folders whole, and the first
  // backup would replace one that is there: folders of that name must be the new project's own.
  for (const auto& [suffix, kind] : {std::pair{QStringLiteral("_附件"), QStringLiteral("附件")},
                                     std::pair{QStringLiteral("_备份"), QStringLiteral("备份")}}) {
    // For a project named A this looks for A_附件 and A_备份 beside the future project file, and
    // either one stops the creation.
    if (!QFileInfo::exists(NormalizeFolder(ExtSavePathDef) + name + suffix)) continue;
    ShowMessageBox(QStringLiteral("工程%1目录已存在同目录下，请先删除【%2】再新建工程！").arg(kind, name + suffix), 4);
    return false;
  }
  if (CloseOpenProject(kAskSaveCurrent) != TCloseResult::Closed) return false;
  if (!CreateProject(name)) return false;
  // accept is meant for a dialog on the screen; when the method is called while the form is
  // hidden, only the result is returned.
  if (isVisible()) accept();
  return true;
}

bool TfmNewProject::CreateProject(const QString& name) {
  const QString folder = NormalizeFolder(ExtSavePathDef);
  // The slot is tied to the full path of the project file. An empty answer means that none could
  // be assigned, and nothing has been changed yet that would need undoing.
  const QString slot = AssignCacheSlot(ConfigFileName, folder + name + QStringLiteral(".JSF"));
  if (slot.isEmpty()) {
    ShowMessageBox(QStringLiteral("此工程已打开！"), 4);
    NormalizeConfiguredFolders();
    return false;
  }
  ProjectCacheDir = CacheFolderPath(slot);
  SetProjectNames(name, folder);
  ProjectWorkDir = ProjectCacheDir;
  // Undoes the steps taken so far and returns false, so a caller can simply return its result. The
  // cache is deleted first, while ProjectCacheDir still names it, since no path is passed. The
  // earlier project was already closed, so afterwards none is open.
  const auto fail = [this, &name, &folder] {
    DeleteCacheProject(QString(), true, QString());
    ProjectCacheDir.clear();
    ProjectWorkDir.clear();
    ProjectOpened = 0;
    RestoreProjectNames();
    RemoveRecordRows(name, folder);  // the list file was not written
    NormalizeConfiguredFolders();
    return false;
  };
  if (CopyTemplateDatabase() != 0) {
    ShowMessageBox(QStringLiteral("创建工程失败！"), 3);
    return fail();
  }
  // An older row of the same name and folder goes first, or the project would appear twice.
  RemoveRecordRows(name, folder);
  AppendRecord(name, folder, kPresent);
  if (!LoadAPPDefInfoChipA()) return fail();

  // The list file is written only after the last step that can end in fail, so that a failure has
  // just the row in memory to take back.
  SaveRecordList();
  ProjectOpened = 1;
  IsNewProject = 1;
  ProjectInfoGroupIndex = 0;
  SavedAsMark = 0;
  // A first file that cannot be written is shown by the save; the project stays open and new.
  if (SaveProject(name, 1)) {
    if (QDir().mkpath(ProjectAnnexDir)) CreateAnnexFolders();
    if (QDir().mkpath(ProjectBakDir)) BackupProject(name);
  }
  SendMsgProject(true, 0);
  CommitProjectNames();
  NormalizeConfiguredFolders();
  return true;
}

// Second stage of opening. The slot belongs to this method from here on: a refused close deletes
// it, a failed load clears it away, and success makes it the working folder. The load callback
// returns 0 for success.
bool TfmNewProject::OpenValidated(const QString& name, const QString& folder, const QString& slot, bool withoutAnnex,
                                  const QString& question, const std::function<int()>& load) {
  if (CloseOpenProject(question) != TCloseResult::Closed) {
    // The open project stays; the copy validated for the other one goes.
    DeleteCacheFolder(slot);
    RestoreProjectNames();
    // ProjectWorkDir still names the folder of the project that stays open, so the cache folder is
    // set back from it.
    ProjectCacheDir = ProjectWorkDir;
    return false;
  }
  SetProjectNames(name, folder);
  ProjectCacheDir = slot;
  ProjectWorkDir = slot;
  if (withoutAnnex && QDir().mkpath(ProjectAnnexDir)) CreateAnnexFolders();
  // The previous project is closed by now, so a failed load cannot return to it: the flag goes to
  // 0 and the folders are emptied.
  if (load() != 0) {
    DeleteCacheProject(QString(), true, QString());
    ProjectCacheDir.clear();
    ProjectWorkDir.clear();
    ProjectOpened = 0;
    RestoreProjectNames();
    NormalizeConfiguredFolders();
    return false;
  }
  CommitProjectNames();
  ProjectOpened = 1;
  IsNewProject = 0;
  SavedAsMark = 0;
  ProjectInfoGroupIndex = 0;
  NormalizeConfiguredFolders();
  return true;
}

bool TfmNewProject::OpenRecordRow() {
  if (tbRecord->IsEmpty() || FocusedRowMissing()) return false;
  const QString name = FocusedValue(kName);
  const QString folder = NormalizeFolder(FocusedValue(kPath));
  // Checked before the validation, so that the open project is not unpacked a second time.
  if (IsOpenProject(name, folder)) {
    ShowMessageBox(QStringLiteral("当前【%1】工程已打开！").arg(OpenProjectName), 4);
    return false;
  }
  // Disabled while the opening runs, however it ends.
  struct TDisabled {
    explicit TDisabled(QWidget* w) : widget(w) { widget->setEnabled(false); }
    ~TDisabled() { widget->setEnabled(true); }
    QWidget* widget;
  };
  // in_place builds the object inside the optional; a temporary would enable the form again as
  // soon as it was destroyed. The optional also allows the state to be ended early, by reset.
  std::optional<TDisabled> disabled(std::in_place, this);
  QString slot;
  const int code = ValidateProjectFile(name, folder, slot);
  bool opened = false;
  switch (code) {
    case kNoDatabaseUnpacked: ShowMessageBox(QStringLiteral("工程文件格式错误！"), 3); break;
    case kDatabaseMissing: ShowMessageBox(QStringLiteral("数据文件格式错误！"), 3); break;
    case kSlotUnavailable:
      // While SavedAsMark is not 0 the failure stays without a message.
      if (SavedAsMark == 0) ShowMessageBox(QStringLiteral("此工程已经打开！"), 3);
      break;
    default:
      // Any other code that does not count as opened leaves the result false and shows nothing.
      if (Opened(code))
        opened = OpenValidated(name, folder, slot, code == kOpenedWithoutAnnex, kAskSaveCurrent,
                               [&name] { return LoadProjectFromFile(name); });
      break;
  }
  // The form is enabled again before it is accepted, not only when the method returns.
  disabled.reset();
  if (opened && isVisible()) accept();
  return opened;
}

bool TfmNewProject::OpenSelected(const QString& projectFile) {
  // The form is used again and again, so an accepted result from an earlier run is cleared first.
  setResult(QDialog::Rejected);
  InitRecord();
  const QString name = FileNameWithoutExt(projectFile);
  const QString folder = NormalizeFolder(QFileInfo(projectFile).absolutePath());
  // Opens the file only if it is in the list; otherwise the result is false and no message
  // appears. SetRecNo makes the row current because OpenRecordRow takes its name and folder from
  // the current record.
  for (int row = 0; row < tbRecord->RecordCount(); ++row) {
    if (!RowIsProject(row, name, folder)) continue;
    tbRecord->SetRecNo(row + 1);
    return OpenRecordRow();
  }
  return false;
}

bool TfmNewProject::BrowseProjectFile() {
  const QString path = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("打开"), ExtSavePathDef,
                                                         QStringLiteral("澄衡计价文件(*.JSF *.jsf)"));
  if (path.isEmpty()) return false;
  const bool opened = OpenProjectFileAsking(path, kAskSave);
  if (opened && isVisible()) accept();
  return opened;
}

bool TfmNewProject::OpenProjectFile(const QString& path) {
  const bool opened = OpenProjectFileAsking(path, kAskSave);
  // Sets just the dialog's result and does not call accept, so it works without the form being
  // shown.
  if (opened) setResult(QDialog::Accepted);
  return opened;
}

bool TfmNewProject::OpenProjectFileAsking(const QString& path, const QString& question) {
  const QFileInfo file(path);
  // The suffix is what follows the last dot, in upper case here so that .jsf and .JSF are treated
  // alike: "a.b.jsf" gives JSF.
  const QString extension = file.suffix().toUpper();
  const QString name = FileNameWithoutExt(path);
  const QString folder = NormalizeFolder(file.absolutePath());
  const bool integrated = extension == QStringLiteral("JSFX");
  if (extension != QStringLiteral("JSF") && !integrated) {
    ShowMessageBox(QStringLiteral("工程文件格式错误！"), 3);
    return false;
  }
  QString slot;
  int code = 0;
  if (integrated) {
    // An archive beside a project file of the same name would overwrite that project's data, so
    // the question comes before anything is unpacked. Only the answer 1 goes on.
    if (QFileInfo::exists(ProjectFilePath(folder, name, QStringLiteral(".JSF"))) &&
        ShowMessageBox(QStringLiteral("当前工程中已存在所打开的集成文件，如果继续打开将会覆盖之前的数据，是否继续？"), 6) != 1)
      return false;
    code = ValidateIntegratedFile(name, folder, slot);
    // Not opened: its cache folder is the open project's, or the archive held no database.
    if (code == kOpeningCancelled) code = CacheFolderHeldHere(slot) ? kSlotUnavailable : kNoDatabaseUnpacked;
  } else {
    // Only a plain project file is compared with the open project here; for an archive, the check
    // of the cache folder above finds a project already in use.
    if (IsOpenProject(name, folder)) {
      ShowMessageBox(QStringLiteral("当前【%1】工程已打开！").arg(name), 4);
      return false;
    }
    code = ValidateProjectFile(name, folder, slot);
  }
  switch (code) {
    case kNoDatabaseUnpacked: ShowMessageBox(QStringLiteral("工程文件格式错误！"), 3); return false;
    case kDatabaseMissing: ShowMessageBox(QStringLiteral("数据文件格式错误！"), 3); return false;
    case kSlotUnavailable:
      if (SavedAsMark == 0) ShowMessageBox(QStringLiteral("此工程已被占用，打开失败！"), 3);
      return false;
    default:
      // A code that is neither listed above nor a success ends here without a message.
      if (!Opened(code)) return false;
  }
  const QString fullPath = file.absoluteFilePath();
  // The callback holds references to local variables. That works because OpenValidated calls it
  // before it returns and does not keep it.
  if (!OpenValidated(name, folder, slot, code == kOpenedWithoutAnnex, question, [&] {
        return integrated ? LoadIntegratedProjectFile(fullPath) : LoadProjectFromFile(name);
      }))
    return false;
  // The list is read again, then any old row for the project is replaced by a new one with the
  // current time, which puts the project at the top of the list.
  InitRecord();
  RemoveRecordRows(name, folder);
  AppendRecord(name, folder, StateOf(name, folder));
  SaveRecordList();
  return true;
}

// Turns an archive into a project file with an annex folder beside it and adds it to the list. The
// project is not opened, so the current one stays as it is.
bool TfmNewProject::LoadIntegratedFile() {
  const QString path = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("载入集成文件"), ExtSavePathDef,
                                                         QStringLiteral("集成文件(*.JSFX *.jsfx)"));
  if (path.isEmpty()) return false;
  if (!QFileInfo(path).isFile()) {
    ShowMessageBox(QStringLiteral("文件路径错误，找不到此工程，请重新选择！"), 4);
    return false;
  }
  const QString name = FileNameWithoutExt(path);
  const QString folder = NormalizeFolder(QFileInfo(path).absolutePath());
  const QString annex = folder + name + QStringLiteral("_附件");
  if (QFileInfo::exists(ProjectFilePath(folder, name, QStringLiteral(".JSF")))) {
    ShowMessageBox(QStringLiteral("工程文件已存在同目录下！"), 3);
    return false;
  }
  if (QFileInfo::exists(annex)) {
    ShowMessageBox(QStringLiteral("工程附件目录已存在同目录下，请先删除【%1】再执行载入！").arg(name + QStringLiteral("_附件")), 3);
    return false;
  }
  // The cache folder of the name may be the open integrated project's own.
  QString temp = name;
  // If the folder for name A cannot be claimed, A_TmpDir is tried; if that fails too, the loading
  // ends before anything is written.
  if (!ClaimCacheFolder(temp)) temp = name + QStringLiteral("_TmpDir");
  if (temp != name && !ClaimCacheFolder(temp)) {
    ShowMessageBox(QStringLiteral("此工程已被占用，打开失败！"), 3);
    return false;
  }
  const QString unpacked = CacheFolderPath(temp);
  bool loaded = false;
  // Neither lay there before: a loading that fails half-way takes away what it wrote, or the
  // project file would stand without its annexes and refuse the next try.
  const QString written = folder + name + QStringLiteral(".JSF");
  bool wroteFile = false;
  bool madeAnnex = false;
  try {
    // Files that did not come out are told before the project is written without them.
    UnpackIntegratedProject(QFileInfo(path).absoluteFilePath(), QString(), unpacked);
    const QString database = WorkingDatabasePath(unpacked);
    // An archive without a database is reported directly and not by an exception; nothing has been
    // written beside it yet, so nothing has to be removed.
    if (!QFileInfo(database).isFile()) {
      ShowMessageBox(QStringLiteral("工程文件格式错误！"), 3);
    } else {
      PackProjectFile(folder + name, QStringLiteral(".JSF"), unpacked, unpacked, database, 1);
      wroteFile = true;
      // Set before the folder is made, so that the handler also removes an annex folder that was
      // only partly created or filled.
      madeAnnex = true;
      if (!QDir().mkpath(annex)) throw std::runtime_error(("cannot create " + annex).toStdString());
      for (const QString& module : IntegratedAnnexFolders) {
        const QString source = unpacked + module;
        // A module folder the archive does not contain is passed over; one that is there but
        // cannot be copied ends the loading.
        if (QFileInfo(source).isDir() && !CopyFolderShell(source, annex))
          throw std::runtime_error(QStringLiteral("cannot copy %1 into %2").arg(source, annex).toStdString());
      }
      RemoveRecordRows(name, folder);
      AppendRecord(name, folder, kPresent);
      SaveRecordList();
      UpdateButtons();
      ShowMessageBox(QStringLiteral("载入成功！"), 1);
      loaded = true;
    }
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("TfmNewProject.LoadIntegratedFile"), QString::fromUtf8(error.what()));
    if (madeAnnex && QFileInfo(annex).isDir() && !DeleteFolder(annex))
      WriteLog(QStringLiteral("TfmNewProject.LoadIntegratedFile"), QStringLiteral("cannot remove ") + annex);
    if (wroteFile && !QFile::remove(written))
      WriteLog(QStringLiteral("TfmNewProject.LoadIntegratedFile"), QStringLiteral("cannot remove ") + written);
    ShowMessageBox(ErrorMessage(QStringLiteral("载入集成文件失败！"), error), 3);
  }
  NormalizeConfiguredFolders();
  // The unpacked files are needed only during the loading, so their folder goes on success and on
  // failure alike.
  DeleteCacheFolder(unpacked);
  return loaded;
}

void TfmNewProject::DeleteRecord() {
  if (tbRecord->IsEmpty()) return;
  if (FocusedValue(kName) == OpenProjectName) {
    ShowMessageBox(QStringLiteral("当前工程已被打开，请关闭后再删除！"), 4);
    return;
  }
  const QString section = QStringLiteral("TfmNewProject");
  const QString key = QStringLiteral("delRec");
  bool dontAsk = ReadConfigProAttrBool(section, key, false);
  // The answer 6 means go on. The setting not to ask again is stored only after that answer, so
  // declining the deletion does not record it.
  if (ShowMessageBoxOnce(QStringLiteral("当前删除只会删除工程记录，并不会删除工程文件！是否继续？"), 6, dontAsk) != 6)
    return;
  WriteConfigProAttrBool(section, key, dontAsk);
  const int position = tbRecord->RecNo();
  tbRecord->Delete();
  SaveRecordList();
  // Keeps the focus near the deleted row: after record 2 of 5 goes, the next one is now number 2
  // and is focused; after record 5 goes, four are left and number 4 is focused.
  if (!tbRecord->IsEmpty()) tbRecord->SetRecNo(qMin(position, tbRecord->RecordCount()));
  UpdateButtons();
}

void TfmNewProject::DeleteMissingProjects() {
  for (int row = tbRecord->RecordCount() - 1; row >= 0; --row) {
    // Goes by the state column as it was last filled and does not look at the disk again. Rows are
    // taken from the end, so that a deletion does not move one still to be checked.
    if (tbRecord->RowValue(row, tbRecord->FieldIndex(kState)).toString() != kMissing) continue;
    tbRecord->SetRecNo(row + 1);
    tbRecord->Delete();
  }
  SaveRecordList();
  UpdateButtons();
}

bool TfmNewProject::OpenRecordFolder() {
  if (FocusedRowMissing()) return false;
  const QString folder = NormalizeFolder(FocusedValue(kPath));
  // Only a folder that is there is handed on, by its absolute path: never a text read as an
  // address or an option.
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
    WriteLog(QStringLiteral("TfmNewProject.OpenRecordFolder"), QStringLiteral("not a folder: ") + folder);
    return false;
  }
  const sys::Status opened = sys::OpenWithDefaultProgram(folder);
  // A failure to open the folder is logged and returned; no message is shown to the user.
  if (!opened) WriteLog(QStringLiteral("TfmNewProject.OpenRecordFolder"), opened.Error());
  return bool(opened);
}

void TfmNewProject::DelProjectGridRecord(const QString& name, const QString& folder) {
  try {
    for (int row = 0; row < tbRecord->RecordCount(); ++row) {
      // Name and folder are compared as they stand, without normalizing, so the sender has to pass
      // the folder just as the row stores it. The first match is deleted and the search ends; only
      // the table in memory changes.
      if (tbRecord->RowValue(row, tbRecord->FieldIndex(kName)).toString() != name ||
          tbRecord->RowValue(row, tbRecord->FieldIndex(kPath)).toString() != folder)
        continue;
      tbRecord->SetRecNo(row + 1);
      tbRecord->Delete();
      break;
    }
  } catch (const std::exception& error) {
    // The method is called from WndProc, so an error is logged here and does not travel out
    // through the message handling.
    WriteLog(QStringLiteral("TfmNewProject.DelProjectGridRecord：删除记录失败！"),
             QStringLiteral("错误原因：") + QString::fromUtf8(error.what()) + QStringLiteral("\r"));
  }
  UpdateButtons();
}

TfmNewProject* NewProjectForm() {
  if (!gNewProject) {
    // One form serves the whole program. It has no parent to delete it, so its deletion is tied to
    // the end of the application.
    gNewProject = new TfmNewProject;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, gNewProject.data(),
                     &QObject::deleteLater);
  }
  return gNewProject;
}

int ShowNewProject(int pageMode) {
  TfmNewProject* form = NewProjectForm();
  // Any value but 1 asks for the creation page as mode 2, which InitRecord turns into page 0 when
  // the form is shown. Mode 1 shows the list, unless it is empty.
  form->PageMode = pageMode == 1 ? 1 : 2;
  return widgets::Dialogs::ShowModal(*form) == QDialog::Accepted ? 1 : 0;
}
