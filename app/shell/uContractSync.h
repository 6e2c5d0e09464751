#pragma once
// Keeping the modules in step with the contract ledger where windows have to be told: a renamed,
// added or removed contract is broadcast to the module windows (MsgType 1133), applied marks and
// contract amounts go through the ledger windows when they are open, and a deleted custom ledger
// leaves the main window's ledger menu. The database side is app/tools/uContractModules.h.
// Boolean results tell whether the writes went in (see RunInProjectTransaction).
#include <QString>

namespace widgets {
class NavBar;
}

// The new name (typed by the user, bound as a value) into the contract's module roots and the
// linked-contract names of visas and correspondence; the module windows hear of it once it is
// committed.
bool RenameContractInModules(const QString& contractGuid, const QString& name);
// Mode 0 makes sure the contract's module roots exist; mode 1 removes the contract from the three
// modules with everything below its measurement rows. The module windows hear of it once it is
// committed. Another mode does nothing and gives false.
bool SyncContractModules(const QString& contractGuid, int mode);

// Tells the open ledger windows first (kind 0: the contract ledger, message 2074; kind 1: every
// visa ledger, message 2075; MsgValue the key, MsgValueA the value), then writes IsApply.
bool SetLedgerApplied(const QString& guid, int kind, int value);
// Kind 0 paid, 1 payable, 2 settled. With the contract ledger window open the amount goes to it
// (message 2076 + kind, the amount as text), and the window rounds, writes and saves it, reporting
// its own failures; the result is then true. Otherwise ContractHTA is written directly, unrounded
// (StoreContractAmount).
bool UpdateContractLedgerAmount(const QString& contractGuid, int kind, double amount);

// The main window's menu of custom ledgers, as the ledger routines reach it. The main window
// installs it when it is created and removes it when it goes; without it there is no menu to
// change.
class TCustomLedgerMenu {
 public:
  virtual ~TCustomLedgerMenu() = default;
  // Deletes the first item whose hint is the ledger's key.
  virtual void RemoveLedgerItem(const QString& ledgerGuid) = 0;
  // Refills the bar's custom ledgers from the project and opens the item now at the position that
  // was selected (the one before it when the last item went).
  virtual void ReloadAndOpenSelected(widgets::NavBar* bar) = 0;
};
// Returns the menu installed before; nullptr removes it.
TCustomLedgerMenu* SetCustomLedgerMenu(TCustomLedgerMenu* menu);
TCustomLedgerMenu* CustomLedgerMenu();

// Refuses, with a warning, a custom ledger with an applied row; asks for confirmation; marks the
// ledger and its rows deleted; then takes it out of the main window's menu and opens its neighbour.
// A failed write shows "删除自定义台账失败！". True when the ledger was deleted.
bool DeleteCustomLedger(widgets::NavBar* bar, const QString& ledgerGuid);
// Deletes the ledger's item from the main window's custom-ledger menu. Until the main window
// installs its menu (SetCustomLedgerMenu) there is no item to delete and this does nothing.
void RemoveCustomLedgerMenuItem(const QString& ledgerGuid);
