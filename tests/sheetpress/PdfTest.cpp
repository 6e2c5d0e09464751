// The PDF half: documents drawn through the exports and checked in the written file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "PdfProbe.h"
#include "platform/rtl/Gbk.h"
#include "sheetpress/FontLookup.h"
#include "sheetpress/PdfWriter.h"
#include "sheetpress/Sheetpress.h"
#include "tests/support/FileSizeLimit.h"

namespace sheetpress::test {
namespace {

QByteArray Gbk(const char* utf8) { return rtl::ToGbk(QString::fromUtf8(utf8)); }

class PdfTest : public ::testing::Test {
 protected:
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  PdfDocument* Create(const char* name) {
    path_ = PathOf(name);
    return CreatePdfFile(rtl::ToGbk(path_).constData());
  }
  QTemporaryDir dir_;
  QString path_;
};

// Three pages of a report as the Report library draws them: frame, cell backgrounds,
// borders, a dashed line and Chinese text, with a bookmark per template and per page.
void DrawSampleReport(PdfDocument* doc) {
  const FrameRect frame{20, 20, 580, 820};
  PdfSetPage(doc, 600, 840, 2, &frame);
  PdfOutline* first = AddOutline(doc, nullptr, 1, 1, Gbk("工程进度款支付表").constData());
  AddOutline(doc, first, 1, 1, "");
  PdfBg(doc, 0.8, 0.8, 0.8, 40, 40, 300, 70, 0);
  SetPdfLine(doc, 0, "[ ] 0", 0.5);
  PdfDrawLine(doc, 40, 70, 560, 70);
  PdfBg(doc, 0, 0, 0, 0, 0, 0, 0, 1);
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 1, 16, 134);
  PdfTextOut(doc, 50, 45, 0, Gbk("工程进度款支付表").constData());
  PdfNewPage(doc);
  PdfSetPage(doc, 600, 840, 0, nullptr);
  AddOutline(doc, first, 2, 1, "");
  SetPdfLine(doc, 0, "[3 2] 0", 1);
  PdfDrawLine(doc, 40, 100, 560, 100);
  PdfSetActiveFont(doc, Gbk("黑体").constData(), 0, 12, 1);
  PdfTextOut(doc, 40, 110, 0, Gbk("合计金额（元）").constData());
  PdfNewPage(doc);
  PdfSetPage(doc, 840, 600, 0, nullptr);
  PdfOutline* second = AddOutline(doc, nullptr, 2, 2, "");
  AddOutline(doc, second, 7, 2, "");
  PdfSetActiveFont(doc, "Tahoma", 2, 10, 1);
  PdfTextOut(doc, 40, 40, 90, Gbk("Total 合计 123.45").constData());
}

TEST_F(PdfTest, WritesPagesOutlinesAndEmbeddedFonts) {
  PdfDocument* doc = Create("report.pdf");
  ASSERT_NE(doc, nullptr);
  DrawSampleReport(doc);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(path_);
  ASSERT_TRUE(pdf.Raw().startsWith("%PDF-"));
  EXPECT_EQ(pdf.PageCount(), 3);
  EXPECT_EQ(pdf.MediaBoxes(), (QStringList{"600 840", "600 840", "840 600"}));
  EXPECT_TRUE(pdf.Raw().contains("/Outlines"));
  for (const char* title : {"工程进度款支付表", "第1页", "第2页", "表2", "第7页"})
    EXPECT_TRUE(pdf.Raw().contains(PdfProbe::Utf16Hex(QString::fromUtf8(title))) ||
                pdf.Raw().contains(PdfProbe::Utf16Hex(QString::fromUtf8(title)).toLower()))
        << title;
  // Subsets of the Song, Hei and western fonts, each with its font program.
  EXPECT_GE(pdf.Raw().count("/FontFile"), 3);
  EXPECT_TRUE(pdf.Raw().contains("UMing"));
  EXPECT_TRUE(pdf.Raw().contains("MicroHei"));
  EXPECT_TRUE(pdf.Raw().contains("DejaVuSans"));
}

// The object number that an outline entry with this title goes to.
QByteArray DestOf(const PdfProbe& pdf, const QString& title) {
  const QByteArray raw = pdf.Raw();
  const qsizetype at = raw.indexOf("<" + PdfProbe::Utf16Hex(title) + ">");
  if (at < 0) return {};
  const qsizetype dest = raw.indexOf("/Dest [", at);
  return raw.mid(dest + 7, raw.indexOf(" 0 R", dest) - dest - 7);
}

TEST_F(PdfTest, OutlineEntriesNamesAndTargets) {
  PdfDocument* doc = Create("outline.pdf");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(AddOutline(nullptr, nullptr, 1, 1, "x"), nullptr);
  PdfOutline* untitled = AddOutline(doc, nullptr, 1, 3, "");
  ASSERT_NE(untitled, nullptr);
  EXPECT_EQ(AddOutline(doc, untitled, 5, 3, Gbk("任意标题").constData()), nullptr);
  PdfNewPage(doc);
  EXPECT_EQ(AddOutline(doc, untitled, 6, 3, "ignored"), nullptr);
  // An entry of another document is no parent here.
  PdfDocument* other = Create("other.pdf");
  PdfOutline* foreign = AddOutline(other, nullptr, 1, 1, "foreign");
  EXPECT_EQ(AddOutline(doc, foreign, 9, 1, ""), nullptr);
  ASSERT_EQ(ClosePdfFile(other), SP_OK);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(PathOf("outline.pdf"));
  EXPECT_EQ(pdf.PageCount(), 2);
  EXPECT_TRUE(pdf.Raw().contains(PdfProbe::Utf16Hex(QStringLiteral("表3"))));
  EXPECT_FALSE(pdf.Raw().contains(PdfProbe::Utf16Hex(QStringLiteral("任意标题"))));
  EXPECT_FALSE(pdf.Raw().contains("ignored"));
  EXPECT_FALSE(pdf.Raw().contains(PdfProbe::Utf16Hex(QStringLiteral("第9页"))));
  const QByteArray first = DestOf(pdf, QStringLiteral("第5页"));
  const QByteArray second = DestOf(pdf, QStringLiteral("第6页"));
  EXPECT_FALSE(first.isEmpty());
  EXPECT_FALSE(second.isEmpty());
  EXPECT_NE(first, second);  // each child goes to the page that was current
  EXPECT_EQ(DestOf(pdf, QStringLiteral("表3")), first);
  // The top-level entry starts collapsed; the outline pane shows when the file opens.
  EXPECT_TRUE(pdf.Raw().contains("/Count -2"));
  EXPECT_TRUE(pdf.Raw().contains("/PageMode /UseOutlines"));
}

TEST_F(PdfTest, BackgroundWithNoFillOnlySetsTheColour) {
  PdfDocument* doc = Create("bg.pdf");
  PdfSetPage(doc, 300, 200, 0, nullptr);
  PdfBg(doc, 1, 0, 0, 10, 10, 50, 50, 1);
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, 12, 134);
  PdfTextOut(doc, 10, 10, 0, Gbk("红").constData());
  PdfNewPage(doc);
  PdfBg(doc, 0, 0, 1, 10, 10, 50, 40, 0);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(PathOf("bg.pdf"));
  ASSERT_EQ(pdf.Contents().size(), 2);
  const QString first = QString::fromLatin1(pdf.Contents()[0]);
  const QString second = QString::fromLatin1(pdf.Contents()[1]);
  EXPECT_FALSE(first.contains(QLatin1String(" re")));
  EXPECT_TRUE(first.contains(QLatin1String("1 0 0 rg")));  // the text is red
  EXPECT_TRUE(second.contains(QLatin1String("10 10 40 30 re B")));
  EXPECT_EQ(pdf.MediaBoxes(), (QStringList{"300 200", "300 200"}));
}

TEST_F(PdfTest, PageSizeAndFrame) {
  PdfDocument* doc = Create("page.pdf");
  PdfSetPage(doc, 400, 300, 0, nullptr);  // no frame: nothing drawn
  PdfNewPage(doc);
  const FrameRect frame{10, 20, 390, 280};
  PdfSetPage(doc, 500, 300, 4, &frame);
  PdfSetPage(doc, 900, 900, 0, nullptr);  // too late: the page has a drawing
  PdfNewPage(doc);
  EXPECT_EQ(PdfSetPage(doc, -5, 0, 0, nullptr), SP_FAILED);  // no size: the last one stays
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(PathOf("page.pdf"));
  EXPECT_EQ(pdf.MediaBoxes(), (QStringList{"400 300", "500 300", "500 300"}));
  ASSERT_EQ(pdf.Contents().size(), 3);
  for (const char* op : {" S", " re", " l", " f"})
    EXPECT_FALSE(QString::fromLatin1(pdf.Contents()[0]).contains(QLatin1String(op))) << op;
  const QString framed = QString::fromLatin1(pdf.Contents()[1]);
  EXPECT_TRUE(framed.contains(QLatin1String("2 w")));
  EXPECT_TRUE(framed.contains(QLatin1String("10 20 380 260 re S")));
}

// A page larger than PDF allows, with an outline and a long text line, once brought cairo down
// when the file was closed. Such sizes are refused, with the frame, and the page keeps its size.
TEST_F(PdfTest, PageSizesNoPdfPageMayHaveAreRefused) {
  PdfDocument* doc = Create("huge.pdf");
  const FrameRect frame{10, 10, 100, 100};
  const struct {
    int32_t width, height, result;
  } cases[] = {
      {400, 300, SP_OK},         {100000000, 100000000, SP_FAILED}, {14401, 300, SP_FAILED}, {400, 14401, SP_FAILED},
      {2, 300, SP_FAILED},       {400, -1, SP_FAILED},              {0, 0, SP_FAILED},       {14400, 200, SP_OK},
  };
  const QByteArray line = Gbk("工程进度款支付表").repeated(200);
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, 12, 134);
  QStringList boxes;
  for (const auto& c : cases) {
    if (&c != cases) PdfNewPage(doc);
    EXPECT_EQ(PdfSetPage(doc, c.width, c.height, 2, &frame), c.result) << c.width << " x " << c.height;
    AddOutline(doc, nullptr, 1, 1, "");
    PdfTextOut(doc, 20, 150, 0, line.constData());
    boxes << (c.result == SP_OK ? QStringLiteral("%1 %2").arg(c.width).arg(c.height) : boxes.last());
  }
  EXPECT_EQ(PdfSetPage(nullptr, 400, 300, 0, nullptr), SP_INVALID_HANDLE);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(PathOf("huge.pdf"));
  EXPECT_EQ(pdf.MediaBoxes(), boxes);
  ASSERT_EQ(pdf.Contents().size(), qsizetype(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(QString::fromLatin1(pdf.Contents()[qsizetype(i)]).contains(QLatin1String("re S")), cases[i].result == SP_OK)
        << i;
}

// A font far larger than any page, with an outline and a turned text, once brought cairo down
// when the file was closed. Such sizes are refused as page sizes are: the text keeps the size
// it had. (cairo itself leaves out texts of several thousand units; the largest allowed size is
// only drawn without harm.)
TEST_F(PdfTest, FontSizesNoPageCouldShowAreRefused) {
  PdfDocument* doc = Create("huge-font.pdf");
  AddOutline(doc, nullptr, 1, 1, "");
  const struct {
    long double size;
    double em;  // of the text drawn after it; 0: not looked at
    double y, angle;
  } cases[] = {{20, 20, 150, 45},    {1e5, 20, 150, 45},        {-14401, 20, 150, 45}, {-30, 30, 150, 45},
               {5000, 5000, -3673, 0}, {1e300L, 5000, -3673, 0}, {14400, 0, 150, 45},  {12, 12, 150, 45}};
  for (const auto& c : cases) {
    if (&c != cases) PdfNewPage(doc);
    PdfSetPage(doc, 400, 300, 0, nullptr);
    PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, c.size, 134);
    PdfTextOut(doc, 20, c.y, c.angle, Gbk("工程进度款支付表").constData());
  }
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);
  const PdfProbe pdf(PathOf("huge-font.pdf"));
  ASSERT_EQ(pdf.Contents().size(), qsizetype(std::size(cases)));
  static const QRegularExpression tm(QStringLiteral("(-?[\\d.]+) (-?[\\d.]+) -?[\\d.]+ -?[\\d.]+ -?[\\d.]+ -?[\\d.]+ Tm"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].em == 0) continue;
    const QRegularExpressionMatch m = tm.match(QString::fromLatin1(pdf.Contents()[qsizetype(i)]));
    ASSERT_TRUE(m.hasMatch()) << i;
    EXPECT_NEAR(std::hypot(m.captured(1).toDouble(), m.captured(2).toDouble()), cases[i].em, 0.01) << i;
  }
}

TEST_F(PdfTest, LinesOfWidthZeroAreDrawnAsTheThinnestLine) {
  PdfDocument* doc = Create("hairline.pdf");
  const FrameRect frame{10, 20, 390, 280};
  PdfSetPage(doc, 400, 300, 0, &frame);  // the thin page frame
  SetPdfLine(doc, 0, "[ ] 0", 0);
  PdfDrawLine(doc, 20, 100, 380, 100);
  SetPdfLine(doc, 0, "[ ] 0", 0.5);
  PdfDrawLine(doc, 20, 110, 380, 110);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(PathOf("hairline.pdf"));
  EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("0\\.1 w\\b[^w]*10 20 380 260 re S")));
  EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("0\\.1 w\\b[^w]*20 100 m 380 100 l S")));
  EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("0\\.5 w\\b[^w]*20 110 m 380 110 l S")));
  EXPECT_EQ(pdf.CountOperator(QStringLiteral("S")), 3);
}

TEST_F(PdfTest, LinesDashesAndPaths) {
  PdfDocument* doc = Create("lines.pdf");
  SetPdfLine(doc, 0, "[3 2] 1", 1.5);
  PdfDrawLine(doc, 10, 20, 30, 40);
  SetPdfLine(doc, 0, "[ ] 0", 0.5);
  PdfDrawLine1(doc, 1, 1, 9, 9);
  PdfDrawLine1(doc, 9, 1, 1, 9);
  PdfStroke(doc);
  SetPdfLine(doc, 0, "[-1 2] 0", 1);  // not a dash pattern: solid
  PdfDrawLine(doc, 0, 0, 5, 5);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  PdfProbe pdf(PathOf("lines.pdf"));
  const QString content = QString::fromLatin1(pdf.Contents().value(0));
  EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("\\[\\s*3 2\\s*\\] 1 d")));
  EXPECT_TRUE(content.contains(QLatin1String("1.5 w")));
  EXPECT_TRUE(content.contains(QLatin1String("10 20 m 30 40 l S")));
  EXPECT_TRUE(content.contains(QLatin1String("1 1 m 9 9 l 9 1 m 1 9 l S")));
  EXPECT_EQ(pdf.CountOperator(QStringLiteral("S")), 3);
  EXPECT_EQ(pdf.CountOperator(QStringLiteral("d")), 2);  // dashed, then solid once
}

TEST_F(PdfTest, DocumentsThatCannotBeWrittenAreNotReportedAsWritten) {
  EXPECT_EQ(CreatePdfFile(rtl::ToGbk(PathOf("no/such/folder/a.pdf")).constData()), nullptr);
  EXPECT_EQ(CreatePdfFile(rtl::ToGbk(dir_.path()).constData()), nullptr);
  EXPECT_EQ(CreatePdfFile(""), nullptr);
  EXPECT_EQ(CreatePdfFile(nullptr), nullptr);

  // A disk that fills up half-way: the error is reported and the earlier export stays.
  {
    QFile old(PathOf("progress.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("%PDF- the export of last month");
  }
  PdfDocument* doc = Create("progress.pdf");
  ASSERT_NE(doc, nullptr);
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, 12, 134);
  for (int i = 0; i < 50; ++i) {
    PdfTextOut(doc, 10, 10, 0, Gbk("满").constData());
    PdfNewPage(doc);
  }
  {
    testsupport::FileSizeLimit disk(2000);
    EXPECT_EQ(ClosePdfFile(doc), SP_WRITE_FAILED);
  }
  QFile kept(path_);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "%PDF- the export of last month");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"progress.pdf"});
}

// Texts are shown together where nothing else is drawn between them; each keeps its colour and
// its place among the lines, and a path collected before a text is stroked after it.
TEST_F(PdfTest, TextsShownTogetherKeepTheirColourAndPlaceInTheDrawing) {
  PdfDocument* doc = Create("order.pdf");
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, 12, 134);
  PdfBg(doc, 1, 0, 0, 0, 0, 0, 0, 1);
  PdfTextOut(doc, 10, 10, 0, Gbk("红").constData());
  PdfTextOut(doc, 30, 10, 0, Gbk("字").constData());
  PdfDrawLine1(doc, 1, 1, 9, 9);
  PdfBg(doc, 0, 0, 1, 0, 0, 0, 0, 1);
  PdfTextOut(doc, 10, 40, 0, Gbk("蓝").constData());
  PdfStroke(doc);
  PdfDrawLine(doc, 0, 50, 100, 50);
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  const QString content = QString::fromLatin1(PdfProbe(PathOf("order.pdf")).Contents().value(0));
  const qsizetype red = content.indexOf(QLatin1String("1 0 0 rg"));
  const qsizetype blue = content.indexOf(QLatin1String("0 0 1 rg"));
  const qsizetype path = content.indexOf(QLatin1String("1 1 m 9 9 l S"));
  const qsizetype line = content.indexOf(QLatin1String("0 50 m 100 50 l S"));
  ASSERT_GE(red, 0) << content.toStdString();
  EXPECT_EQ(content.mid(red, blue - red).count(QLatin1String("BT")), 1) << "the red texts in one text object";
  EXPECT_LT(red, blue);
  EXPECT_LT(content.indexOf(QLatin1String("BT"), blue), path) << "the blue text before the path's stroke";
  EXPECT_LT(path, line);
}

TEST_F(PdfTest, NullDocumentsAreIgnored) {
  const FrameRect frame{0, 0, 1, 1};
  PdfSetPage(nullptr, 1, 1, 1, &frame);
  PdfNewPage(nullptr);
  SetPdfLine(nullptr, 0, "[ ] 0", 1);
  PdfDrawLine(nullptr, 0, 0, 1, 1);
  PdfDrawLine1(nullptr, 0, 0, 1, 1);
  PdfStroke(nullptr);
  PdfBg(nullptr, 0, 0, 0, 0, 0, 1, 1, 0);
  PdfSetActiveFont(nullptr, "Arial", 0, 1, 1);
  PdfTextOut(nullptr, 0, 0, 0, "x");
  EXPECT_EQ(ClosePdfFile(nullptr), SP_OK);
}

TEST_F(PdfTest, BrokenValuesDoNotSpoilTheDocument) {
  PdfDocument* doc = Create("broken.pdf");
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  PdfDrawLine(doc, nan, 0, 1, 1);
  PdfBg(doc, nan, 0, 0, 0, 0, 1, 1, 0);
  PdfSetActiveFont(doc, "", 0, 0, 1);
  PdfTextOut(doc, 0, nan, 0, "x");
  PdfTextOut(doc, 0, 0, 0, "");
  SetPdfLine(doc, 0, "[0 0] 0", -3);
  PdfSetActiveFont(doc, "NoSuchFace", 0, -14, 1);
  PdfTextOut(doc, 10, 10, 45, Gbk("仍可写入").constData());
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);
  PdfProbe pdf(PathOf("broken.pdf"));
  EXPECT_EQ(pdf.PageCount(), 1);
  EXPECT_EQ(pdf.CountTextShows(), 1);
}

// The text matrices of the page contents, in order: a b c d e f of each "Tm".
QList<QList<double>> TextMatrices(const PdfProbe& pdf) {
  QList<QList<double>> found;
  static const QRegularExpression tm(QStringLiteral(
      "(-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+) (-?[\\d.]+) Tm"));
  for (const QByteArray& content : pdf.Contents()) {
    auto it = tm.globalMatch(QString::fromLatin1(content));
    while (it.hasNext()) {
      const auto m = it.next();
      QList<double> values;
      for (int i = 1; i <= 6; ++i) values.append(m.captured(i).toDouble());
      found.append(values);
    }
  }
  return found;
}

TEST_F(PdfTest, TextHangsBelowItsPointAndTurnsCounterClockwise) {
  // (x, y) is the top-left corner of the text box, as on screen: the baseline lies one ascent
  // below it, along the text's "down" direction once turned. Page space has y downwards, so
  // the text matrix (after the page's flip) reads a b c d as below for the em size.
  const struct {
    double angle;
    double a, b, c, d;  // the text matrix for size 20
    double dx, dy;      // direction from (x, y) to the baseline origin, in ascents
  } cases[] = {
      {0, 20, 0, 0, -20, 0, 1},
      {90, 0, -20, -20, 0, 1, 0},    // runs up the page, its top to the left
      {-90, 0, 20, 20, 0, -1, 0},    // runs down the page
      {180, -20, 0, 0, 20, 0, -1},
  };
  PdfDocument* doc = Create("turned.pdf");
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, 20, 134);
  for (const auto& c : cases) PdfTextOut(doc, 200, 300, c.angle, Gbk("字").constData());
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);

  const QList<QList<double>> matrices = TextMatrices(PdfProbe(PathOf("turned.pdf")));
  ASSERT_EQ(matrices.size(), std::size(cases));
  const double ascent = matrices[0][5] - 300;
  EXPECT_GT(ascent, 0.8 * 20);  // the Song face's ascent, below its em
  EXPECT_LE(ascent, 20.0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const QList<double>& m = matrices[qsizetype(i)];
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    EXPECT_NEAR(m[0], c.a, 1e-3);
    EXPECT_NEAR(m[1], c.b, 1e-3);
    EXPECT_NEAR(m[2], c.c, 1e-3);
    EXPECT_NEAR(m[3], c.d, 1e-3);
    EXPECT_NEAR(m[4], 200 + c.dx * ascent, 1e-3);
    EXPECT_NEAR(m[5], 300 + c.dy * ascent, 1e-3);
  }
}

TEST_F(PdfTest, ItalicOfASongFaceIsShearedInTheTextMatrix) {
  PdfDocument* doc = Create("italic.pdf");
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 0, 12, 134);
  PdfTextOut(doc, 10, 10, 0, Gbk("正").constData());
  PdfSetActiveFont(doc, Gbk("宋体").constData(), 2, 12, 134);
  PdfTextOut(doc, 10, 40, 0, Gbk("斜").constData());
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);
  PdfProbe pdf(PathOf("italic.pdf"));
  // Upright: "12 0 0 -12 x y Tm"; sheared: a non-zero third entry.
  EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("\\b12 0 0 -12 [\\d.]+ [\\d.]+ Tm")));
  EXPECT_TRUE(pdf.ContentMatches(QStringLiteral("\\b12 0 -?2\\.4 -12 [\\d.]+ [\\d.]+ Tm")));
  EXPECT_EQ(pdf.CountTextShows(), 2);
}

TEST(DashPatternTest, ParsesThePdfDashArraySyntax) {
  const struct {
    const char* text;
    bool valid;
    std::vector<double> dashes;
    double offset;
  } cases[] = {
      {"[ ] 0", true, {}, 0},         {"[] 0", true, {}, 0},
      {"[3 2] 0", true, {3, 2}, 0},   {" [3,2.5] 1.5 ", true, {3, 2.5}, 1.5},
      {"[4] 2", true, {4}, 2},        {"[0 3] 0", true, {0, 3}, 0},
      {"[0 0] 0", false, {}, 0},      {"[-1 2] 0", false, {}, 0},
      {"[a] 0", false, {}, 0},        {"3 2", false, {}, 0},
      {"", false, {}, 0},             {"[3 2] x", false, {}, 0},
  };
  for (const auto& c : cases) {
    const auto pattern = ParseDashPattern(QString::fromUtf8(c.text));
    EXPECT_EQ(pattern.has_value(), c.valid) << c.text;
    if (!pattern) continue;
    EXPECT_EQ(pattern->dashes, c.dashes) << c.text;
    EXPECT_DOUBLE_EQ(pattern->offset, c.offset) << c.text;
  }
}

TEST(FontLookupTest, WindowsFaceNamesMapToInstalledFamilies) {
  const struct {
    const char* face;
    const char* family;
  } cases[] = {
      {"宋体", "AR PL UMing CN"},          {"SimSun", "AR PL UMing CN"},
      {"新宋体", "AR PL UMing CN"},        {"simsun", "AR PL UMing CN"},
      {"黑体", "WenQuanYi Micro Hei"},     {"SimHei", "WenQuanYi Micro Hei"},
      {"微软雅黑", "WenQuanYi Micro Hei"}, {"Tahoma", "DejaVu Sans"},
      {"Arial", "DejaVu Sans"},            {"Times New Roman", "DejaVu Serif"},
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"黑体_GB2312", "WenQuanYi Micro Hei"}, {"楷体_GB2312", "AR PL UMing CN"},
      {"NoSuchFace", "AR PL UMing CN"},    {"", "AR PL UMing CN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveFamily(QString::fromUtf8(c.face)), QString::fromUtf8(c.family)) << c.face;
}

TEST(FontLookupTest, TheSongCharacterIsHalfAsWideAsHigh) {
  const CharMetrics metrics = MeasureSongChar(16);
  EXPECT_EQ(metrics.averageWidth, 8);
  EXPECT_GE(metrics.height, 16);
  EXPECT_LE(metrics.height, 18);
}

TEST(FontLookupTest, CharactersMissingFromAWesternFaceComeFromTheSongFont) {
  const MatchedFont& western = MatchFont(QStringLiteral("DejaVu Sans"), false, false);
  EXPECT_TRUE(western.HasChar(U'A'));
  EXPECT_FALSE(western.HasChar(U'合'));
  EXPECT_TRUE(SongFont(false, false).HasChar(U'合'));
  EXPECT_TRUE(HeiFont(true, false).HasChar(U'合'));
}

}  // namespace
}  // namespace sheetpress::test
