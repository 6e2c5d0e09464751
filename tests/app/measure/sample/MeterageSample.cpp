// The page "计量管理" on a temporary project made from the template database, for looking at it
// under a virtual screen: a contract whose bill node has two stages with quantities, the first unit
// work open. Modes: "page" (the window at the size of the main window's client area), "manual" (the
// same in manual mode), "main" (the main window at 1024 x 728 on "计量管理"). With a file name after
// the mode the window is drawn into that PNG file and the program ends.
#include "app/contract/uContractForms.h"
#include "app/measure/uMeterage.h"
#include "app/measure/uMeterageDetails.h"
#include "app/measure/uMeterageNode.h"
#include "app/measure/uMeterageStages.h"
#include "app/measure/uMeterageSums.h"
#include "app/progress/uProgreMain.h"
#include "app/shell/uConfig.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uContractModules.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/measure/MeterageSampleStages.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("page");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼总承包合同"), 4051640);
  measure_sample::AddSampleMeasurement(mode == QLatin1String("manual") ? 1 : 0);

  std::unique_ptr<TfmNewMain> main;
  if (mode == QLatin1String("main")) {
    RegisterContractForms();
    RegisterMeterageForms();
    RegisterProgressForms();
    ProjectOpened = 1;
    ProjectName = QStringLiteral("1#综合楼");
    main = std::make_unique<TfmNewMain>();
    main->resize(1024, 728);
    main->show();
    main->ShowProjectView();
    main->pcMenu->setCurrentIndex(2);
    if (picture.isEmpty()) return app.exec();
    QTimer::singleShot(800, [&] {
      main->grab().save(picture);
      app.quit();
    });
    return app.exec();
  }
  TfmMeterage window;
  window.setWindowFlags(Qt::Window);
  window.resize(1024, 600);
  window.ModuleOpened();
  window.show();
  if (picture.isEmpty()) return app.exec();
  QTimer::singleShot(800, [&] {
    window.grab().save(picture);
    app.quit();
  });
  return app.exec();
}
