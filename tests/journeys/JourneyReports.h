#pragma once
// The reports of a journey's project run through the main program's report centre: the installed
// templates of the program folder, the ticked reports of a page previewed in the program's
// preview, printed to a PDF file and exported to a workbook by the window's own commands, and what
// they gave read back: the previews' cells, the PDF's text (pdftotext) and the workbook's cells
// (the project's own workbook reader).
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportLibrary.h"
#include "app/reports/uReportMain.h"
#include "app/reports/uReportPanels.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uProjectFolders.h"
#include "platform/xls/Reader.h"
#include "tests/app/reports/ReportOutputs.h"
#include "tests/report/library/Driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include <memory>

namespace journey {

// The standard templates of the program's report pages and their data-source list, copied from the
// staged program folder into the journey's; the Report library beside the staged program.
inline void InstallReports() {
  const QString staged = QStringLiteral(QV_STAGE_DIR "/NREP");
  for (const char* module : {"进度支付", "竣工结算"}) {
    const QString group = staged + u'/' + QString::fromUtf8(module) + QStringLiteral("/标准报表");
    const QString target = AppDir + QStringLiteral("NREP/") + QString::fromUtf8(module) + QStringLiteral("/标准报表/");
    ASSERT_TRUE(QDir().mkpath(target));
    const QStringList files = QDir(group).entryList({QStringLiteral("*.rpt")});
    ASSERT_FALSE(files.isEmpty()) << group.toStdString();
    for (const QString& name : files) ASSERT_TRUE(QFile::copy(group + u'/' + name, target + name));
  }
  ASSERT_TRUE(QFile::copy(staged + QStringLiteral("/printdatasource.ini"), AppDir + QStringLiteral("NREP/printdatasource.ini")));
  ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so");
}

// What one run of a page's ticked reports gave.
struct TReportOutputs {
  QStringList previews;  // "title:cell|cell|..." of each preview, in order
  QString pdfLayout;     // the PDF's text as pdftotext lays it out
  QString pdfText;       // the same without white space
  QStringList cells;     // "sheet!row,col=shown text" of every workbook cell
  QStringList sheets;
  QStringList messages;  // what the run told the user
};

inline QStringList WorkbookCells(const QString& path, QStringList& sheets) {
  QStringList cells;
  const xls::BookData book = xls::ReadWorkbook(path);
  sheets = book.SheetNames();
  for (int s = 0; s < book.SheetCount(); ++s) {
    const xls::SheetData& sheet = book.SheetAt(s);
    for (const xls::ReadCell& cell : sheet.Cells())
      cells << QStringLiteral("%1!%2,%3=%4").arg(sheet.Name()).arg(cell.Row()).arg(cell.Col()).arg(sheet.ShownText(cell));
  }
  return cells;
}

// The report centre window of the main program on a page, its contract chosen through the page's
// combo; the reports of the page and its unit-project tree all ticked.
class ReportCentreWindow {
 public:
  explicit ReportCentreWindow(int module) : module_(module) {
    form_ = std::make_unique<TfmReportMain>();
    form_->resize(1024, 700);
    form_->show();
    form_->ModuleOpened();
    form_->ShowModulePage(module);
  }
  TfmReportMain& Form() { return *form_; }
  TReportCentre& Centre() { return form_->Centre(); }

  void ChooseContract(const QString& name) {
    QComboBox* combo = form_->CbbSelFWHT[size_t(module_ - 1)];
    const int index = combo->findText(name, Qt::MatchContains);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
  }
  void ChoosePeriod(const QString& name) {
    const int index = form_->CbbSelFWQS_JDZF->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    form_->CbbSelFWQS_JDZF->setCurrentIndex(index);
  }
  // Every report of the page and the whole project of the unit-project tree; the material classes
  // from their root, or, where the period adjusts no material, every report but the material
  // adjustment's, as the user leaves those out. The names of the reports ticked, sorted.
  QStringList TickAll() {
    TReportCentre& centre = Centre();
    centre.SetAllChecks(module_, 1);
    db::Query& units = centre.UnitTree[module_ - 1];
    EXPECT_TRUE(units.Active() && units.Locate(QStringLiteral("Level"), 1));
    ToggleTreeCheck(units);
    db::Query& materials = centre.MaterialTree[module_ - 1];
    materials.First();
    const bool noMaterials = !materials.Active() || materials.Eof();
    if (!noMaterials) ToggleTreeCheck(materials);
    db::MemTable& list = centre.ReportList(module_);
    const int nameField = list.FieldIndex(QStringLiteral("ReportName"));
    const int folderField = list.FieldIndex(QStringLiteral("GUIDB"));
    const QString materialGroup = QStringLiteral("材料费调差");
    if (noMaterials) {
      // The group's own row comes first: unticked, it unticks its reports.
      EXPECT_TRUE(list.Locate(QStringLiteral("ReportName"), materialGroup));
      EXPECT_TRUE(list.FieldByName(QStringLiteral("GUIDB")).AsString().isEmpty());
      centre.ToggleReportCheck(module_);
    }
    QStringList ticked;
    for (int row = 0; row < list.RecordCount(); ++row) {
      if (list.RowValue(row, folderField).toString().isEmpty()) continue;  // a group
      const QString name = list.RowValue(row, nameField).toString();
      const bool on = list.RowValue(row, list.FieldIndex(QStringLiteral("IsSel"))).toInt() == 1;
      EXPECT_EQ(on, !(noMaterials && name.startsWith(materialGroup))) << name.toStdString();
      if (on) ticked << name;
    }
    ticked.sort();
    return ticked;
  }

  // "预览" of the ticked reports, then "导出PDF" and "导出Excel" into folder/name.pdf and .xls.
  TReportOutputs Run(const QString& folder, const QString& name) {
    TReportOutputs out;
    reporttest::Driver driver;
    driver.windows[QStringLiteral("TPreviewFrm")] = [&out](QDialog& dialog) {
      reportstest::NotePreview(static_cast<TPreviewFrm&>(dialog), out.previews);
    };
    form_->actPreviewRpt->trigger();

    const QString pdf = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    QFile::remove(pdf);
    driver.files << pdf;
    form_->actExportPDF->trigger();
    EXPECT_TRUE(QFile::exists(pdf)) << driver.messages.join(u'\n').toStdString();
    out.pdfLayout = reportstest::Tool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                       QStringLiteral("-")});
    out.pdfText = reportstest::PdfText(pdf);

    driver.windows[QStringLiteral("TExportToExcelFrm")] = [](QDialog& dialog) {
      if (auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("Button2"))) ok->click();
    };
    const QString xls = QDir(folder).filePath(name + QStringLiteral(".xls"));
    QFile::remove(xls);
    driver.files << xls;
    form_->actExportXLS->trigger();
    EXPECT_TRUE(QFile::exists(xls)) << driver.messages.join(u'\n').toStdString();
    if (QFile::exists(xls)) out.cells = WorkbookCells(xls, out.sheets);
    EXPECT_TRUE(driver.files.isEmpty()) << "every file dialog asked";
    out.messages = driver.messages;
    return out;
  }

 private:
  int module_;
  std::unique_ptr<TfmReportMain> form_;
};

// A figure as the reports write it: at most two decimals, no trailing zeros, no grouping.
inline QString Money(double value) {
  QString text = QString::number(value, 'f', 2);
  while (text.endsWith(u'0')) text.chop(1);
  if (text.endsWith(u'.')) text.chop(1);
  return text;
}

}  // namespace journey
