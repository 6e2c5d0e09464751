/*
 * Checks colour values against their texts and against QColor. A TColor keeps red in the lowest
 * byte and blue in the third, the reverse of the usual hex notation, while values with the top bit
 * set are indexes of system colours looked up in the palette. clNone and clDefault are special
 * values that have their own QColor counterparts.
 */
#include "platform/rtl/Colors.h"
#include "platform/rtl/Numbers.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(ColorTexts, NamesAndHexBothWays) {
  // Rows are checked in both directions, so a text and a value may each appear only once. A colour
  // without a name becomes "$" and eight hex digits.
  const struct {
    rtl::TColor color;
    const char* text;
  } cases[] = {
      {0x000000, "clBlack"},         {0x000080, "clMaroon"},   {0x008000, "clGreen"},
      {0x008080, "clOlive"},         {0x800000, "clNavy"},     {0x800080, "clPurple"},
      {0x808000, "clTeal"},          {0x808080, "clGray"},     {0xC0C0C0, "clSilver"},
      {0x0000FF, "clRed"},           {0x00FF00, "clLime"},     {0x00FFFF, "clYellow"},
      {0xFF0000, "clBlue"},          {0xFF00FF, "clFuchsia"},  {0xFFFF00, "clAqua"},
      {0xFFFFFF, "clWhite"},         {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
      {0xF0FBFF, "clCream"},         {0xA4A0A0, "clMedGray"},
      {rtl::TColor(0x8000000F), "clBtnFace"}, {rtl::TColor(0x80000005), "clWindow"},
      {rtl::TColor(0x80000008), "clWindowText"}, {rtl::TColor(0x8000000D), "clHighlight"},
      {rtl::TColor(0x8000000E), "clHighlightText"}, {rtl::TColor(0x80000018), "clInfoBk"},
      {rtl::TColor(0x8000001E), "clMenuBar"},
      {0x1FFFFFFF, "clNone"},        {0x20000000, "clDefault"},
      {0x00FF8000, "$00FF8000"},     {0x00123456, "$00123456"}, {0x00ABCDEF, "$00ABCDEF"},
      {rtl::TColor(0x80000019), "$80000019"},  // index 25 has no name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rtl::ColorToString(c.color), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(rtl::StringToColor(QString::fromLatin1(c.text)), c.color) << c.text;
  }
}

TEST(ColorTexts, ParsingIsLenient) {
  // Case and surrounding spaces do not matter, and numbers may be hex or decimal: 16711680 is
  // 0xFF0000, which is blue here. -2147483633 has the same 32 bits as 0x8000000F.
  EXPECT_EQ(rtl::StringToColor("CLRED"), rtl::clRed);
  EXPECT_EQ(rtl::StringToColor(" clbtnface "), rtl::clBtnFace);
  EXPECT_EQ(rtl::StringToColor("$00ff8000"), 0x00FF8000);
  EXPECT_EQ(rtl::StringToColor("0xFF"), rtl::clRed);
  EXPECT_EQ(rtl::StringToColor("16711680"), rtl::clBlue);
  EXPECT_EQ(rtl::StringToColor("-2147483633"), rtl::clBtnFace);  // stored as a signed number
  // The Def form returns the fallback for an unknown name or an empty text, where StringToColor
  // throws on a text it cannot read.
  EXPECT_EQ(rtl::StringToColorDef("clPink", rtl::clWhite), rtl::clWhite);
  EXPECT_EQ(rtl::StringToColorDef("", rtl::clWhite), rtl::clWhite);
  EXPECT_THROW(rtl::StringToColor("$GG"), rtl::ConvertError);
}

TEST(QColors, BgrValuesBothWays) {
  EXPECT_EQ(rtl::ToQColor(rtl::RGB(0x12, 0x34, 0x56)), QColor(0x12, 0x34, 0x56));
  // 0x12 + (0x34 << 8) + (0x56 << 16) gives 0x00563412.
  EXPECT_EQ(rtl::RGB(0x12, 0x34, 0x56), 0x00563412);
  EXPECT_EQ(rtl::ToQColor(rtl::clRed), QColor(Qt::red));
  EXPECT_EQ(rtl::ToQColor(rtl::clBlue), QColor(Qt::blue));
  EXPECT_EQ(rtl::FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412);
  // A TColor has no room for partial opacity, so alpha 128 is dropped. Only the fully transparent
  // colour is kept apart, as clNone; otherwise it would turn into black.
  EXPECT_EQ(rtl::FromQColor(QColor(0x12, 0x34, 0x56, 128)), 0x00563412);
  EXPECT_EQ(rtl::ToQColor(rtl::clNone).alpha(), 0);
  EXPECT_EQ(rtl::FromQColor(QColor(Qt::transparent)), rtl::clNone);
  EXPECT_FALSE(rtl::ToQColor(rtl::clDefault).isValid());
  EXPECT_EQ(rtl::FromQColor(QColor()), rtl::clDefault);
}

TEST(QColors, SystemColoursFollowThePalette) {
  // Has to be set before the application object is created, which picks its platform then;
  // "offscreen" needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "test_rtl";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  QPalette palette = QGuiApplication::palette();
  // Different numbers per role reveal a mix-up. clWindow follows Base and clWindowText follows
  // Text, not the palette roles called Window and WindowText.
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Base, QColor(4, 5, 6));
  palette.setColor(QPalette::Text, QColor(7, 8, 9));
  palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
  QGuiApplication::setPalette(palette);
  EXPECT_EQ(rtl::ToQColor(rtl::clBtnFace), QColor(1, 2, 3));
  EXPECT_EQ(rtl::ToQColor(rtl::clWindow), QColor(4, 5, 6));
  EXPECT_EQ(rtl::ToQColor(rtl::clWindowText), QColor(7, 8, 9));
  EXPECT_EQ(rtl::ToQColor(rtl::clHighlight), QColor(10, 11, 12));
}

}  // namespace
