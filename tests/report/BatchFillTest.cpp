// One batch filled through fake callbacks (table-driven), the value-result text, copies of
// template lines, and the subtotal and total accumulators.
#include <gtest/gtest.h>

#include "report/engine/Accumulators.h"
#include "report/engine/LineCloning.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"

namespace {

// What the fake callbacks answer and what they saw.
struct Fake {
  // Cell texts handed over ready made; a cell without an entry here has its expression asked
  // instead, while an empty entry counts as a value and leaves the cell blank.
  QStringList values;
  // Bits that FakeBeforePrint adds to the caller's parameters.
  TPrintParameters parameter = 0;
  QList<TCombineRequest> combines;
  QList<TCellFormat> formats;
  QString finishOn;  // the expression whose result ends the data
  QStringList asked;
  // The row passed with each request, parallel to asked.
  QList<int> rows;
};
// The callbacks are plain functions with no context argument, so their script and their log live
// in a global. It outlives a test, which is why SetUp and the table loops assign a fresh Fake.
Fake fake;

// Answers in the packed form that ReadValueResult takes apart: finish character, row, character 1,
// value. The row reported is two past the row asked, so a test can tell the two apart. For "名称" at
// row 5 the text is "0", "7", character 1, "名称@5".
void FakeValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*& info) {
  EXPECT_EQ(info, reinterpret_cast<TCellInfo*>(intptr_t(-1)));
  const QString e = QString::fromUtf16(express);
  fake.asked << e;
  fake.rows << row;
  const QString finish = e == fake.finishOn ? QStringLiteral("1") : QStringLiteral("0");
  report::WriteExpressValue(buffer, finish + QString::number(row + 2) + QChar(1) + e + QStringLiteral("@") +
                                        QString::number(row));
}

// Replaces the values, merges and formats with the scripted ones but ORs the parameters, so bits
// the caller has already set survive. The list of lines is left alone.
void FakeBeforePrint(TLineStyle, QStringList& values, TPrintParameters& parameter, QList<TReportLine*>&,
                     QList<TCombineRequest>& combines, QList<TCellFormat>& formats) {
  values = fake.values;
  parameter |= fake.parameter;
  combines = fake.combines;
  formats = fake.formats;
}

// Holds a one-line, four-cell detail template and a batch copied from it. The copies belong to the
// test: FillLineValues changes them in place and TearDown deletes them, while the template line in
// FLineList stays as the source for further copies.
class BatchFill : public ::testing::Test {
 protected:
  TReportControl control;
  QList<TReportLine*> batch;
  void SetUp() override {
    fake = Fake{};
    control.NewTable(0, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0, 0);
    TReportLine* detail = control.FLineList[0];
    const char* values[] = {"名称", "数量", "金额", "&[页码]"};
    // These are expressions, not texts. The first three go to FakeValue; the page number in the
    // fourth is not asked for during the fill and leaves the cell empty.
    for (int i = 0; i < 4; ++i) detail->FCells[i]->SetCellValue(QString::fromUtf8(values[i]));
    // Must follow the SetCellValue calls, since the copies take over what the template cells hold
    // at this moment.
    report::CloneLines(&control, control.FLineList, batch, false, true);
    control.SetExpressValue(&FakeValue);
    control.SetBeforePrint(&FakeBeforePrint);
    control.FCurrentRow = 5;
  }
  void TearDown() override { qDeleteAll(batch); }
  QStringList Texts() const {
    QStringList texts;
    for (const TReportLine* line : batch)
      for (const TReportCell* cell : line->FCells) texts << cell->FCellText;
    return texts;
  }
};

// The three requests of one batch all carry row 5, although the first answer already reports row
// 7. The reported row takes effect only in FCurrentRow once the batch is filled.
TEST_F(BatchFill, ExpressionsAreAskedWithTheRowAndMoveItOn) {
  TPrintParameters parameter = 0;
  QList<TCombineRequest> combines;
  control.FillLineValues(batch, parameter, combines);
  EXPECT_EQ(Texts(), (QStringList{QStringLiteral("名称@5"), QStringLiteral("数量@5"), QStringLiteral("金额@5"),
                                  QString()}))
      << "page numbers wait for the end of the build";
  EXPECT_EQ(fake.rows, (QList<int>{5, 5, 5}));
  EXPECT_EQ(control.FCurrentRow, 7 + 1) << "the first row reported, plus one";
  EXPECT_EQ(parameter, 0);
}

// Row 8 in the table is the reported 7 plus one. A batch that is not printed keeps row 5, asks no
// expression and ends up without texts, so the same row can be asked again. The finish character
// in the second cell sets ppFinish but does not stop the third cell from being asked.
TEST_F(BatchFill, TheParametersAndValuesOfTheCallbacks) {
  struct Case {
    const char* name;
    QStringList values;
    TPrintParameters set;
    QString finishOn;
    QStringList texts;
    TPrintParameters parameter;
    int row;
  };
  const QString a = QStringLiteral("名称@5"), b = QStringLiteral("数量@5"), c = QStringLiteral("金额@5");
  const Case cases[] = {
      {"values first, expressions after", {QStringLiteral("甲"), QString()}, 0, {}, {QStringLiteral("甲"), QString(), c, QString()}, 0, 8},
      {"the finish character", {}, 0, QStringLiteral("数量"), {a, b, c, QString()}, ppFinish, 8},
      {"not printed", {}, ppNotPrint, {}, {}, ppNotPrint, 5},
      {"not printed but finished", {}, ppNotPrint | ppFinish, {}, {}, ppNotPrint | ppFinish, 5},
      {"a figure", {QStringLiteral("123.5") + QChar(1)}, 0, {}, {QStringLiteral("123.5"), b, c, QString()}, 0, 8},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // FillLineValues has altered the previous batch, so each case needs new copies. TearDown
    // deletes the lines but leaves their pointers in the list; without the clear that follows,
    // they would be deleted a second time at the end of the test.
    TearDown();
    batch.clear();
    report::CloneLines(&control, control.FLineList, batch, false, true);
    fake = Fake{};
    fake.values = k.values;
    fake.parameter = k.set;
    fake.finishOn = k.finishOn;
    control.FCurrentRow = 5;
    TPrintParameters parameter = 0;
    QList<TCombineRequest> combines;
    control.FillLineValues(batch, parameter, combines);
    EXPECT_EQ(Texts(), k.texts);
    EXPECT_EQ(parameter, k.parameter);
    EXPECT_EQ(control.FCurrentRow, k.row);
    if (k.set & ppNotPrint) EXPECT_TRUE(fake.asked.isEmpty());
  }
  // Relies on "a figure" being the last row of the table: its batch is still here. The character 1
  // at the end of "123.5" is stripped from the text and marks the cell as a figure.
  ASSERT_EQ(batch.size(), 1);
  EXPECT_TRUE(batch[0]->FCells[0]->FIsSubtotal);
}

// For cells A, B, C merged from 0 to 2, mode 0 leaves the last value "C", mode 1 leaves nothing
// and mode 2 joins them to "ABC". The merged cells become one, so four cells shrink to two.
TEST_F(BatchFill, MergesWithinALineTakeTheirValuesByMode) {
  struct Case {
    int first, last, mode;
    QStringList texts;
    int cellsLeft;
    // How many requests FillLineValues hands back. A merge carried out within the line is used up,
    // and one with a negative first cell is dropped; the one from cell 2 to cell 2 changes nothing
    // and is handed back.
    int requestsLeft;
  };
  const QStringList values = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
  const Case cases[] = {
      {0, 2, 0, {QStringLiteral("C"), QStringLiteral("D")}, 2, 0},
      {0, 2, 1, {QString(), QStringLiteral("D")}, 2, 0},
      {0, 2, 2, {QStringLiteral("ABC"), QStringLiteral("D")}, 2, 0},
      {0, 2, -1, {QStringLiteral("ABC"), QStringLiteral("D")}, 2, 0},  // no mode: as 2
      {1, 9, 2, {QStringLiteral("A"), QStringLiteral("BCD")}, 2, 0},  // the last cell is clamped
      {2, 2, 0, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, 4, 1},  // refused
      {-1, 2, 0, values, 4, 0},                                                                 // dropped
  };
  for (const Case& k : cases) {
    // Gives each case its own number in a failure message: {1, 9, 2} reads 192, and {0, 2, -1}
    // reads 19.
    SCOPED_TRACE(k.first * 100 + k.last * 10 + k.mode);
    TearDown();
    batch.clear();
    report::CloneLines(&control, control.FLineList, batch, false, true);
    fake = Fake{};
    fake.values = values;
    fake.combines = {TCombineRequest{k.first, k.last, 0, 1, k.mode}};
    TPrintParameters parameter = 0;
    QList<TCombineRequest> combines;
    control.FillLineValues(batch, parameter, combines);
    EXPECT_EQ(Texts(), k.texts);
    EXPECT_EQ(batch[0]->FCells.size(), k.cellsLeft);
    EXPECT_EQ(combines.size(), k.requestsLeft);
  }
  fake = Fake{};
  fake.combines = {TCombineRequest{0, 1, 3, 1, 0}, TCombineRequest{0, 1, 0, 2, 0}};
  TPrintParameters parameter = 0;
  QList<TCombineRequest> combines;
  control.FillLineValues(batch, parameter, combines);
  ASSERT_EQ(combines.size(), 1) << "a line beyond the batch is dropped, a merge across lines kept";
  EXPECT_EQ(combines[0].RowCount, 2);
  EXPECT_EQ(combines[0].FirstCell, batch[0]->FCells[0]->FCellLeft) << "indices become x positions";
}

// Two ways to an empty cell: the mark "@/" is replaced by FEmptyViewValue, and a value that
// already equals that text is treated alike. Both are centred.
TEST_F(BatchFill, EmptyMarksAndCellFormats) {
  control.FEmptyViewValue = QStringLiteral("—");
  fake.values = {QStringLiteral("@/"), QStringLiteral("—")};
  TCellFormat format;
  format.Line = 0;
  format.Cell = 1;
  // A negative height is the character height in pixels; 16 pixels at 96 dpi are 16 * 72 / 96 = 12
  // points, the FFontSize expected below.
  format.Font = paint::MakeLogFont(QStringLiteral("黑体"), -16);
  format.HorzAlign = 2;
  format.VertAlign = 2;
  format.TopLine = 1;
  format.TopLineWidth = 2;
  TCellFormat outside = format;
  // The line has cells 0 to 3, so this format has no cell to land on and must be passed over
  // without disturbing the first one.
  outside.Cell = 7;
  fake.formats = {format, outside};
  TPrintParameters parameter = 0;
  QList<TCombineRequest> combines;
  control.FillLineValues(batch, parameter, combines);
  const TReportCell* empty = batch[0]->FCells[0];
  EXPECT_EQ(empty->FCellText, QStringLiteral("—"));
  EXPECT_EQ(empty->FHorzAlign, 1);
  EXPECT_EQ(empty->FVertAlign, 1);
  const TReportCell* formatted = batch[0]->FCells[1];
  EXPECT_EQ(paint::FaceName(formatted->FLogFont), QStringLiteral("黑体"));
  EXPECT_EQ(formatted->FFontSize, 12);
  // The format asked for alignment 2. Its font and top line are kept, but the centring of the
  // empty text wins over its alignment.
  EXPECT_EQ(formatted->FHorzAlign, 1) << "a cell showing the empty text is centred";
  EXPECT_EQ(formatted->FTopLineWidth, 2);
  EXPECT_FALSE(formatted->FLeftLine);
}

// The first character is the finish flag, the digits up to character 1 are the row, and a closing
// character 1 marks a figure. "0x" before the separator gives no row but still yields the value
// "v". Without any separator the whole text is the value, so "1abc" keeps its "1" and also reads
// as finished.
TEST(ValueResult, ItsParts) {
  struct Case {
    QString text;
    bool finish, hasRow;
    int row;
    QString value;
    bool figure;
  };
  const QChar m(1);
  const Case cases[] = {
      {QStringLiteral("1") + QStringLiteral("12") + m + QStringLiteral("甲"), true, true, 12, QStringLiteral("甲"), false},
      {QStringLiteral("0") + QStringLiteral("3") + m + QStringLiteral("5.5") + m, false, true, 3, QStringLiteral("5.5"), true},
      {QStringLiteral("0x") + m + QStringLiteral("v"), false, false, 0, QStringLiteral("v"), false},
      {QStringLiteral("1abc"), true, false, 0, QStringLiteral("1abc"), false},
      {QString(), false, false, 0, QString(), false},
  };
  for (const Case& c : cases) {
    const report::ValueResult r = report::ReadValueResult(c.text);
    EXPECT_EQ(r.finish, c.finish) << c.text.toStdString();
    EXPECT_EQ(r.hasRow, c.hasRow) << c.text.toStdString();
    EXPECT_EQ(r.row, c.row) << c.text.toStdString();
    EXPECT_EQ(r.value, c.value) << c.text.toStdString();
    EXPECT_EQ(r.figure, c.figure) << c.text.toStdString();
  }
  // Filled with 'x' beforehand, so the 'a' and the zero checked at the end can only come from the
  // call.
  std::vector<char16_t> buffer(kValueBufferUnits, u'x');
  report::WriteExpressValue(buffer.data(), QString(25000, QLatin1Char('a')));
  EXPECT_EQ(buffer[kValueBufferUnits - 2], u'a');
  EXPECT_EQ(buffer[kValueBufferUnits - 1], 0) << "cut to the buffer with its zero";
}

// The merge joins a cell of the first line to one of the second. In the copies, owner and owned
// cell must point at each other and not back into the template, with or without texts.
TEST(CloneLines, CopiesMirrorTheMergesAndLeaveTextsOutOnRequest) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0);
  control.FLineList[0]->FCells[0]->SetCellText(QStringLiteral("甲"));
  control.FLineList[0]->FCells[0]->AddOwnedCell(control.FLineList[1]->FCells[0], nullptr, true);
  control.UpdateLines();
  for (const bool withText : {true, false}) {
    QList<TReportLine*> copies;
    report::CloneLines(&control, control.FLineList, copies, false, withText);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[1]->FRowIndex, 1);
    EXPECT_EQ(copies[0]->FCells[0]->FCellsList, QList<TReportCell*>{copies[1]->FCells[0]});
    EXPECT_EQ(copies[1]->FCells[0]->FOwnerCell, copies[0]->FCells[0]);
    EXPECT_EQ(copies[0]->FCells[0]->FCellText, withText ? QStringLiteral("甲") : QString());
    qDeleteAll(copies);
  }
}

// The result has as many decimals as the longer operand: 12.5 and 0.25 give two. A text that is no
// number adds nothing and leaves "1.10" as written, trailing zero included.
TEST(Accumulators, NumberTextsKeepTheLargerDecimals) {
  EXPECT_EQ(report::AddNumberTexts(QStringLiteral("12.5"), QStringLiteral("0.25")), QStringLiteral("12.75"));
  EXPECT_EQ(report::AddNumberTexts(QStringLiteral("3"), QStringLiteral("4")), QStringLiteral("7"));
  EXPECT_EQ(report::AddNumberTexts(QStringLiteral("1.10"), QStringLiteral("x")), QStringLiteral("1.10"));
  // With the last argument true the second number is subtracted: 5 - 1.5 = 3.5.
  EXPECT_EQ(report::AddNumberTexts(QStringLiteral("5"), QStringLiteral("1.5"), true), QStringLiteral("3.5"));
}

// Follows one column through the sums: 12.5, then 12.75 with the second line, 12.50 after it is
// taken back, 0.00 after the first is subtracted. The decimals reached are kept on the way down;
// only ResetAccumulators returns to a plain "0".
TEST(Accumulators, FiguresAddUpAndALineMovedOnIsTakenBackOut) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 1, 3, 0, 0, 1, 3, 0, 0);
  TReportLine* subtotal = control.FLineList[1];
  ASSERT_EQ(subtotal->FLineStyle, lsSubtotal);
  subtotal->FCells[0]->SetCellText(QStringLiteral("小计"));
  subtotal->FCells[1]->SetCellText(QStringLiteral("[统计]"));
  subtotal->FCells[2]->SetCellText(QStringLiteral("{统计}"));
  QList<TReportLine*> sums;
  report::CloneAccumulators(&control, {subtotal}, sums);
  ASSERT_EQ(sums.size(), 1);
  // A cell with a statistic mark starts as "0" in the copy, ready to be added to; the label cell
  // keeps its text.
  EXPECT_EQ(sums[0]->FCells[1]->FCellText, QStringLiteral("0"));
  EXPECT_EQ(sums[0]->FCells[0]->FCellValue, QString());

  // Builds a detail line from the template without its texts. The local list does not own the
  // line, so the caller gets a raw pointer and must delete it. FIsSubtotal decides whether
  // AccumulateLine counts a cell.
  auto detail = [&](const char* a, const char* b, bool figureB) {
    QList<TReportLine*> lines;
    report::CloneLines(&control, {control.FLineList[0]}, lines, false, false);
    lines[0]->FCells[1]->SetCellText(QString::fromUtf8(a));
    lines[0]->FCells[1]->FIsSubtotal = true;
    lines[0]->FCells[2]->SetCellText(QString::fromUtf8(b));
    lines[0]->FCells[2]->FIsSubtotal = figureB;
    return lines[0];
  };
  TReportLine* first = detail("12.5", "100", true);
  TReportLine* second = detail("0.25", "7", false);
  report::AccumulateLine(first, sums);
  report::AccumulateLine(second, sums);
  EXPECT_EQ(sums[0]->FCells[1]->FCellText, QStringLiteral("12.75"));
  EXPECT_EQ(sums[0]->FCells[2]->FCellText, QStringLiteral("100")) << "an unmarked cell is never summed";
  // Gets no detail line, yet removes 0.25, the amount added last.
  report::UnaccumulateLine(sums, 0);
  EXPECT_EQ(sums[0]->FCells[1]->FCellText, QStringLiteral("12.50"));
  // Here the sums come first and the line second, the reverse of AccumulateLine.
  report::SubtractLine(sums, first);
  EXPECT_EQ(sums[0]->FCells[1]->FCellText, QStringLiteral("0.00"));
  EXPECT_EQ(sums[0]->FCells[2]->FCellText, QStringLiteral("0"));
  report::AccumulateLine(first, sums);
  report::ResetAccumulators(sums);
  EXPECT_EQ(sums[0]->FCells[1]->FCellText, QStringLiteral("0"));
  EXPECT_EQ(sums[0]->FCells[0]->FCellText, QStringLiteral("小计"));
  EXPECT_GT(report::LinesHeight(&sums), 0);
  EXPECT_EQ(report::LinesHeight(nullptr), 0);
  delete first;
  delete second;
  qDeleteAll(sums);
}

}  // namespace
