#include "app/calc/uLedgerAmounts.h"

#include "app/calc/uProgreData.h"
#include "app/tools/uContractModules.h"

namespace {

TSettledAmountHook& SettledAmountHook() {
  static TSettledAmountHook hook;
  return hook;
}

}  // namespace

TSettledAmountHook SetSettledAmountHook(TSettledAmountHook hook) {
  TSettledAmountHook previous = SettledAmountHook();
  SettledAmountHook() = std::move(hook);
  return previous;
}

bool StoreLedgerAmount(const QString& contractGuid, int kind, double amount) {
  TSettledAmountHook hook = SettledAmountHook();
  return hook ? hook(contractGuid, kind, amount) : StoreContractAmount(contractGuid, kind, amount);
}

std::optional<double> HeldLedgerAmount(const QString& contractGuid, int kind) {
  static const char* const kColumns[] = {"ShiFuMoney", "YingFuMoney", "JSMoney"};
  if (kind < 0 || kind > 2) return std::nullopt;
  const QVariant held = calc::ProjectScalar(
      QStringLiteral("Select IfNull(%1, 0) From ContractHTA Where GUIDA = :c").arg(QLatin1String(kColumns[kind])),
      {{QStringLiteral("c"), contractGuid}});
  if (!held.isValid()) return std::nullopt;
  return held.toDouble();
}
