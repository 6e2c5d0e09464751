// Cell pictures rendered for the screen and for paper: sizes by display mode, placement by
// alignment, shallow pictures stretched and deep ones resampled by the integer rule.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <stdexcept>

#include "report/engine/BackImage.h"
#include "report/engine/ReportControl.h"
#include "report/engine/TextRec.h"
#include "tests/report/ViewPixels.h"

namespace {

// Returns the bytes of a complete picture file in memory. The result is empty if the format cannot
// be written, which the loading test checks before it uses them.
QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage Solid(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Sets the fields directly, so the tests of rendering do not depend on loading. The two fields set
// to 96 are the resolution the picture was loaded at, not its size in pixels.
TBackImage Picture(const QImage& image, int mode, int hAlign = 0, int vAlign = 0, const char* format = "PNG") {
  TBackImage picture;
  picture.FBuffer = Encode(image, format);
  picture.FWidth = picture.FHeight = 96;
  picture.FDisplayMode = mode;
  picture.FHAlign = hAlign;
  picture.FVAlign = vAlign;
  return picture;
}

TEST(CellPicture, AtNaturalSizeThePrintedPictureKeepsItsInches) {
  // 150 / 96 × 600 = 937.5, to the even neighbour 938.
  const TBackImage picture = Picture(Solid(300, 150, Qt::red), 0);
  // The page has 600 dots per inch and the cell is 2200 by 1100, so the enlarged picture fits
  // without being clipped and its full size can be measured.
  QImage page = report::test::Blank(2400, 1200, 600);
  QPainter painter(&page);
  picture.ShowImage(painter, TRect{100, 50, 2300, 1150}, 1.0);
  painter.end();
  // The bounds start the wrong way round, so the first red pixel sets all four. If there were
  // none, the width would come out negative and the checks would fail.
  int left = page.width(), right = -1, top = page.height(), bottom = -1;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) == qRgb(255, 0, 0)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // The bounds are inclusive, hence the 1. The width is 300 / 96 × 600 = 1875.
  EXPECT_EQ(right - left + 1, 1875);
  EXPECT_EQ(bottom - top + 1, 938);
  // With alignment 0 the picture starts exactly at the cell's left and top.
  EXPECT_EQ(left, 100);
  EXPECT_EQ(top, 50);
}

TEST(CellPicture, TheDisplayModesSizeThePictureForTheCell) {
  struct Case {
    QSize picture;
    TRect cell;
    int mode;
    QSize shown;
  };
  // In mode 2 the cell's shape decides which side is fitted. In the 200 by 100 cell the height
  // becomes 100, so a 400 by 100 picture stays 400 wide and is cut to 200, and a 100 by 400 one
  // becomes 25 wide. In the 100 by 200 cell the width becomes 100 and the height 25.
  const Case cases[] = {
      {{400, 100}, {0, 0, 200, 100}, 2, {200, 100}},  // the width follows the height, then clipped
      {{100, 400}, {0, 0, 200, 100}, 2, {25, 100}},
      {{400, 100}, {0, 0, 100, 200}, 2, {100, 25}},   // narrower than high: the height follows
      {{40, 30}, {0, 0, 200, 100}, 1, {200, 100}},    // stretched to the cell
      {{400, 30}, {0, 0, 200, 100}, 0, {200, 30}},    // natural size, clipped
  };
  for (const Case& c : cases) {
    const TBackImage picture = Picture(Solid(c.picture.width(), c.picture.height(), Qt::blue), c.mode);
    QImage shown;
    // Starting at -1 proves that the offsets were written, since 0 is the expected result.
    int x = -1, y = -1;
    picture.GetImage(c.cell, 1.0, shown, x, y);
    EXPECT_EQ(shown.size(), c.shown) << c.picture.width() << "x" << c.picture.height() << " mode " << c.mode;
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
  }
}

TEST(CellPicture, AlignmentChoosesThePlaceAndThePartThatShows) {
  // Thirds of red, green and blue, 300 wide, in a cell 100 wide: the middle third shows centred.
  QImage stripes(300, 40, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 40; ++y) stripes.setPixel(x, y, x < 100 ? qRgb(255, 0, 0) : x < 200 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
  struct Case {
    QImage image;
    int hAlign, vAlign;
    QRgb colour;
    int x, y;
  };
  // The cell is 100 by 50. The stripes are 40 high, which leaves 10 to share out: 0, 5 or 10 above
  // them. The small picture leaves 50 across and 30 down, so centred it lies at (25, 15).
  const Case cases[] = {
      {stripes, 0, 0, qRgb(255, 0, 0), 0, 0},     {stripes, 1, 1, qRgb(0, 255, 0), 0, 5},
      {stripes, 2, 2, qRgb(0, 0, 255), 0, 10},    {Solid(50, 20, Qt::black), 1, 1, qRgb(0, 0, 0), 25, 15},
      {Solid(50, 20, Qt::black), 2, 0, qRgb(0, 0, 0), 50, 0},
  };
  for (const Case& c : cases) {
    const TBackImage picture = Picture(c.image, 0, c.hAlign, c.vAlign);
    QImage shown;
    int x = -1, y = -1;
    // The cell does not start at the origin, yet the expected offsets count from its corner and
    // not from the page's.
    picture.GetImage(TRect{10, 20, 110, 70}, 1.0, shown, x, y);
    ASSERT_FALSE(shown.isNull());
    // Two opposite corners with the same colour show that exactly one stripe was cut out. A shift
    // by a single pixel would bring in the next colour.
    EXPECT_EQ(shown.pixel(0, 0), c.colour) << c.hAlign;
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), c.colour) << c.hAlign;
    EXPECT_EQ(x, c.x) << c.hAlign;
    EXPECT_EQ(y, c.y) << c.vAlign;
  }
  // An empty picture leaves everything as it was.
  TBackImage empty;
  QImage kept = Solid(3, 3, Qt::yellow);
  int x = 7, y = 9;
  empty.GetImage(TRect{0, 0, 50, 50}, 1.0, kept, x, y);
  EXPECT_EQ(kept.size(), QSize(3, 3));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
}

TEST(CellPicture, PalettePicturesStretchWithoutSmoothingDeepOnesResample) {
  QImage twoPixels(2, 1, QImage::Format_RGB32);
  twoPixels.setPixel(0, 0, qRgb(0, 0, 0));
  twoPixels.setPixel(1, 0, qRgb(255, 255, 255));
  const QImage indexed = twoPixels.convertToFormat(QImage::Format_Indexed8);
  for (const bool deep : {false, true}) {
    const TBackImage picture = Picture(deep ? twoPixels : indexed, 1, 0, 0, "BMP");
    // Byte 28 of a BMP file is the low byte of its bits per pixel. The cast is needed because char
    // may be signed. The check makes sure that the encoder kept the depth on which the case
    // relies.
    const int bits = uint8_t(picture.FBuffer[28]);
    if (deep)
      ASSERT_EQ(bits, 24);
    else
      ASSERT_LE(bits, 8);
    QImage shown;
    int x = 0, y = 0;
    picture.GetImage(TRect{0, 0, 4, 1}, 1.0, shown, x, y);
    ASSERT_EQ(shown.size(), QSize(4, 1));
    // Resampled: ((3 − 1)·0 + 1·255 + 1) div 3 = 85 at the second pixel.
    EXPECT_EQ(qRed(shown.pixel(1, 0)), deep ? 85 : 0) << deep;
    EXPECT_EQ(qRed(shown.pixel(3, 0)), 255) << deep;
  }
}

TEST(CellPicture, OnlyThePartThatShowsIsMadeWhateverSizeThePictureClaims) {
  struct Case {
    double loadedAt;
    QSize shown;
  };
  // 1 pixel per inch makes 300 pixels 28,800 screen pixels wide: the cell shows its corner. A
  // resolution below 1 is no resolution: the picture counts as loaded on this screen.
  const Case cases[] = {{1, {100, 50}}, {1e-9, {100, 50}}, {0, {100, 50}}, {192, {100, 38}}};
  for (const Case& c : cases) {
    TBackImage picture = Picture(Solid(300, 75, Qt::darkGreen), 0);
    picture.FWidth = picture.FHeight = c.loadedAt;
    QImage shown;
    int x = 0, y = 0;
    picture.GetImage(TRect{0, 0, 100, 50}, 1.0, shown, x, y);
    EXPECT_EQ(shown.size(), c.shown) << c.loadedAt;
    EXPECT_EQ(shown.pixel(0, 0), QColor(Qt::darkGreen).rgb());
  }
  // Only the window of 10 by 10 is made. The whole target would have ten thousand million pixels,
  // so the size given here must not decide how much memory is taken.
  EXPECT_EQ(ResampleBitmap(Solid(3, 3, Qt::red), 100000, 100000, QRect(99990, 99990, 10, 10)).size(), QSize(10, 10));
}

TEST(ResampleBitmap, FollowsTheIntegerRuleAndTakesTheFirstColumnForAOnePixelTarget) {
  QImage source(2, 2, QImage::Format_RGB888);
  const uchar bytes[2][2] = {{0, 100}, {200, 255}};
  // Rows are reached through scanLine because they are padded: two pixels take 6 bytes but a row
  // takes 8. The three channels get the same value, so reading one of them later is enough.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) std::memset(source.scanLine(y) + x * 3, bytes[y][x], 3);
  const QImage dest = ResampleBitmap(source, 3, 3);
  ASSERT_EQ(dest.format(), QImage::Format_RGB888);
  const auto at = [&dest](int x, int y) { return int(dest.constScanLine(y)[x * 3]); };
  // C = D = 2: the middle is (q + s + p + t + 2) div 4; an edge's middle (2q + 2s + 2) div 4.
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(2, 0), 100);
  EXPECT_EQ(at(0, 2), 200);
  EXPECT_EQ(at(2, 2), 255);
  // The integer division drops the remainder: 557 / 4 = 139 in the middle, 202 / 4 = 50 on the
  // upper edge and 402 / 4 = 100 on the left edge.
  EXPECT_EQ(at(1, 1), (0 + 100 + 200 + 255 + 2) / 4);
  EXPECT_EQ(at(1, 0), (0 + 200 + 2) / 4);
  EXPECT_EQ(at(0, 1), (0 + 400 + 2) / 4);

  struct Case {
    int width, height;
    QList<int> column0;  // the target's first column, top to bottom
  };
  // A target one pixel wide follows the left column, 0 and 200 with 100 between them. A target one
  // pixel high follows the upper row, so its last pixel is 100.
  const Case cases[] = {{1, 3, {0, 100, 200}}, {3, 1, {0}}, {1, 1, {0}}};
  for (const Case& c : cases) {
    const QImage thin = ResampleBitmap(source, c.width, c.height);
    ASSERT_EQ(thin.size(), QSize(c.width, c.height));
    for (int y = 0; y < c.height; ++y) EXPECT_EQ(int(thin.constScanLine(y)[0]), c.column0[y]) << c.width << "x" << c.height;
    if (c.height == 1 && c.width > 1) EXPECT_EQ(int(thin.constScanLine(0)[(c.width - 1) * 3]), 100) << "the first row";
  }

  QImage fifteen(2, 2, QImage::Format_RGB555);
  fifteen.fill(Qt::white);
  EXPECT_EQ(ResampleBitmap(fifteen, 5, 5).format(), QImage::Format_RGB16) << "15-bit pixels become 16-bit";
}

// Loading a cell picture: JPEG, BMP and PNG are taken with the screen's resolution; metafiles,
// other formats, damaged and missing files are refused with an error and the picture kept.
TEST(CellPicture, LoadFromFileTakesJpegBmpAndPngAndRefusesTheRest) {
  QTemporaryDir dir;
  const QImage image = Solid(30, 20, Qt::green);
  QByteArray damaged = Encode(image, "PNG");
  // The signature and header chunk of a PNG take 33 bytes, so the cut file still looks like a
  // picture at its start but lacks its pixels. Checking the header alone would accept it.
  damaged.truncate(40);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool loads;
  };
  // The two metafile names hold valid PNG bytes, so they are refused for their extension, in
  // capitals too. The text file is refused for its content.
  const Case cases[] = {
      {"p.png", Encode(image, "PNG"), true},
      {"p.bmp", Encode(image, "BMP"), true},
      {"p.jpg", Encode(image, "JPEG"), true},
      {"p.wmf", Encode(image, "PNG"), false},
      {"p.EMF", Encode(image, "PNG"), false},
      {"p.ppm", Encode(image, "PPM"), false},
      {"p.txt", QByteArray("not a picture"), false},
      {"cut.png", damaged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.isEmpty());
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    // Closing writes out the buffered bytes, so that loading reads the whole file.
    file.close();
    // The picture starts with other bytes, a resolution of 72 and mode 1, so it shows which fields
    // a load replaces and that a refusal leaves them alone.
    TBackImage picture = Picture(Solid(5, 5, Qt::red), 1);
    picture.FWidth = picture.FHeight = 72;
    const QByteArray before = picture.FBuffer;
    bool thrown = false;
    try {
      picture.LoadFromFile(path);
    } catch (const std::exception& e) {
      thrown = true;
      EXPECT_STRNE(e.what(), "");
    }
    EXPECT_EQ(thrown, !c.loads);
    // A loaded picture keeps the bytes of the file as they are and does not encode them again.
    EXPECT_EQ(picture.FBuffer, c.loads ? c.bytes : before);
    EXPECT_EQ(picture.FWidth, c.loads ? 96 : 72);
    EXPECT_EQ(picture.FDisplayMode, 1) << "the display settings stay";
  }
  TBackImage missing;
  EXPECT_THROW(missing.LoadFromFile(dir.filePath(QStringLiteral("none.png"))), std::exception);
  TBackImage loaded = Picture(image, 0);
  loaded.ClearImage();
  EXPECT_TRUE(loaded.FBuffer.isEmpty());
  EXPECT_EQ(loaded.FWidth, 0);
}

// A cell's picture belongs to its template: loading or clearing it marks the template modified
// and tells the listeners, so that closing asks to save it; a refused file changes nothing.
TEST(CellPicture, LoadingOrClearingACellsPictureMarksItsTemplateModified) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("p.png"));
  const QString bad = dir.filePath(QStringLiteral("p.txt"));
  // Each file object ends with its round of the loop, which closes the file before a case reads
  // it.
  for (const auto& [path, bytes] : {std::pair{good, Encode(Solid(8, 8, Qt::blue), "PNG")},
                                    std::pair{bad, QByteArray("not a picture")}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  struct Case {
    const char* name;
    QString file;  // empty: clear the picture
    bool modified;
  };
  const Case cases[] = {{"a picture loaded", good, true}, {"a picture cleared", QString(), true},
                        {"a file refused", bad, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
    TReportCell* cell = control.FLineList[0]->FCells[1];
    // The flag is reset and the listener added only after the table is made, so what is seen comes
    // from the picture alone.
    control.FModified = false;
    QList<bool> told;
    control.OnReportChange = [&told](TReportControl*, bool changed) { told << changed; };
    if (c.file.isEmpty()) {
      // The cell has no picture at this point, and clearing it still counts as a change.
      cell->FBackImage.ClearImage();
    } else {
      // The refusal is expected in one case and its error is dropped here. The flag and the list
      // of notices below decide the outcome.
      try {
        cell->FBackImage.LoadFromFile(c.file);
      } catch (const std::exception&) {
      }
    }
    EXPECT_EQ(control.FModified, c.modified);
    // Comparing the whole list checks the number of notices too: exactly one for a change and none
    // for a refused file.
    EXPECT_EQ(told, c.modified ? QList<bool>{true} : QList<bool>{});
  }
}

}  // namespace
