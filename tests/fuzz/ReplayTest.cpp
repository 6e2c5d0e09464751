// Every input kept under tests/fuzz/<target>/ (inputs that once failed) and every seed goes
// through its target's entry, as in the fuzz build but without sanitizers or fuzzing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/fuzz/FuzzTarget.h"

namespace fuzz {
namespace {

QStringList FilesOf(const QString& folder) {
  QStringList paths;
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) paths << dir.filePath(name);
  return paths;
}

int RunInput(const Target& target, const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray bytes = file.readAll();
  return target.entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

// Inputs waiting for a fix are kept in <target>/pending/, which is not replayed.
TEST_P(FuzzReplay, KeptInputsGoThroughTheEntry) {
  const Target& target = GetParam();
  const QStringList inputs = FilesOf(QStringLiteral(QV_SOURCE_DIR "/tests/fuzz/") + QString::fromLatin1(target.folder));
  if (inputs.isEmpty()) GTEST_SKIP() << "no kept inputs";
  for (const QString& path : inputs) EXPECT_EQ(RunInput(target, path), 0) << path.toStdString();
}

TEST_P(FuzzReplay, SeedsAreWrittenAndGoThroughTheEntry) {
  const Target& target = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  target.seeds(folder.path());
  const QStringList seeds = FilesOf(folder.path());
  EXPECT_FALSE(seeds.isEmpty());
  for (const QString& path : seeds) EXPECT_EQ(RunInput(target, path), 0) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Targets()),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace fuzz
