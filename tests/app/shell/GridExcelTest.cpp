// The cell layout rules of the grid exports: palette indexes of colours, widths from pixels, and
// cells written as numbers, texts or the empty diagonal cell, with their formats shared.
#include "app/tools/uGridExcel.h"

#include "platform/widgets/Fonts.h"
#include "platform/xls/Workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(GridExcel, PaletteIndexesOfColours) {
  struct Case {
    rtl::TColor color;
    int index;
  };
  const Case cases[] = {
      {rtl::clBlack, 0},      {rtl::clWhite, 9},       {rtl::clRed, 10},       {rtl::clLime, 11},
      {rtl::clBlue, 12},      {rtl::clYellow, 13},     {rtl::clNone, 9},       {rtl::clSilver, 22},
      {16773344, 64},         {rtl::clBtnFace, 64},    {rtl::clDefault, 64},   {rtl::RGB(0x99, 0xCC, 0xFF), 44},
  };
  for (const Case& c : cases) EXPECT_EQ(ExcelColorIndex(c.color), c.index) << std::hex << c.color;
}

TEST(GridExcel, WidthsAndHeightsRoundHalvesToEven) {
  EXPECT_EQ(ExcelColumnWidth(64, 8), 2048);
  EXPECT_EQ(ExcelColumnWidth(1, 512), 0);  // 0.5
  EXPECT_EQ(ExcelColumnWidth(3, 512), 2);  // 1.5
  EXPECT_EQ(ExcelColumnWidth(5, 512), 2);  // 2.5
  EXPECT_EQ(ExcelRowHeight(16, 16), 256);
  EXPECT_EQ(ExcelRowHeight(7, 512), 4);    // 3.5
  const TExcelMetrics m = ExcelReferenceMetrics();
  EXPECT_GT(m.averageCharWidth, 0);
  EXPECT_GT(m.charHeight, m.averageCharWidth);
}

TEST(GridExcel, CellsByTheirTextAndAlignment) {
  QTemporaryDir dir;
  xls::Workbook book(dir.filePath("a.xls"));
  xls::Sheet& sheet = book.SheetAt(0);
  const TExcelCellFont font{widgets::SystemFont("宋体", 9), rtl::clRed, 134};
  WriteCell(&book, &sheet, 0, 0, rtl::clWhite, true, true, true, true, 1, 2, font, " 12.5 ");
  WriteCell(&book, &sheet, 1, 0, rtl::clWhite, true, true, true, true, 1, 2, font, "12.5m3");
  WriteCell(&book, &sheet, 2, 0, rtl::clWhite, true, true, true, true, 1, 0, font, "12.5");
  WriteCell(&book, &sheet, 3, 0, rtl::clWhite, false, true, false, true, 0, 1, font, "@/");
  WriteCell(nullptr, &sheet, 4, 0, rtl::clWhite, true, true, true, true, 0, 0, font, "没有工作簿");

  EXPECT_EQ(sheet.Cell(0, 0).kind, xls::CellKind::Number);
  EXPECT_DOUBLE_EQ(sheet.Cell(0, 0).number, 12.5);
  EXPECT_EQ(sheet.Cell(0, 1).kind, xls::CellKind::Text);
  EXPECT_EQ(sheet.Cell(0, 2).kind, xls::CellKind::Text) << "only right-aligned cells are numbers";
  EXPECT_EQ(sheet.Cell(0, 3).kind, xls::CellKind::Blank);
  EXPECT_EQ(sheet.Cell(0, 4).kind, xls::CellKind::None);
  // The two right-aligned cells share one format.
  EXPECT_EQ(sheet.Cell(0, 0).format, sheet.Cell(0, 1).format);
  const xls::CellFormat& number = book.FormatAt(sheet.Cell(0, 0).format);
  EXPECT_EQ(number.hAlign, xls::HAlign::Right);
  EXPECT_EQ(number.vAlign, xls::VAlign::Center);
  EXPECT_EQ(number.font.name, "宋体");
  EXPECT_EQ(number.font.size, 9);
  EXPECT_EQ(number.font.color, 10);
  EXPECT_EQ(number.font.charset, 134);
  EXPECT_EQ(number.fillColor, 9);
  EXPECT_FALSE(number.diagonalUp);
  const xls::CellFormat& diagonal = book.FormatAt(sheet.Cell(0, 3).format);
  EXPECT_TRUE(diagonal.diagonalUp);
  EXPECT_TRUE(diagonal.borderTop && diagonal.borderBottom && !diagonal.borderLeft && !diagonal.borderRight);
  EXPECT_EQ(diagonal.hAlign, xls::HAlign::Center);
  EXPECT_EQ(diagonal.vAlign, xls::VAlign::Top);

  SetColumnWidths(&book, &sheet, 1, 2, 8, 100);
  EXPECT_EQ(sheet.ColumnWidth(1), 3200);
  EXPECT_EQ(sheet.ColumnWidth(2), 3200);
  EXPECT_EQ(sheet.ColumnWidth(0), -1);
}

}  // namespace
