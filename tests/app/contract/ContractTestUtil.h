#pragma once
// A project made from the template database with its annex folder, a message-box hook that keeps
// what was shown and answers from a queue, and small readers of the annex table.
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "tests/app/shell/TestProject.h"
#include "tests/app/tools/AnnexTestUtil.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace contracttest {

// A program folder of its own (AppDir) holding the staged archive library, for the routines that
// unpack files through it and work below its "Temp/".
class ProgramFolderScope {
 public:
  ProgramFolderScope() : saved_(AppDir) {
    AppDir = dir_.path() + QStringLiteral("/");
    EXPECT_TRUE(QFile::copy(QStringLiteral(QV_STAGE_DIR "/UnZip.so"), AppDir + QStringLiteral("UnZip.so")));
  }
  ~ProgramFolderScope() { AppDir = saved_; }
  ProgramFolderScope(const ProgramFolderScope&) = delete;
  ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;
  // What is left in "Temp/".
  QStringList TempEntries() const {
    return QDir(AppDir + QStringLiteral("Temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }

 private:
  QTemporaryDir dir_;
  QString saved_;
};

using Shown = std::pair<QString, int>;

class ContractProject : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook_ = SetMessageBoxHook([this](const QString& text, int kind) {
      shown_.push_back({text, kind});
      if (answers_.empty()) return 1;
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    });
  }
  void TearDown() override { SetMessageBoxHook(previousHook_); }

  QVariant Scalar(const QString& sql, const db::Params& params = {}) { return project_.Scalar(sql, params); }
  void Exec(const QString& sql) { dmData().ConJS.Execute(sql); }
  // "name=IsDel" of the table's rows that match the condition, by SID.
  QStringList Rows(const QString& where) {
    QStringList rows;
    db::Query q(&dmData().ConJS);
    q.SetSQL(QStringLiteral("Select FjName, IsDel, Address From ContractFjList Where ") + where + " Order By SID");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      rows << q.Fields(0).AsString() + "=" + q.Fields(1).AsString();
    return rows;
  }
  QString Address(const QString& name) {
    return Scalar("Select Address From ContractFjList Where FjName = :n And IsDel >= 0", {{"n", name}}).toString();
  }
  QStringList Texts() const {
    QStringList texts;
    for (const auto& s : shown_) texts << s.first;
    return texts;
  }

  TemplateProject project_;
  annextest::AnnexFolderScope annex_;
  std::vector<Shown> shown_;
  std::deque<int> answers_;

 private:
  TMessageBoxHook previousHook_;
};

}  // namespace contracttest
