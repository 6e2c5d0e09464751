#pragma once
// The records of the custom ledgers as their record dialogs check and write them: visas
// (ContractQZA) and correspondence (ContractHJA). A record's code and name are unique among the
// live records of its ledger (letter case ignored); its code is proposed from the ledger kind's
// numbering, which only a committed new record advances.
#include <QString>
#include <QVariantMap>

// The two record tables.
inline const QString kVisaRecordTable = QStringLiteral("ContractQZA");
inline const QString kLetterRecordTable = QStringLiteral("ContractHJA");

enum class TRecordClash { None, Code, Name };

// Which of code and name another live record of the ledger already has, the code first. The own
// record (its GUIDA) is left out when editing; a blank ledger key is the standard ledger, whose
// records have none. A blank value is not looked for. Values are compared by the database in upper case, bound as parameters.
TRecordClash FindRecordClash(const QString& table, const QString& ledgerKey, const QString& ownKey,
                             const QString& code, const QString& name);

// In the caller's project transaction: a new record with the columns given (each bound), then NowNo
// of the numbering kind := the running number. Errors propagate.
void InsertLedgerRecord(const QString& table, const QVariantMap& columns, int numberingKind, int runningNumber);
// The columns of the record with the SID; a record that is gone is an error.
void UpdateLedgerRecord(const QString& table, const QVariantMap& columns, int sid);
