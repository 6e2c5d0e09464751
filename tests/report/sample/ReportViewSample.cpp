// A window for looking at the report view: the editing view of a template with every kind of line,
// merged cells, a diagonal and a picture, beside the built pages of that template with Chinese
// texts, the body frame and cells split over two pages. Without arguments it shows the window;
// --shot <folder> saves pictures of both views, --pdf <file> prints the built pages into a PDF at
// 600 dpi; both then end.
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

#include "platform/paint/Printers.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportCallbacks.h"
#include "report/engine/ReportControl.h"

namespace {

// From this row on RowValue raises the finish flag that ends the data.
constexpr int kRows = 60;

// Every ninth row (9, 18 up to 54) gets a long name, which makes its cell tall enough to meet a
// page end. Any expression other than the three named ones falls to the amount: row 8 gives 8 *
// 137.5 + 1000 = "2100.00".
void RowValue(const char16_t* express, int row, char16_t* buffer, int, TCellInfo*&) {
  const QString e = QString::fromUtf16(express);
  QString value;
  if (e == QStringLiteral("序号"))
    value = QString::number(row);
  else if (e == QStringLiteral("名称"))
    value = row % 9 == 0 ? QStringLiteral("钢筋混凝土框架柱，C30商品混凝土，含模板制作安装、钢筋制作绑扎、混凝土浇捣及养护，"
                                          "按设计图示尺寸以体积计算，扣除构件内型钢所占体积，柱高自柱基上表面至柱顶高度。")
                         : QStringLiteral("挖一般土方（三类土，深度二米以内）");
  else if (e == QStringLiteral("单位"))
    value = row % 2 ? QStringLiteral("m3") : QStringLiteral("m2");
  else
    value = QString::number(row * 137.5 + 1000, 'f', 2);
  const QString finish = row >= kRows ? QStringLiteral("1") : QStringLiteral("0");
  // For row 8 the buffer receives "08", character 1, the value and a closing character 1; for row
  // 60 it starts with "160", the flag followed by the row.
  report::WriteExpressValue(buffer, finish + QString::number(row) + QChar(1) + value + QChar(1));
}
int RowIndex(int, int) { return 1; }

// The gradient covers the whole image first, since a new QImage holds undefined pixels. The
// painter is ended before saving so that drawing is complete.
QString WritePicture(const QString& folder) {
  QImage image(240, 120, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 240, 120);
  gradient.setColorAt(0, QColor(30, 90, 180));
  gradient.setColorAt(1, QColor(250, 220, 120));
  painter.fillRect(image.rect(), gradient);
  painter.setPen(Qt::white);
  painter.drawEllipse(20, 20, 80, 80);
  painter.end();
  const QString path = folder + QStringLiteral("/logo.png");
  image.save(path);
  return path;
}

// Creates the table, fills its lines and saves it as sample.rpt in the folder, next to the picture
// it loads. The folder must already exist.
QString WriteTemplate(const QString& folder) {
  TReportControl design;
  design.NewTable(1, 2, 2, 4, 1, 4, 1, 2, 1, 4, 1, 4);
  // Groups the lines by style so that the code below can address them as "first column head line"
  // and so on. Every style value must stay below 7, and the indexes used below rely on the line
  // counts passed to NewTable, above all on two column head lines.
  QList<TReportLine*> byStyle[7];
  for (TReportLine* line : design.FLineList) byStyle[line->FLineStyle].append(line);
  TReportLine* head = byStyle[lsPageHead][0];
  head->FCells[0]->SetCellText(QStringLiteral("分部分项工程量清单与计价表"));
  head->FCells[0]->SetFontSize(16);
  head->FCells[0]->FHorzAlign = 1;
  head->FCells[0]->FVertAlign = 1;
  // WritePicture runs as the argument, so the file exists by the time it is loaded.
  head->FCells[1]->FBackImage.LoadFromFile(WritePicture(folder));
  head->FCells[1]->FBackImage.FDisplayMode = 2;
  head->FCells[1]->FBackImage.FHAlign = 1;
  head->SetLineHeight(60);
  const QStringList titles = {QStringLiteral("序号"), QStringLiteral("项目名称"), QStringLiteral("计量单位"),
                              QStringLiteral("金额（元）")};
  for (int i = 0; i < 4; ++i) byStyle[lsColHead][0]->FCells[i]->SetCellText(titles[i]);
  byStyle[lsColHead][1]->FCells[3]->SetCellText(QStringLiteral("合价"));
  byStyle[lsColHead][0]->FCells[0]->FDiagonal = 0x001;
  // The number and name heads span both head lines.
  for (int col : {1, 0}) {
    // Each pass merges one column's two head cells. Clearing the selection afterwards keeps the
    // cells of column 1 out of the merge of column 0.
    design.AddSelectedCell(byStyle[lsColHead][0]->FCells[col]);
    design.AddSelectedCell(byStyle[lsColHead][1]->FCells[col]);
    design.CombineCell();
    design.RemoveAllSelectedCell();
  }
  const QStringList values = {QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("单位"),
                              QStringLiteral("金额")};
  for (int i = 0; i < 4; ++i) byStyle[lsDetail][0]->FCells[i]->SetCellValue(values[i]);
  byStyle[lsSubtotal][0]->FCells[0]->SetCellText(QStringLiteral("本页小计"));
  byStyle[lsTotal][0]->FCells[0]->SetCellText(QStringLiteral("合计"));
  byStyle[lsPageFood][0]->FCells[0]->SetCellText(QStringLiteral("编制人：张三"));
  byStyle[lsPageFood][0]->FCells[1]->SetCellValue(QStringLiteral("第&[页码]页 共&[总页数]页"));
  // Narrow columns for the number and unit, a wide one for the name.
  design.UpdateLines();
  design.SetPageSize(200, 210, false);
  const QString path = folder + QStringLiteral("/sample.rpt");
  design.SaveToFile(path, false);
  return path;
}

// Stands in for the machine's printers, so that the normal print path of the report control writes
// a PDF. It has no device to look for, and each Open returns a fresh QPrinter on the same output
// path.
class PdfPrinter : public paint::PrinterInterface {
 public:
  explicit PdfPrinter(QString path) : path_(std::move(path)) {}
  bool Installed() const override { return true; }
  std::shared_ptr<QPrinter> Open() override {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path_);
    // Replaces the resolution that HighResolution mode picked.
    printer->setResolution(600);
    return printer;
  }
  QList<paint::PaperSize> PaperSizes(const QPrinter&) const override { return {{2100, 2970}, {2100, 2000}}; }

 private:
  QString path_;
};

// The scroll area takes ownership of the view, and the layout it is added to later gives the area
// its parent, so nothing needs deleting by hand.
QScrollArea* Scrolled(QWidget* view) {
  auto* area = new QScrollArea;
  area->setWidget(view);
  area->setBackgroundRole(QPalette::Dark);
  return area;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QStringList args = app.arguments();
  // Holds the template and its picture for both views and removes them when main returns.
  QTemporaryDir folder;
  const QString path = WriteTemplate(folder.path());

  QWidget window;
  window.setWindowTitle(QStringLiteral("报表视图样例"));
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QHBoxLayout;
  auto* prior = new QPushButton(QStringLiteral("上一页"));
  auto* next = new QPushButton(QStringLiteral("下一页"));
  auto* page = new QLabel;
  bar->addWidget(prior);
  bar->addWidget(next);
  bar->addWidget(page);
  bar->addStretch();
  layout->addLayout(bar);
  auto* views = new QHBoxLayout;
  layout->addLayout(views, 1);

  // Two controls work from the same file: this one loads it for editing, the other builds pages
  // from it with the row callbacks.
  auto* design = new TReportControl;
  design->LoadFromFileXE(path, 1, 0);
  auto* built = new TReportControl;
  // Mode flags and callbacks are in place before Prepare, which builds with them.
  built->FPreviewStatus = true;
  built->FDesignStatus = false;
  built->SetExpressValue(&RowValue);
  built->SetGetRowIndex(&RowIndex);
  views->addWidget(Scrolled(design));
  views->addWidget(Scrolled(built));
  // Captures the two pointers by value, so copies of this lambda in the button handlers and in
  // OnBuildFinish remain usable after main has moved on.
  const auto showPage = [built, page] {
    page->setText(QStringLiteral("第%1页 / 共%2页").arg(built->FCurPageNum).arg(built->GetPageCount()));
  };
  QObject::connect(prior, &QPushButton::clicked, [built, showPage] {
    built->PriorPage();
    showPage();
  });
  QObject::connect(next, &QPushButton::clicked, [built, showPage] {
    built->NextPage();
    showPage();
  });
  // Set before Prepare so that the end of the build finds it and fills in the page label.
  built->OnBuildFinish = [showPage](TReportControl*, bool) { showPage(); };
  ConvertM2Enabled = ConvertM3Enabled = true;
  // The build may still be running when Prepare returns. The loop after it pumps events until the
  // flag drops, so everything further down works on finished pages.
  built->Prepare(path, QStringLiteral("分部分项工程量清单与计价表"), false,
                 QStringLiteral("{\"GroupIndex\":99,\"ParamTypeIndex\":0,\"ParamName\":\"外框加粗\",\"ParamValue\":\"是\"}"),
                 1, 1, false, false, 0);
  while (built->FPrepareing) QCoreApplication::processEvents();
  window.resize(1720, 1000);

  // Position 0 is the program name and a missing option gives -1, so only a positive index means
  // the option was given.
  const int shot = int(args.indexOf(QStringLiteral("--shot")));
  const int pdf = int(args.indexOf(QStringLiteral("--pdf")));
  // The folder must follow the option. With --shot as the last argument nothing is saved, yet the
  // program still ends below without showing the window.
  if (shot > 0 && shot + 1 < args.size()) {
    const QString out = args[shot + 1];
    // Saving a picture doesn't create folders, so the path is made first.
    QDir().mkpath(out);
    window.show();
    QCoreApplication::processEvents();
    design->grab().save(out + QStringLiteral("/design.png"));
    // The first page that carries the rest of a cell split at the page end.
    int split = 1;
    // A cell whose owner lies on another page is the continuation of a split cell; a merged cell
    // with its owner on the same page doesn't count. The test for 1 keeps the first hit. If there
    // is none, split stays 1 and the loop below writes page 1 twice to the same file.
    for (const TReportLine* line : built->FLineList)
      for (const TReportCell* cell : line->FCells)
        if (cell->FOwnerCell && cell->FOwnerLine->FPageIndex != cell->FOwnerCell->FOwnerLine->FPageIndex && split == 1)
          split = line->FPageIndex;
    for (int p : {1, split}) {
      built->FCurPageNum = p;
      built->grab().save(out + QStringLiteral("/built-page%1.png").arg(p));
    }
    // Goes back to the first page so that the window picture doesn't show the split page.
    built->FCurPageNum = 1;
    window.grab().save(out + QStringLiteral("/window.png"));
    std::printf("pages %d, split cell continues on page %d\n", built->GetPageCount(), split);
  }
  if (pdf > 0 && pdf + 1 < args.size()) {
    // Must come before PrintIt, which would otherwise not find this printer.
    paint::InstallPrinters(std::make_shared<PdfPrinter>(args[pdf + 1]));
    built->PrintIt(false);
    std::printf("printed %d pages\n", built->GetPageCount());
  }
  if (shot > 0 || pdf > 0) return 0;
  window.show();
  showPage();
  return app.exec();
}
