/*
 * Runs the settlement reports through the report centre once per contract and turns the resulting
 * workbooks into plain TBook values that can be rewritten, compared and totalled. SettlementBooks
 * drives the centre's own lists and trees and answers its dialogs through a hook, so no user is
 * needed. ReadBook is the one step from a workbook file to a TBook. WriteWithXlsxwriter,
 * SameCells, CellCount and Figures work on that value alone and never touch the report centre.
 */
#include "bench/journey/JourneySettlementBooks.h"

#include "app/reports/uReportCentre.h"
#include "app/reports/uReportLibrary.h"
#include "app/reports/uReportPanels.h"
#include "app/reports/uReportRun.h"
#include "app/shell/uStartUp.h"
#include "bench/journey/JourneyReportDialogs.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/widgets/Dialogs.h"
#include "platform/xls/Reader.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>

namespace journey {

namespace {

const QString kSettlementReports = QStringLiteral("/NREP/竣工结算/标准报表/");

struct Host : TReportRunHost {
  void SetRunEnabled(bool) override {}
  void FocusSelection(const QString&) override {}
};

// The material-adjustment reports need a ticked material class: left out for a contract without one.
void TickMaterialsOrLeaveOut(TReportCentre& centre) {
  // ToggleTreeCheck works on the query's current row, so the cursor goes to the first row before
  // it. Eof straight after First means the tree is empty.
  db::Query& materials = centre.MaterialTree[1];
  materials.First();
  if (!materials.Eof()) {
    ToggleTreeCheck(materials);
    return;
  }
  // The caller has ticked every report by now, so without a material class the rows of Level 11
  // have to be unticked again one by one.
  db::MemTable& rows = centre.ReportList(2);
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByName(QStringLiteral("Level")).AsInteger() == 11) {
      rows.Edit();
      rows.FieldByName(QStringLiteral("IsSel")).SetValue(0);
      rows.Post();
    }
}

}  // namespace

bool InstallSettlementReports(const QString& programFolder) {
  // kSettlementReports starts and ends with a slash: programFolder is passed without a trailing
  // one, and bare file names can be appended.
  const QString from = QStringLiteral(QV_STAGE_DIR) + kSettlementReports, to = programFolder + kSettlementReports;
  QDir().mkpath(to);
  const QStringList files = QDir(from).entryList({QStringLiteral("*.rpt")});
  // QFile::copy refuses to overwrite, so files already in place are skipped and a repeated call
  // still succeeds. The first failed copy ends the loop and leaves the earlier ones there.
  for (const QString& file : files)
    if (!QFile::exists(to + file) && !QFile::copy(from + file, to + file)) return false;
  // An empty source folder counts as failure, although nothing went wrong in copying.
  return !files.isEmpty();
}

QStringList SettlementBooks(const QString& folder, int contracts) {
  ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so");
  QStringList files, pending;
  widgets::DialogHook hook;
  // The handler is made once from pending, which is refilled before each run. Pending is declared
  // before the hook and so outlives it.
  hook.handler = journey_bench::ReportRunAnswers(pending);
  TReportCentre centre;
  centre.ModuleOpened();
  InitSelectionPanels();
  centre.LoadReportGroup(2, QStringLiteral("标准报表"));
  centre.CurrentModule = 2;
  Host host;
  for (int n = 0; n < contracts; ++n) {
    ChooseContract(2, n);
    // Ticking everything has to come before TickMaterialsOrLeaveOut, which may take some ticks
    // away; the other way round they would be set again.
    centre.SetAllChecks(2, 1);
    db::Query& units = centre.UnitTree[1];
    units.First();
    if (!units.Eof()) ToggleTreeCheck(units);
    TickMaterialsOrLeaveOut(centre);
    const QString file = folder + QStringLiteral("/settlement%1.xls").arg(n + 1);
    pending = {file};
    ReportDoPrint(host, 3, true);
    // A contract whose run left no file is missing from the result, so the list can be shorter
    // than contracts.
    if (QFile::exists(file)) files << file;
  }
  return files;
}

TBook ReadBook(const QString& file) {
  TBook book;
  const xls::BookData data = xls::ReadWorkbook(file);
  for (int s = 0; s < data.SheetCount(); ++s) {
    const xls::SheetData& sheet = data.SheetAt(s);
    TBookSheet& into = book.emplace_back();
    into.name = sheet.Name();
    for (const xls::ReadCell& cell : sheet.Cells()) {
      const bool number = cell.Kind() == xls::ReadKind::Number;
      const QString text = number ? QString() : sheet.Text(cell);
      // A text of blanks only shows nothing (the .xlsx reader takes it for no text): nothing to compare.
      if (!number && text.trimmed().isEmpty()) continue;
      // The row and column are stored with each cell, so the cells skipped above leave no shift in
      // the positions.
      TBookCell& c = into.cells.emplace_back();
      c.row = cell.Row();
      c.col = cell.Col();
      c.number = number;
      c.value = cell.Number();
      c.text = text;
    }
    for (const xls::CellRange& range : sheet.MergedAreas())
      into.merged.push_back({range.firstRow, range.firstCol, range.lastRow, range.lastCol});
  }
  return book;
}

bool WriteWithXlsxwriter(const QString& file, const TBook& book) {
  lxw_workbook* workbook = workbook_new(QFile::encodeName(file).constData());
  if (!workbook) return false;
  lxw_format* format = workbook_add_format(workbook);
  format_set_border(format, LXW_BORDER_THIN);
  format_set_font_name(format, "宋体");
  format_set_font_size(format, 9);
  for (const TBookSheet& sheet : book) {
    lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.name.toUtf8().constData());
    if (!ws) break;
    // Merging comes first because worksheet_merge_range writes its own text, here empty, into the
    // top left cell. The cell writes below then put the real content there; in the reverse order
    // the merge would wipe it.
    for (const auto& m : sheet.merged)
      worksheet_merge_range(ws, lxw_row_t(m[0]), lxw_col_t(m[1]), lxw_row_t(m[2]), lxw_col_t(m[3]), "", format);
    for (const TBookCell& c : sheet.cells)
      if (c.number)
        worksheet_write_number(ws, lxw_row_t(c.row), lxw_col_t(c.col), c.value, format);
      else
        worksheet_write_string(ws, lxw_row_t(c.row), lxw_col_t(c.col), c.text.toUtf8().constData(), format);
  }
  // workbook_close is what writes the file, and it also frees the workbook with its sheets and
  // formats.
  return workbook_close(workbook) == LXW_NO_ERROR;
}

bool SameCells(const TBook& a, const TBook& b, QString& why) {
  if (a.size() != b.size()) {
    why = QStringLiteral("%1 sheets against %2").arg(a.size()).arg(b.size());
    return false;
  }
  for (size_t s = 0; s < a.size(); ++s) {
    const TBookSheet &x = a[s], &y = b[s];
    if (x.name != y.name || x.cells.size() != y.cells.size()) {
      why = QStringLiteral("sheet %1 (%2, %3 cells) against %4 (%5 cells)")
                .arg(s)
                .arg(x.name)
                .arg(x.cells.size())
                .arg(y.name)
                .arg(y.cells.size());
      return false;
    }
    // Cells are paired by index, not looked up by position, so both books must list them in the
    // same order.
    for (size_t i = 0; i < x.cells.size(); ++i) {
      const TBookCell &p = x.cells[i], &q = y.cells[i];
      // The tolerance is relative but never below 1e-9: a value of 5,000,000 may differ by 0.005,
      // a value of 0.5 by 0.000000001.
      const bool same = p.row == q.row && p.col == q.col && p.number == q.number &&
                        (p.number ? std::fabs(p.value - q.value) <= 1e-9 * std::max(1.0, std::fabs(p.value)) : p.text == q.text);
      if (!same) {
        why = QStringLiteral("sheet %1 cell %2,%3: %4 against %5")
                  .arg(x.name)
                  .arg(p.row)
                  .arg(p.col)
                  .arg(p.number ? QString::number(p.value, 'g', 17) : p.text)
                  .arg(q.number ? QString::number(q.value, 'g', 17) : q.text);
        return false;
      }
    }
  }
  return true;
}

long long CellCount(const TBook& book) {
  long long n = 0;
  for (const TBookSheet& sheet : book) n += static_cast<long long>(sheet.cells.size());
  return n;
}

TFigures Figures(const TBook& book) {
  TFigures figures;
  for (const TBookSheet& sheet : book)
    for (const TBookCell& c : sheet.cells) {
      bool isNumber = c.number;
      const double value = c.number ? c.value : c.text.trimmed().remove(u',').toDouble(&isNumber);
      if (!isNumber) continue;
      ++figures.count;
      figures.sum += value;
    }
  return figures;
}

}  // namespace journey
