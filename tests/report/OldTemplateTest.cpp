// Old templates (versions 1 to 7) assembled from the old format's tables, independent of the
// writer: read field by field, converted in place to the current format, and still read for a
// preview when their file cannot be replaced.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

#include "platform/paint/LogFont.h"
#include "platform/rtl/Gbk.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "tests/report/OldTemplate.h"

namespace {

// Writes hand-assembled old templates to a temporary folder, loads them through TReportControl and
// checks the fields, the file left on disk and the messages shown. A load normally replaces the
// old file with the current format, so tests that need the old bytes again write them anew or
// block the replacement. Message boxes are answered by a hook that has to exist before the load.
// Further tests cover previews, builds and sample pages made from such files, and damaged files,
// which must stay as they are.
QByteArray Png() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data();
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty, which fails any comparison with the template's
  // bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A fatal check needs a function returning void, and it leaves only this helper, not the calling
  // test.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Answers each dialog with OK while it lives, so that no modal box stops the test, and keeps the
// requests for checking.
struct Boxes {
  widgets::DialogHook hook;
  Boxes() {
    hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  }
};

TEST(OldTemplate, EachVersionReadsFieldByFieldAndIsRewrittenAsVersion8) {
  struct Case {
    int version;
    bool besidesLine;
    QString emptyViewValue;
    int fbfxPrint;
    bool rowInPage;
    bool lastViewTotalLine;
    bool picture;
  };
  // Fields an old version lacks keep the control's defaults.
  const Case cases[] = {
      {1, false, QString(), 1, false, true, false},
      {5, true, QStringLiteral("@/"), 3, true, true, false},
      {6, true, QStringLiteral("@/"), 3, true, false, false},
      {7, true, QStringLiteral("@/"), 3, true, false, true},
  };
  const QByteArray png = Png();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Boxes boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.rpt"));
    // The picture is passed for each version, but OldFile writes it from version 7 on only.
    WriteAll(path, report::test::OldFile(c.version).Template(png));
    EXPECT_EQ(report::ReadTemplateVersion(path), c.version);

    TReportControl control;
    ASSERT_TRUE(control.LoadFromFile(path));
    EXPECT_TRUE(boxes.hook.Requests().empty());
    EXPECT_EQ(control.FDataSource, QStringLiteral("清单"));
    EXPECT_EQ(control.FReportStyle, 2);
    EXPECT_EQ(control.FProgramIndex, 5);
    EXPECT_EQ(paint::FaceName(control.FDefaultFont), QStringLiteral("宋体"));
    EXPECT_EQ(control.FDefaultFont.lfWeight, 700);
    EXPECT_EQ(control.FBesidesLine, c.besidesLine);
    EXPECT_EQ(control.FEmptyViewValue, c.emptyViewValue);
    EXPECT_EQ(control.FFbfxPrint, c.fbfxPrint);
    EXPECT_EQ(control.FRowInPage, c.rowInPage);
    EXPECT_EQ(control.FLastViewTotalLine, c.lastViewTotalLine);
    EXPECT_EQ(control.FReportScale, 100);
    // 20 mm × 96 / 25 is 76.8, rounded to 77; the gutter adds 30.
    EXPECT_EQ(control.FLeftMargin, 77 + 30);  // from millimetres with 25, and the editing gutter

    ASSERT_EQ(control.FLineList.size(), 3);
    TReportCell* cell = control.FLineList[0]->FCells[0];
    EXPECT_EQ(cell->FCellText, QStringLiteral("名称"));
    EXPECT_EQ(control.FLineList[0]->FCells[1]->FCellText, QStringLiteral("金额"));
    EXPECT_EQ(paint::FaceName(cell->FLogFont), QStringLiteral("宋体"));
    EXPECT_EQ(cell->FLogFont.lfHeight, -16);
    EXPECT_EQ(cell->FFontSize, 12);         // round(16 / 96 × 72)
    EXPECT_EQ(cell->FTopLineWidth, 2);      // pixels as stored
    EXPECT_EQ(cell->FTopLineWidthEx, 0.53);  // 2 / 96 × 25.4 with two decimals
    EXPECT_EQ(cell->FTextColor, 0x00808080u);
    EXPECT_EQ(cell->FCellLeft, 77 + 30);
    // The merge is restored in both directions, as a list in the owner and as a pointer in the
    // owned cell.
    EXPECT_EQ(cell->FCellsList, QList<TReportCell*>{control.FLineList[1]->FCells[0]});
    EXPECT_EQ(control.FLineList[1]->FCells[0]->FOwnerCell, cell);
    EXPECT_EQ(cell->FBackImage.FBuffer, c.picture ? png : QByteArray());

    // Rewritten in place and read back: the current format, with the old templates' parameters.
    EXPECT_EQ(report::ReadTemplateVersion(path), 8);
    EXPECT_EQ(control.FVersion, 8);
    EXPECT_EQ(control.FFileName, path);
    ASSERT_EQ(control.FParamKeyValList.size(), 3);
    EXPECT_TRUE(control.FParamKeyValList[2].contains(QStringLiteral("\"ParamName\":\"打印范围\"")));
    // The file on disk already holds the converted template, so there is nothing left to save.
    EXPECT_FALSE(control.FModified);

    // The converted file is what the old one said, and the old reader now refuses it.
    TReportControl current;
    ASSERT_TRUE(current.LoadFromFileXE(path, 1, 0));
    EXPECT_EQ(current.FLineList[0]->FCells[0]->FTopLineWidthEx, 0.53);
    EXPECT_EQ(current.FLineList[0]->FCells[0]->FFontSize, 12);
    TReportControl old;
    EXPECT_FALSE(old.LoadFromFile(path));
    // Guards back() below, which must not be called on an empty list.
    ASSERT_FALSE(boxes.hook.Requests().empty());
    EXPECT_EQ(boxes.hook.Requests().back().text, QStringLiteral("不能识别的文件，操作终止！"));
  }
}

// The file system refuses anything past a few bytes while the template is read, as a folder
// without the right to write would (the superuser ignores permissions, so they cannot show it).
class RefusedWrites {
 public:
  RefusedWrites() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error instead, so this has to come before the limit is
    // lowered.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise it again
    // without special rights. The limit holds for every file the process writes, so an object of
    // this class should live only as long as the load it is meant for.
    limit.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~RefusedWrites() {
    // The limit goes back first, so that the signal's old handling returns only when writes are
    // allowed again.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(OldTemplate, AFileThatCannotBeReplacedStillPreviewsFromMemory) {
  for (int version : {5, 6}) {
    SCOPED_TRACE(version);
    Boxes boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.rpt"));
    const QByteArray original = report::test::OldFile(version).Template(Png());
    WriteAll(path, original);

    TReportControl preview;
    preview.FDesignStatus = false;
    // Declared outside the block so that the result is checked after the limit has been lifted.
    bool read = false;
    {
      RefusedWrites refused;
      read = preview.LoadFromFile(path);
    }
    ASSERT_TRUE(read);
    EXPECT_TRUE(boxes.hook.Requests().empty()) << "the failed rewrite is logged, not shown";
    EXPECT_EQ(ReadAll(path), original);
    // The version stays the old one, because the conversion did not reach the file.
    EXPECT_EQ(preview.FVersion, version);
    // Read for a preview, the lines are sorted by style into the template lists: two details and
    // one total, and none for editing.
    EXPECT_TRUE(preview.FLineList.isEmpty());
    ASSERT_EQ(preview.FDetailLines.size(), 2);
    ASSERT_EQ(preview.FTotalLines.size(), 1);
    EXPECT_EQ(preview.FTotalLines[0]->FCells[0]->FCellText, QStringLiteral("@/"));
    // A preview has no editing gutter, so the stored 77 stays without the 30 added in the
    // designer.
    EXPECT_EQ(preview.FDetailLines[0]->FCells[0]->FCellLeft, 77);

    TReportControl editor;
    {
      RefusedWrites refused;
      ASSERT_TRUE(editor.LoadFromFile(path));
    }
    // Version 5 leaves the designer's template marked as changed, version 6 does not.
    EXPECT_EQ(editor.FModified, version < 6) << "the designer is to save an older template";

    // A build of it reads it the same way and does not ask the current reader for it.
    TReportControl built;
    built.FPreviewStatus = true;
    built.FDesignStatus = false;
    // Starts as true so that a finish callback that never comes fails the check below.
    bool finishedTerminated = true;
    built.OnBuildFinish = [&](TReportControl*, bool terminated) { finishedTerminated = terminated; };
    // One record: its program index says the template has data.
    built.SetBeforePrint([](TLineStyle style, QStringList&, TPrintParameters& parameter, QList<TReportLine*>&,
                            QList<TCombineRequest>&, QList<TCellFormat>&) {
      // Finishing with the first detail batch keeps the build to one record, and so to one page.
      if (style == lsDetail) parameter |= ppFinish;
    });
    {
      RefusedWrites refused;
      built.Prepare(path, QStringLiteral("旧表"), false, QString(), 1, 1, false, false, 0);
    }
    QElapsedTimer timer;
    timer.start();
    while (built.FPrepareing && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The streamed text is evaluated only when the check fails, that is when there is a request
    // for back() to return.
    EXPECT_TRUE(boxes.hook.Requests().empty()) << boxes.hook.Requests().back().text.toStdString();
    EXPECT_FALSE(finishedTerminated);
    EXPECT_EQ(built.GetPageCount(), 1);
    EXPECT_EQ(ReadAll(path), original);
  }
}

// The sample views of a template read before do not travel into an old one's conversion.
TEST(OldTemplate, AnOldFileGetsNoSampleViewsOfAnother) {
  Boxes boxes;
  QTemporaryDir dir;
  TReportControl editor;
  editor.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
  // The literal is split because the letters a to f would otherwise be read as part of the hex
  // escape before them. The length is given because the bytes contain zeros.
  editor.FMSSampleView = QByteArray("\x01\x00\x00\x00" "abcdefgh", 12);
  editor.SaveToFile(dir.filePath(QStringLiteral("views.rpt")), false);
  TReportControl control;
  ASSERT_TRUE(control.LoadFromFileXE(dir.filePath(QStringLiteral("views.rpt")), 1, 0));
  ASSERT_EQ(control.FMSSampleView.size(), 12);
  const QString path = dir.filePath(QStringLiteral("old.rpt"));
  WriteAll(path, report::test::OldFile(6).Template({}));
  ASSERT_TRUE(control.LoadFromFile(path));
  // The eight letters of the earlier template are gone; four zero bytes remain.
  EXPECT_EQ(control.FMSSampleView, QByteArray(4, '\0'));
  // The rewritten file ends with the length 4, low byte first, and then those four zero bytes.
  EXPECT_TRUE(ReadAll(path).endsWith(QByteArray("\x04\x00\x00\x00\x00\x00\x00\x00", 8)));
}

TEST(OldTemplate, ARewriteTakesTheTemplateAsReadNotAsPreparedForAPreview) {
  Boxes boxes;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.rpt"));
  WriteAll(path, report::test::OldFile(6).Template({}));
  TReportControl preview;
  preview.FDesignStatus = false;
  // This load also rewrites the file, and it is the rewritten file that the editor reads next.
  ASSERT_TRUE(preview.LoadFromFile(path));
  TReportControl editor;
  ASSERT_TRUE(editor.LoadFromFileXE(path, 1, 0));
  ASSERT_EQ(editor.FLineList.size(), 3);
  EXPECT_EQ(editor.FLineList[2]->FCells[0]->FCellText, QString()) << "the preview's empty-value text stays out";
  EXPECT_EQ(editor.FLineList[0]->FCells[0]->FCellLeft, 77 + 30) << "written without a gutter, read with it";
}

TEST(OldTemplate, DamagedOldFilesAreRefused) {
  Boxes boxes;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.rpt"));
  const QByteArray good = report::test::OldFile(7).Template(Png());
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  QByteArray version8 = good;
  // Offset 8 is the low byte of the version, right after the 8 bytes of the title.
  version8[8] = 8;
  QByteArray version0 = good;
  version0[8] = 0;
  QByteArray marker = good;
  // Offset 13 is the second of the two marker bytes.
  marker[13] = 0;
  const QString unknown = QStringLiteral("不能识别的文件，操作终止！");
  const QString unreadable = QStringLiteral("不能读取文件，操作终止！");
  // A wrong header gives the first message, a file that ends too early the second. 40 bytes end
  // inside the default font, which starts at offset 37. Leaving off the last 30 bytes cuts the
  // last cell's font name, as only 12 bytes of merge data follow it.
  const Case cases[] = {
      {"version 8", version8, unknown},
      {"version 0", version0, unknown},
      {"wrong marker", marker, unknown},
      {"truncated in the setup", good.left(40), unreadable},
      {"truncated in a cell", good.left(good.size() - 30), unreadable},
  };
  for (const Case& c : cases) {
    WriteAll(path, c.bytes);
    TReportControl control;
    EXPECT_FALSE(control.LoadFromFile(path)) << c.name;
    // The hook collects the requests of all cases, so the latest one belongs to this case.
    EXPECT_EQ(boxes.hook.Requests().back().text, c.message) << c.name;
    // The truncated files fail after part of them has been read, and none of their lines may stay
    // in the control.
    EXPECT_TRUE(control.FLineList.isEmpty()) << c.name;
    EXPECT_EQ(ReadAll(path), c.bytes) << c.name;
  }
}

}  // namespace

namespace {

TEST(OldTemplate, ASamplePageReadsAnOldTemplateWithTheOldReader) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.rpt"));
  WriteAll(path, report::test::OldFile(7).Template(Png()));
  Boxes boxes;
  TReportControl control;
  control.FPreviewStatus = true;
  control.FDesignStatus = false;
  control.ViewPrepare(path, 400, 600);
  EXPECT_TRUE(boxes.hook.Requests().empty()) << "nothing refused";
  // Checked without running the event loop, so the sample page has to be complete when ViewPrepare
  // returns.
  EXPECT_FALSE(control.FPrepareing);
  // The template has three lines, so more than four means that the page was filled with further
  // ones.
  ASSERT_GT(control.FLineList.size(), 4);
  for (const TReportLine* line : control.FLineList) EXPECT_TRUE(line->FIsEmptyLine);
  EXPECT_EQ(report::ReadTemplateVersion(path), 8) << "rewritten in the current format";
}

}  // namespace
