// The updater's downloads against a site that fails on purpose: attempts and passes, digests, how
// many at once, and the silent download with a second updater's 4025 coming in.
#include "update/novator/Downloads.h"

#include "UpdaterFixture.h"

#include "platform/sys/MessageChannel.h"
#include "update/common/UpdateNames.h"

#include <QDirIterator>
#include <QPushButton>
#include <QTimer>

namespace {

using testsupport::LocalUpdateSite;
using updatetest::ReadBytes;
using updatetest::UpdaterFixture;

const QString kVersion = "1.1.1901.11005";

class DownloadTest : public UpdaterFixture {
 protected:
  QString UpdateDir() const { return install.Path("update/"); }

  // Rows for files published under kVersion.
  std::vector<TDownloadRow> Rows(const QList<LocalUpdateSite::ListedFile>& files) {
    PublishVersions({{"1.1.1812.31083", {}}, {kVersion, files}});
    std::vector<TDownloadRow> rows;
    for (const auto& f : files)
      rows.push_back({{f.name, kVersion, testsupport::Md5Hex(f.bytes), false, f.withSha256 ? testsupport::Sha256Hex(f.bytes) : QString()}, {}, 0});
    return rows;
  }

  // Runs the passes to their end: "ok", "failed".
  QString RunPasses(std::vector<TDownloadRow>& rows, int threads, QList<int>* progressOf0 = nullptr) {
    TDownloadPasses passes(rows, UpdateDir(), install.site->DownloadSite(), threads);
    QString outcome;
    QObject::connect(&passes, &TDownloadPasses::AllPresent, [&] { outcome = "ok"; });
    QObject::connect(&passes, &TDownloadPasses::DownloadFailed, [&] { outcome = "failed"; });
    QObject::connect(&passes, &TDownloadPasses::RowChanged, [&](int row) {
      if (row == 0 && progressOf0) progressOf0->append(rows[0].Progress);
    });
    passes.Start();
    EXPECT_TRUE(updatetest::WaitFor([&] { return !outcome.isEmpty(); }, 30000));
    return outcome;
  }

  QStringList PartFiles() const {
    QStringList parts;
    QDirIterator it(install.AppDir(), {"*.part"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) parts << it.next();
    return parts;
  }
};

TEST(TransferPercentTest, WholePercentsOfTheRoundedPermille) {
  const struct {
    qint64 received, total;
    int percent;
  } cases[] = {{0, 100, 0}, {1, 1000, 0}, {999, 100000, 1}, {9995, 10000, 100}, {9994, 10000, 99}, {50, 0, 0}, {7, -1, 0}};
  for (const auto& c : cases) EXPECT_EQ(TransferPercent(c.received, c.total), c.percent) << c.received << "/" << c.total;
}

TEST_F(DownloadTest, AFileCutOnItsFirstRequestArrivesOnTheSecond) {
  const QByteArray bytes(300000, 'x');
  std::vector<TDownloadRow> rows = Rows({{"a.zip", bytes, false, true}});
  install.site->SetFault("UpgradeFile/" + kVersion + "/a.zip", {0, 1000, 1});
  QList<int> progress;
  EXPECT_EQ(RunPasses(rows, 2, &progress), "ok");
  // Each attempt is a HEAD, then a GET of the version's folder.
  EXPECT_EQ(install.site->HeadCount("UpgradeFile/" + kVersion + "/a.zip"), 2);
  EXPECT_GE(install.site->GetCount("UpgradeFile/" + kVersion + "/a.zip"), 2);
  EXPECT_EQ(install.site->Requests().last().path, "/down/yihao/UpgradeFile/" + kVersion + "/a.zip");
  EXPECT_EQ(ReadBytes(UpdateDir() + "a.zip"), bytes);
  EXPECT_EQ(rows[0].Progress, 100);
  EXPECT_TRUE(progress.contains(100));
  EXPECT_TRUE(PartFiles().isEmpty());
}

TEST_F(DownloadTest, AFileAlwaysCutFailsAfterTwoPassesOfTwoAttemptsAndLeavesNothing) {
  PublishVersions({{"1.1.1812.31083", {}}, {kVersion, {{"a.zip", QByteArray(200000, 'a')}, {"b.zip", "b"}}}});
  install.site->SetFault("UpgradeFile/" + kVersion + "/a.zip", {0, 5000, -1});
  ASSERT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow);
  Tf_UP window;
  window.ShowUpdateWindow();
  window.SpeedButton1->click();
  EXPECT_FALSE(window.SpeedButton1->isEnabled());
  ASSERT_TRUE(updatetest::WaitFor([&] { return !boxes.empty(); }, 30000));
  EXPECT_EQ(BoxTexts(), QStringList{"下载文件失败,请稍后重试！"});
  EXPECT_EQ(boxes[0].caption, "错误");
  EXPECT_TRUE(window.SpeedButton1->isEnabled());
  EXPECT_EQ(install.site->HeadCount("UpgradeFile/" + kVersion + "/a.zip"), 4) << "two passes of two attempts";
  EXPECT_EQ(install.site->HeadCount("UpgradeFile/" + kVersion + "/b.zip"), 1) << "fetched whole once, not again";
  EXPECT_EQ(window.ProgressText(0), "0");
  EXPECT_EQ(window.ProgressText(1), "100");
  EXPECT_FALSE(QFile::exists(UpdateDir() + "a.zip"));
  EXPECT_TRUE(PartFiles().isEmpty());
  EXPECT_TRUE(ended.isEmpty());
}

TEST_F(DownloadTest, AWrongDigestShowsCheckFailedAndIsFetchedAgain) {
  std::vector<TDownloadRow> rows = Rows({{"a.zip", "the right bytes"}});
  install.site->SetFault("UpgradeFile/" + kVersion + "/a.zip", {0, -1, 1, true});
  QList<int> progress;
  EXPECT_EQ(RunPasses(rows, 2, &progress), "ok");
  EXPECT_TRUE(progress.contains(kDigestFailed)) << "校验失败 between the passes";
  EXPECT_EQ(install.site->HeadCount("UpgradeFile/" + kVersion + "/a.zip"), 2);
  EXPECT_EQ(ReadBytes(UpdateDir() + "a.zip"), "the right bytes");

  // A SHA-256 of the list counts as well as the MD5.
  rows = Rows({{"s.zip", "sha", false, true}});
  rows[0].File.FFileSHA256 = testsupport::Sha256Hex("other");
  EXPECT_EQ(RunPasses(rows, 2), "failed");
  EXPECT_EQ(rows[0].Progress, kDigestFailed);
}

TEST_F(DownloadTest, AnEmptyDigestCountsAsSoonAsTheFileIsThere) {
  std::vector<TDownloadRow> rows = Rows({{"a.zip", "a"}});
  rows[0].File.FFileMD5.clear();
  updatetest::WriteBytes(UpdateDir() + "a.zip", "anything");
  EXPECT_EQ(RunPasses(rows, 2), "ok");
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + kVersion + "/a.zip"), 0);
}

TEST_F(DownloadTest, OneAtATimeIsStrictlySerialAndZeroMeansOne) {
  const QList<LocalUpdateSite::ListedFile> files = {{"a.zip", "a"}, {"b.zip", "b"}, {"c.zip", "c"}};
  // Overlapping GETs of two files: the second starts before the first has ended.
  const auto overlaps = [&] {
    QList<QPair<qint64, qint64>> gets;
    for (const auto& r : install.site->Requests())
      if (r.method == "GET" && r.path.endsWith(".zip")) gets.append({r.startMs, r.endMs});
    for (int i = 1; i < gets.size(); ++i)
      if (gets[i].first < gets[i - 1].second) return true;
    return false;
  };
  for (const QString& name : {"a.zip", "b.zip", "c.zip"})
    install.site->SetFault("UpgradeFile/" + kVersion + "/" + name, {0, -1, -1, false, 150});

  std::vector<TDownloadRow> rows = Rows(files);
  EXPECT_EQ(RunPasses(rows, 2), "ok");
  EXPECT_TRUE(overlaps()) << "two at once do overlap";

  for (const QString& name : {"a.zip", "b.zip", "c.zip"}) QFile::remove(UpdateDir() + name);
  install.site->ClearRequests();
  rows = Rows(files);
  EXPECT_EQ(RunPasses(rows, 1), "ok");
  EXPECT_FALSE(overlaps());
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + kVersion + "/c.zip"), 1);

  updatetest::WriteBytes(install.Path("QvSiteConfig.ini"),
                         ReadBytes(install.Path("QvSiteConfig.ini")) + "\r\n[DOWN]\r\nTHEADS=0\r\n");
  ASSERT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow);
  Tf_UP window;
  window.ShowUpdateWindow();
  EXPECT_EQ(Updater().Threads, 1);
}

TEST_F(DownloadTest, EachSilentFileIsPreparedAndFinishedByWhatLiesInTheUpdateFolder) {
  const update::TUpgrade listed{"a.zip", kVersion, testsupport::Md5Hex("a"), false, {}};
  const struct {
    const char* what;
    const char* onDisk;  // nullptr: no file
    int countBefore;
    bool completeBefore;
    bool download;
    int countAfter;
    bool completeAfterFinish;
    bool fileKept;
  } cases[] = {
      {"missing", nullptr, 0, false, true, 1, false, false},
      {"present with its digest", "a", 0, false, false, 0, true, true},
      {"present with another digest: deleted, an attempt", "x", 0, false, false, 1, false, false},
      {"tried twice already", nullptr, 2, false, false, 2, false, false},
      {"complete already", "a", 0, true, false, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(UpdateDir() + "a.zip");
    if (c.onDisk) updatetest::WriteBytes(UpdateDir() + "a.zip", c.onDisk);
    TDownFile file{listed, c.countBefore, false, c.completeBefore};
    EXPECT_EQ(PrepareForcedFile(UpdateDir(), file), c.download);
    EXPECT_EQ(file.DownCount, c.countAfter);
    EXPECT_EQ(QFile::exists(UpdateDir() + "a.zip"), c.fileKept);
    file.IsDown = true;
    FinishForcedFile(UpdateDir(), file);
    EXPECT_EQ(file.IsComplete, c.completeAfterFinish);
    EXPECT_FALSE(file.IsDown);
  }
}

TEST_F(DownloadTest, SilentModeReplacesAStaleFileAndRetriesACutOne) {
  PublishVersions({{"1.1.1812.31083", {}}, {kVersion, {{"a.zip", "a"}, {"b.zip", "b"}}}});
  updatetest::WriteBytes(UpdateDir() + "a.zip", "stale");
  install.site->SetFault("UpgradeFile/" + kVersion + "/b.zip", {0, 0, 1, false, 0});
  bool stop = false;
  update::TUpgradeList files;
  files.push_back({"a.zip", kVersion, testsupport::Md5Hex("a"), false, {}});
  files.push_back({"b.zip", kVersion, testsupport::Md5Hex("b"), false, {}});
  EXPECT_TRUE(ForcedSilentDownload(UpdateDir(), install.site->DownloadSite(), files, stop));
  EXPECT_EQ(ReadBytes(UpdateDir() + "a.zip"), "a");
  EXPECT_EQ(ReadBytes(UpdateDir() + "b.zip"), "b");
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + kVersion + "/b.zip"), 2) << "cut once, fetched on the second attempt";
}

TEST_F(DownloadTest, SilentModeFetchesFromTheVersionsFolderAndEnds) {
  PublishVersions({{"1.1.1812.31083", {}}, {kVersion, {{"a.zip", "a", true}, {"b.zip", "b"}}}});
  SetForcedMark(1);
  ASSERT_EQ(StartUpdater(install.AppDir(), {"-A", "JS"}), TStartOutcome::ShowWindow);
  Tf_UP window;
  window.ShowUpdateWindow();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_TRUE(started.isEmpty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadBytes(UpdateDir() + "a.zip"), "a");
  EXPECT_EQ(ReadBytes(UpdateDir() + "b.zip"), "b");
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + kVersion + "/a.zip"), 1);
  EXPECT_EQ(ForcedMark(), "1") << "still pending: the main program asks again";
}

TEST_F(DownloadTest, A4025DuringTheSilentDownloadStartsTheUpdaterAgain) {
  PublishVersions({{"1.1.1812.31083", {}}, {kVersion, {{"a.zip", QByteArray(100000, 'a'), true}}}});
  install.site->SetFault("UpgradeFile/" + kVersion + "/a.zip", {0, -1, -1, false, 3000});
  SetForcedMark(1);
  ASSERT_EQ(StartUpdater(install.AppDir(), {"-A", "JS"}), TStartOutcome::ShowWindow);
  Tf_UP window;
  QTimer::singleShot(300, [&] {
    EXPECT_TRUE(window.SilentDownloadRunning());
    EXPECT_TRUE(sys::PostMessageToClass(update::kUpdaterWindowClass, {update::WM_UPDATER_FORWARD, 0, 0, {}}));
  });
  QElapsedTimer clock;
  clock.start();
  window.ShowUpdateWindow();
  EXPECT_LT(clock.elapsed(), 2500) << "the transfer was stopped";
  EXPECT_EQ(started, QStringList{install.Path("Novator")});
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_FALSE(Updater().Mutex) << "released before the next updater starts";
  EXPECT_FALSE(Updater().Silent);
  EXPECT_FALSE(QFile::exists(UpdateDir() + "a.zip"));
  EXPECT_TRUE(PartFiles().isEmpty());
}

}  // namespace
