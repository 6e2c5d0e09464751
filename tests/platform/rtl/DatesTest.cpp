/*
 * Covers formatting and parsing dates with pattern texts, converting between QDateTime and day
 * numbers, and month arithmetic. Formatting and parsing share the token rules, including the one
 * that an m after the hours means minutes. Day numbers count from 1899-12-30 with the time as a
 * fraction, and a parsed time without a date falls on that same day. Impossible input is reported
 * by false, a ConvertError or an invalid QDateTime, depending on the function.
 */
#include "platform/rtl/Dates.h"
#include "platform/rtl/Numbers.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Month 3, day 5, hour 7, minute 8 and second 9 all differ, so a token read as the wrong field
// shows at once. The 45 milliseconds need a leading zero when padded.
const QDateTime kSample(QDate(2024, 3, 5), QTime(7, 8, 9, 45));

TEST(FormatDateTime, TokensTable) {
  // Letters work in either case. One letter gives the bare number and two pad it, but zz still
  // gives three digits and yyy the full year. A letter that is no token, such as G, is copied.
  const struct {
    const char16_t* format;
    const char16_t* expected;
  } cases[] = {
      {u"yyyy-mm-dd", u"2024-03-05"},
      {u"hh:mm:ss", u"07:08:09"},
      {u"YYYYMMDDHHMMSSZZZ", u"20240305070809045"},
      {u"YYYY-MM-DD HH:MM:SS.ZZZ", u"2024-03-05 07:08:09.045"},
      {u"yyyy.MM.DD", u"2024.03.05"},
      {u"yyyy-MM-dd", u"2024-03-05"},
      {u"yyyy/MM/dd", u"2024/03/05"},
      {u"yyyy年MM月DD日", u"2024年03月05日"},
      {u"yyyy-MM-dd HH:mm:SS", u"2024-03-05 07:08:09"},
      {u"yyyyMMddhhmmss", u"20240305070809"},
      {u"YYYYMMDD", u"20240305"},
      {u"YYYY-MM-DD HH:MM:SS ZZZ ", u"2024-03-05 07:08:09 045 "},
      {u"yy/m/d", u"24/3/5"},
      {u"h:n:s.z", u"7:8:9.45"},
      {u"h 'h' m", u"7 h 8"},          // minutes still follow the hours across a literal
      {u"hh\"mm\"mm", u"07mm08"},      // quoted text is copied, the m run after it is minutes
      {u"mm:ss", u"03:09"},            // no hours before: month
      {u"nn", u"08"},
      {u"'It''s' yyyy", u"Its 2024"},
      {u"dd.mm.yyyy G", u"05.03.2024 G"},
      {u"yyyymmddhhnnsszzz", u"20240305070809045"},
      {u"YYYYMMDDHHMMSS", u"20240305070809"},
      {u"YYYY-MM-DD HH:MM:SS", u"2024-03-05 07:08:09"},
      {u"HH:MM:SS.ZZZ", u"07:08:09.045"},
      {u"yyyy-MM-dd hh:mm:ss", u"2024-03-05 07:08:09"},
      {u"yyyy年m月d日", u"2024年3月5日"},
      {u"hh:nn", u"07:08"},
      {u"YYYY", u"2024"}, {u"YY", u"24"}, {u"y", u"24"}, {u"yyy", u"2024"},
      {u"zz", u"045"},
      // A run is one repeated character, so mixed case splits it.
      {u"Mm", u"33"},
      {u"hhMm", u"0783"},              // M after the hours is minutes, the m after that a month
      {u"Dd", u"55"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rtl::FormatDateTime(QString::fromUtf16(c.format), kSample),
              QString::fromUtf16(c.expected))
        << QString::fromUtf16(c.format).toStdString();
}

TEST(FormatDateTime, AfternoonAndMidnightOnTheTwentyFourHourClock) {
  const QDateTime afternoon(QDate(2024, 12, 31), QTime(15, 4, 0, 7));
  EXPECT_EQ(rtl::FormatDateTime("yyyy-MM-dd HH:mm:SS", afternoon), "2024-12-31 15:04:00");
  EXPECT_EQ(rtl::FormatDateTime(rtl::kStampFormat, afternoon), "20241231150400007");
  // Midnight is hour 0, not 24 or 12, and single letters leave both zeros unpadded.
  EXPECT_EQ(rtl::FormatDateTime("h:n", QDateTime(QDate(2024, 1, 1), QTime(0, 0))), "0:0");
}

TEST(FormatDateTime, PadsLargeAndSmallYears) {
  // A QDate is accepted as well as a QDateTime. Years below 1000 are filled to four digits, and yy
  // keeps the zero of 05.
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", QDate(987, 1, 2)), "0987-01-02");
  EXPECT_EQ(rtl::FormatDateTime("yy", QDate(2005, 1, 2)), "05");
}

TEST(ParseDateTime, ProjectDateFormats) {
  // Two-letter tokens also accept a single digit, as in 2024-3-5, and spaces around the text are
  // ignored. Separators and characters such as 年 have to match the format.
  const struct {
    const char16_t* text;
    const char16_t* format;
    QDate expected;
  } cases[] = {
      {u"2024.03.05", u"yyyy.MM.DD", QDate(2024, 3, 5)},
      {u"2024-03-05", u"yyyy-MM-dd", QDate(2024, 3, 5)},
      {u"2024/03/05", u"yyyy/MM/dd", QDate(2024, 3, 5)},
      {u"2024年03月05日", u"yyyy年MM月DD日", QDate(2024, 3, 5)},
      {u"2024年3月5日", u"yyyy年MM月DD日", QDate(2024, 3, 5)},
      {u" 2024-3-5 ", u"yyyy-mm-dd", QDate(2024, 3, 5)},
      {u"2024-02-29", u"yyyy-mm-dd", QDate(2024, 2, 29)},
  };
  for (const auto& c : cases) {
    QDateTime value;
    ASSERT_TRUE(rtl::TryParseDateTime(QString::fromUtf16(c.text), QString::fromUtf16(c.format), value))
        << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(value.date(), c.expected);
    // A format without time tokens leaves the time at midnight.
    EXPECT_EQ(value.time(), QTime(0, 0));
  }
}

TEST(ParseDateTime, DateAndTimeFormats) {
  // In YYYYMMDDHHMMSS no separators mark the ends, so the token widths split the digits: 2024, 03,
  // 05, 07, 08, 09. The second MM is minutes because it follows the hours.
  const struct {
    const char16_t* text;
    const char16_t* format;
    QDateTime expected;
  } cases[] = {
      {u"2024-03-05 07:08:09", u"yyyy-MM-dd hh:mm:ss", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))},
      {u"2024-03-05 17:08:09", u"YYYY-MM-DD HH:MM:SS", QDateTime(QDate(2024, 3, 5), QTime(17, 8, 9))},
      {u"20240305070809", u"YYYYMMDDHHMMSS", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))},
      {u"2024-03-05 07:08:09", u"yyyy-MM-dd HH:mm:SS", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))},
      {u"07:08:09.045", u"HH:MM:SS.ZZZ", QDateTime(QDate(1899, 12, 30), QTime(7, 8, 9, 45))},
      {u"2024-3-5 7:8:9", u"yyyy-mm-dd hh:nn:ss", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))},
  };
  for (const auto& c : cases) {
    QDateTime value;
    ASSERT_TRUE(rtl::TryParseDateTime(QString::fromUtf16(c.text), QString::fromUtf16(c.format), value))
        << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(value, c.expected) << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(ParseDateTime, StampsRoundTrip) {
  // Both formats carry milliseconds, without which kSample would not come back equal.
  for (const QString& format : {rtl::kStampFormat, rtl::kStampTextFormat}) {
    const QString text = rtl::FormatDateTime(format, kSample);
    EXPECT_EQ(rtl::ParseDateTime(text, format), kSample) << text.toStdString();
  }
  EXPECT_EQ(rtl::ParseDateTime("07:08:09", rtl::kTimeFormat),
            QDateTime(QDate(1899, 12, 30), QTime(7, 8, 9)));
}

TEST(ParseDateTime, RejectsImpossibleOrMismatchedTexts) {
  // The refusals cover days and months that do not exist, hour 24, minute 60, wrong separators,
  // text left over after the format and text that ends too early, even if only the closing 日 is
  // missing.
  const struct {
    const char16_t* text;
    const char16_t* format;
  } cases[] = {
      {u"2023-02-29", u"yyyy-mm-dd"},  {u"2024-13-01", u"yyyy-mm-dd"},
      {u"2024-00-10", u"yyyy-mm-dd"},  {u"2024-04-31", u"yyyy-mm-dd"},
      {u"2024.03.05", u"yyyy-mm-dd"},  {u"2024-03-05x", u"yyyy-mm-dd"},
      {u"2024-03", u"yyyy-mm-dd"},     {u"", u"yyyy-mm-dd"},
      {u"24:00:00", u"hh:mm:ss"},      {u"12:60:00", u"hh:mm:ss"},
      {u"2024年03月05", u"yyyy年MM月DD日"}, {u"abcd-ef-gh", u"yyyy-mm-dd"},
  };
  for (const auto& c : cases) {
    QDateTime value;
    EXPECT_FALSE(rtl::TryParseDateTime(QString::fromUtf16(c.text), QString::fromUtf16(c.format), value))
        << QString::fromUtf16(c.text).toStdString();
  }
  EXPECT_THROW(rtl::ParseDateTime("x", "yyyy"), rtl::ConvertError);
}

TEST(ParseDateTime, TwoDigitYearsStayWithinFiftyYears) {
  // The expected years move with the clock. If now were 2030, "40" would be read as 2040, and "70"
  // as 2070 rather than 1970, since 2070 is 40 years away and 1970 is 60.
  const int now = QDate::currentDate().year();
  const int yy = (now + 10) % 100;
  QDateTime value;
  ASSERT_TRUE(rtl::TryParseDateTime(QString::asprintf("%02d-01-01", yy), "yy-mm-dd", value));
  EXPECT_EQ(value.date().year(), now + 10);
  const int old = (now - 60) % 100;
  ASSERT_TRUE(rtl::TryParseDateTime(QString::asprintf("%02d-01-01", old), "yy-mm-dd", value));
  EXPECT_EQ(value.date().year(), now + 40);
}

TEST(DayNumbers, BothWays) {
  // Below zero the fraction still counts forward from midnight: -1.25 is day -1, 1899-12-29, plus
  // a quarter day, so 06:00. Treating the number as a plain offset would give 18:00 on the 28th.
  const struct {
    double days;
    QDateTime value;
  } cases[] = {
      {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {1, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
      {2, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
      {45356.5, QDateTime(QDate(2024, 3, 5), QTime(12, 0))},
      {45356.25, QDateTime(QDate(2024, 3, 5), QTime(6, 0))},
      {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
      {-700.5, QDateTime(QDate(1898, 1, 29), QTime(12, 0))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::DaysToDateTime(c.days), c.value) << c.days;
    EXPECT_DOUBLE_EQ(rtl::DateTimeToDays(c.value), c.days) << c.days;
  }
  EXPECT_EQ(rtl::DateToDays(QDate(2024, 3, 5)), 45356);
  // The date form drops the fraction instead of rounding, so 0.99 of a day stays on the same date.
  EXPECT_EQ(rtl::DaysToDate(45356.99), QDate(2024, 3, 5));
  // The fraction of a day is not exact in binary; the conversion back has to round to the
  // millisecond to hit 07:08:09.045 again.
  EXPECT_EQ(rtl::DaysToDateTime(rtl::DateTimeToDays(kSample)), kSample);
  // A time that rounds to a whole day is the next midnight, not hour 24.
  EXPECT_EQ(rtl::DaysToDateTime(45356.9999999999), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
  // The fraction rounds up to a full day, which carries day -1 over to day 0.
  EXPECT_EQ(rtl::DaysToDateTime(-1.9999999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
  EXPECT_EQ(rtl::FormatDateTime(rtl::kStampTextFormat, 45356.5), "2024-03-05 12:00:00.000");
  // The accepted range runs from 0001-01-01 to 9999-12-31. -693593.5 is noon on the first day and
  // still valid, because its fraction counts forward; -693594 is one day too early.
  EXPECT_EQ(rtl::DaysToDate(2958465), QDate(9999, 12, 31));
  EXPECT_EQ(rtl::DaysToDate(-693593), QDate(1, 1, 1));
  EXPECT_EQ(rtl::DaysToDateTime(-693593.5), QDateTime(QDate(1, 1, 1), QTime(12, 0)));
  EXPECT_FALSE(rtl::DaysToDateTime(-693594).isValid());
  EXPECT_FALSE(rtl::DaysToDateTime(1e300).isValid());
  EXPECT_FALSE(rtl::DaysToDateTime(std::nan("")).isValid());
}

TEST(MonthArithmetic, ClampsToMonthEnd) {
  // 1900 has no leap day and 2000 has one, by the century rule. A month outside the year gives 0
  // rather than an error.
  EXPECT_EQ(rtl::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(rtl::DaysInMonth(2023, 2), 28);
  EXPECT_EQ(rtl::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(rtl::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(rtl::DaysInMonth(2024, 4), 30);
  EXPECT_EQ(rtl::DaysInMonth(2024, 13), 0);

  // The day is cut to the length of the target month: 31 January plus one month is 29 February
  // 2024. Steps may be negative and cross years, so 13 months before January 2024 is December
  // 2022.
  EXPECT_EQ(rtl::IncMonth(QDate(2024, 1, 31)), QDate(2024, 2, 29));
  EXPECT_EQ(rtl::IncMonth(QDate(2024, 3, 31), -1), QDate(2024, 2, 29));
  EXPECT_EQ(rtl::IncMonth(QDate(2024, 11, 30), 3), QDate(2025, 2, 28));
  EXPECT_EQ(rtl::IncMonth(QDate(2024, 1, 15), -13), QDate(2022, 12, 15));
  EXPECT_EQ(rtl::IncMonth(QDate(2024, 5, 31), 0), QDate(2024, 5, 31));
  // Without a second argument the step is 1. 29 February becomes 28 in a common year and stays 29
  // when the target is a leap year.
  EXPECT_EQ(rtl::IncYear(QDate(2024, 2, 29)), QDate(2025, 2, 28));
  EXPECT_EQ(rtl::IncYear(QDate(2024, 2, 29), 4), QDate(2028, 2, 29));
  EXPECT_EQ(rtl::IncMonth(kSample, 1), QDateTime(QDate(2024, 4, 5), kSample.time()));
}

}  // namespace
