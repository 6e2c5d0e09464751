// The files of the staged program folder that the About box and the help menu open: each is there,
// the installed version is the build's, and the user manual's text can be read out of the PDF with
// its fonts embedded.
#include "app/shell/uAbout.h"
#include "app/shell/uMainCommands.h"
#include "app/shell/uUpgradeContent.h"
#include "app/tools/uProjectFolders.h"
#include "platform/sys/Version.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

const QString kStage = QStringLiteral(QV_STAGE_DIR "/");

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The standard output of a program of poppler-utils run on the manual; empty when it failed.
QString Poppler(const QString& program, const QStringList& arguments) {
  const QString found = QStandardPaths::findExecutable(program);
  if (found.isEmpty()) {
    ADD_FAILURE() << program.toStdString() << " is not installed (poppler-utils)";
    return {};
  }
  QProcess process;
  process.start(found, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = AppDir;
    AppDir = kStage;
  }
  void TearDown() override { AppDir = saved_; }
  QString saved_;
};

TEST_F(ProgramFolderTest, EveryFileTheAboutBoxAndTheHelpMenuOpenIsStaged) {
  const QString version = QString::fromUtf8(sys::kAppVersionText);
  const QString versionFile = AppDir + QStringLiteral("Data/Ver.txt");
  for (const QString& path : {versionFile, UpgradeNotesPath(), LicencePath(), UserManualPath()}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_TRUE(path.startsWith(kStage));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_GT(QFileInfo(path).size(), 0);
  }
  // One line, the version itself: the online service compares the whole text, the updater the
  // last line, and the About box shows it as the program version.
  EXPECT_EQ(Bytes(versionFile), (version + QLatin1Char('\n')).toUtf8());
  EXPECT_TRUE(InstalledUpgradeNotes().startsWith(QStringLiteral("版本：") + version));
  EXPECT_TRUE(QString::fromUtf8(Bytes(LicencePath())).contains(QString::fromUtf8(sys::kProductName)));
}

TEST_F(ProgramFolderTest, TheManualsTextCanBeReadOutAndItsFontsAreEmbedded) {
  const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), UserManualPath(),
                                                             QStringLiteral("-")});
  for (const char* chapter : {"工程信息", "台账管理", "计量管理", "进度支付", "竣工结算", "报表中心", "资料管理", "文件类型"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(chapter))) << chapter;
  EXPECT_TRUE(text.contains(QStringLiteral("澄衡一号使用手册")));

  // pdffonts: two heading lines, then one line per font whose "emb" column says whether it is in
  // the file and whose "uni" column whether its text maps back to Unicode.
  const QStringList lines = Poppler(QStringLiteral("pdffonts"), {UserManualPath()}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GT(lines.size(), 2);
  const QString header = lines[0];
  const qsizetype emb = header.indexOf(QStringLiteral("emb")), uni = header.indexOf(QStringLiteral("uni"));
  ASSERT_TRUE(emb > 0 && uni > 0) << header.toStdString();
  for (const QString& font : lines.mid(2)) {
    EXPECT_EQ(font.mid(emb, 3), QStringLiteral("yes")) << font.toStdString();
    EXPECT_EQ(font.mid(uni, 3), QStringLiteral("yes")) << font.toStdString();
  }
}

// The chapters of the module pages tell what the pages do, not that they are being developed.
TEST_F(ProgramFolderTest, TheManualDescribesTheModulePagesAsTheyAre) {
  QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), UserManualPath(),
                                                       QStringLiteral("-")});
  text.remove(QLatin1Char('\n'));
  ASSERT_FALSE(text.isEmpty());
  for (const char* page : {"计量管理", "竣工结算", "报表中心"})
    EXPECT_FALSE(text.contains(QStringLiteral("【%1】功能开发中").arg(QString::fromUtf8(page)))) << page;
  EXPECT_FALSE(text.contains(QStringLiteral("尚在开发中的命令")));
  // One command of each page, as the page names it.
  for (const char* command : {"【阶段维护】", "【选用工程量数据】", "【批量打印报表】", "【工程量汇总查询】"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(command))) << command;
}

}  // namespace
