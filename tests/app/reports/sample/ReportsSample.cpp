// The report centre's windows for looking at under a virtual screen. Mode "preview": the main
// program's preview of a Chinese report with a statistics total and a hollow watermark turned by
// 30 degrees. With a file name after the mode the window is drawn into that PNG file and the
// program ends.
#include "app/reports/uShowReportLocal.h"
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
#include <QTimer>

namespace {

void WriteWatermark(const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("/gcsz"));
  QFile file(folder + QStringLiteral("/gcsz/Watermark.dat"));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QStringLiteral("[Content]\r\nText=内部资料\r\nIFAdd=1\r\nRotate=30\r\nSize=48\r\n").toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QString picture = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
  QTemporaryDir dir;
  AppDir = dir.path() + QStringLiteral("/");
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
