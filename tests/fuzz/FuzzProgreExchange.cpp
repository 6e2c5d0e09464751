// Declared and approved data files of a progress period, decoded, parsed and applied to a small
// period of a scratch project. The reader promises to refuse what it cannot take with its own error,
// and the import to write only inside the transaction it is given, which is rolled back here.
#include "app/progress/uProgreExchange.h"
#include "app/tools/uDataModule.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProgreExchangeProject.h"

namespace fuzz {
namespace {

using namespace progress;

const QString kFolder = QStringLiteral("progre-exchange");

QByteArray FileOf(TExchangeSide side) { return EncodeExchangeFile(ExchangeFuzzJson(side)); }

}  // namespace

int FuzzProgreExchange(const uint8_t* data, size_t size) {
  OpenExchangeProject(kFolder);
  TExchangeValue document;
  try {
    document = ParseExchangeJson(DecodeExchangeFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  } catch (const TExchangeFileError&) {
    return 0;
  }
  const TExchangePeriod period = ExchangeFuzzPeriod();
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
  OpenExchangeProject(kFolder);
  WriteSeed(folder, QStringLiteral("declared.JSZFS"), FileOf(TExchangeSide::Declared));
  WriteSeed(folder, QStringLiteral("approved.JSZFD"), FileOf(TExchangeSide::Approved));
  // Written by another program.
  WriteSeed(folder, QStringLiteral("other-writer.JSZFS"), EncodeExchangeFile(OtherWriterExchangeJson()));
}

}  // namespace fuzz
