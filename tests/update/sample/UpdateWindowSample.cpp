// The updater's windows for looking at under a virtual screen; not part of the product.
//   update_window_sample prepare SITEFOLDER PROGRAMFOLDER
//       fills a site folder (three packages of a newer version, the newest list sent slowly) and a
//       program folder (the updater's files, one package already downloaded);
//   update_window_sample look PROGRAMFOLDER SHOTFOLDER
//       runs the updater's start and window in this process against the site that update_test_site
//       serves, presses "马上升级" and saves pictures of the hint window, the update window while it
//       downloads and the upgrade notes.
// With update_test_site SITEFOLDER --config PROGRAMFOLDER --rate UpgradeFile/1.1.1901.11005/FileList.txt=30
// --fault UpgradeFile/1.1.1901.11005/c.zip=500,-1,2 --rate UpgradeFile/1.1.1901.11005/c.zip=300000
// --fault UpgradeFile/1.1.1901.11005/b.zip=0,-1,-1,1 the window shows one row at 100, one
// downloading and one "校验失败".
#include "LocalUpdateSite.h"

#include "platform/sys/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "update/novator/THintFrm.h"
#include "update/novator/uNovatorStart.h"
#include "update/novator/uUP.h"
#include "update/novator/uUpInfo.h"
#include "update/novator/uUpdater.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

int Prepare(const QString& siteFolder, const QString& appDir) {
  const QString stage = QStringLiteral(QV_STAGE_DIR);
  QDir().mkpath(appDir + QStringLiteral("/Data/Moban"));
  QDir().mkpath(appDir + QStringLiteral("/update"));
  QFile::copy(stage + QStringLiteral("/Data/Moban/Contact.db"), appDir + QStringLiteral("/Data/Moban/Contact.db"));
  QFile::copy(stage + QStringLiteral("/UnZip.so"), appDir + QStringLiteral("/UnZip.so"));
  WriteFile(appDir + QStringLiteral("/Data/Ver.txt"), "1.1.1812.31083\n");
  const QByteArray a = testsupport::ZipBytes({{QStringLiteral("报表/说明.txt"), "甲"}});
  const QByteArray b = testsupport::ZipBytes({{QStringLiteral("NREP/b.txt"), "乙"}});
  // Bytes that do not compress, so the package takes its time at a slow rate.
  QByteArray noise(5 * 1024 * 1024, Qt::Uninitialized);
  quint32 state = 1;
  for (char& byte : noise) byte = char((state = state * 1664525u + 1013904223u) >> 24);
  const QByteArray c = testsupport::ZipBytes({{QStringLiteral("c.bin"), noise}});
  testsupport::LocalUpdateSite site(siteFolder);
  site.WriteVersion(QStringLiteral("1.1.1901.11005"),
                    {{QStringLiteral("标准报表模板.zip"), a}, {QStringLiteral("c.zip"), c}, {QStringLiteral("b.zip"), b}},
                    QStringLiteral("新增：报表模板\r\n修复：进度款汇总"));
  site.WriteVersionList({QStringLiteral("1.1.1812.31083"), QStringLiteral("1.1.1901.11005")});
  WriteFile(appDir + QStringLiteral("/update/UpgradeList.txt"), "1.1.1812.31083\r\n1.1.1901.11005\r\n");
  WriteFile(appDir + QStringLiteral("/update/标准报表模板.zip"), a);
  WriteFile(appDir + QStringLiteral("/QvSiteConfig.ini"), "[ID]\r\nPRODUCTID=JS\r\n[DOWN]\r\nTHEADS=1\r\n");
  return 0;
}

void Save(QWidget* widget, const QString& file) {
  const bool saved = widget && widget->grab().save(file);
  std::printf("%s %s\n", saved ? "saved" : "not saved", qPrintable(file));
  std::fflush(stdout);
}

int Look(const QString& appDir, const QString& shots) {
  QDir().mkpath(shots);
  TUpdater& u = Updater();
  u.EndProcess = [](int) { QCoreApplication::exit(0); };
  u.StartProgram = [](const QString&, const QStringList&) { return true; };
  // The hint window once "退出" is offered.
  QTimer::singleShot(11500, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<THintFrm*>(w) && w->isVisible()) Save(w, shots + QStringLiteral("/hint.png"));
  });
  if (StartUpdater(appDir, {}) != TStartOutcome::ShowWindow) return 1;
  Tf_UP window;
  window.ShowUpdateWindow();
  QTimer::singleShot(500, &window, [&] { window.SpeedButton1->click(); });
  QTimer::singleShot(5000, &window, [&] {
    Save(&window, shots + QStringLiteral("/update_window.png"));
    widgets::DialogHook notes;
    notes.Push(widgets::DialogAnswer::Drive([&](QDialog& d) {
      Save(&d, shots + QStringLiteral("/upinfo.png"));
      return int(QDialog::Accepted);
    }));
    window.SpeedButton5->click();
    QCoreApplication::exit(0);
  });
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  widgets::InstallSystemFonts();
  const QStringList args = app.arguments().mid(1);
  if (args.value(0) == QLatin1String("prepare") && args.size() == 3) return Prepare(args[1], args[2]);
  if (args.value(0) == QLatin1String("look") && args.size() == 3) return Look(args[1], args[2]);
  std::fputs("usage: update_window_sample prepare SITEFOLDER PROGRAMFOLDER | look PROGRAMFOLDER SHOTFOLDER\n", stderr);
  return 2;
}
