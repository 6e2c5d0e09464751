/*
 * Tests what the report engine calls back for: the text of a cell expression, the values, formats
 * and merges of a line before it prints, and the file and titles of the next report. The fixture
 * puts a small sheet into the shared centre, and expressions are built from references to its
 * columns. The callbacks read and change that centre: counters advance and attached formats are
 * taken away, so the order of calls within a test matters.
 */
#include "app/reports/uReportCallbacks.h"
#include "app/reports/uReportList.h"
#include "app/reports/uReportRun.h"
#include "report/formula/CellExpression.h"
#include "tests/app/reports/ReportsFixture.h"

namespace {

using namespace report;
using reportstest::ReportCentreTest;

// Stands between the row number and the value in a returned text. At the end of a cell's text it
// marks a summary figure.
const QChar kMark = QChar(0x0001);

QString Ref(const QString& name, const QString& code) { return MakeVariableReference(name, code); }
// The code is "000001" followed by the column in three digits, so column 5 becomes "000001005".
QString Column(int column) { return Ref(QStringLiteral("列"), QStringLiteral("000001%1").arg(column, 3, 10, QChar(u'0'))); }
// An expression is the shown text, the kind and the body, with an end mark after the first two.
QString Expr(const QString& kind, const QString& body) { return QStringLiteral("显示") + kShownTextEnd + kind + kKindEnd + body; }
// Builds the expected answer: the flag for the last row, the row number, the mark and the value.
// Row 3 with the flag begins "13", row 1 without it "01".
QString Value(bool last, int row, const QString& value) {
  return (last ? QStringLiteral("1") : QStringLiteral("0")) + QString::number(row) + kMark + value;
}

class Callbacks : public ReportCentreTest {
 protected:
  // The base set-up and MakeCentre come first, because the lines after them fill the sheet of that
  // centre.
  void SetUp() override {
    ReportCentreTest::SetUp();
    MakeCentre();
    OpenReportSysFields();
    TReportSheet& s = centre->Sheet;
    // Row 0: the header (kind-5 names); rows 1-3 the data, column 5 the item keys.
    s.SetCell(0, 0, QStringLiteral("%单价%"));
    // SetCell takes the column before the row. The cells of row 1 are edge cases: a number, an
    // empty text, a zero and a figure with the summary mark.
    s.SetCell(0, 1, QStringLiteral("12.5"));
    s.SetCell(1, 1, QString());
    s.SetCell(2, 1, QStringLiteral("0"));
    s.SetCell(3, 1, QStringLiteral("100") + kMark);
    s.SetCell(5, 1, QStringLiteral("K1"));
    s.SetCell(0, 2, QStringLiteral("甲"));
    s.SetCell(1, 2, QStringLiteral("乙"));
    // Written in small letters on purpose: the reference asks for K2 and must still find this row.
    s.SetCell(5, 2, QStringLiteral("k2"));
    s.SetCell(4, 2, QStringLiteral("项目值"));
    s.SetCell(0, 3, QStringLiteral("末行"));
    // With base 1, row 1 gets the start number itself.
    centre->NumberingBase = 1;
  }
  // Passes no receiver for the cell's format, so these calls are about the text alone.
  QString Get(const QString& express, int row) { return ReportExpressValueText(express, row, nullptr); }
};

TEST_F(Callbacks, ValueTextsOfTheThreeKinds) {
  struct Case {
    QString express;
    int row;
    QString expected;
  };
  // Row 3 is the last one, so it and any later row carry the flag "1"; a row past the end gives a
  // blank. Automatic numbers are start + row - base, padded to the run of # signs: start 1 gives
  // "01" in row 1 and "12" in row 12, start 10 gives "10" in row 1. Joined text is dropped when
  // its references are empty, and a line break at either end goes too. An unknown kind returns
  // nothing, not even the row.
  const Case cases[] = {
      {QStringLiteral("合计"), 7, QStringLiteral("07") + kMark},
      {Expr(kKindReference, Column(0)), 1, Value(false, 1, QStringLiteral("12.5"))},
      {Expr(kKindReference, Column(1)), 1, Value(false, 1, QStringLiteral(" "))},
      {Expr(kKindReference, Column(0)), 3, Value(true, 3, QStringLiteral("末行"))},
      {Expr(kKindReference, Column(0)), 9, Value(true, 9, QStringLiteral(" "))},
      // Blank counts as 0 in arithmetic; eight decimals at most; a summary figure stays one.
      {Expr(kKindArithmetic, Column(0) + QStringLiteral("+") + Column(1)), 1, Value(false, 1, QStringLiteral("12.5"))},
      {Expr(kKindArithmetic, QStringLiteral("10/3")), 1, Value(false, 1, QStringLiteral("3.33333333"))},
      {Expr(kKindArithmetic, Column(3) + QStringLiteral("*2")), 1, Value(false, 1, QStringLiteral("200") + kMark)},
      {Expr(kKindArithmetic, Column(0) + QStringLiteral("/0")), 1, Value(false, 1, QString())},
      // A reference without its end is literal text: the arithmetic fails, the loop ends.
      {Expr(kKindArithmetic, QStringLiteral("1+") + kReferenceStart + QStringLiteral("x")), 1, Value(false, 1, QString())},
      {Expr(kKindJoined, Column(1) + QStringLiteral("（元）") + Ref(QStringLiteral("空"), QStringLiteral("000001001"))), 1,
       Value(false, 1, QString())},
      {Expr(kKindJoined, Column(0) + QStringLiteral("#13#10") + Column(1)), 2, Value(false, 2, QStringLiteral("甲\r\n乙"))},
      {Expr(kKindJoined, Column(0) + QStringLiteral("#13#10")), 2, Value(false, 2, QStringLiteral("甲"))},
      {Expr(kKindJoined, QStringLiteral("#13#10") + Column(0)), 2, Value(false, 2, QStringLiteral("甲"))},
      {Expr(kKindJoined, Column(0) + QStringLiteral("元")), 2, Value(false, 2, QStringLiteral("甲元"))},
      // Automatic numbers.
      {Expr(kKindReference, Ref(QStringLiteral("自动编号"), QStringLiteral("003第##号") + kNumberStart + QStringLiteral("1"))), 1,
       Value(false, 1, QStringLiteral("第01号"))},
      {Expr(kKindReference, Ref(QStringLiteral("自动编号"), QStringLiteral("003第##号") + kNumberStart + QStringLiteral("1"))), 12,
       Value(true, 12, QStringLiteral("第12号"))},
      {Expr(kKindReference, Ref(QStringLiteral("自动编号"), QStringLiteral("003#") + kNumberStart + QStringLiteral("10"))), 1,
       Value(false, 1, QStringLiteral("10"))},
      {Expr(kKindReference, Ref(QStringLiteral("自动编号"), QStringLiteral("003#") + kNumberStart + QStringLiteral("1"))), 0,
       Value(false, 0, QStringLiteral("@/"))},
      {Expr(kKindReference, Ref(QStringLiteral("自动编号"), QStringLiteral("003#-#") + kNumberStart + QStringLiteral("1"))), 2,
       Value(false, 2, QStringLiteral("#-#"))},
      // Kind 4: the row whose column 5 holds the key; the flag is "1" on every row.
      {Expr(kKindReference, Ref(QStringLiteral("项"), QStringLiteral("004001004K2"))), 1, Value(true, 1, QStringLiteral("项目值"))},
      // Kind 5: the column named in row 0; a name not there is one blank.
      {Expr(kKindReference, Ref(QStringLiteral("单价"), QStringLiteral("005"))), 1, Value(false, 1, QStringLiteral("12.5"))},
      {Expr(kKindReference, Ref(QStringLiteral("数量"), QStringLiteral("005"))), 1, Value(false, 1, QStringLiteral(" "))},
      {Expr(QStringLiteral("009"), Column(0)), 1, QString()},
  };
  // Goes on after a mismatch, and the message names the expression and the row.
  for (const Case& c : cases) EXPECT_EQ(Get(c.express, c.row), c.expected) << c.express.toStdString() << " @ " << c.row;
}

TEST_F(Callbacks, SystemFieldsByNameWithoutTheMarks) {
  SetReportSysField(QStringLiteral("合同名称"), QStringLiteral("土建合同"));
  // No such field exists, and setting it must not add one: the snapshot still has as many entries
  // as the table has rows.
  SetReportSysField(QStringLiteral("没有这个"), QStringLiteral("x"));
  EXPECT_EQ(Get(Expr(kKindReference, Ref(QStringLiteral("※合同名称※"), QStringLiteral("002001"))), 1),
            Value(false, 1, QStringLiteral("土建合同")));
  EXPECT_EQ(ReportSysFieldSnapshot().size(), Db().ScalarValue(QStringLiteral("Select count(*) From RptSysField")).toInt());
  // Nothing reaches the database.
  EXPECT_EQ(Db().ScalarValue(QStringLiteral("Select Value From RptSysField Where Name='合同名称'")).toString(), QString());
}

TEST_F(Callbacks, AttachedFormatsGoOnceAndOnlyToARealReceiver) {
  auto info = std::make_unique<TCellInfo>();
  info->lfWeight = 700;
  info->HorzAlign = 2;
  // The sheet takes over the object; info is empty afterwards.
  centre->Sheet.SetObject(0, 1, std::move(info));
  // A marker and not an address, so it must not be dereferenced. It stands for the engine's own
  // call.
  TCellInfo* engine = reinterpret_cast<TCellInfo*>(intptr_t(-1));
  ReportExpressValueText(Expr(kKindReference, Column(0)), 1, engine);
  ASSERT_NE(centre->Sheet.Object(0, 1), nullptr) << "the engine's own call takes nothing";
  TCellInfo receiver;
  // The first real receiver gets the format and the sheet gives up its object, which is why a
  // further receiver below stays at -1.
  ReportExpressValueText(Expr(kKindReference, Column(0)), 1, &receiver);
  EXPECT_EQ(receiver.lfWeight, 700);
  EXPECT_EQ(receiver.HorzAlign, 2);
  EXPECT_EQ(centre->Sheet.Object(0, 1), nullptr);
  TCellInfo again;
  ReportExpressValueText(Expr(kKindReference, Column(0)), 1, &again);
  EXPECT_EQ(again.lfWeight, -1);
}

// -1 stands for "not set" in the numbers, while the four line flags start as true. Assign must
// carry over the false of TopLine as well, not just the fields that hold something.
TEST(CellInfo, NewOnesGiveNothingAndAssignCopiesAll) {
  TCellInfo info;
  for (int32_t v : {info.lfHeight, info.lfWeight, info.lfItalic, info.lfUnderline, info.FirstCellIndex,
                    info.LastCellIndex, info.RowCount, info.RowIndex, info.cbtype, info.VertAlign, info.HorzAlign,
                    info.LeftLineWidth, info.TopLineWidth, info.RightLineWidth, info.BottomLineWidth})
    EXPECT_EQ(v, -1);
  EXPECT_TRUE(info.LeftLine && info.TopLine && info.RightLine && info.BottomLine);
  EXPECT_TRUE(info.lfFaceName.isEmpty());
  EXPECT_EQ(info.Parameter, 0);
  TCellInfo source;
  source.lfFaceName = QStringLiteral("黑体");
  source.cbtype = 2;
  source.TopLine = false;
  source.Parameter = ppTotal;
  info.Assign(source);
  EXPECT_EQ(info.lfFaceName, QStringLiteral("黑体"));
  EXPECT_EQ(info.cbtype, 2);
  EXPECT_FALSE(info.TopLine);
  EXPECT_EQ(info.Parameter, ppTotal);
}

// A detail template line with the given cell values.
std::unique_ptr<TReportControl> DetailLine(const QStringList& values, QList<TReportLine*>& lines) {
  // The table has a single row with one cell per value.
  auto control = std::make_unique<TReportControl>();
  control->NewTable(0, 0, 0, 0, 1, int(values.size()), 0, 0, 0, 0, 0, 0);
  TReportLine* line = control->FLineList.first();
  for (int i = 0; i < values.size(); ++i) line->FCells[i]->FCellValue = values[i];
  // The pointer comes from the control's own list, so the caller has to keep the returned control
  // for as long as it uses lines.
  lines = {line};
  return control;
}

// Follows one format object from the sheet through a detail line: its font and lines become a
// format record, its cell and row indexes a merge request, its Parameter a print flag. Then the
// last row is tried.
TEST_F(Callbacks, BeforePrintValuesFormatsAndMerges) {
  auto bold = std::make_unique<TCellInfo>();
  bold->lfFaceName = QStringLiteral("黑体");
  bold->lfHeight = 12;
  bold->lfWeight = 700;
  bold->LeftLine = false;
  bold->TopLineWidth = 2;
  bold->HorzAlign = 1;
  // The negative indexes are resolved by the callback: -2 and -1 come out as cells 0 and 1 in the
  // merge request.
  bold->FirstCellIndex = -2;
  bold->LastCellIndex = -1;
  bold->RowIndex = 3;
  bold->RowCount = 2;
  bold->cbtype = 1;
  bold->Parameter = ppLine;
  centre->Sheet.SetObject(0, 0, std::move(bold));
  QList<TReportLine*> lines;
  // The first cell refers to a column, the other two hold plain text. Plain text yields an empty
  // value below.
  auto control = DetailLine({Expr(kKindReference, Column(0)), QStringLiteral("合计"), QStringLiteral("小计")}, lines);
  // A cell that draws no left line gets all four: a new cell information asks for them.
  lines[0]->FCells[1]->FLeftLine = false;

  QStringList values;
  TPrintParameters parameter = 0;
  QList<TCombineRequest> combines;
  QList<TCellFormat> formats;
  ReportBeforePrint(lsColHead, values, parameter, lines, combines, formats);
  EXPECT_TRUE(values.isEmpty());
  EXPECT_EQ(centre->DetailRowCounter, 0) << "only detail lines count";

  ReportBeforePrint(lsDetail, values, parameter, lines, combines, formats);
  EXPECT_EQ(centre->DetailRowCounter, 1);
  // The counter was 0 at the call, so the line took its value from row 0 of the sheet, the header.
  EXPECT_EQ(values, (QStringList{QStringLiteral("%单价%"), QString(), QString()}));
  // ppLine comes from the Parameter of the format object; the other two flags are added by the
  // callback.
  EXPECT_EQ(parameter, TPrintParameters(ppLine | ppTotal | ppEmptyLine)) << "the first line after an organisation";
  ASSERT_EQ(combines.size(), 1);
  EXPECT_EQ(combines[0].FirstCell, 0);
  EXPECT_EQ(combines[0].LastCell, 1);
  EXPECT_EQ(combines[0].Line, 3);
  EXPECT_EQ(combines[0].RowCount, 2);
  EXPECT_EQ(combines[0].ValueMode, 1);
  // The third cell already is as a new cell information asks: no record.
  ASSERT_EQ(formats.size(), 2) << "a cell without formatting still prints its four lines";
  const TCellFormat& f = formats[0];
  EXPECT_EQ(+f.Line, 0);  // the records are packed: compare copies of their fields
  EXPECT_EQ(+f.Cell, 0);
  EXPECT_EQ(paint::FaceName(f.Font), QStringLiteral("黑体"));
  // 12 * 96 / 72 = 16; the minus sign is the usual way to give the height of the characters rather
  // than of the cell.
  EXPECT_EQ(+f.Font.lfHeight, -16) << "12 points at 96 dpi";
  EXPECT_EQ(+f.Font.lfWeight, 700);
  EXPECT_EQ(f.HorzAlign, 1);
  EXPECT_EQ(f.LeftLine, 0);
  EXPECT_EQ(f.TopLine, 1);
  EXPECT_EQ(f.TopLineWidth, 2);
  const TCellFormat& plain = formats[1];
  EXPECT_EQ(+plain.Cell, 1);
  EXPECT_TRUE(plain.LeftLine && plain.TopLine && plain.RightLine && plain.BottomLine);
  // A cell without a format object keeps the font of the template.
  EXPECT_EQ(+plain.Font.lfHeight, +lines[0]->FCells[1]->FLogFont.lfHeight);

  // The last row: "1" gives ppFinish; two trailing marks go, one stays.
  centre->Sheet.SetCell(0, 3, QStringLiteral("末") + kMark);
  centre->Sheet.SetCell(1, 3, QStringLiteral("尾") + kMark + kMark);
  // Moves on to row 3, the last one, without printing the rows between.
  centre->DetailRowCounter = 3;
  auto last = DetailLine({Expr(kKindReference, Column(0)), Expr(kKindReference, Column(1))}, lines);
  // The results are emptied so that the checks below see this call alone. combines is left as it
  // is and not looked at again.
  values.clear();
  parameter = 0;
  formats.clear();
  ReportBeforePrint(lsDetail, values, parameter, lines, combines, formats);
  EXPECT_EQ(values, (QStringList{QStringLiteral("末") + kMark, QStringLiteral("尾")}));
  EXPECT_EQ(parameter, TPrintParameters(ppFinish));
}

// The label is split at backslashes. A label of one part adds nothing to the title, and an empty
// part is left out. In the output name, dots and colons are replaced, and so is a backslash in the
// report's name, which therefore cannot lead to another folder; backslashes of the label stay.
TEST(ExportTitles, TheLastTwoPartsOfTheLabel) {
  EXPECT_EQ(ReportExportTitle(QStringLiteral("A\\B\\C"), QStringLiteral("N")), QStringLiteral("N【B‖C】"));
  EXPECT_EQ(ReportExportTitle(QStringLiteral("工程"), QStringLiteral("N")), QStringLiteral("N"));
  EXPECT_EQ(ReportExportTitle(QStringLiteral("\\C"), QStringLiteral("N")), QStringLiteral("N【C】"));
  EXPECT_EQ(ReportOutputName(QStringLiteral("工程\\单项:1"), QStringLiteral("台账.1")), QStringLiteral("工程\\单项：1台账·1.XLS"));
  EXPECT_EQ(ReportOutputName(QString(), QStringLiteral("..\\..\\x")), QStringLiteral("··＼··＼x.XLS"));
}

TEST_F(Callbacks, TheNextReportIsHandedOutOnceWithItsNames) {
  const QString path = Module(QStringLiteral("综合")) + QStringLiteral("/标准报表/合同台账.rpt");
  reportstest::WriteHeaderTemplate(path, QStringLiteral("综合_合同台账€1"), 14);
  db::MemTable rows;
  CreateReportListTable(rows, 4);
  rows.Append();
  rows.FieldByName(QStringLiteral("ReportName")).SetValue(QStringLiteral("合同台账"));
  rows.FieldByName(QStringLiteral("ReportFileName")).SetValue(path);
  rows.FieldByName(QStringLiteral("Level")).SetValue(14);
  rows.Post();
  // Leaves a single entry in the list, so that the second call already meets its end.
  centre->RunList.clear();
  AddRunEntry(rows, QStringLiteral("工程\\单项\\单位"), nullptr, QString());
  centre->RunList[0]->Statement = QStringLiteral("Select * From ContractHT");
  centre->NextReportIndex = 0;
  char16_t file[1024], title[1024];
  char16_t out[2500] = {};
  // The callback gets the address of outFile, yet the name is expected in the buffer out, to which
  // the pointer leads.
  char16_t* outFile = out;
  uint8_t useBeforePrint = 0;
  // The values differ from what is expected or must survive: start has to become -1 and total has
  // to stay 7.
  int32_t start = 0, total = 7;
  QString params;
  ReportNewReportBatch(file, 1024, title, 1024, &useBeforePrint, &start, &total, &outFile, &params);
  EXPECT_EQ(QString::fromUtf16(file), path);
  EXPECT_EQ(QString::fromUtf16(title), QStringLiteral("合同台账【单项‖单位】"));
  EXPECT_EQ(QString::fromUtf16(out), QStringLiteral("工程\\单项\\单位合同台账.XLS"));
  EXPECT_EQ(useBeforePrint, 1);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(total, 7);
  EXPECT_EQ(centre->NextReportIndex, 1);
  // After the last entry: no file, the index stays.
  ReportNewReportBatch(file, 1024, title, 1024, &useBeforePrint, &start, &total, &outFile, &params);
  // An empty file name is the sign that there are no more reports.
  EXPECT_EQ(file[0], 0);
  EXPECT_EQ(centre->NextReportIndex, 1);
  // A name the library's buffer cannot hold is passed by, never cut.
  centre->NextReportIndex = 0;
  // Ten characters cannot hold the path, whose ending "/标准报表/合同台账.rpt" alone is longer. The user
  // is told the report's name in a message box instead.
  ReportNewReportSingle(file, 10, title, 1024, &useBeforePrint, &start, &total, &outFile, &params);
  EXPECT_EQ(file[0], 0);
  EXPECT_TRUE(boxes.Last().contains(QStringLiteral("合同台账"))) << boxes.Last().toStdString();
}

}  // namespace
