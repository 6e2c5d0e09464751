#pragma once
// "添加字段": the hidden columns of a grid layout that can be added back, each with a check box.
#include "app/shell/uBaseForm.h"

#include "platform/db/MemTable.h"

#include <QStringList>

class QCheckBox;
class QPushButton;
namespace widgets {
class GridView;
}

class TfmAddgdField : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmAddgdField(QWidget* parent = nullptr);
  ~TfmAddgdField() override;

  // One unchecked row per visible row of the list (GUIDA, SysCaption, UseCaption); the first is current.
  void LoadFields(db::DataSet& hiddenRows);
  // Keys of the checked rows, in list order.
  QStringList CheckedGUIDs() const;
  // Every row checked or unchecked ("全选"); the current row stays.
  void CheckAll(bool checked);

  bool CanSaveData() override { return false; }  // nothing here is written

  db::MemTable kmtAddField;
  widgets::GridView* gdAddField;
  QCheckBox* cbSelectAll;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;
};
