#include <gtest/gtest.h>

#include "report/engine/ReportCell.h"
#include "report/windows/DialogUnits.h"

namespace report {
namespace {

TEST(DialogUnits, SizeTextsAreNumbersOrNamesAndNothingElse) {
  const std::pair<QString, double> sizes[] = {{"10.5", 10.5}, {"9", 9},        {"小四", 12}, {"小四号", 12},
                                              {"五号", 10.5}, {"初号", 42},    {"八号", 5},  {" 14 ", 14}};
  for (const auto& [text, points] : sizes) EXPECT_EQ(FontSizeToPoint(text), points) << text.toStdString();
  for (const QString bad : {"abc", "", "五号号", "大五"}) {
    try {
      FontSizeToPoint(bad);
      ADD_FAILURE() << bad.toStdString();
    } catch (const FontSizeError& error) {
      EXPECT_EQ(QString::fromStdString(error.what()), QStringLiteral("你输入的内容不是合法的整数值"));
    }
  }
  // At 96 pixels per inch; halves go to the even pixel.
  EXPECT_EQ(FontSizeToHeight(QStringLiteral("小五")), -12);
  EXPECT_EQ(FontSizeToHeight(QStringLiteral("五号")), -14);
  EXPECT_EQ(FontSizeToHeight(QStringLiteral("7.5")), -10);
  EXPECT_THROW(FontSizeToHeight(QStringLiteral("x")), FontSizeError);
}

TEST(DialogUnits, PointsShowTheirNameWhereTheyHaveOne) {
  EXPECT_EQ(PointToFontSize(10.5), QStringLiteral("五号"));
  EXPECT_EQ(PointToFontSize(9), QStringLiteral("小五"));
  EXPECT_EQ(PointToFontSize(12), QStringLiteral("小四"));
  EXPECT_EQ(PointToFontSize(11), QStringLiteral("11"));
  EXPECT_EQ(PointToFontSize(10.25), QStringLiteral("10.25"));
  EXPECT_EQ(PointToFontSize(13), QStringLiteral("13"));
}

TEST(DialogUnits, PaletteAndMillimetres) {
  EXPECT_EQ(IntToColor(0), 0x000000u);
  EXPECT_EQ(IntToColor(2), 0x000080u);   // maroon
  EXPECT_EQ(IntToColor(11), 0x00FFFFu);  // yellow
  EXPECT_EQ(IntToColor(14), 0xFF0000u);  // blue
  EXPECT_EQ(IntToColor(16), kNoBackColor);
  EXPECT_EQ(IntToColor(-1), kNoBackColor);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ColorToInt(IntToColor(i)), i);
  EXPECT_EQ(ColorToInt(0x123456), 16);
  EXPECT_EQ(ColorToInt(kNoBackColor), 16);
  EXPECT_EQ(MmToPixel(96, 0.01), 1);
  EXPECT_EQ(MmToPixel(96, 0), 0);
  EXPECT_EQ(MmToPixel(96, 25.4), 96);
  EXPECT_EQ(MmToPixel(96, 0.5), 2);
}

}  // namespace
}  // namespace report
