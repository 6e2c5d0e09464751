#include <gtest/gtest.h>

#include <QDate>
#include <QSet>

#include "app/tools/uFormatCode.h"

namespace {

// A table of taken codes standing in for the project's record tables.
struct TakenCodes {
  QSet<QString> codes;
  QStringList asked;
  FormatCodeExists Checker() {
    return [this](const QString& table, const QString& code) {
      asked << table + ":" + code;
      return codes.contains(code);
    };
  }
};

const QString kYear = QDate::currentDate().toString("yyyy");

TEST(ExpandFormatPattern, Placeholders) {
  const QDate date(2019, 3, 7);
  struct Case {
    const char* pattern;
    const char* number;
    int yearDigits;
    const char* code;
  };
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
  ASSERT_TRUE(MakeFormatCode("HT-%年%-%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code, taken.Checker()));
  EXPECT_EQ(code, "HT-" + kYear + "-0007");
  EXPECT_EQ(running, 7);
  EXPECT_EQ(taken.asked, QStringList{"ContractHTA:" + code});

  taken.codes = {"HT-" + kYear + "-0007", "HT-" + kYear + "-0008"};
  running = 7;
  ASSERT_TRUE(MakeFormatCode("HT-%年%-%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code, taken.Checker()));
  EXPECT_EQ(code, "HT-" + kYear + "-0009");
  EXPECT_EQ(running, 9);
}

TEST(MakeFormatCode, LowestNumberWinsWhenHigher) {
  TakenCodes taken;
  int running = 4;
  QString code;
  ASSERT_TRUE(MakeFormatCode("QZ%流水号%", "20", "999", running, 3, 4, 2, 2, 4, code, taken.Checker()));
  EXPECT_EQ(code, "QZ020");
  EXPECT_EQ(running, 20);
  EXPECT_TRUE(taken.asked.first().startsWith("ContractQZA:"));

  taken.codes = {"QZ020"};
  running = 4;
  ASSERT_TRUE(MakeFormatCode("QZ%流水号%", "20", "999", running, 3, 4, 2, 2, 4, code, taken.Checker()));
  EXPECT_EQ(code, "QZ021");
  EXPECT_EQ(running, 21);
}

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
    EXPECT_LE(taken.asked.size(), 3);
  }
}

TEST(MakeFormatCode, ChecksEveryCandidateUntilAFreeOne) {
  TakenCodes taken;
  for (int i = 1; i <= 500; ++i) taken.codes.insert(QString("C%1").arg(i, 4, 10, QChar('0')));
  int running = 1;
  QString code;
  ASSERT_TRUE(MakeFormatCode("C%流水号%", "1", "9999", running, 4, 4, 2, 2, 1, code, taken.Checker()));
  EXPECT_EQ(code, "C0501");
  EXPECT_EQ(running, 501);
}

}  // namespace
