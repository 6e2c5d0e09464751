// Entry of the main program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "app/shell/uShellHooks.h"
#include "platform/sys/Version.h"
#include "platform/widgets/Fonts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(sys::kProductName));
  QApplication::setApplicationVersion(QString::fromUtf8(sys::kAppVersionText));
  widgets::InstallSystemFonts();
  InstallShellHooks();

  // The module windows stand on the shell that is still being built; until then the program
  // opens its main window empty.
  QMainWindow window;
  window.setObjectName(QStringLiteral("TfmNewMain"));
  window.setWindowTitle(QString::fromUtf8(sys::kProductName));
  window.setCentralWidget(new QLabel(QString::fromUtf8(sys::kProductName)));
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
