// The Report library's windows over a Chinese report, for looking at them under a virtual
// screen: "preview" (the preview of a built report), "print" and "printing" (the print window before
// and once printing has begun), "excel" and "excel-full" (the workbook export's options in both
// modes), "pdf <file>" (a PDF export of the report into file, for rendering). With a second argument (a PNG path) the window is saved
// there once it has settled and the program ends; otherwise it runs until closed.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportControl.h"
#include "report/library/ExportToExcelForm.h"
#include "report/library/Report.h"
#include "report/library/ReptoPrnForm.h"
#include "report/windows/PreviewForm.h"

namespace {

// kHead and kExpressions run in parallel over the six columns. Value finds a column by its
// position in kExpressions, so a change of order there must be matched in kHead, in the widths of
// MakeTemplate and in the values array of Value.
const QStringList kHead = {QStringLiteral("序号"), QStringLiteral("项目名称及特征描述"), QStringLiteral("单位"),
                           QStringLiteral("工程量"), QStringLiteral("综合单价（元）"), QStringLiteral("合价（元）")};
const QStringList kExpressions = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"),
                                  QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("合价")};
// Indexed together with kUnits by the same remainder, so both lists need the same length.
const QStringList kNames = {QStringLiteral("挖一般土方，三类土，深度二米以内"), QStringLiteral("现浇混凝土矩形柱 C30"),
                            QStringLiteral("钢筋制作安装 HRB400 直径 12 以内"), QStringLiteral("砌筑加气混凝土砌块墙"),
                            QStringLiteral("外墙涂料两遍，腻子找平")};
const QStringList kUnits = {QStringLiteral("m3"), QStringLiteral("m3"), QStringLiteral("t"), QStringLiteral("m3"),
                            QStringLiteral("m2")};
constexpr int kRows = 95;

// The answer is a finish flag, the row number, character 1 and the text. Row 7 takes name 1 (6 %
// 5), quantity 87.50 and price 317.00, so 合价 gives "07", character 1, "27737.50". From row 95 on
// the flag is "1". An expression not in the list gives an empty text. Rows must start at 1, since
// row 0 would index the lists at -1.
void Value(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const int column = int(kExpressions.indexOf(QString::fromUtf16(express)));
  const int i = (row - 1) % kNames.size();
  const double quantity = 12.5 * row;
  const double price = 300 + 17 * i;
  const QString values[] = {QString::number(row), kNames[i], kUnits[i], QString::number(quantity, 'f', 2),
                            QString::number(price, 'f', 2), QString::number(quantity * price, 'f', 2)};
  report::WriteExpressValue(buffer, (row >= kRows ? QStringLiteral("1") : QStringLiteral("0")) + QString::number(row) +
                                        QChar(1) + (column >= 0 ? values[column] : QString()));
}

// Whatever the arguments, the answer is 1, which keeps to the lowest row Value can index.
int Row(int, int) { return 1; }

// Builds the table in memory, fills its lines by style and saves it; the returned path is the one
// passed in, so the call can be used as an expression.
QString MakeTemplate(const QString& path) {
  const int widths[6] = {40, 250, 50, 90, 110, 120};
  TReportControl design;
  design.NewTable(2, 1, 1, 6, 1, 6, 1, 1, 0, 0, 0, 0);
  int headLine = 0;
  for (TReportLine* line : design.FLineList) {
    // Only six-cell lines get the column widths; lines with another number of cells keep the
    // layout NewTable gave them. Each left edge is the sum of the widths before it, so with a
    // first edge of L the columns start at L, L+40, L+290, L+340, L+430 and L+540.
    if (line->FCells.size() == 6) {
      int left = line->FCells[0]->FCellLeft;
      for (int c = 0; c < 6; ++c) {
        line->FCells[c]->SetCellLeft(left);
        line->FCells[c]->SetCellWidth(widths[c]);
        left += widths[c];
      }
    }
    switch (line->FLineStyle) {
      case lsPageHead:
        // The first page head line carries the title, any later one the page counter. The counter
        // goes in as a cell value because its placeholders are filled in when pages are built,
        // while the title is fixed text.
        if (headLine++ == 0)
          line->FCells[0]->SetCellText(QStringLiteral("分部分项工程量清单与计价表"));
        else
          line->FCells[0]->SetCellValue(QStringLiteral("第&[页码]页 共&[总页数]页"));
        line->FCells[0]->FHorzAlign = 1;
        break;
      case lsColHead:
        for (int c = 0; c < 6; ++c) line->FCells[c]->SetCellText(kHead[c]);
        break;
      case lsDetail:
        for (int c = 0; c < 6; ++c) line->FCells[c]->SetCellValue(kExpressions[c]);
        for (int c = 3; c < 6; ++c) line->FCells[c]->FHorzAlign = 2;
        break;
      case lsPageFood: line->FCells[0]->SetCellText(QStringLiteral("编制人：            审核人：")); break;
      default: break;
    }
  }
  design.UpdateLines();
  design.SaveToFile(path, false);
  return path;
}

// The template callback is a plain function and can't capture anything, so the path reaches it
// through this variable. main sets it before any export starts.
QString templatePath;
// Hands out one template: the first call fills the name and title, and later calls return with the
// buffers untouched. The counter is static, so this works for a single export per run of the
// program.
void OneTemplate(char16_t* fileName, int32_t, char16_t* title, int32_t, uint8_t*, int32_t* start, int32_t* total,
                 char16_t**, QString*) {
  static int handed = 0;
  if (handed++ > 0) return;
  // The extra element copies the terminating null that utf16() provides.
  std::copy_n(reinterpret_cast<const char16_t*>(templatePath.utf16()), templatePath.size() + 1, fileName);
  const QString shown = QStringLiteral("分部分项工程量清单与计价表");
  std::copy_n(reinterpret_cast<const char16_t*>(shown.utf16()), shown.size() + 1, title);
  *start = *total = -1;
}

// Checks ready every 100 ms, then waits another 500 ms for painting before it saves the picture
// and ends the event loop. An empty path sets up nothing, so the window stays until closed. The
// window and whatever ready refers to must outlive app.exec().
void SaveWhenSettled(QWidget& window, const QString& png, const std::function<bool()>& ready) {
  if (png.isEmpty()) return;
  auto* timer = new QTimer(&window);
  QObject::connect(timer, &QTimer::timeout, &window, [&window, png, ready, timer] {
    if (!ready()) return;
    // Without the stop, further ticks during the half-second wait would each schedule another
    // save.
    timer->stop();
    QTimer::singleShot(500, &window, [&window, png] {
      window.grab().save(png);
      QApplication::exit(0);
    });
  });
  timer->start(100);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("preview");
  const QString target = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  // Must live until main returns, because the template is inside and is deleted with the folder.
  QTemporaryDir dir;
  templatePath = MakeTemplate(dir.filePath(QStringLiteral("清单计价.rpt")));

  if (mode == QLatin1String("pdf")) {
    // Lets the export run unattended: the save dialog gets the target path, a modal dialog is
    // pumped until it closes itself, and any other request is answered with Yes.
    widgets::DialogHook hook;
    hook.handler = [&](const widgets::DialogRequest& request) {
      if (request.kind == widgets::DialogKind::SaveFile) return widgets::DialogAnswer::Files({target});
      if (request.kind == widgets::DialogKind::Modal)
        return widgets::DialogAnswer::Drive([](QDialog& dialog) {
          while (dialog.isVisible()) QApplication::processEvents(QEventLoop::AllEvents, 20);
          return dialog.result();
        });
      return widgets::DialogAnswer::Result(QMessageBox::Yes);
    };
    return ExportPdf(nullptr, &Value, &Row, nullptr, &OneTemplate, 0) == 0 ? 0 : 1;
  }

  if (mode == QLatin1String("preview")) {
    TPreviewFrm form;
    form.szFileName = templatePath;
    form.szReportTitle = QStringLiteral("分部分项工程量清单与计价表");
    form.RepCtl->SetExpressValue(&Value);
    form.RepCtl->SetGetRowIndex(&Row);
    form.show();
    // Both conditions count: before building starts the flag may be down while there are still no
    // pages.
    SaveWhenSettled(form, target, [&] { return !form.RepCtl->FPrepareing && form.RepCtl->GetPageCount() > 0; });
    return app.exec();
  }

  if (mode == QLatin1String("print") || mode == QLatin1String("printing")) {
    TReptoPrnFrm form;
    if (mode == QLatin1String("printing")) {
      // As once printing has begun: the report's name and its page counter in place of the start panel.
      form.Panel3->hide();
      form.StatusPanel->show();
      form.Label2->setText(QStringLiteral("分部分项工程量清单与计价表（第二标段，含措施项目）"));
      form.Label4->setText(QStringLiteral("12"));
    }
    form.show();
    SaveWhenSettled(form, target, [] { return true; });
    return app.exec();
  }

  // Reached by every mode not handled above, so an unknown mode also opens this window, with R1
  // unchecked.
  TExportToExcelFrm form;
  form.R1->setChecked(mode == QLatin1String("excel-full"));
  form.show();
  SaveWhenSettled(form, target, [] { return true; });
  return app.exec();
}
