#pragma once
// "选择存放路径": the folder into which the workbooks of a run go, chosen in a folder tree and
// named (created when missing).
#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

class TNewDirFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TNewDirFrm(QWidget* parent = nullptr);

  bool IsCreate = false;
  QString DirName;
  bool IsOk = false;

  QTreeView* DirTree;
  QLineEdit* Edit1;  // the folder's name

  // The tree's selected folder; empty for none.
  QString SelectedFolder() const;
  void SelectFolder(const QString& folder);
  // "确定": the name checked, the folder made; the dialog closes when it exists.
  void Confirm();

 private:
  QFileSystemModel* model_;
};

// The folder dialog for path: the tree at path's folder, the name its file name up to the first
// "."; path becomes the chosen folder (empty when cancelled); true when one was chosen.
bool ChooseReportFolder(QWidget* parent, QString& path);
