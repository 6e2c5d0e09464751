/*
 * Builds and runs the project documents window: a docked folder tree on the left, a grid of the
 * current folder's items on the right, and a ribbon and popup menu that act on them. LoadData
 * opens the folder list and the grid's rows, then lets the docked annex window show the folders.
 * Both queries are shared with that window, so their current rows are common state, and the popup
 * commands work on the grid query's current row. Opening and exporting are done here against the
 * disk, while renaming and deleting go to the document store, whose DocumentError is shown as a
 * message. Edited states and remarks are written back before the window's data is collected or
 * when the save message arrives.
 */
#include "app/contract/uDataMgMain.h"

#include "app/contract/uContractFJ.h"
#include "app/contract/uDocumentStore.h"
#include "app/contract/uEmbedAnnexForm.h"
#include "app/shell/uFind.h"
#include "app/shell/uFindBar.h"
#include "app/shell/uInputBox.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uDataSetFilter.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uGridDraw.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Field.h"
#include "platform/sys/FileOps.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/Popups.h"
#include "platform/widgets/Ribbon.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The first three are message kinds for ShowMessageBox. kOk is the reply the confirmation boxes
// are compared with, so any other reply leaves the command undone.
constexpr int kError = 3;
constexpr int kWarning = 4;
constexpr int kConfirm = 6;
constexpr int kOk = 1;
// Used both as the grid's base colour and as the fill behind unselected name cells. The two must
// stay equal, or the name column would stand out from the rest of the row.
const QColor kDocumentColor(222, 232, 245);

}  // namespace

void RegisterDataMgMainForm() {
  RegisterModuleFormClass(QStringLiteral("TfmDataMgMain"), [](QWidget* owner) { return new TfmDataMgMain(owner); });
}

// The build order matters: the popup hooks into the grid, WireFind takes the ribbon's find
// controls, and the docking step needs both the grid and PnFile. None of these pointers has a
// value before its build step has run.
TfmDataMgMain::TfmDataMgMain(QWidget* parent) : TfmBaseClassD(parent) {
  setWindowTitle(QStringLiteral("资料管理"));
  FTableName = QStringLiteral("ContractFjList");
  qryFjList = CreateQuery(QStringLiteral("qryFjList"));
  qryZLGL = CreateQuery(QStringLiteral("qryZLGL"));
  plBaseLeft->setFixedWidth(270);
  plBaseLeft->show();
  PnFile = new QFrame(plBaseLeft);
  PnFile->setObjectName(QStringLiteral("PnFile"));
  // A QWidget holds one layout at a time, so one already present on the panel is reused and a new
  // one is made just when there is none. The client and top panels are handled the same way.
  auto* left = plBaseLeft->layout() ? plBaseLeft->layout() : new QVBoxLayout(plBaseLeft);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(PnFile);
  BuildGrid();
  BuildRibbon();
  BuildPopup();
  // The find bar searches the file name column and uses GUIDA as the row key, so the query behind
  // the grid has to deliver both fields.
  find_ = WireFind(this, {cbFindField, edtFind, btnFind, btnClearFind, btnPrev, btnNext});
  find_->Register(gdListFile, {QStringLiteral("FJName")}, QStringLiteral("GUIDA"));
  InitModuleWindow();
}

// The folder tree is docked before the window first shows, so it shows with it.
void TfmDataMgMain::InitModuleWindow() {
  // folderTree_ and annexHandle_ are still null and zero here, and nothing else in this class sets
  // them. The import and export actions and folder deletion depend on what this call leaves in
  // them.
  annexForm_ = EmbedAnnexFormForGrid(qryFjList, qryZLGL, PnFile, objectName(), QString(), ModuleFolder(),
                                     QStringLiteral("11"), folderTree_, gdListFile, annexHandle_);
  // Lets the docked window have the folder list read again through this one, which keeps the
  // current folder. The success flag is dropped on this route.
  annexForm_->ReloadFolders = [this] { ReloadFolders(); };
}

TfmDataMgMain::~TfmDataMgMain() = default;

// This name is also the folder below the annex root in which the documents lie, and it goes into
// each path the window builds. With another text, the existing rows would resolve to a different
// place on disk.
QString TfmDataMgMain::ModuleFolder() const { return QStringLiteral("资料管理"); }

void TfmDataMgMain::BuildGrid() {
  gdListFile = new widgets::GridView(plBaseClient);
  gdListFile->setObjectName(QStringLiteral("gdListFile"));
  auto* layout = plBaseClient->layout() ? plBaseClient->layout() : new QVBoxLayout(plBaseClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gdListFile);
  widgets::GridView& v = *gdListFile;
  v.BeginUpdate();
  // Kept as a member because the drawing handler compares columns with it to find the name cells.
  colName = v.CreateColumn(QStringLiteral("TabViewName"), QStringLiteral("文件名称"), QStringLiteral("FJName"), 220);
  widgets::GridColumn* image = v.CreateColumn(QStringLiteral("TabViewImgIndex"), QStringLiteral("ImgIndex"), QStringLiteral("ImgIndex"), 40);
  widgets::GridColumn* date = v.CreateColumn(QStringLiteral("TabViewFJDate"), QStringLiteral("添加时间"), QStringLiteral("FJDate"), 140);
  widgets::GridColumn* suffix = v.CreateColumn(QStringLiteral("TabViewFJSuffix"), QStringLiteral("文件后缀"), QStringLiteral("FJSuffix"), 70);
  widgets::GridColumn* size = v.CreateColumn(QStringLiteral("TabViewFJSIZE"), QStringLiteral("文件大小"), QStringLiteral("FJSIZE"), 80);
  widgets::GridColumn* state = v.CreateColumn(QStringLiteral("TabViewColumn4"), QStringLiteral("状态"), QStringLiteral("FJState"), 90);
  widgets::GridColumn* remarks = v.CreateColumn(QStringLiteral("TabViewFJRemarks"), QStringLiteral("备注"), QStringLiteral("FJRemarks"), 170);
  widgets::GridColumn* sid = v.CreateColumn(QStringLiteral("TabViewSID"), QStringLiteral("SID"), QStringLiteral("SID"), 40);
  widgets::GridColumn* guid = v.CreateColumn(QStringLiteral("TabViewGUIDA"), QStringLiteral("GUIDA"), QStringLiteral("GUIDA"), 40);
  // Hidden but still needed: the drawing handler reads ImgIndex through the grid, and GUIDA is the
  // key registered with the find bar.
  for (widgets::GridColumn* hidden : {image, sid, guid}) hidden->SetVisible(false);
  // What comes from the file itself is read-only. State and remarks stay editable, and
  // SaveStateRemarks writes those two back.
  for (widgets::GridColumn* fixed : {colName, date, suffix, size}) fixed->SetEditing(false);
  for (widgets::GridColumn* c : {size, state, remarks}) c->SetSorting(false);
  v.EndUpdate();
  widgets::ViewOptions options = v.Options();
  options.editing = true;
  options.sorting = true;
  options.moving = false;
  options.filtering = false;
  v.SetOptions(options);
  v.SetRowHeight(25);
  v.SetHeaderHeight(25);
  v.SetIndicatorVisible(true);
  v.SetIndicatorWidth(40);
  QPalette palette = v.palette();
  palette.setColor(QPalette::Base, kDocumentColor);
  v.setPalette(palette);
  // The inner table view gets the palette as well, since it is a widget of its own inside the
  // grid.
  v.MainView()->setPalette(palette);
  v.OnCustomDrawIndicatorCell = [this](widgets::IndicatorDrawInfo& info) { DrawGridIndicator(*gdListFile, info); };
  // Draws the icon and text of name cells. Cells of other columns, and rows without a usable icon,
  // return early with `done` unset and are left to the grid's own drawing.
  v.OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    if (info.column != colName || !annexForm_) return;
    const int index = gdListFile->Value(info.index.row(), QStringLiteral("ImgIndex")).toInt();
    const TAnnexIconList& icons = annexForm_->GridIcons();
    // The null test is needed beside the range test: a null value converts to 0, which is a valid
    // index, so such a row would otherwise get the first icon.
    if (index < 0 || index >= icons.size() || gdListFile->Value(info.index.row(), QStringLiteral("ImgIndex")).isNull()) return;
    info.painter->fillRect(info.rect, info.selected ? info.background : kDocumentColor);
    if (info.selected) info.painter->fillRect(info.rect, info.background);
    // Centres a 16 pixel icon vertically: in a cell 25 high, (25 - 16) / 2 gives 4 pixels above
    // it. It ends 20 pixels from the left edge, and the text starts at 24, which leaves a gap of
    // 4.
    const QRect iconRect(info.rect.left() + 4, info.rect.top() + (info.rect.height() - 16) / 2, 16, 16);
    icons.at(index).paint(info.painter, iconRect);
    info.painter->setPen(info.textColor);
    info.painter->drawText(info.rect.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, info.text);
    info.done = true;
  };
  connect(gdListFile, &widgets::GridView::CellDblClick, this, [this] { OpenItem(); });
}

void TfmDataMgMain::BuildRibbon() {
  actImportDir = new QAction(QStringLiteral("导入文件夹"), this);
  actImportDir->setObjectName(QStringLiteral("actImportDir"));
  actExportDir = new QAction(QStringLiteral("导出文件夹"), this);
  actExportDir->setObjectName(QStringLiteral("actExportDir"));
  // The import itself is done by the docked annex window, and this action just sends it the
  // command. The handle is read when the action fires, because it is still zero while the ribbon
  // is being built.
  connect(actImportDir, &QAction::triggered, this, [this] {
    TMsgInfoEvent event;
    SendMsgInfo(annexHandle_, WM_CMD_ImportDir, event);
  });
  connect(actExportDir, &QAction::triggered, this, [this] {
    TMsgInfoEvent event;
    SendMsgInfo(annexHandle_, WM_CMD_ExportDir, event);
  });
  RibbonTool = new widgets::Ribbon(plBaseTop);
  RibbonTool->setObjectName(QStringLiteral("RibbonTool"));
  const int tab = RibbonTool->AddTab(QStringLiteral("资料管理"), QStringLiteral("tsZLGL"));
  tbEdit = new QToolBar(QStringLiteral("台账编辑"), RibbonTool);
  tbEdit->setObjectName(QStringLiteral("tbEdit"));
  tbEdit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tbEdit->addAction(actImportDir);
  tbEdit->addAction(actExportDir);
  RibbonTool->AddGroup(tab, tbEdit);
  tbFind = new QToolBar(QStringLiteral("过滤及设置"), RibbonTool);
  tbFind->setObjectName(QStringLiteral("tbFind"));
  tbFind->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tbFind->addWidget(new QLabel(QStringLiteral("查找条件"), tbFind));
  cbFindField = new QComboBox(tbFind);
  cbFindField->setObjectName(QStringLiteral("cbFindField"));
  cbFindField->setMinimumWidth(100);
  tbFind->addWidget(cbFindField);
  tbFind->addWidget(new QLabel(QStringLiteral("查找内容"), tbFind));
  edtFind = new QLineEdit(tbFind);
  edtFind->setObjectName(QStringLiteral("edtFind"));
  edtFind->setMinimumWidth(140);
  tbFind->addWidget(edtFind);
  btnFind = tbFind->addAction(QStringLiteral("执行过滤"));
  btnClearFind = tbFind->addAction(QStringLiteral("取消过滤"));
  btnPrev = tbFind->addAction(QStringLiteral("上一条"));
  btnNext = tbFind->addAction(QStringLiteral("下一条"));
  RibbonTool->AddGroup(tab, tbFind);
  RibbonTool->SetTabsVisible(false);
  auto* top = plBaseTop->layout() ? plBaseTop->layout() : new QVBoxLayout(plBaseTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(RibbonTool);
  // The ribbon takes the top panel's place.
  plBaseTop->show();
}

void TfmDataMgMain::BuildPopup() {
  PopMenuFilesGrid = new QMenu(this);
  PopMenuFilesGrid->setObjectName(QStringLiteral("PopMenuFilesGrid"));
  nBtnOpen = PopMenuFilesGrid->addAction(QStringLiteral("使用关联程序打开"));
  nBtnSaveAs = PopMenuFilesGrid->addAction(QStringLiteral("另存为"));
  PopMenuFilesGrid->addSeparator();
  nBtnReName = PopMenuFilesGrid->addAction(QStringLiteral("重命名"));
  nBtnDelete = PopMenuFilesGrid->addAction(QStringLiteral("删除"));
  connect(nBtnOpen, &QAction::triggered, this, [this] { OpenItem(); });
  connect(nBtnSaveAs, &QAction::triggered, this, [this] { SaveItemAs(); });
  connect(nBtnReName, &QAction::triggered, this, [this] { RenameItem(); });
  connect(nBtnDelete, &QAction::triggered, this, [this] { DeleteItem(); });
  // The enabled state is worked out each time the menu is about to open, so it fits the row
  // focused at that moment.
  connect(PopMenuFilesGrid, &QMenu::aboutToShow, this, [this] { UpdatePopup(); });
  gdListFile->MainView()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gdListFile->MainView(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex index = gdListFile->MainView()->indexAt(pos);
    // A click below the last row has no valid index and opens no menu.
    if (!index.isValid()) return;
    // The commands act on the dataset's current row, not on the mouse position. Without this, a
    // right click on one row could open, rename or delete another.
    gdListFile->SetFocusedRow(index.row());
    widgets::PopupBelow(*PopMenuFilesGrid, *gdListFile->MainView()->viewport(), pos);
  });
}

void TfmDataMgMain::showEvent(QShowEvent* event) {
  TfmBaseClassD::showEvent(event);
  // Runs at each show; mkpath also succeeds when the folder already exists, so repeating it does
  // no harm.
  try {
    QDir().mkpath(DocumentRoot(ModuleFolder()));
  } catch (const AnnexPathError&) {
    // no project annex folder yet: nothing to make
  }
  RibbonTool->SetTabsVisible(false);
}

// The grid is detached first so that it does not follow the queries while they are reopened. If
// the folder list cannot be read, it stays detached and shows no rows until a later load succeeds.
void TfmDataMgMain::LoadData() {
  gdListFile->SetDataSet(nullptr);
  if (!ReloadFolders()) return;
  OpenSQLData(qryZLGL, QStringLiteral("Select * from ContractFjList Where IsDel >=0 And Source=-1"), true,
              QStringLiteral("ContractFjList"));
  gdListFile->SetDataSet(qryZLGL);
  // Comes last, because the annex window works on the same two queries and both should have been
  // opened by then.
  if (annexForm_) annexForm_->ShowDocumentFolders();
}

// The folder list holds live folders only (its text says so), so deleted ones leave it when it is
// read again; the current folder stays current.
bool TfmDataMgMain::ReloadFolders() {
  // The key is taken before the query is reopened, since reopening loses the current row. It stays
  // empty when the list is closed or has no rows, and nothing is looked up afterwards.
  const QString current = qryFjList->Active() && !qryFjList->IsEmpty() ? qryFjList->FieldByName(QStringLiteral("GUIDA")).AsString() : QString();
  if (!OpenSQLData(qryFjList,
                   QStringLiteral("Select * from ContractFjList Where IsDel >=0 And FJType=0 And Source=") +
                       QString::number(DocumentSource),
                   true, QStringLiteral("ContractFjList")))
    return false;
  // A folder that was deleted meanwhile is no longer found; that is not treated as an error, and
  // the function still returns true.
  if (!current.isEmpty()) qryFjList->Locate(QStringLiteral("GUIDA"), current);
  return true;
}

bool TfmDataMgMain::SaveStateRemarks() {
  // A closed or empty list has nothing to write and counts as success.
  if (!qryZLGL->Active() || qryZLGL->IsEmpty()) return true;
  // Text still sitting in an open cell editor is not yet in the dataset. It has to be posted
  // first, or the last edit would be missing from the save.
  gdListFile->PostEditor();
  if (SaveAnnexStateRemarks(*qryZLGL)) return true;
  ShowMessageBox(QStringLiteral("保存状态及备注失败！"), kError);
  return false;
}

// The grid's rows are not handed over as a data list: their state and remarks are written directly
// first. Collecting goes on even when that write failed, as the user has already seen the message.
void TfmDataMgMain::CollectDataLists() {
  SaveStateRemarks();
  AddDataList(qryFjList, QStringLiteral("ContractFjList"));
}

void TfmDataMgMain::DoMsgInfo(const TMsgInfoEvent& event) {
  // The queries hold rows of the previous project, so a project change needs a full load and not
  // just a fresh folder list.
  if (event.MsgType == MSG_PROJECTCHANGED) LoadData();
}

sys::LResult TfmDataMgMain::WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) {
  // The reply is 0 whether or not the save worked; a failure is reported to the user in a message
  // box, not to the sender.
  if (message == WM_SAVEANNEXSTATES) {
    SaveStateRemarks();
    return 0;
  }
  return TfmBaseClassD::WndProc(message, wParam, lParam);
}

void TfmDataMgMain::UpdatePopup() {
  const bool rows = qryZLGL->Active() && !qryZLGL->IsEmpty();
  for (QAction* a : {nBtnOpen, nBtnSaveAs, nBtnReName, nBtnDelete}) a->setEnabled(rows);
  // Built-in items can still be opened and exported, but not renamed or deleted. RenameItem and
  // DeleteItem test this again themselves, so they do not rely on the menu state.
  if (rows && qryZLGL->FieldByName(QStringLiteral("IsDefault")).AsInteger() != 0) {
    nBtnReName->setEnabled(false);
    nBtnDelete->setEnabled(false);
  }
}

// Resolves the row's address to a disk path, then either moves the tree to a folder or opens a
// file with its program. A refused address stops both cases before the disk is looked at.
void TfmDataMgMain::OpenItem() {
  if (!qryZLGL->Active() || qryZLGL->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*qryZLGL);
  QString path;
  try {
    path = DocumentItemDiskPath(ModuleFolder(), row.address);
  } catch (const AnnexPathError& error) {
    ShowMessageBox(error.Message(), kError);
    return;
  }
  if (row.fjType == 0) {
    // The tree could select the folder from its row alone; the disk is checked so that the user
    // learns when the real folder is gone.
    if (!QFileInfo(path).isDir()) {
      ShowMessageBox(QStringLiteral("当前文件夹被损坏！"), kWarning);
      return;
    }
    if (annexForm_) annexForm_->SelectFolder(row.guida);
    return;
  }
  if (!QFileInfo(path).isFile()) {
    ShowMessageBox(QStringLiteral("当前文件被损坏！"), kWarning);
    return;
  }
  // Only the in-use and failed results give a message. Any other result ends silently, because the
  // opened document is itself the sign of success.
  const int result = OpenFileInFolder(QFileInfo(path).fileName(), QFileInfo(path).absolutePath());
  if (result == kAnnexInUse) ShowMessageBox(QStringLiteral("当前附件已经打开！"), kWarning);
  if (result == kAnnexOpenFailed) ShowMessageBox(QStringLiteral("打开附件失败！"), kError);
}

// Exports the focused item. For a folder the user picks the directory to put it in, for a file the
// full target name; in both cases overlap with the source is ruled out before anything at the
// target is replaced.
void TfmDataMgMain::SaveItemAs() {
  if (!qryZLGL->Active() || qryZLGL->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*qryZLGL);
  QString source;
  try {
    source = DocumentItemDiskPath(ModuleFolder(), row.address);
  } catch (const AnnexPathError& error) {
    ShowMessageBox(error.Message(), kError);
    return;
  }
  if (row.fjType == 0) {
    const QString chosen = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件夹地址"));
    if (chosen.isEmpty()) return;
    if (!QFileInfo(source).isDir()) {
      ShowMessageBox(QStringLiteral("当前所选文件夹已被损坏！"), kWarning);
      return;
    }
    // The folder keeps its name inside the chosen directory: "Plans" exported to D:/Out is checked
    // as D:/Out/Plans, while the copy call receives D:/Out.
    const QString target = QDir(chosen).filePath(row.name);
    // Must come before the replace question: if the target were the source itself, the
    // DeleteFolder below would remove the documents about to be exported.
    if (const QString refusal = ExportOverlapRefusal(source, target); !refusal.isEmpty()) {
      ShowMessageBox(refusal, kWarning);
      return;
    }
    if (QFileInfo::exists(target)) {
      if (ShowMessageBox(QStringLiteral("当前所选目录已存在此文件夹，是否替换？"), kConfirm) != kOk) return;
      DeleteFolder(target);
    }
    if (CopyFolderShell(source, chosen))
      ShowMessageBox(QStringLiteral("导出成功！"), kWarning);
    else
      ShowMessageBox(QStringLiteral("另存文件夹失败！"), kError);
    return;
  }
  // The dialog filter is a label and a pattern parted by "|". A suffix ".pdf" gives "pdf|*.pdf",
  // and a row without a suffix gives "|*".
  const QString ext = row.suffix.startsWith(QLatin1Char('.')) ? row.suffix.mid(1) : row.suffix;
  QString target = widgets::Dialogs::GetSaveFileName(this, QStringLiteral("另存为"), row.name,
                                                      ext + QStringLiteral("|*") + row.suffix);
  if (target.isEmpty()) return;
  // The exported file keeps its own suffix. The comparison ignores case, so "plan.PDF" is accepted
  // for ".pdf", and a row without a suffix leaves the typed name alone.
  if (!row.suffix.isEmpty() && !target.endsWith(row.suffix, Qt::CaseInsensitive)) target = ReplaceFileExt(target, row.suffix);
  if (!QFileInfo(source).isFile()) {
    ShowMessageBox(QStringLiteral("当前所选文件已被损坏！"), kError);
    return;
  }
  if (const QString refusal = ExportOverlapRefusal(source, target); !refusal.isEmpty()) {
    ShowMessageBox(refusal, kWarning);
    return;
  }
  // Asked here because the suffix step may have changed the name after the dialog closed, so the
  // final target is one the dialog may never have checked.
  if (QFileInfo::exists(target) && ShowMessageBox(QStringLiteral("当前文件已存在，是否替换？"), kConfirm) != kOk)
    return;
  // The old copy is replaced in one step, so a failed copy leaves it as it was.
  if (sys::CopyFile(source, target, true).Ok())
    ShowMessageBox(QStringLiteral("导出成功！"), kWarning);
  else
    ShowMessageBox(QStringLiteral("另存文件失败！"), kError);
}

void TfmDataMgMain::RenameItem() {
  if (!qryZLGL->Active() || qryZLGL->IsEmpty()) return;
  // The row is copied before the command runs, since renaming or selecting another folder changes
  // the datasets it came from.
  const TAnnexRow row = CurrentAnnexRow(*qryZLGL);
  if (row.isDefault != 0) return;
  // FJName carries no suffix (a file's is FJSuffix): a dot in it belongs to the name.
  QString name;
  if (!ShowInputBox(QStringLiteral("重命名"), QStringLiteral("请输入文件夹名"), row.name, false, false, name)) return;
  try {
    if (row.fjType == 0) {
      const QString parent = row.guidb;
      // A folder is renamed in the folder list, not in the grid's query. Selecting the parent
      // again brings the new name into the grid, and the Locate below returns to the same item.
      if (RenameDocumentFolder(*qryFjList, ModuleFolder(), row.guida, name) && annexForm_) annexForm_->SelectFolder(parent);
      qryZLGL->Locate(QStringLiteral("GUIDA"), row.guida);
    } else {
      RenameDocumentFile(*qryZLGL, ModuleFolder(), row.guida, name);
    }
  } catch (const DocumentError& error) {
    // Path refusals arrive here too, because the store turns them into DocumentError. The kind
    // carried by the error decides how the message looks.
    ShowMessageBox(error.Text(), error.Kind());
  }
}

void TfmDataMgMain::DeleteItem() {
  if (!qryZLGL->Active() || qryZLGL->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*qryZLGL);
  if (row.isDefault > 0) {
    ShowMessageBox(QStringLiteral("不能删除系统默认文件夹！"), kWarning);
    return;
  }
  try {
    if (row.fjType == 0) {
      if (ShowMessageBox(QStringLiteral("确定删除当前选中文件夹？"), kConfirm) != kOk) return;
      if (DeleteDocumentFolder(*qryFjList, folderTree_, ModuleFolder(), row.guida)) {
        // The deleted folder drops out once the list is read again. The parent is selected after
        // that, so the tree and grid end on a folder that still exists.
        ReloadFolders();
        if (annexForm_) annexForm_->SelectFolder(row.guidb);
      }
    } else {
      if (ShowMessageBox(QStringLiteral("确定删除当前选中文件？"), kConfirm) != kOk) return;
      DeleteDocumentFile(*qryZLGL, ModuleFolder(), row.guida);
    }
  } catch (const DocumentError& error) {
    ShowMessageBox(error.Text(), error.Kind());
  }
}
