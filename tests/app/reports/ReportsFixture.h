#pragma once
// The report centre's fixture: a program folder of its own with an NREP tree of templates made by
// a small builder, a project made from the template database with ledger rows, the program's
// message boxes and input boxes answered from queues, and the report centre's state.
#include "app/reports/uReportCentre.h"
#include "app/shell/uInputBox.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Connection.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "tests/app/tools/SampleProject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

namespace reportstest {

// A template with only what the report list reads: data source, style and program index.
inline void WriteHeaderTemplate(const QString& path, const QString& dataSource, int style, int programIndex = 0) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  TReportControl design;
  design.NewTable(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0);
  design.FDataSource = dataSource;
  design.FReportStyle = style;
  design.FProgramIndex = programIndex;
  design.SaveToFile(path, false);
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Message boxes recorded as "kind:text" and answered from a queue (1 when it is empty).
struct Boxes {
  QStringList shown;
  std::deque<int> answers;
  TMessageBoxHook saved;
  Boxes() {
    saved = SetMessageBoxHook([this](const QString& text, int kind) {
      shown << QStringLiteral("%1:%2").arg(kind).arg(text);
      if (answers.empty()) return 1;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
  }
  ~Boxes() { SetMessageBoxHook(saved); }
  QString Last() const { return shown.isEmpty() ? QString() : shown.last(); }
};

class ReportCentreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString savedAppDir = AppDir;
  QString savedWorkDir = ProjectWorkDir;
  Boxes boxes;
  widgets::DialogHook dialogs;
  std::unique_ptr<TReportCentre> centre;

  QString Nrep() const { return dir.filePath(QStringLiteral("NREP")); }
  QString Module(const QString& name) const { return Nrep() + u'/' + name; }

  void SetUp() override {
    AppDir = dir.path() + u'/';
    QDir().mkpath(dir.filePath(QStringLiteral("project")));
    ASSERT_TRUE(OpenSampleProject(dir.filePath(QStringLiteral("project"))));
    QDir().mkpath(Nrep());
    QFile::copy(QStringLiteral(QV_SOURCE_DIR "/data/reports/printdatasource.ini"),
                Nrep() + QStringLiteral("/printdatasource.ini"));
  }
  void TearDown() override {
    centre.reset();
    DisconnectProjectDB();
    AppDir = savedAppDir;
    ProjectWorkDir = savedWorkDir;
  }
  void MakeCentre() {
    centre = std::make_unique<TReportCentre>();
    centre->ModuleOpened();
  }
  db::Connection& Db() { return dmData().ConJS; }
  void Exec(const QString& sql, const db::Params& params = {}) { Db().Execute(sql, params); }

  // The rows of a list (all, whatever its filter) as "name:level:category-guid-empty".
  static QStringList Names(db::MemTable& rows) {
    QStringList names;
    const int name = rows.FieldIndex(QStringLiteral("ReportName"));
    for (int r = 0; r < rows.RecordCount(); ++r) names << rows.RowValue(r, name).toString();
    return names;
  }
  static bool Locate(db::MemTable& rows, const QString& name) {
    return rows.Locate(QStringLiteral("ReportName"), name);
  }
  static int Checked(db::MemTable& rows, const QString& name) {
    const int row = rows.FindRow(QStringLiteral("ReportName"), name);
    return row < 0 ? -1 : rows.RowValue(row, rows.FieldIndex(QStringLiteral("IsSel"))).toInt();
  }
};

}  // namespace reportstest
