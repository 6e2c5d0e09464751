#pragma once
// A period's declared or approved figures written to and read from an exchange file, on the
// project database and without windows: the document of the period's project tree with the rows
// of its in-contract sheets, and the import that matches a document against the period's tree,
// writes what differs, locks the matched rows and recalculates the contract. Both progress windows
// call these routines.
#include "app/progress/uProgreExchangeFile.h"
#include "app/tools/uDefine.h"

#include <QString>
#include <functional>

namespace progress {

enum class TExchangeSide { Declared, Approved };

// The file filter, extension and name parts of a side.
struct TExchangeFileKind {
  QString filter;     // "送审数据(*.JSZFS)|*.JSZFS"
  QString extension;  // "JSZFS"
  QString title;      // "送审数据"
};
TExchangeFileKind ExchangeFileKind(TExchangeSide side);

// The period a file is written from or read into.
struct TExchangePeriod {
  QString Contract;   // the contract key (GUIDE)
  int Period = 0;
  QString PeriodKey;  // the period row's GUIDA (the GUIDB of its page nodes)
  QString ContractName;
  QString PeriodName;
};
// The period of a page node's GUIDB, its name and its contract node's name.
TExchangePeriod ReadExchangePeriod(const QString& contract, int period, const QString& periodKey);

// "【" + contract + "合同" + period + "】进度支付送审数据" (审定数据), as a file name.
QString ProposedExchangeFileName(const TExchangePeriod& period, TExchangeSide side);

// Progress of the long steps: started with a maximum, stepped once per row or node written.
struct TExchangeProgress {
  std::function<void(int maximum)> start;
  std::function<void()> step;
};

// The document of the period: its tree rows in stored order, on every unit work (CJZLeve 3) the
// rows of its three sheets. dateTimer is the 17-digit export time.
QString BuildExchangeJson(const TExchangePeriod& period, TExchangeSide side, qint64 dateTimer,
                          const TExchangeProgress& progress = {});
// Writes the file through a temporary file renamed over the target; throws on any failure, the
// old file then stays as it was.
void WriteExchangeFile(const QString& path, const QString& json);

// The export time "YYYYMMDDHHMMSSZZZ" of now, as a number.
qint64 ExchangeDateTimer();

// True when the document names another contract, period name or period number than the target.
bool ExchangeDocumentNamesOther(const TExchangeValue& document, const TExchangePeriod& period);

// What an import did.
enum class TExchangeImportOutcome { Imported, TreeMismatch };
struct TExchangeImportResult {
  TExchangeImportOutcome outcome = TExchangeImportOutcome::Imported;
  int rowsChanged = 0;  // matched rows whose figures were written
  int rowsMatched = 0;
};

// The figures of a document written into the period inside the caller's project transaction:
// the tree compared node by node (as many nodes, each name as text and level) with the period's,
// every row object matched by
// its unit work's key, code, name, unit (items) or kind, and touch id, its figures written when one
// differs (UpdateA = stamp), its lock of the side set. Throws TExchangeFileError for a document
// without a project tree or with a figure that is no number, db::DbError for a failed write.
TExchangeImportResult ApplyExchangeDocument(const TExchangeValue& document, TExchangeSide side,
                                            const TExchangePeriod& period, const QString& stamp);

// The recalculation condition of an import of the side: a declared file recalculates the progress
// module in 50 counted steps.
void InitExchangeImportCond(TCalcCond& cond, TExchangeSide side);

// The whole import of a parsed document in one project transaction: the period's missing other
// items filled, the document applied, the contract's open periods recalculated (the condition's
// stamp is the rows' UpdateA). Rolled back on a tree mismatch and on any error, which reaches the
// caller.
TExchangeImportResult ImportExchangeDocument(const TExchangeValue& document, TExchangeSide side,
                                             const TExchangePeriod& period, const TCalcCond& cond,
                                             const std::function<void(int step)>& recalcProgress = {});

// The period's other items made for its unit works that have none yet.
void CompleteOtherItemSheets(const TExchangePeriod& period);

}  // namespace progress
