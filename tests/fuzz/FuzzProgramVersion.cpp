// The version resource of the budget program's file, read to decide whether it can take tasks.
#include "app/import/uExchangeFields.h"
#include "app/import/uProgramVersion.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

int FuzzProgramVersion(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString version = ProductVersionOfBytes(bytes);
  IsBudgetVersionAccepted(version);
  Require(ReadProductVersion(WriteScratchFile(QStringLiteral("program.bin"), bytes)) == version || size > 4 * 1024 * 1024,
          "the file reads as its bytes");
  return 0;
}

void SeedProgramVersion(const QString& folder) {
  WriteSeed(folder, QStringLiteral("current.bin"), QByteArray("MZ\x90") + BuildVersionInfoBlock(QStringLiteral("2018.1.10.15")));
  WriteSeed(folder, QStringLiteral("old.bin"), BuildVersionInfoBlock(QStringLiteral("2018.1.9.0")) + QByteArray(7, '\0'));
  QByteArray noString = BuildVersionInfoBlock(QStringLiteral("1.2.3.4"));
  noString.truncate(92);  // the fixed block only, its length cut to it
  noString[0] = char(92);
  noString[1] = 0;
  WriteSeed(folder, QStringLiteral("fixed-only.bin"), noString);
}

}  // namespace fuzz
