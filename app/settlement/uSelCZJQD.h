#pragma once
// "选择组价清单": the over-quantity items of a contract (beyond-risk quantity above 0, marked
// adjusted) to be sent to the budget program for a recomposed unit price, all ticked, shown per
// unit project of the settlement tree. "清单组价-工程模式设置": the project mode under which the
// budget program prices the file, kept per contract in the program's configuration file.
#include "app/shell/uBaseForm.h"

#include <QList>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;
namespace widgets {
class GridView;
class TreeList;
}  // namespace widgets

class TfmCJZCZJSelMode : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmCJZCZJSelMode(QWidget* parent = nullptr);

  QString ContractGUID;
  QList<QRadioButton*> Options;  // by number; option 8 exists but is not shown
  QCheckBox* cbIsHide;
  QPushButton *btnOK, *btnCancel;

  // The ProjectType written for an option.
  static QString ProjectTypeOf(int option);
  // "确定": false (and "有什么没选择？") without an option; else the settings written.
  bool btnOKClick();
  // The tip of an option shown (a new one replaces the previous), with its duration in ms.
  void ShowOptionTip(int option);
  int TipDuration(int option) const;

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

class TfmSelCZJQD : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmSelCZJQD(QWidget* parent = nullptr);
  ~TfmSelCZJQD() override;

  QString ContractGUID, NavNodeGUID, UnitGUID;
  db::Query *qryTree, *qryList, *qryListDJCS;

  // The tree and both lists, every item ticked, showing those of UnitGUID.
  void LoadLists();
  // The items of the unit project the tree stands on.
  void ShowFocusedUnit();
  void btnSelAllClick();
  void btnUnSelClick();
  // The mode dialog (also opened by itself on loading unless hidden for the contract).
  void btnModeClick();

  bool CanSaveData() override { return false; }

  widgets::TreeList* gdTree;
  widgets::GridView *gdList, *gdListDJCS;
  QStackedWidget* pages;
  QPushButton *btnFBFX, *btnDJCS, *btnMode, *btnQuery, *btnSelAll, *btnUnSel, *btnOK, *btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetShown(int value);
  bool shown_ = false;
};
