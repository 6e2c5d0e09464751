// Pictures of the main program's windows at 1600 x 1000, for the README and for looking at them: the
// main window on a project with a ledger, measurement, two progress periods and a settlement, each
// module page in turn, then the main dialogs (shown through the dialog hooks, so that nothing waits
// for a user). Usage: screen_pictures FOLDER; one PNG per window is written there, its name printed.
#include "app/calc/uGSListValue.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractForms.h"
#include "app/measure/uMeterage.h"
#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreAdd.h"
#include "app/progress/uProgreMain.h"
#include "app/progress/uProgressPayment.h"
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportMain.h"
#include "app/settlement/uWorkMain.h"
#include "app/shell/uMainState.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uNewProjectForm.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PageControl.h"
#include "report/windows/PreviewForm.h"
#include "tests/app/contract/LedgerSampleRows.h"
#include "tests/app/measure/MeterageSampleStages.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSamplePeriods.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/settlement/SettleSampleBuild.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

const QSize kScreen(1600, 1000);
QString outFolder;
int failures = 0;

// Lets the windows lay out and paint.
void Settle(int ms = 600) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void Save(QWidget& window, const QString& name) {
  const QString path = QDir(outFolder).filePath(name + QStringLiteral(".png"));
  if (window.grab().save(path)) {
    std::printf("%s\n", qPrintable(path));
  } else {
    std::fprintf(stderr, "screens: %s not written\n", qPrintable(path));
    ++failures;
  }
}

// The installed report templates in the program folder, the report library beside the staged program.
void InstallReports() {
  const QString installed = QStringLiteral(QV_STAGE_DIR "/NREP");
  for (const QString& module : QDir(installed).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString group = installed + u'/' + module + QStringLiteral("/标准报表");
    const QString target = AppDir + QStringLiteral("NREP/") + module + QStringLiteral("/标准报表/");
    QDir().mkpath(target);
    for (const QString& name : QDir(group).entryList({QStringLiteral("*.rpt")})) QFile::copy(group + u'/' + name, target + name);
  }
  QFile::copy(installed + QStringLiteral("/printdatasource.ini"), AppDir + QStringLiteral("NREP/printdatasource.ini"));
  ReportLibraryPath = QStringLiteral(QV_STAGE_DIR "/Report.so");
}

// The ledger of the sample rows with the two contracts of the bills placed in its section. The
// second progress period of the first contract.
progress::TAddedPeriod BuildProject() {
  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  progress_sample::AddSampleContract(QStringLiteral("c2"), 2, QStringLiteral("室外配套工程合同"), 1280000);
  ledger_sample::AddSampleLedgers();
  int n = 3;
  for (const auto& [key, money] : {std::pair{"c1", 4051640}, std::pair{"c2", 1280000}})
    progress_sample::Exec(QStringLiteral("Update ContractHT Set Parent = '0000000000000001', DataID = :d, Level = 2, "
                                         "TaiType = 1, TaiTypeLabel = '合同', TaiMoney = :m, HTMoney = :m Where GUIDA = :g"),
                          {{QStringLiteral("d"), QStringLiteral("0000000000000001%1").arg(n++, 8, 10, QLatin1Char('0'))},
                           {QStringLiteral("m"), money}, {QStringLiteral("g"), QLatin1String(key)}});
  measure_sample::AddSampleMeasurement(0);
  const progress::TAddedPeriod second = progress_sample::AddSamplePeriods();
  progress_sample::SumSamplePeriod(second);
  progress_sample::FocusSamplePeriod(second, progress_sample::SamplePeriodNode(second, 1), 3);
  settlement_sample::BuildSampleSettlement();
  TConfig config(QStringLiteral("TfmFinishWorkMain"));
  const QString bill = settlement_sample::Node(QStringLiteral("c1"), settlement::nkBill);
  config.SaveFocused(QStringLiteral("qryTreeNavBar"), QStringLiteral("NavBar"), bill);
  config.SaveFocused(QStringLiteral("qryChildTreeA"), bill,
                     settlement_sample::Scalar(QStringLiteral("Select GUIDA From FinishWork_ChildTree Where GUIDC = 'c1U1' "
                                                              "And IsType = :k"),
                                               {{QStringLiteral("k"), settlement::kBillTree}}));
  return second;
}

// The file name of a module page by its tab.
QString PageName(int index, const QString& caption) {
  static const QMap<QString, QString> names = {
      {QStringLiteral("工程信息"), QStringLiteral("project")}, {QStringLiteral("台账管理"), QStringLiteral("ledger")},
      {QStringLiteral("计量管理"), QStringLiteral("measurement")}, {QStringLiteral("进度支付"), QStringLiteral("progress")},
      {QStringLiteral("竣工结算"), QStringLiteral("settlement")}, {QStringLiteral("报表中心"), QStringLiteral("reports")},
      {QStringLiteral("资料管理"), QStringLiteral("documents")}, {QStringLiteral("工程设置"), QStringLiteral("settings")}};
  return QStringLiteral("main-%1-%2").arg(index + 1).arg(names.value(caption.trimmed(), QStringLiteral("page")));
}

// A report of the report centre's progress page, for period 2 of the first contract, previewed;
// the preview drawn while it shows (at 70%, as the user zooms it out to see the page's width) and closed.
void PreviewReport(TfmReportMain& reports, const QString& report, const QString& name) {
  reports.Centre().CurrentModule = 1;
  if (!reports.Centre().ReportList(1).Locate(QStringLiteral("ReportName"), report)) {
    std::fprintf(stderr, "screens: no report %s\n", qPrintable(report));
    ++failures;
    return;
  }
  widgets::DialogHook hook;
  bool shown = false;
  hook.handler = [&](const widgets::DialogRequest& request) {
    if (request.kind == widgets::DialogKind::Modal && request.objectName == QLatin1String("TPreviewFrm"))
      return widgets::DialogAnswer::Drive([&](QDialog& dialog) {
        Settle(800);
        static_cast<TPreviewFrm&>(dialog).ComboBox1->setCurrentText(QStringLiteral("70%"));
        Settle(800);
        Save(dialog, name);
        shown = true;
        return int(QDialog::Rejected);
      });
    std::fprintf(stderr, "screens: answered %s\n", qPrintable(request.objectName + u' ' + request.text));
    return widgets::DialogAnswer::Cancel();
  };
  reports.actPreviewRpt_Less->trigger();
  if (!shown) {
    std::fprintf(stderr, "screens: the preview of %s did not show\n", qPrintable(report));
    ++failures;
  }
}

// The report centre on the progress page with period 2 of the first contract chosen, and two of its
// reports previewed.
void PreviewReports(TfmNewMain& main, int reportsTab) {
  main.pcMenu->setCurrentIndex(reportsTab);
  Settle();
  auto* reports = main.findChild<TfmReportMain*>();
  if (!reports) {
    std::fprintf(stderr, "screens: no report page\n");
    ++failures;
    return;
  }
  reports->ShowModulePage(1);
  reports->CbbSelFWHT[0]->setCurrentIndex(0);
  reports->CbbSelFWQS_JDZF->setCurrentIndex(reports->CbbSelFWQS_JDZF->count() - 1);
  Settle();
  Save(main, QStringLiteral("reports-progress"));
  PreviewReport(*reports, QStringLiteral("进度款支付证书"), QStringLiteral("report-certificate"));
  PreviewReport(*reports, QStringLiteral("合同内分部分项"), QStringLiteral("report-items"));
}

// The new-project dialog on its new-project page, drawn while it shows and cancelled.
void SaveNewProjectDialog() {
  widgets::DialogHook hook;
  bool shown = false;
  hook.handler = [&](const widgets::DialogRequest& request) {
    if (request.kind == widgets::DialogKind::Modal)
      return widgets::DialogAnswer::Drive([&](QDialog& dialog) {
        Settle();
        Save(dialog, QStringLiteral("new-project"));
        shown = true;
        return int(QDialog::Rejected);
      });
    std::fprintf(stderr, "screens: answered %s\n", qPrintable(request.text));
    return widgets::DialogAnswer::Cancel();
  };
  ShowNewProject(2);
  if (!shown) {
    std::fprintf(stderr, "screens: the new-project dialog did not show\n");
    ++failures;
  }
}

// A node of the progress page's navigation tree opened as a click would.
void ClickNode(TfmProgressPayment& window, const QString& node) {
  if (window.Sheets().qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node)) window.OpenNavNode();
  else std::fprintf(stderr, "screens: no progress node %s\n", qPrintable(node));
  Settle();
}

// A dialog of a page shown beside the main window, drawn and closed.
void SaveDialog(QWidget& dialog, const QString& name) {
  dialog.show();
  Settle();
  Save(dialog, name);
  dialog.close();
}

}  // namespace

int main(int argc, char** argv) {
  TMainApplication app(argc, argv);
  widgets::InstallSystemFonts();
  if (argc < 2) {
    std::fprintf(stderr, "usage: screen_pictures FOLDER\n");
    return 2;
  }
  outFolder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outFolder);
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  InstallReports();
  CreateGSListValue();
  OpenSystemConfigQuery();
  const progress::TAddedPeriod second = BuildProject();

  RegisterContractForms();
  RegisterMeterageForms();
  RegisterProgressForms();
  RegisterSettlementForms();
  RegisterReportForms();
  ProjectOpened = 1;
  ProjectName = QStringLiteral("新区综合体一期工程");
  TfmNewMain main;
  main.resize(kScreen);
  main.show();
  main.ShowProjectView();
  Settle(1000);

  int reportsTab = -1;
  for (int i = 0; i < main.pcMenu->count(); ++i) {
    main.pcMenu->setCurrentIndex(i);
    Settle();
    const QString caption = main.pcMenu->tabBar()->tabText(i);
    if (caption.trimmed() == QStringLiteral("报表中心")) reportsTab = i;
    Save(main, PageName(i, caption));
  }

  // The ledger with the card of the contract of the first section.
  main.pcMenu->setCurrentIndex(1);
  Settle();
  if (auto* ledger = main.findChild<TfmContract*>()) {
    ledger->ReloadLedgers(QStringLiteral("A"));
    ledger->btnTaiInfo->click();
    Settle();
    Save(main, QStringLiteral("ledger-card"));
  }

  // The fee summary of period 2, then the new-period and the payment-rate dialogs of the progress page.
  main.pcMenu->setCurrentIndex(3);
  Settle();
  if (auto* progress = main.findChild<TfmProgressPayment*>()) {
    ClickNode(*progress, progress_sample::SamplePeriodNode(second, 5));
    Save(main, QStringLiteral("progress-fees"));
    ClickNode(*progress, progress_sample::SamplePeriodNode(second, 1));
    TfmProgreAdd add(progress);
    add.RootKey = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = -1 And GUIDE = 'c1'"))
                      .toString();
    add.ContractKey = QStringLiteral("c1");
    add.edtName->setText(QStringLiteral("第3期（2024年5月）"));
    SaveDialog(add, QStringLiteral("progress-new-period"));
    TfmFYDivide divide(progress);
    divide.ContractGUID = QStringLiteral("c1");
    divide.Period = 2;
    divide.FeeKind = 0;
    divide.RateMode = 1;
    divide.LoadItems();
    SaveDialog(divide, QStringLiteral("progress-payment-rates"));
  }

  if (reportsTab >= 0) {
    PreviewReports(main, reportsTab);
  } else {
    std::fprintf(stderr, "screens: no tab 报表中心\n");
    ++failures;
  }
  SaveNewProjectDialog();
  main.hide();
  return failures == 0 ? 0 : 1;
}
