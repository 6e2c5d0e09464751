#include "app/tools/uProgressReports.h"

#include "app/tools/uProjectFolders.h"

#include <QDir>
#include <QFileInfo>

QString ProgressReportFolder() {
  QString folder = AppDir;
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("NREP/进度支付/");
}

bool HasCustomProgressReports() {
  return QFileInfo(ProgressReportFolder() + QStringLiteral("青禾地产进度支付定制报表")).isDir();
}
