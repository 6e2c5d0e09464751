#pragma once
// The periods of a contract in the progress navigation tree (ProgreTree): the dialog's proposals
// and checks, adding a period with its navigation rows, tree copy, payment record and first sheet
// fills, renaming it, and deleting it with all its sheets. Only the latest period of a contract is
// open; adding one closes the others, deleting it opens the one before.
//
// Values are bound, never spliced into statements. The routines that write run in the project
// transaction (joining an outer one) and throw on failure, so the caller's transaction rolls back.
#include <QString>
#include <functional>

namespace progress {

// A period as the navigation row of it or of one of its page nodes finds it.
struct TPeriodRow {
  QString GUIDA;     // the period row
  QString GUIDB;     // the contract's root node
  QString Contract;  // GUIDE
  int SID = 0;
  int Period = 0;
  int IsEnd = 0;
  QString Name, StartDate, StopDate;
  bool Valid() const { return !GUIDA.isEmpty(); }
};
// The period of a navigation row: the row itself (ProType 2, IsType -1) or the row its GUIDB names.
// Invalid for a row that belongs to no live period.
TPeriodRow ReadPeriodRow(const QString& navKey);

// The dates the new-period dialog proposes for the contract under the root node: the day after the
// latest live period's stop date (today when it has none that reads as a date), and a month later.
void ProposePeriodDates(const QString& rootKey, QString& start, QString& stop);
// The dialog's checks in their order; the message of the first that fails, empty when all pass.
// The name is compared as typed with every live ProType 2 row of the contract (periods and page
// nodes), the edited period's own row excepted.
QString CheckPeriodInput(const QString& contract, const QString& name, const QString& start, const QString& stop,
                         const QString& editedPeriod = QString());

struct TNewPeriod {
  QString Name, StartDate, StopDate;
};
struct TAddedPeriod {
  QString GUIDA;
  int Period = 0;
};
// Adds a period to the contract whose add row ("增加一期进度") is given: closes the open periods,
// replaces the add row by the period row, its six page nodes and a new add row, copies the bill's
// project tree, writes the payment record carried from the latest live period and runs the five
// sheet fills, `step` after each fill.
TAddedPeriod AddProgressPeriod(const QString& addRowKey, const TNewPeriod& period,
                               const std::function<void()>& step = {});

// The new name and dates of a period in its row, its payment records (QS) and its labour period
// rows (ProgreRGFTC.Code of IsType 1 with PID = the period row's SID) and its stored image progress
// row (ProgreBZSM GCGK, BZYJ, QTSM), all or none; `alsoWrite`
// runs inside the same transaction.
void RenameProgressPeriod(const TPeriodRow& period, const TNewPeriod& values,
                          const std::function<void()>& alsoWrite = {});

// Steps of the deletion as the progress window counts them.
inline constexpr int kDeletePeriodSteps = 40;
// Soft-deletes the period with its page nodes, every sheet row, its project tree, money rows and
// payment records, takes the ledger entries it alone used out of use, opens the period before it and
// writes the contract's payable and paid amounts from the remaining periods. The key of the period
// opened again (empty when there is none).
QString DeleteProgressPeriod(const TPeriodRow& period, const std::function<void()>& step = {});

// The applied mark of a ledger entry: set with 1; with 0 cleared only when no live outside-contract
// row of another period and no live settlement row uses the entry. `contract` and `period` name the
// period the entry leaves. False when the mark could not be written.
bool MarkLedgerEntryApplied(const QString& entry, int flag, const QString& contract, int period);

}  // namespace progress
