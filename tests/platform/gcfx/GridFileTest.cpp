#include <gtest/gtest.h>

#include <climits>

#include "platform/gcfx/GridFile.h"
#include "platform/gcfx/Stream.h"
#include "tests/platform/gcfx/Bytes.h"

namespace gcfx {
namespace {

using test::Bytes;

// A grid file laid out by hand: magic, version, directory, then the sections in order.
QByteArray HandGrid(qint32 version, const QByteArray& base, const QByteArray& columns, const QByteArray& header,
                    const QByteArray& definitions, const QByteArray& rows) {
  const QByteArray sections[] = {base, columns, header, definitions, rows};
  Bytes out;
  out.Str(QStringLiteral("GridFile")).I32(version);
  qint32 at = 12 + 4 + 40;
  for (const QByteArray& s : sections) {
    out.I32(s.isEmpty() ? 0 : at).I32(qint32(s.size()));
    at += qint32(s.size());
  }
  for (const QByteArray& s : sections) out.Raw(s);
  return out;
}

QByteArray TwoCellRow(qint32 rowNo, bool notes = false) {
  const auto note = [&](const QString& text) { return notes ? Bytes().Str(text).Get() : QByteArray(); };
  return Bytes()
      .I32(rowNo).F64(5.5).I32(2)
      .I32(77).I32(-1).I32(-1).Str(QStringLiteral("行"))
      .U8(4).I32(-1).I32(1).U8(1).I32(21)
      .Str(QStringLiteral("010101001")).Str(QStringLiteral("2013清单")).Str(QStringLiteral("建筑")).U8(0)
      .I32(2)
      .U8(0).I32(kCellText).Str(QStringLiteral("挖土方")).Raw(note(QStringLiteral("注")))
      .U8(0).I32(kCellQuantity).Str(QStringLiteral("12.5")).F64(12.5).U8(0).I32(2).I32(1).Str(QStringLiteral("10+2.5")).Str(QString())
      .Raw(note(QStringLiteral("另注")));
}

TEST(GcfxGrid, CellsOfVersion1HaveNoNotesAndVersion2HaveThem) {
  const QByteArray rows1 = Bytes().I32(1).Raw(TwoCellRow(3));
  GridFile v1;
  ASSERT_TRUE(ReadGridFile(HandGrid(1, {}, {}, {}, {}, rows1), v1));
  ASSERT_EQ(v1.Rows.size(), 1);
  const GridRow& row = v1.Rows[0];
  EXPECT_EQ(row.RowNo, 3);
  EXPECT_EQ(row.CurIndex, 77);
  EXPECT_EQ(row.RowType, 4);
  EXPECT_EQ(row.CellHeight, 21);
  EXPECT_EQ(row.ZyName, QStringLiteral("建筑"));
  ASSERT_EQ(row.Cells.size(), 2);
  EXPECT_EQ(row.Cells[0].Text, QStringLiteral("挖土方"));
  EXPECT_EQ(row.Cells[1].Value, 12.5);
  EXPECT_EQ(row.Cells[1].Formula, QStringLiteral("10+2.5"));
  EXPECT_FALSE(v1.HasBaseInfo);

  // The same row in version 2 needs a notes text after each present cell.
  GridFile v2;
  EXPECT_THROW(ReadGridFile(HandGrid(2, {}, {}, {}, {}, rows1), v2), StreamError);
  const QByteArray rows2 = Bytes().I32(1).Raw(TwoCellRow(3, true));
  ASSERT_TRUE(ReadGridFile(HandGrid(2, {}, {}, {}, {}, rows2), v2));
  EXPECT_EQ(v2.Rows[0].Cells[0].Notes, QStringLiteral("注"));
  EXPECT_EQ(v2.Rows[0].Cells[1].Notes, QStringLiteral("另注"));
  EXPECT_EQ(v2.Rows[0].Cells[1].Value, 12.5);
}

TEST(GcfxGrid, BaseInformationIsReadByInfoTypeAndCorrected) {
  struct Case {
    const char* name;
    Bytes bytes;
    qint32 rowCount, colCount, fixedRows, fixedCols, row, col;
  };
  const Case cases[] = {
      // InfoType -1 ends the section after InfoType.
      {"InfoType -1", Bytes().I32(10).I32(5).I32(1).I32(1).I32(3).I32(2).I32(-1), 10, 5, 1, 1, 3, 2},
      {"2 fixed rows, 2 rows", Bytes().I32(2).I32(4).I32(2).I32(0).I32(2).I32(0).I32(-1), 3, 4, 2, 0, 2, 0},
      {"negative fixed parts", Bytes().I32(4).I32(4).I32(-3).I32(-1).I32(1).I32(1).I32(-1), 4, 4, 0, 0, 1, 1},
      {"current cell outside", Bytes().I32(6).I32(6).I32(2).I32(1).I32(9).I32(0).I32(-1), 6, 6, 2, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridFile grid;
    ASSERT_TRUE(ReadGridFile(HandGrid(2, c.bytes, {}, {}, {}, {}), grid));
    const GridBaseInfo& info = grid.BaseInfo;
    EXPECT_EQ(info.RowCount, c.rowCount);
    EXPECT_EQ(info.ColCount, c.colCount);
    EXPECT_EQ(info.FixedRows, c.fixedRows);
    EXPECT_EQ(info.FixedCols, c.fixedCols);
    EXPECT_EQ(info.Row, c.row);
    EXPECT_EQ(info.Col, c.col);
  }
  GridFile full;
  const Bytes infoType2 = Bytes().I32(9).I32(9).I32(1).I32(1).I32(1).I32(1).I32(2).Str(QStringLiteral("表头")).I32(40).I32(12)
                              .I32(3).Str(QStringLiteral("010101")).Str(QStringLiteral("A1-1")).Str(QStringLiteral("5")).I32(7);
  ASSERT_TRUE(ReadGridFile(HandGrid(2, infoType2, {}, {}, {}, {}), full));
  EXPECT_EQ(full.BaseInfo.Content, QStringLiteral("表头"));
  EXPECT_EQ(full.BaseInfo.Level, 3);
  EXPECT_EQ(full.BaseInfo.LastQuotaCode, QStringLiteral("A1-1"));
  EXPECT_EQ(full.BaseInfo.InputOrder, 7);
}

TEST(GcfxGrid, ShortEntriesAndRowsWithoutStructure) {
  // A negative position is four bytes; a null column ends after its byte; a row without structure
  // has no cells and the next row follows at once.
  const Bytes definitions = Bytes().I32(3).I32(-1).I32(0).U8(2).I32(2003).I32(0).I32(4).Str(QStringLiteral("编号")).Str(QString())
                                .I32(-7);
  const Bytes columns = Bytes().I32(2).I32(0).F64(10).U8(1).I32(1).F64(25.4).U8(0).I32(3).I32(3).I32(0).I32(0).I32(1).U8(0)
                            .Str(QStringLiteral("编号")).Str(QStringLiteral("BH")).Str(QString());
  const Bytes rows = Bytes().I32(2).I32(1).F64(4).I32(-1).I32(2).F64(4).I32(0).I32(5).I32(-1).I32(-1).Str(QString()).I32(1).U8(9);
  GridFile grid;
  ASSERT_TRUE(ReadGridFile(HandGrid(2, {}, columns, {}, definitions, rows), grid));
  ASSERT_EQ(grid.CellDefinitions.size(), 3);
  EXPECT_EQ(grid.CellDefinitions[1].FieldIndex, 2003);
  EXPECT_EQ(grid.CellDefinitions[2].Position, -7);
  ASSERT_EQ(grid.Columns.size(), 2);
  EXPECT_EQ(grid.Columns[0].IsNull, 1);
  EXPECT_EQ(grid.Columns[1].Caption, QStringLiteral("编号"));
  EXPECT_EQ(MillimetresToPixels(grid.Columns[1].Width), 96);
  ASSERT_EQ(grid.Rows.size(), 2);
  EXPECT_TRUE(grid.Rows[0].Cells.isEmpty());
  EXPECT_EQ(grid.Rows[1].CurIndex, 5);
  ASSERT_EQ(grid.Rows[1].Cells.size(), 1);
  EXPECT_FALSE(grid.Rows[1].Cells[0].HasData());

  GridFile skipped;
  ASSERT_TRUE(ReadGridFile(HandGrid(2, {}, columns, {}, Bytes().I32(1).I32(0), rows), skipped, false));
  EXPECT_FALSE(skipped.HasCellDefinitions);
  EXPECT_EQ(skipped.Rows.size(), 2);
}

TEST(GcfxGrid, WhatIsWrittenReadsBackByteForByte) {
  GridFile grid;
  grid.BaseInfo = {8, 6, 2, 1, 2, 1, 1, QStringLiteral("分部分项"), 30, 6, 2, {}, {}, {}, 0};
  GridColumn column;
  column.ColIndex = 1;
  column.Width = 30;
  column.FieldIndex = 3;
  column.Caption = QStringLiteral("项目编码");
  grid.Columns = {column};
  grid.HeaderRows = 1;
  grid.HeaderCols = 2;
  grid.Header = {{QStringLiteral("序号"), 1, 0, 0, 1, 1}, {QStringLiteral("名称"), 1, 0, 1, 1, 1}};
  grid.CellDefinitions = {{0, 2, 3, 0, 1, QStringLiteral("编号"), QString()}, {-1, 0, 0, 0, -1, QString(), QString()}};
  GridRow row;
  row.StructType = kRowTree;
  row.RowType = 5;
  row.Cells.resize(2);
  row.Cells[0].Kind = kCellNumber;
  row.Cells[0].Value = -0.25;
  row.Cells[1].Empty = 1;
  grid.Rows = {row};
  const QByteArray bytes = WriteGridFile(grid);
  GridFile back;
  ASSERT_TRUE(ReadGridFile(bytes, back));
  EXPECT_EQ(WriteGridFile(back), bytes);
  EXPECT_EQ(back.Header[1].CellText, QStringLiteral("名称"));
  EXPECT_EQ(back.Rows[0].Cells[0].Value, -0.25);
}

TEST(GcfxGrid, DamagedFilesFailWithoutReadingPastTheEnd) {
  GridFile grid;
  EXPECT_FALSE(ReadGridFile(Bytes().Str(QStringLiteral("Grid")), grid));
  const QByteArray good = HandGrid(2, {}, {}, {}, {}, Bytes().I32(1).Raw(TwoCellRow(1, true)));
  ASSERT_TRUE(ReadGridFile(good, grid));
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  QByteArray pastEnd = good;
  pastEnd[16 + 36 + 3] = char(0x7F);  // high byte of the rows section's size
  QByteArray manyRows = HandGrid(2, {}, {}, {}, {}, Bytes().I32(50000000).Raw(TwoCellRow(1)));
  QByteArray manyHeader = HandGrid(2, {}, {}, Bytes().I32(40000).I32(40000).Str(QString()), {}, {});
  // 7e8 × 7e8 header cells of at least 21 bytes: a size past the 64-bit range
  QByteArray wrappingHeader = HandGrid(2, {}, {}, Bytes().I32(700000000).I32(700000000).Str(QString()), {}, {});
  const auto fixedParts = [](qint32 rows, qint32 cols) {
    return HandGrid(2, Bytes().I32(1).I32(1).I32(rows).I32(cols).I32(0).I32(0).I32(-1), {}, {}, {}, {});
  };
  const Case cases[] = {
      {"section past the end", pastEnd},
      {"cut short", good.left(good.size() - 1)},
      {"row count beyond the member", manyRows},
      {"header cells beyond the member", manyHeader},
      {"header cells whose size wraps", wrappingHeader},
      {"fixed rows leaving no row", fixedParts(INT_MAX, 0)},
      {"fixed columns leaving no column", fixedParts(0, INT_MAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridFile damaged;
    EXPECT_THROW(ReadGridFile(c.bytes, damaged), StreamError);
  }
}

TEST(GcfxGrid, ADamagedRowSectionKeepsTheRowsBeforeWhenAskedTo) {
  // Three rows announced, two and a half present.
  const QByteArray third = TwoCellRow(3, true);
  const QByteArray rows =
      Bytes().I32(3).Raw(TwoCellRow(1, true)).Raw(TwoCellRow(2, true)).Raw(third.left(third.size() / 2)).Get();
  const QByteArray bytes = HandGrid(2, {}, {}, {}, {}, rows);
  GridFile strict;
  EXPECT_THROW(ReadGridFile(bytes, strict), StreamError);
  GridFile partial;
  QString error;
  ASSERT_TRUE(ReadGridFile(bytes, partial, true, &error));
  EXPECT_FALSE(error.isEmpty());
  ASSERT_EQ(partial.Rows.size(), 2);
  EXPECT_EQ(partial.Rows[1].RowNo, 2);
  GridFile whole;
  ASSERT_TRUE(ReadGridFile(HandGrid(2, {}, {}, {}, {}, Bytes().I32(1).Raw(third).Get()), whole, true, &error));
  EXPECT_TRUE(error.isEmpty());
}

TEST(GcfxGrid, HeaderCellsAreOnlyReadWithTheCellDefinitions) {
  // A header that cannot be read matters only to a reader that asks for the definitions.
  const QByteArray bytes = HandGrid(2, {}, {}, Bytes().I32(40000).I32(40000).Str(QString()), {}, Bytes().I32(0));
  GridFile grid;
  EXPECT_THROW(ReadGridFile(bytes, grid), StreamError);
  ASSERT_TRUE(ReadGridFile(bytes, grid, false));
  EXPECT_FALSE(grid.HasHeader);
}

TEST(GcfxGrid, TheRulesSayWhichSectionsAreReadAndWhatANegativeSizeMeans) {
  QByteArray bytes = HandGrid(2, {}, {}, Bytes().I32(40000).I32(40000).Str(QString()), Bytes().I32(0), Bytes().I32(0));
  GridFile grid;
  // Cell definitions without the header cells: the damaged header is not looked at.
  ASSERT_TRUE(ReadGridFile(bytes, grid, GridReadRules{false, true, false}));
  EXPECT_FALSE(grid.HasHeader);
  EXPECT_TRUE(grid.HasCellDefinitions);
  EXPECT_THROW(ReadGridFile(bytes, grid, GridReadRules{true, false, false}), StreamError);
  // A negative size of the rows: damage, or an absent section where only sizes above 0 count.
  QByteArray negative = HandGrid(2, {}, {}, {}, {}, Bytes().I32(0));
  negative[16 + 36] = char(0xF8);
  for (int i = 1; i < 4; ++i) negative[16 + 36 + i] = char(0xFF);  // -8
  EXPECT_THROW(ReadGridFile(negative, grid), StreamError);
  ASSERT_TRUE(ReadGridFile(negative, grid, GridReadRules{true, true, true}));
  EXPECT_FALSE(grid.HasRows);
}

}  // namespace
}  // namespace gcfx
