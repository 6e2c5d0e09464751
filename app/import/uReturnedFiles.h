#pragma once
// Pricing files that came back from the budget program, stored as the annexes of contracts,
// contract bill rows and visa fee rows (ContractFjList, FJType 1, Source 3). A returned file is
// copied in under a temporary name and takes its place only after its rows are committed, so a
// failure keeps the annex that was there.
#include <QString>

// 1 when the contract's pricing file (IsHTQD) is a CJZ file, 2 for GCFX (any case), 0 otherwise or
// when the project database cannot be read.
int GetContractBillFileKind(const QString& contractKey);
// Whether the contract behind the key may still take a new bill: -1 no database or a kind outside
// 1..4; 0 no contract row; 1 approved (or, kind 1, with module data); else its IsApply. Kinds: 1 and
// 3 a contract key, 2 a contract bill row key, 4 a visa fee row key.
int GetContractApplyState(const QString& key, int kind);
// Replaces the pricing-file annex of a contract (kind 1) or of a contract bill row (kind 2) with the
// returned file, or stores it as the row's new annex when it has none. The name is made free among
// the contract's other pricing-file annexes and the files of the module's folder. False (logged
// under "ToSaveUpFile") when it was not stored.
bool ToSaveUpFile(const QString& key, const QString& subFolder, const QString& file, int kind);
// Stores the returned file as the new pricing-file annex of a visa fee row for the method; the
// previous annex of that row and method is marked deleted and its file removed. False (logged) when
// it was not stored. The source kind is accepted and not used.
bool ToSaveUpFileVisaFee(const QString& feeKey, const QString& subFolder, const QString& file, int method,
                         int sourceKind = 4);
