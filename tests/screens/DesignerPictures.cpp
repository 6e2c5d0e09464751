// The report designer's main window on a template, drawn and checked for cut texts as the main
// program's walk does (the designer is a program of its own, started by "打开报表设计器").
// Usage: designer_pictures FOLDER TEMPLATE.
#include "designer/DesignerStart.h"
#include "designer/MainForm.h"
#include "tests/screens/Pictures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: designer_pictures FOLDER TEMPLATE\n");
    return 2;
  }
  screens::SetPictureFolder(QString::fromLocal8Bit(argv[1]));
  InstallDesignerHooks();
  TMainFrm window(QStringLiteral(QV_STAGE_DIR "/NREP"));
  window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  window.showMaximized();
  window.OpenTemplateFile(QString::fromLocal8Bit(argv[2]));
  screens::Settle(1000);
  screens::Save(window, QStringLiteral("designer"));
  return screens::WalkResult();
}
