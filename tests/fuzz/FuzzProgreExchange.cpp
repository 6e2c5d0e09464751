// Declared and approved data files of a progress period, decoded, parsed and applied to a small
// period of a scratch project. The reader promises to refuse what it cannot take with its own error,
// and the import to write only inside the transaction it is given, which is rolled back here.
#include <QFile>

#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreTables.h"
#include "app/tools/uDataModule.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

using namespace progress;

// A contract with one period: a project node and a unit work with an item, a measure and an
// other item.
void OpenExchangeProject() {
  UseProjectFolder(QStringLiteral("progre-exchange"));
  if (dmData().ConJS.Connected() && dmData().ConJS.Path() == ProjectDBFileName()) return;
  const bool made = QFile::exists(ProjectDBFileName());
  if (!made) {
    CreateProjectFromTemplate();
  } else {
    Require(ConnectProjectDB(), "the exchange project opens again");
  }
  if (made) return;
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

TExchangePeriod FuzzPeriod() { return ReadExchangePeriod(QStringLiteral("g"), 1, QStringLiteral("per")); }

QByteArray FileOf(TExchangeSide side) {
  return EncodeExchangeFile(BuildExchangeJson(FuzzPeriod(), side, 20240229235959999));
}

}  // namespace

int FuzzProgreExchange(const uint8_t* data, size_t size) {
  OpenExchangeProject();
  TExchangeValue document;
  try {
    document = ParseExchangeJson(DecodeExchangeFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  } catch (const TExchangeFileError&) {
    return 0;
  }
  const TExchangePeriod period = FuzzPeriod();
  ExchangeDocumentNamesOther(document, period);
  for (const TExchangeSide side : {TExchangeSide::Declared, TExchangeSide::Approved}) {
    bool owner = false;
    BeginProjectTransaction(owner);
    Require(owner, "the fuzz run owns its transaction");
    try {
      ApplyExchangeDocument(document, side, period, QStringLiteral("20990101000000000"));
    } catch (const TExchangeFileError&) {
    }
    EndProjectTransaction(owner, -1);
    Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "an import leaves no transaction open");
  }
  TrimLog();
  return 0;
}

void SeedProgreExchange(const QString& folder) {
  OpenExchangeProject();
  WriteSeed(folder, QStringLiteral("declared.JSZFS"), FileOf(TExchangeSide::Declared));
  WriteSeed(folder, QStringLiteral("approved.JSZFD"), FileOf(TExchangeSide::Approved));
  // Written by another program: numbers for names, escapes of its own, hexadecimal figures.
  WriteSeed(folder, QStringLiteral("other-writer.JSZFS"),
            EncodeExchangeFile(QStringLiteral(
                "{\"HTName\":12,\"QSName\":\"x\",\"Period\":1.0,\"DateTimer\":20240229235959999,\"ProgreHTNTree\":["
                "{\"Name\":\"项目\",\"CJZLeve\":1},{\"Name\":007,\"CJZLeve\":\"3\",\"ProgreHTNFBFX\":[{\"Code\":\"01\","
                "\"Name\":\"挖土方\",\"Unit\":\"m3\",\"TouchID\":7,\"SBL\":$1F,\"SBBLTag\":true,\"Ver\":\"\\a\\v\"}],"
                "\"ProgreHTNQTXM\":[{\"Name\":\"暂列金额\",\"Unit\":\"项\",\"IsType\":11,\"TouchID\":\"\",\"SDL\":1e999}]}]}")));
}

}  // namespace fuzz
