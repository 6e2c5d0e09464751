/*
 * Builds a small fixed project database with SQL scripts and reads its one period back as exchange
 * JSON. OpenExchangeProject has to run first, since ExchangeFuzzPeriod looks for the keys 'g' and
 * 'per' that it inserts, and ExchangeFuzzJson goes through that period. OtherWriterExchangeJson is
 * a constant text and needs no database.
 */
#include "tests/fuzz/ProgreExchangeProject.h"

#include <QFile>

#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

using namespace progress;

void OpenExchangeProject(const QString& folder) {
  UseProjectFolder(folder);
  if (dmData().ConJS.Connected() && dmData().ConJS.Path() == ProjectDBFileName()) return;
  // Tested before the database is made: afterwards the file exists on either path, and a new
  // project could not be told from a reopened one.
  const bool made = QFile::exists(ProjectDBFileName());
  if (!made) {
    CreateProjectFromTemplate();
  } else {
    Require(ConnectProjectDB(), "the exchange project opens again");
  }
  // A reopened project already has its rows; the scripts below would insert the same keys a second
  // time.
  if (made) return;
  // GUIDB holds the GUIDA of the row above: 'per' lies under 'cn', 'n1' and 'n2' under 'per', 'm1'
  // and 'q1' under 'n2'.
  ExecProjectScript(QStringLiteral(
      "Insert Into ContractHTA (SID, GUIDA, Name, IsDel) Values (3, 'g', '合同', 0);"
      "Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, Name, ProType, IsDel) Values ('cn', 'g', 'g', '合同', -1, 0);"
      "Insert Into ProgreTree (GUIDA, GUIDB, GUIDE, Name, ProType, IsType, Period, IsDel) "
      "Values ('per', 'cn', 'g', '第1期', 2, -1, 1, 0);"
      "Insert Into ProgreChildTree (GUIDA, GUIDB, GUIDE, Name, CJZLeve, IsDel) Values ('n1', 'per', 'g', '项目', 1, 0);"
      "Insert Into ProgreChildTree (GUIDA, GUIDB, GUIDE, Name, CJZLeve, IsDel) Values ('n2', 'per', 'g', '007', 3, 0);"
      "Insert Into ProgreHTNCSXM (GUIDA, GUIDB, GUIDE, Name, ProID, IsType, SB_JSGS, SBMoney, IsDel) "
      "Values ('m1', 'n2', 'g', '安全文明施工费', 1, 0, '分部分项合计', 20, 0);"
      "Insert Into ProgreHTNQTXM (GUIDA, GUIDB, GUIDE, Name, Unit, IsType, SBMoney, IsDel) "
      "Values ('q1', 'n2', 'g', '暂列金额', '项', 11, 100, 0);"));
  ExecProjectScript(QStringLiteral("Insert Into %1 (GUIDA, GUIDB, GUIDE, Code, Name, Unit, SBL, SDL, ProID, TouchID, "
                                   "IsDel) Values ('i1', 'n2', 'g', '01', '挖土方', 'm3', 5, 4, 1, 7, 0)")
                        .arg(QuotedItemTable(QStringLiteral("g"))));
}

TExchangePeriod ExchangeFuzzPeriod() { return ReadExchangePeriod(QStringLiteral("g"), 1, QStringLiteral("per")); }

QString ExchangeFuzzJson(TExchangeSide side) { return BuildExchangeJson(ExchangeFuzzPeriod(), side, 20240229235959999); }

QString OtherWriterExchangeJson() {
  // The unquoted 007, $1F and the escapes \a and \v are not standard JSON, and 1e999 is beyond the
  // range of a double.
  return QStringLiteral(
      "{\"HTName\":12,\"QSName\":\"x\",\"Period\":1.0,\"DateTimer\":20240229235959999,\"ProgreHTNTree\":["
      "{\"Name\":\"项目\",\"CJZLeve\":1},{\"Name\":007,\"CJZLeve\":\"3\",\"ProgreHTNFBFX\":[{\"Code\":\"01\","
      "\"Name\":\"挖土方\",\"Unit\":\"m3\",\"TouchID\":7,\"SBL\":$1F,\"SBBLTag\":true,\"Ver\":\"\\a\\v\"}],"
      "\"ProgreHTNQTXM\":[{\"Name\":\"暂列金额\",\"Unit\":\"项\",\"IsType\":11,\"TouchID\":\"\",\"SDL\":1e999}]}]}");
}

}  // namespace fuzz
