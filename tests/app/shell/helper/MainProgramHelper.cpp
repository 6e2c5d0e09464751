// The main program as the tests start it in a process of its own: the program's entry with every
// message box answered at once and its text written to the output ("MESSAGE " + text), the
// new/open dialog stood in for by the project routines, and "READY " + the working folder once the
// main window is idle with the project of the command line open (or with none).
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"

#include "../ProjectRoutines.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

void Say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  TMainApplication app(argc, argv);
  widgets::InstallSystemFonts();
  widgets::DialogHook answers;
  answers.handler = [](const widgets::DialogRequest&) {
    return widgets::DialogAnswer::Drive([](QDialog& dialog) {
      if (auto* box = dynamic_cast<TfmMessAgeBox*>(&dialog)) Say(QStringLiteral("MESSAGE ") + box->Text());
      return int(TfmMessAgeBox::mrOk);
    });
  };
  projectroutines::TDialogStandIn dialog;
  TMainWindowServices services;
  services.NewOpenProjectDialog = std::ref(dialog);
  SetMainWindowServices(services);

  const bool withProject = argc > 1;
  auto* ready = new QTimer(&app);
  ready->setInterval(20);
  QObject::connect(ready, &QTimer::timeout, [ready, withProject] {
    TfmNewMain* main = NewMainForm();
    // The load-progress window lets events run while the pages open: ready means all are open.
    if (!main || !main->isVisible() || (withProject && (!main->ProjectShown() || !main->PagesReady()))) return;
    ready->stop();
    Say(QStringLiteral("READY ") + ProjectWorkDir);
  });
  ready->start();
  return RunMainProgram();
}
