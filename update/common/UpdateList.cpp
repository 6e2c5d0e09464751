#include "update/common/UpdateList.h"

#include <QStringList>

#include <nlohmann/json.hpp>

namespace update {

namespace {

using Json = nlohmann::ordered_json;

// What the updater keeps in "update/" itself; a package of that name would overwrite it.
const QStringList kOwnNames = {QStringLiteral("FileList.json"), QStringLiteral("UpgradeList.txt"),
                               QStringLiteral("ErrLog.ini"),    QStringLiteral("apply.journal"),
                               QStringLiteral("staging"),       QStringLiteral("rollback")};

QString Text(const Json& object, const char* member) {
  const auto found = object.find(member);
  if (found == object.end() || !found->is_string()) return QString();
  return QString::fromStdString(found->get<std::string>());
}

bool Flag(const Json& object, const char* member) {
  const auto found = object.find(member);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

void FreeUpgradeList(TUpgradeList& list) { TUpgradeList().swap(list); }

bool IsPlainFileName(const QString& name) {
  if (name.isEmpty() || name.toUtf8().size() > 255) return false;
  if (name.contains(QLatin1String(".."))) return false;
  for (const QChar c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  if (name == QLatin1String(".")) return false;
  for (const QString& own : kOwnNames)
    if (name.compare(own, Qt::CaseInsensitive) == 0) return false;
  return true;
}

TVersionFileList ReadVersionFileList(const QByteArray& bytes, const QString& version) {
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  const Json root = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw ListUnreadable("the file list is no JSON object");

  TVersionFileList list;
  list.UpgradeMemo = Text(root, "UpgradeMemo");
  const auto install = root.find("Install");
  if (install != root.end() && install->is_array() && !install->empty()) {
    list.HasInstall = true;
    const Json& first = install->front();
    if (first.is_object()) list.Install = {Text(first, "FileName"), Text(first, "DownUrl"), Text(first, "FileMD5")};
  }
  const auto files = root.find("FileList");
  if (files == root.end() || !files->is_array()) return list;
  for (const Json& element : *files) {
    if (!element.is_object()) continue;
    const QString name = Text(element, "FileName").trimmed();
    if (name.isEmpty()) continue;
    if (!IsPlainFileName(name)) throw ListRefused("the file list names a file outside its folder");
    list.Files.push_back({name, version, Text(element, "FileMD5").trimmed(), Flag(element, "Forcibly"),
                          Text(element, "FileSHA256").trimmed()});
  }
  return list;
}

QByteArray MergedListBytes(const TMergedList& list) {
  Json root = Json::object();
  Json files = Json::array();
  for (const TUpgrade& file : list.Files) {
    Json element = Json::object();
    element["FileName"] = Utf8(file.FFileName);
    element["FileMD5"] = Utf8(file.FFileMD5);
    element["VerSion"] = Utf8(file.FVersion);
    element["Forcibly"] = file.FForcibly;
    if (!file.FFileSHA256.isEmpty()) element["FileSHA256"] = Utf8(file.FFileSHA256);
    files.push_back(std::move(element));
  }
  root["FileList"] = std::move(files);
  Json install = Json::object();
  install["FileName"] = Utf8(list.Install.FileName);
  install["DownUrl"] = Utf8(list.Install.DownUrl);
  install["FileMD5"] = Utf8(list.Install.FileMD5);
  root["Install"] = Json::array({std::move(install)});
  root["UpgradeMemo"] = Utf8(list.UpgradeMemo);
  root["Forcibly"] = list.Forcibly;
  QByteArray body = QByteArray::fromStdString(root.dump(2, ' ', false, Json::error_handler_t::replace));
  body.replace("\n", "\r\n");
  return "\xEF\xBB\xBF" + body + "\r\n";
}

}  // namespace update
