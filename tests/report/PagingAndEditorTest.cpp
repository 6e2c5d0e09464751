// Paging through built pages, the one-page sample layout of a template, and the in-place editor
// with its unit symbols.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>

#include "platform/widgets/Dialogs.h"
#include "report/engine/RepRichEdit.h"
#include "report/engine/ReportControl.h"
#include "tests/report/BuiltReport.h"

namespace {

using namespace report::test;

// The control is declared after the directory, so it is destroyed before the directory and the
// template in it are removed.
class Paging : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TReportControl control;
  void SetUp() override { PrepareBuilt(control); }
};

TEST_F(Paging, MovesBetweenBuiltPagesAndStaysAtTheEnds) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("p.rpt")));
  // A fatal failure inside a helper returns only from that helper; the wrapper ends the test too,
  // before it pages through a build that failed.
  ASSERT_NO_FATAL_FAILURE(BuildPages(control, path, 5));
  enum Op { First, Prior, Next, Last };
  struct Case {
    int from;
    Op op;
    int to;
  };
  const Case cases[] = {{1, Prior, 1}, {1, First, 1}, {1, Next, 2}, {3, Prior, 2},
                        {5, Next, 5},  {2, Last, 5},  {5, First, 1}, {4, Next, 5}};
  for (const Case& c : cases) {
    // The start page is set directly, so no case depends on where the one before it ended.
    control.FCurPageNum = c.from;
    switch (c.op) {
      case First: control.FirstPage(); break;
      case Prior: control.PriorPage(); break;
      case Next: control.NextPage(); break;
      case Last: control.LastPage(); break;
    }
    EXPECT_EQ(control.FCurPageNum, c.to) << c.from << " op " << int(c.op);
  }
  // One check covers the three moves: from page 2 of 5, a working NextPage would give 3, LastPage
  // 5 and FirstPage 1, and no mix of them ends on 2 again.
  control.FDesignStatus = true;
  control.FCurPageNum = 2;
  control.NextPage();
  control.LastPage();
  control.FirstPage();
  EXPECT_EQ(control.FCurPageNum, 2) << "no paging in the editing view";
}

TEST_F(Paging, AMoveCommitsTheOpenEditorAndClearsTheSelection) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("p.rpt")));
  ASSERT_NO_FATAL_FAILURE(BuildPages(control, path, 3));
  control.FCurPageNum = 1;
  TReportCell* title = control.FLineList[0]->FCells[0];
  TReportCell* other = control.FLineList[1]->FCells[0];
  control.AddSelectedCell(other);
  control.OpenInplaceEdit(title);
  ASSERT_FALSE(control.FInplaceEdit->isHidden());
  // The new text is only in the editor at this point. The page move has to write it to the title's
  // cell, which lies on the page being left.
  control.FInplaceEdit->LoadCellText(QStringLiteral("改过的标题"));
  control.NextPage();
  EXPECT_EQ(control.FCurPageNum, 2);
  EXPECT_EQ(title->FCellText, QStringLiteral("改过的标题"));
  EXPECT_TRUE(control.FInplaceEdit->isHidden());
  EXPECT_EQ(control.FEditCell, nullptr);
  EXPECT_TRUE(control.FSelectCells.isEmpty());
}

TEST_F(Paging, ViewPrepareLaysOutOneSamplePageOfACurrentTemplate) {
  const QString path = WriteBuiltTemplate(dir.filePath(QStringLiteral("v.rpt")), 297);
  widgets::DialogHook hook;  // a refusal would ask a message box the hook cannot answer
  control.ViewPrepare(path, 400, 600);
  EXPECT_TRUE(hook.Requests().empty());
  EXPECT_FALSE(control.FPrepareing);
  ASSERT_GT(control.FLineList.size(), 4);
  EXPECT_EQ(control.FLineList.first()->FLineStyle, lsPageHead);
  EXPECT_EQ(control.FLineList[1]->FLineStyle, lsColHead);
  int empty = 0;
  int bottom = 0;
  for (const TReportLine* line : control.FLineList) {
    EXPECT_EQ(line->FPageIndex, 1);
    if (line->FLineStyle != lsDetail) continue;
    EXPECT_TRUE(line->FIsEmptyLine);
    for (const TReportCell* cell : line->FCells) EXPECT_TRUE(cell->FCellText.isEmpty());
    ++empty;
    // After the loop this holds the lower edge of the last empty detail, since the lines come from
    // top to bottom.
    bottom = line->FLineTop + line->LineHeight();
  }
  // Empty details fill the page until one more would pass the page end.
  EXPECT_GT(empty, 20);
  EXPECT_LE(bottom, control.FPageEndPoint);
  EXPECT_GT(bottom + control.FLineList[2]->LineHeight(), control.FPageEndPoint);
  const TReportLine* foot = control.FLineList.last();
  EXPECT_EQ(foot->FLineStyle, lsPageFood);
  EXPECT_EQ(foot->FCells[0]->FCellText, QStringLiteral("第1页 共1页"));
  // The foot sits at its fixed place at the bottom of the page, not directly under the last
  // detail, so a gap of less than one row can remain.
  EXPECT_EQ(foot->FLineTop, control.PageFootTop());
  // Zoomed to fit 400 x 600 at the page's proportions.
  EXPECT_EQ(control.FReportScale, std::min(400 * 100 / control.FPageWidth, 600 * 100 / control.FPageHeight));
  EXPECT_EQ(control.FCurPageNum, 1);
  EXPECT_EQ(control.FPageIndexList, QList<int>{0});
}

class Editor : public ::testing::Test {
 protected:
  TRepRichEdit edit;
  void SetUp() override {
    edit.SetEditorFont(paint::MakeLogFont(QStringLiteral("黑体"), -16), 0);
    edit.resize(300, 60);
  }
  struct Piece {
    QString text;
    QTextCharFormat format;
  };
  // Qt joins neighbouring characters of equal format into one fragment, so a piece is a run of
  // text and may hold several symbols.
  QList<Piece> Pieces() const {
    QList<Piece> pieces;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) pieces.append({it.fragment().text(), it.fragment().charFormat()});
    return pieces;
  }
  void Select(int from, int to) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
  }
  int PixelSizeAt(int position) {
    QTextCursor cursor(edit.document());
    // QTextCursor::charFormat describes the character before the cursor, so the cursor has to
    // stand one past the character asked about.
    cursor.setPosition(position + 1);
    return cursor.charFormat().font().pixelSize();
  }
};

TEST_F(Editor, UnitSymbolsShowInTheirFontsAndTheTextKeepsThem) {
  // "ぁ" is the character that cell text uses for the cubic metre symbol. The editor shows it as a
  // text object, yet CellText must give back the same character and the same "\r\n".
  const QString text = QStringLiteral("体积ぁ面积㎡\r\n又ぁ");
  edit.LoadCellText(text);
  EXPECT_EQ(edit.CellText(), text);
  int cubic = 0, square = 0;
  for (const Piece& piece : Pieces()) {
    if (piece.format.objectType() == TRepRichEdit::kCubicMetreObject) {
      // Characters are counted, not pieces, because two adjacent symbols could share one fragment.
      cubic += int(piece.text.size());
    } else if (piece.text == QStringLiteral("㎡")) {
      ++square;
      EXPECT_EQ(piece.format.font().family(), QStringLiteral("宋体"));
    } else {
      EXPECT_EQ(piece.format.font().family(), QStringLiteral("黑体")) << piece.text.toStdString();
    }
  }
  EXPECT_EQ(cubic, 2);
  EXPECT_EQ(square, 1);
}

TEST_F(Editor, OffsetsNeedAWindowAndScriptsTakeOneCharacterNotYetRaised) {
  edit.LoadCellText(QStringLiteral("m3x"));
  Select(1, 2);
  EXPECT_EQ(edit.GetOffset(), -1) << "no window yet";
  // Without a window this call has no effect and is not kept for later: once winId creates the
  // window, the offset reads 0 and not 5.
  edit.SetOffset(5);
  edit.winId();
  EXPECT_EQ(edit.GetOffset(), 0) << "nothing was set before the window";

  Select(0, 2);
  edit.SuperScript();
  EXPECT_EQ(edit.GetOffset(), 0) << "two characters selected";
  EXPECT_EQ(PixelSizeAt(1), 16);

  Select(1, 2);
  edit.SubScript();
  EXPECT_LT(edit.GetOffset(), 0);
  EXPECT_EQ(PixelSizeAt(1), 8);
  // The size is taken from the full 16 pixels, not from the lowered character's 8, so it stays at
  // 8 and does not shrink to 4.
  edit.SuperScript();
  EXPECT_GT(edit.GetOffset(), 0) << "a lowered character is raised at half of its full height";
  EXPECT_EQ(PixelSizeAt(1), 8);
  const int raised = edit.GetOffset();
  // Repeating the call on a raised character must change neither offset nor size, or each repeat
  // would shrink it further.
  edit.SuperScript();
  EXPECT_EQ(edit.GetOffset(), raised) << "a raised character stays as it is";
  EXPECT_EQ(PixelSizeAt(1), 8);
  EXPECT_EQ(PixelSizeAt(2), 16) << "the next character keeps its size";
}

TEST(InplaceEditor, TypedUnitsBecomeSymbolsExceptForAWorkbook) {
  struct Case {
    bool excel;
    QString typed, cellText;
  };
  const Case cases[] = {{false, QStringLiteral("5m2"), QStringLiteral("5㎡")},
                        {false, QStringLiteral("m3"), QStringLiteral("ぁ")},
                        {true, QStringLiteral("5m2"), QStringLiteral("5m2")}};
  for (const Case& c : cases) {
    TReportControl control;
    control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0);
    control.show();
    // This decides whether typed units are converted, so it comes before the editor opens and the
    // keys arrive.
    control.SetIsToExcel(c.excel);
    TReportCell* cell = control.FLineList[0]->FCells[0];
    control.OpenInplaceEdit(cell);
    // The keys arrive one by one, so the "m" is already in the text when the digit that completes
    // the unit is typed.
    QTest::keyClicks(control.FInplaceEdit, c.typed);
    EXPECT_EQ(control.FInplaceEdit->CellText(), c.cellText) << c.typed.toStdString();
    EXPECT_TRUE(control.FModified);
    control.CloseInplaceEdit(true);
    EXPECT_EQ(cell->FCellText, c.cellText);
    EXPECT_EQ(control.FUpdateCell, cell);
  }
  // These two flags belong to no control and outlive the test, so they are put back to off for the
  // tests that follow.
  ConvertM2Enabled = ConvertM3Enabled = false;
}

TEST(InplaceEditor, TextThatOutgrowsTheEditorGrowsItsCellAndLine) {
  TReportControl control;
  control.NewTable(0, 0, 0, 0, 2, 3, 0, 0, 0, 0, 0, 0);
  control.show();
  TReportCell* cell = control.FLineList[0]->FCells[0];
  // Both measures are taken before the text goes in, as the growth is judged against them.
  const int height = control.FLineList[0]->LineHeight();
  const int below = control.FLineList[1]->FLineTop;
  control.OpenInplaceEdit(cell);
  EXPECT_EQ(control.FInplaceEdit->palette().color(QPalette::Base), QColor(Qt::white)) << "the cell's background";
  control.FInplaceEdit->insertPlainText(QStringLiteral("钢筋混凝土框架柱含模板制作安装钢筋制作绑扎混凝土浇捣及养护"));
  EXPECT_FALSE(control.FIsRequest) << "the request is answered at once";
  EXPECT_GT(control.FLineList[0]->LineHeight(), height);
  EXPECT_GT(control.FLineList[1]->FLineTop, below) << "the lines below move down";
  // The cell already has the text while the editor is still open; growing the line does not wait
  // for CloseInplaceEdit.
  EXPECT_EQ(cell->FCellText, control.FInplaceEdit->CellText());
  EXPECT_EQ(control.FInplaceEdit->geometry().height(), cell->FTextRect.Height()) << "the editor follows the cell";
}

}  // namespace
