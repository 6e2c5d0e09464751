/*
 * Checks how dates typed as free text are brought to one stored form, first on single strings and
 * then on rows of the project database. Expected texts come from the program's own date routine,
 * so the tests hold whatever layout that routine writes. The database test inserts rows through
 * the fixture, redirects the log, runs the three table routines and reads the columns back. The
 * log is read last, because reading closes it.
 */
#include "FeeTestProject.h"
#include "MemTables.h"

#include "app/calc/uModuleDates.h"
#include "app/tools/uDateText.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using calc_test::FeeTestProject;
using calc_test::LogCapture;

QString Standard(int year, int month, int day) {
  QString text;
  // A shift of zero days leaves the date alone and yields just its written form.
  ShiftDateToText(duDay, 0, text, QDate(year, month, day));
  return text;
}

TEST(DateText, EveryWrittenFormBecomesTheProgramsDate) {
  // A text lacking its day stands for the last day of the span it names: 2023年2月 gives 28
  // February, 2024年2月 the 29th, a bare 2023 gives 31 December. An empty text succeeds and stays
  // empty.
  const struct {
    const char* stored;
    QString expected;
  } cases[] = {
      {"2023年2月", Standard(2023, 2, 28)},
      {"2024年2月", Standard(2024, 2, 29)},
      {"2023", Standard(2023, 12, 31)},
      {"2023.3.5", Standard(2023, 3, 5)},
      {"2023/3/5", Standard(2023, 3, 5)},
      {"2023-03-05", Standard(2023, 3, 5)},
      {"2023年3月5日", Standard(2023, 3, 5)},
      {"", ""},
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.stored);
    EXPECT_TRUE(calc::StandardizeDateText(text)) << c.stored;
    EXPECT_EQ(text, c.expected) << c.stored;
  }
  // A refused text must come back unchanged; 2023-2-30 has the shape of a date but is no calendar
  // day.
  for (const char* stored : {"见附件", "2023-2-30", "1.2.3.4"}) {
    QString text = QString::fromUtf8(stored);
    EXPECT_FALSE(calc::StandardizeDateText(text)) << stored;
    EXPECT_EQ(text, QString::fromUtf8(stored));
  }
}

class ModuleDates : public FeeTestProject {};

TEST_F(ModuleDates, LiveRowsAreRewrittenAndTextsThatAreNoDateKept) {
  Exec("INSERT INTO ContractHTA (GUIDA,IsDel,MakeDate,KGDate,JGDate) VALUES ('H1',0,'2023年2月','见附件','2023.3.5')");
  Exec("INSERT INTO ContractHTA (GUIDA,IsDel,MakeDate) VALUES ('H2',-1,'2023')");
  Exec("INSERT INTO ContractHJA (GUIDA,IsDel,BZDate,SDDate) VALUES ('J1',0,'','2023/3/5')");
  // B1 and B2 differ in MID, and just the row with MID 1 is rewritten.
  Exec("INSERT INTO ProgreBZSM (GUIDA,IsDel,MID,BZYJ) VALUES ('B1',0,1,'2023'),('B2',0,2,'2023')");
  Exec("INSERT INTO FinishWork_RGFTCMB (GUIDA,IsDel,DateB) VALUES ('R1',0,'2023-03-05')");
  LogCapture log;
  calc::StandardizeContractDates();
  calc::StandardizeProgreDates();
  calc::StandardizeFinishDates();
  EXPECT_EQ(Scalar("SELECT MakeDate FROM ContractHTA WHERE GUIDA='H1'").toString(), Standard(2023, 2, 28));
  EXPECT_EQ(Scalar("SELECT KGDate FROM ContractHTA WHERE GUIDA='H1'").toString(), "见附件");
  EXPECT_EQ(Scalar("SELECT JGDate FROM ContractHTA WHERE GUIDA='H1'").toString(), Standard(2023, 3, 5));
  EXPECT_EQ(Scalar("SELECT MakeDate FROM ContractHTA WHERE GUIDA='H2'").toString(), "2023");
  EXPECT_EQ(Scalar("SELECT BZDate FROM ContractHJA WHERE GUIDA='J1'").toString(), "");
  EXPECT_EQ(Scalar("SELECT SDDate FROM ContractHJA WHERE GUIDA='J1'").toString(), Standard(2023, 3, 5));
  EXPECT_EQ(Scalar("SELECT BZYJ FROM ProgreBZSM WHERE GUIDA='B1'").toString(), Standard(2023, 12, 31));
  EXPECT_EQ(Scalar("SELECT BZYJ FROM ProgreBZSM WHERE GUIDA='B2'").toString(), "2023");
  EXPECT_EQ(Scalar("SELECT DateB FROM FinishWork_RGFTCMB WHERE GUIDA='R1'").toString(), Standard(2023, 3, 5));
  EXPECT_TRUE(log.Text().contains("错误的日期格式 【见附件】"));
}

}  // namespace
