#pragma once
// The questions around an exchange file that both progress windows ask alike: the lock test of the
// import buttons, the export's target file with its overwrite question, and the import's file read
// and, when it names another contract or period, confirmed.
#include "app/progress/uProgreExchange.h"

class QWidget;

namespace progress {

// The import buttons' test of the items sheet's cursor row: a row locked on the side (its SBLock
// or SDLock `lock` 1) refuses the import with the lock message.
bool ExchangeImportAllowed(int lock, TExchangeSide side);

// The export's file: the save dialog with the side's filter and the proposed name, the extension
// added when missing, the question when the file exists. Empty when the user declined.
QString ChooseExchangeExportFile(QWidget* parent, const TExchangePeriod& period, TExchangeSide side);

// The import's file chosen, read and parsed into `document`, and a file that names another
// contract or period confirmed. A file that cannot be read is logged under `routine` and "导入失败"
// shown. True when the import is to go on.
bool ChooseExchangeImportFile(QWidget* parent, const TExchangePeriod& period, TExchangeSide side,
                              const QString& routine, TExchangeValue& document);

}  // namespace progress
