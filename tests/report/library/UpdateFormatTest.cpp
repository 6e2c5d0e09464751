// The template format update and its backup copy.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "report/engine/ReportFile.h"
#include "report/library/UpdateRepFmtForm.h"
#include "tests/report/BuiltReport.h"
#include "tests/report/OldTemplate.h"
#include "tests/report/library/Driver.h"

namespace {

// A file that can't be opened reads as empty bytes, so a missing backup shows up as a mismatch
// with the template it is compared to.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper, not the test. The file closes on
// return, so the bytes are on disk before Update reads them.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Each call uses a new form, so a second run knows of the first only through the files on disk.
void Update(const QString& path) {
  TfrmUpdateRepFmt form;
  form.pSL = path;
  form.UpdateRep();
}

TEST(UpdateFormat, AnOldTemplateIsRewrittenAndItsBackupNeverReplaced) {
  reporttest::Driver driver;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("旧.rpt"));
  const QByteArray old = report::test::OldFile(7).Template({});
  WriteAll(path, old);
  Update(path);
  EXPECT_EQ(report::ReadTemplateVersion(path), 8);
  EXPECT_EQ(ReadAll(path + QStringLiteral(".bak")), old);
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('\n').toStdString();

  // Again on the converted file: the engine refuses it, and the copy of the old file stays.
  const QByteArray converted = ReadAll(path);
  // The message list was empty until here, so the single refusal expected below belongs to this
  // second run.
  Update(path);
  EXPECT_EQ(ReadAll(path + QStringLiteral(".bak")), old);
  EXPECT_EQ(ReadAll(path), converted);
  EXPECT_EQ(driver.messages, QStringList{"不能识别的文件，操作终止！"});
}

TEST(UpdateFormat, ACurrentTemplateIsCopiedAndRefusedAndAnEmptyNameDoesNothing) {
  reporttest::Driver driver;
  QTemporaryDir dir;
  const QString path = report::test::WriteBuiltTemplate(dir.filePath(QStringLiteral("新.rpt")));
  const QByteArray current = ReadAll(path);
  Update(path);
  EXPECT_EQ(ReadAll(path), current);
  // The copy is made even though the update is then refused.
  EXPECT_EQ(ReadAll(path + QStringLiteral(".bak")), current);
  EXPECT_EQ(driver.messages, QStringList{"不能识别的文件，操作终止！"});

  driver.messages.clear();
  Update(QString());
  EXPECT_TRUE(driver.messages.isEmpty());
  // The two files are 新.rpt and 新.rpt.bak; the empty name added none.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
