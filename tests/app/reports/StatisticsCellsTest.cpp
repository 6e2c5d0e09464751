/*
 * Checks the statistics cells of reports, whose text holds a tag such as [统计] and may add a
 * formula, decimal limits and a hash. The first tests work on loose lines: a template line is
 * copied into a working line, and detail figures are added, taken back, subtracted or set. A
 * middle test covers the number formatting on its own. The last ones build whole reports from a
 * template file, with the library's own statistics and with the main program's, and compare the
 * totals and page subtotals placed on the pages.
 */
#include "app/reports/uMainReportEngine.h"
#include "app/reports/uStatisticsCells.h"
#include "report/engine/LineCloning.h"
#include "report/engine/ReportControl.h"
#include "tests/app/reports/StatisticsFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// One statistics line (name cell, statistics cell) and detail lines made for it.
class WorkingLine : public ::testing::Test {
 protected:
  TReportControl control;
  // Raw pointers owned by the fixture: Use() and TearDown() delete them, unless
  // FreeStatisticsLines has emptied the list before.
  QList<TReportLine*> stats;
  std::vector<std::unique_ptr<TReportLine>> details;

  // The arguments go in pairs of line count and cell count: here one detail line and one subtotal
  // line, with two cells each.
  void SetUp() override { control.NewTable(0, 0, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0); }
  void TearDown() override { qDeleteAll(stats); }

  TReportLine* Template(TLineStyle style) const {
    for (TReportLine* line : control.FLineList)
      if (line->FLineStyle == style) return line;
    return nullptr;
  }
  TReportCell* Stat() const { return stats[0]->FCells[1]; }

  // The old working lines must go first, since CopyStatisticsLines appends to the list and Stat()
  // looks at its first line. The text is written to the template line, and the copy is what parses
  // it.
  void Use(const QString& text) {
    qDeleteAll(stats);
    stats.clear();
    Template(lsSubtotal)->FCells[1]->SetCellText(text);
    CopyStatisticsLines(&control, {Template(lsSubtotal)}, stats);
  }
  // Makes a detail line whose second cell holds the figure; marked decides whether that cell
  // counts towards the sums. The fixture keeps ownership, so the pointer stays valid until the
  // test ends.
  const TReportLine* Detail(const QString& figure, bool marked = true) {
    QList<TReportLine*> lines;
    report::CloneLines(&control, {Template(lsDetail)}, lines, false, false);
    lines[0]->FCells[1]->SetCellText(figure);
    lines[0]->FCells[1]->FIsSubtotal = marked;
    details.emplace_back(lines[0]);
    return lines[0];
  }
  QString Add(const QString& figure) {
    AddLineToStatistics(Detail(figure), stats);
    return Stat()->FCellText;
  }
};

// The steps of a vector build on each other: each figure is added to the sum left by the one
// before.
struct Vector {
  const char* text;
  std::vector<std::pair<const char*, const char*>> steps;  // figure added, text shown
};

class StatisticsVectors : public WorkingLine, public ::testing::WithParamInterface<Vector> {};

TEST_P(StatisticsVectors, ShowTheSumFormulaAndDecimals) {
  const Vector& v = GetParam();
  Use(QString::fromUtf8(v.text));
  // A value of "0" tells a recognised statistics cell from plain text, whose value stays empty;
  // without it the steps would mean nothing.
  ASSERT_EQ(Stat()->FCellValue, QStringLiteral("0")) << v.text;
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("0"));
  for (const auto& [figure, shown] : v.steps)
    EXPECT_EQ(Add(QString::fromUtf8(figure)), QString::fromUtf8(shown)) << v.text << " + " << figure;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, StatisticsVectors,
    ::testing::Values(Vector{"[统计]", {{"1.5", "1.5"}, {"2.25", "3.75"}, {"1", "4.75"}}},
                      // The decimals follow the sum's own text and the figure, not the display.
                      Vector{"[统计]", {{"1.25", "1.25"}, {"1.75", "3.00"}, {"1", "4"}}},
                      Vector{"{统计}", {{"2", "2"}, {"abc", "2"}, {"", "2"}}},
                      Vector{"[统计]*0.5:2", {{"7", "3.50"}}},
                      Vector{"[统计]:1,3", {{"3.14159", "3.142"}}},
                      Vector{"[统计]:1,3", {{"2", "2.0"}}},
                      Vector{"[统计]:0,0", {{"12.6", "13"}}},
                      Vector{"[统计]:0,0", {{"12.5", "12"}, {"1", "14"}}},
                      Vector{"[统计]:-1,2", {{"1.125", "1.13"}, {"-2", "-0.88"}}},
                      Vector{"[统计]:2#", {{"0", "0.00"}}},
                      Vector{"100/[统计]", {{"0", ""}, {"4", "25"}}},
                      Vector{"([统计]+{统计})/4:3", {{"1", "0.500"}}}));

// One malformed part rejects the whole text: a hash without decimals, a limit that is missing or
// no number, a letter in the formula, or a tag without its brackets. Such a cell stays an ordinary
// label.
TEST_F(WorkingLine, TextsThatAreNoStatisticsCellKeepTheirText) {
  for (const char* text : {"[统计]#", "[统计]:x", "[统计]:#", "[统计]:1,", "小计", "[统计]*y:2", "统计"}) {
    Use(QString::fromUtf8(text));
    EXPECT_TRUE(Stat()->FCellValue.isEmpty()) << text;
    EXPECT_EQ(Stat()->FCellText, QString::fromUtf8(text));
    EXPECT_TRUE(Stat()->FFormula.isEmpty());
    Add(QStringLiteral("5"));
    EXPECT_EQ(Stat()->FCellText, QString::fromUtf8(text)) << "adds nothing";
  }
}

// The formula is the part before the colon, with its tag kept; the numbers after it are the
// minimum and maximum decimals, and the hash turns the clearing of zeros off. A bare tag has no
// formula, a maximum of -1 and clearing on.
TEST_F(WorkingLine, ParsingSetsFormulaLimitsAndTheZeroSwitch) {
  Use(QStringLiteral("[统计]*2:-1,4#"));
  EXPECT_EQ(Stat()->FFormula, QStringLiteral("[统计]*2"));
  EXPECT_EQ(Stat()->FTotalMinDecimal, -1);
  EXPECT_EQ(Stat()->FTotalMaxDecimal, 4);
  EXPECT_FALSE(Stat()->FClearZero);
  EXPECT_EQ(Stat()->FTotalValue, QStringLiteral("0"));
  Use(QStringLiteral("[统计]"));
  EXPECT_TRUE(Stat()->FFormula.isEmpty());
  EXPECT_EQ(Stat()->FTotalMaxDecimal, -1);
  EXPECT_TRUE(Stat()->FClearZero);
  // The template line keeps its text; its cell is not a working one.
  EXPECT_EQ(Template(lsSubtotal)->FCells[1]->FCellText, QStringLiteral("[统计]"));
  EXPECT_TRUE(Template(lsSubtotal)->FCells[1]->FFormula.isEmpty());
}

// After the undo the cell shows 1.50, with the two decimals of the figure taken out, while the
// stored sum is plain 1.5. Adding the figure again therefore gives 3.75 and not a doubled amount.
TEST_F(WorkingLine, AddUndoAndAddAgain) {
  Use(QStringLiteral("[统计]"));
  Add(QStringLiteral("1.5"));
  EXPECT_EQ(Add(QStringLiteral("2.25")), QStringLiteral("3.75"));
  // The line moved on to the next page: its figure comes out, the sum is as before it.
  UndoLastStatisticsValue(stats, 0);
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("1.50"));
  EXPECT_EQ(Stat()->FTotalValue, QStringLiteral("1.5"));
  EXPECT_EQ(Add(QStringLiteral("2.25")), QStringLiteral("3.75"));
  // A row index without a statistics line changes nothing.
  UndoLastStatisticsValue(stats, 1);
  UndoLastStatisticsValue(stats, -1);
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("3.75"));
}

TEST_F(WorkingLine, UnmarkedAndMergedOverCellsAddNothing) {
  Use(QStringLiteral("[统计]"));
  Add(QStringLiteral("4"));
  AddLineToStatistics(Detail(QStringLiteral("100"), false), stats);
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("4"));
  const TReportLine* merged = Detail(QStringLiteral("100"));
  // The cell is made to look covered by its left neighbour, so its 100 must not count although it
  // is marked. The link is set by hand, without AddOwnedCell, and is cleared again before the line
  // is destroyed.
  merged->FCells[1]->FOwnerCell = merged->FCells[0];
  AddLineToStatistics(merged, stats);
  merged->FCells[1]->FOwnerCell = nullptr;
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("4"));
  EXPECT_EQ(Stat()->FTotalValue, QStringLiteral("4"));
}

// The stored sum and the shown text differ by the formula: 2.5 + 1 is shown as 3.5 * 2 = 7, and
// once 2.5 is subtracted the sum is 1 and the text 2.
TEST_F(WorkingLine, SubtractResetAndSetFromALine) {
  Use(QStringLiteral("[统计]*2"));
  const TReportLine* line = Detail(QStringLiteral("2.5"));
  AddLineToStatistics(line, stats);
  Add(QStringLiteral("1"));
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("7"));
  SubtractLineFromStatistics(stats, line);
  EXPECT_EQ(Stat()->FTotalValue, QStringLiteral("1"));
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("2"));
  EXPECT_EQ(Stat()->FCellValue, QStringLiteral("0"));
  // A caller's total row: its text unchanged as the sum, no test of the mark.
  SetStatisticsFromLine(Detail(QStringLiteral("10.25"), false), stats);
  EXPECT_EQ(Stat()->FTotalValue, QStringLiteral("10.25"));
  // The formula still applies to a sum set from outside: 10.25 * 2 = 20.5.
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("20.5"));
  ResetStatisticsTotals(stats);
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("0"));
  EXPECT_EQ(Stat()->FTotalValue, QStringLiteral("0"));
  Use(QStringLiteral("{统计}"));
  // Setting takes over a text that is no number as it stands, whereas adding the same text would
  // leave the sum unchanged.
  SetStatisticsFromLine(Detail(QStringLiteral("abc"), false), stats);
  EXPECT_EQ(Stat()->FCellText, QStringLiteral("abc"));
}

TEST_F(WorkingLine, FreedOutOfTheirMergesAndTheListEmptied) {
  Use(QStringLiteral("[统计]"));
  // A second copy is appended, so the list holds two working lines, and the second gets the merge.
  CopyStatisticsLines(&control, {Template(lsSubtotal)}, stats);
  ASSERT_EQ(stats.size(), 2);
  // A cell outside the list spans a cell of the working line.
  TReportCell* owner = Template(lsDetail)->FCells[0];
  owner->AddOwnedCell(stats[1]->FCells[0], nullptr, false);
  ASSERT_EQ(owner->OwnedCellCount(), 1);
  // The lines must be taken out of their merges before they are deleted, or the owner cell, which
  // lives on in the template, would keep a pointer to a freed cell.
  FreeStatisticsLines(stats);
  EXPECT_TRUE(stats.isEmpty());
  EXPECT_EQ(owner->OwnedCellCount(), 0);
}

// Only a point starts the decimals, so "1,5" has none. Fixed formatting rounds ties away from
// zero, and 0 decimals leave the number as it is. In a range, a maximum of -1 sets no limit, and a
// minimum pads with zeros. A maximum of 0 rounds to whole numbers when the minimum is not above
// it, but with a minimum of 1 or 2 it cuts nothing: 13.25 stays 13.25. A rounded -0.5 loses its
// sign.
TEST(StatisticsNumbers, DecimalsAndRanges) {
  EXPECT_EQ(CountDecimals(QStringLiteral("12.500")), 3);
  EXPECT_EQ(CountDecimals(QStringLiteral("12")), 0);
  EXPECT_EQ(CountDecimals(QStringLiteral("1,5")), 0);
  EXPECT_EQ(FormatFixedDecimals(2, 2.125), QStringLiteral("2.13"));
  EXPECT_EQ(FormatFixedDecimals(2, -0.125), QStringLiteral("-0.13"));
  EXPECT_EQ(FormatFixedDecimals(0, 2.5), QStringLiteral("2.5"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("3.14159"), 0, -1), QStringLiteral("3.14159"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("3.1"), 3, -1), QStringLiteral("3.100"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("3.14159"), 0, 2), QStringLiteral("3.14"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("3"), 2, 4), QStringLiteral("3.00"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("3.123"), 2, 4), QStringLiteral("3.123"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("-0.5"), 0, 0), QStringLiteral("0"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("13.5"), -2, 0), QStringLiteral("14"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("13"), 2, 0), QStringLiteral("13.00"));
  EXPECT_EQ(FormatDecimalRange(QStringLiteral("13.25"), 1, 0), QStringLiteral("13.25"));
}

// Builds under the main program's policy and under the library's.
class StatisticsBuild : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TReportControl control;
  QString Path() const { return dir.filePath(QStringLiteral("t.rpt")); }
};

// The library leaves a tag with a formula as literal text. With the main program's engine
// installed, the same template and figures give (3 + 4) * 0.5 = 3.50.
TEST_F(StatisticsBuild, AFormulaTotalIsComputedOnlyByTheMainProgramsEngine) {
  statstest::WriteStatisticsTemplate(Path(), QString(), QStringLiteral("[统计]*0.5:2"));
  TReportControl library;
  statstest::BuildFigures(library, Path(), {QStringLiteral("3"), QStringLiteral("4")});
  EXPECT_EQ(statstest::Shown(library, lsTotal), QStringList{QStringLiteral("[统计]*0.5:2")});

  InstallMainReportEngine(control);
  statstest::BuildFigures(control, Path(), {QStringLiteral("3"), QStringLiteral("4")});
  EXPECT_EQ(statstest::Shown(control, lsTotal), QStringList{QStringLiteral("3.50")});
}

TEST_F(StatisticsBuild, AZeroKeptByHashShowsInTheFinalTotalAndIsBlankInPageSubtotals) {
  // Pages of a few lines each: the subtotal copies at page ends start with the zero switch on.
  statstest::WriteStatisticsTemplate(Path(), QStringLiteral("[统计]:2#"), QStringLiteral("[统计]:2#"), 60);
  InstallMainReportEngine(control);
  QStringList zeros;
  for (int i = 0; i < 12; ++i) zeros << QStringLiteral("0");
  statstest::BuildFigures(control, Path(), zeros);
  ASSERT_GT(control.GetPageCount(), 1);
  const QStringList subtotals = statstest::Shown(control, lsSubtotal);
  // One subtotal per page is expected, so a page that ends without its subtotal fails here and not
  // in the loop below, which would accept a shorter list.
  ASSERT_EQ(subtotals.size(), control.GetPageCount());
  for (const QString& text : subtotals) EXPECT_EQ(text, QString());
  EXPECT_EQ(statstest::Shown(control, lsTotal), QStringList{QStringLiteral("0.00")});
  // Laid out again, the report ends with the running totals themselves once more.
  control.FUpdateAll = true;
  control.UpdateLines();
  EXPECT_EQ(statstest::Shown(control, lsTotal), QStringList{QStringLiteral("0.00")});
  for (const QString& text : statstest::Shown(control, lsSubtotal)) EXPECT_EQ(text, QString());

  // A plain tag leaves the zero total blank, as the library does.
  statstest::WriteStatisticsTemplate(Path(), QStringLiteral("[统计]"), QStringLiteral("[统计]"), 60);
  // The same control is built again from the rewritten file, so nothing of the hash may linger
  // from the build before.
  statstest::BuildFigures(control, Path(), zeros);
  EXPECT_EQ(statstest::Shown(control, lsTotal), QStringList{QString()});
}

// The working lines of a build and of a relayout go back through the main program's operation.
TEST_F(StatisticsBuild, TheWorkingLinesAreFreedByTheMainProgramsOperation) {
  // Passes each call on to the real operation after counting it, so the lines are still freed. The
  // counter is mutable because FreeLines is const, and atomic so that it can be raised on one
  // thread and read on another.
  struct Counting : TMainStatistics {
    mutable std::atomic<int> calls{0};
    void FreeLines(QList<TReportLine*>& lines) const override {
      ++calls;
      TMainStatistics::FreeLines(lines);
    }
  };
  statstest::WriteStatisticsTemplate(Path(), QStringLiteral("[统计]"), QStringLiteral("[统计]"), 60);
  InstallMainReportEngine(control);
  const auto counting = std::make_shared<Counting>();
  // Set after the installation, so that the counting object is the one the control uses for the
  // build.
  control.SetStatistics(counting);
  QStringList figures;
  for (int i = 1; i <= 12; ++i) figures << QString::number(i);
  statstest::BuildFigures(control, Path(), figures);
  const int afterBuild = counting->calls;
  EXPECT_GT(afterBuild, 0) << "the build's subtotal and total lines";
  control.FUpdateAll = true;
  control.UpdateLines();
  EXPECT_GT(counting->calls, afterBuild) << "and the relayout's";
  // 1 to 12 add up to 78; the relayout must start its sums afresh, or the figures would be counted
  // twice.
  EXPECT_EQ(statstest::Shown(control, lsTotal), QStringList{QStringLiteral("78")});
}

// The subtotal and the total have formats of their own: the page sums are shown plain, the final
// 78 as 78 * 2 = 156.0.
TEST_F(StatisticsBuild, PageSubtotalsAndTheTotalOverSeveralPages) {
  statstest::WriteStatisticsTemplate(Path(), QStringLiteral("[统计]"), QStringLiteral("[统计]*2:1"), 60);
  InstallMainReportEngine(control);
  QStringList figures;
  for (int i = 1; i <= 12; ++i) figures << QString::number(i);
  statstest::BuildFigures(control, Path(), figures);
  ASSERT_GT(control.GetPageCount(), 1);
  // Each page's subtotal is the sum of its own figures.
  double all = 0;
  int page = 1;
  double pageSum = 0;
  // The lines are walked in placed order, so the details met since the last subtotal are those of
  // the current page. Empty filler lines are left out.
  for (const TReportLine* line : control.FLineList) {
    if (line->FLineStyle == lsDetail && !line->FIsEmptyLine) pageSum += line->FCells[1]->FCellText.toDouble();
    if (line->FLineStyle == lsSubtotal) {
      EXPECT_EQ(line->FCells[1]->FCellText, QString::number(pageSum)) << "page " << page;
      all += pageSum;
      pageSum = 0;
      ++page;
    }
  }
  // The page sums together must make up 1 to 12, which shows that no figure was lost or counted on
  // two pages where a page breaks.
  EXPECT_EQ(all, 78);
  EXPECT_EQ(statstest::Shown(control, lsTotal), QStringList{QStringLiteral("156.0")});
}

}  // namespace
