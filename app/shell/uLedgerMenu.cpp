/*
 * Keeps the user-defined ledgers of the navigation bar in step with the ContractTZGNBtn table and
 * opens their forms. Each menu item carries its row's data: the GUIDA as hint, the AutoID as a
 * property and the type as Tag. SetItem writes these, both on loading and after the ledger dialog,
 * and CustomLedgerItemClick reads them back without going to the database. LedgerMenuItemIndex,
 * shared by all three public functions, remembers the chosen position so that a reload can select
 * it again.
 */
#include "app/shell/uLedgerMenu.h"

#include "app/shell/uBaseForm.h"
#include "app/shell/uMainState.h"
#include "app/shell/uModuleForms.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uGuid.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/rtl/Texts.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QDir>
#include <exception>

// Zero-based position within the group, not a key: it refers to whatever item stands there after a
// reload.
int LedgerMenuItemIndex = 0;

namespace {

// The group's first items up to this count are never removed by a reload.
constexpr int kFixedItems = 2;
const char* const kLargeImage = "LargeImageIndex";
const QString kLedgerFolder = QStringLiteral("台账管理/");

// A ledger's annex folder; a name that is no single folder name gets none (logged).
void MakeLedgerFolder(const QString& name) {
  // Both kinds of failure are just logged, so a ledger whose folder cannot be made still gets its
  // menu item.
  try {
    const QString folder = AnnexSubPath(kLedgerFolder + name);
    if (!QDir().mkpath(folder)) WriteLog(QStringLiteral("LoadCustomLedgerItems"), QStringLiteral("cannot create ") + folder);
  } catch (const AnnexPathError& error) {
    WriteLog(QStringLiteral("LoadCustomLedgerItems"), error.Message());
  }
}

// The counterpart of CustomLedgerItemClick: a change in where a value is stored must be made in
// both. InsertContractType also finds the table row again through the hint.
void SetItem(widgets::NavBarItem* item, const QString& name, const QString& key, int autoId, int image, int type) {
  item->SetCaption(name);
  item->SetHint(key);
  item->SetImageIndex(image);
  item->setProperty(kLargeImage, autoId);
  item->Tag = type;
}

void SelectRemembered(widgets::NavBar* bar, widgets::NavBarGroup* group) {
  if (!bar || !group) return;
  bar->SelectItem(group->Item(LedgerMenuItemIndex));
}

int IntOf(db::Query& query, const char* field) { return int(query.FieldByName(QLatin1String(field)).AsInteger()); }

}  // namespace

void LoadCustomLedgerItems(widgets::NavBar* bar, widgets::NavBarGroup* group, db::Query* query) {
  if (!bar || !group) return;
  // Runs backwards so that a removal does not shift the items still to be visited. Items without a
  // hint have no table row behind them and stay.
  for (int i = group->ItemCount() - 1; i >= kFixedItems; --i)
    if (!group->Item(i)->Hint().isEmpty()) bar->RemoveItem(group->Item(i));
  // If the query cannot be prepared or fails, the items made so far remain and the selection below
  // is still restored.
  if (query && PrepareQuery(query)) {
    try {
      // Rows with a negative IsDel are left out, and so are those where it is null, since the
      // comparison is then not true.
      query->SetSQL(QStringLiteral("Select * from ContractTZGNBtn Where IsDel >= 0"));
      query->Open();
      for (query->First(); !query->Eof(); query->Next()) {
        const QString name = query->FieldByName(QStringLiteral("Name")).AsString();
        widgets::NavBarItem* item = bar->InsertItem(group, IntOf(*query, "Position"), name);
        SetItem(item, name, query->FieldByName(QStringLiteral("GUIDA")).AsString(), IntOf(*query, "AutoID"),
                IntOf(*query, "ImgIndex"), IntOf(*query, "Type"));
        MakeLedgerFolder(name);
      }
    } catch (const std::exception& error) {
      WriteLog(QStringLiteral("LoadCustomLedgerItems"), QString::fromUtf8(error.what()));
    }
  }
  SelectRemembered(bar, group);
}

void CustomLedgerItemClick(widgets::NavBarItem* item) {
  if (!item) return;
  LedgerMenuItemIndex = item->IndexInGroup();
  const QString caption = item->Caption().trimmed();
  const int autoId = item->property(kLargeImage).toInt();
  // Tag 1 and 2 are the types InsertContractType stores. Any other value opens the general visa
  // ledger under a constant caption, without AutoID or key.
  if (item->Tag == 1)
    OpenModuleForm(caption, QStringLiteral("TfmContractQZ"), QStringLiteral("台账管理"), 5, 3, 1, autoId, 0, item->Hint());
  else if (item->Tag == 2)
    OpenModuleForm(caption, QStringLiteral("TfmContractWLHJ"), QStringLiteral("台账管理"), 6, 3, 2, autoId, 0, item->Hint());
  else
    OpenModuleForm(QStringLiteral("签证台账"), QStringLiteral("TfmContractQZ"), QStringLiteral("台账管理"), 4, 2, 0, 0, 0,
                   QString());
}

// Mode 1 adds a ledger and mode 2 edits the selected one. The result 1 means no failure, which
// includes a cancelled dialog. With 0, an empty error means that no dialog is installed; otherwise
// error holds the reason.
int InsertContractType(widgets::NavBar* bar, widgets::NavBarGroup* group, int kind, const QString& text,
                       QString& error, int mode, db::Query* query) {
  error.clear();
  const auto& dialog = MainWindowServices().CustomLedgerDialog;
  if (!dialog) {
    ShowMessageBox(kUnderDevelopment, 1);
    return 0;
  }
  try {
    QString name;
    bool visaKind = false;
    if (!dialog(mode, text, kind, query, name, visaKind)) return 1;
    // Checked after the dialog was confirmed; this and the later throws end in the catch below,
    // which logs, shows and returns the text.
    if (!bar || !group || !query || (mode != 1 && mode != 2)) throw std::runtime_error("no ledger menu to change");
    widgets::NavBarItem* item = nullptr;
    QString key;
    // Without the filter the count covers all rows of the query, and Locate can reach a row the
    // filter would hide.
    query->SetFiltered(false);
    db::ControlsDisabled quiet(*query);
    // Counted before Append, so the new row is not included: with 4 rows present, the added ledger
    // gets AutoID 5.
    const int rows = query->RecordCount();
    if (mode == 1) {
      query->Append();
      key = NewGUIDString();
      item = bar->InsertItem(group, 0, name);
    } else {
      item = bar->SelectedItem();
      if (!item || &item->Group() != group) throw std::runtime_error("no ledger item is selected");
      key = item->Hint();
      // Puts the cursor on the item's row, which Edit and the field assignments below then change.
      if (!query->Locate(QStringLiteral("GUIDA"), key)) throw std::runtime_error("the selected ledger has no row");
      query->Edit();
    }
    const int type = visaKind ? 1 : 2;
    SetItem(item, name, key, rows + 1, 1, type);
    MakeLedgerFolder(name);
    // Read after the insertion, so an added ledger is counted: 2 fixed items, 3 ledgers and the
    // new one give position 6, remembered as index 5.
    const int position = group->ItemCount();
    query->FieldByName(QStringLiteral("AutoID")).SetAsInteger(rows + 1);
    query->FieldByName(QStringLiteral("GUIDA")).SetAsString(key);
    query->FieldByName(QStringLiteral("Name")).SetAsString(name);
    query->FieldByName(QStringLiteral("Type")).SetAsInteger(type);
    query->FieldByName(QStringLiteral("Position")).SetAsInteger(position);
    query->FieldByName(QStringLiteral("ImgIndex")).SetAsInteger(1);
    query->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("0"));
    query->Post();
    query->SetTag(1);
    LedgerMenuItemIndex = position - 1;
    return 1;
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
    WriteLog(QStringLiteral("TfmNewMain.InsertContractType"), error);
    ShowMessageBox(rtl::MessageWithDetail(QStringLiteral("TfmNewMain.InsertContractType"), error), 1);
    return 0;
  }
}
