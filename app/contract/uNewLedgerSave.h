#pragma once
// The contract of the contract list as the new-contract dialog writes it: its card (ContractHTA)
// and its entry in the ledger tree (ContractHT), so that the ledger, the module chooser and the
// module roots see it.
#include <QString>

struct TNewLedgerFields {
  QString Code, Name, JJFS, ZhaiYao, CBDW, ZYLB, FBDW, LinkMan, MakeMan, MakeDate, OldBillSN, Memo, KGDate, JGDate,
      GongQi, JZMJ, ZDY1, ZJLB;
};

enum class TNewLedgerCheck { Ok, CodeTaken, NameTaken, CodeEmpty, NameEmpty };

// The checks of OK in their order: the code among live contract cards and live ledger entries of
// every kind, the name among live contract cards (both trimmed, in upper case, the contract's own
// rows aside), then the empty fields. contractGuid is empty for a new contract.
TNewLedgerCheck CheckNewLedger(const TNewLedgerFields& fields, const QString& contractGuid);
QString NewLedgerCheckText(TNewLedgerCheck check);

// Writes the contract; runs inside the caller's project transaction, errors propagate. New
// (editSID <= 0): the card and a top-level ledger entry of the contract type with the key, and
// the numbering row of contracts takes nowNo. Edit: the card by SID and Code, Name and Remark of
// its ledger entry (written when the contract has none).
void SaveNewLedger(const TNewLedgerFields& fields, int editSID, const QString& contractGuid, const QString& ownerGuid,
                   int nowNo);

// Removes a contract of the contract list, inside the caller's project transaction: its contract
// data (bill, linked visas and correspondence, tasks, module rows), its ledger entry, its card, its
// fee rows and its annex rows are marked deleted. Errors propagate.
void RemoveListContract(const QString& contractGuid);
// Whether visas are linked to the contract (ContractQZA.GLHTID).
bool IsUsedByVisas(const QString& contractGuid);
