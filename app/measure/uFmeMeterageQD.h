#pragma once
// One bill sheet of measurement: the headings and items of a project-tree node in one sheet kind
// (1 分部分项, 2 总价措施, 3 单价措施) as a tree, one column per stage of the node with the item's
// quantity in that stage, the totals with their budget warnings. In manual mode the stage cells of
// items take formulas, typed in or from the formula editor. The data work is in
// uMeterageSheetData.h; a formula that does not evaluate reaches the window as SheetError.
#include "app/measure/uMeterageSheetData.h"
#include "platform/db/Query.h"

#include <QFrame>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TConfig;
namespace widgets {
class GridBand;
class GridColumn;
class TreeList;
class TreeNode;
}  // namespace widgets

class TFmeMeterageQD : public QFrame {
  Q_OBJECT
 public:
  explicit TFmeMeterageQD(QWidget* parent = nullptr);
  ~TFmeMeterageQD() override;

  int QDType = 1;
  int PageIndex = 0;
  int EntryMode = 0;
  QString ContractGUID;
  QString ProjectGUID;
  QString CurrentItemGUID;
  QString ErrorText;
  // The stages shown as columns, in column order.
  struct TStageColumn {
    QString guid, name;
  };
  QList<TStageColumn> Stages;
  measure::TStageValues StageValues;
  // (page, sheet kind, item GUIDA) whenever a row is taken as current.
  std::function<void(int page, int qdType, const QString& item)> OnItemSelected;

  db::Query qryList;
  widgets::TreeList* gdTreeList;
  QMenu* pmQDList = nullptr;  // the bill menu, attached by SetBillPopup

  void ClearStageColumns();
  void BuildStageColumns(const QString& contract);
  void SetContract(const QString& contract);
  void LoadItems(const QString& project);
  void LoadStageValues(const QString& project);
  void RefreshStageCells(bool currentRowOnly);
  void SetEntryMode(int mode);
  void ExpandToLevel(int level);
  void SetRowColour(const QString& colour);
  void SetBillPopup(bool on);
  bool ShowSheetSettings();
  void LoadGridLayout();
  void SaveGridLayout();
  // Re-sums the current item.
  void TJGCL();

  // The current row becomes the current item; fromTree when the user chose it (it is remembered).
  void gdTreeListClick(bool fromTree);
  // A formula typed into the stage cell at the column position.
  void OnStageCellSetText(int stage, const QString& typed);
  // The formula editor of the current item's stage cell at the column position.
  void BtnCalcPropertiesButtonClick(int stage);
  void qryListRemarksSetText(const QString& text);

  // The bill menu (pmQDList): entries enabled by the current row, rows added beside, below or
  // before it, the current row renamed or edited, or deleted with everything below it.
  void pmQDListPopup();
  void AddRow(bool item, bool sameLevel, bool insert);
  void mniEditDLClick();
  void N21Click();
  QAction *mniEditDL, *N13, *N14, *N18, *N16, *N17, *N19, *N21;

  // The stage cell text and warning of a row, as drawn.
  QString StageCellText(int row, int stage) const;
  int SumWarningOfRow(int row) const;
  bool StageCellsEditable() const;
  widgets::GridColumn* StageColumn(int stage) const;
  QString ClassKey() const;

 signals:
  void SheetError(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildColumns();
  void BuildBillMenu();
  bool CurrentHasChildren() const;
  void AttachFieldHandlers();
  void FillStageFields(int row);
  void FindParents();
  void ApplyStoredExpansion();
  void DecideEditing();
  void RecordExpansion(const widgets::TreeNode& node, bool expanded);
  QVariant RowValue(int row, const char* field) const;
  QString CurrentText(const char* field) const;
  void Fail(const QString& routine, const std::exception& e);

  struct TPoolSlot {
    widgets::GridBand* band;
    widgets::GridColumn* column;
  };
  std::vector<TPoolSlot> pool_;
  widgets::GridColumn* remarks_ = nullptr;
  widgets::GridColumn* sumGCL_ = nullptr;
  std::unique_ptr<TConfig> config_;
  bool suspendExpansion_ = false;
  bool loading_ = false;
  QSet<QString> parents_;  // GUIDC of the rows with child rows
};

class TFmeMeterageFBFX : public TFmeMeterageQD {
  Q_OBJECT
 public:
  using TFmeMeterageQD::TFmeMeterageQD;
};
class TFmeMeterageZJCS : public TFmeMeterageQD {
  Q_OBJECT
 public:
  using TFmeMeterageQD::TFmeMeterageQD;
};
class TFmeMeterageDJCS : public TFmeMeterageQD {
  Q_OBJECT
 public:
  using TFmeMeterageQD::TFmeMeterageQD;
};
