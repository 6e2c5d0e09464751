// Writes the installed report templates and folders under a program folder's NREP: the four
// module folders, each with its group "标准报表" and its starter templates.
#include "data/reports/StarterTemplates.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_report_templates <NREP folder>\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (const char* module : {"进度支付", "竣工结算", "计量管理", "综合"})
    if (!QDir().mkpath(root + u'/' + QString::fromUtf8(module) + QStringLiteral("/标准报表"))) return 1;
  for (const reportstarters::StarterTemplate& starter : reportstarters::StarterTemplates())
    reportstarters::WriteStarterTemplate(starter, root + u'/' + starter.folder + QStringLiteral("/标准报表/") + starter.name +
                                                      QStringLiteral(".rpt"));
  return 0;
}
