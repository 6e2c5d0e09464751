#include "app/tools/uFieldHeaderFile.h"

#include "app/tools/uDefine.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/sys/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

using nlohmann::ordered_json;

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kFileName = QStringLiteral("FieldHeader");

std::string Utf8(const QString& text) { return text.toStdString(); }

QString TextMember(const ordered_json& json, const char* name) {
  const auto it = json.find(name);
  return it != json.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

double NumberMember(const ordered_json& json, const char* name) {
  const auto it = json.find(name);
  return it != json.end() && it->is_number() ? it->get<double>() : -1.0;
}

int IntMember(const ordered_json& json, const char* name) {
  return static_cast<int>(std::lround(NumberMember(json, name)));
}

// Widths are whole pixels as a rule; they are written as such.
ordered_json Number(double value) {
  if (std::floor(value) == value && std::fabs(value) < 1e15) return static_cast<qint64>(value);
  return value;
}

// Program folders are writable as a rule; one installed for all users is not. A folder that is not
// there yet counts as writable when the folder it would be made in is.
bool WritableFolder(const QString& folder) {
  QFileInfo info(QDir::cleanPath(folder));
  while (!info.exists()) {
    const QString parent = info.absolutePath();
    if (parent == info.absoluteFilePath()) return false;
    info = QFileInfo(parent);
  }
  return info.isDir() && info.isWritable();
}

QString UserTemplateFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/qvcost/QVMKTR/Moban/");
}

QString InstalledTemplateFolder() { return AppDir + QStringLiteral("Data/Moban/"); }

enum class FileRead { Missing, Unreadable, Read };

// The document of a template file, without its byte-order mark.
FileRead ReadTemplateDocument(const QString& fileName, ordered_json& document, QString& error) {
  QFile file(fileName);
  if (!file.exists()) return FileRead::Missing;
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return FileRead::Unreadable;
  }
  QByteArray bytes = file.readAll();
  if (bytes.startsWith(kBom)) bytes.remove(0, kBom.size());
  if (bytes.trimmed().isEmpty()) return FileRead::Missing;
  try {
    document = ordered_json::parse(bytes.constBegin(), bytes.constEnd());
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
    return FileRead::Unreadable;
  }
  if (!document.is_object()) {
    error = QStringLiteral("the template is not a JSON object");
    return FileRead::Unreadable;
  }
  return FileRead::Read;
}

const ordered_json* FindEntry(const ordered_json& document, const QString& formKey, const QString& gridName) {
  const auto form = document.find(Utf8(formKey));
  if (form == document.end() || !form->is_array()) return nullptr;
  const std::string grid = Utf8(gridName);
  for (const ordered_json& holder : *form) {
    if (!holder.is_object()) continue;
    const auto entry = holder.find(grid);
    if (entry != holder.end()) return entry->is_array() ? &*entry : nullptr;
  }
  return nullptr;
}

QString ProgramFileVersion() {
  TVersionInfo version = VersionInfo;
  if (version.FExtFileVer.isEmpty()) FillProgramVersion(version);
  return version.FExtFileVer;
}

}  // namespace

ordered_json TFieldHeaderItem::ToJson() const {
  ordered_json json = ordered_json::object();
  json["GUIDA"] = Utf8(GUIDA);
  json["fmName"] = Utf8(fmName);
  json["gdName"] = Utf8(gdName);
  json["Name"] = Utf8(Name);
  json["DBFieldName"] = Utf8(DBFieldName);
  json["Origin"] = Utf8(Origin);
  json["IsShow"] = IsShow;
  json["SysCaption"] = Utf8(SysCaption);
  json["UseCaption"] = Utf8(UseCaption);
  json["IsMoving"] = IsMoving;
  json["IsSorting"] = IsSorting;
  json["FieldWidth"] = Number(FieldWidth);
  json["FieldHeight"] = Number(FieldHeight);
  if (Banded) {
    json["FieldColIndex"] = FieldColIndex;
    json["FieldBandIndex"] = FieldBandIndex;
    if (HasBand) {
      json["BandCaption"] = Utf8(BandCaption);
      json["BandIndex"] = BandIndex;
      json["BandColIndex"] = BandColIndex;
      json["BandHeight"] = BandHeight;
      json["BandFixedKind"] = BandFixedKind;
    }
  }
  json["OrderA"] = OrderA;
  return json;
}

TFieldHeaderItem TFieldHeaderItem::FromJson(const ordered_json& json) {
  TFieldHeaderItem item;
  item.GUIDA = TextMember(json, "GUIDA");
  item.fmName = TextMember(json, "fmName");
  item.gdName = TextMember(json, "gdName");
  item.Name = TextMember(json, "Name");
  item.DBFieldName = TextMember(json, "DBFieldName");
  item.Origin = TextMember(json, "Origin");
  item.IsShow = IntMember(json, "IsShow");
  item.SysCaption = TextMember(json, "SysCaption");
  item.UseCaption = TextMember(json, "UseCaption");
  item.IsMoving = IntMember(json, "IsMoving");
  item.IsSorting = IntMember(json, "IsSorting");
  item.FieldWidth = NumberMember(json, "FieldWidth");
  item.FieldHeight = NumberMember(json, "FieldHeight");
  item.Banded = json.contains("FieldColIndex") || json.contains("FieldBandIndex");
  item.FieldColIndex = IntMember(json, "FieldColIndex");
  item.FieldBandIndex = IntMember(json, "FieldBandIndex");
  item.HasBand = json.contains("BandCaption");
  item.BandCaption = TextMember(json, "BandCaption");
  item.BandIndex = IntMember(json, "BandIndex");
  item.BandColIndex = IntMember(json, "BandColIndex");
  item.BandHeight = IntMember(json, "BandHeight");
  item.BandFixedKind = IntMember(json, "BandFixedKind");
  item.OrderA = IntMember(json, "OrderA");
  return item;
}

QString InstalledFieldHeaderFileName() { return InstalledTemplateFolder() + kFileName; }

QString FieldHeaderFileName() {
  const QString installed = InstalledTemplateFolder();
  return (WritableFolder(installed) ? installed : UserTemplateFolder()) + kFileName;
}

QString FieldHeaderReadFileName() {
  const QString written = FieldHeaderFileName();
  return QFileInfo::exists(written) ? written : InstalledFieldHeaderFileName();
}

TFieldHeaderEntry LoadFieldMoudleJson(const QString& formKey, const QString& gridName) {
  TFieldHeaderEntry result;
  const QString fileName = FieldHeaderReadFileName();
  ordered_json document;
  QString error;
  switch (ReadTemplateDocument(fileName, document, error)) {
    case FileRead::Missing:
      result.state = TFieldHeaderEntry::Missing;
      return result;
    case FileRead::Unreadable:
      WriteLog(QStringLiteral("uSystools-LoadFieldMoudleJson，备份表头样式失败！"), fileName + QLatin1Char(' ') + error);
      result.state = TFieldHeaderEntry::NoEntry;
      return result;
    case FileRead::Read: break;
  }
  const ordered_json* entry = FindEntry(document, formKey, gridName);
  result.state = entry ? TFieldHeaderEntry::Found : TFieldHeaderEntry::NoEntry;
  if (entry)
    for (const ordered_json& item : *entry)
      if (item.is_object()) result.items.push_back(TFieldHeaderItem::FromJson(item));
  return result;
}

bool WriteFieldHeaderEntry(const QString& formKey, const QString& gridName, const std::vector<TFieldHeaderItem>& items) {
  const QString target = FieldHeaderFileName();
  ordered_json document;
  QString error;
  const FileRead read = ReadTemplateDocument(FieldHeaderReadFileName(), document, error);
  if (read == FileRead::Unreadable)
    WriteLog(QStringLiteral("SaveFieldMoudleJson"), QStringLiteral("模板文件无法读取，重新建立：") + error);
  if (read != FileRead::Read || document.empty()) document = ordered_json{{"Ver", Utf8(ProgramFileVersion())}};

  ordered_json& form = document[Utf8(formKey)];
  if (!form.is_array()) form = ordered_json::array();
  const std::string grid = Utf8(gridName);
  ordered_json* holder = nullptr;
  for (ordered_json& candidate : form) {
    if (candidate.is_object() && candidate.contains(grid)) {
      candidate.erase(grid);
      holder = &candidate;
      break;
    }
  }
  if (!holder) {
    for (auto it = form.rbegin(); it != form.rend() && !holder; ++it)
      if (it->is_object()) holder = &*it;
  }
  if (!holder) holder = &form.emplace_back(ordered_json::object());

  ordered_json entry = ordered_json::array();
  entry.push_back(Utf8(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
  for (const TFieldHeaderItem& item : items) entry.push_back(item.ToJson());
  (*holder)[grid] = std::move(entry);

  QDir().mkpath(QFileInfo(target).absolutePath());
  const sys::Status written = sys::WriteFileSafely(target, kBom + QByteArray::fromStdString(document.dump(2)));
  if (!written) WriteLog(QStringLiteral("SaveFieldMoudleJson"), target + QLatin1Char(' ') + written.Error());
  return written.Ok();
}
