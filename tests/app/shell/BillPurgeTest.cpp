// Finishing an import of priced bills: staged rows discarded, one owner's accepted, an owner's
// bill cleared, in every contract bill table and the companion tables, all or nothing.
#include "app/shell/uBillPurge.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uDefine.h"
#include "app/tools/uShowMessage.h"

#include "TestProject.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Owners whose keys would end a quoted literal.
const QString kA = QStringLiteral("甲'\" Or 1=1 --");
const QString kB = QStringLiteral("乙'");

const QStringList kCompanions = {"GCFX_FileData", "GCFX_ProjectFile", "modCount"};

// Per table, each owner's staged (s), live (l) and deleted (d) row, labelled in GUIDB. The bill
// tables name the owner of the mode in its column and the other owner in the other column, so
// that a wrong column shows.
class BillPurgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hook_ = SetMessageBoxHook([this](const QString& text, int) {
      shown_ << text;
      return 1;
    });
  }
  void TearDown() override { SetMessageBoxHook(hook_); }

  // Replaces the rows of every table.
  void Fill(int mode) {
    const QString ownerColumn = mode == 1 ? "GUIDD" : "GUIDC";
    const QString otherColumn = mode == 1 ? "GUIDC" : "GUIDD";
    ExecProjectScript("Begin");
    for (const QString& table : CJZBillTables + kCompanions) {
      ExecProjectSQL("Delete From " + table);
      const bool bill = CJZBillTables.contains(table);
      for (const auto& [label, owner, isDel] : Rows()) {
        const QString other = owner == kA ? kB : kA;
        if (bill)
          ExecProjectSQLEx(QString("Insert Into %1 (GUIDB, %2, %3, IsDel) Values (:L, :O, :X, :D)")
                               .arg(table, ownerColumn, otherColumn),
                           {{"L", label}, {"O", owner}, {"X", other}, {"D", isDel}});
        else
          ExecProjectSQLEx(QString("Insert Into %1 (GUIDB, GUIDE, IsDel) Values (:L, :O, :D)").arg(table),
                           {{"L", label}, {"O", owner}, {"D", isDel}});
      }
    }
    ExecProjectScript("Commit");
  }
  struct Row {
    QString label, owner;
    int isDel;
  };
  static std::vector<Row> Rows() {
    return {{"As", kA, 2}, {"Al", kA, 0}, {"Ad", kA, -1}, {"Bs", kB, 2}, {"Bl", kB, 0}, {"Bd", kB, -1}};
  }
  // "label:IsDel" of a table's rows.
  QStringList State(const QString& table) {
    QStringList s;
    db::Query rows;
    OpenProjectQuery(&rows, QString("Select GUIDB || ':' || IsDel As R From %1 Order By GUIDB").arg(table));
    for (rows.First(); !rows.Eof(); rows.Next()) s << rows.FieldByName("R").AsString();
    return s;
  }
  // Every table's state, to compare before and after a routine.
  QStringList Everything() {
    QStringList all;
    for (const QString& table : CJZBillTables + kCompanions) all << table + "=" + State(table).join(',');
    return all;
  }
  void ExpectEveryTable(const QStringList& bill, const QStringList& files, const QStringList& counters) {
    for (const QString& table : CJZBillTables) EXPECT_EQ(State(table), bill) << table.toStdString();
    EXPECT_EQ(State("GCFX_FileData"), files);
    EXPECT_EQ(State("GCFX_ProjectFile"), files);
    EXPECT_EQ(State("modCount"), counters);
  }

  TemplateProject project_;
  TMessageBoxHook hook_;
  QStringList shown_;
};

TEST_F(BillPurgeTest, AcceptingAnOwnersStagedRowsReplacesItsBillAndDropsTheOthersStagedRows) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Fill(mode);
    EXPECT_TRUE(PurgeDeletedRowsExcept(kA, mode, nullptr));
    const QStringList accepted{"As:0", "Bd:-1", "Bl:0"};
    ExpectEveryTable(accepted, accepted, accepted);
  }
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(BillPurgeTest, DiscardingStagedRowsKeepsLiveAndDeletedRows) {
  Fill(1);
  EXPECT_TRUE(PurgeDeletedRows(false));
  const QStringList kept{"Ad:-1", "Al:0", "Bd:-1", "Bl:0"};
  ExpectEveryTable(kept, kept, kept);
}

TEST_F(BillPurgeTest, ClearingAnOwnersBillTakesAllItsRowsButNotItsCounters) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Fill(mode);
    EXPECT_TRUE(DeleteContractTableRows(kA, mode, nullptr));
    const QStringList others{"Bd:-1", "Bl:0", "Bs:2"};
    ExpectEveryTable(others, others, {"Ad:-1", "Al:0", "As:2", "Bd:-1", "Bl:0", "Bs:2"});
  }
}

TEST_F(BillPurgeTest, AnUnknownModeChangesNothing) {
  Fill(1);
  const QStringList before = Everything();
  EXPECT_FALSE(PurgeDeletedRowsExcept(kA, 3, nullptr));
  EXPECT_FALSE(DeleteContractTableRows(kA, 0, nullptr));
  EXPECT_EQ(Everything(), before);
}

TEST_F(BillPurgeTest, AFailureHalfWayLeavesEveryTableAsItWas) {
  Fill(1);
  // A table in the middle of the list refuses to lose rows.
  ExecProjectScript("Create Trigger Refuse Before Delete On CJZDWPS Begin Select Raise(Abort, 'refused'); End;");
  const QStringList before = Everything();
  const struct {
    const char* name;
    std::function<bool()> run;
  } routines[] = {
      {"PurgeDeletedRows", [] { return PurgeDeletedRows(false); }},
      {"PurgeDeletedRowsExcept", [] { return PurgeDeletedRowsExcept(kA, 1, nullptr); }},
      {"DeleteContractTableRows", [] { return DeleteContractTableRows(kA, 1, nullptr); }},
  };
  for (const auto& routine : routines) {
    SCOPED_TRACE(routine.name);
    EXPECT_FALSE(routine.run());
    EXPECT_EQ(Everything(), before);
    EXPECT_FALSE(ProjectTransactionActive());
    EXPECT_FALSE(dmData().ConJS.InTransaction());
  }
  EXPECT_TRUE(shown_.isEmpty());  // the caller shows its one message
}

TEST_F(BillPurgeTest, AFailureInsideTheCallersTransactionRollsItAllBack) {
  Fill(1);
  ExecProjectScript("Create Trigger Refuse Before Update On modCount Begin Select Raise(Abort, 'refused'); End;");
  const QStringList before = Everything();
  bool owner = false;
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  ExecProjectSQL("Insert Into CJZTree (GUIDB, IsDel) Values ('caller', 0)");
  EXPECT_FALSE(PurgeDeletedRowsExcept(kA, 1, nullptr));
  EndProjectTransaction(owner, 0);
  EXPECT_EQ(Everything(), before);
}

// The shown progress windows' label, gauge maximum and highest position, looked at whenever the
// routine lets events run.
struct ProgressSeen {
  QString label;
  int maximum = -1, position = -1, windows = 0;
};

ProgressSeen WatchProgress(const std::function<void()>& run) {
  ProgressSeen seen;
  QTimer timer;
  timer.setInterval(0);
  QObject::connect(&timer, &QTimer::timeout, [&seen] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<TfmShowProgress*>(w);
      if (!progress || !progress->isVisible()) continue;
      seen.label = progress->Label();
      seen.maximum = progress->Maximum();
      seen.position = qMax(seen.position, progress->Position());
    }
  });
  timer.start();
  run();
  timer.stop();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<TfmShowProgress*>(w); progress && progress->isVisible()) ++seen.windows;
  return seen;
}

TEST_F(BillPurgeTest, TheProgressWindowCountsTheTables) {
  Fill(1);
  const ProgressSeen own = WatchProgress([] { EXPECT_TRUE(PurgeDeletedRows(true)); });
  EXPECT_EQ(own.label, "正在解析数据，请稍后...……");
  EXPECT_EQ(own.maximum, 33);
  EXPECT_EQ(own.position, 33);
  EXPECT_EQ(own.windows, 0);  // freed at the end

  TfmShowProgress caller;
  caller.InitShow(100, "导入");
  EXPECT_TRUE(PurgeDeletedRowsExcept(kA, 1, &caller));
  EXPECT_EQ(caller.Position(), 31);
  EXPECT_TRUE(DeleteContractTableRows(kA, 1, &caller));
  EXPECT_EQ(caller.Position(), 62);
  caller.close();
}

}  // namespace
