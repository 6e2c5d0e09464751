#pragma once
// The fee-formula variables of the open project: the value of each named figure ("分部分项清单合计",
// "暂列金额" ...) per navigation node and bill node, kept in a working copy of GSCOMLISTValue until
// the project is saved; the per-node fee-summary totals in FYHZ; the translation of template
// formulas from variable labels to names; and the fee rows computed over them.
//
// One instance per open project (GSListValue()). It is used by one caller at a time, from the main
// thread or a background recalculation job; nothing in it is locked.
#include "app/tools/uDefine.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// The kind of fee summary a fee-row run computes.
struct TFeeVariant;

// What a fee-row run could not do: rows whose formulas still wait on rows that are never computed
// (a circular reference) keep the amounts they had before the run.
struct TFeeRowsResult {
  QStringList PendingCodes;  // codes of those rows, in row order
  int Passes = 0;
  bool Complete() const { return PendingCodes.isEmpty(); }
  // The text that tells the user the fee summary is incomplete; empty when it is complete.
  QString Message() const;
};

class TGSListValue {
 public:
  TGSListValue();
  ~TGSListValue();
  TGSListValue(const TGSListValue&) = delete;
  TGSListValue& operator=(const TGSListValue&) = delete;

  // Reads the live value rows and the catalogue of formula variables from the project connection.
  // Database errors propagate.
  void Open();
  bool Active() const;
  // Writes the value rows set since the last save inside the project transaction. False (logged,
  // rolled back) when they could not be written; they stay pending then.
  bool SaveValues();

  // Progress payment: declared, approved, cumulative and remaining amounts of the record
  // (SBMoney, SDMoney, LJMoney, SYMoney; the DE_ amounts for the quota-labour variables) for the
  // record's navigation node (NavBarTreeGUIDA) and bill node (TreeGUIDA).
  void SetProgreFBFXGCF(const TSelfData& rec);  // also "定额人工费" from the DE_ amounts
  void SetProgreZJCSF(const TSelfData& rec);
  void SetProgreAQWMSGF(const TSelfData& rec);
  void SetProgreDJCSF(const TSelfData& rec);  // also "单价措施定额人工费" from the DE_ amounts
  void SetProgreQTXMHJ(const TSelfData& rec);
  void SetProgreJGCLF(const TSelfData& rec);
  void SetProgreZLJE(const TSelfData& rec);
  void SetProgreZYGCZG(const TSelfData& rec);
  void SetProgreJRG(const TSelfData& rec);
  void SetProgreZCBFWF(const TSelfData& rec);
  void SetProgreSPF(const TSelfData& rec);
  void SetProgreQTXMF(const TSelfData& rec);
  void SetProgreTCHJ(const TSelfData& rec);

  // Completion settlement: the record's JSMoney (DE_JSMoney for the quota-labour variables) as the
  // declared amount; the other three amounts are 0.
  void SetFinishFBFXGCF(const TSelfData& rec);
  void SetFinishZJCSF(const TSelfData& rec);
  void SetFinishAQWMSGF(const TSelfData& rec);
  void SetFinishDJCSF(const TSelfData& rec);
  void SetFinishQTXMHJ(const TSelfData& rec);
  void SetFinishJGCLF(const TSelfData& rec);
  void SetFinishZLJE(const TSelfData& rec);
  void SetFinishZYGCZG(const TSelfData& rec);
  void SetFinishJRG(const TSelfData& rec);
  void SetFinishZCBFWF(const TSelfData& rec);
  void SetFinishSPF(const TSelfData& rec);
  void SetFinishQTXMF(const TSelfData& rec);
  void SetFinishTCHJ(const TSelfData& rec);

  // Fee-summary totals of the bill node (FYHZ, straight to the database): the row of the record's
  // TreeGUIDA, the kind and the period is updated, or added when the node has none of that kind
  // and period. Progress: kind 1, the record's Period; settlement: kind 3. Errors propagate.
  void SetProgreFYHZ(const TSelfData& rec);
  void SetFinishFYHZ(const TSelfData& rec);
  // The record's SBMoney as the approved amount (SDMoney) of the node's total of that kind and period.
  void SetFYHZApproved(const TSelfData& rec, int period, int kind);

  // Contract-level variables, stored under the period's contract node (the live ProgreTree row of
  // IsType 5 under the record's NavBarTreeGUIDB and HTGUID; an empty key when there is none) with
  // no bill node. SyncDWGCPayment0/2/3 first copy the node's approved FYHZ total of kind 1, 2 or 5
  // into BQCZ of its ProgreFYHZToDWGC rows of kind 0, 2 or 3. The record's SBMoney is stored.
  void SyncDWGCPayment0(const TSelfData& rec);  // "合同内合价"
  void SetProgreHTWHJ(const TSelfData& rec);    // "合同外合价"
  void SyncDWGCPayment2(const TSelfData& rec);  // "人工费调差合价"
  void SyncDWGCPayment3(const TSelfData& rec);  // "材料费调差合价"

  // The column (SBMoney, SDMoney, LJMoney, SYMoney, UpLJMoney) of the variable's value row for the
  // record's nodes; 0 when the variable or the row is missing.
  double GetVarValue(const QString& name, const TSelfData& rec, const QString& column);
  // "合同外合价" of the period's contract node.
  double GetProgreHTWSB(const TSelfData& rec);
  double ReadProgreHTWHJ(const TSelfData& rec) { return GetProgreHTWSB(rec); }

  // Reads the labels of the variables again; TranslateFormula loads them on first use.
  void LoadVarNames();
  // The formula with every operand that is a variable's label replaced by the variable's name.
  QString TranslateFormula(const QString& formula);

  // Fee rows (uFeeRows.cpp). Each computes the rows of an open fee dataset in passes until every
  // row whose formula resolves is computed; the amounts stay in the dataset as edits for the caller
  // to save, CalcState is 0 on every row afterwards and the dataset is on its first row.
  // Adjustment fee sheets and other single-amount summaries: JSJC, Tax -> Money (IsDrf 2).
  TFeeRowsResult CalcFeeRows(const TSelfData& rec, db::DataSet& fees);
  // A progress period's fee summary: JSGS, FL -> SBMoney, SDMoney, and from UpLJMoney and YSMoney
  // the cumulative LJMoney and remaining SYMoney; variables of the two keys.
  TFeeRowsResult CalcProgreFeeRows(const QString& navBarKey, const QString& nodeKey, db::DataSet& fees);
  TFeeRowsResult GetJDZFHTNValue(const QString& navBarKey, const QString& nodeKey, db::DataSet& fees) {
    return CalcProgreFeeRows(navBarKey, nodeKey, fees);
  }
  // The settlement fee summary: JSGS, FL -> JSMoney and JC = JSMoney - Money (IsDrf 2).
  TFeeRowsResult CalcFinishFeeRows(const TSelfData& rec, db::DataSet& fees);
  TFeeRowsResult GetJGJSValue(const TSelfData& rec, db::DataSet& fees) { return CalcFinishFeeRows(rec, fees); }
  // A formula of variables alone (the base of a measure item), each read from the column of its
  // value row; "费率" is 1, a number stands for itself, anything else is 0. Status 1 when a variable
  // was found, else 0; a blank formula gives 0 and 0.
  void CalcFormulaFinish(int& status, double& value, const QString& column, const TSelfData& rec,
                         const QString& formula);

 private:
  enum class TValueSource { Amounts, QuotaLabour, FinishAmount, FinishQuotaLabour, Contract };

  void RequireOpen() const;
  QString VarCode(const QString& name) const;
  static QString ValueKey(const QString& navBarKey, const QString& nodeKey, const QString& code);
  // View row of the value row, -1 when there is none.
  int ValueRow(const QString& navBarKey, const QString& nodeKey, const QString& code);
  void RebuildValueIndex();
  void WriteValueRow(const QString& name, const TSelfData& rec, TValueSource source);
  void WriteContractVar(const QString& name, const TSelfData& rec);
  void SyncDWGCPayment(const TSelfData& rec, int paymentKind, int totalKind);
  QString ContractNode(const TSelfData& rec) const;
  void WriteFYHZ(const TSelfData& rec, int period, int kind);
  void WriteFYHZApproved(const TSelfData& rec, int period, int kind);

  TFeeRowsResult CalcRows(const TFeeVariant& variant, const QString& navBarKey, const QString& nodeKey,
                          db::DataSet& fees);

  std::unique_ptr<db::Query> values_;     // GSCOMLISTValue, the working copy
  std::unique_ptr<db::Query> variables_;  // GSCOMLIST, formula variables
  std::unique_ptr<db::Query> labels_;     // GSCOMLIST, every row, by Label
  QHash<QString, QString> codeByName_;
  struct TValueRef {
    int row = -1;
    db::Bookmark bookmark = 0;
  };
  QHash<QString, TValueRef> valueIndex_;
};

// The instance of the open project; null while no project is open.
TGSListValue* GSListValue();
// Frees the instance left from before, then creates one and opens it on the project connection.
// Errors of the open propagate, and no instance is left then.
TGSListValue& CreateGSListValue();
void FreeGSListValue();
