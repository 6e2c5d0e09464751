#pragma once
// The one window through which a project is created or opened ("新建工程"): a new project from a
// name and a folder, a project from the list of known projects, a project file found by browsing,
// or an integrated project file converted into a project file with its annex folder. The project
// to open is validated first; only then is the open project closed (asked whether to save it, see
// uProjectSwitch.h), and only then is the new one loaded. The process-wide project names change
// only when that succeeded.
#include "app/shell/uBaseForm.h"

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
namespace db {
class MemTable;
}
namespace widgets {
class ButtonEdit;
class GridView;
class PageControl;
}  // namespace widgets

class TfmNewProject : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmNewProject(QWidget* parent = nullptr);
  ~TfmNewProject() override;

  // 0 the new-project page, 1 the list; a caller sets 2 before showing to ask for the new page.
  int PageMode = 0;

  // The list as the grid shows it (fields gcName, gcPath, ADate, BDate, Remarks), newest use first.
  void InitRecord();
  // Writes the grid's rows, in their order, to the recent-project list.
  bool SaveRecordList();

  // "确定" on the new page: checks the name and folder (no project file of the name in any letter
  // case, no annex or backup folder of the name), closes the open project, creates.
  bool CheckAndCreate();
  // "打开" or a double click: the focused row.
  bool OpenRecordRow();
  // The row of the project file (its name and folder) is focused and opened; false for every other
  // ending. Two listed projects may share a name, never a file.
  bool OpenSelected(const QString& projectFile);
  // "浏览": a project file chosen in a file dialog.
  bool BrowseProjectFile();
  // A project file (".JSF") or integrated project file (".JSFX") given by its path.
  bool OpenProjectFile(const QString& path);
  // "载入集成文件": an integrated file becomes a project file and annex folder beside it (nothing
  // is opened).
  bool LoadIntegratedFile();
  // "删除记录", "删除缺失工程", "打开文件地址" of the list's menu.
  void DeleteRecord();
  void DeleteMissingProjects();
  bool OpenRecordFolder();
  // The first row of exactly that name and folder leaves the grid (the list file is not written).
  void DelProjectGridRecord(const QString& name, const QString& folder);

  // The focused row's values; empty without rows.
  QString FocusedValue(const QString& field) const;

  bool CanSaveData() override { return false; }  // nothing of the project is edited here
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  widgets::PageControl* pcMain;
  QWidget* tsNew;
  QWidget* tsList;
  QLabel* lblNum;
  QLineEdit* EdtNum;
  QLabel* lblNumMark;
  QLabel* lblAddress;
  widgets::ButtonEdit* EdtAddress;
  QLabel* lblHintTitle;
  QLabel* lblHint;
  widgets::GridView* GridRecord;
  db::MemTable* tbRecord;
  QPushButton* btnSure;
  QPushButton* btnCancel;
  QPushButton* btnOpen;
  QPushButton* BtnLoadX;
  QPushButton* btnDelRecord;
  QPushButton* btnDelMissing;
  QMenu* pmList;
  QAction* actLoadX;
  QAction* actBrowse;
  QAction* actDelRecord;
  QAction* actDelMissing;
  QAction* actOpenFolder;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPage(int index);
  void PageChanged(int index);
  void UpdateButtons();
  void ChooseFolder();
  void ApplyAddress();
  bool FocusedRowMissing() const;
  // The list's row (in the grid's order) is the project of that name in that folder.
  bool RowIsProject(int row, const QString& name, const QString& folder) const;
  void RemoveRecordRows(const QString& name, const QString& folder);
  void AppendRecord(const QString& name, const QString& folder, const QString& state);
  bool OpenProjectFileAsking(const QString& path, const QString& question);
  bool CreateProject(const QString& name);
  bool OpenValidated(const QString& name, const QString& folder, const QString& slot, bool withoutAnnex,
                     const QString& question, const std::function<int()>& load);
};

// The one dialog, made when first asked for and kept until the program ends.
TfmNewProject* NewProjectForm();
// Shows the dialog modally on a page (2 or 0 the new-project page, 1 the list when it has rows).
// 1 when a project was created or opened and is open now, else 0.
int ShowNewProject(int pageMode);
