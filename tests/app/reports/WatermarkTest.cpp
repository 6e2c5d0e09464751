/*
 * Draws watermarks onto a white in-memory page and judges them by the bounding box, the number and
 * the colour of the pixels that are no longer white, so no reference pictures are needed. Settings
 * come either from Watermark.dat files written into temporary program folders and read through
 * AppDir, or from a structure filled in by hand. AppDir is shared by the whole process, so the
 * fixture that redirects it puts the old value back after each test. The drawing tests share
 * nothing: each makes its own page and mark, paints, changes one property and paints again to
 * compare.
 */
#include "app/reports/uMainReportEngine.h"
#include "app/reports/uWatermark.h"
#include "app/tools/uProjectFolders.h"
#include "report/engine/ReportControl.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <list>

namespace {

// The alpha byte is part of the value: pixel() on an RGB32 image reports 0xFF there, so a white
// with zero alpha would never match and the whole page would count as ink.
constexpr QRgb kWhite = 0xFFFFFFFF;

// An A4 page at 96 dpi with 2 cm margins.
struct Page {
  TReportControl control;
  Page() {
    // 2 cm at 96 dpi are 75.6 pixels, rounded to 76, so the area between the margins runs from 76
    // to 718 across and from 76 to 1047 down.
    control.FPageWidth = 794;
    control.FPageHeight = 1123;
    control.FLeftMargin = control.FRightMargin = control.FTopMargin = control.FBottomMargin = 76;
  }
  int Left() const { return control.FLeftMargin; }
  int Right() const { return control.FPageWidth - control.FRightMargin; }
  int Top() const { return control.FTopMargin; }
  int Bottom() const { return control.FPageHeight - control.FBottomMargin; }
};

struct Ink {
  // Stays a null rectangle when nothing was drawn, so check pixels before relying on the box.
  QRect box;
  int pixels = 0;
  QRgb colour = kWhite;
};

// Renders one watermark and measures it by scanning the whole image. isPre true draws as for the
// screen, where the report's zoom counts; false draws as for paper. The default clip is the full
// page.
Ink Paint(const Page& page, const TWatermark& w, bool isPre = true, TRect clip = {0, 0, 794, 1123}) {
  QImage image(794, 1123, QImage::Format_RGB32);
  // A new QImage has undefined contents, and leftover values would be counted as ink.
  image.fill(kWhite);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    DrawWaterMark(page.control, w, painter, clip, isPre);
  }
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) {
        // Uniting with a null rectangle gives the other one, so the first inked pixel starts the
        // box.
        ink.box |= QRect(x, y, 1, 1);
        ++ink.pixels;
        // Keeps the last inked pixel in scan order, which speaks for the whole mark only when it
        // is drawn in a single colour.
        ink.colour = image.pixel(x, y);
      }
  return ink;
}

class WatermarkFile : public ::testing::Test {
 protected:
  // A list, because its elements stay where they are: the reference below still points to the
  // first folder after Load has added more. It must also be declared before that reference.
  std::list<QTemporaryDir> dirs;
  QTemporaryDir& dir = dirs.emplace_back();
  // Taken when the fixture is built, before a test can redirect AppDir.
  QString savedAppDir = AppDir;
  void TearDown() override { AppDir = savedAppDir; }

  // The settings file in a folder spelt as the installation may spell it.
  // Each in a program folder of its own.
  TWatermark Load(const QByteArray& content, const QString& folder = QStringLiteral("GCSZ")) {
    // Hides the member of the same name, so a file from an earlier Load in the same test cannot be
    // picked up.
    QTemporaryDir& dir = dirs.emplace_back();
    QDir(dir.path()).mkpath(folder);
    QFile file(dir.filePath(folder + QStringLiteral("/Watermark.dat")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Content]\r\n" + content);
    // Closing flushes the buffered text; the loader opens the file by itself just below.
    file.close();
    AppDir = dir.path() + QLatin1Char('/');
    TWatermark w;
    LoadWatermarkSettings(w);
    return w;
  }
};

// Three files in turn: few keys, so the rest show their defaults; every key given; and unusable
// values, which must give the defaults again.
TEST_F(WatermarkFile, DefaultsAndWhatTheReaderCannotTake) {
  TWatermark w = Load("Text=内部资料\r\nIFAdd=1\r\n", QStringLiteral("gcsz"));
  EXPECT_EQ(w.sText, QStringLiteral("内部资料"));
  EXPECT_TRUE(w.IfAdd);
  EXPECT_TRUE(w.IfBlank);
  // 192 in each of the three colour bytes: 192 * 65536 + 192 * 256 + 192 = 12632256, a light grey.
  EXPECT_EQ(w.cColor, 12632256u);
  EXPECT_EQ(w.nSize, 42);
  EXPECT_EQ(paint::FaceName(w.lFont), QStringLiteral("宋体"));
  EXPECT_EQ(w.lFont.lfCharSet, 1);
  EXPECT_EQ(w.lFont.lfWeight, 0);
  EXPECT_EQ(w.hPos, QStringLiteral("居中"));

  w = Load("Text=稿\r\nFName=黑体\r\nSize=36.5\r\nStyle=BI\r\nColor=255\r\nRotate=45\r\nHPos=右对齐\r\n"
           "VPos=下对齐\r\nIFAdd=1\r\nIFBlank=0\r\n");
  EXPECT_EQ(paint::FaceName(w.lFont), QStringLiteral("黑体"));
  EXPECT_EQ(w.nSize, 36.5);
  EXPECT_EQ(w.lFont.lfWeight, 700);
  EXPECT_EQ(w.lFont.lfItalic, 1);
  EXPECT_EQ(w.cColor, 255u);
  // The font counts tenths of a degree, so 45 becomes 450.
  EXPECT_EQ(w.lFont.lfEscapement, 450);
  EXPECT_EQ(w.hPos, QStringLiteral("右对齐"));
  EXPECT_EQ(w.vPos, QStringLiteral("下对齐"));
  EXPECT_FALSE(w.IfBlank);

  // 16777216 is 0x1000000, one more than three colour bytes can hold. The lower-case b must not be
  // taken for bold.
  w = Load("Text=稿\r\nStyle=b\r\nSize=大\r\nRotate=x\r\nColor=16777216\r\nIFAdd=x\r\nIFBlank=x\r\nFName=" +
           QByteArray(40, 'F') + "\r\n");
  EXPECT_EQ(w.lFont.lfWeight, 0);
  EXPECT_EQ(w.lFont.lfItalic, 0);
  EXPECT_EQ(w.nSize, 42);
  EXPECT_EQ(w.lFont.lfEscapement, 0);
  EXPECT_EQ(w.cColor, 12632256u) << "a system colour counts as missing";
  EXPECT_FALSE(w.IfAdd);
  EXPECT_TRUE(w.IfBlank);
  // The face name field of a LOGFONTW has 32 characters including the terminator, so 40 letters
  // are cut to 31.
  EXPECT_EQ(paint::FaceName(w.lFont), QString(31, u'F'));
}

TEST_F(WatermarkFile, NoFileNoWatermark) {
  // The folder exists but is empty.
  AppDir = dir.path() + QLatin1Char('/');
  TWatermark w;
  LoadWatermarkSettings(w);
  EXPECT_FALSE(w.IfAdd);
  EXPECT_TRUE(w.sText.isEmpty());
  Page page;
  w.sText = QStringLiteral("内部资料");
  EXPECT_EQ(Paint(page, w).pixels, 0) << "IfAdd is off";
  w.IfAdd = true;
  w.sText.clear();
  EXPECT_EQ(Paint(page, w).pixels, 0);
}

TEST_F(WatermarkFile, AMainProgramControlReadsTheFileWhenItIsMade) {
  // Called for its effects alone: it writes the file and leaves AppDir pointing at it for the
  // install below.
  Load("Text=内部资料\r\nIFAdd=1\r\n");
  TReportControl control;
  EXPECT_EQ(WatermarkOf(control), nullptr);
  TWatermark* w = InstallMainReportEngine(control);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(WatermarkOf(control), w);
  EXPECT_EQ(w->sText, QStringLiteral("内部资料"));
  EXPECT_TRUE(control.OnDrawWatermark);
}

// A mark that bypasses the settings file. Size, position and the hollow style are left at the
// structure's own defaults, which the tests below count on.
TWatermark Mark(const QString& text) {
  TWatermark w;
  w.sText = text;
  w.IfAdd = true;
  w.cColor = 12632256;
  return w;
}

TEST(Watermark, HollowSilverLettersCentredBetweenTheMargins) {
  Page page;
  TWatermark w = Mark(QStringLiteral("内部资料"));
  const Ink hollow = Paint(page, w);
  ASSERT_GT(hollow.pixels, 0);
  EXPECT_EQ(qRed(hollow.colour), 192);
  EXPECT_EQ(qGreen(hollow.colour), 192);
  EXPECT_EQ(qBlue(hollow.colour), 192);
  // 42 points at 96 dpi: 56 pixels of character height.
  EXPECT_GE(hollow.box.height(), 40);
  EXPECT_LE(hollow.box.height(), 62);
  // The middle between the margins is (76 + 718) / 2 = 397 across and (76 + 1047) / 2 = 561.5
  // down.
  EXPECT_NEAR(hollow.box.center().x(), (page.Left() + page.Right()) / 2.0, 6);
  EXPECT_NEAR(hollow.box.center().y(), (page.Top() + page.Bottom()) / 2.0, 12);
  // The same letters filled cover their insides too.
  w.IfBlank = false;
  const Ink filled = Paint(page, w);
  EXPECT_LT(hollow.pixels, filled.pixels * 0.8);
  EXPECT_NEAR(filled.box.center().x(), hollow.box.center().x(), 3);
}

TEST(Watermark, FilledLettersStayInsideTheCellTheyAreDrawnFor) {
  Page page;
  TWatermark w = Mark(QStringLiteral("内部资料"));
  w.IfBlank = false;
  const QRect all = Paint(page, w).box;
  // A window of 40 by 20 pixels lying within the text, so that unclipped letters would certainly
  // spill over it.
  const TRect cell{all.left() + 20, all.top() + 10, all.left() + 60, all.top() + 30};
  const Ink clipped = Paint(page, w, true, cell);
  ASSERT_GT(clipped.pixels, 0);
  // Right and Bottom of a TRect lie just outside the area, while a QRect built from two points
  // includes both, hence the - 1.
  EXPECT_TRUE(QRect(QPoint(cell.Left, cell.Top), QPoint(cell.Right - 1, cell.Bottom - 1)).contains(clipped.box));
  // Outlines are not clipped.
  w.IfBlank = true;
  // The cell is only 40 pixels wide, so more than 100 can come only from drawing past it.
  EXPECT_GT(Paint(page, w, true, cell).box.width(), 100);
}

TEST(Watermark, ARotatedTextTurnsCounterClockwiseAboutItsTopLeftCorner) {
  Page page;
  TWatermark w = Mark(QStringLiteral("内部资料"));
  const QRect flat = Paint(page, w).box;
  w.lFont.lfEscapement = 450;
  const QRect turned = Paint(page, w).box;
  // The line rises to the right from where the flat text begins.
  EXPECT_LT(turned.top(), flat.top() - flat.width() / 2);
  EXPECT_LE(turned.bottom(), flat.bottom() + 2);
  EXPECT_NEAR(turned.left(), flat.left(), 12);
  // A box turned by 45 degrees is as wide as (width + height) * 0.7071; one of 200 by 50 would
  // become about 177 pixels wide.
  EXPECT_NEAR(turned.width(), flat.width() * 0.7071 + flat.height() * 0.7071, 24);
}

TEST(Watermark, RightAndBottomPlaceTheTextAgainstTheMargins) {
  Page page;
  TWatermark w = Mark(QStringLiteral("内部资料"));
  w.hPos = QStringLiteral("右对齐");
  w.vPos = QStringLiteral("下对齐");
  const QRect box = Paint(page, w).box;
  EXPECT_LE(box.right(), page.Right());
  EXPECT_GE(box.right(), page.Right() - 6);
  EXPECT_LE(box.bottom(), page.Bottom());
  // The slack is larger downwards than sideways, since the ink of the letters does not fill the
  // full height of the line.
  EXPECT_GE(box.bottom(), page.Bottom() - 16);
  w.hPos = QStringLiteral("左对齐");
  w.vPos = QStringLiteral("上对齐");
  const QRect topLeft = Paint(page, w).box;
  EXPECT_GE(topLeft.left(), page.Left());
  EXPECT_LE(topLeft.left(), page.Left() + 6);
  EXPECT_GE(topLeft.top(), page.Top());
  EXPECT_LE(topLeft.top(), page.Top() + 16);
}

TEST(Watermark, BoldItalicAndPlainDiffer) {
  Page page;
  TWatermark w = Mark(QStringLiteral("内部资料"));
  w.IfBlank = false;
  const Ink plain = Paint(page, w);
  w.lFont.lfWeight = 700;
  w.lFont.lfItalic = 1;
  const Ink boldItalic = Paint(page, w);
  EXPECT_GT(boldItalic.pixels, plain.pixels);
}

TEST(Watermark, TheScreenFollowsTheZoomAndPaperKeepsItsPrintedSize) {
  Page page;
  TWatermark w = Mark(QStringLiteral("内部资料"));
  const QRect normal = Paint(page, w, true).box;
  // A percentage: 200 doubles the size on the screen.
  page.control.FReportScale = 200;
  const QRect zoomed = Paint(page, w, true).box;
  EXPECT_NEAR(zoomed.height(), normal.height() * 2, 6);
  // The printer here is the 96-dpi image: what it gets is the 100 % size whatever the zoom.
  const QRect printed = Paint(page, w, false).box;
  // Only the size is compared, not the position.
  EXPECT_EQ(printed.size(), normal.size());
}

}  // namespace
