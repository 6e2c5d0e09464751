/*
 * Checks how document codes are numbered, from filling a pattern to reading and advancing the
 * numbering rows in a project database. The first tests call the pure functions and pass the
 * taken-code lookup in as a callback, so no database is needed there. The FormatNoTest cases go
 * through GetNextFormatNo and IncFormatNo, which work on SetFormat rows; the first only proposes a
 * number and the second moves NowNo on. Output arguments are preset to values such as "stale" and
 * -5, so a test can tell an output that was written from one left alone.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include "ProjectDbTestUtil.h"
#include "app/tools/uFormatCode.h"
#include "app/tools/uLog.h"
#include "tests/support/TestLogFolder.h"

namespace {

// A table of taken codes standing in for the project's record tables.
struct TakenCodes {
  // Codes count as taken whichever table is asked about; the table name is only recorded in asked.
  QSet<QString> codes;
  QStringList asked;
  // The returned function captures this, so the TakenCodes object must outlive every call made
  // through it. Each question is logged before it is answered, which lets tests check both the
  // order and the number of lookups.
  FormatCodeExists Checker() {
    return [this](const QString& table, const QString& code) {
      asked << table + ":" + code;
      return codes.contains(code);
    };
  }
};

// MakeFormatCode and GetNextFormatNo are given no date, so codes expected from them have to be
// built from the current year. ExpandFormatPattern takes its date as an argument and is tested
// with a fixed one.
const QString kYear = QDate::currentDate().toString("yyyy");

TEST(ExpandFormatPattern, Placeholders) {
  const QDate date(2019, 3, 7);
  struct Case {
    const char* pattern;
    const char* number;
    int yearDigits;
    const char* code;
  };
  // The number is padded to the width of "9999", so 7 gives 0007, while 12345 has five digits and
  // leaves its place empty. An unknown placeholder vanishes, and an unclosed one is dropped
  // together with its percent sign, so "HJ-%流水号" gives "HJ-". Two year digits turn 2019 into 19.
  const Case cases[] = {
      {"HT-%年%-%流水号%", "7", 4, "HT-2019-0007"},
      {"HT-%年%-%流水号%", "7", 2, "HT-19-0007"},
      {"%年%%月%%日%-%流水号%", "12", 4, "20190307-0012"},
      {"QZ%未知%-%流水号%", "3", 4, "QZ-0003"},
      {"HJ-%流水号", "3", 4, "HJ-"},
      {"HT-%流水号%", "12345", 4, "HT-"},
      {"固定编号", "3", 4, "固定编号"},
      {"", "3", 4, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandFormatPattern(QString::fromUtf8(c.pattern), c.number, "9999", c.yearDigits, date),
              QString::fromUtf8(c.code))
        << c.pattern;
}

// The template sets the width: "7" against "9999" gains three zeros. A number longer than the
// template gives an empty string rather than a cut one, and an empty template leaves no room for
// any number.
TEST(MakeFormatCodePadNumber, PadsOrEmpties) {
  EXPECT_EQ(MakeFormatCodePadNumber("7", "9999"), "0007");
  EXPECT_EQ(MakeFormatCodePadNumber("9999", "9999"), "9999");
  EXPECT_EQ(MakeFormatCodePadNumber("10000", "9999"), "");
  EXPECT_EQ(MakeFormatCodePadNumber("7", ""), "");
}

TEST(MakeFormatCode, FreeCodeAndNextNumberWhenTaken) {
  TakenCodes taken;
  int running = 7;  // NowNo 6 + 1
  QString code;
  // running goes in as the first number to try and comes back as the number really used, so it
  // stays 7 when the first candidate is free.
  ASSERT_TRUE(MakeFormatCode("HT-%年%-%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code, taken.Checker()));
  EXPECT_EQ(code, "HT-" + kYear + "-0007");
  EXPECT_EQ(running, 7);
  // A free first candidate costs exactly one lookup, and kind 1 is looked up in ContractHTA.
  EXPECT_EQ(taken.asked, QStringList{"ContractHTA:" + code});

  // With 0007 and 0008 taken, the search steps from 7 to 9 and reports 9 through running.
  taken.codes = {"HT-" + kYear + "-0007", "HT-" + kYear + "-0008"};
  running = 7;
  ASSERT_TRUE(MakeFormatCode("HT-%年%-%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code, taken.Checker()));
  EXPECT_EQ(code, "HT-" + kYear + "-0009");
  EXPECT_EQ(running, 9);
}

// The search starts at the larger of running and the lowest number: 4 is below 20, so 20 is tried
// first and padded to "020" by the three-digit template.
TEST(MakeFormatCode, LowestNumberWinsWhenHigher) {
  TakenCodes taken;
  int running = 4;
  QString code;
  ASSERT_TRUE(MakeFormatCode("QZ%流水号%", "20", "999", running, 3, 4, 2, 2, 4, code, taken.Checker()));
  EXPECT_EQ(code, "QZ020");
  EXPECT_EQ(running, 20);
  EXPECT_TRUE(taken.asked.first().startsWith("ContractQZA:"));

  // The lower bound and the search work together: 4 is raised to 20, 20 is taken, and 21 is
  // returned.
  taken.codes = {"QZ020"};
  running = 4;
  ASSERT_TRUE(MakeFormatCode("QZ%流水号%", "20", "999", running, 3, 4, 2, 2, 4, code, taken.Checker()));
  EXPECT_EQ(code, "QZ021");
  EXPECT_EQ(running, 21);
}

// Kind 0 has no table to look in, so the callback is never called and X0001 is returned although
// it is in the taken set.
TEST(MakeFormatCode, KindZeroIsNotChecked) {
  TakenCodes taken;
  taken.codes = {"X0001"};
  int running = 1;
  QString code;
  ASSERT_TRUE(MakeFormatCode("X%流水号%", "1", "9999", running, 4, 4, 2, 2, 0, code, taken.Checker()));
  EXPECT_EQ(code, "X0001");
  EXPECT_TRUE(taken.asked.isEmpty());
}

TEST(MakeFormatCode, EndsWhenNoFreeCodeExists) {
  struct Case {
    const char* pattern;
    const char* widthTemplate;
    int running;
  };
  // A code that does not change with the number, and a number wider than its template.
  const Case cases[] = {{"固定编号", "9999", 1}, {"HJ%流水号%", "99", 99}, {"HJ%流水号%", "99", 500}};
  for (const auto& c : cases) {
    TakenCodes taken;
    taken.codes = {QString::fromUtf8(c.pattern).remove("%流水号%"), "HJ99"};
    int running = c.running;
    QString code = "stale";
    EXPECT_FALSE(MakeFormatCode(QString::fromUtf8(c.pattern), "1", c.widthTemplate, running, 2, 4,
                                2, 2, 8, code, taken.Checker()))
        << c.pattern;
    EXPECT_TRUE(code.isEmpty());
    // The bound on lookups proves that the search notices it can make no further progress, instead
    // of counting on through numbers that cannot yield a new code.
    EXPECT_LE(taken.asked.size(), 3);
  }
}

TEST(MakeFormatCode, ChecksEveryCandidateUntilAFreeOne) {
  TakenCodes taken;
  // C0001 to C0500 are all taken, so the search must pass 500 candidates to reach C0501. A small
  // fixed limit on attempts would fail here.
  for (int i = 1; i <= 500; ++i) taken.codes.insert(QString("C%1").arg(i, 4, 10, QChar('0')));
  int running = 1;
  QString code;
  ASSERT_TRUE(MakeFormatCode("C%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code, taken.Checker()));
  EXPECT_EQ(code, "C0501");
  EXPECT_EQ(running, 501);
}

// A project with the numbering rows of the three kinds and the tables their codes go to.
class FormatNoTest : public dbtools_test::ProjectDb {
 protected:
  // Insertion order matters: the two rows of type 1 are told apart by SID, and the one with NowNo
  // 6 has to come first. No row exists for kind 2, which the tests use as the missing case.
  void SetUp() override {
    CreateProject({"SetFormat", "ContractHTA", "ContractQZA", "ContractHJA"});
    AddFormat(1, "HT-%年%-%流水号%", "", "", "1", "9999", 4, 6);
    // A blank pattern is Code + LiuCode; a quote in the code must reach the check unharmed.
    AddFormat(4, " ", "Q'Z", "%流水号%", "20", "999", 2, 3);
    AddFormat(8, "HJ-固定", "", "", "1", "99", 2, 0);
    AddFormat(1, "第二行-%流水号%", "", "", "1", "9999", 4, 50);  // a second row of a kind is not read
  }
  // The values are bound as parameters, so the quote in "Q'Z" is stored as it stands and cannot
  // end the SQL text.
  void AddFormat(int type, const char* pattern, const char* code, const char* liuCode, const char* noB,
                 const char* noE, int yearDigits, int nowNo) {
    Db().Execute("Insert Into SetFormat (Type, FormatValue, Code, LiuCode, NoB, NoE, YearPostion, NowNo) "
                 "Values (:t, :f, :c, :l, :b, :e, :y, :n)",
                 {{"t", type},
                  {"f", QString::fromUtf8(pattern)},
                  {"c", QString::fromUtf8(code)},
                  {"l", QString::fromUtf8(liuCode)},
                  {"b", QString::fromUtf8(noB)},
                  {"e", QString::fromUtf8(noE)},
                  {"y", yearDigits},
                  {"n", nowNo}});
  }
  // The row is stored with IsDel -1, so each test that uses it also proves that a deleted record
  // keeps its code occupied.
  void Take(const QString& table, const QString& code) {
    Db().Execute(QString("Insert Into %1 (GUIDA, Code, IsDel) Values ('g', :c, -1)").arg(table), {{"c", code}});
  }
  // Ordering by SID picks the first row of the kind, the same row that the numbering functions
  // use.
  int NowNo(int type) { return Scalar("Select NowNo from SetFormat Where Type=:t Order By SID", {{"t", type}}).toInt(); }
};

// Kind 1 proposes NowNo + 1, so 6 gives 7. Kind 4 would give 3 + 1 = 4 but is raised to its lowest
// number, 20. A kind without a row still succeeds, with an empty code and running 1.
TEST_F(FormatNoTest, ProposesTheNextCodeOfEachKindWithoutAdvancing) {
  const struct {
    int kind;
    QString code;
    int running;
  } cases[] = {
      {1, "HT-" + kYear + "-0007", 7},
      {4, "Q'Z020", 20},  // the lowest number is higher than NowNo + 1
      {8, "HJ-固定", 1},
      {2, "", 1},  // no row
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 2; ++round) {  // proposing twice gives the same code
      int running = -5;
      QString code = "stale";
      EXPECT_TRUE(GetNextFormatNo(c.kind, running, code)) << c.kind;
      EXPECT_EQ(code, c.code) << c.kind;
      EXPECT_EQ(running, c.running) << c.kind;
    }
  }
  EXPECT_EQ(NowNo(1), 6);
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FormatNoTest, TakenCodesDeletedRowsIncludedAreSkipped) {
  Take("ContractHTA", "HT-" + kYear + "-0007");
  Take("ContractQZA", "Q'Z020");
  int running = 0;
  QString code;
  ASSERT_TRUE(GetNextFormatNo(1, running, code));
  EXPECT_EQ(code, "HT-" + kYear + "-0008");
  EXPECT_EQ(running, 8);
  ASSERT_TRUE(GetNextFormatNo(4, running, code));
  EXPECT_EQ(code, "Q'Z021");
  EXPECT_EQ(running, 21);
}

TEST_F(FormatNoTest, NoFreeCodeIsReportedAfterTheTransactionEnds) {
  Take("ContractHJA", "HJ-固定");
  // Starts as true so that the final check can pass only if the hook ran and found no active
  // transaction.
  bool transactionDuringBox = true;
  SetMessageBoxHook([&](const QString& text, int kind) {
    shown_.push_back({text, kind});
    transactionDuringBox = ProjectTransactionActive();
    return 1;
  });
  int running = 0;
  QString code = "stale";
  EXPECT_FALSE(GetNextFormatNo(8, running, code));
  EXPECT_TRUE(code.isEmpty());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "编号已存在");
  EXPECT_EQ(shown_[0].kind, 4);
  EXPECT_FALSE(transactionDuringBox);
  EXPECT_EQ(ProjectTransactionError(), 0);
}

TEST_F(FormatNoTest, AFailedReadRollsBackTheCallersTransactionAndLeavesTheOutputs) {
  QTemporaryDir logs;
  // The open log is closed before the folder changes, so that the entry of this test goes to the
  // temporary folder.
  CloseLog();
  SetLogFolder(logs.path());
  Db().Execute("Drop Table ContractQZA");
  bool owner = false;
  // owner becomes true because no transaction was active, which makes this test the one that must
  // end it.
  BeginProjectTransaction(owner);
  ASSERT_TRUE(owner);
  AddFormat(9, "X", "", "", "1", "9", 2, 0);  // written inside the caller's transaction
  int running = -5;
  QString code = "stale";
  EXPECT_FALSE(GetNextFormatNo(4, running, code));
  EXPECT_EQ(running, -5);
  EXPECT_EQ(code, "stale");
  EXPECT_NE(ProjectTransactionError(), 0);
  // The 0 passed here reports no error of the caller's own. The error recorded by the failed read
  // is enough to roll back, which the missing type 9 row confirms.
  EndProjectTransaction(owner, 0);
  EXPECT_TRUE(Scalar("Select SID from SetFormat Where Type=9").isNull()) << "rolled back";
  EXPECT_TRUE(shown_.empty());
  CloseLog();
  SetLogFolder(testsupport::TestLogFolder::Path());
  QFile log(logs.filePath(QDate::currentDate().toString("yyyyMMdd") + ".log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("(GetNextFormatNo): "));
}

TEST_F(FormatNoTest, IncFormatNoAdvancesTheFirstRowOfTheKind) {
  EXPECT_TRUE(IncFormatNo(1));
  EXPECT_EQ(NowNo(1), 7);
  EXPECT_EQ(Scalar("Select NowNo from SetFormat Where Type=1 Order By SID Desc").toInt(), 50);
  int running = 0;
  QString code;
  ASSERT_TRUE(GetNextFormatNo(1, running, code));
  EXPECT_EQ(code, "HT-" + kYear + "-0008");

  // A null NowNo counts as 0, so the first advance stores 1.
  Db().Execute("Update SetFormat Set NowNo = Null Where Type = 8");
  EXPECT_TRUE(IncFormatNo(8));
  EXPECT_EQ(NowNo(8), 1);
  EXPECT_TRUE(IncFormatNo(2));  // no row: nothing to change
  // The count is still the four rows of SetUp, so advancing a kind without a row did not insert
  // one.
  EXPECT_EQ(Scalar("Select Count(*) from SetFormat").toInt(), 4);
}

TEST_F(FormatNoTest, WithoutTheProjectDatabaseNothingIsProposedOrAdvanced) {
  DisconnectProjectDB();
  const QString saved = ProjectWorkDir;
  // With the work folder pointing to a missing path, the functions cannot simply reconnect. The
  // saved path has to be back before ConnectProjectDB is called below.
  ProjectWorkDir = dir_.filePath("gone");
  int running = -5;
  QString code = "stale";
  EXPECT_FALSE(GetNextFormatNo(1, running, code));
  EXPECT_EQ(running, -5);
  EXPECT_EQ(code, "stale");
  EXPECT_FALSE(IncFormatNo(1));
  ProjectWorkDir = saved;
  ASSERT_TRUE(ConnectProjectDB());
  EXPECT_EQ(NowNo(1), 6);
}

}  // namespace
