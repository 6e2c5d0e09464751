#pragma once
// "任务消息列表": the budget-program tasks of the current project whose results came back and were
// not read yet. The user reads them (one or all selected) into the contract or settlement window,
// continues one in the budget program, or removes those whose read failed. The window works on the
// project's element of the task list it was given; ShowExchangeTaskList saves the changes after it
// closed, into the task list as it is then, so tasks the budget program returned meanwhile stay.
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

#include <QSet>
#include <pugixml.hpp>

struct TExchangeTask;

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
namespace widgets {
struct CellDrawInfo;
class GridColumn;
class GridView;
}  // namespace widgets

class TfmJsToYsTaskList : public TfmBaseForm {
 public:
  explicit TfmJsToYsTaskList(QWidget* parent = nullptr);
  ~TfmJsToYsTaskList() override;

  // The live returned tasks of the element (a live (TaskGUID, CallType) row, YsState "1").
  void LoadTasks(pugi::xml_node proList);

  void actReadDataExecute();
  void BtnOkClick();
  void actContinueTaskExecute();
  void actDelTaskExecute();
  void CkAllSelClick();
  void TableViewTaskListCellClick();
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;
  bool CanSaveData() override { return false; }

  // What the window changed in the task list: tasks read successfully, tasks removed.
  const QSet<QString>& ReadKeys() const { return readKeys_; }
  const QSet<QString>& DeletedKeys() const { return deletedKeys_; }

  // The buttons 提取, the picture button and 继续任务 inside a cell of the column 操作.
  static QList<QRect> OperationButtonRects(const QRect& cell);
  bool eventFilter(QObject* watched, QEvent* event) override;

  // "YYYY-MM-DD HH:MM:SS" of a 14-digit ActDate.
  static QString ActDateText(const QString& actDate);

  db::MemTable kmtTaskList;
  QLabel* lbl1;
  QLabel* lbl2;
  QLabel* lbl3;
  widgets::GridView* TableViewTaskList;
  widgets::GridColumn* colIsSel;
  widgets::GridColumn* colActDate;
  widgets::GridColumn* colYsState;
  widgets::GridColumn* colOperate;
  QCheckBox* CkAllSel;
  QPushButton* BtnOk;
  QPushButton* BtnDelTask;
  QPushButton* BtnClose;
  QWidget* pnTaskError;
  QPlainTextEdit* mmTaskError;
  QMenu* pmTaskList;
  QAction* actReadData;
  QAction* actContinueTask;
  QAction* actDelTask;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ReadTask();
  void CheckBoxChanged();
  void SetRowError(const QString& text);
  // The focused task, when it may be acted on; an untrusted one is logged under `routine` and
  // marked on its row.
  bool TrustedCurrentTask(const QString& routine, TExchangeTask& task);
  void ShowCurrentError();
  void DrawOperationButtons(widgets::CellDrawInfo& info);
  bool RowFailed(int row) const;

  pugi::xml_node proList_;
  QSet<QString> readKeys_, deletedKeys_;
};
