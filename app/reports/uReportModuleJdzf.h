#pragma once
// The progress-payment page's reports of one contract and period (TReportModule_Jdzf): for each
// report the preparation hands it, a run builder positions the unit-project or material-class tree
// (every ticked node in a full run, the focused one resolved to the report's level in a single
// run), sets the system fields of the node, lets a dataset builder give the entry its statement,
// its cache key and filter or its own data, and appends a copy of the entry to the run list.
// Nothing is written back to the database.
#include "app/reports/uReportCentre.h"

#include <QString>

namespace db {
class DataSet;
class MemTable;
}  // namespace db

class TReportModule_Jdzf {
 public:
  TReportModule_Jdzf(const TRptHTInfo& contract, const TJDZFPeriodInfo& period, db::DataSet& reportRows,
                     db::DataSet& unitTree, db::DataSet& materialTree, bool full);

  // Run builders by report kind; kinds 2, 4 and 5 take the tree's focus slot and set it to the node
  // they used. False when their tree is empty (nothing added).
  bool BuildProjectNotesEntry(TReportInfo& entry);
  bool BuildTreeTypeZeroEntry(TReportInfo& entry);
  bool BuildHTNSummary(TReportInfo& entry, QString& focus);
  bool BuildChangeLedgerEntry(TReportInfo& entry);
  bool BuildLabourAdjustSummary(TReportInfo& entry, QString& focus);
  bool BuildMaterialClassTree(TReportInfo& entry, QString& focus);
  bool BuildFeeSummary2(TReportInfo& entry);

  // Dataset builders: the entry's statement (and cache key and filter) or its own data.
  void BuildProjectNotes(TReportInfo& entry);
  void BuildTreeTypeZero(TReportInfo& entry);
  // False, the entry as it was, when the statement cannot be formed.
  bool BuildHTNDetail(TReportInfo& entry, const QString& unitGuid);
  void BuildTreeTypeOne(TReportInfo& entry, const QString& dataId);
  void QueryContractItems2(TReportInfo& entry);
  void QueryContractItems(TReportInfo& entry);
  void QueryMeasureSummary(TReportInfo& entry);
  void QueryCSXMCompare(TReportInfo& entry);
  void BuildChangeLedger(TReportInfo& entry);
  void QueryChangeLedger(TReportInfo& entry);
  void BuildTreeTypeThree(TReportInfo& entry, const QString& dataId);
  void QueryLabourAdjust(TReportInfo& entry);
  void QueryTreeRows(TReportInfo& entry, const QString& unitGuid);
  void QueryMaterialAdjust(TReportInfo& entry);
  void BuildMaterialAdjustSummary(TReportInfo& entry, db::DataSet& tree);
  void QueryPaymentCertificate(TReportInfo& entry);
  bool BuildCertificateCoverData(TReportInfo& entry);
  void BuildFeeTotals(TReportInfo& entry);

  // The own data of the measure summary and the labour adjustment, as they are handed over.
  std::unique_ptr<db::MemTable> MeasureSummaryTable();
  std::unique_ptr<db::MemTable> LabourAdjustTable();
  // The certificate cover's one row: the contract's code, name and amount (from its ContractHT
  // row) and the period's output and payable amounts up to the previous period, of the period and
  // up to it, with their shares of the contract amount. No row without the contract's row.
  std::unique_ptr<db::MemTable> CertificateCoverTable(db::DataSet& contract);

  // The period's ProgreTree node of a kind (0, 1, 3, 4, 5); empty without one.
  QString PeriodNode(int isType) const;
  // The contract's partition of the bill items, quoted; empty when there is none. Looked up once
  // for the builder: a run asks for it for every unit project.
  QString BillItemTable() const;

 private:
  // The statement's conditions of the period and contract, for a table alias ("A." or "").
  QString PeriodWhere(const QString& alias = QString()) const;
  // Full run: the ticked nodes of a level; single run: the focused node resolved to it.
  void PositionUnitTree(int level, QString& focus);
  void PositionMaterialTree(QString& focus);
  // Kinds 2 and 4 share their walk: the level of the entry and the data of each node.
  bool BuildUnitNodes(TReportInfo& entry, QString& focus, int level,
                      const std::function<void(int level)>& buildData);
  QString TreeStatement(const QString& feeColumns, int feeType, const QString& feeNode, const QString& dataId) const;

  TRptHTInfo contract_;
  TJDZFPeriodInfo period_;
  db::DataSet& reportRows_;
  db::DataSet& unitTree_;
  db::DataSet& materialTree_;
  bool full_;
  mutable QString billItemTable_;
};
