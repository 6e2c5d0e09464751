#pragma once
// A built report as one sheet of a workbook: either its body as one continuous table (page feet,
// breaks, subtotals and empty lines dropped, split lines joined, heads once) or its full pages
// with a filler row after each page so that the printed pages fall as the report's. The sheet's
// columns are the template's distinct vertical cell edges, so merged report cells become merged
// areas.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "platform/paint/LogFont.h"
#include "sheetpress/Sheetpress.h"

class TReportCell;
class TReportControl;
class TSheetCalls;

// The choices of the export window that shape a sheet.
struct TSheetOptions {
  bool fullPages = false;           // "输出完整页面", else "输出正文数据"
  bool pageHeads = true;            // "页标题"
  bool pageHeadsFirstOnly = true;   // its "仅第一页"
  bool colHeads = true;             // "列标题"
  bool colHeadsFirstOnly = true;    // its "仅第一页"
  bool pageNumbers = false;         // "页  码"
  int footerPos = 1;                // 0 left, 1 centre, 2 right
  paint::LOGFONTW pageNumberFont{};  // the page-number font
  bool keepNumber = false;          // "保持数字单元格的数字格式（仅限右对齐）"
};

// The sheet name of a title: the characters a sheet name cannot hold removed, at most 31
// characters, and in one workbook made unique against `used` (letter case not regarded, names
// compared as the workbook's code page writes them), where it is then added in that form. A title
// left empty is "sheet".
QString SheetNameOf(const QString& title, bool oneWorkbook, QStringList& used);

class TSheetWriter {
 public:
  TSheetWriter(TReportControl& control, const TSheetOptions& options, TSheetCalls& calls);

  // Asked before each line: true stops the writing (the page setup is still made).
  std::function<bool()> Stopped;
  // After each written line: the window's progress and its pending events.
  std::function<void()> LineDone;

  // Writes the built report (at least one line) as a new sheet of workbook; a failure is shown
  // ("生成"<name>"失败" and why) and leaves the sheet empty. The sheet, null when none was made.
  sheetpress::XlsSheet* ExportToExcel(sheetpress::XlsWorkbook* workbook, const QString& sheetName, bool oneWorkbook,
                                      QStringList& sheetNames);

  // The distinct left and right cell edges of the template's lines, ascending.
  QList<int> CollectColumnEdges() const;
  // The columns a cell covers (first, last).
  std::pair<int, int> CellColumnRange(const TReportCell& cell) const;
  // The rows a cell covers.
  int CellRowSpan(const TReportCell& cell) const;
  // One cell at row: its text and format, and its merge.
  void WriteExcelCell(const TReportCell& cell, int row);

 private:
  void WriteBodyData();
  void WriteFullPages();
  void SetupPage();
  void Filler();
  QString CellText(const TReportCell& cell) const;
  sheetpress::XlsCell CellRecord(const TReportCell& format, int col, int row, const QByteArray& text) const;
  void Check(int result, const char* what) const;
  bool IsStopped() const { return Stopped && Stopped(); }

  TReportControl& control_;
  TSheetOptions options_;
  TSheetCalls& calls_;
  sheetpress::XlsWorkbook* book_ = nullptr;
  sheetpress::XlsSheet* sheet_ = nullptr;
  QList<int> edges_;
  int row_ = 0;
  int pageHeadRows_ = 0;
  int colHeadRows_ = 0;
  int spare_ = 0;
  int ppi_ = 96;
};
