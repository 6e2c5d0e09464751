// The main window on a temporary project made from the template database, for looking at the page
// "竣工结算" under a virtual screen: two contracts chosen for the settlement, the window opening on
// the node of the mode: "bill" (the settlement bill on the unit project "建筑工程"), "measures"
// (its measures), "summary" (the project's summary), "labour", "material", "fees" (费用明细查看),
// "notes" (结算编制说明). With a file name after the mode the main window is drawn into that PNG
// file at 1024 x 728 and the program ends.
#include "app/settlement/uFinishWorkMainA.h"
#include "app/calc/uGSListValue.h"
#include "app/contract/uContractForms.h"
#include "app/progress/uProgreMain.h"
#include "app/settlement/uFinishWorkBuild.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uWorkMain.h"
#include "app/shell/uConfig.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PageControl.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;
using namespace settlement;

namespace {

QString Scalar(const QString& sql, const db::Params& params = {}) { return dmData().ConJS.ScalarValue(sql, params).toString(); }

QString Node(const QString& contract, int kind) {
  return Scalar(QStringLiteral("Select GUIDA From FinishWork_Tree Where GUIDE = :c And IsType = :k"),
                {{QStringLiteral("c"), contract}, {QStringLiteral("k"), kind}});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bill");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  LoadAPPInfo({dir.path(), dir.filePath(QStringLiteral("cache")), {}});
  AppDir = dir.path() + QStringLiteral("/");
  QDir().mkpath(AppDir + QStringLiteral("Data/Moban"));
  if (!OpenSampleProject(dir.path())) return 1;
  MakeSampleAnnexFolder(dir.path());
  CreateGSListValue();
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  progress_sample::AddSampleContract(QStringLiteral("c2"), 2, QStringLiteral("室外配套工程合同"), 1280000);
  for (const QString& c : {QStringLiteral("c1"), QStringLiteral("c2")}) {
    CreateModuleDefaultNodes(c, 9);
    Exec(QStringLiteral("Update FinishWork_Tree Set IsShow = 1 Where GUIDE = :c"), {{QStringLiteral("c"), c}});
  }
  // The settlement of the first contract built, with settled quantities on the first unit project.
  BuildChildTree(Node(QStringLiteral("c1"), nkBill), kBillTree);
  BuildChildTree(Node(QStringLiteral("c1"), nkLabour), kLabourTree);
  for (const auto& extract : {ExtractJSFBFX, ExtractJSCSXM, ExtractJSGLJHZ, ExtractJSHYHZ})
    extract(QStringLiteral("c1"));
  ExtractRGFTC(QStringLiteral("c1"), false, QString(), QString());
  Exec(QStringLiteral("Update FinishWork_JSFBFX Set JSGCL = Round(YSGCL * 1.08, 2), JSHJ = Round(YSHTHJ * 1.08, 2), "
                      "ZJHJ = Round(YSHTHJ * 0.08, 2), FXXS = '5', IsTZ = 0 Where ProID = 1"));

  // "view-bill", "view-labour", "view-fees": the data-sheet view on that page instead.
  const bool sheetView = mode.startsWith(QLatin1String("view-"));
  const QString page = sheetView ? mode.mid(5) : mode;
  TConfig config(sheetView ? QStringLiteral("TfmFinishWorkMainA") : kFormName);
  const int kind = page == QLatin1String("labour")     ? nkLabour
                   : page == QLatin1String("material") ? nkMaterial
                   : page == QLatin1String("fees")     ? nkFeeDetails
                   : page == QLatin1String("notes")    ? nkDescription
                                                       : nkBill;
  const QString shown = Node(QStringLiteral("c1"), kind);
  config.SaveFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), shown);
  const auto treeRow = [](const QString& cjz, int kind) {
    return Scalar(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = :t And IsType = :k"),
                  {{QStringLiteral("t"), cjz}, {QStringLiteral("k"), kind}});
  };
  const QString unit = treeRow(mode == QLatin1String("summary") ? QStringLiteral("c1P") : QStringLiteral("c1U1"), kBillTree);
  config.SaveFocused(QStringLiteral("qryChildTreeA"), shown, unit);
  config.SaveFocused(QStringLiteral("qryTreeNavBar"), Node(QStringLiteral("c1"), nkLabour), treeRow(QStringLiteral("c1U1"), kLabourTree));
  if (mode == QLatin1String("measures")) config.SaveFocused(QStringLiteral("pcJSQD"), unit, QStringLiteral("1"));

  RegisterContractForms();
  RegisterProgressForms();
  RegisterSettlementForms();
  ProjectOpened = 1;
  ProjectName = QStringLiteral("1#综合楼");
  if (sheetView) {
    TfmFinishWorkMainA view;
    view.resize(1024, 728);
    view.show();
    if (picture.isEmpty()) return app.exec();
    QTimer::singleShot(600, [&] {
      view.grab().save(picture);
      app.quit();
    });
    return app.exec();
  }
  TfmNewMain main;
  main.resize(1024, 728);
  main.show();
  main.ShowProjectView();
  // The user clicks the tab "竣工结算".
  main.pcMenu->setCurrentIndex(4);
  if (picture.isEmpty()) return app.exec();
  QTimer::singleShot(600, [&] {
    main.grab().save(picture);
    app.quit();
  });
  return app.exec();
}
