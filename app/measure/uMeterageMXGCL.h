#pragma once
// "工程量明细表（算量表格/手工计算Excel）": the component quantities of the current stage from a
// component file (*.JGK) or a hand-made quantity workbook, ticked row by row into the detail lines
// of the current item. The dialog keeps the rows' link state and calls the measurement window back;
// the window makes and removes the lines.
#include "app/shell/uBaseForm.h"
#include "platform/db/Query.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace widgets {
class GridColumn;
class GridView;
class PageControl;
class TreeList;
}  // namespace widgets

class TfmMeterageMXGCL : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmMeterageMXGCL(QWidget* parent = nullptr);
  ~TfmMeterageMXGCL() override;

  QString NodeGUID, ProjectGUID, ItemGUID;
  QString StageRowSID;
  QString JGKBatch, ExcelBatch;
  int DeleteAnswer = 0;  // 0 删除, 1 保留, 2 取消
  QString ErrorText;

  // (kind 0 component row / 2 workbook row, node, the list on the row, batch key, stage row SID,
  // item, project-tree node)
  using TRowEvent = std::function<void(int kind, const QString& node, const db::DataSet& list, const QString& batch,
                                       const QString& stageRow, const QString& item, const QString& project)>;
  // (kind, stage, file path, new batch key, previous batch key)
  using TFileEvent = std::function<void(int kind, const QString& stage, const QString& path, const QString& batch,
                                        const QString& previous)>;
  TFileEvent OnFileImported;
  TRowEvent OnSelect;
  TRowEvent OnUnselect;
  std::function<void()> OnBeforeChange;
  std::function<void()> OnAfterChange;

  // The stage whose files the dialog shows: the current stage of the measurement window.
  static QString CurrentStage();

  // Points the dialog at a stage row of the current item (only while it is shown).
  void ShowForStageRow(const QString& stageRowSID);
  // With the flag the lists are closed and the controls disabled; without it they are enabled.
  void ResetView(bool closeData);
  void ReleaseQuantityRow(const QString& guid);
  void RefreshLists();
  void SwitchSource(int kind);
  void SetFilter(int kind);
  void actQueryExecute();
  void TabViewHZCellClick();
  void actImportExecute();
  // Reads a component file into a new batch of the stage. False, shown, when it failed: the stage
  // keeps its batch and nothing is called back.
  bool LoadJGK(const QString& path);
  bool LoadExcel();
  // The tick of one row of a list toggled (kind 0 summary list, 2 workbook list).
  void ToggleRow(int kind, int row);
  // "全选" / "全不选" on the summary list.
  void SetSelCheck(bool tick);
  void SetRemarks(int kind, int row, const QString& text);

  db::Query qryJgkHZ;   // MeterageMXGCL
  db::Query qryJgkMX;   // MeterageMXGCLB
  db::Query qryExcel;   // MeterageMXGCLE
  QComboBox *cbCode, *cbLC, *cbName;
  QLineEdit* edtGJCode;
  QPushButton *btnQuery, *btnImport, *btnAll, *btnNone, *btnClose;
  QRadioButton *rbJGK, *rbExcel;
  widgets::PageControl* pcSource;
  widgets::GridView* TabViewHZ;
  widgets::TreeList* TreeMX;
  widgets::GridView* TabViewExcel;

 private:
  void BuildLayout();
  void OpenLists();
  void OpenFiltered(db::Query& list, const QString& table, const QString& batch, const QString& extra,
                    const db::Params& params);
  void Report(const QString& routine, const QString& error);
  db::Query& ListOf(int kind) { return kind == 0 ? qryJgkHZ : qryExcel; }
  QString TableOf(int kind) const { return kind == 0 ? QStringLiteral("MeterageMXGCL") : QStringLiteral("MeterageMXGCLE"); }
  void SetTick(int kind, bool tick);
  int source_ = 0;
};

TfmMeterageMXGCL* GetMeterageMXGCLForm();
