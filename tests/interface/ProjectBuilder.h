#pragma once
// Pricing-project files made by the tests: the members written with the format layer and packed
// as the pricing program packs them, old-kind files, and SQLite files with a Config table.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include "platform/gcfx/Members.h"
#include "platform/zip/Pack.h"

namespace qvjsjktest {

struct FixtureNode {
  FixtureNode(int id = 0, int parentId = -1, int types = 2, QString caption = {}, int serial = 1, bool hasFolder = true,
              bool hasState = true, QString costTotal = {}, int deleteState = 0)
      : Id(id), ParentId(parentId), Types(types), Caption(std::move(caption)), Serial(serial), HasFolder(hasFolder),
        HasState(hasState), CostTotal(std::move(costTotal)), DeleteState(deleteState) {}
  int Id;
  int ParentId;
  int Types;
  QString Caption;
  int Serial;
  bool HasFolder;
  bool HasState;
  QString CostTotal;  // "费用合计"; null: left "&"
  int DeleteState;
};

struct FixtureAudit {
  int Version = 0;
  int DeleteState = 0;  // the file carries none; a deleted audit is one the project marks later
  QList<FixtureNode> Nodes;
};

struct FixtureProject {
  QString Kind = QStringLiteral("Gcxx");
  int FormatVersion = 4;
  int SsgcId = -1;
  int SjgcId = 0;
  double FileVersion = 3.0;
  QString PassWord = QStringLiteral("secret");
  QList<FixtureAudit> Audits{FixtureAudit{}};
};

inline QByteArray SysDataOf(const QList<FixtureNode>& nodes) {
  gcfx::SysDataMember member;
  member.TagMatched = true;
  for (const FixtureNode& node : nodes) {
    if (!node.HasState) continue;
    gcfx::SysDataRecord record;
    record.NodeId = node.Id;
    record.Kind = node.Types;
    for (int i = 0; i < 141; ++i) record.Values << QStringLiteral("&");
    if (!node.CostTotal.isNull()) record.Values[85] = node.CostTotal;
    record.FirstText = 0;
    member.Entries << record;
  }
  return gcfx::WriteSysData(member);
}

inline QByteArray TreeOf(const QList<FixtureNode>& nodes) {
  gcfx::TreeMember member;
  member.TagMatched = true;
  for (const FixtureNode& node : nodes)
    member.Nodes << gcfx::TreeRecord{node.Id, node.ParentId, node.Caption, node.Serial, node.Types, 1};
  return gcfx::WriteTree(member);
}

inline QByteArray ConfigOf(const FixtureProject& project) {
  gcfx::Config config;
  config.Kind = project.Kind;
  config.FormatVersion = project.FormatVersion;
  config.ProjectType = QStringLiteral("清单计价");
  config.SsgcId = project.SsgcId;
  config.SjgcId = project.SjgcId;
  config.AuditMaxId = int(project.Audits.size()) - 1;
  config.ZxgcMaxId = 20;
  config.PassWord = project.PassWord;
  config.FileVersion = project.FileVersion;
  return gcfx::WriteConfig(config);
}

inline QList<zip::PackEntry> EntriesOf(const FixtureProject& project) {
  QList<zip::PackEntry> entries;
  const auto file = [&](const QString& name, const QByteArray& bytes) {
    zip::PackEntry entry;
    entry.Name = name;
    entry.Bytes = bytes;
    entries << entry;
  };
  file(QStringLiteral("Config"), ConfigOf(project));
  gcfx::AuditMember audit;
  audit.TagMatched = true;
  for (const FixtureAudit& a : project.Audits)
    audit.Records << gcfx::AuditRecord{a.Version, QStringLiteral("版本%1").arg(a.Version), 45000.5};
  file(QStringLiteral("Audit"), gcfx::WriteAudit(audit));
  for (const FixtureAudit& a : project.Audits) {
    const QString folder = QString::number(a.Version) + QChar('/');
    file(folder + QStringLiteral("Tree"), TreeOf(a.Nodes));
    file(folder + QStringLiteral("SysData"), SysDataOf(a.Nodes));
    for (const FixtureNode& node : a.Nodes)
      if (node.HasFolder) file(folder + QString::number(node.Id) + QStringLiteral("/Grid"), QByteArray("x"));
  }
  return entries;
}

inline QString WriteProject(const QString& path, const FixtureProject& project) {
  zip::Pack(path, EntriesOf(project));
  return path;
}

// A project node with two single items, the first holding one unit project.
inline FixtureProject TwoSingleItems() {
  FixtureProject project;
  project.Audits[0].Nodes = {
      {0, -1, 0, QStringLiteral("工程项目"), 1, true, true, QStringLiteral("1234.5")},
      {1, 0, 1, QStringLiteral("单项一"), 1},
      {2, 1, 2, QStringLiteral("单位一"), 1},
      {3, 0, 1, QStringLiteral("单项二"), 2},
  };
  return project;
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An SQLite file with Config(MemberName, MemberValue) holding SsgcId.
inline QString WriteSqliteProject(const QString& path, const QString& ssgcId) {
  sqlite3* db = nullptr;
  sqlite3_open(path.toUtf8().constData(), &db);
  const QByteArray sql = QStringLiteral(
                             "create table Config(MemberName text, MemberValue text);"
                             "insert into Config values('Kind','Gcxx');"
                             "insert into Config values('SsgcId','%1');")
                             .arg(ssgcId)
                             .toUtf8();
  sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return path;
}

}  // namespace qvjsjktest
