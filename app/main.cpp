// Entry of the main program.
#include <QApplication>

#include "app/contract/uContractForms.h"
#include "app/measure/uMeterage.h"
#include "app/progress/uProgreMain.h"
#include "app/reports/uReportMain.h"
#include "app/settlement/uWorkMain.h"
#include "app/shell/uStartUp.h"
#include "platform/sys/Version.h"
#include "platform/widgets/Fonts.h"

// Creates the application object before anything that depends on it, then sets name and version,
// installs the fonts and registers the form groups, and only then enters RunMainProgram, whose
// result becomes the exit code of the process.
int main(int argc, char* argv[]) {
  TMainApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(sys::kProductName));
  QApplication::setApplicationVersion(QString::fromUtf8(sys::kAppVersionText));
  widgets::InstallSystemFonts();
  RegisterContractForms();
  RegisterMeterageForms();
  RegisterProgressForms();
  RegisterSettlementForms();
  RegisterReportForms();
  return RunMainProgram();
}
