#pragma once
// The custom ledgers (table ContractTZGNBtn) as items of a ledger group of a navigation bar: the
// main window's hidden ledger menu and the ledger windows' own bars are filled, clicked and added
// to through these. The first two items of a ledger group ("合同台账", "签证台账") are fixed and
// carry no hint; a custom ledger's item carries its GUIDA as hint, its Type (1 visa kind, 2
// correspondence) as Tag, ImgIndex as image and AutoID as the property "LargeImageIndex".
#include <QString>

namespace db {
class Query;
}
namespace widgets {
class NavBar;
class NavBarGroup;
class NavBarItem;
}  // namespace widgets

// The index of the ledger group's selected item, kept across refills.
extern int LedgerMenuItemIndex;

// The group's custom items (those with a hint, from the third on) are replaced by the live rows of
// ContractTZGNBtn, each placed at its Position, and each ledger's annex folder "台账管理/" + Name is
// made when missing; then the remembered item is selected again. Without a project only the
// selection is restored.
void LoadCustomLedgerItems(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* query);

// Remembers the item's place and opens its ledger window: a visa-kind ledger (TfmContractQZ,
// FormType 5) or a correspondence ledger (TfmContractWLHJ, FormType 6) for the item's ledger, the
// fixed visa ledger "签证台账" for any other item. The window's handle goes into its slot of
// ModuleWindowHandles.
void CustomLedgerItemClick(widgets::NavBarItem* item);

// The custom-ledger dialog (mode 1 add, 2 edit) and, on OK, the ledger's item and its row: a new
// item at the top of the group (mode 1) or the selected item (mode 2) takes the name and kind
// chosen, the row (appended or edited in the query, not yet written) its key, AutoID = rows + 1,
// Position = items in the group, ImgIndex 1 and IsDel 0; the ledger's annex folder is made. 1 when
// the dialog ran (OK or not); 0 when there is no dialog ("功能开发中...") or on an error, whose text
// is shown and given in `error`.
int InsertContractType(widgets::NavBar* bar, widgets::NavBarGroup* group, int kind, const QString& text,
                       QString& error, int mode, db::Query* query);
