#pragma once
// The per-contract tables of the progress bill: "ProgreHTNFBFX" followed by the SID of the
// contract's ContractHTA row, made from the base table's text on first use and registered in
// PartTableList. A name read back from PartTableList goes into SQL text, so only a name of that
// exact shape that exists as a table is ever used, and always quoted.
#include <QString>
#include <QStringList>

// "ProgreHTNFBFX" for kind 0; any other kind leaves the name unchanged.
void PartBaseTableName(int kind, QString& name);
// The base name of kind 0 followed by decimal digits and nothing else.
bool IsPartTableName(const QString& name);

// The registered partition tables of a base table, in registration order. With no contract key:
// every registration (deleted ones too: their tables still exist); with a key: the live
// registrations of that contract and ProID. A registered name that is not a partition name or
// names no table is logged and left out.
QStringList ReadPartTableNames(const QString& baseTable, const QString& contractKey = QString(), int proID = 0);

// Makes the contract's partition table with its indexes and registers it, inside the project
// transaction, when it is missing. Nothing happens for an unknown kind, a blank key or a contract
// without ContractHTA row. Errors propagate (the transaction is then marked for rollback).
void CreatePartTable(int kind, const QString& contractKey, int proID);
// The contract's partition table, made on first use. False, with the name unchanged, when there
// is none and none could be made (unknown kind, no contract row). Errors propagate.
bool GetPartTableName(int kind, const QString& contractKey, int proID, QString& name);
