// The designer's windows for looking at under a virtual screen (not part of the product).
//   template PATH [SOURCE]  writes the sample template (with that data-source text) and ends
//   wizard FOLDER [TAB]  the new-table dialog on a fake printer, the data sources of FOLDER
//   designer FOLDER TEMPLATE  the designer's main window with the template, on a fake printer
//   screenshot PNG    the whole screen into a picture
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QComboBox>
#include <cstdio>

#include "designer/DesignerStart.h"
#include "designer/MainForm.h"
#include "designer/NewTableForm.h"
#include "platform/widgets/Fonts.h"
#include "tests/designer/SampleTemplate.h"
#include "tests/support/FakePrinters.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QStringList args = app.arguments();
  const QString mode = args.value(1);
  if (mode == QLatin1String("template")) return designertest::WriteSampleTemplate(args.value(2), args.value(3)) ? 0 : 1;
  if (mode == QLatin1String("wizard")) {
    testsupport::FakePrinterScope printer(std::make_shared<testsupport::FakePrinters>());
    TNewTableFrm form(args.value(2));
    form.LoadDialog();
    form.PageControl1->setCurrentIndex(args.value(3).toInt());
    form.ComboBox6->setCurrentIndex(1);
    form.show();
    return QApplication::exec();
  }
  if (mode == QLatin1String("designer")) {
    InstallDesignerHooks();
    testsupport::FakePrinterScope printer(std::make_shared<testsupport::FakePrinters>());
    TMainFrm window(args.value(2));
    window.StartPath = args.value(3);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
    window.show();
    return QApplication::exec();
  }
  if (mode == QLatin1String("screenshot")) return QApplication::primaryScreen()->grabWindow(0).save(args.value(2)) ? 0 : 1;
  std::fprintf(stderr, "template PATH | wizard FOLDER | screenshot PNG\n");
  return 2;
}
