// Entry of the report designer Tablewright: the arguments together name the template to open.
#include <QApplication>

#include "designer/DesignerStart.h"
#include "platform/sys/Paths.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return RunTablewright(sys::ProgramFolder(), app.arguments().mid(1));
}
