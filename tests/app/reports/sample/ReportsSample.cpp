// The report centre's windows for looking at under a virtual screen. Mode "preview": the main
// program's preview of a Chinese report with a statistics total and a hollow watermark turned by
// 30 degrees. Modes "ledger" and "progress": the report centre at 1024 x 728 on a project with
// ledgers and the installed templates, on the ledger page or the progress-payment page. With a file
// name after the mode the window is drawn into that PNG file and the program ends.
#include "app/reports/uReportMain.h"
#include "app/reports/uShowReportLocal.h"
#include "tests/app/tools/SampleProject.h"
#include "app/tools/uProjectFolders.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "report/engine/ReportControl.h"
#include "report/windows/PreviewForm.h"
#include "tests/app/reports/StatisticsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QComboBox>
#include <QTimer>

#include "platform/widgets/TreeList.h"

namespace {

void WriteWatermark(const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("/gcsz"));
  QFile file(folder + QStringLiteral("/gcsz/Watermark.dat"));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QStringLiteral("[Content]\r\nText=内部资料\r\nIFAdd=1\r\nRotate=30\r\nSize=48\r\n").toUtf8());
}

}  // namespace

// The report centre on a project of its own.
int ReportCentre(const QString& mode, const QString& picture, const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("/project"));
  if (!OpenSampleProject(folder + QStringLiteral("/project"))) return 1;
  const QString installed = QStringLiteral(QV_STAGE_DIR "/NREP");
  for (const QString& module : QDir(installed).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir().mkpath(folder + QStringLiteral("/NREP/") + module + QStringLiteral("/标准报表"));
    const QString group = installed + u'/' + module + QStringLiteral("/标准报表");
    for (const QString& name : QDir(group).entryList({QStringLiteral("*.rpt")}))
      QFile::copy(group + u'/' + name, folder + QStringLiteral("/NREP/") + module + QStringLiteral("/标准报表/") + name);
  }
  QFile::copy(installed + QStringLiteral("/printdatasource.ini"), folder + QStringLiteral("/NREP/printdatasource.ini"));
  db::Connection& db = dmData().ConJS;
  db.Execute(QStringLiteral("Insert Into ContractHTA (GUIDA, Code, Name, IsDel) Values ('a', 'HT-01', '1#综合楼施工总承包合同', 0),"
                            "('b', 'HT-02', '室外配套工程合同', 0)"));
  db.Execute(QStringLiteral("Insert Into ProgreTree (GUIDA, GUIDB, Name, ProType, IsType, Period, IsDel) Values "
                            "('pa', 'a', '1#综合楼施工总承包合同', 0, 0, 0, 0), ('p1', 'pa', '第1期（2024年3月）', 2, -1, 1, 0)"));
  TfmReportMain form;
  form.setWindowFlag(Qt::FramelessWindowHint, false);
  form.resize(1024, 728);
  form.ModuleOpened();
  form.ShowModulePage(mode == u"progress" ? 1 : 4);
  if (mode == u"progress") {
    form.CbbSelFWHT[0]->setCurrentIndex(0);
    form.CbbSelFWQS_JDZF->setCurrentIndex(0);
  } else {
    form.CbbPool_SelType->setCurrentIndex(0);
    form.TreeListSelRpt[3]->FullExpand();
  }
  form.show();
  if (!picture.isEmpty()) {
    QTimer::singleShot(1500, &form, [&form, picture] {
      form.grab().save(picture);
      form.close();
      QApplication::quit();
    });
  }
  return QApplication::exec();
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("preview");
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  AppDir = dir.path() + QStringLiteral("/");
  if (mode != u"preview") return ReportCentre(mode, picture, dir.path());
  WriteWatermark(dir.path());
  const QString path = statstest::WriteStatisticsTemplate(dir.filePath(QStringLiteral("材料汇总表.rpt")),
                                                          QStringLiteral("[统计]:2"), QStringLiteral("[统计]*1.09:2"), 110);
  QStringList figures;
  for (int i = 1; i <= 6; ++i) figures << QString::number(i * 12.5);
  statstest::Figures() = figures;
  if (!picture.isEmpty()) {
    QTimer::singleShot(2500, [picture] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TPreviewFrm*>(w); form && form->isVisible()) {
          form->grab().save(picture);
          form->close();
        }
    });
  }
  ShowReportLocal(path, QString(), &statstest::FigureValue, &statstest::FirstRow, nullptr, true, -1, -1, QString(),
                  false);
  return 0;
}
