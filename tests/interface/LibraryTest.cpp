// QvjsJK.so as the main program meets it: loaded by path, exports bound by name, no widgets
// application, so the boxes go to standard error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <dlfcn.h>
#include <unistd.h>

#include <set>
#include <string>

#include "ProjectBuilder.h"
#include "interface/QvjsJK.h"
#include "platform/sys/DynamicLibrary.h"
#include "tests/interface/StagedLibrary.h"
#include "tests/interface/StagedLibraryTest.h"
#include "tests/support/ElfSymbols.h"
#include "tests/support/ScratchRoot.h"
#include "tests/support/SpoiltArguments.h"

namespace {

using qvjsjktest::SqliteLibrary;
using qvjsjktest::StagedLibrary;
using qvjsjktest::Wide;

// What the library writes to standard error while the body runs, caught in a file of the folder
// given (the temporary folder when none).
template <class Body>
QString CaptureStandardError(Body&& body, const QString& folder = QString()) {
  QTemporaryFile capture(folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/stderr-XXXXXX")
                                          : folder + QStringLiteral("/stderr-XXXXXX"));
  capture.open();
  std::fflush(stderr);
  const int saved = ::dup(2);
  ::dup2(capture.handle(), 2);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  capture.seek(0);
  return QString::fromUtf8(capture.readAll());
}

QStringList Steps;
QList<int> Maxima;
void RecordStep(const char16_t* text, bool noStep) { Steps << QString::fromUtf16(text) + (noStep ? "|1" : "|0"); }
void RecordMax(int32_t count) { Maxima << count; }

class Library : public qvjsjktest::StagedLibraryTest {
 protected:
  void SetUp() override {
    StagedLibraryTest::SetUp();
    if (HasFatalFailure()) return;
    totals_ = library_.Bind<decltype(&::ExportQvGcfHj)>("ExportQvGcfHj").Value();
    free_ = library_.Bind<decltype(&::FreeQvGcfHj)>("FreeQvGcfHj").Value();
    Steps.clear();
    Maxima.clear();
  }

  QString Write(const QString& name, const qvjsjktest::FixtureProject& fixture) {
    return qvjsjktest::WriteProject(dir_.filePath(name), fixture);
  }

  QTemporaryDir dir_;
  decltype(&::ExportQvGcfHj) totals_ = nullptr;
  decltype(&::FreeQvGcfHj) free_ = nullptr;
};

TEST(QvjsJKLibrary, ExportsItsThreeFunctionsAndNothingElse) {
  const std::set<std::string> expected = {"qvqdgc", "ExportQvGcfHj", "FreeQvGcfHj"};
  EXPECT_EQ(testsupport::DefinedDynamicSymbols(StagedLibrary()), expected);
}

TEST_F(Library, RefusedArgumentsShowTheirBoxesInOrderAndMakeNothing) {
  const QString missing = dir_.filePath(QStringLiteral("missing.GCFX"));
  const QString target = dir_.filePath(QStringLiteral("out.CJZ"));
  uint8_t result = 1;
  const QString shown = CaptureStandardError([&] {
    result = convert_(Wide(QStringLiteral("QD")), Wide(target), Wide(missing), Wide(missing + "so"), &RecordStep,
                      &RecordMax, 0);
  });
  EXPECT_EQ(result, 0);
  const qsizetype first = shown.indexOf(QStringLiteral("澄衡工程文件不存在！"));
  const qsizetype second = shown.indexOf(QStringLiteral("SqliteLibrary文件不存在！"));
  EXPECT_GE(first, 0) << shown.toStdString();
  EXPECT_GT(second, first) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("程序ID错误！")));
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(Steps.isEmpty());

  const QString file = Write(QStringLiteral("p.GCFX"), qvjsjktest::TwoSingleItems());
  QvGcfHjTotals totals{0, nullptr};
  const QString lower = CaptureStandardError([&] {
    result = totals_(Wide(QStringLiteral("qd")), Wide(file), Wide(SqliteLibrary()), &RecordStep, &RecordMax, 0,
                     &totals);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(lower.contains(QStringLiteral("程序ID错误！"))) << lower.toStdString();
  EXPECT_EQ(totals.Count, 0);
}

// Each path argument spoilt in turn (none, empty, a folder, a text that is no valid UTF-16): the
// failure code and a box, and nothing below the scratch root is opened, read or written. The root
// is the current folder and holds the library's temporary folder, the good arguments and decoys
// where a decoder that replaced the bad character would point.
TEST_F(Library, ASpoiltPathArgumentIsRefusedBeforeAnythingIsReadOrWritten) {
  using testsupport::Spoilt;
  testsupport::ScratchRoot scratch;
  const QString replaced = QString(QChar(0xFFFD));
  const QString folder = scratch.Path(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QDir().mkpath(scratch.Path(QStringLiteral("tmp"))));
  const QString file = scratch.Path(QStringLiteral("p.GCFX"));
  const QString target = scratch.Path(QStringLiteral("out.CJZ"));
  const QString sqlite = scratch.Path(QStringLiteral("sqlite.so"));
  for (const QString& decoy : {QString(), replaced}) {
    ASSERT_TRUE(QFileInfo::exists(qvjsjktest::WriteProject(file + decoy, qvjsjktest::TwoSingleItems())));
    ASSERT_TRUE(QFile::copy(SqliteLibrary(), sqlite + decoy));
  }
  const QByteArray savedTemp = qgetenv("TMPDIR");
  const auto restore = qScopeGuard([&] { qputenv("TMPDIR", savedTemp); });
  qputenv("TMPDIR", scratch.Path(QStringLiteral("tmp")).toUtf8());

  enum Argument { kTarget, kFile, kSqlite };
  for (Spoilt how : {Spoilt::Null, Spoilt::Empty, Spoilt::Folder, Spoilt::Broken}) {
    for (Argument spoilt : {kTarget, kFile, kSqlite}) {
      SCOPED_TRACE(std::string(testsupport::NameOf(how)) + " as argument " + std::to_string(int(spoilt)));
      testsupport::CallTexts texts;
      const auto path = [&](Argument argument, const QString& good) -> const char16_t* {
        return argument == spoilt ? texts.WidePath(good, how, folder) : texts.Wide(good);
      };
      Steps.clear();
      Maxima.clear();
      scratch.Watch();
      uint8_t converted = 1;
      const QString shown = CaptureStandardError(
          [&] {
            converted = convert_(Wide(QStringLiteral("QD")), path(kTarget, target), path(kFile, file),
                                 path(kSqlite, sqlite), &RecordStep, &RecordMax, 0);
          },
          dir_.path());
      EXPECT_EQ(converted, 0);
      EXPECT_FALSE(shown.isEmpty());
      if (spoilt != kTarget) {
        QvGcfHjTotals totals{0, nullptr};
        uint8_t read = 1;
        CaptureStandardError(
            [&] {
              read = totals_(Wide(QStringLiteral("QD")), path(kFile, file), path(kSqlite, sqlite), &RecordStep,
                             &RecordMax, 0, &totals);
            },
            dir_.path());
        EXPECT_EQ(read, 0);
        EXPECT_EQ(totals.Count, 0);
      }
      EXPECT_TRUE(Steps.isEmpty());
      EXPECT_TRUE(Maxima.isEmpty());
      EXPECT_EQ(scratch.Touched(), "");
      EXPECT_TRUE(scratch.Unchanged());
    }
  }
}

TEST_F(Library, CostTotalsCrossTheBoundaryAndAreReleased) {
  qvjsjktest::FixtureProject two = qvjsjktest::TwoSingleItems();
  two.SsgcId = 0;
  two.SjgcId = 1;
  two.Audits.append(qvjsjktest::FixtureAudit{1, 0, two.Audits[0].Nodes});
  two.Audits[1].Nodes[0].CostTotal = QStringLiteral("88.25");
  const QString file = Write(QStringLiteral("two.GCFX"), two);
  QvGcfHjTotals totals{0, nullptr};
  EXPECT_EQ(totals_(Wide(QStringLiteral("QD")), Wide(file), Wide(SqliteLibrary()), &RecordStep, &RecordMax, 0,
                    &totals),
            1);
  ASSERT_EQ(totals.Count, 2);
  EXPECT_EQ(QString::fromUtf16(totals.Items[0]), QStringLiteral("88.25"));
  EXPECT_EQ(QString::fromUtf16(totals.Items[1]), QStringLiteral("1234.5"));
  EXPECT_EQ(Steps, QStringList{QStringLiteral("正在打开计价工程文件……|1")});
  free_(&totals);
  EXPECT_EQ(totals.Count, 0);
  EXPECT_EQ(totals.Items, nullptr);
}

TEST_F(Library, TheConversionOpensTheProjectAndSetsTheProgressMaximum) {
  const QString file = Write(QStringLiteral("p.GCFX"), qvjsjktest::TwoSingleItems());
  const QString target = dir_.filePath(QStringLiteral("out.CJZ"));
  convert_(Wide(QStringLiteral("QD")), Wide(target), Wide(file), Wide(SqliteLibrary()), &RecordStep, &RecordMax, 0);
  EXPECT_EQ(Maxima, QList<int>{12});
}

}  // namespace
