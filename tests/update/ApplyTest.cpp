// Applying an update through the update window: versions oldest first with their scripts, all or
// nothing (a damaged package, a failing script, a target that cannot be replaced, an entry outside
// the folder), a journal left by a process that died, the new updater and archive library by rename.
#include "update/common/Apply.h"

#include "UpdaterFixture.h"

#include "platform/db/Connection.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Registry.h"
#include "update/common/UpdateNames.h"

#include <QDirIterator>
#include <QProcess>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::LocalUpdateSite;
using testsupport::ZipBytes;
using updatetest::ReadBytes;
using updatetest::UpdaterFixture;
using updatetest::WriteBytes;

const QString v0 = "1.1.1812.31083", v1 = "1.1.1901.11005", v2 = "1.1.1902.11005", v3 = "1.1.1903.11005";

QByteArray Script(const char* stamp, const char* value) {
  return QByteArray("--") + stamp + ";\r\nCREATE TABLE IF NOT EXISTS UpdLog (V TEXT);\r\nINSERT INTO UpdLog VALUES ('" + value +
         "');\r\n";
}

qint64 Inode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

int Mode(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A file nobody may replace, not even root (immutable), or by permissions where that is enough.
class Unreplaceable {
 public:
  explicit Unreplaceable(QString path) : path_(std::move(path)) {
    if (::geteuid() == 0)
      locked_ = QProcess::execute("chattr", {"+i", path_}) == 0;
    else
      locked_ = QFile::setPermissions(QFileInfo(path_).path(), QFile::ReadOwner | QFile::ExeOwner);
  }
  ~Unreplaceable() {
    if (::geteuid() == 0)
      QProcess::execute("chattr", {"-i", path_});
    else
      QFile::setPermissions(QFileInfo(path_).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  bool Locked() const { return locked_; }

 private:
  QString path_;
  bool locked_ = false;
};

class ApplyTest : public UpdaterFixture {
 protected:
  // Downloads and applies through the window; the texts of the boxes it showed.
  QStringList Update() {
    EXPECT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow);
    window_ = std::make_unique<Tf_UP>();
    window_->ShowUpdateWindow();
    window_->SpeedButton1->click();
    EXPECT_TRUE(updatetest::WaitFor([&] { return !boxes.empty(); }, 60000));
    return BoxTexts();
  }
  QString TemplateLog() {
    db::Connection c;
    c.Open(install.Path("Data/Moban/Contact.db"));
    if (!c.TableExists("UpdLog")) return {};
    return c.ScalarValue("Select group_concat(V, ',') From UpdLog").toString();
  }
  QStringList UpdateFolderEntries() const {
    return QDir(install.Path("update")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
  }

  std::unique_ptr<Tf_UP> window_;
};

TEST_F(ApplyTest, VersionsApplyOldestFirstWithTheirScriptsAndTheMainProgramStartsAgain) {
  WriteBytes(install.Path("QVMKTR"), "#!/bin/sh\n");
  // The product's uninstall entries: one that exists, one that does not.
  const QString uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%1_is1";
  sys::Registry::SetFilePath(install.Path("../registry.ini"));
  sys::Registry registry(sys::RegistryRoot::LocalMachine);
  ASSERT_TRUE(registry.OpenKey(uninstall.arg("QVTEST"), true));
  ASSERT_TRUE(registry.WriteString("DisplayName", "澄衡一号 版本 " + v0));
  WriteBytes(install.Path("Data/qvolcfg.ini"), "[Install]\r\nId1=QVTEST\r\nId2=QVGONE\r\n");
  WriteBytes(install.Path("f.txt"), "0");
  PublishVersions({{v0, {}},
                   {v1, {{"p1.zip", ZipBytes({{"f.txt", "1"}, {"only1.txt", "1"}, {"Data/Upgrade.sql", Script("2030-01-01", "1")}})}}},
                   // Named again by the newest version: fetched from there, no package of its own here.
                   {v2, {{"p3.zip", ZipBytes({{"f.txt", "2"}})}}},
                   {v3, {{"p3.zip", ZipBytes({{"f.txt", "3"}, {"新/子.txt", "三"}, {"Data/Upgrade.sql", Script("2030-03-01", "3")}})}}}});
  EXPECT_EQ(Update(), QStringList{"升级成功,点击[确定]退出程序！"});
  EXPECT_EQ(ReadBytes(install.Path("f.txt")), "3");
  EXPECT_EQ(ReadBytes(install.Path("only1.txt")), "1");
  EXPECT_EQ(ReadBytes(install.Path("新/子.txt")), "三");
  EXPECT_EQ(TemplateLog(), "1,3");
  EXPECT_EQ(ReadBytes(install.Path("Data/Ver.txt")), (v3 + "\n").toUtf8());
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + v2 + "/p3.zip"), 0);
  ASSERT_TRUE(registry.OpenKey(uninstall.arg("QVTEST"), false));
  EXPECT_EQ(registry.ReadString("DisplayName").value_or(""), "澄衡一号 版本 " + v3);
  EXPECT_EQ(registry.ReadString("DisplayVersion").value_or(""), v3);
  EXPECT_FALSE(registry.KeyExists(uninstall.arg("QVGONE"))) << "never created";
  sys::Registry::SetFilePath({});
  // Closed: the packages and the lists are gone, the main program starts by its path.
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_EQ(started, QStringList{install.Path("QVMKTR")});
  EXPECT_EQ(UpdateFolderEntries(), QStringList{"UpgradeList.txt"});
}

TEST_F(ApplyTest, AnythingThatFailsLeavesTheInstallationAsItWas) {
  struct Case {
    const char* what;
    QList<LocalUpdateSite::ListedFile> files;
    std::function<std::unique_ptr<Unreplaceable>(ApplyTest&)> arrange;
  };
  const Case cases[] = {
      {"damaged package",
       {{"good.zip", ZipBytes({{"f.txt", "new"}})}, {"bad.zip", ZipBytes({{"g.txt", "new"}}).left(40) + "damaged"}}, {}},
      {"failing script",
       {{"p.zip", ZipBytes({{"f.txt", "new"}, {"Data/Upgrade.sql", "--2030-01-01;\r\nINSERT INTO Nowhere VALUES (1);\r\n"}})}},
       {}},
      {"an entry outside the folder", {{"p.zip", ZipBytes({{"f.txt", "new"}, {"../outside.txt", "x"}})}}, {}},
      {"a target that cannot be replaced",
       {{"p.zip", ZipBytes({{"f.txt", "new"}, {"Data/Upgrade.sql", Script("2030-01-01", "1")}, {"Sub/locked.txt", "new"}})}},
       [](ApplyTest& t) { return std::make_unique<Unreplaceable>(t.install.Path("Sub/locked.txt")); }},
  };
  WriteBytes(install.Path("f.txt"), "old");
  WriteBytes(install.Path("Sub/locked.txt"), "old");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdaterFixture::SetUp();
    PublishVersions({{v0, {}}, {v1, c.files}});
    std::unique_ptr<Unreplaceable> lock = c.arrange ? c.arrange(*this) : nullptr;
    if (lock) ASSERT_TRUE(lock->Locked());
    const auto before = install.Snapshot();
    EXPECT_EQ(Update(), QStringList{"更新失败"});
    EXPECT_EQ(install.Snapshot(), before);
    EXPECT_FALSE(QFile::exists(install.Path("../outside.txt")));
    EXPECT_EQ(TemplateLog(), "");
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->SpeedButton1->isEnabled());
    EXPECT_TRUE(window_->SpeedButton2->isEnabled());
    // The downloads stay for the next try; nothing of the apply is left.
    for (const auto& f : c.files) EXPECT_TRUE(QFile::exists(install.Path("update/" + f.name))) << f.name.toStdString();
    EXPECT_FALSE(QFile::exists(install.Path("update/apply.journal")));
    EXPECT_FALSE(QFile::exists(install.Path("update/staging")));
    EXPECT_TRUE(ended.isEmpty());
    window_.reset();
    boxes.clear();
    UpdaterFixture::TearDown();
  }
}

TEST_F(ApplyTest, AJournalLeftHalfWayIsRolledBackAtTheNextStart) {
  PublishVersions({{v0, {}}, {v1, {{"p.zip", "p"}}}});
  const auto before = install.Snapshot();
  // As a process that died after two of its moves left it: Ver.txt replaced, New/x.txt made.
  update::TApplyJournal journal;
  journal.Entries.push_back({"Data/Ver.txt", "0", true});
  journal.Entries.push_back({"New/x.txt", "1", false});
  journal.Entries.push_back({"f.txt", "2", false});
  journal.Folders << "New";
  QDir().mkpath(install.Path("update/rollback"));
  ASSERT_TRUE(QFile::rename(install.Path("Data/Ver.txt"), install.Path("update/rollback/0")));
  WriteBytes(install.Path("Data/Ver.txt"), v1.toUtf8());
  WriteBytes(install.Path("New/x.txt"), "x");
  WriteBytes(install.Path("update/apply.journal"), update::ApplyJournalBytes(journal));
  ASSERT_NE(install.Snapshot(), before);

  EXPECT_EQ(StartUpdater(install.AppDir(), {}), TStartOutcome::ShowWindow);
  EXPECT_EQ(install.Snapshot(), before);
  EXPECT_FALSE(QFile::exists(install.Path("New")));
  EXPECT_FALSE(QFile::exists(install.Path("update/apply.journal")));
  EXPECT_EQ(Updater().Info.Installed, v0) << "the start read the restored version";

  // A journal that names a place outside the folder moves nothing.
  WriteBytes(install.Path("update/apply.journal"), R"({"entries": [{"target": "../x", "backup": "0", "existed": false}], "folders": []})");
  EXPECT_FALSE(update::ParseApplyJournal(ReadBytes(install.Path("update/apply.journal"))));
  EXPECT_TRUE(update::RollBackPendingApply(install.AppDir()));
  EXPECT_TRUE(QFile::exists(install.Path("update/apply.journal.damaged")));
  EXPECT_EQ(install.Snapshot(), before);
}

TEST_F(ApplyTest, ARunningMainProgramHoldsTheUpdateBack) {
  WriteBytes(install.Path("f.txt"), "old");
  PublishVersions({{v0, {}}, {v1, {{"p.zip", ZipBytes({{"f.txt", "new"}})}}}});
  const auto before = install.Snapshot();
  // Running when "马上升级" is pressed: the user is asked to close it first, nothing is fetched.
  auto mainProgram = std::make_unique<sys::NamedMutex>(update::MainProgramMutexName("JS"));
  ASSERT_TRUE(mainProgram->IsHeld());
  EXPECT_EQ(Update(), QStringList{"升级前，请先退出正在运行的［澄衡一号］"});
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + v1 + "/p.zip"), 0);
  EXPECT_TRUE(window_->SpeedButton1->isEnabled());
  EXPECT_EQ(install.Snapshot(), before);

  // Started while the package comes: once it is there the user is asked; "否" applies nothing.
  mainProgram.reset();
  boxes.clear();
  install.site->SetFault("UpgradeFile/" + v1 + "/p.zip", {0, -1, -1, false, 300});
  answers = {2};
  window_->SpeedButton1->click();
  mainProgram = std::make_unique<sys::NamedMutex>(update::MainProgramMutexName("JS"));
  ASSERT_TRUE(updatetest::WaitFor([&] { return !boxes.empty(); }, 30000));
  EXPECT_EQ(BoxTexts(), QStringList{"［澄衡一号］正在运行，是否继续升级？"});
  EXPECT_EQ(ReadBytes(install.Path("f.txt")), "old");
  EXPECT_TRUE(window_->SpeedButton1->isEnabled());

  // Pressed again with the file present and the answer "确定": applied without a second download.
  mainProgram.reset();
  boxes.clear();
  window_->SpeedButton1->click();
  ASSERT_TRUE(updatetest::WaitFor([&] { return !boxes.empty(); }, 30000));
  EXPECT_EQ(BoxTexts(), QStringList{"升级成功,点击[确定]退出程序！"});
  EXPECT_EQ(ReadBytes(install.Path("f.txt")), "new");
  EXPECT_EQ(install.site->GetCount("UpgradeFile/" + v1 + "/p.zip"), 1);
}

TEST_F(ApplyTest, TheNewUpdaterAndArchiveLibraryReplaceTheOldOnesByRename) {
  WriteBytes(install.Path("Novator"), "old updater");
  const QByteArray newUpdater = "#!/bin/sh\n# the new updater\n";
  const QByteArray newLibrary = ReadBytes(QStringLiteral(QV_UNZIP_LIBRARY)) + QByteArray(16, '\0');
  PublishVersions({{v0, {}},
                   {v1, {{"novator.zip", ZipBytes({{"Novator", newUpdater}})}, {"UnZip.ZIP", ZipBytes({{"UnZip.so", newLibrary}})},
                         {"p.zip", ZipBytes({{"f.txt", "1"}})}}}});
  const qint64 oldUpdater = Inode(install.Path("Novator"));
  const qint64 oldLibrary = Inode(install.Path("UnZip.so"));
  const QStringList before = QDir(install.AppDir()).entryList(QDir::Files);
  // The success box closes the window; the closing puts the new files in place.
  EXPECT_EQ(Update(), QStringList{"升级成功,点击[确定]退出程序！"});
  EXPECT_EQ(ended, QList<int>{0});
  EXPECT_EQ(ReadBytes(install.Path("Novator")), newUpdater);
  EXPECT_EQ(Mode(install.Path("Novator")), 0755);
  EXPECT_NE(Inode(install.Path("Novator")), oldUpdater);
  EXPECT_EQ(ReadBytes(install.Path("UnZip.so")), newLibrary);
  EXPECT_NE(Inode(install.Path("UnZip.so")), oldLibrary);
  // Moved, not copied: nothing of them is left in update/.
  EXPECT_FALSE(QFile::exists(install.Path("update/Novator")));
  EXPECT_FALSE(QFile::exists(install.Path("update/UnZip.so")));
  // No script or batch file was written for it.
  QStringList after = QDir(install.AppDir()).entryList(QDir::Files);
  after.removeAll("f.txt");
  EXPECT_EQ(after, before);
}

}  // namespace
