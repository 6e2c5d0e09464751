// A priced file returned by the budget program, read back into the settlement's beyond-risk
// prices as the settlement window reads it: unpacked into a private folder, its unit grids read and
// matched against a contract of a scratch project. A refused file says why, and nothing may leave
// a transaction open.
#include "app/settlement/uBeyondRiskReadBack.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzWidgets.h"

#include <QDir>
#include <QFile>

namespace fuzz {

int FuzzReturnedPrices(const uint8_t* data, size_t size) {
  EnsureWidgetsApplication();  // reading the unit grids shows its progress window
  OpenScratchProject(QStringLiteral("returned_prices"));
  // The unpacking library is loaded from the program folder.
  const QString saved = AppDir;
  AppDir = ArchiveProgramFolder(QStringLiteral("returned_program"));
  const QString path = WriteScratchFile(QStringLiteral("returned.gcfx"), data, size);
  settlement::TReturnedFile rows;
  QString error;
  const bool read = settlement::ReadReturnedFile(path, rows, error);
  Require(read || !error.isEmpty(), "a refused returned file says why");
  if (read) {
    settlement::TReadBackRun run;
    run.contract = QStringLiteral("c1");
    run.stamp = QStringLiteral("20260101000000000");
    run.keepMatched = [](const QList<settlement::TUnpairedItem>&) { return true; };
    const settlement::TReadBackResult result = settlement::WriteBeyondRiskData(run, rows, error);
    Require(result != settlement::TReadBackResult::Failed || !error.isEmpty(), "a failed read-back says why");
  }
  AppDir = saved;
  Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "a read-back leaves no transaction open");
  TrimLog();
  return 0;
}

void SeedReturnedPrices(const QString& folder) {
  const QString unpacked = ScratchFolder() + QStringLiteral("/returned_seed");
  QDir(unpacked).removeRecursively();
  const QString file = ScratchFolder() + QStringLiteral("/returned_seed.gcfx");
  QFile::remove(file);
  if (!import_test::SmallProject().WritePacked(unpacked, file)) throw std::runtime_error("cannot write the seed file");
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the seed file");
  WriteSeed(folder, QStringLiteral("small.gcfx"), in.readAll());
}

}  // namespace fuzz
