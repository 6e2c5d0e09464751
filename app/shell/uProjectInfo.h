#pragma once
// 工程信息: the information items of the open project (table ProInfo) in a list window. The
// built-in items (a GUIDA that is a decimal number other than 0) keep their names and cannot be
// deleted; the user adds items of his own. The item "工程名称" gives the project its title and its
// key (ProjectTitle, ProjectGUID), taken whenever the list loads. The items travel between projects
// as templates (*.XXMB).
//
// The main window opens it on its first page with
//   OpenModuleForm("基本信息", "TfmProjectInfo", "基本信息", 1, 0, 0, 0, 0, QString())
// once RegisterProjectInfoForm has made the class known.
#include "app/shell/uBaseClassC.h"

class QToolBar;

namespace widgets {
class GridColumn;
class NavBar;
class Ribbon;
}  // namespace widgets

// Registers the window class "TfmProjectInfo" for OpenModuleForm.
void RegisterProjectInfoForm();

class TfmProjectInfo : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmProjectInfo(QWidget* parent = nullptr);

  widgets::NavBar* nbProject;
  widgets::Ribbon* rbTemplate;
  QToolBar* tbTemplate;
  widgets::GridColumn* colCode;
  widgets::GridColumn* colDataName;
  widgets::GridColumn* colGUIDG;
  widgets::GridColumn* colName;
  widgets::GridColumn* colPrintName;

  // A built-in item: its GUIDA is a decimal number other than 0.
  static bool IsBuiltInItem(const QString& guida);

  // The list read again (AfterSaveData).
  void LoadData() override;
  void CollectDataLists() override;
  // Reads the list again in AutoID order, sets the row counter and takes the project's title and
  // key from the item "工程名称" (its content becomes the project file's name while the user has not
  // set one, a missing key is made; either is written at once). Inside another writer's project
  // transaction this waits for its end, so rows just written are not written twice. The list's
  // marked rows are written before it is read again, except right after a save tried them: a list
  // holding edits that could not be written is kept as it is, marks and all.
  void AfterSaveData() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  // True when rows are selected (or one is focused) and none of them is a built-in item.
  bool CanDeleteSelectedRows() const;

  // 保存模板: asks for a file (".XXMB" added to a name without an extension), confirms replacing an
  // existing one, reads the list again (writing its edits) and writes it to the file. True once
  // written ("基本信息模板保存成功！"); edits the project refuses stop it after their message.
  bool SaveTemplate();
  // 打开模板: asks for a file and replaces every item by the file's rows in one project transaction;
  // the project keeps its own key and the rows come in without edit marks. The list's unsaved edits
  // go with the old rows. A file that cannot be read or loaded changes nothing and is shown once.
  // The list is read again in every case. True when the items were replaced.
  bool LoadTemplate();

  // The items of the navigation group: 0 "基本信息", 1 "工程设置".
  void NavigateTo(int index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildColumns();
  void BuildTemplateBar();
  void BuildNavigation();
  void ReloadList(bool writeFirst);
  void TakeProjectIdentity(bool writeNow);
  void DataNameEntered(int row);
  void UpdateDeleteCommand();
  void SelectOwnItem();
  // Set while the base's save collects the lists to write, so the reload after it knows.
  bool saveTried_ = false;
};
