#pragma once
// "选择材料分类信息": the catalogue of material classes (CLClass) as a tree with a tick on each
// class; the caller reads the ticked rows (IsType 1) after 确定. Nothing is written.
#include "app/shell/uBaseForm.h"

class QPushButton;
namespace widgets {
class TreeList;
}

class TfmCLClass : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmCLClass(QWidget* parent = nullptr);
  ~TfmCLClass() override;

  // The caller's module kind (1 progress payment); the list is the same for every caller.
  int OwnerKind = 1;
  // The live catalogue rows, none ticked.
  void LoadList();
  // "全选" / "全消".
  void SetAllTicks(int value);
  // The ticked rows' keys and names, in catalogue order.
  QList<std::pair<QString, QString>> TickedClasses() const;

  db::Query* qryList;
  widgets::TreeList* gdNavBar;
  QPushButton *btnSelAll, *btnUnSel, *btnOK, *btnCancel;

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;
};
