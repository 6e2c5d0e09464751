// The data-sheet view "进度支付（数据表视图）" on a temporary project made from the template
// database, for looking at it under a virtual screen: a contract with two periods. Modes: "htn"
// (the second period's "合同内" on the project node, with its posted amounts), "unit" (the same on
// a unit work), "notes" (工程说明), "image" (the first, closed period's 形象进度编辑), "summary"
// (进度费用汇总), "gcl" (the unit work with the menu 选用工程量 open). With a file name after the mode the window is drawn into that PNG file and the
// program ends.
#include "app/calc/uGSListValue.h"
#include "app/progress/uProgrePeriods.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uConfig.h"
#include "app/tools/uAppConfig.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uSysConfig.h"
#include "platform/widgets/Fonts.h"
#include "tests/app/progress/ProgreSampleBill.h"
#include "tests/app/progress/ProgreSampleStart.h"
#include "tests/app/tools/SampleProject.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using progress_sample::Exec;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("htn");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  if (!progress_sample::StartSampleProgram(dir)) return 1;
  CreateGSListValue();
  OpenSystemConfigQuery();

  progress_sample::AddSampleContract(QStringLiteral("c1"), 1, QStringLiteral("1#综合楼施工总承包合同"), 4051640);
  progress_sample::AddSampleContract(QStringLiteral("c2"), 2, QStringLiteral("室外配套工程合同"), 1280000);
  const auto addRow = [] {
    return dmData()
        .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where IsDel >= 0 And ProType = 0 And GUIDE = 'c1'"))
        .toString();
  };
  const progress::TAddedPeriod first = progress::AddProgressPeriod(
      addRow(), {QStringLiteral("第1期（2024年3月）"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31")});
  const progress::TAddedPeriod second = progress::AddProgressPeriod(
      addRow(), {QStringLiteral("第2期（2024年4月）"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30")});
  const auto page = [](const QString& period, int kind) {
    return dmData()
        .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where GUIDB = :p And IsType = :k"),
                           {{QStringLiteral("p"), period}, {QStringLiteral("k"), kind}})
        .toString();
  };
  // Amounts the fee summaries would have posted into the second period's project tree.
  const QString inContract = page(second.GUIDA, 1);
  Exec(QStringLiteral("Insert Into FYHZ (GUIDA, GUIDB, GUIDC, Parent, DataID, Level, IsType, Period, SBMoney, SDMoney, "
                      "LJMoney, SYMoney, HTMoney, IsDel) Select GUIDA, '%1', GUIDC, Parent, DataID, Level, 1, 2, "
                      "Round(1000000.0 / Level, 2), Round(950000.0 / Level, 2), Round(1550000.0 / Level, 2), "
                      "Round(2500000.0 / Level, 2), Round(4051640.0 / Level, 2), 0 From ProgreChildTree "
                      "Where GUIDB = '%2'")
           .arg(inContract, second.GUIDA));
  Exec(QStringLiteral("Update ProgreJDFYHZ Set NowChanZMoney = 985000, NowYingFMoney = 788000, LJChanZMoney = 1550000, "
                      "Remarks = '按合同约定支付80%' Where GUIDE = 'c1' And Period = 1"));

  TConfig config(QStringLiteral("TfmProgressPaymentA"));
  QString shown = inContract;
  if (mode == QLatin1String("notes"))
    shown = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 0 "
                                                      "And GUIDE = 'c1'")).toString();
  if (mode == QLatin1String("summary"))
    shown = dmData().ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreTree Where ProType = 1 And IsType = 1 "
                                                      "And GUIDE = 'c1'")).toString();
  if (mode == QLatin1String("image")) shown = page(first.GUIDA, 0);
  config.WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), shown);
  const QString node = dmData()
                           .ConJS.ScalarValue(QStringLiteral("Select GUIDA From ProgreChildTree Where GUIDB = :p And "
                                                             "CJZLeve = :l Order By SID Limit 1"),
                                              {{QStringLiteral("p"), second.GUIDA},
                                               {QStringLiteral("l"), mode == QLatin1String("unit") || mode == QLatin1String("gcl") ? 3 : 1}})
                           .toString();
  config.WriteValue(QStringLiteral("qryChildTreeHTN-Focused"), second.GUIDA, node);

  TfmProgressPaymentA window;
  window.resize(1024, 728);
  window.show();
  if (mode == QLatin1String("gcl"))
    QTimer::singleShot(200, [&] {
      if (QWidget* button = window.barHTN->widgetForAction(window.actSelGCL))
        window.actSelGCL->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
  if (picture.isEmpty()) return app.exec();
  QTimer::singleShot(400, [&] {
    // The open menu is a window of its own: the screen is drawn.
    if (mode == QLatin1String("gcl"))
      window.screen()->grabWindow(0).save(picture);
    else
      window.grab().save(picture);
    app.quit();
  });
  return app.exec();
}
