// The installed reports of the progress-payment, settlement and measurement pages run end to end
// on the fixture project: every one previewed in the main program's preview, then all of a page
// in one workbook and one PDF document.
#include "app/shell/uStartUp.h"
#include "platform/xls/Reader.h"
#include "report/windows/PreviewForm.h"
#include "tests/app/reports/ReportDataFixture.h"
#include "tests/app/reports/ReportOutputs.h"
#include "tests/report/library/Driver.h"

#include <QAbstractButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

namespace {

using reportstest::NotePreview;
using reportstest::PdfText;
using reportstest::ReportDataTest;
using reportstest::Tool;

// Shared state runs through the driver: its handler for TPreviewFrm lets NotePreview add to
// previewed while ReportDoPrint runs, and the tests then read that list through Titles and
// Preview. Nothing empties the list between runs, so a test with a second run clears it first.
class ModulesEndToEnd : public ReportDataTest {
 protected:
  // Taken when the fixture object is built, before SetUp points the global ReportLibraryPath at
  // the staged library, so TearDown can put the old path back for later tests in the same process.
  QString savedLibrary = ReportLibraryPath;
  reporttest::Driver driver;
  QStringList previewed;   // "title:texts of the cells" of each preview
  // Indexed by module number minus one, as UnitTree and MaterialTree are: page 1 is installed[0].
  QStringList installed[3];  // the template names of each page

  void SetUp() override {
    ReportDataTest::SetUp();
    SeedProgress();
    SeedSettlement();
    SeedMeasurement();
    const char* modules[] = {"进度支付", "竣工结算", "计量管理"};
    for (int m = 0; m < 3; ++m) {
      const QString name = QString::fromUtf8(modules[m]);
      const QString from = QStringLiteral(QV_STAGE_DIR "/NREP/") + name + QStringLiteral("/标准报表");
      const QString to = Module(name) + QStringLiteral("/标准报表");
      QDir().mkpath(to);
      for (const QString& file : QDir(from).entryList({QStringLiteral("*.rpt")})) {
        // QFile::copy does not overwrite an existing target, and the name is noted whatever it
        // returns. A template that did not arrive therefore shows up as a title missing from the
        // comparison with Titles.
        QFile::copy(from + u'/' + file, to + u'/' + file);
        installed[m] << QFileInfo(file).completeBaseName();
      }
    }
    ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so");
    MakeCentre();
    InitSelectionPanels();
    // The groups are loaded after the copying above, so the templates are already in their
    // folders.
    for (int m = 1; m <= 3; ++m) centre->LoadReportGroup(m, QStringLiteral("标准报表"));
    driver.windows[QStringLiteral("TPreviewFrm")] = [this](QDialog& dialog) {
      NotePreview(static_cast<TPreviewFrm&>(dialog), previewed);
    };
  }
  void TearDown() override {
    ReportLibraryPath = savedLibrary;
    ReportDataTest::TearDown();
  }
  void TickAllReports(int module) {
    // ReportDoPrint gets no module number, so the page to run has to be set on the centre
    // beforehand.
    centre->CurrentModule = module;
    centre->SetAllChecks(module, 1);
  }
  // The titles previewed, each once.
  QStringList Titles() const {
    // The title is the part before the first ASCII colon, so "A:x" gives "A". Duplicates go
    // because a report may be previewed more than once, and sorting makes the comparison
    // independent of the run order; callers sort their expected list too.
    QStringList titles;
    for (const QString& p : previewed) titles << p.section(u':', 0, 0);
    titles.removeDuplicates();
    titles.sort();
    return titles;
  }
  QString Preview(const QString& title) const {
    // The first match wins, so an older preview of the same title hides a newer one. With no match
    // the result is empty: a check that a text is absent then passes by itself and needs a check
    // for a present text beside it.
    for (const QString& p : previewed)
      if (p.section(u':', 0, 0) == title) return p;
    return {};
  }
  // The page's reports in one workbook and one PDF: the PDF's text without blanks.
  QString Export(const QString& name, QStringList& sheets) {
    // The export window is modal, so the click that closes it has to be registered before the run
    // starts.
    driver.windows[QStringLiteral("TExportToExcelFrm")] = [](QDialog& dialog) {
      auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("Button2"));
      if (button) button->click();
    };
    const QString xls = dir.filePath(name + QStringLiteral(".xls"));
    // The run is given no file name, so the driver must hold the path before ReportDoPrint is
    // called. Kind 3 writes the workbook and kind 4 the PDF.
    driver.files << xls;
    ReportDoPrint(host, 3, true);
    EXPECT_TRUE(QFile::exists(xls)) << driver.messages.join(u'\n').toStdString();
    // Without a file the caller's list stays empty, and its sheet count check fails instead of the
    // reader being run on nothing.
    if (QFile::exists(xls)) sheets = xls::ReadWorkbook(xls).SheetNames();
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    driver.files << pdf;
    ReportDoPrint(host, 4, true);
    EXPECT_TRUE(QFile::exists(pdf)) << driver.messages.join(u'\n').toStdString();
    // pdffonts prints a heading and a line of dashes first; after mid(2) each line is one font.
    const QStringList fonts = Tool(QStringLiteral("pdffonts"), {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_FALSE(fonts.isEmpty());
    // The pattern matches the columns emb, sub, uni and the start of the object ID. Only emb must
    // be "yes", so each font has to be embedded, while subsetting and a Unicode map may be either.
    for (const QString& line : fonts)
      EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+")))) << line.toStdString();
    return PdfText(pdf);
  }
};

TEST_F(ModulesEndToEnd, ProgressPayment) {
  ChooseProgress(1);
  TickAllReports(1);
  TickNode(centre->UnitTree[0], QStringLiteral("prj"));
  TickNode(centre->MaterialTree[0], QStringLiteral("m1"));
  ReportDoPrint(host, 1, true);
  // Each installed template must have been previewed, so a template added to the stage is covered
  // without a change here.
  QStringList expected = installed[0];
  expected.sort();
  EXPECT_EQ(Titles(), expected) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(Preview(QStringLiteral("合同内分部分项")).contains(QStringLiteral("u1项目1")));
  EXPECT_TRUE(Preview(QStringLiteral("进度款支付证书")).contains(QStringLiteral("A、本期产值应付表")));
  EXPECT_TRUE(Preview(QStringLiteral("进度款支付证书封面")).contains(QStringLiteral("按合同约定应付款")));
  EXPECT_TRUE(Preview(QStringLiteral("措施项目汇总")).contains(QStringLiteral("一、项目措施费")));
  // The notes print their text, not the rich text they are stored as.
  for (const auto& [report, note] : {std::pair{"工程说明", "编制说明正文"}, std::pair{"形象进度", "形象进度说明"}}) {
    // "rtf1" belongs to the opening control word of RTF. The note's own text is checked first,
    // since an empty preview would also lack "rtf1".
    const QString shown = Preview(QString::fromUtf8(report));
    EXPECT_TRUE(shown.contains(QString::fromUtf8(note))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("rtf1"))) << shown.toStdString();
  }
  QStringList sheets;
  const QString text = Export(QStringLiteral("进度支付"), sheets);
  // Compared with the number of previews, not of distinct titles: a report previewed twice counts
  // for two sheets.
  EXPECT_EQ(sheets.size(), previewed.size());
  EXPECT_TRUE(text.contains(QStringLiteral("本期产值应付表"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("u1项目1")));
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(u'\n').toStdString();
}

TEST_F(ModulesEndToEnd, Settlement) {
  ChooseContract(2, 0);
  TickAllReports(2);
  TickNode(centre->UnitTree[1], QStringLiteral("j-prj"));
  TickNode(centre->MaterialTree[1], QStringLiteral("jm1"));
  ReportDoPrint(host, 1, true);
  QStringList expected = installed[1];
  expected.sort();
  EXPECT_EQ(Titles(), expected) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(Preview(QStringLiteral("结算清单分部分项")).contains(QStringLiteral("结算1-1")));
  EXPECT_TRUE(Preview(QStringLiteral("编制说明")).contains(QStringLiteral("结算说明")));
  EXPECT_FALSE(Preview(QStringLiteral("编制说明")).contains(QStringLiteral("rtf1")));
  QStringList sheets;
  const QString text = Export(QStringLiteral("竣工结算"), sheets);
  EXPECT_EQ(sheets.size(), previewed.size());
  EXPECT_TRUE(text.contains(QStringLiteral("结算1-1"))) << text.toStdString();
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(u'\n').toStdString();
}

TEST_F(ModulesEndToEnd, MeasurementWithAndWithoutStages) {
  ChooseContract(3, 0);
  ChooseMeasurementClass(0);
  TickAllReports(3);
  TickNode(centre->UnitTree[2], QStringLiteral("u-a"));
  ReportDoPrint(host, 1, true);
  // With no stage ticked, only names without an underscore are expected; the others are the
  // variants for a number of stages.
  QStringList families;
  for (const QString& name : installed[2])
    if (!name.contains(u'_')) families << name;
  families.sort();
  EXPECT_EQ(Titles(), families) << driver.messages.join(u'\n').toStdString();
  EXPECT_TRUE(Preview(QStringLiteral("分部分项工程量计量表")).contains(QStringLiteral("土方工程")));
  EXPECT_FALSE(Preview(QStringLiteral("分部分项工程量计量表")).contains(QStringLiteral("脚手架")));

  // Two stages: each family's variant of two stages, with the stage names as column heads.
  for (const char* stage : {"s1", "s3"}) {
    // ToggleStageCheck gets only the list and acts on its current row, so Locate must succeed
    // first. Ticking s1 and s3 asks for the "_2阶段" variants: the number of ticks counts, not the
    // highest stage.
    ASSERT_TRUE(centre->StageList.Locate(QStringLiteral("GUIDA"), QString::fromLatin1(stage)));
    ToggleStageCheck(centre->StageList);
  }
  // Otherwise the titles of the run without stages would be mixed into the comparison.
  previewed.clear();
  ReportDoPrint(host, 1, true);
  QStringList variants;
  // The list needs no second sort: the names are sorted already, and "_" comes before Chinese
  // characters, so a name that begins another one stays ahead of it.
  for (const QString& name : families) variants << name + QStringLiteral("_2阶段");
  EXPECT_EQ(Titles(), variants) << driver.messages.join(u'\n').toStdString();
  const QString staged = Preview(QStringLiteral("综合工程量计量表_2阶段"));
  EXPECT_TRUE(staged.contains(QStringLiteral("计量阶段"))) << staged.toStdString();
  EXPECT_TRUE(staged.contains(QStringLiteral("第3阶段")));
  QStringList sheets;
  const QString text = Export(QStringLiteral("计量管理"), sheets);
  // A fixed number, unlike in the other two tests: it has to follow when the installed templates
  // give another number of sheets for two stages.
  EXPECT_EQ(sheets.size(), 4);
  EXPECT_TRUE(text.contains(QStringLiteral("第3阶段"))) << text.toStdString();
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(u'\n').toStdString();
}

// A report of the focused node previewed after a full run and a change of its rows shows the rows
// as they are now, on every page whose full run keeps whole-scope queries.
TEST_F(ModulesEndToEnd, ASingleReportAfterAFullRunShowsTheRowsAsTheyAreNow) {
  struct Case {
    int module;
    const char* report;
    const char* before;
    const char* change;
    const char* after;
  };
  // The texts before and after must differ, and each change must hit a row under the unit ticked
  // for that page, or the second preview could not tell old rows from new.
  const Case cases[] = {
      {1, "合同内分部分项", "u1项目1", "Update \"%1\" Set Name='改过的清单' Where GUIDA='u1-f1'", "改过的清单"},
      {2, "结算清单分部分项", "结算1-1", "Update FinishWork_JSFBFX Set Name='改过的结算' Where GUIDA='js11'", "改过的结算"},
      {3, "分部分项工程量计量表", "土方工程", "Update MeterageA Set Name='改过的计量' Where GUIDA='a1'", "改过的计量"},
  };
  ChooseProgress(1);
  ChooseContract(2, 0);
  ChooseContract(3, 0);
  ChooseMeasurementClass(0);
  const char* units[] = {"u1", "j-u1", "u-a"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const QString report = QString::fromUtf8(c.report);
    centre->CurrentModule = c.module;
    // Clears all ticks on the page so that the run below covers just the one report ticked next.
    centre->SetAllChecks(c.module, 0);
    Tick(c.module, report);
    db::Query& tree = centre->UnitTree[c.module - 1];
    TickNode(tree, QString::fromLatin1(units[c.module - 1]));
    previewed.clear();
    ReportDoPrint(host, 1, true);
    ASSERT_TRUE(Preview(report).contains(QString::fromUtf8(c.before))) << driver.messages.join(u'\n').toStdString();
    const QString change = QString::fromUtf8(c.change);
    // Only the first case names its table through %1, which bills fills; QString::arg warns when
    // the text has no place marker.
    Exec(change.contains(QStringLiteral("%1")) ? change.arg(bills) : change);
    // The second run passes false and so goes by focus, not ticks: the report row is focused, made
    // the current report, and then the unit node is focused.
    Focus(c.module, report);
    SelectCurrentReport(centre->ReportList(c.module));
    FocusNode(tree, QString::fromLatin1(units[c.module - 1]));
    // Preview returns the first match, which would still be the text from before the change.
    previewed.clear();
    ReportDoPrint(host, 1, false);
    const QString shown = Preview(report);
    EXPECT_TRUE(shown.contains(QString::fromUtf8(c.after))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8(c.before))) << shown.toStdString();
  }
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(u'\n').toStdString();
}

}  // namespace
