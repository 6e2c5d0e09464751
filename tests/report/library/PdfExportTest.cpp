// The PDF export window: pages, bookmarks, text and fonts of the document it writes.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>

#include "platform/widgets/Dialogs.h"
#include "report/library/PdfForm.h"
#include "tests/report/library/RunFixture.h"
#include "tests/sheetpress/PdfProbe.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using reporttest::RunFixture;
using sheetpress::test::PdfProbe;

// Looks for the title as UTF-16 hex in the raw bytes of the file, in the case Utf16Hex gives and
// in lower case. The search covers the whole file, so a match shows that the title was written,
// not where.
bool HasOutline(const PdfProbe& pdf, const QString& title) {
  const QByteArray hex = PdfProbe::Utf16Hex(title);
  return pdf.Raw().contains(hex) || pdf.Raw().contains(hex.toLower());
}

class PdfExport : public RunFixture {};

TEST_F(PdfExport, TwoTemplatesGiveTheirPagesBookmarksTextAndEmbeddedFonts) {
  const QString out = dir.filePath(QStringLiteral("报表.pdf"));
  driver.files << out;
  // The first with the engine's own numbering, the second numbered by the caller from 7.
  reportlist::Reset({Template(QStringLiteral("进度款支付表"), -1, -1), Template(QString(), 7, 20)});
  // Must come after Reset, which clears onCall. Rows(n) is (n - 1) * perPage + 1, one row more
  // than n - 1 full pages hold, so the two builds give 3 and 2 pages.
  RowsPerCall({Rows(3), Rows(2)});
  QStringList countersAtCall;
  // A copy is kept because onCall is replaced below. The new hook calls this copy, as calling
  // onCall from inside itself would never end.
  const auto rows = reportlist::onCall;
  TPdfFrm form;
  ASSERT_TRUE(form.FileSuccess);
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReport);
  reportlist::onCall = [&] {
    countersAtCall << form.Label2->text();
    rows();
  };
  widgets::Dialogs::ShowModal(form);
  EXPECT_EQ(form.RepCount, 2);
  // Two templates give three entries, since the callback is asked once more and finds the queue
  // empty.
  EXPECT_EQ(countersAtCall, (QStringList{"已生成数量：0页", "已生成数量：0页", "已生成数量：0页"}))
      << "the counter starts again for each template";
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('\n').toStdString();
  form.done(QDialog::Accepted);  // the document is finished when the window ends

  const PdfProbe pdf(out);
  EXPECT_EQ(pdf.PageCount(), 5);
  // The empty title of the second template becomes 表2, after its place in the list. The first
  // template's pages count 1 to 3, and the second's two pages count 7 and 8 from its start number.
  for (const QString& title : {QStringLiteral("进度款支付表"), QStringLiteral("表2"), QStringLiteral("第1页"),
                               QStringLiteral("第2页"), QStringLiteral("第3页"), QStringLiteral("第7页"),
                               QStringLiteral("第8页")})
    EXPECT_TRUE(HasOutline(pdf, title)) << title.toStdString();
  // A fourth page number would mean that the second template went on from the first one's count
  // instead of starting at 7.
  EXPECT_FALSE(HasOutline(pdf, QStringLiteral("第4页")));

  const QString text = PdfText(out);
  for (const QString& cell : {QStringLiteral("结算汇总表"), QStringLiteral("名称"), QStringLiteral("材料1")})
    EXPECT_TRUE(text.contains(cell)) << cell.toStdString();
  QProcess fonts;
  fonts.start(QStringLiteral("pdffonts"), {out});
  fonts.waitForFinished(60000);
  // pdffonts prints two heading lines before the fonts, and mid(2) drops them.
  const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
  // Without this check the loop below would pass on an empty list, for example when pdffonts could
  // not be started.
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    // name, type, encoding, then "emb sub uni object ID"
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 7) << line.toStdString();
    // Columns are counted from the end because a type such as "CID TrueType" holds a space and
    // shifts those after it. The last five are emb, sub, uni and the two numbers of the object ID,
    // so emb is at size - 5 and uni at size - 3.
    EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "embedded: " << line.toStdString();
    EXPECT_EQ(columns[columns.size() - 3], QStringLiteral("yes")) << "Unicode map: " << line.toStdString();
  }
}

// The chosen file exists and the disk fills while the new document is written: the failure is
// said and the file that was there stays as it was, with nothing of the new one beside it.
TEST_F(PdfExport, ADocumentThatCannotBeWrittenKeepsTheOlderFile) {
  const QString out = dir.filePath(QStringLiteral("out.pdf"));
  QFile older(out);
  ASSERT_TRUE(older.open(QIODevice::WriteOnly));
  older.write("older document");
  older.close();
  driver.files << out;
  reportlist::Reset({Template(QStringLiteral("表"))});
  RowsPerCall({Rows(3)});
  {
    // The limit is declared before the form, so the form is destroyed while the limit still holds.
    // The block then ends the limit before the second export needs room.
    const testsupport::FileSizeLimit fullDisk(2048);
    TPdfFrm form;
    ASSERT_TRUE(form.FileSuccess) << "Yes to the question";
    UseBuiltCallbacks(form);
    form.List = TReportList(&reportlist::NewReport);
    widgets::Dialogs::ShowModal(form);
    form.done(QDialog::Accepted);
  }
  EXPECT_TRUE(Library().Failed()) << "the export answers −1";
  EXPECT_EQ(driver.messages.last(), QStringLiteral("保存文件%1失败。").arg(out));
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  EXPECT_EQ(older.readAll(), QByteArray("older document"));
  // The stars on both sides and the Hidden filter also catch a temporary file named after the
  // document with a prefix, a suffix or a leading dot.
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*out.pdf*")}, QDir::Files | QDir::Hidden), QStringList{"out.pdf"});

  // With room on the disk the new document takes its place.
  driver.files << out;
  reportlist::Reset({Template(QStringLiteral("表"))});
  RowsPerCall({Rows(3)});
  // Begins a new library call, so that Failed() below speaks of this export and not of the one
  // that failed above.
  Library().BeginCall();
  {
    TPdfFrm form;
    UseBuiltCallbacks(form);
    form.List = TReportList(&reportlist::NewReport);
    widgets::Dialogs::ShowModal(form);
    form.done(QDialog::Accepted);
  }
  EXPECT_FALSE(Library().Failed());
  EXPECT_EQ(PdfProbe(out).PageCount(), 3);
}

TEST_F(PdfExport, NoDocumentMeansNoRun) {
  driver.files << dir.filePath(QStringLiteral("不存在的文件夹/报表.pdf"));
  reportlist::Reset({Template(QStringLiteral("表"))});
  TPdfFrm form;
  // The constructor already asks for the file and opens it, so the result is known before a list
  // is set or the window is shown.
  EXPECT_FALSE(form.FileSuccess);
  EXPECT_EQ(form.PdfDocument, nullptr);
  EXPECT_EQ(driver.messages, QStringList{"文件操作失败"});
  EXPECT_TRUE(reportlist::calls.isEmpty());
}

TEST_F(PdfExport, CancelledFileDialogAndNothingToSave) {
  {
    TPdfFrm form;
    // No name was put into driver.files, and the driver answers the save dialog as cancelled.
    EXPECT_FALSE(form.FileSuccess) << "the save dialog was cancelled";
  }
  driver.files << dir.filePath(QStringLiteral("空.pdf"));
  // With an empty queue the first call already gives no file name, so the run ends without a
  // single template.
  reportlist::Reset({});
  TPdfFrm form;
  UseBuiltCallbacks(form);
  form.List = TReportList(&reportlist::NewReport);
  widgets::Dialogs::ShowModal(form);
  EXPECT_EQ(driver.messages, QStringList{"没有需要保存的报表，操作终止！"});
}

}  // namespace
