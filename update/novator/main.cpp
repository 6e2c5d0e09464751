// Entry of the updater Novator: "-A" as the first argument runs it silently, the second names the
// product; the main program passes neither.
#include "platform/sys/Paths.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Translation.h"
#include "update/novator/uNovatorStart.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  widgets::InstallQtTranslation();
  return RunNovator(sys::ProgramFolder(), app.arguments().mid(1));
}
