#pragma once
// The amounts of a contract that the ledger holds from the other modules: paid (kind 0, ShiFuMoney),
// payable (1, YingFuMoney) and settled (2, JSMoney) in ContractHTA.
#include <QString>
#include <functional>
#include <optional>

// Where an amount goes: (contract, kind, amount) -> written. Until the shell installs the ledger
// windows' route, the ledger row is written directly. Returns the hook installed before; an empty
// hook restores the default.
using TSettledAmountHook = std::function<bool(const QString& contractGuid, int kind, double amount)>;
TSettledAmountHook SetSettledAmountHook(TSettledAmountHook hook);

// An amount of the contract into the ledger by that route.
bool StoreLedgerAmount(const QString& contractGuid, int kind, double amount);
// The amount of that kind the ledger holds now; none without the contract's ledger row.
std::optional<double> HeldLedgerAmount(const QString& contractGuid, int kind);
