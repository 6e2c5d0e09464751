/*
 * Keeps the project's input mode in the KeyValue table and brings the measured quantities into
 * line with it. A mode switch stores the mode first, then clears or rebuilds stage rows and item
 * totals, all in one transaction. TJGCL packs scope and key into a range and leaves the summing to
 * the calc functions.
 */
#include "app/measure/uMeterageSums.h"

#include "app/calc/uMeterageQuantities.h"
#include "app/shell/uBaseForm.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectTransaction.h"

namespace measure {

namespace {

const QString kModeRow = QStringLiteral("GROUPNAME='Meterage' AND KeyName='SelQDInputMode'");

void InsertModeRow(int mode) {
  ExecProjectSQLEx(QStringLiteral("INSERT INTO KeyValue (ID,GROUPNAME,KeyName,Value,Memo) "
                                  "SELECT IFNULL(MAX(ID),0)+1,'Meterage','SelQDInputMode',:v,'计量管理清单录入模式' FROM KeyValue"),
                   {{QStringLiteral("v"), mode}});
}

}  // namespace

int ReadInputMode() {
  const bool stored = !dmData().ConJS.ScalarValue(QStringLiteral("SELECT 1 FROM KeyValue WHERE ") + kModeRow).isNull();
  if (!stored) InsertModeRow(kManual);
  return calc::StoredMeterageInputMode();
}

void WriteInputMode(int mode) {
  auto& db = dmData().ConJS;
  // Held until the insert is done, so no other thread's write can alter the count read by
  // Changes().
  const auto lock = db.Lock();
  db.Execute(QStringLiteral("UPDATE KeyValue SET Value=:v WHERE ") + kModeRow, {{QStringLiteral("v"), mode}});
  // SQLite counts a matched row even when its value stays the same, so 0 means the row is missing.
  if (db.Changes() == 0) InsertModeRow(mode);
}

void TJGCL(int scope, const QString& key, int inputMode) {
  ProjectModified = 1;
  const calc::TMeterageScope range{scope, key};
  // Stage rows are summed before the items, whose totals add them up.
  if (inputMode == kDetailSum) calc::SumDetailRows(range);
  calc::SumItemQuantities(range);
}

bool SwitchInputMode(int mode, QString& error) {
  return RunInProjectTransaction(
      QStringLiteral("TfmMeterage.SetInputMode"),
      [&] {
        WriteInputMode(mode);
        if (mode == kManual) {
          ExecProjectSQL(QStringLiteral("UPDATE MeterageB SET JSS=NULL,JIEG=0 WHERE IsDel=0 AND Level=0"));
          ExecProjectSQL(QStringLiteral("UPDATE MeterageA SET SUMGCL=0 WHERE IsDel=0 AND PROID=1"));
        } else {
          ExecProjectSQL(QStringLiteral("UPDATE MeterageB SET JSS=NULL WHERE IsDel=0 AND Level=0"));
          TJGCL(0, QString(), kDetailSum);
        }
      },
      error);
}

}  // namespace measure
