#pragma once
// TfmContractFJ: the annex window that module windows dock (EmbedAnnexForm). Annex mode (Source 3,
// 4, 6, 7) shows an owner's "系统文件夹" and "用户文件夹" with their files; document mode (Source
// 11) is the folder tree of the document management window, whose grid lists the selected folder.
#include "app/contract/uAnnexStore.h"
#include "app/contract/uDocumentStore.h"
#include "app/tools/uAnnexFiles.h"
#include "app/tools/uDefine.h"
#include "platform/sys/WindowMessages.h"

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QToolBar;

namespace db {
class DataSet;
class Query;
}
namespace widgets {
class GridView;
class TreeList;
class TreeNode;
}

class TfmContractFJ : public QWidget {
  Q_OBJECT
 public:
  explicit TfmContractFJ(QWidget* parent = nullptr);
  ~TfmContractFJ() override;

  sys::WindowHandle Handle() const { return handle_; }
  sys::WindowHandle TreeHandle() const { return treeHandle_; }

  // What the embedding routines give before the window shows: the tree dataset, the module folder,
  // the absolute and relative folder roots, the owner and the Source code as text.
  void Bind(db::DataSet* treeDataSet, const QString& moduleFolder, const QString& annexPath,
            const QString& relativePath, const QString& owner, const QString& source);
  // Document mode: the grid's query and view listing the selected folder.
  void BindGrid(db::Query* gridQuery, widgets::GridView* gridView);

  bool DocumentMode() const { return source_ == DocumentSource; }
  int Source() const { return source_; }
  QString Owner() const { return owner_; }
  int Number() const { return number_; }
  QString ModuleFolder() const { return moduleFolder_; }
  QString AnnexPath() const { return annexPath_; }
  QString RelativePath() const { return relativePath_; }
  db::DataSet* TreeDataSet() const { return ds1_; }
  const TAnnexIconList& GridIcons() const { return gridIcons_; }
  QColor WindowColor() const;

  widgets::TreeList* TreeView;
  QToolBar* barFJ;
  QToolBar* barZLGL;
  QMenu* pm1;
  QMenu* pmZLGL;
  QAction* BtnAddFile;       // 添加文件
  QAction* BtnAddFiles;      // 添加文件夹
  QAction* bBtnDelFile;      // 删除附件
  QAction* BtnZLGLA;         // 新建文件夹
  QAction* BtnZLGLB;         // 添加文件夹
  QAction* BtnZLGLC;         // 添加文件
  QAction* Menu_Update;      // 修改
  QAction* Menu_Query;       // 查看
  QAction* Menu_Open;        // 打开
  QAction* Menu_Reload;      // 重新导入数据
  QAction* Menu_exportFile;  // 导出文件
  QAction* Menu_ExportFiles; // 导出文件夹
  QAction* nBtnNewFiles;     // 新建文件夹
  QAction* nBtnAddFiles;     // 添加文件夹
  QAction* nBtnAddFile;      // 添加文件
  QAction* nBtnSaveAs;       // 另存为
  QAction* nBtnReName;       // 重命名
  QAction* nBtnDelete;       // 删除

  // The kind code of the current row (GetAnnexKind), kept for the popup and the double click.
  int CurrentKind();
  // Sets the popup items' visibility (annex mode) or enabling (document mode) for the current row.
  void UpdatePopup();

  // ---- annex mode ----
  // 添加文件 (kind 1) and 添加文件夹 (0): the source picked in a dialog.
  void AddToUserFolder(int kind);
  // The same with the source given.
  bool AddFileToUserFolder(const QString& sourceFile);
  bool AddFolderToUserFolder(const QString& sourceFolder);
  void DeleteAnnex();          // 删除附件
  void ExportAnnex(int kind);  // 导出文件 (1) / 导出文件夹 (0)
  void QueryFile();            // 打开
  void OpenInBudgetProgram(int mode);
  void ReloadFromWorkbook();   // 重新导入数据
  void DoubleClick();

  // ---- document mode ----
  void NewFolder();                // 新建文件夹
  void ImportFolderToDocuments();  // 添加文件夹 (message 2082)
  void AddFileToDocuments();       // 添加文件
  void SaveFolderAs();             // 另存为 (message 2083)
  void RenameFolder();             // 重命名
  void DeleteFolder();             // 删除
  // Once shown and whenever the folder list is read again: every folder's disk folder made when
  // missing, levels 0 and 1 expanded, the selected folder listed.
  void ShowDocumentFolders();
  // Writes the listed rows' state and remarks back, then lists the selected folder.
  void ListSelectedFolder();
  // Selects the folder row and lists it.
  void SelectFolder(const QString& guida);

  // Document mode: the host reads its folder list again (after a folder was deleted).
  std::function<void()> ReloadFolders;

  // Message 1126: MsgType 1125 recomputes the absolute folder root.
  void DoMsgInfo(const TMsgInfoEvent& event);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TAnnexPlace Place() const;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam);
  void BuildActions();
  void TreeMouseDown(const QPoint& pos);
  bool LoadRootFolders();
  // The folder a new annex goes into: its key and its relative path.
  bool TargetFolder(QString& key, QString& relative);
  void SelectRow(const QString& guida);
  int Show(const QString& text, int kind) const;
  QString SelectedKey() const;

  db::DataSet* ds1_ = nullptr;
  db::Query* gridQuery_ = nullptr;
  widgets::GridView* gridView_ = nullptr;
  TAnnexIconList gridIcons_;
  sys::WindowHandle handle_ = 0;
  sys::WindowHandle treeHandle_ = 0;
  int source_ = 0;
  int number_ = 0;
  int kind_ = -1;
  int autoId_ = 0;
  bool shown_ = false;
  QString moduleFolder_, annexPath_, relativePath_, owner_;
};
