#pragma once
// One report to produce (TReportInfo): its template, its kind, where its rows come from (the
// query cache under a filter, its own data, or its statement), and its organisation into the
// report sheet, one sheet row per data row.
#include "app/reports/uReportTypes.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

#include <memory>

class TReportSheet;
class TfmShowProgress;

// An entry's extra data: the label (the title and output-name prefix of exports), a second
// statement, the snapshot of the system fields, and the measurement stages.
struct TReportTmpDataInfo {
  QString Label;
  QString Statement;
  TReportSysFieldArray SysFields;
  QStringList StageNames;
  QString StageKeyField;
  QString StageValueField;
  QString StageLocateFields;
  std::unique_ptr<db::Query> StageData;
};

class TReportInfo {
 public:
  TReportInfo() = default;
  TReportInfo(const TReportInfo&) = delete;
  TReportInfo& operator=(const TReportInfo&) = delete;

  QString ReportName;
  QString ReportFileName;
  int ProgramIndex = 0;
  int ReportType = 0;
  int ReportClass = 0;
  int ReportGroupIndex = 0;
  QString ReportGroupName;
  int ReportDatasource = 0;
  QString ReportOtherDatasource;
  QString ReportIniKeyNode;
  QString ReportTable;
  int Level = 0;
  bool IndentNames = true;
  QString Statement;
  std::unique_ptr<db::MemTable> OwnData;
  QString CacheFilter;
  FReportQueryDicType CacheKey = DicNull;
  // The scope (contract, classification) the entry is about: a cache entry built for another
  // scope is passed by and the statement runs.
  QString CacheScope;
  std::unique_ptr<TReportTmpDataInfo> DataInfo;

  // Fills the report sheet with the entry's rows; false (the preview stop flag set) when the
  // report cannot be made. The sheet is the report centre's.
  bool Organize(bool showProgress);
  // One sheet row per data row (from row 1): the section's keys are the columns, each looked up in
  // RptFieldIni for the report table; figures rounded to eight places, zeros blank, summary rows
  // marked with U+0001, names indented by tree level.
  void OrganizeDefault(db::DataSet& data, const QStringList& keys, TReportSheet& sheet);
  // The layouts of the reports whose sheet is not one row per record: fixed labels, headers,
  // sections and spans besides the data (uReportLayouts.cpp, uReportCertificate.cpp).
  void OrganizeNotes(db::DataSet& data, const QStringList& keys, TReportSheet& sheet);
  void OrganizeProgressImage(db::DataSet& data, TReportSheet& sheet);
  // Kind 2: 15 and 16 set the identity column map, 17 lays out the measure summary.
  void OrganizeContractSummary(db::DataSet& data, const QStringList& keys, TReportSheet& sheet);
  // Kind 6: 1 the payment certificate, 2 its cover, 3 one row per record, else nothing.
  void OrganizeFeeSummary(db::DataSet& data, const QStringList& keys, TReportSheet& sheet);
  // The cover's fixed cells, its figure cells from the data's first row (empty without one).
  void OrganizeCertificateCover(db::DataSet& data, TReportSheet& sheet);
  // Kind 13: the items with one column per ticked stage (the stage details of DataInfo).
  void OrganizeMeasurementStages(db::DataSet& data, TReportSheet& sheet);
  // A copy of the dataset's rows as the entry's own data (a second call replaces the first); null
  // does nothing.
  void SetDataSet(const db::DataSet* source);
  // The entry's snapshot back into the system fields; the query is then unfiltered on its first
  // row.
  void RestoreSysFields();
  // The in-process preview of the organised entry; its answer becomes the preview stop flag.
  void Preview();

 private:
  TfmShowProgress* progress_ = nullptr;  // while Organize runs with its window
};

// The row's report fields into the entry; the entry's data and cache settings start afresh.
void FillReportInfoFromRow(TReportInfo& entry, const db::DataSet& rows);
// Every field but the own data (copied through SetDataSet) and the extra data (not copied).
void CopyReportInfo(TReportInfo& target, const TReportInfo& source);

enum class TSummaryTest { ProID, CJZLeve, DataIDLength };

// The summary rule of an entry's kind (Level) over one dataset, whose columns it looks up once.
class TSummaryRule {
 public:
  TSummaryRule(const TReportInfo& entry, const db::DataSet& data);
  // Whether the current data row is a summary row.
  bool operator()() const;
  // One test of the rule on the current data row: ProID or CJZLeve equal to value, or a DataID
  // of value characters. A test on a column that the data lack is false.
  bool IsSummaryRow(TSummaryTest test, int value) const;

 private:
  int level_;
  int programIndex_;
  QString table_;
  const db::Field* proId_;
  const db::Field* cjzLeve_;
  const db::Field* dataId_;
};
// The rule once, on the current data row.
bool IsReportSummaryRow(const TReportInfo& entry, const db::DataSet& data);

// The database column of a report column: KeyField of the RptFieldIni row whose TableName and
// ChineseField equal the two; empty when none (a failure is logged).
QString GetRptField(db::DataSet& query, const QString& tableName, const QString& chineseField,
                    const QString& resultField = QStringLiteral("KeyField"));
