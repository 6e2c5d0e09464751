#pragma once
// "阶段维护": the stages of a measurement node added, renamed, re-dated and deleted, with their
// common remark; saving carries the changes into the stage rows, the detail-quantity files and the
// annexes. Nothing is written before "保存".
#include "app/shell/uBaseClassD.h"
#include "platform/db/Query.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace widgets {
class GridView;
}

class TfmMeterageSetAttribute : public TfmBaseClassD {
  Q_OBJECT
 public:
  explicit TfmMeterageSetAttribute(QWidget* parent = nullptr);
  ~TfmMeterageSetAttribute() override;

  // Shows the node's stages modally; stageDeleted tells whether a stage was deleted meanwhile. The
  // project-tree node is not used.
  int Execute(const QString& node, const QString& projectNode, bool& stageDeleted);
  // GUIDA=Name of the node's stages after the last save.
  QStringList Stages;
  bool StageDeleted = false;
  QString NodeGUID;

  void DataRefresh();
  void actAddStageExecute();   // "增加阶段"
  void actDelStageExecute();   // "删除阶段"
  // The name typed for the current row: refused when another listed stage has it (any case).
  void qryListNameSetText(const QString& text);
  // OK: nothing changed gives Cancel; a listed stage without a name keeps the window open; otherwise
  // the save. A failed save is shown and gives Cancel, the stages as they were.
  bool FormCloseQuery(int& result);
  bool ListChanged() const { return changed_; }

  db::Query qryList;
  widgets::GridView* gdListView;
  QPlainTextEdit* memRemark;
  QLabel* lblTitle;
  QLabel* lblNote;
  QPushButton* btnAddStage;
  QPushButton* btnDelStage;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Positions the list on the first listed stage whose name is blank; false when all have names.
  bool GoToUnnamedStage();
  // Opens the name cell of the current row for editing (while the dialog is shown).
  void FocusName();

  QString loadedRemark_;
  bool changed_ = false;
  bool loadingRemark_ = false;
};

TfmMeterageSetAttribute* GetMeterageSetAttributeForm();
