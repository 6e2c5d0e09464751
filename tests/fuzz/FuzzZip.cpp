// Zip archives from other parties (bill packages, exchange and pricing-project files), unpacked
// twice into the same folder, as the unpack of every archive of the system does it. A refusal is
// a zip::ZipError; whatever the archive holds, nothing lands beside the target folder, no link is
// made, no more bytes are written than the limit allows, and no file above 1 MiB comes from an
// entry that claims over a thousand times its packed size.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <stdexcept>

#include "platform/zip/LibZip.h"
#include "platform/zip/Pack.h"
#include "platform/zip/Unpack.h"
#include "platform/zip/ZipError.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

namespace {

constexpr quint64 kMaxBytes = 8 * 1024 * 1024;
constexpr qint64 kLargeEntry = 1024 * 1024;

zip::PackEntry File(const QString& name, const QByteArray& bytes, zip::NameCode code = zip::NameCode::Utf8) {
  return {name, zip::EntryKind::File, {}, bytes, code};
}
zip::PackEntry Folder(const QString& name) { return {name, zip::EntryKind::Folder, {}, {}, zip::NameCode::Utf8}; }
zip::PackEntry Link(const QString& name, const QString& target) {
  return {name, zip::EntryKind::Link, {}, target.toUtf8(), zip::NameCode::Utf8};
}

// The sizes of the large entries whose claims are plausible: over 1 MiB, at most a thousand
// times their packed size. A larger file written from any other entry is a bomb let through.
QSet<quint64> PlausibleLargeSizes(const QString& archive) {
  QSet<quint64> sizes;
  int error = 0;
  lz::zip_t* handle = lz::zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
  if (!handle) return sizes;
  for (lz::zip_int64_t i = 0; i < lz::zip_get_num_entries(handle, 0); ++i) {
    lz::zip_stat_t stat;
    if (lz::zip_stat_index(handle, lz::zip_uint64_t(i), 0, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_SIZE) && (stat.valid & ZIP_STAT_COMP_SIZE) && stat.size / 1000 <= stat.comp_size)
      sizes.insert(stat.size);
  }
  lz::zip_discard(handle);
  return sizes;
}

void UnpackQuietly(const QString& archive, const QString& target) {
  zip::UnpackOptions options;
  options.Limits.MaxTotalBytes = kMaxBytes;
  options.Limits.MaxEntries = 2000;
  try {
    zip::Unpack(archive, target, options);
  } catch (const zip::ZipError&) {
  }
}

}  // namespace

int FuzzZip(const uint8_t* data, size_t size) {
  const QString archive = WriteScratchFile(QStringLiteral("input.zip"), data, size);
  const QString area = ScratchFolder() + QStringLiteral("/area");
  const QString target = area + QStringLiteral("/target");
  QDir(area).removeRecursively();
  Require(QDir().mkpath(area), "the area folder can be made");

  UnpackQuietly(archive, target);
  quint64 written = 0;
  QList<quint64> large;
  for (QDirIterator it(target, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();) {
    const QFileInfo info(it.next());
    Require(!info.isSymLink(), "no link is made");
    if (info.isFile()) {
      written += quint64(info.size());
      if (info.size() > kLargeEntry) large << quint64(info.size());
    }
  }
  Require(written <= kMaxBytes, "no more bytes are written than the limit");
  if (!large.isEmpty()) {
    const QSet<quint64> plausible = PlausibleLargeSizes(archive);
    for (const quint64 size : std::as_const(large))
      Require(plausible.contains(size), "no large file is written from an entry of an absurd ratio");
  }
  // Again, over what the first run left: the places in the way are checked now.
  UnpackQuietly(archive, target);
  const QStringList around =
      QDir(area).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  Require(around.isEmpty() || around == QStringList{QStringLiteral("target")}, "nothing lands beside the target");
  return 0;
}

void SeedZip(const QString& folder) {
  const auto seed = [&](const QString& name, const QList<zip::PackEntry>& entries) {
    const QString path = ScratchFolder() + QStringLiteral("/seed.zip");
    zip::Pack(path, entries);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
    WriteSeed(folder, name, file.readAll());
  };
  QByteArray text;
  for (int i = 0; i < 400; ++i) text += "第" + QByteArray::number(i) + "项 土方开挖 m3 1250.00\r\n";
  QByteArray noise(3000, '\0');
  quint32 state = 7;
  for (char& c : noise) c = char((state = state * 1103515245u + 12345u) >> 24);

  seed(QStringLiteral("project.zip"),
       {File(QStringLiteral("Contact.db"), "SQLite format 3\0"), Folder(QStringLiteral("计量管理/")),
        File(QStringLiteral("计量管理/第1期/计量单.txt"), text), File(QStringLiteral("资料管理/附件.bin"), noise),
        Folder(QStringLiteral("报表中心/"))});
  seed(QStringLiteral("gbk-names.zip"), {File(QStringLiteral("进度支付/乗.txt"), "gbk", zip::NameCode::Gbk),
                                         File(QStringLiteral("合同资料\\施工合同.txt"), "back", zip::NameCode::Gbk)});
  seed(QStringLiteral("climbing.zip"),
       {File(QStringLiteral("ok.txt"), "ok"), File(QStringLiteral("../x"), "x"), File(QStringLiteral("a/../../x"), "x")});
  seed(QStringLiteral("absolute.zip"), {File(QStringLiteral("/etc/x"), "x"), File(QStringLiteral("C:\\x"), "x"),
                                        File(QStringLiteral("\\\\server\\share\\x"), "x")});
  seed(QStringLiteral("backslashes.zip"), {File(QStringLiteral("a\\..\\..\\x"), "x")});
  seed(QStringLiteral("links.zip"), {Link(QStringLiteral("up"), QStringLiteral("..")),
                                     File(QStringLiteral("up/x"), "x"), Link(QStringLiteral("abs"), QStringLiteral("/etc"))});
  seed(QStringLiteral("file-then-folder.zip"), {File(QStringLiteral("a"), "a"), File(QStringLiteral("a/b"), "b")});
  QList<zip::PackEntry> many;
  for (int i = 0; i < 60; ++i) many << File(QStringLiteral("d%1/f%2").arg(i % 7).arg(i), QByteArray::number(i));
  seed(QStringLiteral("many.zip"), many);
  seed(QStringLiteral("zeros.zip"), {File(QStringLiteral("zeros.bin"), QByteArray(1024 * 1024, '\0'))});
  seed(QStringLiteral("empty.zip"), {});
}

}  // namespace fuzz
