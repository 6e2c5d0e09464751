// The journal an apply leaves in "update/" while it moves files, read at the updater's next start and
// rolled back: whatever it says, nothing outside the program folder is moved or removed.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/FileBytes.h"
#include "update/common/Apply.h"

namespace fuzz {

using testsupport::FileBytes;
using testsupport::WriteFileBytes;

int FuzzApplyJournal(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<update::TApplyJournal> journal = update::ParseApplyJournal(bytes);
  if (journal) {
    const std::optional<update::TApplyJournal> again = update::ParseApplyJournal(update::ApplyJournalBytes(*journal));
    Require(again && again->Entries.size() == journal->Entries.size() && again->Folders == journal->Folders,
            "a journal reads back as written");
  }
  // Rolled back in a program folder of its own, beside a file and a folder that must stay.
  const QString root = ScratchFolder() + QStringLiteral("/journal");
  QDir(root).removeRecursively();
  const QString program = root + QStringLiteral("/program/");
  WriteFileBytes(root + QStringLiteral("/outside.txt"), "keep");
  WriteFileBytes(program + QStringLiteral("Data/Ver.txt"), "1.1.1812.31083\n");
  WriteFileBytes(program + QStringLiteral("update/rollback/0"), "old");
  WriteFileBytes(program + QStringLiteral("update/apply.journal"), bytes);
  update::RollBackPendingApply(program);
  Require(FileBytes(root + QStringLiteral("/outside.txt")) == "keep", "nothing outside the program folder is touched");
  Require(QFileInfo(root).isDir() && QFileInfo(program).isDir(), "the program folder stays");
  return 0;
}

void SeedApplyJournal(const QString& folder) {
  update::TApplyJournal journal;
  journal.Entries.push_back({QStringLiteral("Data/Ver.txt"), QStringLiteral("0"), true});
  journal.Entries.push_back({QStringLiteral("新/x.txt"), QStringLiteral("1"), false});
  journal.Folders << QStringLiteral("新");
  WriteSeed(folder, QStringLiteral("journal.json"), update::ApplyJournalBytes(journal));
  WriteSeed(folder, QStringLiteral("outside.json"),
            R"({"entries": [{"target": "../outside.txt", "backup": "0", "existed": true}], "folders": [".."]})");
}

}  // namespace fuzz
