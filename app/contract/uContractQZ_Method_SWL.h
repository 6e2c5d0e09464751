#pragma once
// "实物量组价": one side of a visa fee row priced by quantities, the quantity rows above and the
// focused row's composition, safety-fee and statutory-fee trees below. "确定" writes the rows and
// gives the side's total back; a save that fails says so and keeps the window open.
#include "app/contract/uQuantityPricing.h"
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

#include <functional>
#include <memory>

class QMenu;
class QPushButton;
class QStackedWidget;

namespace widgets {
class GridView;
class TreeList;
}

class TfmContractQZ_Method_SWL : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmContractQZ_Method_SWL(QWidget* parent = nullptr);
  ~TfmContractQZ_Method_SWL() override;

  // The spreadsheet row import: fills `rows` with the target's layout from a workbook (the given
  // path, or one the user chooses; the path chosen comes back) with the key fields; false when no
  // workbook was taken. The spreadsheet row import dialog by default; tests put their own in place.
  using TWorkbookRowImport = std::function<bool(QWidget* parent, db::DataSet& target, const QString& keyFields,
                                                QString& workbook, db::MemTable& rows)>;
  static TWorkbookRowImport SetWorkbookRowImport(TWorkbookRowImport import);

  // Inputs (ModuleName is the annex sub-folder).
  int FSide = 1;
  QString FFeeGUID;
  // A workbook the import opens without asking.
  QString FWorkbook;
  // Outputs after OK.
  double FSSTotal = 0;
  double FSDTotal = 0;
  // The workbook imported since the window opened: source, file name, stored name (unique among
  // the ledgers' annexes), size, date, extension and the folder it is to be copied into.
  bool FImported = false;
  QString FImportSource, FImportName, FImportSize, FImportDate, FImportExt, FImportFolder;

  db::Query *qryList, *qryFYMX, *qryAQWMSGF, *qryGFSJ;
  widgets::GridView* gdList;
  widgets::TreeList *tlFYMX, *tlAQWMSGF, *tlGFSJ;
  QStackedWidget* pcDetail;
  QPushButton *btnImport, *btnSelGCL, *btnFYMX, *btnAQWMSGF, *btnGFSJ, *btnOK, *btnCancel;
  QMenu *pmFeeMode, *pmSafetyMode;
  std::unique_ptr<TQuantityPricing> FPricing;

  int Mode() const { return mode_; }
  // which 0 all, 1 the composition only, 2 the safety fee only, 3 the statutory fees only.
  void LoadData(const QString& feeKey, int which);
  void LoadData() override {}
  // 0 edit, 1 view, 2 select.
  void SetReadOnlyMode(int mode);
  // "导入Excel文件": the rows of a workbook take the place of the rows held.
  bool actImportExecute();
  // The focused quantity row's trees and the fee-mode controls.
  void ShowRowDetail();
  void ShowPage(int page);
  // The popup of a fee cell (kind 1 safety fee, 2 statutory fees and tax) and its two choices.
  void ChooseFeeMode(int kind, int method);
  // "确定": the rows written by the mode (edit: all, after an import the stored rows of the side
  // replaced; view: nothing; select: the marks); false, after "数据保存错误！", when the write failed.
  bool SaveRows();
  void done(int result) override;

 private:
  void UpdateModeControls();
  void BindFields();
  int mode_ = 0;
  int page_ = 0;
};
