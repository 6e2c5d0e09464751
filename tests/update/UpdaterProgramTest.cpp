// The updater as its own program in a program folder of its own: a silent run with a pending
// forced update fetches the files and ends; without a product it ends at once.
#include "UpdateTestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using updatetest::Installation;
using updatetest::ReadBytes;
using updatetest::WriteBytes;

int RunUpdater(const Installation& install, const QStringList& arguments, QString* output = nullptr) {
  QProcess process;
  process.setProgram(install.Path("Novator"));
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(3000);
    return -1;
  }
  if (output) *output = QString::fromUtf8(process.readAll());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

TEST(UpdaterProgramTest, ASilentForcedRunFetchesTheFilesAndEnds) {
  Installation install;
  install.CopyProgram(QStringLiteral(QV_UPDATER_PROGRAM));
  install.CopyProgram(QStringLiteral(QV_UNZIP_LIBRARY));
  const QStringList versions = {"1.1.1812.31083", "1.1.1901.11005"};
  install.site->WriteVersion(versions[1], {{"a.zip", "aaa", true}, {"b.zip", QByteArray(500000, 'b')}});
  install.site->WriteVersionList(versions);
  install.SaveVersionList(versions);
  WriteBytes(install.Path("Data/Ver.ini"), "[Version]\r\nForceUpdateState=1\r\n");
  QString output;
  EXPECT_EQ(RunUpdater(install, {"-A", "JS"}, &output), 0) << output.toStdString();
  EXPECT_EQ(ReadBytes(install.Path("update/a.zip")), "aaa");
  EXPECT_EQ(ReadBytes(install.Path("update/b.zip")).size(), 500000);
  EXPECT_EQ(install.site->GetCount("UpgradeFile/1.1.1901.11005/b.zip"), 1);
  EXPECT_EQ(ReadBytes(install.Path("Data/Ver.txt")), "1.1.1812.31083\n") << "fetched, not applied";

  // No product named anywhere: the run ends without asking anything.
  WriteBytes(install.Path("QvSiteConfig.ini"), "");
  install.site->ClearRequests();
  EXPECT_EQ(RunUpdater(install, {}), 0);
  EXPECT_TRUE(install.site->Requests().isEmpty());
}

}  // namespace
