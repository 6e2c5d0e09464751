// The download site of the update tests as a program of its own, for trying the update programs by
// hand and for looking at their windows:
//   update_test_site FOLDER [--config PROGRAMFOLDER] [--fault NAME=STATUS,CUT,TIMES,WRONG,DELAYMS]...
//                           [--rate NAME=BYTESPERSECOND]... [--lookup TEXT]
// serves FOLDER under "/down/yihao/" on 127.0.0.1, writes its address into the program folder's
// "QvSiteConfig.ini" when asked, prints "site <address>" and every request, and runs until its
// input closes. NAME is a path below "/down/yihao/".
#include "LocalUpdateSite.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) {
    Say(QStringLiteral("usage: update_test_site FOLDER [--config PROGRAMFOLDER] [--fault NAME=STATUS,CUT,TIMES,WRONG,DELAYMS] "
                       "[--rate NAME=BYTESPERSECOND] [--lookup TEXT]"));
    return 2;
  }
  testsupport::LocalUpdateSite site(args[0]);
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString option = args[i];
    const QString value = args[i + 1];
    const QString name = value.section(QLatin1Char('='), 0, 0);
    const QStringList parts = value.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    if (option == QLatin1String("--config")) {
      site.WriteSiteConfig(value);
    } else if (option == QLatin1String("--fault")) {
      testsupport::LocalUpdateSite::Fault fault;
      fault.status = parts.value(0).toInt();
      fault.cutAfter = parts.value(1, QStringLiteral("-1")).toLongLong();
      fault.times = parts.value(2, QStringLiteral("-1")).toInt();
      fault.wrongBytes = parts.value(3).toInt() != 0;
      fault.delayMs = parts.value(4).toInt();
      site.SetFault(name, fault);
    } else if (option == QLatin1String("--rate")) {
      site.SetRate(name, parts.value(0).toLongLong());
    } else if (option == QLatin1String("--lookup")) {
      site.SetLookupAnswer(value.toUtf8());
    }
  }
  Say(QStringLiteral("site ") + site.DownloadSite());

  int printed = 0;
  QTimer requests;
  QObject::connect(&requests, &QTimer::timeout, [&] {
    const auto all = site.Requests();
    for (; printed < all.size(); ++printed) Say(all[printed].method + QLatin1Char(' ') + all[printed].path);
  });
  requests.start(200);
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) QCoreApplication::quit();
  });
  return QCoreApplication::exec();
}
