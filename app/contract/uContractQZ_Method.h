#pragma once
// "合同清单组价编辑": one side of a visa fee row priced from the bill of a contract: the items and
// unit-price measures the visa concerns are chosen from the contract's bill, the visa quantities
// typed, and the window recomputes down to the fee summary. "确定" writes the rows (after a new
// choice, in place of the stored rows of the fee row and source) and gives the totals back; a
// write that fails says so and keeps the window open.
#include "app/contract/uVisaBillForm.h"
#include "app/shell/uBaseForm.h"

class QPushButton;

namespace widgets {
class GridView;
class TreeList;
}

class TfmContractQZ_Method : public TfmVisaBillForm {
  Q_OBJECT
 public:
  explicit TfmContractQZ_Method(QWidget* parent = nullptr);
  ~TfmContractQZ_Method() override;

  // Inputs (ModuleName is the caller's annex sub-folder).
  QString FModuleKey;        // the caller's ledger name + "HTQDZJ"
  QString FLinkedContract;   // the visa's GLHTID
  int FFeeID = 0;            // AutoID of the fee row
  QString FFeeGUID;
  int FSource = 1;           // Method of the rows
  int FSide = 1;             // 1 the submitted columns, 2 the approved ones
  bool FFillBoth = false;    // the approved side is edited on these rows: recomputed after a new choice
  TAnnexInfo FAnnex;         // the fee side's annex as stored

  // Outputs after OK.
  double FSSTotal = 0;
  double FSDTotal = 0;
  // A choice was completed: the contract's bill file to keep as the fee side's annex.
  bool FAnnexChanged = false;
  bool FRowsReplaced = false;
  QString FResultName, FResultStoredName, FResultExt, FResultSize, FResultDate, FResultJson, FResultFile;

  widgets::TreeList *tlFBFX, *tlFBFXMX, *tlDJCS, *tlCSXMMX, *tlZJCS, *tlQTXM, *tlFYHZ;
  widgets::GridView* gdGLJ;
  QPushButton *btnSelGCL, *btnSelHTQD, *btnAnewSelHTQD, *btnSSSD, *btnOK, *btnCancel;

  // Read-only while the visa is applied.
  void SetColumnsEditable(bool applied);
  bool Applied() const { return applied_; }
  // The stored rows of the fee row and source.
  void LoadVisaRows();
  void LoadData() override;
  // "选用合同清单": a contract's bill chosen from in the pick window; false when nothing changed.
  bool actSelHTQDExecute();
  // Opens the pick window on the contract's bill and takes its rows when confirmed.
  bool OpenCJZ(const QString& contractKey, int contractNumber);
  // "重新选择": the rows held, ticked again in the pick window.
  void actAnewSelHTQDExecute();
  // "批量置审定工程量为送审工程量".
  void BtnSSSDClick();
  // The totals, then the rows written in one project transaction; false after "数据保存错误！".
  bool SaveRows();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  QString ItemsFilter(const QString& unit) const override;
  QString UnitMeasuresFilter(const QString& unit) const override;
  QString TotalMeasuresFilter(const QString& unit) const override;
  QString ResourcesFilter(const QString& unit) const override;

 private:
  void ApplyColumns();
  void BindFields();
  TVisaBillPricing Pricing(const QString& unit) const;
  bool applied_ = false;
  bool loaded_ = false;
};

// The disk file of a contract's bill (its annex named IsHTQD); empty when there is none.
QString ContractBillFile(const QString& contractGuid, const QString& storedName);
