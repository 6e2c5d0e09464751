// The PDF half: documents drawn through the exports and checked in the written file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PdfProbe.h"
#include "platform/rtl/Gbk.h"
#include "sheetpress/FontLookup.h"
#include "sheetpress/PdfWriter.h"
#include "sheetpress/Sheetpress.h"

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

}  // namespace
}  // namespace sheetpress::test
