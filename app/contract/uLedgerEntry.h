#pragma once
// One entry of the ledger tree as the contract card writes it: the ContractHT row and the
// companion row of its kind (1 ContractHTA, 2 ContractQZA, 3 ContractHJA; sections have none), the
// parent's child marks and the numbering row, all inside the caller's project transaction. The
// ledger types of the type page are kept here too.
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct TLedgerEntry {
  int taiType = 0;          // 1 contract, 2 fee category, 3 non-fee, 4 section
  QString guid;             // the entry's key (new: a fresh key)
  QString typeGuid;         // FYTaiTypeGUID
  QString code, name, remark;
  int feeNexus = 0;         // kind 2: 0 inside the contract, 1 outside
  QVariantMap companion;    // columns of the companion row (Code and Name are added from above)
};

// Where an entry sits: its parent key and level. New entries: the anchor's DataID (child) or
// "00000000" (root); edited entries: their own row's.
struct TLedgerPlace {
  QString parent;
  int level = 1;
};
TLedgerPlace PlaceOfNewEntry(bool addAsChild, const QString& anchorDataID);
// The place of an existing row (by SID); root place when there is none.
TLedgerPlace PlaceOfRow(int sid);

// The card's check of an entry; empty when it may be saved. exceptGuid: the edited entry's key.
struct TLedgerEntryProblem {
  QString text;
  int boxKind = 0;       // 1 info (empty box), 4 warning (duplicate)
  bool onCode = false;   // the code box, else the name box
  bool Ok() const { return text.isEmpty(); }
};
TLedgerEntryProblem CheckLedgerEntry(const TLedgerEntry& entry, const TLedgerPlace& place, const QString& exceptGuid);

// Writes a new entry: its key from MakeTreeKeyForParent (-1 for a root, the anchor's SID for a
// child, which raises the anchor's SonCount; the anchor also gets IsSon 1), the ContractHT row,
// the companion row and, for kinds 1-3, NowNo of the kind's numbering row. Errors propagate.
void InsertLedgerEntry(const TLedgerEntry& entry, int anchorSID, int nowNo);
// Rewrites an entry's Code, Name, Remark (FYTaiNexus for kind 2) by SID and its companion row by
// GUIDA (written when it has none).
void UpdateLedgerEntry(const TLedgerEntry& entry, int sid);

// The numbering kind of SetFormat for an entry kind (1 -> 1, 2 -> 4, 3 -> 8); 0 for a section.
int NumberingKindOf(int taiType);

// Ledger types (ContractFYTaiCustom), written at once. The six system types are fixed.
bool IsSystemLedgerType(const QString& name);
// Whether a live type other than exceptGuid has the name (trimmed, upper case).
bool LedgerTypeNameTaken(const QString& name, const QString& exceptGuid);
QString AddLedgerType(const QString& name, int taiType);  // the new type's key
void RenameLedgerType(const QString& guid, const QString& name, int taiType);
// Empty when deleted; else the refusal.
QString DeleteLedgerType(const QString& name);

// The row with that DataID and every row below it (by a prefix test on Parent), live rows only,
// as GUIDA in table order. Errors propagate.
QStringList LedgerSubtree(const QString& dataID);
// Removes one ledger row with what hangs on it, inside the caller's project transaction: the
// contract data of the key (bill, linked visas and correspondence, tasks, module rows), the row, its
// companion row, its fee or visa fee rows (a visa fee row with its pricing and bill rows) and its
// annex rows are marked deleted. Errors propagate.
void RemoveLedgerRow(const QString& guid);
