#include "app/contract/uContractFJ.h"

#include "app/import/uExchangeTasks.h"

#include "app/contract/uAnnexKind.h"
#include "app/shell/uModuleForms.h"
#include "app/shell/uShowProgress.h"
#include "app/shell/uWinMessages.h"
#include "app/shell/uInputBox.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uAnnexTree.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uLog.h"
#include "app/tools/uMemTableCopy.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTableJson.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/sys/FileOps.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DrawInfo.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/Popups.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kInformation = 1;
constexpr int kError = 3;
constexpr int kWarning = 4;
constexpr int kConfirm = 6;
constexpr int kOk = 1;

const QColor kDocumentColor(222, 232, 245);
const QColor kSelectedColor(50, 153, 255);

QAction* MakeAction(QObject* owner, const char* name, const QString& text) {
  auto* action = new QAction(text, owner);
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

}  // namespace

TfmContractFJ::TfmContractFJ(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fmContractFJ"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildActions();
  barFJ = new QToolBar(QStringLiteral("附件"), this);
  barFJ->setObjectName(QStringLiteral("barFJ"));
  barFJ->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* addMenu = new QMenu(barFJ);
  addMenu->addAction(BtnAddFile);
  addMenu->addAction(BtnAddFiles);
  auto* add = new QToolButton(barFJ);
  add->setObjectName(QStringLiteral("BtnAdd"));
  add->setText(QStringLiteral("添加附件"));
  add->setMenu(addMenu);
  add->setPopupMode(QToolButton::InstantPopup);
  barFJ->addWidget(add);
  barFJ->addAction(bBtnDelFile);
  barZLGL = new QToolBar(QStringLiteral("资料管理"), this);
  barZLGL->setObjectName(QStringLiteral("barZLGL"));
  barZLGL->setToolButtonStyle(Qt::ToolButtonTextOnly);
  barZLGL->addAction(BtnZLGLA);
  barZLGL->addAction(BtnZLGLB);
  barZLGL->addAction(BtnZLGLC);
  layout->addWidget(barFJ);
  layout->addWidget(barZLGL);

  TreeView = new widgets::TreeList(this);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->CreateColumn(QStringLiteral("colFjName"), QStringLiteral("名称"), QStringLiteral("FjName"), 200);
  TreeView->SetHeaderVisible(false);
  TreeView->SetIndicatorVisible(false);
  TreeView->SetRowHeight(22);
  TreeView->SetImages({style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon)});
  TreeView->OnGetNodeImageIndex = [this](const widgets::TreeNode& node) {
    if (DocumentMode()) return 0;
    const QVariant type = node.Value(QStringLiteral("FJType"));
    return type.toInt() == 1 ? 1 : 0;
  };
  TreeView->OnCustomDrawCell = [this](widgets::CellDrawInfo& info) {
    info.background = info.selected ? kSelectedColor : WindowColor();
    info.textColor = info.selected ? QColor(Qt::white) : QColor(Qt::black);
  };
  TreeView->OnCustomDrawIndentCell = [this](widgets::IndentDrawInfo& info) { info.background = WindowColor(); };
  layout->addWidget(TreeView, 1);

  connect(TreeView, &widgets::TreeList::FocusedNodeChanged, this, [this] {
    if (!shown_) return;
    if (DocumentMode())
      ListSelectedFolder();
    else
      CurrentKind();
  });
  connect(TreeView, &widgets::TreeList::CellDblClick, this, [this] { DoubleClick(); });
  TreeView->View()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(TreeView->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { TreeMouseDown(pos); });

  handle_ = sys::RegisterWindow(
      this, [this](quint32 message, sys::WParam w, sys::LParam l) { return WndProc(message, w, l); },
      QStringLiteral("TfmContractFJ"));
  treeHandle_ = sys::RegisterWindow(
      TreeView, [](quint32, sys::WParam, sys::LParam) -> sys::LResult { return 0; }, QStringLiteral("TcxDBTreeList"));
}

TfmContractFJ::~TfmContractFJ() = default;

void TfmContractFJ::BuildActions() {
  BtnAddFile = MakeAction(this, "BtnAddFile", QStringLiteral("添加文件"));
  BtnAddFiles = MakeAction(this, "BtnAddFiles", QStringLiteral("添加文件夹"));
  bBtnDelFile = MakeAction(this, "bBtnDelFile", QStringLiteral("删除附件"));
  BtnZLGLA = MakeAction(this, "BtnZLGLA", QStringLiteral("新建文件夹"));
  BtnZLGLB = MakeAction(this, "BtnZLGLB", QStringLiteral("添加文件夹"));
  BtnZLGLC = MakeAction(this, "BtnZLGLC", QStringLiteral("添加文件"));
  Menu_Update = MakeAction(this, "Menu_Update", QStringLiteral("修改"));
  Menu_Query = MakeAction(this, "Menu_Query", QStringLiteral("查看"));
  Menu_Open = MakeAction(this, "Menu_Open", QStringLiteral("打开"));
  Menu_Reload = MakeAction(this, "Menu_Reload", QStringLiteral("重新导入数据"));
  Menu_exportFile = MakeAction(this, "Menu_exportFile", QStringLiteral("导出文件"));
  Menu_ExportFiles = MakeAction(this, "Menu_ExportFiles", QStringLiteral("导出文件夹"));
  nBtnNewFiles = MakeAction(this, "nBtnNewFiles", QStringLiteral("新建文件夹"));
  nBtnAddFiles = MakeAction(this, "nBtnAddFiles", QStringLiteral("添加文件夹"));
  nBtnAddFile = MakeAction(this, "nBtnAddFile", QStringLiteral("添加文件"));
  nBtnSaveAs = MakeAction(this, "nBtnSaveAs", QStringLiteral("另存为"));
  nBtnReName = MakeAction(this, "nBtnReName", QStringLiteral("重命名"));
  nBtnDelete = MakeAction(this, "nBtnDelete", QStringLiteral("删除"));

  connect(BtnAddFile, &QAction::triggered, this, [this] { AddToUserFolder(1); });
  connect(BtnAddFiles, &QAction::triggered, this, [this] { AddToUserFolder(0); });
  connect(bBtnDelFile, &QAction::triggered, this, [this] { DeleteAnnex(); });
  for (QAction* a : {BtnZLGLA, nBtnNewFiles}) connect(a, &QAction::triggered, this, [this] { NewFolder(); });
  for (QAction* a : {BtnZLGLB, nBtnAddFiles}) connect(a, &QAction::triggered, this, [this] { ImportFolderToDocuments(); });
  for (QAction* a : {BtnZLGLC, nBtnAddFile}) connect(a, &QAction::triggered, this, [this] { AddFileToDocuments(); });
  connect(nBtnSaveAs, &QAction::triggered, this, [this] { SaveFolderAs(); });
  connect(nBtnReName, &QAction::triggered, this, [this] { RenameFolder(); });
  connect(nBtnDelete, &QAction::triggered, this, [this] { DeleteFolder(); });
  connect(Menu_Query, &QAction::triggered, this, [this] { OpenInBudgetProgram(4); });
  connect(Menu_Update, &QAction::triggered, this, [this] {
    const int kind = CurrentKind();
    if (kind == 1) OpenInBudgetProgram(2);
    if (kind == 2) OpenInBudgetProgram(3);
  });
  connect(Menu_Open, &QAction::triggered, this, [this] { QueryFile(); });
  connect(Menu_Reload, &QAction::triggered, this, [this] { ReloadFromWorkbook(); });
  connect(Menu_exportFile, &QAction::triggered, this, [this] { ExportAnnex(1); });
  connect(Menu_ExportFiles, &QAction::triggered, this, [this] { ExportAnnex(0); });

  pm1 = new QMenu(this);
  pm1->setObjectName(QStringLiteral("pm1"));
  pm1->addActions({Menu_Update, Menu_Query, Menu_Open, Menu_Reload, Menu_exportFile, Menu_ExportFiles});
  pmZLGL = new QMenu(this);
  pmZLGL->setObjectName(QStringLiteral("pmZLGL"));
  pmZLGL->addActions({nBtnNewFiles, nBtnAddFiles, nBtnAddFile});
  pmZLGL->addSeparator();
  pmZLGL->addActions({nBtnSaveAs, nBtnReName, nBtnDelete});
  connect(pm1, &QMenu::aboutToShow, this, [this] { UpdatePopup(); });
  connect(pmZLGL, &QMenu::aboutToShow, this, [this] { UpdatePopup(); });
}

void TfmContractFJ::Bind(db::DataSet* treeDataSet, const QString& moduleFolder, const QString& annexPath,
                         const QString& relativePath, const QString& owner, const QString& source) {
  ds1_ = treeDataSet;
  moduleFolder_ = moduleFolder;
  annexPath_ = annexPath;
  relativePath_ = relativePath;
  owner_ = owner;
  source_ = source.trimmed().toInt();
  TreeView->SetDataSet(ds1_, QStringLiteral("GUIDA"), QStringLiteral("GUIDB"), QString());
  if (ds1_ && !owner_.isEmpty() && ds1_->Active()) LoadAnnexRootFolderIDs(*ds1_, owner_);
}

void TfmContractFJ::BindGrid(db::Query* gridQuery, widgets::GridView* gridView) {
  gridQuery_ = gridQuery;
  gridView_ = gridView;
}

QColor TfmContractFJ::WindowColor() const { return DocumentMode() ? kDocumentColor : QColor(Qt::white); }

TAnnexPlace TfmContractFJ::Place() const { return {source_, moduleFolder_, owner_}; }

int TfmContractFJ::Show(const QString& text, int kind) const { return ShowMessageBox(text, kind); }

QString TfmContractFJ::SelectedKey() const {
  const TAnnexRow row = ds1_ ? CurrentAnnexRow(*ds1_) : TAnnexRow();
  return row.guida;
}

void TfmContractFJ::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  autoId_ = GetMaxAutoID(QStringLiteral("ContractFjList"));
  barFJ->setVisible(!DocumentMode() && source_ != 7);
  barZLGL->setVisible(DocumentMode());
  Menu_Update->setVisible(source_ != 7);
  QPalette palette = TreeView->palette();
  palette.setColor(QPalette::Base, WindowColor());
  palette.setColor(QPalette::Window, WindowColor());
  TreeView->setPalette(palette);
  TreeView->View()->setPalette(palette);
  setAutoFillBackground(true);
  setPalette(palette);
  shown_ = true;
  ShowDocumentFolders();
}

void TfmContractFJ::ShowDocumentFolders() {
  if (!shown_ || !DocumentMode() || !ds1_ || !ds1_->Active()) return;
  EnsureDocumentFolders(*ds1_, moduleFolder_);
  TreeView->ExpandToLevel(2);
  ListSelectedFolder();
}

sys::LResult TfmContractFJ::WndProc(quint32 message, sys::WParam, sys::LParam lParam) {
  switch (message) {
    case WM_MSGINFO:
      DoMsgInfo(MsgInfoFromLParam(lParam));
      return 0;
    case WM_CMD_ImportDir:
      ImportFolderToDocuments();
      return 0;
    case WM_CMD_ExportDir:
      SaveFolderAs();
      return 0;
    case WM_ANNEXOWNER: {
      const TMsgInfoEvent event = MsgInfoFromLParam(lParam);
      owner_ = event.MsgValue;
      bool number = false;
      const int value = event.MsgValueA.trimmed().toInt(&number);
      number_ = number ? value : 0;
      return 0;
    }
    default:
      return 0;
  }
}

void TfmContractFJ::DoMsgInfo(const TMsgInfoEvent& event) {
  if (event.MsgType != MSG_PROJECTCHANGED) return;
  QString root = NormalizeFolder(ProjectAnnexDir) + moduleFolder_ + QLatin1Char('/');
  if (!DocumentMode()) root += AnnexUserFolderName + QLatin1Char('/');
  annexPath_ = NormalizeFolder(root);
}

int TfmContractFJ::CurrentKind() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return kind_;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  kind_ = GetAnnexKind(source_, row.suffix, row.fjType, row.address, kind_);
  return kind_;
}

void TfmContractFJ::UpdatePopup() {
  const TAnnexRow row = ds1_ ? CurrentAnnexRow(*ds1_) : TAnnexRow();
  if (DocumentMode()) {
    const TDocumentPopupItems items = DocumentPopupItems(row.isDefault);
    nBtnDelete->setEnabled(items.deleteFolder);
    nBtnReName->setEnabled(items.rename);
    for (QAction* a : {nBtnNewFiles, nBtnAddFiles, nBtnAddFile}) a->setEnabled(items.add);
    return;
  }
  const TAnnexPopupItems items = AnnexPopupItems(CurrentKind(), row.fjType);
  Menu_Update->setVisible(items.update && source_ != 7);
  Menu_Query->setVisible(items.query);
  Menu_Open->setVisible(items.open);
  Menu_Reload->setVisible(items.reload);
  Menu_exportFile->setVisible(items.exportFile);
  Menu_ExportFiles->setVisible(items.exportFolder);
}

void TfmContractFJ::TreeMouseDown(const QPoint& pos) {
  const QModelIndex index = TreeView->View()->indexAt(pos);
  if (!index.isValid()) return;
  TreeView->SetFocusedNode(TreeView->NodeOf(index));
  QMenu& menu = DocumentMode() ? *pmZLGL : *pm1;
  widgets::PopupBelow(menu, *TreeView->View()->viewport(), pos, 26);
}

void TfmContractFJ::DoubleClick() {
  if (DocumentMode()) return;
  const int kind = CurrentKind();
  if (kind == 1 || kind == 2)
    OpenInBudgetProgram(kind == 1 ? 2 : 3);
  else
    QueryFile();
}

void TfmContractFJ::SelectRow(const QString& guida) {
  if (ds1_ && !guida.isEmpty()) ds1_->Locate(QStringLiteral("GUIDA"), guida);
}

// ---- annex mode ----

// The root-folder keys are process-wide and may belong to the owner another window showed last:
// every command reads them afresh for its own owner.
bool TfmContractFJ::LoadRootFolders() {
  if (ds1_ && ds1_->Active() && !owner_.isEmpty()) LoadAnnexRootFolderIDs(*ds1_, owner_);
  return !owner_.isEmpty() && !AnnexUserFolderID.isEmpty();
}

bool TfmContractFJ::TargetFolder(QString& key, QString& relative) {
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  const TAnnexPlace place = Place();
  if (!row.valid || row.guida == AnnexUserFolderID || !IsUnderAnnexFolder(*ds1_, row.guida, AnnexUserFolderID)) {
    key = AnnexUserFolderID;
    relative = place.UserRelativeRoot();
    return true;
  }
  const TAnnexRow folder = row.fjType == 0 ? row : FindAnnexRow(*ds1_, row.guidb);
  if (!folder.valid) return false;
  if (folder.guida == AnnexUserFolderID) {
    key = AnnexUserFolderID;
    relative = place.UserRelativeRoot();
    return true;
  }
  key = folder.guida;
  relative = AnnexFolderRelativePath(place, folder);
  return true;
}

void TfmContractFJ::AddToUserFolder(int kind) {
  if (!ds1_ || !LoadRootFolders()) {
    Show(QStringLiteral("请选择某一条合同！"), kWarning);
    return;
  }
  if (kind == 1) {
    const QString file = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("添加文件"));
    if (!file.isEmpty()) AddFileToUserFolder(file);
  } else {
    const QString folder = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件夹"));
    if (!folder.isEmpty()) AddFolderToUserFolder(folder);
  }
}

bool TfmContractFJ::AddFileToUserFolder(const QString& sourceFile) {
  if (!ds1_ || !LoadRootFolders()) {
    Show(QStringLiteral("请选择某一条合同！"), kWarning);
    return false;
  }
  try {
    QString key, relative;
    if (!TargetFolder(key, relative)) return false;
    const QString guid = AddAnnexFile(*ds1_, Place(), relative, key, sourceFile, autoId_, isVisible());
    ds1_->SetIndexFieldNames(QStringLiteral("GUIDB;FJType"));
    SelectRow(guid);
    return true;
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("TfmContractFJ.AddAnnexFile"), QString::fromUtf8(error.what()));
    Show(ErrorMessage(QStringLiteral("添加附件失败！"), error), kError);
    return false;
  }
}

bool TfmContractFJ::AddFolderToUserFolder(const QString& sourceFolder) {
  if (!ds1_ || !LoadRootFolders()) {
    Show(QStringLiteral("请选择某一条合同！"), kWarning);
    return false;
  }
  QString key, relative;
  try {
    if (!TargetFolder(key, relative)) return false;
    // Copying into or onto the folder it reads would never end or copy it over itself.
    if (PathsOverlap(sourceFolder, AnnexDiskPath(relative) + QLatin1Char('/') + QFileInfo(sourceFolder).fileName())) {
      Show(QStringLiteral("目标位置与源位置重叠，无法导入！"), kWarning);
      return false;
    }
  } catch (const AnnexPathError& error) {
    Show(error.Message(), kError);
    return false;
  }
  const QString existing = FindAnnexChildFolder(*ds1_, key, QFileInfo(sourceFolder).fileName());
  if (!existing.isEmpty()) {
    if (Show(QStringLiteral("当前文件夹已存在，是否替换？"), kConfirm) != kOk) return false;
    if (!DeleteAnnexNode(*ds1_, existing, AnnexUserFolderID)) return false;
  }
  QStringList files;
  if (!ListFolderFiles(files, sourceFolder)) return false;
  ShowProgressBar(QStringLiteral("正在分析数据，请稍后..."), int(files.size()) + 2, isVisible());
  try {
    const QString guid = ImportAnnexFolder(*ds1_, Place(), relative, key, sourceFolder, autoId_);
    ds1_->SetIndexFieldNames(QStringLiteral("GUIDB;FJType"));
    SelectRow(guid);
    FinishShowProgress(true);
    return true;
  } catch (const std::exception& error) {
    FinishShowProgress(true);
    WriteLog(QStringLiteral("TfmContractFJ.RecAddFolder"), QString::fromUtf8(error.what()));
    Show(ErrorMessage(QStringLiteral("添加附件失败！"), error), kError);
    return false;
  }
}

void TfmContractFJ::DeleteAnnex() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  LoadRootFolders();
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (!row.guidc.isEmpty() || (!row.guidb.isEmpty() && row.guidb == AnnexSystemFolderID)) {
    Show(QStringLiteral("当前附件为系统文件，不能直接删除！"), kError);
    return;
  }
  if (row.guida == AnnexSystemFolderID) {
    Show(QStringLiteral("“") + AnnexSystemFolderName + QStringLiteral("”是系统保留模式文件夹，不能直接删除！"), kError);
    return;
  }
  QString question = QStringLiteral("您确定删除当前附件？");
  if (row.guida == AnnexUserFolderID) {
    if (!HasLiveChildren(*ds1_, row.guida)) return;
    question = QStringLiteral("您确定清空用户文件夹？");
  }
  if (Show(question, kConfirm) != kOk) return;
  DeleteAnnexNode(*ds1_, row.guida, AnnexUserFolderID);
}

void TfmContractFJ::ExportAnnex(int kind) {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  LoadRootFolders();
  if (source_ != 7 && (owner_.isEmpty() || AnnexSystemFolderID.isEmpty() || AnnexUserFolderID.isEmpty())) {
    Show(QStringLiteral("请选择某一条合同！"), kWarning);
    return;
  }
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  const TAnnexPlace place = Place();
  QString source;
  try {
    source = AnnexItemPath(place, row);
  } catch (const AnnexPathError& error) {
    Show(error.Message(), kError);
    return;
  }
  const QString name = source_ == 7 ? row.newName : row.name;
  if (kind == 0) {
    if (!QFileInfo(source).isDir()) {
      Show(QStringLiteral("文件夹丢失，无法导出！"), kWarning);
      return;
    }
    const QString chosen = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件保存的路径"));
    if (chosen.isEmpty()) return;
    const QString target = QDir(chosen).filePath(name);
    if (const QString refusal = ExportOverlapRefusal(source, target); !refusal.isEmpty()) {
      Show(refusal, kWarning);
      return;
    }
    if (QFileInfo::exists(target)) {
      if (Show(QStringLiteral("当前所选目录已存在此文件夹，是否替换？"), kConfirm) != kOk) return;
      ::DeleteFolder(target);
    }
    const bool systemFolder = row.guida == AnnexSystemFolderID;
    ShowProgressBar(QStringLiteral("正在导出附件，请稍等..."), CountAnnexRows(*ds1_, row.guida) + 1, isVisible());
    const bool complete = ExportAnnexRows(*ds1_, place, row.guida, target, !systemFolder, [] { StepProgressBar(1); });
    FinishShowProgress(true);
    if (complete)
      Show(QStringLiteral("导出成功！"), kWarning);
    else
      Show(QStringLiteral("导出文件失败！"), kError);
    return;
  }
  if (!QFileInfo(source).isFile()) {
    Show(QStringLiteral("文件丢失，无法导出！"), kWarning);
    return;
  }
  const QString ext = row.suffix.startsWith(QLatin1Char('.')) ? row.suffix.mid(1) : row.suffix;
  QString target = widgets::Dialogs::GetSaveFileName(this, QStringLiteral("导出文件"), name,
                                                      ext + QStringLiteral("|*") + row.suffix);
  if (target.isEmpty()) return;
  if (!row.suffix.isEmpty() && !target.endsWith(row.suffix, Qt::CaseInsensitive)) target = ReplaceFileExt(target, row.suffix);
  if (const QString refusal = ExportOverlapRefusal(source, target); !refusal.isEmpty()) {
    Show(refusal, kWarning);
    return;
  }
  if (QFileInfo::exists(target) && Show(QStringLiteral("当前文件已存在，是否替换？"), kConfirm) != kOk) return;
  // The old copy is replaced in one step, so a failed copy leaves it as it was.
  if (sys::CopyFile(source, target, true).Ok())
    Show(QStringLiteral("导出成功！"), kWarning);
  else
    Show(QStringLiteral("导出文件失败！"), kError);
}

void TfmContractFJ::QueryFile() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (row.fjType == 0) return;
  try {
    const QString path = AnnexItemPath(Place(), row);
    const int result = OpenFileInFolder(QFileInfo(path).fileName(), QFileInfo(path).absolutePath());
    if (result == kAnnexInUse) Show(QStringLiteral("当前附件已经打开！"), kWarning);
    if (result == kAnnexOpenFailed) Show(QStringLiteral("打开附件失败！"), kError);
  } catch (const AnnexPathError& error) {
    WriteLog(QStringLiteral("TfmContractFJ.QueryFile"), error.Message());
    Show(error.Message(), kError);
  }
}

void TfmContractFJ::OpenInBudgetProgram(int mode) {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  // The ledger kind of the annex's owner: contracts (class 3) or fee ledgers (class 4).
  int ledgerClass = 0;
  if (row.source != 7) {
    const QVariant type = dmData().ConJS.ScalarValue(QStringLiteral("Select TaiType From ContractHT Where GUIDA = :guid"),
                                                     {{QStringLiteral("guid"), row.guidd}});
    const int taiType = type.toInt();
    if (taiType != 1 && taiType != 2) {
      Show(QStringLiteral("附件关联台账属性错误！（只有台账及费用才能使用修改功能）"), kError);
      return;
    }
    ledgerClass = taiType == 1 ? 3 : 4;
  }
  int kind = 6;
  if (ledgerClass == 3) kind = row.fyid > 0 ? 2 : 1;
  if (ledgerClass == 4) kind = row.fyid > 0 ? 4 : 3;
  const QString key = row.fyid > 0 ? row.guidc : row.guidd;
  StartBudgetExchangeTask(key, row.guida, mode, kind, row.method, QString());
}

void TfmContractFJ::ReloadFromWorkbook() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  db::MemTable& list = ModuleFormList();
  const int found = list.FindRow(QStringLiteral("FormNameA"), QStringLiteral("TfmContract1合同台账"));
  if (found < 0) return;
  const auto handle = sys::WindowHandle(list.RowValue(found, list.FieldIndex(QStringLiteral("Handle"))).toLongLong());
  QString path;
  try {
    path = AnnexItemPath(Place(), row);
  } catch (const AnnexPathError& error) {
    Show(error.Message(), kError);
    return;
  }
  TMsgInfoEvent event;
  event.MsgValue = row.guidc;
  event.MsgValueA = QString::number(row.method);
  event.MsgValueB = path;
  SendMsgInfo(handle, WM_CMD_FJReload, event);
}

// ---- document mode ----

void TfmContractFJ::SelectFolder(const QString& guida) {
  SelectRow(guida);
  ListSelectedFolder();
}

void TfmContractFJ::ListSelectedFolder() {
  if (!DocumentMode() || !gridQuery_ || !ds1_ || !ds1_->Active()) return;
  if (gridQuery_->Active() && !gridQuery_->IsEmpty() && !SaveAnnexStateRemarks(*gridQuery_))
    Show(QStringLiteral("保存状态及备注失败！"), kError);
  const QString key = SelectedKey();
  try {
    if (gridQuery_->Active()) DeleteAllRecords(*gridQuery_);
    gridQuery_->Close();
    gridQuery_->SetConnection(&dmData().ConJS);
    gridQuery_->SetSQL(QStringLiteral(" Select * From ContractFjList Where GUIDB=:GUIDB And IsDel>=0 Order BY FJType"));
    gridQuery_->SetParam(QStringLiteral("GUIDB"), key);
    gridQuery_->Open();
    if (!gridQuery_->IsEmpty()) {
      gridQuery_->SetFilter(QStringLiteral(" IsDel>=0"));
      gridQuery_->SetFiltered(true);
    }
    const QString folder = key.isEmpty() ? QString() : DocumentFolderDiskPath(*ds1_, moduleFolder_, key);
    gridIcons_.clear();
    if (!folder.isEmpty())
      LoadAnnexGrid(&gridIcons_, *gridQuery_, {style()->standardIcon(QStyle::SP_DirIcon)}, TreeView, folder);
    gridQuery_->First();
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("TfmContractFJ.TreeViewChange"), QString::fromUtf8(error.what()));
  }
}

namespace {

int ShowDocumentError(const DocumentError& error) { return ShowMessageBox(error.Text(), error.Kind()); }

}  // namespace

void TfmContractFJ::NewFolder() {
  if (!ds1_) return;
  const QString parent = SelectedKey();
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (row.isDefault == 1 || row.isDefault == 2) {
    Show(QStringLiteral("当前所选节点是系统默认文件夹，不能新建文件夹！"), kWarning);
    return;
  }
  if (parent.isEmpty()) {
    Show(QStringLiteral("请选择某一项菜单进行增加！"), kWarning);
    return;
  }
  QString name;
  if (!ShowInputBox(QStringLiteral("提示"), QStringLiteral("请输入文件夹名"), QString(), false, false, name)) return;
  try {
    const QString guid = CreateDocumentFolder(*ds1_, moduleFolder_, parent, name);
    if (guid.isEmpty()) return;
    SelectRow(parent);
    TreeView->ExpandBelowKey(parent);
    ListSelectedFolder();
  } catch (const DocumentError& error) {
    ShowDocumentError(error);
  }
}

void TfmContractFJ::ImportFolderToDocuments() {
  if (!ds1_) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (row.isDefault == 1 || row.isDefault == 2) {
    Show(QStringLiteral("当前所选节点是系统默认文件夹，不能添加文件夹！"), kWarning);
    return;
  }
  if (row.guida.isEmpty()) return;
  const QString folder = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件夹"));
  if (folder.isEmpty()) return;
  try {
    const QString guid = ImportDocumentFolder(*ds1_, moduleFolder_, row.guida, folder,
                                              [this](const QString& q) { return Show(q, kConfirm) == kOk; });
    if (!guid.isEmpty() && ReloadFolders) ReloadFolders();  // a replaced folder leaves the list
    SelectFolder(guid.isEmpty() ? row.guida : guid);
  } catch (const DocumentError& error) {
    ShowDocumentError(error);
    SelectFolder(row.guida);
  }
}

void TfmContractFJ::AddFileToDocuments() {
  if (!ds1_ || !gridQuery_) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (row.isDefault == 1 || row.isDefault == 2) {
    Show(QStringLiteral("当前所选节点是系统默认文件夹，不能添加文件！"), kWarning);
    return;
  }
  if (row.guida.isEmpty()) return;
  const QString file = widgets::Dialogs::GetOpenFileName(this, QStringLiteral("添加文件"));
  if (file.isEmpty()) return;
  try {
    if (AddDocumentFile(*ds1_, *gridQuery_, moduleFolder_, row.guida, file,
                        [this](const QString& q) { return Show(q, kConfirm) == kOk; }))
      SelectFolder(row.guida);
  } catch (const DocumentError& error) {
    ShowDocumentError(error);
  }
}

void TfmContractFJ::SaveFolderAs() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  QString source;
  try {
    source = DocumentFolderDiskPath(*ds1_, moduleFolder_, row.guida);
  } catch (const AnnexPathError& error) {
    Show(error.Message(), kError);
    return;
  }
  const QString chosen = widgets::Dialogs::GetExistingDirectory(this, QStringLiteral("请选择文件夹"));
  if (chosen.isEmpty()) return;
  if (!QFileInfo(source).isDir()) {
    Show(QStringLiteral("当前所选文件夹已被损坏！"), kWarning);
    return;
  }
  const QString target = QDir(chosen).filePath(row.name);
  if (const QString refusal = ExportOverlapRefusal(source, target); !refusal.isEmpty()) {
    Show(refusal, kWarning);
    return;
  }
  if (QFileInfo::exists(target)) {
    if (Show(QStringLiteral("当前所选目录已存在此文件夹，是否替换"), kConfirm) != kOk) return;
    ::DeleteFolder(target);
  }
  if (CopyFolderShell(source, chosen))
    Show(QStringLiteral("导出成功！"), kWarning);
  else
    Show(QStringLiteral("另存文件失败！"), kError);
}

void TfmContractFJ::RenameFolder() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (row.isDefault != 0) return;
  QString name;
  if (!ShowInputBox(QStringLiteral("重命名"), QStringLiteral("请输入文件夹名"), row.name, false, false, name)) return;
  try {
    if (RenameDocumentFolder(*ds1_, moduleFolder_, row.guida, name)) SelectRow(row.guida);
  } catch (const DocumentError& error) {
    ShowDocumentError(error);
  }
}

void TfmContractFJ::DeleteFolder() {
  if (!ds1_ || !ds1_->Active() || ds1_->IsEmpty()) return;
  const TAnnexRow row = CurrentAnnexRow(*ds1_);
  if (row.isDefault > 0) {
    Show(QStringLiteral("不能删除系统默认文件夹！"), kWarning);
    return;
  }
  if (Show(QStringLiteral("确定删除当前选中节点？"), kConfirm) != kOk) return;
  try {
    if (!DeleteDocumentFolder(*ds1_, TreeView, moduleFolder_, row.guida)) return;
    if (ReloadFolders) ReloadFolders();
    SelectFolder(row.guidb);
  } catch (const DocumentError& error) {
    ShowDocumentError(error);
  }
}
