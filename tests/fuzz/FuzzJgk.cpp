// A component-quantity file (*.JGK) read into the detail-quantity tables of a stage, as the
// measurement window's dialog reads it: refusals come back as false with a reason, and nothing may
// leave a transaction open or a batch half written.
#include "app/measure/uMeterageJGK.h"
#include "app/tools/uDataModule.h"
#include "platform/db/Connection.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>

namespace fuzz {

int FuzzJgk(const uint8_t* data, size_t size) {
  OpenScratchProject(QStringLiteral("jgk"));
  const QString path = WriteScratchFile(QStringLiteral("input.JGK"), data, size);
  // Counted afresh for each input, so the check below does not depend on the table starting out
  // empty.
  const QVariant before = dmData().ConJS.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM MeterageMXGCL"));
  QString batch, error;
  const bool loaded = measure::LoadJGK(path, QStringLiteral("N1"), QStringLiteral("S1"), QString(), true, batch, error);
  Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "reading a component file leaves no transaction open");
  // The count is taken again only after a refusal: with 5 rows before, a refused file must still
  // leave 5. It would not notice a row changed in place, and an accepted file may add any number,
  // none included.
  Require(loaded || dmData().ConJS.ScalarValue(QStringLiteral("SELECT COUNT(*) FROM MeterageMXGCL")) == before,
          "a refused component file writes nothing");
  Require(loaded || !error.isEmpty(), "a refused component file says why");
  TrimLog();
  return 0;
}

void SeedJgk(const QString& folder) {
  const QString path = ScratchFolder() + QStringLiteral("/seed.JGK");
  // CreateIfMissing would open a leftover file, and its existing tables would make the CREATE
  // TABLE statements fail.
  QFile::remove(path);
  {
    db::Connection db;
    db.Open(path, db::Connection::OpenMode::CreateIfMissing);
    // The page size has to be set before the first table is created. 512 is the smallest SQLite
    // allows and keeps the seed short: the schema and two tables need at least three pages, 1536
    // bytes here against 12288 with pages of 4096.
    db.Execute(QStringLiteral(
        "PRAGMA page_size = 512;"
        "CREATE TABLE CompDetail_ (GroupID TEXT, content TEXT, Unit TEXT, colval TEXT, Hsjss TEXT, Expression TEXT, "
        "PositionInfo TEXT, SpecialtyType TEXT);"
        "INSERT INTO CompDetail_ VALUES ('G1','梁','m3','2.5','','A*B','1层','土建'),('G2','柱','m3','4','x','C','2层','土建');"
        "CREATE TABLE CompDetailTemp (GJBH TEXT, GJMC TEXT, WZXX TEXT, SXVAL TEXT, JSSSM TEXT, SXMC TEXT, LC TEXT);"
        "INSERT INTO CompDetailTemp VALUES ('KL1','框梁','A轴','1.5','1*1.5','梁','1层'),('Z1','柱','C轴','4','2*2','墙','2层');"
        "VACUUM;"));
    // Closed before the file is read back as plain bytes, so that the seed is the finished
    // database and no connection still holds it.
    db.Close();
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the seed component file");
  WriteSeed(folder, QStringLiteral("plain.JGK"), file.readAll());
}

}  // namespace fuzz
