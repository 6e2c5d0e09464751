/*
 * Checks small helpers for trace output, value conversion, column lists, digests, the last line of
 * a file and stored booleans. The tests do not depend on one another. The debug test borrows the
 * process-wide Qt message handler and gives it back, and the settings test works in the program's
 * own data folder, so it removes its file before and after. The conversion test pins down the
 * fallback: bad input gives zero instead of an error.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariant>

#include "app/tools/uCommon.h"
#include "app/tools/uConfigProAttr.h"
#include "app/tools/uFileUtils.h"
#include "app/tools/uTextTools.h"

namespace {

// qInstallMessageHandler takes a plain function, which cannot capture a variable, so the messages
// are gathered in a global list that the test clears first.
QStringList gMessages;
void Capture(QtMsgType, const QMessageLogContext&, const QString& message) { gMessages << message; }

TEST(DebugOutput, TraceLineForms) {
  gMessages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Capture);
  DebugOutput("计算开始");
  LogRunTime("进度款");
  // Put back before the assertions: a failing ASSERT_EQ leaves the test at once and would
  // otherwise keep Capture installed.
  qInstallMessageHandler(previous);
  ASSERT_EQ(gMessages.size(), 2);
  EXPECT_EQ(gMessages[0], ">>>>>    计算开始    ");
  EXPECT_TRUE(QRegularExpression(
                  R"(^>>>>>    RunTime：进度款 >>>>> \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}        $)")
                  .match(gMessages[1])
                  .hasMatch())
      << gMessages[1].toStdString();
}

TEST(VariantConversions, NullEmptyAndBadValuesGiveZero) {
  EXPECT_EQ(VarToIntDef(QVariant()), 0);
  EXPECT_EQ(VarToIntDef(QVariant(QMetaType::fromType<int>())), 0);
  EXPECT_EQ(VarToIntDef("12"), 12);
  EXPECT_EQ(VarToIntDef("abc"), 0);
  EXPECT_EQ(VarToIntDef(7.0), 7);
  // 1e20 does not fit an int, so it counts as a bad value rather than being cut off at the limit.
  EXPECT_EQ(VarToIntDef(1e20), 0);
  EXPECT_EQ(VarToIntDef(qlonglong(42)), 42);

  EXPECT_EQ(VarToFloatSafe(QVariant()), 0.0);
  EXPECT_EQ(VarToFloatSafe(""), 0.0);
  EXPECT_EQ(VarToFloatSafe("1,5"), 0.0);
  EXPECT_EQ(VarToFloatSafe("abc"), 0.0);
  EXPECT_DOUBLE_EQ(VarToFloatSafe(" 2.5 "), 2.5);
  EXPECT_DOUBLE_EQ(VarToFloatSafe(3), 3.0);

  // As a double 0.1 + 0.2 is 0.30000000000000004; the text form rounds that tail away.
  EXPECT_EQ(VarToFloatText(0.1 + 0.2), "0.3");
  EXPECT_EQ(VarToFloatText("x"), "0");
  EXPECT_EQ(VarToFloatText(1e-6), "1E-6");

  EXPECT_EQ(VarToStrSafe(QVariant()), "");
  EXPECT_EQ(VarToStrSafe("文本"), "文本");
  EXPECT_EQ(VarToStrSafe(12), "12");
  EXPECT_EQ(VarToStrSafe(0.1 + 0.2), "0.3");
  EXPECT_EQ(VarToStrSafe(QDate(2019, 3, 1)), "2019-03-01");
}

TEST(BuildColumnList, PrefixExclusionsAndMapper) {
  const QStringList columns = {"SID", "GUIDA", "Name", "Money"};
  const auto mapper = [](const QString& column) {
    // An empty result drops the column, and another text replaces it without the prefix: with "a",
    // Money becomes "0 as Money", not "a.0 as Money". Names are compared without regard to case,
    // since "sid" and "MONEY" match SID and Money.
    return column == "SID" ? QString() : "0 as " + column;
  };
  EXPECT_EQ(BuildColumnList(columns, "", {}, nullptr), "SID,GUIDA,Name,Money");
  EXPECT_EQ(BuildColumnList(columns, " a ", {}, nullptr), "a.SID,a.GUIDA,a.Name,a.Money");
  EXPECT_EQ(BuildColumnList(columns, "t.", {}, nullptr), "t.SID,t.GUIDA,t.Name,t.Money");
  // The excluded first column mapped to nothing: no leading ",".
  EXPECT_EQ(BuildColumnList(columns, "a", {"sid", "MONEY"}, mapper), "a.GUIDA,a.Name,0 as Money");
  // Without a mapper an excluded column stays.
  EXPECT_EQ(BuildColumnList(columns, "", {"SID"}, nullptr), "SID,GUIDA,Name,Money");
  EXPECT_EQ(BuildColumnList({"SID"}, "", {"SID"}, mapper), "");
}

TEST(MD5HexOfText, DigestOfGbkBytesInUpperCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"工程密码", "2F215EBC17ECB20E4671C613B1BD7A2E"},
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
  };
  for (const auto& [text, hex] : cases) {
    QString digest;
    MD5HexOfText(QString::fromUtf8(text), digest);
    EXPECT_EQ(digest, hex) << text;
  }
}

TEST(ReadLastLine, LastLineOfUtf8AndGbkFiles) {
  QTemporaryDir dir;
  struct Case {
    QByteArray bytes;
    const char* line;
  };
  const Case cases[] = {
      {"first\r\nsecond\r\n", "second"},
      {"first\nsecond", "second"},
      {"only", "only"},
      {"\xEF\xBB\xBF版本\r\n1.1.1812", "1.1.1812"},
      {"a\n\xB0\xE6\xB1\xBE", "版本"},  // GBK
      {"", ""},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath("t.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.bytes);
    f.close();
    // The old content must be replaced even for an empty or missing file, so the variable starts
    // with a text that no case expects.
    QString line = "stale";
    ReadLastLine(path, line);
    EXPECT_EQ(line, QString::fromUtf8(c.line)) << c.bytes.constData();
  }
  QString line = "stale";
  ReadLastLine(dir.filePath("missing.txt"), line);
  EXPECT_TRUE(line.isEmpty());
}

TEST(ConfigProAttr, BooleansInTheProgramsDataFolder) {
  const QString file = ConfigProAttrFileName();
  EXPECT_TRUE(file.endsWith("/Data/ConfigProAttr.ini"));
  QFile::remove(file);
  EXPECT_TRUE(ReadConfigProAttrBool("fmNewOpen", "NoAskDelete", true));
  EXPECT_FALSE(ReadConfigProAttrBool("fmNewOpen", "NoAskDelete", false));
  ASSERT_TRUE(WriteConfigProAttrBool("fmNewOpen", "NoAskDelete", true));
  EXPECT_TRUE(ReadConfigProAttrBool("FMNEWOPEN", "noaskdelete", false));
  ASSERT_TRUE(WriteConfigProAttrBool("fmNewOpen", "NoAskDelete", false));
  EXPECT_FALSE(ReadConfigProAttrBool("fmNewOpen", "NoAskDelete", true));
  QFile::remove(file);
  // rmdir removes only an empty folder, so other files in Data would keep it.
  QDir().rmdir(QFileInfo(file).absolutePath());
}

}  // namespace
