// Packing and unpacking an integrated project file of 200 MB of annexes (a few hundred files,
// half compressible text, half random bytes, in the module folders) through UnZip.so, loaded by
// path as the program loads it, against libzip used directly for the same work in the same run.
// Both compress as libzip does by default. Our side also checks every entry, enters folders
// without following links, writes each file beside its place and renames it, and flushes the
// archive to the disk before it replaces the old one; the flush is measured on its own.
#include <benchmark/benchmark.h>

#include "bench/common/AnnexBytes.h"
#include "bench/common/Median.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kAnnexBytes = 200ll * 1024 * 1024;
constexpr int kFiles = 320;
const char* const kModules[] = {"基本信息", "计量管理", "进度支付", "竣工结算", "台账管理", "资料管理", "报表中心"};

QString Dir() {
  // Made on the first call and shared by the path functions below. Its destructor removes the
  // whole tree at a normal exit; std::abort() skips static destructors, so a failed run leaves its
  // files on the disk.
  static QTemporaryDir dir;
  return dir.path();
}
QString Work() { return Dir() + QStringLiteral("/QvGc1"); }
QString Annex() { return Dir() + QStringLiteral("/工程_附件"); }
QString Database() { return Work() + QStringLiteral("/Contact.db"); }

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
}

// The project: a database and 200 MB of annexes in the module folders, some of them nested.
void MakeProject() {
  quint32 state = 2024;
  WriteFile(Database(), TextBytes(8 * 1024 * 1024, state));
  const qint64 average = kAnnexBytes / kFiles;
  qint64 left = kAnnexBytes;
  for (int i = 0; i < kFiles; ++i) {
    // The average is 209715200 / 320 = 655360 bytes, so a drawn size is at most 163840 + 983039 =
    // 1146879. The cap at left stops the sum from passing kAnnexBytes, and the last file takes
    // whatever remains, which makes the total exact.
    const qint64 size = i + 1 == kFiles ? left : std::min<qint64>(left, average / 4 + NextAnnexByte(state) % (average * 3 / 2));
    left -= size;
    // File 9 becomes 进度支付/第9期/附件9.bin: 9 % 7 picks the third module, 9 % 3 == 0 nests it one
    // folder deeper and the odd number selects random bytes. The file number keeps names apart
    // within a shared folder.
    const QString folder = Annex() + QLatin1Char('/') + QString::fromUtf8(kModules[i % 7]) +
                           (i % 3 == 0 ? QStringLiteral("/第%1期").arg(i % 11) : QString());
    const bool text = i % 2 == 0;
    WriteFile(folder + QStringLiteral("/附件%1.%2").arg(i).arg(text ? "txt" : "bin"),
              text ? TextBytes(size, state) : RandomBytes(size, state));
  }
}

// ---- through UnZip.so ------------------------------------------------------------------------

using ZipFunction = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, const char16_t*,
                                const char16_t*, int32_t);
using UnZipFunction = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, int32_t);

// The pointer leads into the string's own zero-terminated buffer, so the string must outlive the
// call that uses it. A temporary such as Wide(Annex()) lasts until the end of the full expression,
// which is long enough here.
const char16_t* Wide(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

struct Library {
  Library() {
    // RTLD_NOW resolves the library's undefined functions at load time, so a missing one fails
    // here and not inside a measured run. The handle stays open because the two function pointers
    // are used until the program ends.
    handle = dlopen(QV_STAGE_DIR "/UnZip.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      std::fprintf(stderr, "%s\n", dlerror());
      std::abort();
    }
    zip = reinterpret_cast<ZipFunction>(dlsym(handle, "QvZip"));
    unzip = reinterpret_cast<UnZipFunction>(dlsym(handle, "QvUnZip"));
    if (!zip || !unzip) std::abort();
  }
  void* handle = nullptr;
  ZipFunction zip = nullptr;
  UnZipFunction unzip = nullptr;
};

const Library& Ours() {
  static const Library library;
  return library;
}

void PackOurs(const QString& base) {
  const QString extension = QStringLiteral(".JSFX");
  if (Ours().zip(Wide(base), Wide(extension), Wide(Annex()), Wide(Work()), Wide(Database()), 3) != 0) std::abort();
}

void UnpackOurs(const QString& archive, const QString& target) {
  if (Ours().unzip(Wide(archive), nullptr, Wide(target), 1) != 0) std::abort();
}

// ---- libzip itself -----------------------------------------------------------------------------

void AddTree(zip_t* archive, const QString& folder, const QString& prefix) {
  const QFileInfoList items = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& item : items) {
    const QByteArray name = (prefix + item.fileName()).toUtf8();
    if (item.isDir()) {
      // libzip stores a folder entry with a slash at the end of its name, adding it where the
      // caller gave none. UnpackLibzip tells folders from files by that slash.
      if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0) std::abort();
      AddTree(archive, item.filePath(), prefix + item.fileName() + QLatin1Char('/'));
      continue;
    }
    // The source covers the whole file, from offset 0 to its end, but the contents are not read
    // yet. Once zip_file_add succeeds the archive owns the source, so it must not be freed here.
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(item.filePath()).constData(), 0, -1);
    if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) std::abort();
  }
}

void PackLibzip(const QString& path) {
  int error = 0;
  // ZIP_TRUNCATE starts from an empty archive on every run. Without it the second run would find
  // Contact.db already there, and zip_file_add, called without an overwrite flag, would fail.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) std::abort();
  zip_source_t* database = zip_source_file(archive, QFile::encodeName(Database()).constData(), 0, -1);
  if (!database || zip_file_add(archive, "Contact.db", database, 0) < 0) std::abort();
  for (const char* module : kModules) {
    const QString folder = Annex() + QLatin1Char('/') + QString::fromUtf8(module);
    if (!QFileInfo(folder).isDir()) continue;
    if (zip_dir_add(archive, module, ZIP_FL_ENC_UTF_8) < 0) std::abort();
    AddTree(archive, folder, QString::fromUtf8(module) + QLatin1Char('/'));
  }
  // Reading, compressing and writing happen in zip_close, so it must stay inside the measured
  // function. A source file that cannot be read also shows up here.
  if (zip_close(archive) != 0) std::abort();
}

void UnpackLibzip(const QString& path, const QString& target) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  if (!archive) std::abort();
  std::vector<char> buffer(256 * 1024);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0));
    const QString place = target + QLatin1Char('/') + name;
    if (name.endsWith(QLatin1Char('/'))) {
      QDir().mkpath(place);
      continue;
    }
    // fopen creates no folders. Contact.db is the first entry and lies at the root, so after
    // Fresh() this call is what makes the target folder itself.
    QDir().mkpath(QFileInfo(place).path());
    FILE* out = std::fopen(QFile::encodeName(place).constData(), "wb");
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (!out || !file) std::abort();
    zip_int64_t read = 0;
    while ((read = zip_fread(file, buffer.data(), buffer.size())) > 0)
      if (std::fwrite(buffer.data(), 1, size_t(read), out) != size_t(read)) std::abort();
    // The loop ends on 0 at the end of the entry and on a negative value after an error, so the
    // sign is tested afterwards. fclose writes out what is still buffered, and a full disk may be
    // reported only there.
    if (read < 0 || zip_fclose(file) != 0 || std::fclose(out) != 0) std::abort();
  }
  zip_discard(archive);
}

// ---- runs ---------------------------------------------------------------------------------------

void Fresh(const QString& folder) { QDir(folder).removeRecursively(); }

const QString& OursArchive() {
  static const QString path = Dir() + QStringLiteral("/ours.JSFX");
  return path;
}
const QString& LibzipArchive() {
  static const QString path = Dir() + QStringLiteral("/libzip.JSFX");
  return path;
}

void Prepare() {
  // The static's initializer runs once, whichever caller comes first. It builds both archives, so
  // an unpack benchmark chosen alone by a filter still has its input, and it loads UnZip.so before
  // anything is timed.
  static const bool made = [] {
    MakeProject();
    PackOurs(Dir() + QStringLiteral("/ours"));
    PackLibzip(LibzipArchive());
    return true;
  }();
  (void)made;
}

void BM_PackUnZipLibrary(benchmark::State& state) {
  Prepare();
  for (auto _ : state) PackOurs(Dir() + QStringLiteral("/ours"));
}
void BM_PackLibzip(benchmark::State& state) {
  Prepare();
  for (auto _ : state) PackLibzip(LibzipArchive());
}
void BM_UnpackUnZipLibrary(benchmark::State& state) {
  Prepare();
  const QString target = Dir() + QStringLiteral("/unpacked-ours");
  for (auto _ : state) {
    // Removing the previous output is not part of unpacking, so the clock stands still for it.
    // Both unpackers thus begin each iteration without a target folder.
    state.PauseTiming();
    Fresh(target);
    state.ResumeTiming();
    UnpackOurs(OursArchive(), target);
  }
}
void BM_UnpackLibzip(benchmark::State& state) {
  Prepare();
  const QString target = Dir() + QStringLiteral("/unpacked-libzip");
  for (auto _ : state) {
    state.PauseTiming();
    Fresh(target);
    state.ResumeTiming();
    UnpackLibzip(LibzipArchive(), target);
  }
}
BENCHMARK(BM_PackUnZipLibrary)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PackLibzip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UnpackUnZipLibrary)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_UnpackLibzip)->Unit(benchmark::kMillisecond)->Iterations(2);

double Ms(const std::function<void()>& run) {
  QElapsedTimer timer;
  timer.start();
  run();
  return timer.nsecsElapsed() / 1e6;
}

// What flushing the finished archive to the disk costs, which libzip does not do.
double FlushMs(const QString& path) {
  // The flush is measured on a new copy, because the archive itself was already flushed when it
  // was packed and a second flush would find little left to write.
  const QString copy = path + QStringLiteral(".flush");
  QFile::remove(copy);
  // QFile::copy refuses to replace an existing file, hence the removal before it. The copying ends
  // before the timer starts, so only open, fsync and close are counted.
  if (!QFile::copy(path, copy)) std::abort();
  QElapsedTimer timer;
  timer.start();
  const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY);
  if (fd < 0 || ::fsync(fd) != 0) std::abort();
  ::close(fd);
  const double ms = timer.nsecsElapsed() / 1e6;
  QFile::remove(copy);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Does nothing if a benchmark has already run; it is needed when the command line's filter
  // selected none, since the rounds below run regardless.
  Prepare();

  // Rounds of ours and the yardstick in turn, so that both meet the same state of the disk cache.
  std::vector<double> packs, packsLibzip, unpacks, unpacksLibzip;
  for (int round = 0; round < 3; ++round) {
    packs.push_back(Ms([] { PackOurs(Dir() + QStringLiteral("/ours")); }));
    packsLibzip.push_back(Ms([] { PackLibzip(LibzipArchive()); }));
  }
  const QString oursTarget = Dir() + QStringLiteral("/unpacked-ours");
  const QString libzipTarget = Dir() + QStringLiteral("/unpacked-libzip");
  for (int round = 0; round < 5; ++round) {
    // Fresh stays outside Ms, so deleting the last round's files does not count as unpacking time.
    Fresh(oursTarget);
    unpacks.push_back(Ms([&] { UnpackOurs(OursArchive(), oursTarget); }));
    Fresh(libzipTarget);
    unpacksLibzip.push_back(Ms([&] { UnpackLibzip(LibzipArchive(), libzipTarget); }));
  }
  const double pack = Median(packs), packLibzip = Median(packsLibzip);
  const double unpack = Median(unpacks), unpackLibzip = Median(unpacksLibzip);
  // The 8 MB in this text is typed by hand and has to follow the database size in MakeProject.
  std::printf("integrated file of %lld MB of annexes in %d files and an 8 MB database: %.1f MB packed by UnZip.so, "
              "%.1f MB by libzip\n",
              kAnnexBytes >> 20, kFiles, QFileInfo(OursArchive()).size() / 1048576.0,
              QFileInfo(LibzipArchive()).size() / 1048576.0);
  // FlushMs runs while the arguments are evaluated, after all the rounds, so it cannot disturb
  // them. Its result is shown as a share of our time and is not subtracted from pack.
  std::printf("pack: UnZip.so %.1f ms, libzip %.1f ms (flushing the archive to the disk: %.1f ms of ours)\n", pack,
              packLibzip, FlushMs(OursArchive()));
  std::printf("unpack: UnZip.so %.1f ms, libzip %.1f ms\n", unpack, unpackLibzip);
  // Above 1 means UnZip.so took longer: 1200 ms against 1000 ms prints 1.200.
  std::printf("ratio: pack_200mb_vs_libzip %.3f\n", pack / packLibzip);
  std::printf("ratio: unpack_200mb_vs_libzip %.3f\n", unpack / unpackLibzip);
  return 0;
}
