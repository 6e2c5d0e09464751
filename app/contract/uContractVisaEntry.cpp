/*
 * Offers the ways to price a visa fee row, through one menu for the submitted side and one for the
 * approved side. Most choices pass through RunEntry, which checks the fee name, runs the entry
 * and, on success, records the mode, updates the menu and saves. The entries write to the current
 * row of the window's qryQZ, and file imports also store their source as an annex. FSSMode and
 * FSDMode mirror that row's modes, so PrepareMenuFor has to read them before a menu is used. A new
 * pricing file is handled apart, because its amounts arrive later.
 */
#include "app/contract/uContractVisaEntry.h"

#include "app/contract/uAnnexStore.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractQZIptEpt.h"
#include "app/contract/uVisaFeeEntry.h"
#include "app/contract/uVisaFeePricing.h"
#include "app/tools/uRadix.h"
#include "app/import/uBudgetExchange.h"
#include "app/import/uExchangeTasks.h"
#include "app/shell/uMainState.h"
#include "app/tools/uAnnexPaths.h"
#include "app/tools/uAnnexRows.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uProjectFiles.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uWindowTools.h"
#include "app/tools/uZipFiles.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/GridView.h"

#include <QDir>
#include <QAbstractItemView>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <functional>

namespace {

// Captions of the items, in menu order, with their object names for each side.
struct TItem {
  // The caption is also the key: BuildMenu picks the action by it and ApplyVisibility finds the
  // item by it, so a changed caption has to be changed in those comparisons too.
  const char* caption;
  const char* submitted;  // nullptr: not on the submitted menu
  const char* approved;
};
const TItem kItems[] = {
    {"根据送审数据编辑", nullptr, "Menu_SDHTQD_SS"},
    {"手动录入", "Menu_SDLR", "Menu_SDSDLR"},
    {"从合同清单导入", "Menu_SSHTQD", "Menu_SDHTQD"},
    {"从计价文件导入", "Menu_SSGCFX", "Menu_SDGCFX"},
    {"从CJZ文件导入", "Menu_SSCJZ", "Menu_SDCJZ"},
    {"从实物量文件导入", "Menu_SSSWL", "Menu_SDSWL"},
    {"查看组价明细", "Menu_ZJMX", "Menu_SDZJMX"},
    {"变更录入方式或来源", "Menu_SSBG", "Menu_SDBG"},
};

// Shows the items whose caption path ("a/b/c") is listed; a submenu's own action stands at its
// place in the menu above it.
void ApplyVisibility(QMenu* menu, const QString& prefix, const QStringList& visible) {
  // The pricing import, for example, is matched as 从计价文件导入/计价文件导入. The submenu's own path has to
  // be listed as well, since a hidden submenu cannot be opened to reach its items.
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const QString path = prefix + action->text();
    action->setVisible(visible.contains(path));
    if (QMenu* sub = action->menu()) ApplyVisibility(sub, path + QLatin1Char('/'), visible);
  }
}

}  // namespace

// As a QObject child of the window, this object is deleted with it. Both menus are built before
// either is updated.
TVisaFeeEntry::TVisaFeeEntry(TfmContract& window) : QObject(&window), w_(window) {
  pmQZSS = BuildMenu(kSubmittedSide);
  pmQZSD = BuildMenu(kApprovedSide);
  UpdateEntryMenus(kSubmittedSide);
  UpdateEntryMenus(kApprovedSide);
}

// Fills the menu in two passes: first the top level, then the change submenu with the same
// entries. The suffix keeps object names apart, as in Menu_SSCJZ and Menu_SSCJZ1.
QMenu* TVisaFeeEntry::BuildMenu(int side) {
  const bool submitted = side == kSubmittedSide;
  auto* menu = new QMenu(&w_);
  menu->setObjectName(submitted ? QStringLiteral("pmQZSS") : QStringLiteral("pmQZSD"));
  // The items of one level; the change submenu repeats them with the suffix "1".
  auto fill = [&](QMenu* into, const QString& suffix, bool inChange) {
    for (const TItem& item : kItems) {
      const char* name = submitted ? item.submitted : item.approved;
      if (!name) continue;
      const QString caption = QString::fromUtf8(item.caption);
      // The change submenu leaves out the detail item and itself; otherwise it would contain
      // another, empty change submenu.
      if (inChange && (caption == QStringLiteral("查看组价明细") || caption == QStringLiteral("变更录入方式或来源")))
        continue;
      if (caption == QStringLiteral("从计价文件导入")) {
        QMenu* pricing = into->addMenu(caption);
        pricing->menuAction()->setObjectName(QLatin1String(name) + suffix);
        QAction* a = pricing->addAction(QStringLiteral("计价文件导入"), this, [this, side] { ImportPricingFile(side); });
        a->setObjectName(QLatin1String(name) + "_A" + suffix);
        // The side is not passed on here, because an audit file fills both sides in one import.
        QAction* b = pricing->addAction(QStringLiteral("审核计价文件导入"), this, [this] { ImportAuditFile(); });
        b->setObjectName(QLatin1String(name) + "_B" + suffix);
        QAction* c = pricing->addAction(QStringLiteral("新建计价文件导入"), this, [this, side] { NewPricingFile(side); });
        c->setObjectName(QLatin1String(name) + "_C" + suffix);
        continue;
      }
      if (caption == QStringLiteral("变更录入方式或来源")) {
        QMenu* change = into->addMenu(caption);
        change->menuAction()->setObjectName(QLatin1String(name));
        continue;
      }
      std::function<void()> run;
      // Appears on the approved menu only, so the side is fixed, with source 1. The contract bill
      // item below uses source 1 for the submitted side and 2 for the approved side.
      if (caption == QStringLiteral("根据送审数据编辑")) run = [this] { ImportFromContractBill(1, kApprovedSide); };
      if (caption == QStringLiteral("手动录入")) run = [this, side] { EnterManually(side); };
      if (caption == QStringLiteral("从合同清单导入"))
        run = [this, side] { ImportFromContractBill(side == kSubmittedSide ? 1 : 2, side); };
      if (caption == QStringLiteral("从CJZ文件导入")) run = [this, side] { ImportPackage(side); };
      if (caption == QStringLiteral("从实物量文件导入")) run = [this, side] { ImportQuantities(side); };
      if (caption == QStringLiteral("查看组价明细")) run = [this, side] { ShowEntryDetail(side); };
      QAction* action = into->addAction(caption, this, run);
      action->setObjectName(QLatin1String(name) + suffix);
    }
  };
  fill(menu, QString(), false);
  // Runs after the first pass, because the change submenu has to exist before it can be filled.
  for (QAction* action : menu->actions())
    if (action->menu() && action->text() == QStringLiteral("变更录入方式或来源")) fill(action->menu(), QStringLiteral("1"), true);
  return menu;
}

// Besides showing the right items, this writes the manual entry label to the current fee row. The
// label is compared first, so that opening a menu on a row already labelled does not mark it as
// changed.
void TVisaFeeEntry::UpdateEntryMenus(int side) {
  QMenu* menu = side == kSubmittedSide ? pmQZSS : pmQZSD;
  ApplyVisibility(menu, QString(), VisibleEntryItems(side, FSSMode, FSDMode));
  const int mode = side == kSubmittedSide ? FSSMode : FSDMode;
  db::Query& fees = *w_.qryQZ;
  if (mode == veManual && fees.Active() && !fees.IsEmpty()) {
    const QString column = side == kSubmittedSide ? QStringLiteral("SSZJFS") : QStringLiteral("SDZJFS");
    if (fees.FieldByName(column).AsString() != VisaEntryLabel(side, veManual)) {
      fees.Edit();
      fees.FieldByName(column).SetAsString(VisaEntryLabel(side, veManual));
      fees.Post();
    }
  }
}

// The detail item is left as it is, so pricing can still be looked at while entry is off.
// Disabling a submenu's own action blocks the items in it too.
void TVisaFeeEntry::SetEntriesEnabled(bool enabled) {
  for (QMenu* menu : {pmQZSS, pmQZSD})
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->text() != QStringLiteral("查看组价明细")) action->setEnabled(enabled);
}

// Both modes are read whichever menu is opened, because the visible items of one side are chosen
// from the two together. Without a current fee row the previous modes stay.
void TVisaFeeEntry::PrepareMenuFor(int side) {
  db::Query& fees = *w_.qryQZ;
  if (fees.Active() && !fees.IsEmpty()) {
    FSSMode = static_cast<int>(fees.FieldByName(QStringLiteral("SSZJMethod")).AsInteger());
    FSDMode = static_cast<int>(fees.FieldByName(QStringLiteral("SDZJMethod")).AsInteger());
  }
  UpdateEntryMenus(side);
}

// The modes are refreshed first, since the focus may have moved to another fee row since the last
// menu.
void TVisaFeeEntry::PopupMenu(int side) {
  PrepareMenuFor(side);
  QMenu* menu = side == kSubmittedSide ? pmQZSS : pmQZSD;
  widgets::GridView* grid = w_.gdListQZ;
  QAbstractItemView* view = grid->FocusView();
  PopupMenuBesideEdit(*view, view->currentIndex(), *menu);
}

// When the entry returns false, through a cancel or a failed read, the mode stays and nothing is
// saved, yet the annex is still focused if asked for. The mode is set before the menu update,
// which reads it, and the save comes last, so a label written by that update is saved too.
void TVisaFeeEntry::RunEntry(int side, int modeOnSuccess, bool focusAnnex, const std::function<bool()>& entry) {
  if (!CheckVisaFeeName(*w_.qryQZ)) return;
  if (entry()) {
    (side == kSubmittedSide ? FSSMode : FSDMode) = modeOnSuccess;
    UpdateEntryMenus(side);
    w_.SaveLedgerData();
  }
  if (focusAnnex) FocusVisaFeeAnnex(side == kApprovedSide);
}

// Only the method is written here: the amount stays as it was, and the label follows in
// UpdateEntryMenus once RunEntry has set the mode.
void TVisaFeeEntry::EnterManually(int side) {
  RunEntry(side, veManual, false, [this, side] {
    db::Query& fees = *w_.qryQZ;
    fees.Edit();
    fees.FieldByName(side == kSubmittedSide ? QStringLiteral("SSZJMethod") : QStringLiteral("SDZJMethod"))
        .SetAsInteger(veManual);
    fees.Post();
    return true;
  });
}

void TVisaFeeEntry::ImportPricingFile(int side) {
  RunEntry(side, vePricingFile, true, [this, side] { return ImportFromPricingFile(side, 1); });
}

// The last argument is the file kind in ImportFromPricingFile: 1 a pricing file, 2 a CJZ package,
// 3 an audit file.
void TVisaFeeEntry::ImportPackage(int side) {
  RunEntry(side, vePackage, true, [this, side] { return ImportFromPricingFile(side, 2); });
}

// Both menus reach the submitted side's handler: the submitted mode becomes 7.
void TVisaFeeEntry::ImportAuditFile() {
  // Side 0 stands for neither side; it equals the Method number by which FocusVisaFeeAnnex looks
  // for an audit file's annex.
  RunEntry(kSubmittedSide, veAuditFile, true, [this] { return ImportFromPricingFile(0, 3); });
}

// Reads the visa in focus in the ledger list. One of the two marks is enough to lock it; without a
// current ledger row nothing counts as locked.
bool TVisaFeeEntry::VisaLocked() const {
  db::Query& ledger = *w_.qryTaiList;
  return ledger.Active() && !ledger.IsEmpty() &&
         (ledger.FieldByName(QStringLiteral("IsApply")).AsInteger() == 1 ||
          ledger.FieldByName(QStringLiteral("SPState")).AsInteger() == 2);
}

void TVisaFeeEntry::ImportFromContractBill(int source, int side) {
  // The submitted side records veContractBill whatever the source. The approved side records
  // veContractBill for source 1, the submitted data, and veApprovedBill for source 2.
  const int code = side == kSubmittedSide ? veContractBill : (source == 1 ? veContractBill : veApprovedBill);
  RunEntry(side, code, true, [this, source, side, code] {
    db::Query& fees = *w_.qryQZ;
    const QString feeGuid = fees.FieldByName(QStringLiteral("GUIDA")).AsString();
    const int feeId = static_cast<int>(fees.FieldByName(QStringLiteral("AutoID")).AsInteger());
    TVisaBillPricingInput input;
    input.moduleName = w_.ModuleName;
    input.ledgerCaption = w_.windowTitle();
    const QString visa = fees.FieldByName(QStringLiteral("GUIDB")).AsString();
    // The visa is looked up by the fee row's GUIDB and read by row number, which leaves the focus
    // alone. When it is not loaded, linkedContract stays empty.
    const int visaRow = w_.qryQZList->Active() ? w_.qryQZList->FindRow(QStringLiteral("GUIDA"), visa) : -1;
    if (visaRow >= 0)
      input.linkedContract = w_.qryQZList->RowValue(visaRow, w_.qryQZList->FieldIndex(QStringLiteral("GLHTID"))).toString();
    input.feeId = feeId;
    input.feeGuid = feeGuid;
    input.source = source;
    input.side = side;
    // When the approved side is based on the submitted data, pricing the submitted side has to
    // carry the approved amount along, or the two would drift apart.
    input.fillBoth = side == kSubmittedSide && fees.FieldByName(QStringLiteral("SDZJMethod")).AsInteger() == veContractBill;
    input.readOnly = VisaLocked();
    w_.ReadAnnexInfo(*w_.qryFjList, feeId, feeGuid, input.annex);
    TVisaBillPricingResult result;
    // A locked visa's pricing is only looked at.
    if (!RunVisaBillPricing(&w_, input, result) || input.readOnly) return false;
    WriteVisaEntry(fees, side, code, side == kSubmittedSide ? result.ssTotal : result.sdTotal);
    // Only the approved amount is written: that side's method already is veContractBill, which is
    // the condition for fillBoth.
    if (input.fillBoth) {
      fees.Edit();
      fees.FieldByName(QStringLiteral("SDMoney")).SetAsFloat(RoundByFormat3(result.sdTotal));
      fees.Post();
    }
    // Comes after both amounts are in place, so the recalculated figures include them.
    RecalcVisaFees(w_.Sets());
    return true;
  });
}

void TVisaFeeEntry::ImportQuantities(int side, const QString& workbook) {
  RunEntry(side, veQuantities, true, [this, side, workbook] {
    db::Query& fees = *w_.qryQZ;
    db::Query& annexes = *w_.qryFjList;
    const QString feeGuid = fees.FieldByName(QStringLiteral("GUIDA")).AsString();
    const int feeId = static_cast<int>(fees.FieldByName(QStringLiteral("AutoID")).AsInteger());
    TVisaQuantityPricingInput input;
    input.moduleName = w_.ModuleName;
    input.side = side;
    input.feeGuid = feeGuid;
    input.readOnly = VisaLocked();
    // A given workbook means a reload from an annex already stored; it also decides below under
    // which name the file is kept.
    input.workbook = workbook;
    TVisaQuantityPricingResult result;
    if (!RunVisaQuantityPricing(&w_, input, result)) return false;
    WriteVisaEntry(fees, side, veQuantities, result.total);
    RecalcVisaFees(w_.Sets());
    // The annex is stored only when a file was imported in this run; otherwise the amount is
    // written and the annexes stay as they are.
    if (result.imported) {
      const QString owner = fees.FieldByName(QStringLiteral("GUIDB")).AsString();
      int counter = ContractAnnexCounter();
      if (!workbook.isEmpty()) {
        // The annex reloaded from stays the annex, under its own name.
        const QFileInfo file(workbook);
        w_.SaveAnnexFile(annexes, feeId, side, counter, file.absolutePath() + QLatin1Char('/'), workbook,
                         QStringLiteral("3"), result.date, result.size, file.fileName(), file.fileName(), file.fileName(),
                         owner, feeGuid);
      } else {
        // A name no file in the system folder holds yet, so that a workbook of the same name from
        // another fee row is not overwritten.
        const QString name = UniqueSystemFolderAnnexName(annexes, QStringLiteral("GUIDC"), feeGuid, result.name, w_.ModuleName);
        w_.SaveAnnexFile(annexes, feeId, side, counter, result.folder, result.source, QStringLiteral("3"), result.date,
                         result.size, name, name, name, owner, feeGuid);
      }
    }
    return true;
  });
}

// Does not use RunEntry, because there is no amount yet when the task starts. The ledger is saved
// first, as the task is given only the fee row's key. A row without a fee name is left alone, and
// so is one whose task does not start, shown by a result other than 0.
void TVisaFeeEntry::NewPricingFile(int side) {
  if (!w_.SaveLedgerData()) return;
  db::Query& fees = *w_.qryQZ;
  if (!fees.Active() || fees.IsEmpty() || fees.FieldByName(QStringLiteral("FYName")).AsString().trimmed().isEmpty()) return;
  // The amounts come back later with the task's result.
  if (StartBudgetExchangeTask(fees.FieldByName(QStringLiteral("GUIDA")).AsString(), QString(), 1, 4, side, QString()) != 0)
    return;
  // The side's prefix completes the column names: SS gives SSZJFS for the label and SSZJMethod for
  // the mode.
  const QString prefix = side == kSubmittedSide ? QStringLiteral("SS") : QStringLiteral("SD");
  fees.Edit();
  fees.FieldByName(prefix + QStringLiteral("ZJFS")).SetAsString(VisaEntryLabel(side, veNewPricingFile));
  fees.FieldByName(prefix + QStringLiteral("ZJMethod")).SetAsInteger(veNewPricingFile);
  fees.FieldByName(side == kSubmittedSide ? QStringLiteral("IsImportSS") : QStringLiteral("IsImportSD")).SetAsInteger(1);
  fees.Post();
  (side == kSubmittedSide ? FSSMode : FSDMode) = veNewPricingFile;
  UpdateEntryMenus(side);
}

// Quantities and contract bills open their pricing window again through the import methods; the
// other modes lead to the annex. On the approved side, veContractBill means source 1 and
// veApprovedBill source 2, the reverse of the choice in ImportFromContractBill.
void TVisaFeeEntry::ShowEntryDetail(int side) {
  if (!CheckVisaFeeName(*w_.qryQZ)) return;
  const int mode = side == kSubmittedSide ? FSSMode : FSDMode;
  if (mode == veQuantities) return ImportQuantities(side);
  if (mode == veContractBill) return ImportFromContractBill(1, side);
  if (side == kApprovedSide && mode == veApprovedBill) return ImportFromContractBill(2, side);
  FocusVisaFeeAnnex(side == kApprovedSide);
}

void TVisaFeeEntry::ReloadQuantities(const QString& feeGuid, int side, const QString& workbook) {
  db::Query& fees = *w_.qryQZ;
  // Among all loaded fee rows, whatever the filter shows.
  const QString filter = fees.Filter();
  const bool filtered = fees.Filtered();
  // The filter is lifted just for the search and set back before anything else happens. The visa
  // key is read in between, because the row number found is valid only while the rows are
  // unfiltered.
  fees.SetFiltered(false);
  const int row = fees.FindRow(QStringLiteral("GUIDA"), feeGuid);
  const QString visa = row < 0 ? QString() : fees.RowValue(row, fees.FieldIndex(QStringLiteral("GUIDB"))).toString();
  fees.SetFilter(filter);
  fees.SetFiltered(filtered);
  if (row < 0) {
    ShowMessageBox(QStringLiteral("没有找到对应的费用项，无法重新加载！"), 4);
    return;
  }
  // A fee row of another visa is priced with its own visa shown, never the row in focus.
  if (!fees.Locate(QStringLiteral("GUIDA"), feeGuid) && w_.qryTaiList->Locate(QStringLiteral("GUIDA"), visa))
    w_.ShowCurrentLedger();
  // Tested again because showing the visa may still not bring the fee row into view, and
  // ImportQuantities prices the current row: without this check another row could receive the
  // amount.
  if (!fees.Locate(QStringLiteral("GUIDA"), feeGuid)) {
    ShowMessageBox(QStringLiteral("没有找到对应的费用项，无法重新加载！"), 4);
    return;
  }
  // Any side other than the approved one is taken as the submitted side.
  ImportQuantities(side == kApprovedSide ? kApprovedSide : kSubmittedSide, workbook);
}

// The caption decides the action: beginning with 导入 it imports, otherwise it exports, and
// containing 审定 it means the approved side, otherwise the submitted one. Rewording a caption can
// therefore change what the command does.
void TVisaFeeEntry::ExchangeDataFile(const QString& caption) {
  if (!w_.SaveLedgerData()) return;
  const bool import = caption.startsWith(QStringLiteral("导入"));
  const int side = caption.contains(QStringLiteral("审定")) ? kApprovedSide : kSubmittedSide;
  // A local copy, so the dialog can work on the key without touching the window's own value.
  QString reselect = w_.FReselectGUID;
  if (!ShowContractQZExport(caption, w_.ModuleName, import ? 2 : 1, reselect, side) || !import) return;
  // An export or a cancelled dialog has already returned. After an import the ledgers are loaded
  // first, because the recalculation needs the imported rows.
  w_.ReloadLedgers(reselect);
  RecalcAllLedgerAmounts(w_.Sets());
}

// The kind picks the file filter by kind - 1, so it has to lie between 1 and 3; kind 2 takes the
// CJZ filter. Nothing is written to the fee row until the file has been read, so a refused file
// leaves the amounts as they were.
bool TVisaFeeEntry::ImportFromPricingFile(int side, int kind) {
  static const QString filters[] = {QStringLiteral("计价文件(*.GCFX)"), QStringLiteral("CJZ文件(*.CJZ)"),
                                    QStringLiteral("审核计价文件(*.SGCFX)")};
  if (kind == 3) ShowMessageBox(QStringLiteral("导入审核计价文件，会同时导入送审和审定数据！"), 4);
  const QString file = widgets::Dialogs::GetOpenFileName(&w_, QStringLiteral("打开"), QString(), filters[kind - 1]);
  if (file.isEmpty()) return false;

  db::Query& fees = *w_.qryQZ;
  db::Query& annexes = *w_.qryFjList;
  const int feeID = static_cast<int>(fees.FieldByName(QStringLiteral("AutoID")).AsInteger());
  const QString feeGuid = fees.FieldByName(QStringLiteral("GUIDA")).AsString();
  const QString owner = fees.FieldByName(QStringLiteral("GUIDB")).AsString();
  AnnexFileInfo info;
  // Every fee row's files lie in the module's system folder: a name nothing there holds yet, so
  // neither this import nor a refused one touches another row's file.
  const QString annexName =
      UniqueSystemFolderAnnexName(annexes, QStringLiteral("GUIDC"), feeGuid, QFileInfo(file).fileName(), w_.ModuleName);
  const QString folder = PrepareAnnexFileInfo(file, AnnexSubPath(w_.ModuleName), false, annexName, info);
  // An empty folder means the annex file could not be prepared; the import stops before the
  // amounts are touched.
  if (folder.isEmpty()) return false;

  double amount = 0;
  if (kind == 1 || kind == 3) {
    QStringList summary;
    if (!ReadBudgetCostSummary(file, summary) || summary.isEmpty()) return false;
    if (kind == 3) {
      // An audit summary holds the approved total first and the submitted one second: 120 and 150
      // give 120 approved and 150 submitted. A missing second entry reads as an empty text and
      // counts as 0.
      const double approved = summary.value(0).toDouble();
      const double submitted = summary.value(1).toDouble();
      WriteAuditEntry(fees, submitted, approved);
    } else {
      amount = summary.value(0).toDouble();
    }
  } else {
    const TPackageTotal read = ReadPackageFileTotal(file, amount);
    // Two failures are told apart: a file that cannot be unpacked, and one that unpacks but does
    // not give a total.
    if (read == TPackageTotal::NotUnpacked) {
      ShowMessageBox(QStringLiteral("文件格式错误。请导入正确的计价文件或CJZ文件！"), 3);
      return false;
    }
    if (read != TPackageTotal::Read) {
      ShowMessageBox(QStringLiteral("文件格式错误，不是正确的招标文件或投标文件！"), 4);
      return false;
    }
  }
  // An audit file has already written both sides through WriteAuditEntry, so the single-side write
  // is skipped for it.
  if (kind != 3) WriteVisaEntry(fees, side, kind == 1 ? vePricingFile : vePackage, amount);
  RecalcVisaFees(w_.Sets());
  int counter = ContractAnnexCounter();
  // The annex is recorded last, so a file that could not be read leaves no annex row behind.
  w_.SaveAnnexFile(annexes, feeID, side, counter, folder, file, QStringLiteral("3"), info.dateText, info.sizeText,
                   annexName, annexName, annexName, owner, feeGuid);
  return true;
}

void TVisaFeeEntry::FocusVisaFeeAnnex(bool approvedColumn) {
  db::Query& fees = *w_.qryQZ;
  db::Query& annexes = *w_.qryFjList;
  if (!annexes.Active()) return;
  if (!fees.Active() || fees.IsEmpty()) {
    annexes.First();
    return;
  }
  const QString feeGuid = fees.FieldByName(QStringLiteral("GUIDA")).AsString();
  const int ssCode = static_cast<int>(fees.FieldByName(QStringLiteral("SSZJMethod")).AsInteger());
  const int sdCode = static_cast<int>(fees.FieldByName(QStringLiteral("SDZJMethod")).AsInteger());
  // Method 0 marks the annex of an audit file, 1 one of the submitted side and 2 one of the
  // approved side. A row whose approved side came from an audit file is therefore searched with 0,
  // not 2. When no annex has both the fee key and the number, the first annex is focused.
  const int method = approvedColumn ? (sdCode == veAuditFile ? 0 : 2) : (ssCode == veAuditFile ? 0 : 1);
  if (!annexes.Locate(QStringLiteral("GUIDC;Method"), QVariantList{feeGuid, method})) annexes.First();
}
