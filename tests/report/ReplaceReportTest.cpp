#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/widgets/Dialogs.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"

namespace {

const QString kLong = QStringLiteral("一段很长的说明文字，放在一个窄格子里要折成好几行才能显示完整，"
                                     "再加一些文字让它更长一些。");

int Pads(const TReportCell& cell) {
  return report::Trunc(1.5 * cell.FFontExtHeight) + report::Trunc(0.5 * cell.FFontExtHeight);
}

int TextHeight(TReportControl& control, const QString& text, const TReportCell& cell) {
  TextRecUse use(control.FTextRec);
  control.FTextRec.SetTextValue(text, cell.FCellWidth - 2 * cell.FFontExtHeight, cell.FLogFont);
  return control.FTextRec.GetHeight();
}

// Five detail lines of three cells. Cell 0 of line 1 owns cell 0 of lines 2 and 3; the other
// cells are plain. All places and heights are spoilt before the pass so nothing is left over.
struct Table {
  TReportControl control;
  TReportCell* owner = nullptr;
  Table(const QString& ownerText) {
    control.NewTable(0, 0, 0, 0, 5, 3, 0, 0, 0, 0, 0, 0);
    const int widths[3] = {90, 140, 200};
    for (TReportLine* line : control.FLineList)
      for (int i = 0; i < 3; ++i) line->FCells[i]->SetCellWidth(widths[i]);
    owner = control.FLineList[1]->FCells[0];
    owner->AddOwnedCell(control.FLineList[2]->FCells[0], nullptr, true);
    owner->AddOwnedCell(control.FLineList[3]->FCells[0], nullptr, true);
    owner->SetCellText(ownerText);
    control.FLineList[0]->FCells[1]->SetCellText(kLong);
    control.FLineList[0]->FCells[2]->SetCellText(QStringLiteral("@/"));
    control.FLineList[4]->FCells[2]->SetCellText(QStringLiteral("单价"));
    control.FLineList[4]->FCells[1]->SetBottomLineWidth(3);
    int junk = 7;
    for (TReportLine* line : control.FLineList) {
      line->FLineTop = 500 - junk;
      line->FMinHeight = line->FRequestHeight = 1;
      for (TReportCell* cell : line->FCells) {
        cell->FCellLeft = junk;
        cell->FMinCellHeight = cell->FRequiredCellHeight = 2;
        cell->FTextRect = {1, 2, 3, 4};
        junk += 13;
      }
    }
    control.FLineList[0]->FLineTop = 40;
  }
  TReportLine* Line(int i) { return control.FLineList[i]; }
};

TEST(ReplaceReport, PacksCellsAndStacksLinesFromTheFirstTop) {
  Table t(QStringLiteral("短"));
  t.control.ReplaceReport();
  int y = 40;
  for (TReportLine* line : t.control.FLineList) {
    EXPECT_EQ(line->FLineTop, y);
    int x = t.control.FLeftMargin;
    int wanted = 0;
    int minHeight = 0;
    for (TReportCell* cell : line->FCells) {
      EXPECT_EQ(cell->FCellLeft, x);
      x += cell->FCellWidth;
      minHeight = std::max(minHeight, cell->FMinCellHeight);
      wanted = std::max({wanted, cell->FRequestMinHeight,
                         cell->FCellsList.isEmpty() ? cell->FMinCellHeight : cell->FRequiredCellHeight});
      EXPECT_EQ(cell->FTextRect, (TRect{1, 2, 3, 4})) << "text rectangles wait for the layout";
    }
    EXPECT_EQ(line->FMinHeight, minHeight);
    EXPECT_EQ(line->FRequestHeight, wanted);
    EXPECT_EQ(line->FLineRect, (TRect{t.control.FLeftMargin, y, x, y + line->LineHeight()}));
    for (TReportCell* cell : line->FCells) {
      if (cell->FOwnerCell) continue;
      int bottom = y + line->LineHeight();
      for (TReportCell* owned : cell->FCellsList) bottom += owned->OwnerLineHeight();
      EXPECT_EQ(cell->FCellRect, (TRect{cell->FCellLeft, y, cell->FCellLeft + cell->FCellWidth, bottom}));
    }
    y += line->LineHeight();
  }
  // The long text grows its line beyond one row.
  EXPECT_GT(t.Line(0)->FMinHeight, t.Line(0)->FCells[1]->OneRowHeight());
  EXPECT_EQ(t.owner->FCellRect.Bottom, t.Line(4)->FLineTop);
}

TEST(ReplaceReport, PlainCellsTakeTheirWholeTextAndKeepOneRowAsRequired) {
  Table t(QStringLiteral("短"));
  t.control.ReplaceReport();
  struct Case {
    int line, cell;
    QString measured;  // what the cell's text is measured as
  } cases[] = {
      {0, 0, QStringLiteral("汉")},        // empty
      {0, 1, kLong},                       // several rows
      {0, 2, QStringLiteral("汉")},        // the empty-value mark
      {4, 1, QStringLiteral("汉")},        // a thick bottom border
      {4, 2, QStringLiteral("单价")},
  };
  for (const Case& c : cases) {
    TReportCell& cell = *t.Line(c.line)->FCells[c.cell];
    const int frame = Pads(cell) + cell.FTopLineWidth + cell.FBottomLineWidth;
    SCOPED_TRACE(c.measured.toStdString());
    EXPECT_EQ(cell.FMinCellHeight, TextHeight(t.control, c.measured, cell) + frame);
    EXPECT_EQ(cell.FRequiredCellHeight, TextHeight(t.control, QStringLiteral("汉"), cell) + frame);
  }
  EXPECT_GT(t.Line(0)->FCells[1]->FMinCellHeight, t.Line(0)->FCells[1]->FRequiredCellHeight);
  EXPECT_EQ(t.Line(4)->FCells[1]->FMinCellHeight, t.Line(4)->FCells[2]->FMinCellHeight + 2);
}

// The owner keeps one row on its own line; its covered lines keep one row each, and the last of
// them takes whatever of the owner's text is left, nothing when the text fits.
TEST(ReplaceReport, AMergedBlockLeavesTheRestOfTheOwnersTextToItsLastLine) {
  for (const QString& text : {QStringLiteral("短"), kLong + kLong + kLong}) {
    SCOPED_TRACE(text.size());
    Table t(text);
    t.control.ReplaceReport();
    TReportCell& owner = *t.owner;
    TReportCell& middle = *t.Line(2)->FCells[0];
    TReportCell& last = *t.Line(3)->FCells[0];
    const int frame = Pads(owner) + owner.FTopLineWidth + owner.FBottomLineWidth;
    EXPECT_EQ(owner.FRequiredCellHeight, TextHeight(t.control, text, owner) + frame);
    EXPECT_EQ(owner.FMinCellHeight, TextHeight(t.control, QStringLiteral("汉"), owner) + frame);
    EXPECT_EQ(middle.FMinCellHeight, middle.OneRowHeight());
    EXPECT_EQ(middle.FRequiredCellHeight, middle.OneRowHeight());
    EXPECT_EQ(last.FRequiredCellHeight, last.OneRowHeight());
    const int rest = owner.FRequiredCellHeight - t.Line(1)->LineHeight() - t.Line(2)->LineHeight();
    EXPECT_EQ(last.FMinCellHeight, std::max(rest, 0));
    if (text.size() > 1) {
      ASSERT_GT(rest, last.OneRowHeight());
      EXPECT_EQ(t.Line(3)->LineHeight(), rest);
      // The owner's line asks for the whole text when a build places it.
      EXPECT_EQ(t.Line(1)->FRequestHeight, owner.FRequiredCellHeight);
    } else {
      EXPECT_EQ(last.FMinCellHeight, 0);
    }
    EXPECT_EQ(owner.FCellRect.Bottom, t.Line(1)->FLineTop + t.Line(1)->LineHeight() + t.Line(2)->LineHeight() +
                                           t.Line(3)->LineHeight());
  }
}

// Reading a template for a build runs the pass before the lines go to their style lists: a stored
// request height that no longer fits the text is not what the page placement sees.
TEST(ReplaceReport, ATemplateReadForABuildHasItsGeometryReplaced) {
  widgets::DialogHook hook;
  hook.handler = [](const widgets::DialogRequest&) { return widgets::DialogAnswer::Result(QMessageBox::Ok); };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.rpt"));
  {
    Table t(kLong);
    t.control.SaveToFile(path, false);
  }
  TReportControl reader;
  reader.FDesignStatus = false;
  ASSERT_TRUE(reader.LoadFromFileXE(path, 1, 0));
  ASSERT_TRUE(hook.Requests().empty());
  ASSERT_EQ(reader.FDetailLines.size(), 5);
  int y = reader.FDetailLines[0]->FLineTop;
  for (TReportLine* line : reader.FDetailLines) {
    EXPECT_EQ(line->FLineTop, y);
    EXPECT_EQ(line->FCells[0]->FCellLeft, reader.FLeftMargin);
    EXPECT_EQ(line->FCells[1]->FCellLeft, reader.FLeftMargin + line->FCells[0]->FCellWidth);
    y += line->LineHeight();
  }
  TReportCell* owner = reader.FDetailLines[1]->FCells[0];
  ASSERT_EQ(owner->FCellsList.size(), 2);
  EXPECT_EQ(reader.FDetailLines[1]->FRequestHeight, owner->FRequiredCellHeight);
  EXPECT_GT(owner->FRequiredCellHeight, 3 * owner->OneRowHeight());
}

}  // namespace
