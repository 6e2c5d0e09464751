// The sheet layouts of the reports that are not one row per record, cell by cell: text, alignment,
// span and rows of each written cell.
#include "app/reports/uReportCallbacks.h"
#include "app/reports/uReportInfo.h"
#include "app/reports/uReportLayouts.h"
#include "app/reports/uReportSheet.h"
#include "app/shell/uRichNotes.h"
#include "app/tools/uDefine.h"
#include "tests/app/reports/ReportsFixture.h"

#include <gtest/gtest.h>

namespace {

using reportstest::Boxes;
using reportstest::ReportCentreTest;

// The measurement sheet puts this character behind the quantities of a subtotal row: 10 becomes
// "10" plus the mark, and a quantity of 0 becomes the mark by itself.
const QChar kMark = QChar(0x0001);

struct Col {
  const char* name;
  db::FieldType type;
};

// Builds an in-memory data set from positional rows: the n-th value of a row goes into the n-th
// column of cols, so both lists must keep the same order. Text columns get a width of 255, other
// types 0. The set is handed over on its first record, or without a record if rows is empty.
std::unique_ptr<db::MemTable> Table(std::initializer_list<Col> cols, std::initializer_list<QVariantList> rows) {
  auto table = std::make_unique<db::MemTable>();
  for (const Col& c : cols) table->AddFieldDef(QString::fromLatin1(c.name), c.type, c.type == db::FieldType::Text ? 255 : 0);
  table->CreateDataSet();
  for (const QVariantList& row : rows) {
    table->Append();
    int i = 0;
    // QList::value returns an invalid QVariant past the end, so a row shorter than the column list
    // leaves its last columns without a value instead of failing.
    for (const Col& c : cols) table->FieldByName(QString::fromLatin1(c.name)).SetValue(row.value(i++));
    table->Post();
  }
  table->First();
  return table;
}

// "text|align|first..last|rowIndex,rowCount" of a written cell; "-" for a cell without settings.
QString Cell(const TReportSheet& sheet, int col, int row) {
  // Text and settings are held apart in the sheet. A cell with text but no settings is rendered
  // with "no info", so it is mistaken neither for an untouched cell nor for one written with
  // settings.
  const TCellInfo* info = sheet.Object(col, row);
  if (!info) return sheet.Cell(col, row).isEmpty() ? QStringLiteral("-") : sheet.Cell(col, row) + QStringLiteral("|no info");
  return QStringLiteral("%1|%2|%3..%4|%5,%6")
      .arg(sheet.Cell(col, row))
      .arg(info->HorzAlign)
      .arg(info->FirstCellIndex)
      .arg(info->LastCellIndex)
      .arg(info->RowIndex)
      .arg(info->RowCount);
}

// The texts of a sheet row from column 0 to its last written column.
QStringList RowTexts(const TReportSheet& sheet, int row) {
  // Trailing empty texts are cut so that an expected list need not know the sheet's width; gaps in
  // the middle stay as empty strings. A cell written with an empty text at the end of a row is cut
  // too, so check such a cell with Cell instead.
  QStringList texts;
  for (int c = 0; c < sheet.ColCount(); ++c) texts << sheet.Cell(c, row);
  while (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
  return texts;
}

// A cell to compare, with its text in the format of Cell(): "合计|1|1..3|0,1" is the text 合计 with
// alignment 1, spanning columns 1 to 3, row index 0 of 1 row.
struct Expected {
  int col, row;
  const char* cell;
};
// Uses EXPECT, so a mismatch does not hide the ones after it; each failure prints the column and
// row it belongs to.
void ExpectCells(const TReportSheet& sheet, std::initializer_list<Expected> cells) {
  for (const Expected& e : cells) EXPECT_EQ(Cell(sheet, e.col, e.row), QString::fromUtf8(e.cell)) << e.col << "," << e.row;
}

TEST(SheetCell, LinesSpansGrowthAndReplacement) {
  TReportSheet sheet;
  sheet.SetColCount(2);
  // Column 5 and row 4 lie outside the two columns set before and the rows filled so far, so the
  // write itself has to enlarge the sheet; row index 4 makes five rows.
  PutSheetCell(2, 1, 3, -1, 0, 0, 2, 5, 4, QStringLiteral("x"), sheet, ppTotal, 700, 12, 1, -1, 1, 3, 4, 5, 6);
  EXPECT_EQ(sheet.RowCount(), 5);
  const TCellInfo* info = sheet.Object(5, 4);
  ASSERT_TRUE(info);
  EXPECT_EQ(Cell(sheet, 5, 4), QStringLiteral("x|2|1..3|0,2"));
  EXPECT_TRUE(info->LeftLine);
  EXPECT_FALSE(info->RightLine);
  EXPECT_FALSE(info->BottomLine);
  EXPECT_TRUE(info->TopLine);
  EXPECT_EQ(info->VertAlign, 1);
  EXPECT_EQ(info->Parameter, ppTotal);
  // Every number differs, so swapped arguments would show. The last four arguments, 3 to 6, arrive
  // as the widths of the top, left, bottom and right line.
  EXPECT_EQ((QList<int>{info->lfWeight, info->lfHeight, info->TopLineWidth, info->LeftLineWidth, info->BottomLineWidth,
                        info->RightLineWidth}),
            (QList<int>{700, 12, 3, 4, 5, 6}));
  // Written again: the new settings replace the old ones.
  PutSheetCell(0, -1, -1, -1, -1, -1, -1, 5, 4, QStringLiteral("y"), sheet);
  // Nothing of the first write may shine through: the span 1..3 and the row count 2 are back to
  // -1, and the right line that was off is on again.
  EXPECT_EQ(Cell(sheet, 5, 4), QStringLiteral("y|0|-1..-1|-1,-1"));
  EXPECT_TRUE(sheet.Object(5, 4)->RightLine);
  EXPECT_EQ(sheet.Object(5, 4)->VertAlign, -1);
}

TEST(SheetCell, NonZeroNumberText) {
  // Zero in any notation, an empty text and a text that is no number all give an empty cell. Other
  // numbers lose their trailing zeros, and a small one may come out in exponent form, as 0.000001
  // does.
  const std::pair<const char*, const char*> cases[] = {
      {"1.2345", "1.2345"}, {"0", ""}, {"0.000", ""}, {"", ""}, {"abc", ""}, {"-2.50", "-2.5"}, {"0.000001", "1E-6"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(NonZeroNumberText(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

// Stand-out texts passed as the header keys of the notes layout. The cells checked below show
// fixed labels such as 建设单位 and none of these letters.
const QStringList kNoteKeys{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")};

TEST(Layouts, NotesWithoutARowAndWithAMissingColumn) {
  const auto columns = {Col{"JSUnit", db::FieldType::Text}, Col{"JSSHR", db::FieldType::Text}, Col{"SGUnit", db::FieldType::Text},
                        Col{"SGJBR", db::FieldType::Text},  Col{"ZXUnit", db::FieldType::Text}, Col{"ZXSHR", db::FieldType::Text},
                        Col{"JLUnit", db::FieldType::Text}, Col{"JLSHR", db::FieldType::Text},  Col{"BZSM", db::FieldType::Text}};
  // The columns exist but there is no record. The layout still has to write every label, with
  // empty value cells beside them, so that a blank form can be printed.
  auto empty = Table(columns, {});
  TReportInfo entry;
  entry.ReportName = QStringLiteral("工程说明");
  TReportSheet sheet;
  entry.OrganizeNotes(*empty, kNoteKeys, sheet);
  ExpectCells(sheet, {{0, 1, "建设单位|1|-1..-1|0,1"}, {1, 1, "|0|-1..-1|0,1"}, {2, 1, "建设审核人|1|-1..-1|0,1"},
                      {3, 1, "|0|-1..-1|0,1"}, {2, 2, "施工经办人|1|-1..-1|0,1"}, {0, 3, "咨询单位|1|-1..-1|0,1"},
                      {2, 4, "监理审核人|1|-1..-1|0,1"}, {0, 5, "编制说明|1|0..4|0,1"}, {0, 6, "|0|0..4|0,1"}});

  // The values follow the column list: the third and fourth, SGUnit and SGJBR, land in columns 1
  // and 3 of sheet row 2. The note goes in as rich text and has to come out as plain text with its
  // line break kept.
  auto one = Table(columns, {{"建设甲", "审甲", "施工乙", "经办乙", "咨询丙", "审丙", "监理丁", "审丁", PlainTextToRtf(QStringLiteral("说明文字\n第二段"))}});
  TReportSheet filled;
  entry.OrganizeNotes(*one, kNoteKeys, filled);
  EXPECT_EQ(RowTexts(filled, 2), (QStringList{"施工单位", "施工乙", "施工经办人", "经办乙"}));
  EXPECT_EQ(Cell(filled, 0, 6), QStringLiteral("说明文字\n第二段|0|0..4|0,1")) << "the text of the stored rich text";
  // A note stored before the editor wrote rich text prints as it stands.
  auto old = Table(columns, {{"", "", "", "", "", "", "", "", "旧说明"}});
  TReportSheet plain;
  entry.OrganizeNotes(*old, kNoteKeys, plain);
  EXPECT_EQ(plain.Cell(0, 6), QStringLiteral("旧说明"));

  // A column the data lack: the report's name is shown, the rows before stay.
  Boxes boxes;
  // Has the two fields of sheet row 1 but none of the later ones. Row 1 is therefore complete, and
  // in row 2 the label 施工单位 is written before the lookup of its value fails. With row 0 that makes
  // three rows.
  auto lacking = Table({Col{"JSUnit", db::FieldType::Text}, Col{"JSSHR", db::FieldType::Text}}, {{"建设甲", "审甲"}});
  TReportSheet part;
  entry.OrganizeNotes(*lacking, kNoteKeys, part);
  EXPECT_EQ(boxes.shown, QStringList{QStringLiteral("1:工程说明")});
  EXPECT_EQ(RowTexts(part, 1), (QStringList{"建设单位", "建设甲", "建设审核人", "审甲"}));
  EXPECT_EQ(RowTexts(part, 2), QStringList{QStringLiteral("施工单位")});
  EXPECT_EQ(part.RowCount(), 3);
}

TEST(Layouts, ProgressImageSpansSevenColumns) {
  auto data = Table({Col{"GCGK", db::FieldType::Text}, Col{"BZYJ", db::FieldType::Text}, Col{"QTSM", db::FieldType::Text},
                     Col{"Content", db::FieldType::Text}},
                    {{"第1期", "2024-01-01", "2024-01-31", PlainTextToRtf(QStringLiteral("形象进度说明"))}});
  TReportInfo entry;
  TReportSheet sheet;
  // Starts with fewer columns than the layout needs; the spans below run over columns 0 to 6.
  sheet.SetColCount(3);
  entry.OrganizeProgressImage(*data, sheet);
  // GCGK, BZYJ and QTSM supply the stage name and the two dates, with the fixed labels between
  // them. Six texts remain because the empty seventh column is cut by RowTexts.
  EXPECT_EQ(RowTexts(sheet, 1), (QStringList{"分期名称", "第1期", "分期时间", "2024-01-01", "至", "2024-01-31"}));
  ExpectCells(sheet, {{1, 1, "第1期|0|-1..-1|0,1"}, {4, 1, "至|1|-1..-1|0,1"}, {0, 2, "编制说明|1|0..6|0,1"},
                      {0, 3, "形象进度说明|0|0..6|0,1"}});
}

// Data for the measure summary, told apart by ProID: 0 is the head row, 2 the fee row and 1 an
// item. The items are appended after the fee row, so the layout has to pick its blocks by ProID
// and not by record order. An item gets its running number as YSHTHJ; its other amounts stay
// without a value.
std::unique_ptr<db::MemTable> MeasureRows(int items) {
  const auto columns = {Col{"ProID", db::FieldType::Integer}, Col{"Name", db::FieldType::Text}, Col{"YSHTHJ", db::FieldType::Float},
                        Col{"LJMoney", db::FieldType::Float}, Col{"SBMoney", db::FieldType::Float},
                        Col{"SDHJ", db::FieldType::Float}, Col{"remark", db::FieldType::Text}};
  auto table = Table(columns, {{0, "一、项目措施费", 1.2345, 0, 0.5, 0.0000001, ""}, {2, "规费", 3, 0, 0, 0, "费"}});
  for (int i = 1; i <= items; ++i) {
    table->Append();
    table->FieldByName(QStringLiteral("ProID")).SetValue(1);
    table->FieldByName(QStringLiteral("Name")).SetValue(QStringLiteral("措施%1").arg(i));
    table->FieldByName(QStringLiteral("YSHTHJ")).SetValue(i);
    table->Post();
  }
  table->First();
  return table;
}

TEST(Layouts, MeasureSummaryBlocksAndTheColumnMap) {
  // RadixFormat and ReportColumnMap are globals shared with other tests, so both are saved here
  // and put back at the end. Keep to EXPECT in between: a failing ASSERT would return early and
  // leave them changed.
  const TRadixFormat savedRadix = RadixFormat;
  RadixFormat.Total = 2;
  const auto savedMap = ReportColumnMap;
  // The filler shows which entries the layout sets. After the call the first seven hold its own
  // column order and the other six are still 9.
  ReportColumnMap.fill(9);
  {
    auto data = MeasureRows(3);
    TReportSheet sheet;
    // With three items the head row is sheet row 1, the items are rows 2 to 4 and the fees row 5,
    // so the sheet has six rows. The item label is written on each item row, but the last one, row
    // 4, carries the row count 3 that joins them.
    OrganizeMeasureSummary(*data, sheet);
    // The amount digits are the project's two plus four: 1E-7 is written out with seven places.
    ExpectCells(sheet, {{0, 1, "一、项目措施费|1|0..1|0,1"}, {2, 1, "1.2345|2|-1..-1|-1,-1"}, {3, 1, "|2|-1..-1|-1,-1"},
                        {4, 1, "0.5|2|-1..-1|-1,-1"}, {5, 1, "0.0000001|2|-1..-1|-1,-1"}, {6, 1, "|1|-1..-1|-1,-1"},
                        {0, 2, "措施项目清单计价表（一）|1|-1..-1|-1,-1"}, {1, 2, "措施1|1|-1..-1|-1,-1"},
                        {2, 3, "2|2|-1..-1|-1,-1"}, {0, 4, "措施项目清单计价表（一）|1|0..0|0,3"},
                        {0, 5, "二、规费|1|0..1|0,1"}, {2, 5, "3|2|-1..-1|-1,-1"}, {6, 5, "费|1|-1..-1|-1,-1"}});
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_EQ((std::vector<int>(ReportColumnMap.begin(), ReportColumnMap.end())),
              (std::vector<int>{0, 2, 3, 4, 5, 6, 1, 9, 9, 9, 9, 9, 9}));
  }
  {
    // Neither a head row nor items: only the labels, "二、规费" right below.
    auto data = MeasureRows(0);
    // MeasureRows(0) still holds the head row and the fee row, so both are removed. The loop has
    // no Next because Delete leaves the cursor on the following record.
    data->First();
    while (!data->Eof()) data->Delete();
    TReportSheet sheet;
    OrganizeMeasureSummary(*data, sheet);
    EXPECT_EQ(RowTexts(sheet, 1), QStringList{QStringLiteral("一、项目措施费")});
    EXPECT_EQ(Cell(sheet, 0, 2), QStringLiteral("二、规费|1|0..1|0,1"));
    EXPECT_EQ(sheet.RowCount(), 3);
  }
  // Kind 2 with 15: the identity map, the rows laid out one per record.
  TReportInfo entry;
  entry.Level = 2;
  entry.ProgramIndex = 15;
  auto data = MeasureRows(0);
  TReportSheet sheet;
  // The map still holds the order left by the measure summary above, so the identity order
  // expected next proves that all thirteen entries are written anew.
  entry.OrganizeContractSummary(*data, {}, sheet);
  EXPECT_EQ((std::vector<int>(ReportColumnMap.begin(), ReportColumnMap.end())),
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ReportColumnMap = savedMap;
  RadixFormat = savedRadix;
}

// Data for the payment certificate. ProID 1, 2 and 3 place a row in section A, B or C of the
// sheet, and ModeType chooses the form of the whole certificate.
std::unique_ptr<db::MemTable> CertificateRows(std::initializer_list<QVariantList> rows) {
  return Table({Col{"Code", db::FieldType::Text}, Col{"Name", db::FieldType::Text}, Col{"BQCZ", db::FieldType::Float},
                Col{"TaxLabel", db::FieldType::Text}, Col{"BQCZYingFu", db::FieldType::Float},
                Col{"LJYiFu", db::FieldType::Float}, Col{"LJCZ", db::FieldType::Float}, Col{"Remarks", db::FieldType::Text},
                Col{"Money", db::FieldType::Text}, Col{"JSJC", db::FieldType::Text}, Col{"ProID", db::FieldType::Integer},
                Col{"ModeType", db::FieldType::Integer}},
               rows);
}
// The first two are real headings because they show up in the header row of section B; the single
// letters are fillers.
const QStringList kCertificateKeys{QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("c"), QStringLiteral("d"),
                                   QStringLiteral("e"),    QStringLiteral("f"),    QStringLiteral("g"), QStringLiteral("h")};

TEST(Layouts, CertificateWithoutRowsIsModeZeroTitlesAndHeaders) {
  auto data = CertificateRows({});
  TReportSheet sheet;
  // Without a record there is no ModeType to read, and the layout falls back to mode 0. Each of
  // the three sections gets a title and a header row, which with row 0 gives seven rows.
  OrganizeCertificate(*data, kCertificateKeys, sheet, nullptr);
  EXPECT_EQ(sheet.RowCount(), 7);
  ExpectCells(sheet, {{0, 1, "A、本期产值应付表|1|0..7|0,1"}, {2, 2, "本期产值|1|2..3|0,1"}, {5, 2, "本期产值应付|1|-1..-1|0,1"},
                      {7, 2, "备注|1|6..7|0,1"}, {0, 3, "B、预付款回扣表|1|0..7|0,1"}, {0, 4, "编号|1|0..0|0,1"},
                      {1, 4, "名称|1|1..4|0,1"}, {5, 4, "金额|1|-1..-1|0,1"}, {0, 5, "C、费用汇总表|1|0..7|0,1"},
                      {1, 6, "合计|1|1..3|0,1"}, {4, 6, "计算公式|1|-1..-1|0,1"}, {7, 6, "备注|1|6..7|0,1"}});
}

TEST(Layouts, CertificateModeOneBlanksZerosAndKeepsTheData) {
  // One row for each section. Zeros stand both in number fields (BQCZ, LJYiFu) and in the text
  // field Money of B1, since both kinds have to print as blanks.
  auto data = CertificateRows({{"A1", "本期产值", 0, "90", 450, 0, 1000, "注", "", "", 1, 1},
                               {"B1", "预付款", 0, "", 0, 0, 0, "", "0", "", 2, 1},
                               {"C1", "应付合计", 0, "", 0, 0, 0, "", "120", "A-B", 3, 1}});
  TReportSheet sheet;
  OrganizeCertificate(*data, kCertificateKeys, sheet, nullptr);
  EXPECT_EQ(RowTexts(sheet, 2), (QStringList{"费用编号", "费用名称", "本期产值", "累计产值(到本期)", "支付比例(%)",
                                             "累计已付(到本期)", "本期产值应付", "备注"}));
  // The sheet order is not the field order: LJCZ (1000) comes before TaxLabel (90), and BQCZYingFu
  // (450) follows LJYiFu, whose 0 is blank.
  EXPECT_EQ(RowTexts(sheet, 3), (QStringList{"A1", "本期产值", "", "1000", "90", "", "450", "注"}));
  ExpectCells(sheet, {{2, 3, "|2|-1..-1|0,1"}, {0, 4, "B、预付款回扣表|1|0..7|0,1"}, {1, 5, "名称|1|1..5|0,1"},
                      {1, 6, "预付款|0|1..5|0,1"}, {6, 6, "|2|-1..-1|0,1"}, {0, 7, "C、费用汇总表|1|0..7|0,1"},
                      {4, 8, "计算公式|1|4..5|0,1"}, {4, 9, "A-B|0|4..5|0,1"}, {6, 9, "120|2|-1..-1|0,1"}});
  // Row 0, then a title, a header and one data row for each of the three sections: 1 + 3 * 3 = 10.
  EXPECT_EQ(sheet.RowCount(), 10);
  // The data keep their zero; the section filter stays.
  EXPECT_EQ(data->Filter(), QStringLiteral(" ProID=3"));
  // The layout filters the data section by section and leaves the last filter on, so A1 stays
  // hidden until the filter is switched off. Code that reads the data after the layout has to do
  // the same.
  data->SetFiltered(false);
  data->First();
  EXPECT_EQ(data->FieldByName(QStringLiteral("BQCZ")).AsString(), QStringLiteral("0"));

  // A mode other than 0 and 1 writes nothing.
  auto other = CertificateRows({{"A1", "x", 1, "", 1, 1, 1, "", "", "", 1, 2}});
  // Unlike missing records, which give the mode 0 form, an unknown mode does not even write the
  // titles.
  TReportSheet none;
  OrganizeCertificate(*other, kCertificateKeys, none, nullptr);
  EXPECT_EQ(none.RowCount(), 0);
}

TEST(Layouts, CertificateCover) {
  TReportInfo entry;
  TReportSheet sheet;
  // Has neither fields nor records; the cover must still come out as a complete blank form of 15
  // rows.
  db::MemTable none;
  entry.OrganizeCertificateCover(none, sheet);
  EXPECT_EQ(sheet.RowCount(), 15);
  ExpectCells(sheet, {{0, 1, "工程名称|1|-1..-1|-1,-1"}, {1, 1, "|1|1..6|0,1"}, {6, 2, "元（人民币）|1|-1..-1|-1,-1"},
                      {0, 3, "承包单位|1|0..0|0,1"}, {3, 4, "合同内暂列金及专业暂估价|1|-1..-1|-1,-1"},
                      {4, 4, "|2|-1..-1|-1,-1"}, {0, 5, "|0|0..0|0,2"}, {5, 5, "|2|5..6|0,1"},
                      {5, 6, "累计金额占合同百分比|1|-1..-1|-1,-1"}, {0, 8, "|0|0..0|0,3"}, {3, 9, "造价咨询单位|1|3..4|0,1"},
                      {5, 13, "|1|5..6|0,4"}, {0, 14, "经办人：        负责人：|0|0..2|0,1"},
                      {3, 14, "经办人：      负责人：|0|3..4|0,1"}, {5, 14, "经办人：      负责人：|0|5..6|0,1"}});
  // Part of the signature block, which is to look like one open box: side lines but no line above
  // or below, and widths of 0 where an ordinary cell such as (0, 9) keeps the default -1.
  const TCellInfo* signature = sheet.Object(0, 12);
  ASSERT_TRUE(signature);
  EXPECT_EQ(signature->VertAlign, 1);
  EXPECT_FALSE(signature->TopLine);
  EXPECT_FALSE(signature->BottomLine);
  EXPECT_TRUE(signature->LeftLine && signature->RightLine);
  EXPECT_EQ((QList<int>{signature->LeftLineWidth, signature->TopLineWidth, signature->RightLineWidth, signature->BottomLineWidth}),
            (QList<int>{0, 0, 0, 0}));
  const TCellInfo* above = sheet.Object(0, 9);
  EXPECT_TRUE(above->TopLine && above->BottomLine);
  EXPECT_EQ(above->VertAlign, -1);
  EXPECT_EQ(above->LeftLineWidth, -1);

  // With the cover's data its figure cells show the row's columns; the cells keep their settings.
  auto data = Table({Col{"HTName", db::FieldType::Text}, Col{"HTCode", db::FieldType::Text}, Col{"HTMoney", db::FieldType::Text},
                     Col{"LJMoney", db::FieldType::Text}, Col{"LJBL", db::FieldType::Text}, Col{"UpLJ", db::FieldType::Text},
                     Col{"BQWC", db::FieldType::Text}, Col{"BQLJ", db::FieldType::Text}, Col{"BQBL", db::FieldType::Text},
                     Col{"UpLJYF", db::FieldType::Text}, Col{"BQYF", db::FieldType::Text}, Col{"BQLJYF", db::FieldType::Text},
                     Col{"BQYFBL", db::FieldType::Text}},
                    {{"土建合同", "A-01", "10000", "1190", "11.9", "575", "750", "1325", "13.25", "515", "675", "1190", "11.9"}});
  TReportSheet filled;
  entry.OrganizeCertificateCover(*data, filled);
  EXPECT_EQ(filled.RowCount(), 15);
  // Cell (4, 4) stays empty with data as well, and the heading row 6 is the same in both sheets;
  // the data fill value cells and leave the rest of the form alone.
  ExpectCells(filled, {{1, 1, "土建合同|1|1..6|0,1"}, {6, 3, "A-01|1|-1..-1|-1,-1"}, {2, 4, "10000|2|-1..-1|-1,-1"},
                       {4, 4, "|2|-1..-1|-1,-1"}, {2, 5, "1190|2|2..3|0,1"}, {5, 5, "11.9|2|5..6|0,1"}});
  EXPECT_EQ(RowTexts(filled, 7), (QStringList{"", "施工进度产值", "575", "750", "1325", "13.25"}));
  EXPECT_EQ(RowTexts(filled, 8), (QStringList{"", "按合同约定应付款", "515", "675", "1190", "11.9"}));
  EXPECT_EQ(RowTexts(filled, 6), RowTexts(sheet, 6));
}

using MeasurementLayout = ReportCentreTest;

TEST_F(MeasurementLayout, StageColumnsSubtotalsAndNumbering) {
  // A parent and its child: the DataID of i2 is that of i1 with eight more digits, and its Parent
  // names i1. The row with ProID 1 is laid out as a subtotal, the one with ProID 0 as a plain
  // item.
  auto items = Table({Col{"GUIDA", db::FieldType::Text}, Col{"Code", db::FieldType::Text}, Col{"Name", db::FieldType::Text},
                      Col{"Unit", db::FieldType::Text}, Col{"YSGCL", db::FieldType::Float}, Col{"QBGCL", db::FieldType::Float},
                      Col{"SumGCL", db::FieldType::Float}, Col{"ProID", db::FieldType::Integer},
                      Col{"DataID", db::FieldType::Text}, Col{"Parent", db::FieldType::Text}},
                     {{"i1", "01", "土方", "", 10, 0, 10.123456789, 1, "00000001", "00000000"},
                      {"i2", "0101", "挖土", "m3", 4, 4.5, 0, 0, "0000000100000001", "00000001"}});
  TReportInfo entry;
  entry.Level = 13;
  entry.IndentNames = false;
  TReportSheet sheet;
  entry.OrganizeMeasurementStages(*items, sheet);
  // Without stage data the stage columns stay out; the names are indented all the same.
  EXPECT_EQ(sheet.ColCount(), 7);
  // The subtotal carries the mark behind each quantity: QBGCL is 0 and leaves the mark alone, and
  // SumGCL is rounded to eight decimals.
  EXPECT_EQ(RowTexts(sheet, 3), (QStringList{"1", "01", "土方", "", QStringLiteral("10") + kMark, QString(kMark),
                                             QStringLiteral("10.12345679") + kMark}));
  // A plain item has no marks, so its zero SumGCL is an empty text and drops off the end. The two
  // spaces before the name come from its depth below i1.
  EXPECT_EQ(RowTexts(sheet, 4), (QStringList{"2", "0101", "  挖土", "m3", "4", "4.5"}));

  entry.DataInfo = std::make_unique<TReportTmpDataInfo>();
  // Each name becomes a column of its own after the seven fixed ones, in this order: 一期 is column
  // 7, 二期 column 8 and 三期 column 9.
  entry.DataInfo->StageNames = {QStringLiteral("一期"), QStringLiteral("二期"), QStringLiteral("三期")};
  entry.DataInfo->StageKeyField = QStringLiteral("GUIDA");
  entry.DataInfo->StageValueField = QStringLiteral("JieG");
  // A detail is found by the item's GUIDA together with the stage name. The spelling xmguid
  // differs in case from the query's XMGUID, so the lookup must not depend on case.
  entry.DataInfo->StageLocateFields = QStringLiteral("xmguid;Adderss");
  // The details give i1 the value 3 in 一期 and 0 in 三期, and i2 the value 1.5 in 二期. The row for i9
  // belongs to no item of the sheet and must not appear anywhere.
  entry.DataInfo->StageData = std::make_unique<db::Query>();
  // Two details of one item and stage: the first counts.
  ASSERT_TRUE(OpenProjectQuery(entry.DataInfo->StageData.get(),
                               QStringLiteral("Select 'i1' as XMGUID,'一期' as Adderss,3 as JieG Union All "
                                              "Select 'i1','三期',0 Union All Select 'i2','二期',1.5 Union All "
                                              "Select 'i2','二期',99 Union All Select 'i9','一期',7")));
  TReportSheet staged;
  entry.OrganizeMeasurementStages(*items, staged);
  ExpectCells(staged, {{0, 1, "序号|1|0..0|0,2"}, {0, 2, "|1|0..0|0,2"}, {3, 1, "单位|1|3..3|0,2"}, {4, 1, "工程量|1|4..6|0,1"},
                       {6, 2, "合计|1|-1..-1|-1,-1"}, {7, 1, "计量阶段|1|7..10|0,1"}, {7, 2, "一期|1|-1..-1|-1,1"},
                       {9, 2, "三期|1|-1..-1|-1,1"}, {0, 3, "1|1|-1..-1|-1,-1"}, {2, 4, "  挖土|0|-1..-1|-1,-1"}});
  EXPECT_EQ(staged.Object(0, 1)->VertAlign, 1);
  EXPECT_EQ(staged.Object(6, 2)->VertAlign, 1);
  // A subtotal's stage value of 0 is the mark alone; a stage without a detail is not written.
  EXPECT_EQ(RowTexts(staged, 3).mid(7), (QStringList{QStringLiteral("3") + kMark, QString(), QString(kMark)}));
  EXPECT_EQ(Cell(staged, 8, 3), QStringLiteral("-"));
  // 二期 shows 1.5, not 99 and not the sum of both details; as i2 is no subtotal, the mark is
  // missing.
  EXPECT_EQ(RowTexts(staged, 4).mid(7), (QStringList{QString(), QStringLiteral("1.5")}));
}

// Runs the choice of layout through Organize, which writes into the sheet of the centre; the
// centre therefore has to exist before any entry is organized.
class LayoutDispatch : public ReportCentreTest {
 protected:
  void SetUp() override {
    ReportCentreTest::SetUp();
    MakeCentre();
  }
};

TEST_F(LayoutDispatch, ByKeyAndKind) {
  struct Case {
    const char* key;
    int level;
    int programIndex;
    int rows;  // of the sheet
    const char* first;  // cell (0, 1)
  };
  const Case cases[] = {
      {"进度支付_费用汇总", 6, 4, 0, ""},                 // another fee summary: nothing, and a success
      {"进度支付_费用汇总", 6, 2, 15, "工程名称"},         // the cover
      {"进度支付_工程说明", 6, 1, 7, "建设单位"},          // the notes go by the key
      {"竣工结算_编制说明", 7, 0, 7, "建设单位"},
      {"进度支付_形象进度编辑", 1, 0, 4, "分期名称"},
      {"计量管理_分部分项", 13, 0, 3, "序号"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TReportInfo entry;
    entry.ReportIniKeyNode = QString::fromUtf8(c.key);
    entry.Level = c.level;
    entry.ProgramIndex = c.programIndex;
    std::unique_ptr<db::MemTable> data = std::make_unique<db::MemTable>();
    // The fields that the notes and the progress image look up by name. Without them those layouts
    // would show a message box, and the check for an empty box list would fail. There are no
    // records, so just the fixed parts of each layout appear.
    for (const char* f : {"Name", "JSUnit", "JSSHR", "SGUnit", "SGJBR", "ZXUnit", "ZXSHR", "JLUnit", "JLSHR", "BZSM", "GCGK",
                          "BZYJ", "QTSM", "Content"})
      data->AddFieldDef(QString::fromLatin1(f), db::FieldType::Text, 50);
    data->CreateDataSet();
    entry.SetDataSet(data.get());
    boxes.shown.clear();
    // Success is expected in every case, also in the first one, where no layout applies and the
    // sheet stays empty.
    ASSERT_TRUE(entry.Organize(false));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.Last().toStdString();
    // The cases share one sheet, so the exact count also shows that it is started anew: the 15
    // rows of the cover must not remain under the 7 rows of the notes.
    EXPECT_EQ(centre->Sheet.RowCount(), c.rows);
    EXPECT_EQ(centre->Sheet.Cell(0, 1), QString::fromUtf8(c.first));
  }
}

}  // namespace
