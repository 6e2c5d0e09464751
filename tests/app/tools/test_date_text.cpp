#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include "app/tools/uDateText.h"
#include "app/tools/uDefine.h"
#include "platform/rtl/Numbers.h"

namespace {

TEST(Stamps, NowTextAndNowStampForms) {
  EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)").match(NowText()).hasMatch())
      << NowText().toStdString();
  EXPECT_TRUE(QRegularExpression(R"(^\d{17}$)").match(NowStamp()).hasMatch());
  TSelfData context;
  StampUpdateA(context);
  EXPECT_EQ(context.UpdateA.left(8), QDate::currentDate().toString("yyyyMMdd"));
}

struct AddCase {
  const char* text;
  int unit;
  int n;
  QDate result;
};

TEST(AddToDateText, PartsUnitsAndMonthEnds) {
  const AddCase cases[] = {
      {"2019年2月", duDay, 1, QDate(2019, 3, 1)},
      {"2019", duMonth, 1, QDate(2020, 1, 31)},
      {"2019-01-31", duMonth, 1, QDate(2019, 2, 28)},
      {"2020/2/29", duYear, 1, QDate(2021, 2, 28)},
      {"2019.12.30", duWeek, 1, QDate(2020, 1, 6)},
      {"2019年12月31日", duDay, -365, QDate(2018, 12, 31)},
      {"2019-05-05", 7, 3, QDate(2019, 5, 5)},
      {"2024年2月", duDay, 0, QDate(2024, 2, 29)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AddToDateText(QString::fromUtf8(c.text), c.unit, c.n), c.result) << c.text;
}

TEST(AddToDateText, OtherShapesAndMissingDatesAreRefusedWithTheText) {
  for (const char* text : {"2019-1-2-3", "", "abc-1-2", "2019-2-30", "2019-13"}) {
    const QString t = QString::fromUtf8(text);
    try {
      AddToDateText(t, duDay, 1);
      ADD_FAILURE() << "accepted " << text;
    } catch (const rtl::ConvertError& e) {
      EXPECT_EQ(e.Message(), "错误的日期格式 【" + t + "】");
    }
  }
}

TEST(ShiftDateText, FormatsInTheProgramDateFormatAndSwallowsErrors) {
  const TSysInfo saved = SysInfo;
  QString text = "stale";
  ShiftDateText("2019年2月", duDay, 1, text);
  EXPECT_EQ(text, "2019-03-01");
  ShiftDateText("2019-1-2-3", duDay, 1, text);
  EXPECT_TRUE(text.isEmpty());
  text = "stale";
  ShiftDateText("   ", duDay, 1, text);
  EXPECT_TRUE(text.isEmpty());

  SysInfo.Formate.ShortDateFormat = "yyyy年MM月DD日";
  ShiftDateToText(duMonth, 1, text, QDate(2019, 1, 31));
  EXPECT_EQ(text, "2019年02月28日");
  FormatDatePlusMonth(text, QDate(2019, 12, 15));
  EXPECT_EQ(text, "2020年01月15日");
  SysInfo = saved;
}

}  // namespace
