// Header archives and bid files from other parties, read by the archive library's engine: the
// bid header checked, the archive behind it listed and unpacked where it lies in the file, flat
// and with stored folders. Whatever the input, nothing lands beside the target folder and no link
// is made.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "archive/Engine.h"
#include "archive/HeaderArchive.h"
#include "platform/zip/Pack.h"
#include "platform/zip/ZipError.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

namespace {

// Both the offset handed to the engine and the length the seeds pad their header to; the two must
// agree, or the seeds' archives would not begin where unpacking looks for them.
constexpr qint64 kBidHeader = 64;

}  // namespace

int FuzzArchive(const uint8_t* data, size_t size) {
  const QString file = WriteScratchFile(QStringLiteral("input.bid"), data, size);
  const QString area = ScratchFolder() + QStringLiteral("/area");
  const QString target = area + QStringLiteral("/target");
  // What an earlier input left in the area would otherwise be counted against this one by the
  // checks at the end.
  QDir(area).removeRecursively();
  Require(QDir().mkpath(target), "the target folder can be made");

  archive::CheckBidFileHeader(kBidHeader, file);
  for (const bool keepFolders : {false, true}) {
    archive::Engine engine;
    // The limits bound what a small input can expand to: 8388608 bytes and 2000 entries for each
    // engine. Both passes share one target, so the second unpacks over whatever the first left
    // there.
    engine.Limits.MaxTotalBytes = 8 * 1024 * 1024;
    engine.Limits.MaxEntries = 2000;
    engine.KeepStoredFolders = keepFolders;
    // The result is dropped, since refusing a damaged archive is as good an outcome as unpacking
    // it; what counts is the state of the folders afterwards.
    engine.Unzip(file, target, nullptr, true, kBidHeader);
    engine.VerifyArchive({QStringLiteral("/x/Config")}, file);
  }
  // Without the System filter Qt leaves out links whose target does not exist, and such a link
  // would go unnoticed.
  for (QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    Require(!QFileInfo(it.next()).isSymLink(), "no link is made");
  // The target lies one level down so that a climbing name has somewhere visible to land: "../x"
  // would become area/x and the list would read target, x.
  const QStringList around =
      QDir(area).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  Require(around == QStringList{QStringLiteral("target")}, "nothing lands beside the target");
  return 0;
}

void SeedArchive(const QString& folder) {
  const QByteArray header = QByteArray("TBWJ            QV").leftJustified(kBidHeader, ' ');
  const auto seed = [&](const QString& name, const QByteArray& before, const QList<zip::PackEntry>& entries) {
    const QString path = ScratchFolder() + QStringLiteral("/seed.zip");
    zip::Pack(path, entries);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    // The header goes in front of a finished archive, so offsets inside the zip count from byte 64
    // of the seed, not from its start.
    WriteSeed(folder, name, before + file.readAll());
  };
  const auto entry = [](const QString& name, const QByteArray& bytes, zip::NameCode code = zip::NameCode::Utf8) {
    return zip::PackEntry{name, zip::EntryKind::File, {}, bytes, code};
  };
  seed(QStringLiteral("bid.bin"), header, {entry(QStringLiteral("标书.xml"), "<bid/>"), entry(QStringLiteral("Config"), "c")});
  seed(QStringLiteral("bid-folders.bin"), header,
       {entry(QStringLiteral("0\\Tree"), "t", zip::NameCode::Gbk), entry(QStringLiteral("0/Sub/Grid"), QByteArray(4000, 'g'))});
  seed(QStringLiteral("bid-climbing.bin"), header, {entry(QStringLiteral("../x"), "x")});
  // The file ends exactly where its archive should begin.
  WriteSeed(folder, QStringLiteral("bid-empty.bin"), header);
}

}  // namespace fuzz
