// A walk through the main program as a user takes it, on a sample project with a ledger,
// measurement, two progress periods and a settlement: each page tab of the main window clicked, the
// dialogs of the main path opened by their buttons, each window and dialog drawn into a picture and
// looked over for cut texts (CutTexts.h). Dialogs are shown through the dialog hooks, so that nothing
// waits for a user, and closed as Escape would. The screen's size is the one the program runs on.
// Usage: screen_pictures FOLDER; one PNG per window is written there, its name printed, every cut
// text printed; the exit code is 1 when a picture, a window or a dialog was missed or a text is cut.
#include "app/calc/uGSListValue.h"
#include "app/contract/uContract.h"
#include "app/contract/uContractForms.h"
#include "app/measure/uMeterage.h"
#include "app/progress/uFYDivide.h"
#include "app/progress/uProgreMain.h"
#include "app/progress/uProgressPayment.h"
#include "app/reports/uReportCentre.h"
#include "app/reports/uReportMain.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uWorkMain.h"
#include "app/shell/uMainServices.h"
#include "app/shell/uMainState.h"
#include "app/shell/uMessAgeBox.h"
#include "app/shell/uNewMain.h"
#include "app/shell/uOnlineUpdate.h"
#include "app/shell/uStartUp.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"
#include "report/windows/PreviewForm.h"
#include "tests/app/contract/LedgerSampleRows.h"
#include "tests/app/measure/MeterageSampleStages.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSamplePeriods.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/settlement/SettleSampleBuild.h"
#include "tests/screens/Pictures.h"
#include "update/common/UpdateNames.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>
#include <functional>
#include <deque>
#include <set>

namespace {

using screens::Fail;
using screens::Save;
using screens::Settle;

// The pointer moved to point of widget and the left button clicked there: some windows ask where
// the pointer is.
void ClickAt(QWidget* widget, const QPoint& point) {
  QCursor::setPos(widget->mapToGlobal(point));
  Settle(50);
  QTest::mouseClick(widget, Qt::LeftButton, {}, point);
}

// Text typed into widget a character at a time, as the input method hands Chinese text over.
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// A click of the left button on the middle of widget, as a user gives it.
bool Click(QWidget* widget, const QString& what) {
  if (!widget || !widget->isVisible()) {
    Fail(what + QStringLiteral(" is not there to click"));
    return false;
  }
  ClickAt(widget, widget->rect().center());
  return true;
}

// The row of view whose column shows text clicked (scrolled to first).
bool ClickRow(QAbstractItemView* view, const QString& text) {
  QAbstractItemModel* model = view ? view->model() : nullptr;
  for (int column = 0; model && column < model->columnCount(); ++column) {
    const QModelIndexList found = model->match(model->index(0, column), Qt::DisplayRole, text, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) continue;
    view->scrollTo(found.first());
    ClickAt(view->viewport(), view->visualRect(found.first()).center());
    Settle();
    return true;
  }
  Fail(QStringLiteral("no row ") + text + QStringLiteral(" to click"));
  return false;
}

// The row showing text clicked in the first shown tree of window that has one.
bool ClickRowIn(QWidget& window, const QString& text) {
  for (QTreeView* tree : window.findChildren<QTreeView*>()) {
    if (!tree->isVisible() || !tree->model()) continue;
    for (int column = 0; column < tree->model()->columnCount(); ++column)
      if (!tree->model()->match(tree->model()->index(0, column), Qt::DisplayRole, text, 1,
                                Qt::MatchExactly | Qt::MatchRecursive).isEmpty())
        return ClickRow(tree, text);
  }
  Fail(QStringLiteral("no row ") + text + QStringLiteral(" to click"));
  return false;
}

// The dialogs the next steps open, in order: each is drawn and checked under the name its step
// gives it, then the step's action runs on it; without one it is closed as Escape closes it. Other
// dialogs and message boxes are drawn under their object name.
struct Expected {
  QString picture;
  std::function<int(QDialog&)> action;
};
std::deque<Expected> nextDialogs;
std::set<QString> pictures;

void Next(const QString& picture, std::function<int(QDialog&)> action = {}) {
  nextDialogs.push_back({picture, std::move(action)});
}

// Whether the dialog of picture was shown.
bool Shown(const QString& picture) {
  if (pictures.count(picture)) return true;
  Fail(QStringLiteral("the dialog ") + picture + QStringLiteral(" did not show"));
  nextDialogs.clear();
  return false;
}

int EscapeResult(QDialog& dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(&dialog))
    return box->escapeButton() ? int(box->standardButton(box->escapeButton())) : int(QMessageBox::Cancel);
  return int(QDialog::Rejected);
}

widgets::DialogAnswer AnswerDialog(const widgets::DialogRequest& request) {
  if (request.kind != widgets::DialogKind::Modal && request.kind != widgets::DialogKind::Message) {
    std::fprintf(stderr, "screens: cancelled %s %s\n", qPrintable(request.title), qPrintable(request.text));
    return widgets::DialogAnswer::Cancel();
  }
  Expected step;
  if (request.kind == widgets::DialogKind::Modal && !nextDialogs.empty()) {
    step = std::move(nextDialogs.front());
    nextDialogs.pop_front();
  }
  return widgets::DialogAnswer::Drive([request, step](QDialog& dialog) {
    QString picture = step.picture;
    if (picture.isEmpty()) {
      const QString name = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                         : dialog.objectName();
      picture = (request.kind == widgets::DialogKind::Message ? QStringLiteral("message-") : QStringLiteral("dialog-")) +
                name.toLower();
      for (int n = 2; pictures.count(picture); ++n) picture = picture.section(u'~', 0, 0) + QStringLiteral("~%1").arg(n);
    }
    pictures.insert(picture);
    Settle();
    if (request.kind == widgets::DialogKind::Message)
      std::printf("message: %s: %s\n", qPrintable(picture), qPrintable(request.text.simplified()));
    Save(dialog, picture);
    return step.action ? step.action(dialog) : EscapeResult(dialog);
  });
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


// A page tab of the main window clicked; false when it is out of view (reported as a cut text).
void ClickTab(TfmNewMain& main, int index) {
  QTabBar* bar = main.pcMenu->tabBar();
  const QRect tab = bar->tabRect(index);
  if (bar->rect().contains(tab.center())) ClickAt(bar, tab.center());
  if (main.pcMenu->currentIndex() != index) Fail(QStringLiteral("the tab ") + bar->tabText(index) + QStringLiteral(" did not open"));
  Settle();
}

// A command button of the current page tab.
QToolButton* Command(TfmNewMain& main, const char* name) {
  return main.pcMenu->currentWidget()->findChild<QToolButton*>(QLatin1String(name));
}

int TabIndex(TfmNewMain& main, const QString& caption) {
  for (int i = 0; i < main.pcMenu->count(); ++i)
    if (main.pcMenu->tabBar()->tabText(i).trimmed() == caption) return i;
  Fail(QStringLiteral("no tab ") + caption);
  return -1;
}

// The page tabs in turn, each page drawn.
void WalkPages(TfmNewMain& main) {
  for (int i = 0; i < main.pcMenu->count(); ++i) {
    ClickTab(main, i);
    Save(main, PageName(i, main.pcMenu->tabBar()->tabText(i)));
  }
}

// The ledger: the contract's card beside the list, the contract's and the visa's record dialogs,
// and the dialog of a new contract.
void WalkLedger(TfmNewMain& main) {
  ClickTab(main, TabIndex(main, QStringLiteral("台账管理")));
  auto* ledger = main.findChild<TfmContract*>();
  if (!ledger) return Fail(QStringLiteral("no ledger window"));
  if (!ClickRow(ledger->gdTaiList->View(), QStringLiteral("一标段土建施工总承包合同"))) return;
  Click(ledger->btnTaiInfo, QStringLiteral("btnTaiInfo"));
  Settle();
  Save(main, QStringLiteral("ledger-card"));
  Next(QStringLiteral("contract-card"));
  if (Click(ledger->btnEditTai, QStringLiteral("btnEditTai"))) Shown(QStringLiteral("contract-card"));
  Next(QStringLiteral("contract-new"));
  if (Click(ledger->btnAddTai, QStringLiteral("btnAddTai"))) Shown(QStringLiteral("contract-new"));
  if (!ClickRow(ledger->gdTaiList->View(), QStringLiteral("基坑加深签证"))) return;
  Save(main, QStringLiteral("ledger-visa"));
  Next(QStringLiteral("visa-card"));
  if (Click(ledger->btnEditTai, QStringLiteral("btnEditTai"))) Shown(QStringLiteral("visa-card"));
}

// A node of the progress page's navigation tree opened as a click would.
void ClickNode(TfmProgressPayment& window, const QString& node) {
  if (window.Sheets().qryTreeNavBar->Locate(QStringLiteral("GUIDA"), node)) window.OpenNavNode();
  else Fail(QStringLiteral("no progress node ") + node);
  Settle();
}

// The progress page: the new-period node clicked, the fee summary of period 2, the payment rates.
void WalkProgress(TfmNewMain& main, const progress::TAddedPeriod& second) {
  ClickTab(main, TabIndex(main, QStringLiteral("进度支付")));
  auto* progress = main.findChild<TfmProgressPayment*>();
  if (!progress) return Fail(QStringLiteral("no progress window"));
  const QString addNode =
      dmData().ConJS.ScalarValue(QStringLiteral("Select Name From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'")).toString();
  // The period's name typed into the focused field, the dialog left with Escape.
  Next(QStringLiteral("progress-new-period"), [](QDialog& dialog) {
    if (QWidget* field = dialog.focusWidget()) TypeText(field, QStringLiteral("第3期（2024年5月）"));
    Settle();
    Save(dialog, QStringLiteral("progress-new-period-typed"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    return int(QDialog::Rejected);
  });
  if (ClickRow(progress->gdNavBar->View(), addNode)) Shown(QStringLiteral("progress-new-period"));
  ClickNode(*progress, progress_sample::SamplePeriodNode(second, 5));
  Save(main, QStringLiteral("progress-fees"));
  ClickNode(*progress, progress_sample::SamplePeriodNode(second, 1));
  Save(main, QStringLiteral("progress-items"));
  TfmFYDivide divide(progress);
  divide.ContractGUID = QStringLiteral("c1");
  divide.Period = 2;
  divide.FeeKind = 0;
  divide.RateMode = 1;
  divide.LoadItems();
  divide.show();
  Settle();
  Save(divide, QStringLiteral("progress-payment-rates"));
  divide.close();
}

// The settlement page: the risk rates of the bill, then the material adjustment of the first
// contract clicked in the navigation tree and its stages.
void WalkSettlement(TfmNewMain& main) {
  ClickTab(main, TabIndex(main, QStringLiteral("竣工结算")));
  auto* settlement = main.findChild<TfmFinishWorkMain*>();
  if (!settlement) return Fail(QStringLiteral("no settlement window"));
  const auto command = [&main](const char* button, const char* picture) {
    Next(QLatin1String(picture));
    if (Click(Command(main, button), QLatin1String(button))) Shown(QLatin1String(picture));
  };
  command("actSetFXXS", "settlement-risk-rates");
  if (!ClickRow(settlement->gdNavBar->View(), QStringLiteral("材料费调差(汇总)"))) return;
  // "选择调差内容" needs a class with its list of materials open, which the sample's settlement has
  // not.
  if (!ClickRowIn(*settlement, QStringLiteral("材料自分类"))) return;
  Save(main, QStringLiteral("settlement-materials"));
  command("actSetTCJieD", "settlement-adjust-stages");
}

// Two reports of the report centre's progress page, for period 2 of the first contract, previewed
// (at 70%, as the user zooms out to see the page's width); the designer opened on the first.
void WalkReports(TfmNewMain& main) {
  ClickTab(main, TabIndex(main, QStringLiteral("报表中心")));
  auto* reports = main.findChild<TfmReportMain*>();
  if (!reports) return Fail(QStringLiteral("no report page"));
  reports->ShowModulePage(1);
  reports->CbbSelFWHT[0]->setCurrentIndex(0);
  reports->CbbSelFWQS_JDZF->setCurrentIndex(reports->CbbSelFWQS_JDZF->count() - 1);
  Settle();
  Save(main, QStringLiteral("reports-progress"));
  for (const auto& [report, picture] : {std::pair{"进度款支付证书", "report-certificate"}, std::pair{"合同内分部分项", "report-items"}}) {
    reports->Centre().CurrentModule = 1;
    if (!reports->Centre().ReportList(1).Locate(QStringLiteral("ReportName"), QString::fromUtf8(report))) {
      Fail(QStringLiteral("no report ") + QString::fromUtf8(report));
      continue;
    }
    Next(QLatin1String(picture), [picture = QLatin1String(picture)](QDialog& dialog) {
      auto* preview = qobject_cast<TPreviewFrm*>(&dialog);
      if (!preview) return EscapeResult(dialog);
      preview->ComboBox1->setCurrentText(QStringLiteral("70%"));
      Settle(800);
      Save(dialog, picture + QStringLiteral("-70"));
      return int(QDialog::Rejected);
    });
    reports->actPreviewRpt_Less->trigger();
    Shown(QLatin1String(picture));
  }
  // The designer is a program of its own (designer_pictures draws its window).
  Click(Command(main, "actTablewright"), QStringLiteral("actTablewright"));
}

// The title bar: a new project, the version box with its update check. Without a network the
// online service (absent here) answers the check with "connection failed"; its notice of a new
// version brings the update question.
void WalkTitleBar(TfmNewMain& main) {
  Next(QStringLiteral("new-project"));
  if (Click(main.btnNewGC, QStringLiteral("btnNewGC"))) Shown(QStringLiteral("new-project"));
  Next(QStringLiteral("about"), [&main](QDialog& about) {
    Click(about.findChild<QPushButton*>(QStringLiteral("btnCheck")), QStringLiteral("btnCheck"));
    HandleUpdateNotice(WM_UPDATENONE, main.Handle(), update::kUpdateCheckFailed);
    Click(about.findChild<QPushButton*>(QStringLiteral("btnNotes")), QStringLiteral("btnNotes"));
    return int(QDialog::Rejected);
  });
  if (Click(main.btnAbout, QStringLiteral("btnAbout"))) Shown(QStringLiteral("about"));
  Next(QStringLiteral("update-question"));
  HandleUpdateNotice(WM_UPDATEAVAILABLE, main.Handle());
  Shown(QStringLiteral("update-question"));
}

}  // namespace

int main(int argc, char** argv) {
  TMainApplication app(argc, argv);
  widgets::InstallSystemFonts();
  if (argc < 2) {
    std::fprintf(stderr, "usage: screen_pictures FOLDER\n");
    return 2;
  }
  screens::SetPictureFolder(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  InstallReports();
  CreateGSListValue();
  OpenSystemConfigQuery();
  const progress::TAddedPeriod second = BuildProject();

  InstallMainWindowServices();
  InstallMessageBox();
  RegisterContractForms();
  RegisterMeterageForms();
  RegisterProgressForms();
  RegisterSettlementForms();
  RegisterReportForms();
  ProjectOpened = 1;
  ProjectName = QStringLiteral("新区综合体一期工程");
  widgets::DialogHook hook;
  hook.handler = &AnswerDialog;
  TfmNewMain main;
  main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  main.showMaximized();
  main.ShowProjectView();
  Settle(1000);

  WalkPages(main);
  WalkLedger(main);
  WalkProgress(main, second);
  WalkSettlement(main);
  WalkReports(main);
  WalkTitleBar(main);
  main.hide();
  return screens::WalkResult();
}
