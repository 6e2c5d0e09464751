// The merged update list the updater gathers from the site, the service's forced-update rule, the
// refusal of a list that names a file by anything but a plain name, and the error log.
#include "update/common/InstallFiles.h"
#include "update/common/UpdateInfo.h"
#include "update/common/UpdateList.h"

#include "UpdateTestSupport.h"

#include "platform/sys/IniFile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using testsupport::LocalUpdateSite;
using updatetest::Installation;
using updatetest::ReadBytes;

// Writes each file as name@version in list order, so one comparison shows both what was gathered
// and which version it came from.
QStringList Names(const update::TUpgradeList& files) {
  QStringList names;
  for (const update::TUpgrade& f : files) names << f.FFileName + "@" + f.FVersion;
  return names;
}

QStringList ErrLogKeys(const Installation& install) {
  return sys::IniFile(install.Path("update/ErrLog.ini")).Keys(QStringLiteral("日志"));
}

TEST(UpdateInfoTest, OlderVersionsAddOnlyNamesTheNewerListsLack) {
  Installation install;
  const QStringList versions = {"1.1.1812.31083", "1.1.1901.11005", "1.1.1902.11005", "1.1.1903.11005"};
  // The installed version is the first line, so the three lines after it are the ones to gather.
  install.SaveVersionList(versions);
  install.site->WriteVersion(versions[1], {{"a.zip", "a1"}, {"c.zip", "c1", true}}, "第一");
  install.site->WriteVersion(versions[2], {{"A.ZIP", "a2"}, {"b.zip", "b2"}}, "第二");
  // The newest list is taken as it stands, a name twice included.
  install.site->WriteVersion(versions[3], {{"b.zip", "b3"}, {"b.zip", "b3"}, {"d.zip", "d3", false, true}}, "第三");

  update::TUpdateInfo info;
  QStringList notices;
  ASSERT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info,
                                      [&](const QString& n) { notices << n; }),
            0);
  EXPECT_TRUE(notices.isEmpty());
  // The newest list comes first and unchanged. From 1902 b.zip falls away because 1903 has it.
  // From 1901 a.zip falls away because A.ZIP is the same name in another case, and c.zip stays.
  EXPECT_EQ(Names(info.Files), QStringList({"b.zip@1.1.1903.11005", "b.zip@1.1.1903.11005", "d.zip@1.1.1903.11005",
                                           "A.ZIP@1.1.1902.11005", "c.zip@1.1.1901.11005"}));
  // A single forced file is enough: c.zip of the oldest gathered version makes the whole update
  // forced, although the newest list forces nothing.
  EXPECT_TRUE(info.Forcibly);
  // The index is the installed version's place in the version list, counted from 0.
  EXPECT_EQ(info.Index, 0);
  EXPECT_EQ(info.Newest, versions[3]);
  EXPECT_EQ(info.Install.FileName, "setup.exe");
  EXPECT_EQ(info.UpgradeMemo, "版本：1.1.1903.11005\r\n第三\r\r\n版本：1.1.1902.11005\r\n第二\r\r\n"
                              "版本：1.1.1901.11005\r\n第一\r\r\n");

  // The merged list's bytes: BOM, indented, CR LF, members in their order, a SHA-256 after "Forcibly".
  const QByteArray merged = ReadBytes(install.Path("update/FileList.json"));
  ASSERT_TRUE(merged.startsWith("\xEF\xBB\xBF{\r\n  \"FileList\": [\r\n    {\r\n      \"FileName\": \"b.zip\",\r\n"));
  EXPECT_FALSE(merged.contains("\r\r\n\"")) << "line ends are CR LF once";
  EXPECT_EQ(merged.count("\n"), merged.count("\r\n")) << "every line ends in CR LF";
  // Each file entry has a "Forcibly" of its own. The search from the end, with the closing brace
  // included, finds the one that belongs to the whole list.
  const qsizetype fileList = merged.indexOf("\"FileList\""), installAt = merged.indexOf("\"Install\""),
                  memo = merged.indexOf("\"UpgradeMemo\""), forced = merged.lastIndexOf("\"Forcibly\": true\r\n}");
  EXPECT_TRUE(fileList < installAt && installAt < memo && memo < forced) << merged.constData();
  // The searches below start at this offset, so that the members of earlier entries are not taken
  // for those of d.zip.
  const qsizetype d = merged.indexOf("\"FileName\": \"d.zip\"");
  EXPECT_LT(merged.indexOf("\"VerSion\": \"1.1.1903.11005\"", d), merged.indexOf("\"Forcibly\": false", d));
  EXPECT_LT(merged.indexOf("\"Forcibly\": false", d), merged.indexOf("\"FileSHA256\"", d));
  EXPECT_TRUE(merged.contains("第三")) << "not escaped";
  EXPECT_TRUE(ErrLogKeys(install).isEmpty());

  // An installed 1.1.1812.4500 the list lacks: its build key becomes 1812.14500, smaller than the
  // first line's, so the index is -1 and every listed version is gathered, the first one included.
  install.SaveVersionList({versions[0], versions[1]});
  install.site->WriteVersion(versions[0], {{"e.zip", "e0"}}, "第零");
  updatetest::WriteBytes(install.Path("Data/Ver.txt"), "1.1.1812.4500\r\n");
  ASSERT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, {}), 0);
  EXPECT_EQ(info.Index, -1);
  EXPECT_EQ(info.Installed, "1.1.1812.14500");
  // The file e.zip belongs to the first line of the list. With an index of 0 that line would count
  // as installed and the file would be missing here.
  EXPECT_EQ(Names(info.Files), QStringList({"a.zip@1.1.1901.11005", "c.zip@1.1.1901.11005", "e.zip@1.1.1812.31083"}));
}

TEST(UpdateInfoTest, UpToDateFetchesNothingAndFailuresAreNoticedOrLogged) {
  Installation install;
  install.SaveVersionList({"1.1.1812.31083"});
  update::TUpdateInfo info;
  // The result 1 means up to date. It is reached from the local files alone: no request is made
  // and no merged list is written.
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, {}), 1);
  EXPECT_TRUE(install.site->Requests().isEmpty());
  EXPECT_FALSE(QFile::exists(install.Path("update/FileList.json")));

  QStringList notices;
  const auto notice = [&](const QString& n) { notices << n; };
  // A version file with nothing but blank lines counts as lost, just like a missing version text.
  updatetest::WriteBytes(install.Path("Data/Ver.txt"), "\r\n \r\n");
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, notice), -1);
  install.SaveVersionList({});
  // The installed version is put back, so that the next two failures come from the version list
  // alone, first empty and then missing.
  updatetest::WriteBytes(install.Path("Data/Ver.txt"), "1.1.1812.31083");
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, notice), -1);
  QFile::remove(install.Path("update/UpgradeList.txt"));
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, notice), -1);
  // Three failing calls leave two notices, so a caller must go by the -1 and cannot rely on a
  // notice.
  EXPECT_EQ(notices, QStringList({"本地版本信息已丢失！请运行主程序进行升级！", "服务器版本文件丢失，请联系管理员！"}));

  // An older version's list that cannot be had is logged and skipped; the newest one's is needed.
  install.SaveVersionList({"1.1.1812.31083", "1.1.1901.11005", "1.1.1902.11005"});
  // Nothing is written for 1.1.1901.11005, so the site has no list to give for it, while the
  // newest version is complete.
  install.site->WriteVersion("1.1.1902.11005", {{"b.zip", "b"}});
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, notice), 0);
  EXPECT_EQ(Names(info.Files), QStringList({"b.zip@1.1.1902.11005"}));
  ASSERT_EQ(ErrLogKeys(install).size(), 1);
  // A log key is the time followed by the message, so only its end can be compared.
  EXPECT_TRUE(ErrLogKeys(install)[0].endsWith("服务器配置文件下载失败！"));
  install.site->SetFault("UpgradeFile/1.1.1902.11005/FileList.txt", {404});
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, notice), -1);
  install.site->ClearFaults();
  install.site->WriteFile("UpgradeFile/1.1.1902.11005/FileList.txt", R"({"FileList": []})");
  EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, notice), -1)
      << "no installation package";
}

TEST(UpdateInfoTest, AListNamingAnythingButAPlainNameIsRefusedWhole) {
  // "FileList.json" has no separator and is still refused: it is the name of the merged list in
  // update/.
  for (const char* bad : {"../x", "a/b", "/etc/x", "a\\b", "c:x", "x\ty", "FileList.json", "update", ""}) {
    if (QByteArray(bad) == "update") continue;  // a plain name of its own: fine
    EXPECT_FALSE(update::IsPlainFileName(QString::fromUtf8(bad))) << bad;
  }
  EXPECT_TRUE(update::IsPlainFileName("标准.zip"));
  // The length has a limit too: 256 characters are too many.
  EXPECT_FALSE(update::IsPlainFileName(QString(256, 'a')));

  Installation install;
  install.SaveVersionList({"1.1.1812.31083", "1.1.1901.11005", "1.1.1902.11005"});
  install.site->WriteVersion("1.1.1902.11005", {{"b.zip", "b"}});
  for (const char* bad : {"../x", "a/b", "/etc/x"}) {
    // The bad name stands in an older list, after a good one. A list that cannot be fetched would
    // be skipped, but this one ends the whole gathering with -1.
    install.site->WriteFile("UpgradeFile/1.1.1901.11005/FileList.txt",
                            QByteArray(R"({"FileList": [{"FileName": "ok.zip"}, {"FileName": ")") + bad + R"("}]})");
    update::TUpdateInfo info;
    EXPECT_EQ(update::UpdateInfoBuilder(install.AppDir(), install.site->DownloadSite(), info, {}), -1) << bad;
    // Not even ok.zip or the newest version's b.zip may remain, so that a caller finds nothing to
    // install from a refused list.
    EXPECT_TRUE(info.Files.empty()) << bad;
  }
}

TEST(UpdateInfoTest, DetectForcedUpdateLooksFromTheNewestDown) {
  Installation install;
  const QStringList versions = {"1.1.1812.31083", "1.1.1901.11005", "1.1.1902.11005"};
  install.SaveVersionList(versions);
  install.site->WriteVersion(versions[1], {{"a.zip", "a", true}});
  install.site->WriteVersion(versions[2], {{"b.zip", "b"}});
  // The newest version forces nothing. The forced a.zip of 1901, which also lies after the
  // installed version, still counts.
  EXPECT_TRUE(update::DetectForcedUpdate(install.AppDir(), install.site->DownloadSite()));
  // The newest list cannot be had: logged, the older one still counts.
  install.site->SetFault("UpgradeFile/1.1.1902.11005/FileList.txt", {500});
  EXPECT_TRUE(update::DetectForcedUpdate(install.AppDir(), install.site->DownloadSite()));
  ASSERT_EQ(ErrLogKeys(install).size(), 1);
  EXPECT_TRUE(ErrLogKeys(install)[0].endsWith("FileList.txt文件下载失败！"));
  // Not forced anywhere; installed is the newest; installed unknown and older than all.
  install.site->ClearFaults();
  install.site->WriteVersion(versions[1], {{"a.zip", "a"}});
  EXPECT_FALSE(update::DetectForcedUpdate(install.AppDir(), install.site->DownloadSite()));
  // The requests of the calls above are forgotten, so the empty list below speaks for the next
  // call alone.
  install.site->ClearRequests();
  updatetest::WriteBytes(install.Path("Data/Ver.txt"), versions[2].toUtf8());
  EXPECT_FALSE(update::DetectForcedUpdate(install.AppDir(), install.site->DownloadSite()));
  EXPECT_TRUE(install.site->Requests().isEmpty());
}

TEST(UpdateInfoTest, ErrLogEntriesOfOneSecondKeepEachOther) {
  Installation install;
  // Three quick calls normally fall into one second and would get the same key. An INI key written
  // again replaces its value, so without a distinction only "2" would be left.
  for (int i = 0; i < 3; ++i) update::WriteErrLog(install.AppDir(), "获取配置文件失败！", QString::number(i));
  const QStringList keys = ErrLogKeys(install);
  ASSERT_EQ(keys.size(), 3);
  const sys::IniFile log(install.Path("update/ErrLog.ini"));
  QStringList values;
  for (const QString& key : keys) values << log.ReadString("日志", key);
  EXPECT_EQ(values, QStringList({"0", "1", "2"}));
  // Only the first key is held to the plain form of time and message, since later ones of the same
  // second must differ from it.
  EXPECT_TRUE(keys[0].contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d获取配置文件失败！$"))) << keys[0].toStdString();
}

TEST(UpdateInfoTest, TheForcedMarkIsFoundInAnyCase) {
  Installation install;
  // Without a mark file the answer is -1, which stays distinct from the 0 of a cleared mark.
  EXPECT_EQ(update::ReadForceUpdateState(install.AppDir()), -1);
  updatetest::WriteBytes(install.Path("Data/VER.INI"), "[version]\r\nForceUpdateState=1\r\n");
  EXPECT_EQ(update::ReadForceUpdateState(install.AppDir()), 1);
  EXPECT_TRUE(update::ClearForceUpdateState(install.AppDir()));
  EXPECT_EQ(update::ReadForceUpdateState(install.AppDir()), 0);
  // Clearing must write to the file that was found. On a case-sensitive file system, writing under
  // another spelling would leave a second file beside VER.INI and the old mark in place.
  EXPECT_EQ(QDir(install.Path("Data")).entryList({"*.ini", "*.INI"}, QDir::Files), QStringList{"VER.INI"});
}

}  // namespace
