#pragma once
// "导入调差数据": the base range of a period's material adjustment (the periods whose approved
// quantities make the adjustment quantity) and the materials of the contract's resource summary
// ticked for the shown class. Nothing is written here: the caller reads the range, the names of its
// periods and the shown candidates with their ticks after 确定. The progress window and the
// frame-based one drive it alike.
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace widgets {
class GridView;
}

class TfmProgreCLTC : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmProgreCLTC(QWidget* parent = nullptr);
  ~TfmProgreCLTC() override;

  // Set by the caller: the mode (1), the contract, the period and the previous one (0: none), the
  // shown class, the base range (period numbers joined by ",") and 1 for a closed period.
  int Mode = 1;
  QString ContractGUID;
  int Period = 0;
  int PreviousPeriod = 0;
  QString ClassGUID;
  QString ClassName;
  QString BaseRange;
  QString RangeNames;
  int ReadOnlyFlag = 0;

  // The filter kinds and the material grid.
  void InitFilter();
  // The periods up to the current one (qryFW), those of the base range ticked, the candidates read.
  void LoadPeriods();
  // A period ticked or unticked as the user does it; the final tick.
  bool SetPeriodTicked(int row, bool ticked);
  // The range and its names from the ticked periods, the caption, the candidates read again.
  void ApplyPeriodChoice();
  // The resource summary's materials not in another class of the period, with the approved
  // quantities of the base range; the kept search applied.
  void LoadCandidates();
  void LoadMaterials() { LoadCandidates(); }
  // The keys ("Code;Name;GGXH;Unit") of the dataset's rows (only the ticked ones with flag 1).
  void GetSelected(int flag, db::DataSet& rows);
  // Ticks (and marks with Ver 1) the shown candidates whose keys are kept.
  void MarkSelected();
  void SetAllChecks(int value);
  // "按上期选择": the materials the previous period had in the class of the same name.
  void SelectAsPreviousPeriod();
  // "执行过滤" with the kind of cbType and the text of edtValue; "取消过滤".
  void ApplySearch();
  void ClearSearch();
  // "确定": refused with "需要先勾选期数!" while no period is ticked.
  void btnOKClick();

  static QString KeyOf(const db::DataSet& rows, int row);

  db::MemTable qryFW;
  db::Query* qrySel;
  QStringList KeptKeys;
  QComboBox* cbType;
  QLineEdit* edtValue;
  QPushButton *btnSearch, *btnClear, *btnSelAll, *btnUnSel, *btnSelOld, *btnOK, *btnCancel;
  QLabel *lblSetFW, *cxLabel3;
  widgets::GridView* gdFWList;
  widgets::GridView* gdListView;

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool OtherPeriodAdjusts(int period, const QString& name);
  void ApplyCandidateFilter();

  int searchKind_ = -1;  // -1 none; 0 name, 1 model, 2 unit
  QString searchText_;
};
