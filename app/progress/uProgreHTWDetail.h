#pragma once
// The change detail of an outside-contract item for one period: how the ledger entry's money is
// made up, fee by fee (the entry's fees in ContractQZB), each with its bill rows, typed in or taken
// from the pricing the ledger stored for the fee. Held in memory while the dialog is open and
// written as a whole (ProgreHTWBGDetail: the entry's rows of the period and one total row); other
// periods' details are left alone.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
namespace db {
class DataSet;
}

// A bill row of a fee.
struct TQdmxInfo {
  int IsDel = 0, IsSel = 1, ProID = 1;
  QString GUIDA, GUIDB, GUIDC, GUIDD, GUIDE, GUIDF, UpdateA, UpdateB;
  QString QDCode, QDName, QDUnit, QDPath, Remarks;
  double YSHTGCL = 0, YSHTDJ = 0, YSHTHJ = 0;
};

// A fee of the entry with its rows.
struct TFymxInfo {
  QString FyName, FeeGUID, ContractGUID, EntryGUID;
  int Period = 0;
  int Method = 0;
  QString MethodText;
  double Money = 0;
  // The approved-side annex of the fee; empty when it has none or it lies outside the annex folder.
  QString AnnexFile;
  QList<TQdmxInfo> Rows;
  // Money := the amount-rounded sum of the rows' totals.
  void SumMoney();
};

class TChangeDetail {
 public:
  // The entry of the period: its fees with their stored rows.
  void Init(const QString& contract, const QString& entry, int period, const QString& name, const QString& code);
  QList<TFymxInfo> Fees;
  QString ContractGUID, EntryGUID, Name, Code;
  int Period = 0;

  // A new row of the fee, as "添加一行" and "插入一行" make it.
  TQdmxInfo NewRow(const TFymxInfo& fee) const;
  void AddRow(int fee);
  void InsertRow(int fee, int position);
  // The rows at the positions, the highest first.
  void DeleteRows(int fee, QList<int> positions);
  // A quantity or price typed into a row; false ("格式输出错误！" is the caller's) for a text that is
  // no number, the row unchanged. The total and the fee's money follow.
  bool EditQuantity(int fee, int row, const QString& text);
  bool EditPrice(int fee, int row, const QString& text);

  // The fee's rows from its pricing method: 1 one row of its approved money, 4 the quantities picked
  // in the quantity pricing window, 2 and 5 the bill rows picked from its stored contract-bill pricing,
  // 3, 6 and 8 those of its annex (a package, a pricing project) unpacked into a work folder of its
  // own; 7 is refused. True when the rows were replaced; a refusal has been shown.
  bool ImportFromPricing(int fee, QWidget* parent = nullptr);
  bool ImportManual(int fee);

  // The entry's detail of the period replaced in one project transaction: the fees' rows and the
  // total row. False, with the error text, when it failed; nothing changed then.
  bool SaveDetail(QString& error);

 private:
  void LoadFeeRows(TFymxInfo& fee);
  bool ImportQuantities(int fee, QWidget* parent);
  bool ImportFromBillSelection(int fee, QWidget* parent);
};
