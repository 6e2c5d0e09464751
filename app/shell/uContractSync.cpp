#include "app/shell/uContractSync.h"

#include "app/shell/uModuleForms.h"
#include "app/shell/uWinMessages.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "platform/rtl/Numbers.h"

#include <QList>

namespace {

TCustomLedgerMenu* gCustomLedgerMenu = nullptr;

const QString kContractLedgerClass = QStringLiteral("TfmContractTai");
const QString kVisaLedgerClass = QStringLiteral("TfmContractQZ");

// The registered windows of the class that are still there, read without moving the registry.
QList<sys::WindowHandle> OpenWindowsOfClass(const QString& className) {
  db::MemTable& list = ModuleFormList();
  const int classField = list.FieldIndex(QStringLiteral("FormClassName"));
  const int handleField = list.FieldIndex(QStringLiteral("Handle"));
  QList<sys::WindowHandle> handles;
  for (int row = 0; row < list.RecordCount(); ++row) {
    if (list.RowValue(row, classField).toString() != className) continue;
    const auto handle = sys::WindowHandle(list.RowValue(row, handleField).toLongLong());
    if (handle != 0 && sys::IsWindow(handle)) handles << handle;
  }
  return handles;
}

TMsgInfoEvent LedgerEvent(const QString& guid, const QString& value) {
  TMsgInfoEvent event;
  ClearMsgInfoEvent(event);
  event.MsgValue = guid;
  event.MsgValueA = value;
  return event;
}

// The module windows reload once the change is in the database; a rollback tells them nothing.
void BroadcastContractsChangedAfterCommit() {
  AfterProjectTransaction([](bool committed) {
    if (committed) SendMsgToModuleForms(MSG_CONTRACTSCHANGED, 1, QString());
  });
}

}  // namespace

bool RenameContractInModules(const QString& contractGuid, const QString& name) {
  return RunInProjectTransaction(QStringLiteral("RenameContractInModules"), [&] {
    RenameContractRows(contractGuid, name);
    BroadcastContractsChangedAfterCommit();
  });
}

bool SyncContractModules(const QString& contractGuid, int mode) {
  if (mode != 0 && mode != 1) return false;
  return RunInProjectTransaction(QStringLiteral("SyncContractModules"), [&] {
    if (mode == 0)
      InsertContractModuleRoots(contractGuid);
    else
      RemoveContractFromModules(contractGuid);
    BroadcastContractsChangedAfterCommit();
  });
}

bool SetLedgerApplied(const QString& guid, int kind, int value) {
  if (kind != 0 && kind != 1) return false;
  const TMsgInfoEvent event = LedgerEvent(guid, QString::number(value));
  if (kind == 0) {
    const QList<sys::WindowHandle> ledgers = OpenWindowsOfClass(kContractLedgerClass);
    if (!ledgers.isEmpty()) SendMsgInfo(ledgers.first(), WM_LEDGERAPPLIED, event);
  } else {
    for (const sys::WindowHandle handle : OpenWindowsOfClass(kVisaLedgerClass))
      SendMsgInfo(handle, WM_LEDGERROWAPPLIED, event);
  }
  return StoreLedgerApplied(guid, kind, value);
}

bool UpdateContractLedgerAmount(const QString& contractGuid, int kind, double amount) {
  if (kind < 0 || kind > 2) return false;
  const QList<sys::WindowHandle> ledgers = OpenWindowsOfClass(kContractLedgerClass);
  if (ledgers.isEmpty()) return StoreContractAmount(contractGuid, kind, amount);
  SendMsgInfo(ledgers.first(), WM_CONTRACTAMOUNT0 + quint32(kind), LedgerEvent(contractGuid, rtl::FloatToStr(amount)));
  return true;
}

TCustomLedgerMenu* SetCustomLedgerMenu(TCustomLedgerMenu* menu) {
  TCustomLedgerMenu* previous = gCustomLedgerMenu;
  gCustomLedgerMenu = menu;
  return previous;
}

TCustomLedgerMenu* CustomLedgerMenu() { return gCustomLedgerMenu; }

bool DeleteCustomLedger(widgets::NavBar* bar, const QString& ledgerGuid) {
  const int applied = CustomLedgerApplied(ledgerGuid);
  if (applied == 1) {
    ShowMessageBox(QStringLiteral("当前自定义台账已有明细台账被应用，删除失败！"), 4);
    return false;
  }
  const QString failed = QStringLiteral("删除自定义台账失败！");
  if (applied < 0) {
    ShowMessageBox(failed, 3);
    return false;
  }
  if (ShowMessageBox(QStringLiteral("确定删除当前自定义台账？"), 6) != 1) return false;
  if (!SoftDeleteCustomLedger(ledgerGuid)) {
    ShowMessageBox(failed, 3);
    return false;
  }
  RemoveCustomLedgerMenuItem(ledgerGuid);
  if (gCustomLedgerMenu) gCustomLedgerMenu->ReloadAndOpenSelected(bar);
  return true;
}

void RemoveCustomLedgerMenuItem(const QString& ledgerGuid) {
  if (gCustomLedgerMenu) gCustomLedgerMenu->RemoveLedgerItem(ledgerGuid);
}
