#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "app/tools/uProgressReports.h"
#include "app/tools/uProjectFolders.h"

namespace {

// The customer's reports count only as the named folder below the module's report folder; a file of
// that name or the folder elsewhere does not.
TEST(HasCustomProgressReports, OnlyTheNamedFolderBelowTheModulesReports) {
  QTemporaryDir app;
  const QString saved = AppDir;
  AppDir = app.path() + "/";
  EXPECT_FALSE(HasCustomProgressReports());
  ASSERT_TRUE(QDir(app.path()).mkpath("NREP/青禾地产进度支付定制报表"));
  EXPECT_FALSE(HasCustomProgressReports());
  ASSERT_TRUE(QDir(app.path()).mkpath("NREP/进度支付"));
  QFile file(app.filePath("NREP/进度支付/青禾地产进度支付定制报表"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(HasCustomProgressReports());
  ASSERT_TRUE(file.remove());
  ASSERT_TRUE(QDir(app.path()).mkpath("NREP/进度支付/青禾地产进度支付定制报表"));
  EXPECT_TRUE(HasCustomProgressReports());
  AppDir = app.path();  // without the closing "/"
  EXPECT_TRUE(HasCustomProgressReports());
  AppDir = saved;
}

}  // namespace
