/*
 * Subclasses the frame base so that its hooks leave counters and name lists a test can read
 * afterwards. Init and load still run the base's work before counting, while refresh and save are
 * only recorded. A class record built here lets other code create such frames by name, and the
 * fixture adds the table to write into.
 */
#pragma once
// Frames for the tests of the frame base, the frame cache and the frame settings: a frame that
// records what the base and the cache ask of it, and a table of its own to write into.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/frames/uFrameCache.h"
#include "app/progress/frames/uFrameTreeList.h"
#include "app/tools/uLog.h"
#include "tests/app/progress/ProgreTestProject.h"
#include "tests/support/TestLogFolder.h"

#include <QDir>
#include <QFile>

namespace progress_test {

class TRecordingFrame : public TfmBaseFarme {
 public:
  explicit TRecordingFrame(QWidget* parent = nullptr, QString className = QStringLiteral("TfmTestFrame"))
      : TfmBaseFarme(parent), className_(std::move(className)) {
    qryRows = CreateQuery(QStringLiteral("qryRows"));
    qrySums = CreateQuery(QStringLiteral("qrySums"), -1);
  }
  QString FrameClassName() const override { return className_; }
  void InitFrame() override {
    TfmBaseFarme::InitFrame();
    ++inits;
  }
  void LoadData(TSelfData context) override {
    TfmBaseFarme::LoadData(context);
    ++loads;
  }
  void RefreshData() override { ++refreshes; }
  void SaveData() override {
    // Counted before the hook runs, so onSave already sees the raised number; an unset hook is
    // skipped, as calling an empty std::function throws.
    ++saves;
    if (onSave) onSave();
  }
  void AfterSaveDataSet(db::DataSet& d) override { savedSets << d.Name(); }
  void AfterSaveDataSetRow(db::DataSet& d) override {
    savedRows << d.FieldByName("Name").AsString();
    if (onRow) onRow(d);
  }
  void AfterSaveTreeList(TFrameTreeList& t) override { savedSets << t.objectName(); }
  void AfterSaveTreeListRow(TFrameTreeList& t) override { savedRows << TreeListGetString(t, "Name"); }
  bool RowsLocked() const override { return locked; }

  db::Query* qryRows;
  db::Query* qrySums;
  int inits = 0, loads = 0, refreshes = 0, saves = 0;
  bool locked = false;
  // Data sets and tree lists append to the same two lists, so entries stand in call order across
  // both kinds.
  QStringList savedSets, savedRows;
  std::function<void()> onSave;
  std::function<void(db::DataSet&)> onRow;

 private:
  QString className_;
};

// The lambda holds its own copy of the name, so it stays usable after the argument is gone.
inline TFrameClass RecordingClass(const QString& name) {
  return {name, [name](QWidget* parent) -> TfmBaseFarme* { return new TRecordingFrame(parent, name); }};
}

// A project with a table the frames write into.
class FrameProject : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    // Tight gives a write that fails on demand: 'bad' breaks the check, while Null or other text
    // passes. Code becomes 'dflt' only when an insert omits the column.
    Exec("Create Table FrameRows (SID Integer Primary Key Autoincrement, GUIDA Text, GUIDC Text, Name Text, "
         "Code Text Default 'dflt', Num Integer, Money Real, Flag Integer, IsDrf Integer Default 0, UpdateA Text, "
         "IsExpanded Integer Default 0, Tight Text Check (Tight Is Null Or Tight <> 'bad'))");
  }
  static QString LogText() {
    CloseLog();
    QString text;
    const QDir dir(testsupport::TestLogFolder::Path());
    for (const QString& name : dir.entryList(QDir::Files)) {
      QFile file(dir.filePath(name));
      // A file that cannot be opened is skipped, and an empty folder gives an empty string.
      if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
    }
    return text;
  }
};

}  // namespace progress_test
