/*
 * Checks that a report template survives being written and read back, and that damaged files are
 * answered with the right message and state. Tests typically build a template in one control, save
 * it in the fixture's temporary directory and load it into a second control. The damage tests
 * patch or cut the saved bytes at offsets taken from the header or from a walk over the cell
 * records. Message boxes are answered by Boxes, whose record of requests is how errors are
 * observed. The screen resolution is shared by the whole program, so a test that changes it puts
 * it back afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/paint/Screen.h"
#include "platform/widgets/Dialogs.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "report/engine/ReportFile.h"
#include "report/engine/Units.h"

namespace {

// Answers every message box with OK and keeps what was shown.
struct Boxes {
  widgets::DialogHook hook;
  // The handler answers whatever is shown, so no queue of answers is needed. A test may replace it
  // midway, as the overwrite test does to answer No. Requests pile up over the object's life, so
  // tests compare the count before and after a step.
  Boxes() {
    hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  }
  // An empty string when nothing was shown, which lets failure messages call it at any time.
  QString Last() const { return hook.Requests().empty() ? QString() : hook.Requests().back().text; }
};

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A failed ASSERT leaves this helper and not the calling test, which carries on. The file is
  // closed on return, so the caller can load it at once.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

int32_t Int32At(const QByteArray& bytes, int at) {
  int32_t v = 0;
  std::memcpy(&v, bytes.constData() + at, 4);
  return v;
}

// The Put helpers overwrite bytes in place. The array keeps its length, so the offsets worked out
// for the undamaged file stay valid after a patch.
void PutInt32(QByteArray& bytes, int at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }
void PutInt64(QByteArray& bytes, int at, int64_t v) { std::memcpy(bytes.data() + at, &v, 8); }
void PutDouble(QByteArray& bytes, int at, double v) { std::memcpy(bytes.data() + at, &v, 8); }

// Where the merge fields of each cell record sit: the owner's line position; the owner's cell
// position follows, then the owned count and its pairs. Walked from the format's record widths.
std::vector<std::vector<int>> OwnerFieldOffsets(const QByteArray& bytes) {
  // Walks a file that was written sound: sizes and counts are followed without a range check, so
  // damage has to be applied after this call.
  const int block = Int32At(bytes, 18);
  const int lineCount = Int32At(bytes, block + 4);
  // The block begins with its size, the line count and one cell count per line. With three lines
  // the first line record starts 8 + 12 = 20 bytes into the block.
  int at = block + 8 + 4 * lineCount;
  std::vector<std::vector<int>> lines;
  for (int l = 0; l < lineCount; ++l) {
    at += 37;  // line record
    std::vector<int> cells;
    for (int c = 0; c < Int32At(bytes, block + 8 + 4 * l); ++c) {
      at += 148;  // fixed fields up to the picture size
      int64_t picture = 0;
      // The picture size is a 64-bit field, unlike the 32-bit counts around it.
      std::memcpy(&picture, bytes.constData() + at, 8);
      at += 8 + int(picture);
      // Two strings follow, each a length in UTF-16 units and then two bytes per unit. The length
      // is read at the position before the step, so an empty string moves on by 4 and one of 3
      // units by 10.
      for (int text = 0; text < 2; ++text) at += 4 + 2 * Int32At(bytes, at);
      at += 92 + 8;  // font and size
      // From this position the owner's line is at +0, the owner's cell at +4, the owned count at
      // +8 and the pairs from +12. A cell owning one other takes 12 + 8 = 20 bytes.
      cells.push_back(at);
      at += 12 + 8 * Int32At(bytes, at + 8);
    }
    lines.push_back(cells);
  }
  return lines;
}

// A template of one detail line with two cells and a page foot, fonts sized so that reading them
// back gives the same heights.
void MakeTemplate(TReportControl& control) {
  // The arguments used here are pairs of line count and cells per line: 2, 2 and 1, 1 give two
  // lines of two cells and a third of one cell. The tests rely on these three lines and their
  // indexes.
  control.NewTable(0, 0, 0, 0, 2, 2, 1, 1, 0, 0, 0, 0);
  for (TReportLine* line : control.FLineList)
    for (TReportCell* cell : line->FCells) cell->SetFontSize(12);
  // Quotes, a backslash and, in the next cell's value, a control character must pass through the
  // file unchanged.
  control.FLineList[0]->FCells[0]->SetCellText(QStringLiteral("名称 \"引号\" \\"));
  control.FLineList[0]->FCells[1]->SetCellValue(QStringLiteral("金额") + QChar(3) + QStringLiteral("1"));
  // Merges the first cell of the second line into the one above it. This is the one merge in the
  // template, and the damage tests aim at its two ends.
  control.FLineList[0]->FCells[0]->AddOwnedCell(control.FLineList[1]->FCells[0], nullptr, true);
  control.FDataSource = QStringLiteral("清单");
  control.FParamKeyValList << QStringLiteral(R"({"ParamName":"p","ParamValue":"v"})");
  // A font size leaves the lines' one-row heights as they were; the reader refreshes them, so a
  // template that is to read back byte for byte has them up to date.
  for (TReportLine* line : control.FLineList) line->CalcMinHeight();
  // Comes last because it lays out the lines again from the heights refreshed just before.
  control.UpdateLines();
}

class TemplateFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

// The file keeps border widths in millimetres only; a new cell's 0-mm borders must read back with
// the pixel they are laid out with, or every height shrinks on the second write.
TEST_F(TemplateFile, WriterReaderWriterIsByteIdentical) {
  Boxes boxes;
  TReportControl first;
  MakeTemplate(first);
  first.SaveToFile(Path("a.rpt"), false);
  // Saving reports its errors in a message box, so an empty record means the write went through.
  ASSERT_TRUE(boxes.hook.Requests().empty()) << boxes.Last().toStdString();
  EXPECT_FALSE(first.FModified);

  TReportControl second;
  ASSERT_TRUE(second.LoadFromFileXE(Path("a.rpt"), 1, 0)) << boxes.Last().toStdString();
  EXPECT_EQ(second.FVersion, 8);
  ASSERT_EQ(second.FLineList.size(), 3);
  // The merge is stored as line and cell positions and has to be turned back into pointers to the
  // reader's own cells, on both the owner's and the owned cell's side.
  EXPECT_EQ(second.FLineList[0]->FCells[0]->FCellsList,
            (QList<TReportCell*>{second.FLineList[1]->FCells[0]}));
  EXPECT_EQ(second.FLineList[1]->FCells[0]->FOwnerCell, second.FLineList[0]->FCells[0]);
  EXPECT_EQ(second.FDataSource, QStringLiteral("清单"));
  second.SaveToFile(Path("b.rpt"), false);
  // Comparing whole files also catches a field that the checks above do not name, since a value
  // lost or altered by the reader changes the second file.
  EXPECT_EQ(ReadAll(Path("a.rpt")), ReadAll(Path("b.rpt")));
}

// A new table's cells carry the default font but no size in points: they must read back with
// the font's height, scaled from the writer's screen like the rest of the stored geometry.
TEST_F(TemplateFile, CellsWithoutAFontSizeKeepTheirFontHeight) {
  Boxes boxes;
  TReportControl design;
  design.NewTable(1, 1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
  // Pins the case under test: the size in points is 0, so the height of the font is the one thing
  // that tells how large the text is.
  ASSERT_EQ(design.FLineList[1]->FCells[1]->FFontSize, 0);
  const int written = design.FDefaultFont.lfHeight;
  const int lineHeight = design.FLineList[1]->LineHeight();
  ASSERT_EQ(written, -13);
  const QString path = Path("nosize.rpt");
  design.SaveToFile(path, false);
  ASSERT_TRUE(QFile::exists(path));

  struct Case {
    int dpi;
    int height;
  };
  // Written at 96 dpi the height is -13. Read at 120 dpi it is scaled by 1.25 to -16.25 and kept
  // as -16.
  for (const Case c : {Case{96, -13}, Case{120, -16}}) {
    SCOPED_TRACE(c.dpi);
    paint::SetScreenPixelsPerInch(c.dpi);
    TReportControl read;
    read.FDesignStatus = true;
    const bool loaded = read.LoadFromFileXE(path, 1, 0);
    // Put back before the assertions, because a failing ASSERT leaves the test and later tests
    // would run at the wrong resolution.
    paint::SetScreenPixelsPerInch(96);
    ASSERT_TRUE(loaded) << boxes.Last().toStdString();
    ASSERT_EQ(read.FLineList.size(), 2);
    for (const TReportLine* line : read.FLineList)
      for (const TReportCell* cell : line->FCells) EXPECT_EQ(cell->FLogFont.lfHeight, c.height);
    // Pixel heights can be compared directly only when the file is read at the resolution it was
    // written at.
    if (c.dpi == 96) {
      EXPECT_EQ(read.FLineList[1]->LineHeight(), lineHeight);
    }
  }
}

TEST_F(TemplateFile, EmptyTemplateHasFourByteBlocksAndTheOldTemplateParameters) {
  Boxes boxes;
  TReportControl control;
  control.SaveToFile(Path("e.rpt"), false);
  const QByteArray bytes = ReadAll(Path("e.rpt"));
  ASSERT_GE(bytes.size(), 30);
  EXPECT_EQ(Int32At(bytes, 8), 8);
  // The header takes 30 bytes and the setup block follows it at once.
  EXPECT_EQ(Int32At(bytes, 14), 30);
  const int lines = Int32At(bytes, 18);
  // A block without lines holds its zero count alone, so its size is 4 and not 0.
  EXPECT_EQ(Int32At(bytes, lines), 4);
  EXPECT_EQ(Int32At(bytes, lines + 4), 0);
  const int views = Int32At(bytes, 26);
  // The sample views come last: a four-byte size and a four-byte count take the file to its end.
  EXPECT_EQ(views + 8, bytes.size());
  EXPECT_EQ(Int32At(bytes, views), 4);
  report::TemplateHeader header;
  ASSERT_TRUE(report::ReadTemplateHeader(bytes, header));
  ASSERT_EQ(header.params.size(), 3) << "a never-read template gets the three parameters of old templates";
  EXPECT_EQ(header.params[0],
            QStringLiteral(R"({"ParamName":"清单分页打印","ParamValue":"不分页","ParamRemark":"分部分项工程量清单计价表或计算表打印设置","ParamTypeIndex":"0","ParamList":"分页\r\n不分页","GroupIndex":"0"})"));
  EXPECT_EQ(report::ReadTemplateVersion(Path("e.rpt")), 8);
  control.SaveToFile(Path("e.rpt"), false);
  ASSERT_TRUE(report::ReadTemplateHeader(ReadAll(Path("e.rpt")), header));
  EXPECT_EQ(header.params.size(), 3) << "a second save adds them no second time";
  // The version fills bytes 8 to 11, so a file of 11 bytes lacks its last byte and is reported as
  // version 0.
  WriteAll(Path("short.rpt"), bytes.left(11));
  EXPECT_EQ(report::ReadTemplateVersion(Path("short.rpt")), 0);
}

TEST(FormatParams, ExactJsonTexts) {
  const QStringList params = report::FormatParams(false, true, true, false, true, true, QStringLiteral("@/"));
  ASSERT_EQ(params.size(), 8);
  // The type and group indexes are JSON numbers here, whereas the parameters added to a never-read
  // template carry them as strings. In these raw strings the \r\n is a written escape of four
  // characters, not a line break.
  EXPECT_EQ(params[0], QStringLiteral(R"({"ParamName":"格式设置","ParamValue":"","ParamRemark":"","ParamTypeIndex":5,"ParamList":"","GroupIndex":99})"));
  EXPECT_EQ(params[1], QStringLiteral(R"({"ParamName":"页眉输出","ParamValue":"所有页","ParamRemark":"","ParamTypeIndex":1,"ParamList":"只在首页\r\n所有页","GroupIndex":99})"));
  EXPECT_EQ(params[3], QStringLiteral(R"({"ParamName":"外框加粗","ParamValue":"是","ParamRemark":"","ParamTypeIndex":1,"ParamList":"是\r\n否","GroupIndex":99})"));
  EXPECT_EQ(params[7], QStringLiteral(R"({"ParamName":"合计空值","ParamValue":"@/","ParamRemark":"","ParamTypeIndex":2,"ParamList":"","GroupIndex":99})"));
}

TEST_F(TemplateFile, ASaveBeforeTheFirstEditKeepsTheSampleViews) {
  Boxes boxes;
  TReportControl control;
  MakeTemplate(control);
  // The literal is split so that the letters after \x00 are not taken as more hex digits, and the
  // length is given because the bytes contain zeros. The content is no real view, which shows that
  // the control carries the block as plain bytes.
  control.FMSSampleView = QByteArray("\x01\x00\x00\x00" "abcdefgh", 12);
  control.SaveToFile(Path("v.rpt"), false);
  TReportControl reader;
  ASSERT_TRUE(reader.LoadFromFileXE(Path("v.rpt"), 1, 0));
  EXPECT_FALSE(reader.FModified);
  reader.SaveToFile(Path("w.rpt"), false);
  // The expected tail is the size 12 followed by the 12 bytes, 16 in all.
  EXPECT_TRUE(ReadAll(Path("w.rpt")).endsWith(QByteArray("\x0C\x00\x00\x00\x01\x00\x00\x00" "abcdefgh", 16)));
}

TEST_F(TemplateFile, ASaveWritesTheTextBeingTypedAndLeavesTheEditorOpen) {
  Boxes boxes;
  TReportControl control;
  MakeTemplate(control);
  // The control has to be shown for the check that the editor is still open after the save to mean
  // something.
  control.show();
  TReportCell* cell = control.FLineList[2]->FCells[0];
  control.OpenInplaceEdit(cell);
  // The text exists in the editor alone at this point; the save has to move it into the cell
  // before the cell is written.
  control.FInplaceEdit->insertPlainText(QStringLiteral("合计金额"));
  control.SaveToFile(Path("typed.rpt"), false);
  EXPECT_EQ(cell->FCellText, QStringLiteral("合计金额"));
  EXPECT_FALSE(control.FInplaceEdit->isHidden());
  EXPECT_EQ(control.FEditCell, cell);
  TReportControl reader;
  ASSERT_TRUE(reader.LoadFromFileXE(Path("typed.rpt"), 1, 0)) << boxes.Last().toStdString();
  ASSERT_EQ(reader.FLineList.size(), 3);
  EXPECT_EQ(reader.FLineList[2]->FCells[0]->FCellText, QStringLiteral("合计金额"));
}

// The reader's load modes on a file with and without sample views, the editing gutter on each
// side of the file, and when the writer asks before it overwrites.
TEST_F(TemplateFile, LoadModesTheGutterAndTheOverwriteQuestion) {
  Boxes boxes;
  TReportControl design;
  MakeTemplate(design);
  const int left = design.FLineList[0]->FCells[1]->FCellLeft;
  design.SaveToFile(Path("m.rpt"), false);
  const QString missingView = QStringLiteral("打开文件错误（指定样图不存在）！");

  TReportControl params;
  // Mode 2 reads the parameters and leaves both the design list and the lists by style empty.
  ASSERT_TRUE(params.LoadFromFileXE(Path("m.rpt"), 2, 0));
  EXPECT_TRUE(params.FLineList.isEmpty());
  EXPECT_TRUE(params.FDetailLines.isEmpty());
  EXPECT_EQ(params.FParamKeyValList, design.FParamKeyValList);

  // The file has no sample views, so every number fails with the same message, including 0, which
  // is below the first valid number 1.
  for (const int view : {0, 1, 2}) {
    TReportControl control;
    control.FDesignStatus = false;
    EXPECT_FALSE(control.LoadFromFileXE(Path("m.rpt"), 3, view)) << view;
    EXPECT_EQ(boxes.Last(), missingView) << view;
  }

  struct Case {
    bool design;
    int left;  // the second cell's left once read
  };
  // The file was saved in the editing mode, where the cells stand 30 pixels further right to leave
  // room for the gutter. A reader outside that mode takes the 30 pixels off again.
  for (const Case c : {Case{true, left}, Case{false, left - 30}}) {
    TReportControl control;
    control.FDesignStatus = c.design;
    ASSERT_TRUE(control.LoadFromFileXE(Path("m.rpt"), 1, 0));
    // Outside the editing mode a line is found in the list of its style; in the editing mode all
    // lines are in FLineList.
    const TReportLine* line = c.design ? control.FLineList[0] : control.FDetailLines[0];
    EXPECT_EQ(line->FCells[1]->FCellLeft, c.left) << c.design;
  }

  // The failed loads above have already been recorded, so the saves are measured against this
  // count.
  const size_t asked = boxes.hook.Requests().size();
  EXPECT_TRUE(design.SaveToFile(Path("m.rpt"), false));
  EXPECT_TRUE(design.SaveToFile(Path("new.rpt"), true));
  EXPECT_EQ(boxes.hook.Requests().size(), asked) << "no question for an overwrite not asked about or a new file";
  boxes.hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::No); };
  const QByteArray before = ReadAll(Path("m.rpt"));
  // Changes what a save would write. Without it the file could be overwritten with the same bytes
  // and the comparison below would not notice.
  design.FDataSource = QStringLiteral("另一个");
  EXPECT_FALSE(design.SaveToFile(Path("m.rpt"), true));
  ASSERT_EQ(boxes.hook.Requests().size(), asked + 1);
  EXPECT_EQ(boxes.Last(), QStringLiteral("文件 \"") + Path("m.rpt") + QStringLiteral("\" 已存在。\r覆盖吗？"));
  EXPECT_EQ(ReadAll(Path("m.rpt")), before) << "a refused overwrite writes nothing";
  // The control keeps the name of its last successful save; the refused one must not replace it.
  EXPECT_EQ(design.FFileName, Path("new.rpt"));
}

TEST_F(TemplateFile, AFailedSaveIsShownAndKeepsTheEdits) {
  Boxes boxes;
  TReportControl control;
  MakeTemplate(control);
  ASSERT_TRUE(control.FModified);
  // The save does not create the missing folder. It fails with a message, and the modified flag
  // stays set so that the edits still count as unsaved.
  EXPECT_FALSE(control.SaveToFile(dir.filePath(QStringLiteral("missing/folder/x.rpt")), false));
  EXPECT_TRUE(control.FModified);
  EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("错误信息:"))) << boxes.Last().toStdString();
}

TEST_F(TemplateFile, TheParametersAreReadWithoutLoadingTheTemplate) {
  Boxes boxes;
  TReportControl control;
  MakeTemplate(control);
  control.FParamKeyValList << QStringLiteral(R"({"ParamName":"打印范围","ParamList":"a\r\nb"})");
  ASSERT_TRUE(control.SaveToFile(Path("p.rpt"), false));
  // The parameters come back as one text with a line feed between them. The \r\n inside the list
  // above is an escape in the JSON, so it does not split a parameter.
  EXPECT_EQ(report::ReadTemplateParams(Path("p.rpt")), control.FParamKeyValList.join(QLatin1Char('\n')));
  // A template read back as version 8 is written with the parameters it has.
  TReportControl read;
  ASSERT_TRUE(read.LoadFromFileXE(Path("p.rpt"), 1, 0));
  read.FParamKeyValList.clear();
  ASSERT_TRUE(read.SaveToFile(Path("none.rpt"), false));
  // A template without parameters and a spoilt file both give an empty string; the message box is
  // what tells them apart.
  EXPECT_EQ(report::ReadTemplateParams(Path("none.rpt")), QString());
  ASSERT_TRUE(boxes.hook.Requests().empty()) << "no message for a template without parameters";

  struct Case {
    const char* name;
    std::function<void(QByteArray&)> spoil;
    QString message;
  };
  const QString low = QStringLiteral("报表格式不正确，或版本格式太低！");
  const QString bad = QStringLiteral("报表格式不正确！");
  // A file too short for its version is answered like an old version, and damage in the parameters
  // block gets the other message. The block's offset is at 22 and its count follows its size,
  // hence the + 4. The last case leaves ten bytes of the block: size, count and two bytes more.
  const Case cases[] = {
      {"version 7", [](QByteArray& b) { PutInt32(b, 8, 7); }, low},
      {"short file", [](QByteArray& b) { b.truncate(10); }, low},
      {"negative offset", [](QByteArray& b) { PutInt32(b, 22, -4); }, bad},
      {"offset past the end", [](QByteArray& b) { PutInt32(b, 22, int32_t(b.size()) + 8); }, bad},
      {"count past the block", [](QByteArray& b) { PutInt32(b, Int32At(b, 22) + 4, 1000); }, bad},
      {"truncated block", [](QByteArray& b) { b.truncate(Int32At(b, 22) + 10); }, bad},
  };
  const QByteArray good = ReadAll(Path("p.rpt"));
  for (const Case& c : cases) {
    QByteArray bytes = good;
    c.spoil(bytes);
    WriteAll(Path("spoilt.rpt"), bytes);
    const size_t before = boxes.hook.Requests().size();
    EXPECT_EQ(report::ReadTemplateParams(Path("spoilt.rpt")), QString()) << c.name;
    // Exactly one box for each spoilt file: neither silence nor a second message for the same
    // fault.
    ASSERT_EQ(boxes.hook.Requests().size(), before + 1) << c.name;
    EXPECT_EQ(boxes.Last(), c.message) << c.name;
    EXPECT_EQ(boxes.hook.Requests().back().icon, QMessageBox::Critical);
  }
}

TEST_F(TemplateFile, ATemplateBeyondTheFileBoundsIsNotWritten) {
  Boxes boxes;
  TReportControl control;
  MakeTemplate(control);
  // The height goes beyond what the reader accepts. The writer must find this out before it
  // creates the file, so that no unreadable template is left behind.
  control.FLineList[0]->SetLineHeight(2'000'000);
  control.UpdateLines();
  EXPECT_FALSE(control.SaveToFile(Path("big.rpt"), false));
  EXPECT_FALSE(QFile::exists(Path("big.rpt"))) << "the reader would refuse it";
  EXPECT_TRUE(control.FModified);
  EXPECT_TRUE(boxes.Last().startsWith(QStringLiteral("错误信息:"))) << boxes.Last().toStdString();
}

TEST_F(TemplateFile, HostileTemplatesAreAnsweredAsTheFailureTableSays) {
  Boxes boxes;
  TReportControl maker;
  MakeTemplate(maker);
  maker.SaveToFile(Path("good.rpt"), false);
  const QByteArray good = ReadAll(Path("good.rpt"));
  const int lines = Int32At(good, 18);
  // The first cell record follows the block size, the line count, the cell counts and a line record.
  const int cell = lines + 4 + 4 + 4 * Int32At(good, lines + 4) + 37;
  ASSERT_EQ(Int32At(good, lines + 4), 3);
  const int pictureSize = cell + 148;
  // Right behind the 8-byte picture size, which holds because this cell has no picture; with one,
  // its bytes would stand between the two.
  const int textSize = pictureSize + 8;
  const auto owners = OwnerFieldOffsets(good);
  const int ownerOfOwned = owners[1][0];  // the second line's first cell is merged into the first's
  const int ownedByFirst = owners[0][0];
  ASSERT_EQ(Int32At(good, ownerOfOwned), 0);
  ASSERT_EQ(Int32At(good, ownerOfOwned + 4), 0);
  ASSERT_EQ(Int32At(good, ownedByFirst + 8), 1);
  ASSERT_EQ(Int32At(good, ownedByFirst + 12), 1);

  // The first message belongs to a file whose header is not recognised, the second to one that is
  // recognised but proves damaged further on.
  const QString unknown = QStringLiteral("不能识别的文件，操作终止！");
  const QString unreadable = QStringLiteral("不能读取文件，操作终止！");
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> damage;
    QString message;
    // A header that is refused leaves the loaded template alone; damage found later leaves the
    // control without lines.
    bool keepsTemplate;
  };
  const std::vector<Case> cases = {
      {"wrong magic", [](QByteArray& b) { b[0] = 'X'; }, unknown, true},
      {"version 9", [](QByteArray& b) { PutInt32(b, 8, 9); }, unknown, true},
      {"wrong marker", [](QByteArray& b) { b[12] = 0; }, unknown, true},
      {"negative line count", [&](QByteArray& b) { PutInt32(b, lines + 4, -1); }, unreadable, false},
      {"huge line count", [&](QByteArray& b) { PutInt32(b, lines + 4, 0x7FFFFFFF); }, unreadable, false},
      {"huge cell count", [&](QByteArray& b) { PutInt32(b, lines + 8, 0x7FFFFFFF); }, unreadable, false},
      {"picture of 2^40 bytes", [&](QByteArray& b) { PutInt64(b, pictureSize, int64_t(1) << 40); }, unreadable, false},
      {"huge text", [&](QByteArray& b) { PutInt32(b, textSize, 0x40000000); }, unreadable, false},
      {"lines offset past the end", [&](QByteArray& b) { PutInt32(b, 18, b.size() + 10); }, unreadable, false},
      {"parameters offset negative", [&](QByteArray& b) { PutInt32(b, 22, -5); }, unreadable, false},
      {"sample-view size past the end", [&](QByteArray& b) { PutInt32(b, Int32At(b, 26), 1000); }, unreadable, false},
      {"owner line past the last line", [&](QByteArray& b) { PutInt32(b, ownerOfOwned, 3); }, unreadable, false},
      {"owner cell past the line's cells", [&](QByteArray& b) { PutInt32(b, ownerOfOwned + 4, 2); }, unreadable, false},
      {"owner is the cell itself", [&](QByteArray& b) { PutInt32(b, ownerOfOwned, 1); }, unreadable, false},
      {"owned line past the last line", [&](QByteArray& b) { PutInt32(b, ownedByFirst + 12, 3); }, unreadable, false},
      {"owned cell negative", [&](QByteArray& b) { PutInt32(b, ownedByFirst + 16, -1); }, unreadable, false},
      {"owned count negative", [&](QByteArray& b) { PutInt32(b, ownedByFirst + 8, -1); }, unreadable, false},
      {"owned count huge", [&](QByteArray& b) { PutInt32(b, ownedByFirst + 8, 0x7FFFFFFF); }, unreadable, false},
      {"font size not a number", [&](QByteArray& b) { PutDouble(b, ownedByFirst - 8, std::nan("")); }, unreadable, false},
      {"border of 10^300 mm", [&](QByteArray& b) { PutDouble(b, cell + 65, 1e300); }, unreadable, false},
      {"negative border", [&](QByteArray& b) { PutDouble(b, cell + 65, -1); }, unreadable, false},
      {"cell left of 2^31 - 1", [&](QByteArray& b) { PutInt32(b, cell + 8, 0x7FFFFFFF); }, unreadable, false},
      {"cell width of 2^31 - 1", [&](QByteArray& b) { PutInt32(b, cell + 12, 0x7FFFFFFF); }, unreadable, false},
      {"left margin of 200 m", [&](QByteArray& b) { PutInt32(b, lines - 16, 200'000); }, unreadable, false},
      {"truncated in the setup block", [](QByteArray& b) { b.truncate(60); }, unreadable, false},
      {"truncated at the parameters block", [&](QByteArray& b) { b.truncate(Int32At(b, 22)); }, unreadable, false},
  };
  for (const Case& c : cases) {
    QByteArray bytes = good;
    c.damage(bytes);
    WriteAll(Path("bad.rpt"), bytes);
    TReportControl control;
    // The good template is loaded first so that there is something to keep or lose; in a fresh
    // control both outcomes would look the same.
    ASSERT_TRUE(control.LoadFromFileXE(Path("good.rpt"), 1, 0));
    EXPECT_FALSE(control.LoadFromFileXE(Path("bad.rpt"), 1, 0)) << c.name;
    EXPECT_EQ(boxes.Last(), c.message) << c.name;
    EXPECT_EQ(!control.FLineList.isEmpty(), c.keepsTemplate) << c.name;
  }
  TReportControl control;
  EXPECT_FALSE(control.LoadFromFileXE(Path("none.rpt"), 1, 0));
  EXPECT_TRUE(boxes.Last().endsWith(QStringLiteral(" 不存在。\r操作终止！")));
}

// A sample view is read as far as it goes: a merge pair that names no cell is reported and
// passed over, other damage ends its lines; what is read never holds half a merge.
TEST_F(TemplateFile, ADamagedSampleViewIsReadAsFarAsItGoes) {
  Boxes boxes;
  TReportControl maker;
  MakeTemplate(maker);
  maker.SaveToFile(Path("source.rpt"), false);
  const QByteArray source = ReadAll(Path("source.rpt"));
  const int setupAt = Int32At(source, 14), linesAt = Int32At(source, 18);
  const QByteArray setup = source.mid(setupAt + 4, Int32At(source, setupAt));
  const QByteArray lines = source.mid(linesAt + 4, Int32At(source, linesAt));
  // The offsets count from the start of the file. The ones below subtract the block's offset and
  // its size field, because a view stores the lines without that size.
  const auto owners = OwnerFieldOffsets(source);
  // Positions within the lines image.
  const int ownerOfOwned = owners[1][0] - linesAt - 4;
  const int ownedByFirst = owners[0][0] - linesAt - 4;
  // The last cell of the second line owns nothing, so its merge fields take 12 bytes and the third
  // line's record starts right after them.
  const int thirdLine = owners[1].back() + 12 - linesAt - 4;  // the second line ends with no merged cells
  auto asInt = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  // Builds a block of one view with an empty description, then puts it in place of the source's
  // last block. The size of the image is taken after the damage, so a shortened image is still
  // framed correctly.
  auto withView = [&](const QByteArray& image) {
    const QString params = QStringLiteral("{\"区域\":2}");
    QByteArray block = asInt(1) + asInt(0) + asInt(int32_t(setup.size())) + asInt(int32_t(image.size())) +
                       asInt(int32_t(params.size())) + setup + image +
                       QByteArray(reinterpret_cast<const char*>(params.utf16()), params.size() * 2);
    const int views = Int32At(source, 26);
    return source.left(views) + asInt(int32_t(block.size())) + block;
  };
  struct Case {
    const char* name;
    std::function<void(QByteArray&)> damage;
    QString message;  // empty: none shown
    int lines;
    bool merged;  // the first line's first cell still owns the second line's
  };
  const std::vector<Case> cases = {
      {"sound", [](QByteArray&) {}, QString(), 3, true},
      {"owned pair names no line", [&](QByteArray& b) { PutInt32(b, ownedByFirst + 12, 3); },
       QStringLiteral("错误提示：【List index out of bounds (3)】行：0   列：0, count1:3, count2:0, FlineListCount:3"), 3,
       false},
      {"owner names a cell its line lacks", [&](QByteArray& b) { PutInt32(b, ownerOfOwned + 4, 2); }, QString(), 3,
       false},
      {"owner names no line", [&](QByteArray& b) { PutInt32(b, ownerOfOwned, 3); }, QStringLiteral("1=0=0"), 1, false},
      {"lines cut in the third line", [&](QByteArray& b) { b.truncate(thirdLine + 20); }, QStringLiteral("2=0=0"), 2,
       true},
  };
  for (const Case& c : cases) {
    QByteArray image = lines;
    c.damage(image);
    WriteAll(Path("view.rpt"), withView(image));
    const size_t shown = boxes.hook.Requests().size();
    TReportControl view;
    view.FPreviewStatus = true;
    view.FDesignStatus = false;
    // The load succeeds even for a damaged view; the message and the lines kept show what was
    // lost.
    ASSERT_TRUE(view.LoadFromFileXE(Path("view.rpt"), 3, 1)) << c.name << boxes.Last().toStdString();
    EXPECT_EQ(boxes.hook.Requests().size(), shown + (c.message.isEmpty() ? 0 : 1)) << c.name;
    if (!c.message.isEmpty()) EXPECT_EQ(boxes.Last(), c.message) << c.name;
    // The parameters stand behind the lines and are found from the stored sizes, so they are read
    // even when the lines ended early.
    EXPECT_EQ(view.FSampleViewAreaParamJson, QStringList{QStringLiteral("{\"区域\":2}")}) << c.name;
    ASSERT_EQ(view.FLineList.size(), c.lines) << c.name;
    TReportCell* top = view.FLineList[0]->FCells[0];
    const QList<TReportCell*> expected =
        c.merged ? QList<TReportCell*>{view.FLineList[1]->FCells[0]} : QList<TReportCell*>{};
    EXPECT_EQ(top->FCellsList, expected) << c.name;
    // Both ends of the merge are checked, since clearing one and leaving the other would keep a
    // pointer to a cell that does not know of it. The second line is missing in the case that
    // stops after one.
    if (c.lines > 1) EXPECT_EQ(view.FLineList[1]->FCells[0]->FOwnerCell, c.merged ? top : nullptr) << c.name;
  }
}

TEST_F(TemplateFile, EveryTruncationAndByteFlipIsRefusedOrReadWithoutCrashing) {
  Boxes boxes;
  TReportControl maker;
  // A small table keeps the file short; the loops below load it once per byte.
  maker.NewTable(0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0);
  maker.FLineList[0]->FCells[0]->AddOwnedCell(maker.FLineList[1]->FCells[0], nullptr, true);
  maker.SaveToFile(Path("small.rpt"), false);
  const QByteArray good = ReadAll(Path("small.rpt"));
  // The full length is left out, so each file lacks at least its last byte. The last block reaches
  // to the end of the file, and any cut must therefore be refused.
  for (int length = 0; length < good.size(); ++length) {
    WriteAll(Path("cut.rpt"), good.left(length));
    TReportControl control;
    EXPECT_FALSE(control.LoadFromFileXE(Path("cut.rpt"), 1, 0)) << length;
    EXPECT_TRUE(control.FLineList.isEmpty()) << length;
  }
  for (int at = 0; at < good.size(); ++at) {
    QByteArray bytes = good;
    // Inverts all eight bits, so every byte really changes, zeros included.
    bytes[at] = char(~bytes[at]);
    WriteAll(Path("flip.rpt"), bytes);
    TReportControl control;
    // The result is not checked: some flips hit a character or a colour and still give a readable
    // template. What counts is that the load returns.
    control.LoadFromFileXE(Path("flip.rpt"), 1, 0);
  }
}

TEST_F(TemplateFile, AWorkbookExportReadsItsPageShorter) {
  Boxes boxes;
  TReportControl maker;
  maker.SaveToFile(Path("p.rpt"), false);
  TReportControl plain;
  ASSERT_TRUE(plain.LoadFromFileXE(Path("p.rpt"), 1, 0));
  TReportControl excel;
  // The flag has to be set before the load, because the reader works out the page height while it
  // reads.
  excel.FIsToExcel = true;
  ASSERT_TRUE(excel.LoadFromFileXE(Path("p.rpt"), 1, 0));
  // 297 / 25.4 × 96 is 1122.52, and the reader drops the fraction.
  EXPECT_EQ(plain.FPageHeight, 1122);
  EXPECT_EQ(excel.FPageHeight, 1088);  // trunc(297 / 25.4 × 96 × 0.97)
}

}  // namespace

namespace {

// The writer keeps geometry in the writing screen's pixels and the top margin tells the reader which
// screen that was; a top margin of 0 mm tells nothing and is taken as the common 96 dpi.
TEST_F(TemplateFile, TheWritingScreenIsToldByTheTopMarginAndA0MmMarginMeans96Dpi) {
  struct Case {
    const char* name;
    int writtenDpi;
    int topMillimetres;
    int readDpi;
    double logScale;
  };
  // The scale is the reading resolution over the writing one: 96 / 120 = 0.8 with a 10 mm margin.
  // With 0 mm the writer counts as 96 dpi, so a file both written and read at 120 still gives 120
  // / 96 = 1.25.
  const Case cases[] = {
      {"0 mm written at 96, read at 120", 96, 0, 120, 1.25},
      {"0 mm written at 120, read at 120", 120, 0, 120, 1.25},
      {"0 mm written at 96, read at 96", 96, 0, 96, 1.0},
      {"10 mm written at 120, read at 96", 120, 10, 96, 0.8},
      {"10 mm written at 96, read at 120", 96, 10, 120, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes boxes;
    paint::SetScreenPixelsPerInch(c.writtenDpi);
    {
      TReportControl writer;
      MakeTemplate(writer);
      // Set after the template is made, so that the margin under test is the one that reaches the
      // file.
      writer.SetMargin(20, c.topMillimetres, 20, 20);
      ASSERT_EQ(writer.GetMargin().Top, c.topMillimetres);
      writer.SaveToFile(Path("m.rpt"), false);
    }
    paint::SetScreenPixelsPerInch(c.readDpi);
    TReportControl reader;
    const bool read = reader.LoadFromFileXE(Path("m.rpt"), 1, 0);
    paint::SetScreenPixelsPerInch(0);
    ASSERT_TRUE(read) << boxes.Last().toStdString();
    EXPECT_DOUBLE_EQ(reader.FLogScale, c.logScale);
    EXPECT_EQ(reader.FTopMargin1, c.topMillimetres);
    // The pixel margin is worked out with 25 and not 25.4 millimetres to the inch: 10 mm at 120
    // dpi gives 48 pixels. A margin of 0 stays 0 whatever the scale.
    EXPECT_EQ(reader.FTopMargin, c.topMillimetres == 0 ? 0 : report::TruncHalfUp(c.topMillimetres * c.readDpi / 25.0));
  }
  paint::SetScreenPixelsPerInch(0);
}

// Outside the editing mode the lines are kept by style, so the file groups them by style; a merge
// must still name its lines by the positions they are written at.
TEST_F(TemplateFile, APreviewSavesItsLinesGroupedByStyleWithTheMergesFollowing) {
  Boxes boxes;
  {
    TReportControl designer;
    designer.NewTable(1, 2, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(designer.FLineList.size(), 3);
    ASSERT_EQ(designer.FLineList[0]->FLineStyle, lsPageHead);
    for (TReportLine* line : designer.FLineList)
      for (TReportCell* cell : line->FCells) cell->SetFontSize(12);
    designer.FLineList[0]->FCells[0]->SetCellText(QStringLiteral("表头"));
    designer.FLineList[1]->FCells[0]->SetCellText(QStringLiteral("明细一"));
    designer.FLineList[2]->FCells[1]->SetCellText(QStringLiteral("明细二"));
    designer.FLineList[1]->FCells[0]->AddOwnedCell(designer.FLineList[2]->FCells[0], nullptr, true);
    // The page head is kept after the details in the file, as a template edited elsewhere may have it.
    designer.FLineList.move(0, 2);
    designer.UpdateLines();
    designer.SaveToFile(Path("order.rpt"), false);
    ASSERT_TRUE(boxes.hook.Requests().empty()) << boxes.Last().toStdString();
  }
  {
    TReportControl preview;
    // Has to be set before the load, which sorts the lines into the lists by style according to
    // it.
    preview.FDesignStatus = false;
    ASSERT_TRUE(preview.LoadFromFileXE(Path("order.rpt"), 1, 0)) << boxes.Last().toStdString();
    ASSERT_EQ(preview.FDetailLines.size(), 2);
    ASSERT_EQ(preview.FPageHeadLines.size(), 1);
    preview.SaveToFile(Path("grouped.rpt"), false);
    ASSERT_TRUE(boxes.hook.Requests().empty()) << boxes.Last().toStdString();
  }
  TReportControl reader;
  ASSERT_TRUE(reader.LoadFromFileXE(Path("grouped.rpt"), 1, 0)) << boxes.Last().toStdString();
  ASSERT_EQ(reader.FLineList.size(), 3);
  // Grouping writes the page head first and moves the details from 0 and 1 to 1 and 2, so the
  // merge must be renumbered to match. With the old numbers the page head's cell would own a
  // detail cell, which the checks on its owner and its owned list rule out.
  EXPECT_EQ(reader.FLineList[0]->FLineStyle, lsPageHead);
  EXPECT_EQ(reader.FLineList[0]->FCells[0]->FCellText, QStringLiteral("表头"));
  EXPECT_EQ(reader.FLineList[0]->FCells[0]->FOwnerCell, nullptr);
  EXPECT_TRUE(reader.FLineList[0]->FCells[0]->FCellsList.isEmpty());
  TReportCell* owner = reader.FLineList[1]->FCells[0];
  TReportCell* owned = reader.FLineList[2]->FCells[0];
  EXPECT_EQ(owner->FCellText, QStringLiteral("明细一"));
  EXPECT_EQ(reader.FLineList[2]->FCells[1]->FCellText, QStringLiteral("明细二"));
  EXPECT_EQ(owner->FCellsList, (QList<TReportCell*>{owned}));
  EXPECT_EQ(owned->FOwnerCell, owner);
}

}  // namespace

namespace {

// A cell's text and value are stored whole however long they are.
TEST_F(TemplateFile, LongTextsAndValuesReadBackWhole) {
  Boxes boxes;
  // Lengths just below, at and above 3000 and one far beyond, so that a limit near that length
  // would show as a shortened text.
  for (int length : {2999, 3000, 3001, 20000}) {
    SCOPED_TRACE(length);
    QString text;
    // Mixes wide characters with ASCII digits, so a length counted in bytes instead of UTF-16
    // units would not go unnoticed.
    for (int i = 0; i < length; ++i) text += QChar(i % 3 == 0 ? u'量' : u'7');
    TReportControl writer;
    MakeTemplate(writer);
    writer.FLineList[0]->FCells[0]->SetCellText(text);
    // The prefix makes the value differ from the text in both length and content, so mixing up the
    // two fields would show.
    writer.FLineList[0]->FCells[1]->SetCellValue(QStringLiteral("v") + text);
    writer.UpdateLines();
    writer.SaveToFile(Path("long.rpt"), false);
    TReportControl reader;
    ASSERT_TRUE(reader.LoadFromFileXE(Path("long.rpt"), 1, 0)) << boxes.Last().toStdString();
    EXPECT_EQ(reader.FLineList[0]->FCells[0]->FCellText, text);
    EXPECT_EQ(reader.FLineList[0]->FCells[1]->FCellValue, QStringLiteral("v") + text);
  }
}

}  // namespace

namespace {

// The workbook switch rounds its page height (×0.97 only on a 96-dpi screen) and turns the unit
// symbols off; a template read afterwards takes the reader's truncated height.
TEST_F(TemplateFile, TheWorkbookSwitchRoundsThePageAndTheReaderTruncatesIt) {
  Boxes boxes;
  struct Case {
    int dpi;
    bool excel;
    int switched;  // after SetIsToExcel on an A4 portrait page
    int read;      // after reading the template
  };
  const Case cases[] = {
      {96, true, 1089, 1088},    // 1088.84
      {96, false, 1123, 1122},   // 1122.52
      {120, true, 1403, 1403},   // 1403.15: no shortening off 96 dpi
      {120, false, 1403, 1403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 dpi, workbook %2").arg(c.dpi).arg(c.excel).toStdString());
    paint::SetScreenPixelsPerInch(c.dpi);
    {
      TReportControl maker;
      maker.SaveToFile(Path("x.rpt"), false);
    }
    TReportControl control;
    control.SetIsToExcel(c.excel);
    // Taken before the load, because the reader replaces the page height with its own.
    const int switched = control.FPageHeight;
    // The two switches belong to the program and not to this control, so they are copied as soon
    // as they have been set.
    const bool m2 = ConvertM2Enabled, m3 = ConvertM3Enabled;
    const bool read = control.LoadFromFileXE(Path("x.rpt"), 1, 0);
    paint::SetScreenPixelsPerInch(0);
    ASSERT_TRUE(read) << boxes.Last().toStdString();
    EXPECT_EQ(switched, c.switched);
    EXPECT_EQ(m2, !c.excel);
    EXPECT_EQ(m3, !c.excel);
    EXPECT_EQ(control.FPageHeight, c.read);
  }
  paint::SetScreenPixelsPerInch(0);
  // Turns the unit symbols back on for the tests that follow, since the switches outlive the
  // controls above.
  TReportControl().SetIsToExcel(false);  // the symbol switches are the program's, not the control's
}

}  // namespace
