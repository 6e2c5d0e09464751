#include "app/tools/uRecentProjects.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include "app/tools/uAppConfig.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/SafeFile.h"

using nlohmann::ordered_json;

namespace {

const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

ordered_json FreshDocument() {
  ordered_json doc = ordered_json::object();
  doc["Ver"] = 1.02;
  return doc;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

QString TextMember(const ordered_json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The list as stored; a missing file gives a fresh document, a damaged one a fresh document with an
// empty list (and a log line naming the routine).
ordered_json LoadDocument(const QString& routine, bool* existed = nullptr) {
  const QString path = ProjectRecordFileName();
  if (existed) *existed = QFileInfo::exists(path);
  QFile file(path);
  if (!file.exists()) return FreshDocument();
  try {
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith(kBom)) bytes.remove(0, kBom.size());
    ordered_json doc = ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size());
    if (!doc.is_object()) throw std::runtime_error("the list is not a JSON object");
    const auto ver = doc.find("Ver");
    if (ver != doc.end() && !ver->is_number() && !ver->is_string()) throw std::runtime_error("\"Ver\" is neither a number nor a text");
    const auto list = doc.find("gcList");
    if (list != doc.end() && !list->is_array()) throw std::runtime_error("\"gcList\" is not an array");
    return doc;
  } catch (const std::exception& error) {
    WriteLog(routine, QStringLiteral("最近工程列表无法读取，已重建：%1: %2").arg(path, QString::fromUtf8(error.what())));
    ordered_json doc = FreshDocument();
    doc["gcList"] = ordered_json::array();
    return doc;
  }
}

int SaveDocument(const QString& routine, const ordered_json& doc) {
  const QByteArray text = kBom + QByteArray::fromStdString(doc.dump(2));
  const sys::Status written = sys::WriteFileSafely(ProjectRecordFileName(), text);
  if (written) return 0;
  WriteLog(routine, written.Error());
  return -1;
}

bool RemoveEntry(ordered_json& doc, const QString& name, const QString& folder) {
  const auto list = doc.find("gcList");
  if (list == doc.end()) return false;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (!it->is_object()) continue;
    if (TextMember(*it, "gcName").compare(name, Qt::CaseInsensitive) == 0 &&
        TextMember(*it, "gcPath").compare(folder, Qt::CaseInsensitive) == 0) {
      list->erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace

QString ProjectRecordFileName() { return NormalizeFolder(AppDir) + QStringLiteral("Data/record"); }

int RemoveProjectRecord(const QString& name, const QString& folder) {
  bool existed = false;
  ordered_json doc = LoadDocument(QStringLiteral("RemoveProjectRecord"), &existed);
  if (!existed) return 0;
  RemoveEntry(doc, name, folder);
  return SaveDocument(QStringLiteral("RemoveProjectRecord"), doc);
}

int SaveProjectRecord(const QString& name, const QString& folder) {
  const QString routine = QStringLiteral("另存为SaveProjectRecord");
  bool existed = false;
  ordered_json doc = LoadDocument(routine, &existed);
  if (!existed) return 0;
  RemoveEntry(doc, name, folder);
  if (!doc.contains("gcList")) {
    doc["Ver"] = 1.02;
    doc["gcList"] = ordered_json::array();
  }
  const std::string now = Utf8(Now());
  ordered_json entry = ordered_json::object();
  entry["gcName"] = Utf8(name);
  entry["gcPath"] = Utf8(folder);
  entry["ADate"] = now;
  entry["BDate"] = now;
  entry["Remarks"] = "";
  doc["gcList"].push_back(std::move(entry));
  return SaveDocument(routine, doc);
}

int TouchProjectRecord(const QString& name) {
  const QString routine = QStringLiteral("TouchProjectRecord");
  ordered_json doc = LoadDocument(routine);
  const QString key = ProjectFileDir + name;
  const auto list = doc.find("gcList");
  if (list != doc.end()) {
    for (ordered_json& entry : *list) {
      if (!entry.is_object() || TextMember(entry, "gcPath") + TextMember(entry, "gcName") != key) continue;
      entry["BDate"] = Utf8(Now());
      break;
    }
  }
  return SaveDocument(routine, doc);
}

QList<TProjectRecord> ReadProjectRecords(const QString& routine) {
  QList<TProjectRecord> records;
  const ordered_json doc = LoadDocument(routine);
  const auto list = doc.find("gcList");
  if (list == doc.end()) return records;
  for (const ordered_json& entry : *list) {
    if (!entry.is_object()) continue;
    records.append({TextMember(entry, "gcName"), TextMember(entry, "gcPath"), TextMember(entry, "ADate"),
                    TextMember(entry, "BDate"), TextMember(entry, "Remarks")});
  }
  return records;
}

int WriteProjectRecords(const QList<TProjectRecord>& records, const QString& routine) {
  ordered_json doc = ordered_json::object();
  doc["Ver"] = "1.02";
  ordered_json list = ordered_json::array();
  for (const TProjectRecord& record : records) {
    ordered_json entry = ordered_json::object();
    entry["gcName"] = Utf8(record.Name);
    entry["gcPath"] = Utf8(record.Path);
    entry["ADate"] = Utf8(record.ADate);
    entry["BDate"] = Utf8(record.BDate);
    entry["Remarks"] = Utf8(record.Remarks);
    list.push_back(std::move(entry));
  }
  doc["gcList"] = std::move(list);
  return SaveDocument(routine, doc);
}
