#pragma once
// A project folder in a temporary directory whose Contact.db holds the named tables, created from
// the template's schema files so that names and types are the template's, connected as the
// project database. Messages are recorded instead of shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"

namespace dbtools_test {

// CREATE TABLE text of a table and its CREATE INDEX lines, from data/schema/*.sql.
inline QString TemplateTableSql(const QString& table) {
  const QDir dir(QStringLiteral(QV_SOURCE_DIR "/data/schema"));
  QString create;
  QString indexes;
  const QRegularExpression head(QStringLiteral("^CREATE TABLE \"?%1\"? \\(").arg(QRegularExpression::escape(table)),
                                QRegularExpression::MultilineOption);
  const QRegularExpression index(
      QStringLiteral("^CREATE (UNIQUE )?INDEX \\S+ ON \"?%1\"? \\(.*\\);$").arg(QRegularExpression::escape(table)),
      QRegularExpression::MultilineOption);
  for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    const auto match = head.match(text);
    if (match.hasMatch()) {
      const qsizetype end = text.indexOf(QStringLiteral("\n);"), match.capturedStart());
      create = text.mid(match.capturedStart(), end + 3 - match.capturedStart());
    }
    for (auto it = index.globalMatch(text); it.hasNext();) indexes += QLatin1Char('\n') + it.next().captured(0);
  }
  return create.isEmpty() ? QString() : create + indexes;
}

class ProjectDb : public ::testing::Test {
 protected:
  // Call from the test's SetUp with the tables it needs.
  void CreateProject(const QStringList& tables) {
    ASSERT_TRUE(dir_.isValid());
    savedWork_ = ProjectWorkDir;
    savedCache_ = ProjectCacheDir;
    ProjectWorkDir = dir_.path();
    ProjectCacheDir = dir_.path();
    {
      db::Connection seed;
      seed.Open(ProjectDBFileName(), db::Connection::OpenMode::CreateIfMissing);
      for (const QString& table : tables) {
        const QString sql = TemplateTableSql(table);
        ASSERT_FALSE(sql.isEmpty()) << "no table " << table.toStdString() << " in the schema files";
        seed.Execute(sql);
      }
    }
    Connect();
  }
  // The same with a copy of the staged template database: every table of a new project.
  void CreateProjectFromTemplate() {
    ASSERT_TRUE(dir_.isValid());
    savedWork_ = ProjectWorkDir;
    savedCache_ = ProjectCacheDir;
    ProjectWorkDir = dir_.path();
    ProjectCacheDir = dir_.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()));
    QFile::setPermissions(ProjectDBFileName(), QFile::ReadOwner | QFile::WriteOwner);
    Connect();
  }
  void TearDown() override {
    if (!created_) return;
    DisconnectProjectDB();
    ResetProjectTransactionState();
    SetMessageBoxHook(savedHook_);
    ProjectWorkDir = savedWork_;
    ProjectCacheDir = savedCache_;
  }

  void Connect() {
    savedHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      return 1;
    });
    DisconnectProjectDB();
    ResetProjectTransactionState();
    created_ = true;
    ASSERT_TRUE(ConnectProjectDB());
  }

  static db::Connection& Db() { return dmData().ConJS; }
  static QVariant Scalar(const QString& sql, const db::Params& params = {}) { return Db().ScalarValue(sql, params); }

  struct Shown {
    QString text;
    int kind;
  };
  QTemporaryDir dir_;
  std::vector<Shown> shown_;

 private:
  TMessageBoxHook savedHook_;
  QString savedWork_, savedCache_;
  bool created_ = false;
};

}  // namespace dbtools_test
