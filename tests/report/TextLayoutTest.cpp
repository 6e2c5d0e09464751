/*
 * Checks how TTextRec breaks text into rows, measures them, draws them and writes them to a PDF,
 * and pins the word-break and unit-conversion helpers to exact values. The layout tests first call
 * SetTextValue with a text, a width and a font, then compare rows, positions and heights with
 * numbers worked out from fixed glyph advances. For output, a recording paint device catches what
 * the painter draws, while the PDF is closed and read back through an external tool. Tests share
 * no objects: each builds its own record, and files go into temporary folders.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/rtl/Gbk.h"
#include "report/engine/TextRec.h"
#include "sheetpress/Sheetpress.h"
#include "report/engine/Units.h"
#include "report/engine/WordBreak.h"

namespace {

// lfHeight −10 on the fixed-advance metrics: single-byte 5 px, double-byte 10 px, rows 10 px, gap 1.
paint::LOGFONTW Font10() { return paint::MakeLogFont(QStringLiteral("宋体"), -10); }

// Asks for one row at a time through the half-open range i to i + 1, so no join between rows can
// add a line break to the result.
QStringList Rows(const TTextRec& rec) {
  QStringList rows;
  for (int i = 0; i < rec.GetLineCount(); ++i) rows << rec.GetTextByIndex(i, i + 1);
  return rows;
}

TEST(TextLayout, BreaksRowsByTheChineseRule) {
  struct Case {
    const char* name;
    const char* text;
    int width;  // the row holds width − 2
    QStringList rows;
  };
  // Worked example for the first case: width 32 leaves 30 px, which 汉字汉 fills exactly. The comma
  // may not begin a row, so the last 汉 moves down with it. In the third case abcdef also fills 30
  // px but offers no place to break, so there the comma does begin a row. Expected rows keep their
  // break characters, and the added empty row reads as "\r".
  const Case cases[] = {
      {"comma takes the character before it", "汉字汉，", 32, {"汉字", "汉，"}},
      {"comma takes the rest of a word from the space", "ab cd，", 32, {"ab ", "cd，"}},
      {"comma after a word without a break begins the row", "abcdef，", 32, {"abcdef", "，"}},
      {"m3 moves together", "aaam3", 22, {"aaa", "m3"}},
      {"m2 moves together", "aaam2", 22, {"aaa", "m2"}},
      {"a row of only m keeps its digit", "m3", 7, {"m3"}},
      {"a word longer than the row is cut", "abcdefgh", 22, {"abcd", "efgh"}},
      {"a lone line feed breaks", "a\nb", 100, {"a\n", "b"}},
      {"a line feed after a carriage return has no width", "a\r\nb", 100, {"a\r", "\nb"}},
      {"a closing carriage return adds an empty row", "汉\r", 100, {"汉\r", "\r"}},
      {"a closing lone line feed adds an empty row", "汉\n", 100, {"汉\n", "\r"}},
      {"a closing line feed after a carriage return adds none", "汉\r\n", 100, {"汉\r", "\n"}},
  };
  for (const Case& c : cases) {
    TTextRec rec;
    rec.SetTextValue(QString::fromUtf8(c.text), c.width, Font10());
    EXPECT_EQ(Rows(rec), c.rows) << c.name;
  }
}

// Both StartIndex and EndIndex are inclusive: "ab " covers 1 to 3 and "cd，" covers 4 to 6, with a
// width of 5 + 5 + 10 = 20. GetCharIndex takes a row counted from zero and returns its first
// position, while -1 returns the last position of the text.
TEST(TextLayout, RowPositionsCountUtf16UnitsFromOne) {
  TTextRec rec;
  rec.SetTextValue(QStringLiteral("ab cd，"), 32, Font10());
  ASSERT_EQ(rec.GetLineCount(), 2);
  EXPECT_EQ(rec.Lines[0].StartIndex, 1);
  EXPECT_EQ(rec.Lines[0].EndIndex, 3);
  EXPECT_EQ(rec.Lines[1].StartIndex, 4);
  EXPECT_EQ(rec.Lines[1].EndIndex, 6);
  EXPECT_EQ(rec.Lines[1].TextWidth, 20);
  EXPECT_EQ(rec.Lines[1].YValue, 10);
  EXPECT_EQ(rec.GetCharIndex(1), 4);
  EXPECT_EQ(rec.GetCharIndex(-1), 6);
}

// Width 12 leaves 10 px, room for one 汉 a row. GetRowCount does not invert GetHeight: the 31 px
// reported for three rows count back as two. For 20 px, (20 − 10) div 11 = 0 added rows, which
// leaves one.
TEST(TextLayout, HeightsAndRowCountsFollowTheLineGap) {
  TTextRec rec;
  rec.SetTextValue(QStringLiteral("汉汉汉"), 12, Font10());
  ASSERT_EQ(rec.GetLineCount(), 3);
  EXPECT_DOUBLE_EQ(rec.Ftolerance, -0.5);
  EXPECT_EQ(rec.GetHeight(), 2 * 1 + 3 * 10 - 1);
  EXPECT_EQ(rec.GetRowCount(9), 0);
  EXPECT_EQ(rec.GetRowCount(10), 1);
  // k = (31 − 10) div 11 = 1 added rows, and two rows (21 px) fit.
  EXPECT_EQ(rec.GetRowCount(rec.GetHeight()), 2);
  EXPECT_EQ(rec.GetRowCount(20), 1);
}

// An end of -1 means through the last row. A row broken for width gets "\r\n" when joined, but one
// that already ends in its own "\r" is joined as it stands, so the original text comes back.
TEST(TextLayout, TextByIndexJoinsBrokenRowsWithALineBreak) {
  TTextRec rec;
  rec.SetTextValue(QStringLiteral("abcdefgh"), 22, Font10());
  EXPECT_EQ(rec.GetTextByIndex(0, -1), QStringLiteral("abcd\r\nefgh"));
  rec.SetTextValue(QStringLiteral("ab\rcd"), 100, Font10());
  EXPECT_EQ(rec.GetTextByIndex(0, -1), QStringLiteral("ab\rcd"));
}

// A 96-dpi paint device that keeps the texts drawn on it.
class TextRecorder : public QPaintDevice {
 public:
  // Grows in the order the text items arrive, because one draw call may reach the engine in
  // several pieces.
  QString drawn;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return 400;
      case PdmWidthMM:
      // 400 px at 96 dpi is 400 / 96 × 25.4 ≈ 106 mm, so the size agrees with the resolution
      // below.
      case PdmHeightMM:
        return 106;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      // Qt divides this metric by the same scale, so returning the scale gives a pixel ratio of 1.
      // The default value of 1 would give a ratio close to zero.
      case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
      default:
        return 1;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(QString& drawn) : drawn_(drawn) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { drawn_ += item.text(); }
    Type type() const override { return User; }

   private:
    QString& drawn_;
  };
  // Mutable because paintEngine() is const yet has to hand out a non-const pointer.
  mutable Engine engine_{drawn};
};

// The text of a PDF as pdftotext reads it, without white space; empty when it could not run.
QString PdfText(const QString& path) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (program.isEmpty()) {
    // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a QString.
    ADD_FAILURE() << "pdftotext is not installed (poppler-utils)";
    return {};
  }
  QProcess process;
  process.start(program, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << process.readAllStandardError().toStdString();
    return {};
  }
  // White space goes because the tool adds line and page breaks of its own; the texts searched for
  // must therefore contain none.
  return QString::fromUtf8(process.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Characters that code page 936 lacks are laid out by their "?" form, and drawn, written into a
// PDF and given back as they were written.
TEST(TextLayout, CharactersOutsideGbkAreDrawnAndKeptAsWritten) {
  // This character takes a surrogate pair, so the last text has three characters but four UTF-16
  // units, and its EndIndex must be 4.
  const QString outsideBasicPlane = QString::fromUcs4(U"\U0001D400");
  const QString texts[] = {QStringLiteral("m³"), QStringLiteral("²"), QStringLiteral("Ø½㎥"),
                           QStringLiteral("长") + outsideBasicPlane + QStringLiteral("宽")};
  const paint::LOGFONTW font = paint::MakeLogFont(QStringLiteral("宋体"), -20);
  QTemporaryDir dir;
  const QString pdfPath = dir.filePath(QStringLiteral("text.pdf"));
  sheetpress::PdfDocument* doc = CreatePdfFile(rtl::ToGbk(pdfPath).constData());
  ASSERT_NE(doc, nullptr);
  int top = 10;
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    TTextRec rec;
    rec.SetTextValue(text, 200, font);
    ASSERT_EQ(rec.GetLineCount(), 1);
    EXPECT_EQ(rec.GetTextByIndex(0, -1), text);
    EXPECT_EQ(rec.Lines[0].EndIndex, text.size()) << "positions count UTF-16 units";
    TextRecorder screen;
    {
      // The inner block ends the painter before the recorded text is compared.
      QPainter painter(&screen);
      rec.DrawOutText(painter, 0, -1, TRect{10, 10, 210, 40}, 100, 0, 0, 0);
    }
    EXPECT_EQ(screen.drawn, text);
    rec.PdfOutText(doc, 0, 0, TRect{10, top, 210, top + 30}, -1);
    // Each rectangle is 30 px high and the step is 40, so the texts do not overlap on the page.
    top += 40;
  }
  // The document has to be closed before the tool reads the file.
  ASSERT_EQ(ClosePdfFile(doc), SP_OK);
  const QString read = PdfText(pdfPath);
  for (const QString& text : texts) EXPECT_TRUE(read.contains(text)) << text.toStdString() << " in " << read.toStdString();
}

// The layout dump that a failed drawing leaves: each row with its glyphs and their x offsets.
TEST(TextLayout, TheDumpListsEachRowAndItsGlyphOffsets) {
  QTemporaryDir dir;
  TTextRec rec;
  rec.SetTextValue(QStringLiteral("汉字汉，"), 32, Font10());
  ASSERT_EQ(rec.GetLineCount(), 2);
  ASSERT_TRUE(rec.OutInfo(dir.path()));
  QFile file(dir.filePath(QStringLiteral("LInfo.Txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("Text:汉字汉，")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Lines Count:2")));
  EXPECT_EQ(lines.count(QStringLiteral("  StartIndex:1")), 1) << "rows count from 1";
  // Matches whole lines, one for each of the four glyphs. Each row holds two 10 px glyphs, hence
  // the offsets 0 and 10 checked below.
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^    X:\\d+$"))).size(), 4) << "one offset a glyph";
  EXPECT_TRUE(lines.contains(QStringLiteral("    X:0")));
  EXPECT_TRUE(lines.contains(QStringLiteral("    X:10")));
  EXPECT_FALSE(rec.OutInfo(dir.filePath(QStringLiteral("missing/folder")))) << "a folder that is not there";
}

// The shared layout's use mark: one holder at a time whichever thread asks, and a waiter on the
// GUI thread gets it once a worker lets go.
TEST(TextLayout, TheUseMarkHasOneHolderAcrossThreads) {
  TTextRec rec;
  ASSERT_TRUE(rec.TryUse());
  // Starts as true so that the check below can pass only if the thread really wrote false. The
  // join makes the plain bool safe to read.
  bool otherGot = true;
  std::thread other([&] { otherGot = rec.TryUse(); });
  other.join();
  EXPECT_FALSE(otherGot);
  rec.Release();
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  std::thread worker([&] {
    if (!rec.TryUse()) return;
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    rec.Release();
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(rec.Useing());
  EXPECT_FALSE(rec.TryUse());
  // Must come before Use(): the worker keeps the mark until it sees this flag, so waiting first
  // would never end.
  release = true;
  rec.Use();  // waits for the worker
  EXPECT_TRUE(rec.Useing());
  worker.join();
  rec.Release();
  EXPECT_FALSE(rec.Useing());
  // Many threads racing for the mark: never two holders at once.
  std::atomic<int> holders{0}, most{0};
  std::vector<std::thread> racers;
  for (int t = 0; t < 4; ++t)
    racers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        if (!rec.TryUse()) continue;
        const int now = ++holders;
        int seen = most.load();
        // Raises the recorded maximum. A failed exchange reloads seen, and the loop stops once
        // another thread has stored a value at least as large.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Lowered before the mark is released; otherwise the next holder could count itself first
        // and a false maximum of 2 would appear.
        --holders;
        rec.Release();
      }
    });
  for (std::thread& t : racers) t.join();
  // Exactly 1 also proves that at least one attempt got the mark.
  EXPECT_EQ(most.load(), 1);
}

// The class query takes the GBK bytes of one character. Of the codes tried, only 6 gives a
// position here, counted from one: 3 is the space in "ab cd，" and 1 is 汉.
TEST(WordBreak, ClassesAndTheLeftBreakQuery) {
  EXPECT_TRUE(report::IsNoLineStartChar(QByteArray("\xA3\xAC")));  // ，
  EXPECT_TRUE(report::IsNoLineStartChar(QByteArray("\xA1\xA3")));  // 。
  EXPECT_TRUE(report::IsNoLineStartChar(QByteArray(")")));
  EXPECT_FALSE(report::IsNoLineStartChar(QByteArray("(")));
  EXPECT_FALSE(report::IsNoLineStartChar(QByteArray("\xBA\xBA")));  // 汉
  const QString text = QStringLiteral("ab cd，");
  for (int code : {0, 1, 2, 3, 4, 5, 7}) EXPECT_EQ(report::WordBreakProc(text, 6, 6, code), 0) << code;
  EXPECT_EQ(report::WordBreakProc(text, 6, 6, 6), 3);      // before the comma: the space
  EXPECT_EQ(report::WordBreakProc(QStringLiteral("汉，"), 2, 2, 6), 1);  // the double-byte before
}

// A tiny length still gets a pixel: 0.1 mm is about 0.38 px yet gives 1, while 0 stays 0. Round
// takes halves to the even neighbour and TruncHalfUp takes 2.5 up. Margins use another divisor: 20
// mm is 76.8, so 77, against 75.6, so 76.
TEST(Units, EachFormulaAtAHalf) {
  EXPECT_EQ(report::MMToPixels(96, 0.1), 1);
  EXPECT_EQ(report::MMToPixels(96, 0), 0);
  EXPECT_EQ(report::MMToPixels(96, 0.5), 2);
  EXPECT_EQ(report::BorderPixels(96, 0), 1);  // drawn as a hairline, laid out as one pixel
  EXPECT_EQ(report::BorderPixels(96, 0.5), 2);
  EXPECT_EQ(report::Round(2.5), 2);
  EXPECT_EQ(report::Round(3.5), 4);
  EXPECT_EQ(report::TruncHalfUp(2.5), 3);
  EXPECT_EQ(report::MarginToPixels(96, 20), 77);       // divisor 25
  EXPECT_EQ(report::MMToPixels(96, 20), 76);           // divisor 25.4
  EXPECT_EQ(report::PointsToHeight(10.5, 96), -14);    // 14.0
  EXPECT_EQ(report::PointsToHeight(9.375, 96), -12);   // 12.5 → 12
  QString text;
  report::FormatDecimals(2, text, 3.14159);
  EXPECT_EQ(text, QStringLiteral("3.14"));
  // Zero decimals does not round to a whole number; the value keeps its own digits.
  report::FormatDecimals(0, text, 0.5);
  EXPECT_EQ(text, QStringLiteral("0.5"));
  // Trailing zeros count, so "1.250" has three decimals.
  EXPECT_EQ(report::DecimalCount(QStringLiteral("1.250")), 3);
  EXPECT_EQ(report::DecimalCount(QStringLiteral("12")), 0);
}

}  // namespace
