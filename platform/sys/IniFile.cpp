#include "platform/sys/IniFile.h"

#include "platform/rtl/Gbk.h"
#include "platform/rtl/Numbers.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/SafeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>

// Only the byte interface is used: texts are converted to and from UTF-8 here.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace sys {

namespace {

using Ini = CSimpleIniA;

struct FileStamp {
  bool exists = false;
  ino_t inode = 0;
  off_t size = 0;
  timespec mtime{};
  bool operator==(const FileStamp& o) const {
    return exists == o.exists && inode == o.inode && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileStamp StampOf(const QString& path) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
    stamp.exists = true;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtime = st.st_mtim;
  }
  return stamp;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. GBK text almost never passes.
bool IsUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned char c = p[i];
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, code = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, code = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, code = c & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i + k] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// QString::fromUtf8 drops a byte-order mark at the start, so a name beginning with one (a file
// appended to another that had one) would be listed under a name that does not find it.
QString TextOf(const char* utf8) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(utf8));
}

std::optional<qint64> ParseInteger(const QString& text) {
  qint64 value = 0;
  if (!rtl::TryStrToInt64(text.trimmed(), value)) return std::nullopt;
  return value;
}

}  // namespace

class IniFile::Data {
 public:
  Data() { Reset(); }
  void Reset() {
    // Duplicate keys are kept as read so that the first one wins, as it always did; a write replaces them all.
    ini = std::make_unique<Ini>(/*isUtf8=*/true, /*multiKey=*/true, /*multiLine=*/false);
    ini->SetSpaces(false);
  }
  std::unique_ptr<Ini> ini;
  FileStamp stamp;
};

IniFile::IniFile(const QString& path) : data_(std::make_unique<Data>()), path_(path) {
  if (!QFile::exists(path_)) {
    const QString other = FindFileNoCase(path_);
    if (!other.isEmpty()) path_ = other;
  }
  Reload();
}

IniFile::~IniFile() = default;

void IniFile::Reload() {
  dirty_ = false;
  Load();
}

void IniFile::Load() const {
  data_->Reset();
  wasGbk_ = false;
  lastError_.clear();
  data_->stamp = StampOf(path_);
  if (!data_->stamp.exists) return;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) {
    lastError_ = file.errorString();
    return;
  }
  QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  if (!IsUtf8(bytes)) {
    bytes = rtl::FromGbk(bytes).toUtf8();
    wasGbk_ = true;
  }
  if (data_->ini->LoadData(bytes.constData(), static_cast<size_t>(bytes.size())) < 0) {
    lastError_ = QStringLiteral("cannot parse %1").arg(path_);
  }
}

// Another program may have rewritten the file since it was read; unsaved changes of ours win.
void IniFile::Refresh() const {
  if (!dirty_ && !(StampOf(path_) == data_->stamp)) Load();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  Refresh();
  const char* value = data_->ini->GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr, nullptr);
  return value ? TextOf(value) : defaultValue;
}

qint64 IniFile::ReadInteger(const QString& section, const QString& key, qint64 defaultValue) const {
  return ParseInteger(ReadString(section, key)).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  const QString text = ReadString(section, key).trimmed();
  if (const auto number = ParseInteger(text)) return *number != 0;
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  return defaultValue;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Refresh();
  const QByteArray sectionText = section.toUtf8();
  QByteArray keyText = key.toUtf8();
  // Replacing a key re-creates it; keep the spelling the file already has.
  if (const Ini::TKeyVal* keys = data_->ini->GetSection(sectionText.constData())) {
    const auto existing = keys->find(Ini::Entry(keyText.constData()));
    if (existing != keys->end()) keyText = QByteArray(existing->first.pItem);
  }
  const SI_Error rc = data_->ini->SetValue(sectionText.constData(), keyText.constData(), value.toUtf8().constData(),
                                           nullptr, /*forceReplace=*/true);
  if (rc < 0) {
    lastError_ = QStringLiteral("cannot set %1/%2").arg(section, key);
    return false;
  }
  return Changed();
}

bool IniFile::WriteInteger(const QString& section, const QString& key, qint64 value) {
  return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString& section) const {
  Refresh();
  return data_->ini->GetSection(section.toUtf8().constData()) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  Refresh();
  return data_->ini->GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr, nullptr) != nullptr;
}

QStringList IniFile::Sections() const {
  Refresh();
  Ini::TNamesDepend names;
  data_->ini->GetAllSections(names);
  names.sort(Ini::Entry::LoadOrder());
  QStringList result;
  for (const auto& entry : names) {
    // SimpleIni keeps keys found before any section header under an unnamed section.
    if (entry.pItem[0] != '\0') result << TextOf(entry.pItem);
  }
  return result;
}

QStringList IniFile::Keys(const QString& section) const {
  Refresh();
  Ini::TNamesDepend names;
  data_->ini->GetAllKeys(section.toUtf8().constData(), names);
  names.sort(Ini::Entry::LoadOrder());
  QStringList result;
  for (const auto& entry : names) result << TextOf(entry.pItem);
  return result;
}

bool IniFile::EraseSection(const QString& section) {
  Refresh();
  if (!data_->ini->Delete(section.toUtf8().constData(), nullptr, true)) return true;
  return Changed();
}

bool IniFile::DeleteKey(const QString& section, const QString& key) {
  Refresh();
  if (!data_->ini->Delete(section.toUtf8().constData(), key.toUtf8().constData(), false)) return true;
  return Changed();
}

bool IniFile::Changed() {
  dirty_ = true;
  return autoSave_ ? UpdateFile() : true;
}

bool IniFile::UpdateFile() {
  if (!dirty_) return true;
  std::string saved;
  if (data_->ini->Save(saved, /*addSignature=*/false) < 0) {
    lastError_ = QStringLiteral("cannot format %1").arg(path_);
    return false;
  }
  // SimpleIni puts two blank lines between sections; one is what the files have always looked like.
  std::string text;
  text.reserve(saved.size());
  int newlines = 0;
  for (const char c : saved) {
    newlines = c == '\n' ? newlines + 1 : 0;
    if (newlines <= 2) text += c;
  }
  const Status written = WriteFileSafely(path_, QByteArray::fromStdString(text));
  if (!written) {
    lastError_ = written.Error();
    return false;
  }
  dirty_ = false;
  wasGbk_ = false;
  lastError_.clear();
  data_->stamp = StampOf(path_);
  return true;
}

}  // namespace sys
