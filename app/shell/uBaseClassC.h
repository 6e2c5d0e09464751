#pragma once
// The base of the windows built on one list query shown in one banded grid (ledgers, measurement,
// project information): the list loaded from the window's table in its saved order, rows appended,
// inserted and deleted softly, the filter dropped, the grid exported to a workbook, records added,
// edited and deleted through the descendants' operations, a row marked applied or given a contract
// amount; each also reachable by a module command message.
#include "app/shell/uBaseForm.h"
#include "app/shell/uUndo.h"

#include <functional>
#include <memory>

class QFrame;
class QMenu;
class QSplitter;

namespace widgets {
class GridView;
}

// The column settings dialog of a list grid, keyed by the window number (OperType). The ledger
// module installs it; until then the command does nothing. Returns the one installed before.
using TGridSettingsDialog = std::function<void(widgets::GridView& view, int operType)>;
TGridSettingsDialog SetGridSettingsDialog(TGridSettingsDialog dialog);

class TfmBaseClassC : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmBaseClassC(QWidget* parent = nullptr);
  ~TfmBaseClassC() override;

  db::Query* qryList;
  QFrame* PnTopMenu;
  QSplitter* SplitMain;
  QFrame* plBaseLeft;
  QFrame* PnlNavbar;
  QFrame* plBaseClient;
  QFrame* pnl1;
  QFrame* pnl3;
  QFrame* gdList;                 // holds the grid view
  widgets::GridView* gdListView;  // bound to qryList
  QMenu* pmMenu;

  // Counts the AutoID values the row commands give to new rows.
  int RowCounter = 0;
  // The window's undo recorder, made by InitListWindow.
  std::unique_ptr<TUndo> FUndo;

  QAction *actAddRow, *actAdd10, *actAdd100, *actInsertRow, *actIn10, *actIn100, *actDelRow, *actDelAll;
  QAction *actRefresh, *actUnFilter, *actSetGrid, *actOutExcelAll, *actOutExecelOne, *actUnDo, *actInfo,
      *actEditInfo, *actExit;
  // Without behaviour here; descendants bind them.
  QAction *actFilter, *actOpen, *actUnOrder, *actDataConfig, *actSave, *actSaveAs, *actDo, *actInExcel,
      *actOutExcel, *actOutFile, *actPrint, *actPrintView, *actPrintSet, *actFind, *actSaveMoban, *actLoadMoban;

  // The virtual operations of list windows, after those of the window base.
  virtual void InitListWindow();
  virtual void AddInfo() {}
  virtual void EditInfo() {}
  virtual void DeleteInfo() {}
  // Sets IsApply of the list row with that GUIDA (the row is marked and written with the list's
  // next save); the list stays on the row it was on. False, after one error message, when it
  // failed; a key that is not in the list changes nothing and is no failure.
  virtual bool SetApplied(const QString& guid, int value);
  // Sets ShiFuMoney (kind 0), YingFuMoney (1) or JSMoney (2) of the list row with that GUIDA to
  // the value rounded by the amount format and writes the list's marked rows. False, after one
  // error message, when the rows could not be written (the transaction rolled back, the edits
  // keep their marks).
  virtual bool SetContractAmount(const QString& guid, int kind, double value);
  // The names the ledger windows use for the two.
  bool SetRowIsApply(const QString& guid, int value) { return SetApplied(guid, value); }
  bool SetRowPayment(const QString& guid, int kind, double value) { return SetContractAmount(guid, kind, value); }

  void LoadData() override;
  void CollectDataLists() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  // The commands, as the actions and the module command messages run them.
  void AppendRows(int count);
  void InsertRows(int count);
  void DeleteSelectedRows();
  void DeleteAllRows();
  // Drops every filter and reads the list again, in the table's own order.
  void UnFilter();
  // Asks for a file name and writes all rows (or the focused row) of the grid to name + ".xls".
  // False when cancelled or when the workbook could not be written (shown).
  bool ExportAll();
  bool ExportOne();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QAction* MakeAction(const char* name, const QString& caption);
  void BuildGrid();
  void BuildMenu();
  void BindActions();
  // Runs InitListWindow once, before the window first shows or handles a message: a descendant's
  // operations are only reachable once its constructor is done.
  void EnsureListWindow();
  // The column template and the users' layouts keep the list grid under the class name.
  QString GridFormKey() const;
  bool Export(bool all);
  bool listWindowReady_ = false;
};
