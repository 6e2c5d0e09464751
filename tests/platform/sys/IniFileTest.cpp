/*
 * These tests drive sys::IniFile against real files in a temporary folder. A typical test puts
 * exact bytes on disk with WriteBytes, opens an IniFile on the path, reads or writes through it,
 * and then judges the result in one of two ways: through a further IniFile object, which has to
 * get its values from disk, or through ReadBytes, which shows the exact file contents. The raw
 * comparison also pins down line ends, encoding, order and spelling, which the reading methods
 * would hide. Later tests cover deferred saving, two objects on one file, and writes that fail.
 */
#include "platform/sys/IniFile.h"

#include "platform/rtl/Gbk.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  // The function returns void because ASSERT_TRUE leaves by a plain return. That return ends this
  // helper and not the test that called it. The file is closed when f goes out of scope, so the
  // bytes are on disk before an IniFile is opened on the path.
  void WriteBytes(const QString& name, const QByteArray& bytes) const {
    QFile f(PathOf(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that can't be opened gives an empty array, the same as an empty file, so comparing with
  // non-empty text also fails when the file isn't there.
  QByteArray ReadBytes(const QString& name) const {
    QFile f(PathOf(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The framework builds a new fixture object for each test, so file names such as config.ini can
  // be reused without tests seeing one another's files. The folder is deleted with the fixture.
  QTemporaryDir dir_;
};

TEST_F(IniFileTest, RoundTripOfTextsIntegersAndBooleans) {
  {
    // This object lives in a block of its own, so it is gone before the second one opens the file.
    // The values checked below can't come from its memory.
    sys::IniFile ini(PathOf("config.ini"));
    EXPECT_TRUE(ini.WriteString("NearData", "ProjectName", "一号楼 改造"));
    EXPECT_TRUE(ini.WriteString("NearData", "ExtSavePathDef", "D:\\工程\\"));
    EXPECT_TRUE(ini.WriteInteger("NearData", "DirectType", -3));
    EXPECT_TRUE(ini.WriteBool("Flags", "On", true));
    EXPECT_TRUE(ini.WriteBool("Flags", "Off", false));
  }
  const sys::IniFile ini(PathOf("config.ini"));
  EXPECT_EQ(ini.ReadString("NearData", "ProjectName"), "一号楼 改造");
  EXPECT_EQ(ini.ReadString("NearData", "ExtSavePathDef"), "D:\\工程\\");
  // The defaults passed here differ from the stored values (9 against -3, false against true), so
  // a read that fell back to its default would be noticed.
  EXPECT_EQ(ini.ReadInteger("NearData", "DirectType", 9), -3);
  EXPECT_TRUE(ini.ReadBool("Flags", "On", false));
  EXPECT_FALSE(ini.ReadBool("Flags", "Off", true));
  // Booleans are stored as the texts 1 and 0, which this reads back as plain strings.
  EXPECT_EQ(ini.ReadString("Flags", "On"), "1");
  EXPECT_EQ(ini.ReadString("Flags", "Off"), "0");
  // Missing values give the defaults; an empty value is a value.
  EXPECT_EQ(ini.ReadString("SkinRes", "SkinNick", "2016Colorful"), "2016Colorful");
  EXPECT_EQ(ini.ReadInteger("Record", "IncD", 0), 0);
  EXPECT_TRUE(ini.ReadBool("Nowhere", "x", true));
  EXPECT_FALSE(QByteArray(ReadBytes("config.ini")).startsWith("\xEF\xBB\xBF"));
}

// An absent file counts as an empty one and not as an error: LastError stays empty. Reading must
// also leave the disk alone, so neither the file nor its folder Data may appear.
TEST_F(IniFileTest, AMissingFileReadsAsDefaultsAndIsNotCreatedByReading) {
  const sys::IniFile ini(PathOf("Data/ver.ini"));
  EXPECT_EQ(ini.ReadInteger("Version", "ForceUpdateState", -1), -1);
  EXPECT_EQ(ini.ReadString("Site", "DownSiteUrl", "http://d/"), "http://d/");
  EXPECT_TRUE(ini.ReadBool("Content", "IFBlank", true));
  EXPECT_FALSE(ini.SectionExists("Version"));
  EXPECT_TRUE(ini.Sections().isEmpty());
  EXPECT_TRUE(ini.Keys("Version").isEmpty());
  EXPECT_TRUE(ini.LastError().isEmpty());
  EXPECT_FALSE(QFile::exists(PathOf("Data/ver.ini")));
  EXPECT_FALSE(QDir(PathOf("Data")).exists());
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling) {
  WriteBytes("ver.ini", "[Version]\nForceUpdateState=1\n");
  sys::IniFile ini(PathOf("ver.ini"));
  EXPECT_EQ(ini.ReadInteger("version", "forceupdatestate", 0), 1);
  EXPECT_TRUE(ini.SectionExists("VERSION"));
  EXPECT_TRUE(ini.ValueExists("vErSiOn", "FORCEUPDATESTATE"));
  // The write finds the existing entry in spite of the other spelling and changes just its value.
  // Had it added a line, Keys would list two names and the byte comparison would show both.
  EXPECT_TRUE(ini.WriteInteger("version", "FORCEUPDATESTATE", 0));
  EXPECT_EQ(ini.Sections(), QStringList{"Version"});
  EXPECT_EQ(ini.Keys("VERSION"), QStringList{"ForceUpdateState"});
  EXPECT_EQ(ReadBytes("ver.ini"), "[Version]\nForceUpdateState=0\n");
}

TEST_F(IniFileTest, FileNameDifferingInCaseIsFound) {
  QDir(dir_.path()).mkdir("Data");
  WriteBytes("Data/Ver.ini", "[version]\nForceUpdateState=1\n");
  // On a case-sensitive file system neither DATA nor VER.INI exists, so both the folder and the
  // file name have to be matched without regard to case. FileName() then gives the path as spelled
  // on disk.
  sys::IniFile ini(PathOf("DATA/VER.INI"));
  EXPECT_EQ(ini.FileName(), PathOf("Data/Ver.ini"));
  EXPECT_EQ(ini.ReadInteger("Version", "ForceUpdateState", 0), 1);
}

TEST_F(IniFileTest, SectionsAndKeysComeInFileOrderAndWritesKeepIt) {
  // The input has a comment ahead of the first section, a blank line between sections, a key with
  // an empty value, and CRLF line ends.
  WriteBytes("order.ini",
             "; data "
             "sources\r\n[进度支付]\r\n序号=000001\r\n名称=000002\r\n\r\n[Alpha]\r\nz=1\r\na=2\r\n[系统变量]"
             "\r\n工程名称=\r\n");
  sys::IniFile ini(PathOf("order.ini"));
  EXPECT_EQ(ini.Sections(), (QStringList{"进度支付", "Alpha", "系统变量"}));
  EXPECT_EQ(ini.Keys("alpha"), (QStringList{"z", "a"}));
  EXPECT_EQ(ini.Keys("进度支付"), (QStringList{"序号", "名称"}));
  // Three kinds of write: m is new and goes after the last key of Alpha, z exists and is changed
  // in place, and Beta is a new section that goes to the end of the file.
  EXPECT_TRUE(ini.WriteString("Alpha", "m", "3"));
  EXPECT_TRUE(ini.WriteString("Alpha", "z", "9"));
  EXPECT_TRUE(ini.WriteString("Beta", "k", "v"));

  const sys::IniFile again(PathOf("order.ini"));
  EXPECT_EQ(again.Sections(), (QStringList{"进度支付", "Alpha", "系统变量", "Beta"}));
  EXPECT_EQ(again.Keys("Alpha"), (QStringList{"z", "a", "m"}));
  EXPECT_EQ(again.ReadString("alpha", "Z"), "9");
  // The comment and the blank line survive the rewrite, while the CRLF line ends of the input come
  // out as LF.
  EXPECT_TRUE(ReadBytes("order.ini").startsWith("; data sources\n\n[进度支付]\n序号=000001\n名称=000002\n\n[Alpha]\n"))
      << ReadBytes("order.ini").toStdString();
}

TEST_F(IniFileTest, OfDuplicateKeysTheFirstIsReadAndAWriteLeavesOne) {
  WriteBytes("dup.ini", "[Site]\nQvSiteUrl=first\nDownSiteUrl=d\nqvsiteurl=second\n");
  sys::IniFile ini(PathOf("dup.ini"));
  EXPECT_EQ(ini.ReadString("Site", "QvSiteUrl"), "first");
  EXPECT_EQ(ini.Keys("Site"), (QStringList{"QvSiteUrl", "DownSiteUrl"}));
  // The write puts the value on the first of the two lines, keeping that line's spelling
  // QvSiteUrl, and drops the second. If the second stayed, the file would still hold a stale
  // value.
  EXPECT_TRUE(ini.WriteString("Site", "QVSITEURL", "third"));
  EXPECT_EQ(ReadBytes("dup.ini"), "[Site]\nQvSiteUrl=third\nDownSiteUrl=d\n");
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  WriteBytes("cache.ini", "[Record]\nIncD=2\nQvGc1=a.JSF\nQvGc2=b.JSF\n[NearData]\nProjectName=x\n");
  sys::IniFile ini(PathOf("cache.ini"));
  EXPECT_TRUE(ini.DeleteKey("record", "qvgc1"));
  EXPECT_FALSE(ini.ValueExists("Record", "QvGc1"));
  EXPECT_TRUE(ini.ValueExists("Record", "QvGc2"));
  EXPECT_TRUE(ini.EraseSection("RECORD"));
  // Erasing a section that isn't there is a success, so callers need not look for it first.
  EXPECT_TRUE(ini.EraseSection("NoSuchSection"));
  EXPECT_FALSE(ini.SectionExists("Record"));
  EXPECT_EQ(ini.Sections(), QStringList{"NearData"});
  EXPECT_EQ(ReadBytes("cache.ini"), "[NearData]\nProjectName=x\n");
}

TEST_F(IniFileTest, GbkFileIsReadAndWrittenBackAsUtf8) {
  const QString text = QStringLiteral("[Report]\r\n进度支付=默认报表组\r\n综合=汇总表\r\n");
  const QByteArray gbk = rtl::ToGbk(text);
  // This guards the premise of the test: if the GBK bytes equalled the UTF-8 ones, the checks
  // below would say nothing about decoding.
  ASSERT_NE(gbk, text.toUtf8());
  WriteBytes("config.ini", gbk);
  sys::IniFile ini(PathOf("config.ini"));
  EXPECT_TRUE(ini.WasGbk());
  EXPECT_EQ(ini.Keys("report"), (QStringList{"进度支付", "综合"}));
  EXPECT_EQ(ini.ReadString("Report", "进度支付"), "默认报表组");
  EXPECT_TRUE(ini.WriteString("Report", "计量管理", "计量组"));
  // One added key converts the whole file, so the lines read from GBK are now UTF-8 too. A GBK
  // line left among UTF-8 ones would make the file unreadable in either encoding.
  EXPECT_EQ(ReadBytes("config.ini"),
            QStringLiteral("[Report]\n进度支付=默认报表组\n综合=汇总表\n计量管理=计量组\n").toUtf8());
}

TEST_F(IniFileTest, Utf8WithSignatureIsUtf8) {
  WriteBytes("sig.ini", QByteArray("\xEF\xBB\xBF") + QStringLiteral("[报表]\n名称=值\n").toUtf8());
  // The three signature bytes stand right before the first bracket. Unless they are skipped, the
  // first line doesn't begin as a section header and the section is lost.
  const sys::IniFile ini(PathOf("sig.ini"));
  EXPECT_FALSE(ini.WasGbk());
  EXPECT_EQ(ini.Sections(), QStringList{"报表"});
  EXPECT_EQ(ini.ReadString("报表", "名称"), "值");
}

TEST_F(IniFileTest, IntegerAndBooleanTextsAsTheOldRuntimeReadThem) {
  struct Case {
    const char* text;
    qint64 integer;  // with default -99
    int boolean;     // with default false: 0, 1; -1 means the default was used
  };
  // Examples: $1F is hexadecimal, 1 * 16 + 15 = 31, and 0x10 is 16. A text must be a number as a
  // whole, so 12abc gives the default and not 12. Any number other than 0 reads as true, and the
  // words true and false are accepted in any of the letter cases listed, though as integers they
  // give the default.
  const Case cases[] = {
      {"42", 42, 1},     {"-7", -7, 1},    {"+5", 5, 1},     {"0", 0, 0},        {"1", 1, 1},    {"$1F", 31, 1},
      {"0x10", 16, 1},   {"0X0", 0, 0},    {"abc", -99, -1}, {"12abc", -99, -1}, {"", -99, -1},  {"true", -99, 1},
      {"FALSE", -99, 0}, {"True", -99, 1}, {"yes", -99, -1}, {"1.5", -99, -1},   {"$", -99, -1}, {"- 3", -99, -1},
  };
  sys::IniFile ini(PathOf("values.ini"));
  // Nothing calls UpdateFile here, so the reads below must see values that are held in the object.
  ini.SetAutoSave(false);
  // Each text serves as its own key, with "empty" standing in for the empty text. Keys match
  // without regard to case, so "true" and "True" share one entry and the later write wins. That
  // works because both expect the same results; rows that differ only in case must agree.
  for (const Case& c : cases) ini.WriteString("V", QString::fromLatin1(c.text).isEmpty() ? "empty" : c.text, c.text);
  for (const Case& c : cases) {
    const QString key = QString::fromLatin1(c.text).isEmpty() ? "empty" : c.text;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ini.ReadInteger("V", key, -99), c.integer);
    const bool expectTrue = c.boolean == 1;
    EXPECT_EQ(ini.ReadBool("V", key, false), expectTrue);
    // A false result with default false can't tell a parsed false from the default. Reading again
    // with default true settles it: for abc the answer flips to true, so the default decided.
    if (c.boolean == -1) {
      EXPECT_TRUE(ini.ReadBool("V", key, true));
    }
  }
}

TEST_F(IniFileTest, DeferredWritesReachTheFileOnUpdate) {
  sys::IniFile ini(PathOf("batch.ini"));
  ini.SetAutoSave(false);
  EXPECT_TRUE(ini.WriteString("recordcount", "count", "2"));
  EXPECT_FALSE(QFile::exists(PathOf("batch.ini")));
  EXPECT_TRUE(ini.UpdateFile());
  EXPECT_EQ(ReadBytes("batch.ini"), "[recordcount]\ncount=2\n");
}

TEST_F(IniFileTest, ChangesByAnotherWriterAreSeen) {
  sys::IniFile reader(PathOf("site.ini"));
  // This read happens before the file exists. The reader must not hold on to that empty state,
  // because the same object is asked again after the writer has created the file.
  EXPECT_EQ(reader.ReadString("Site", "DownSiteUrl", "none"), "none");
  sys::IniFile writer(PathOf("site.ini"));
  ASSERT_TRUE(writer.WriteString("Site", "DownSiteUrl", "http://a/"));
  EXPECT_EQ(reader.ReadString("Site", "DownSiteUrl", "none"), "http://a/");
  // A write through the first object keeps what the other one wrote.
  ASSERT_TRUE(reader.WriteString("ID", "PRODUCTID", "JS"));
  const sys::IniFile check(PathOf("site.ini"));
  EXPECT_EQ(check.ReadString("Site", "DownSiteUrl"), "http://a/");
  EXPECT_EQ(check.ReadString("ID", "PRODUCTID"), "JS");
}

TEST_F(IniFileTest, WriteFailureIsReported) {
  WriteBytes("plainfile", "x");
  // plainfile is an ordinary file, so no folder of that name can be made and the write has to
  // fail. Unlike a test built on permissions, this also works when run as root.
  sys::IniFile ini(PathOf("plainfile/config.ini"));
  EXPECT_FALSE(ini.WriteString("NearData", "ProjectName", "x"));
  EXPECT_FALSE(ini.LastError().isEmpty());
  sys::IniFile deferred(PathOf("plainfile/other.ini"));
  deferred.SetAutoSave(false);
  // With automatic saving off, the write just changes the object and succeeds. The failure comes
  // to light in UpdateFile, so that is the result a caller must check.
  EXPECT_TRUE(deferred.WriteString("a", "b", "c"));
  EXPECT_FALSE(deferred.UpdateFile());
}

TEST_F(IniFileTest, AFullDiskKeepsTheOldSettingsAndIsReported) {
  sys::IniFile ini(PathOf("config.ini"));
  ASSERT_TRUE(ini.WriteString("NearData", "ProjectName", "kept"));
  const QByteArray before = ReadBytes("config.ini");
  ini.SetAutoSave(false);
  // 200 values of 60 characters come to more than 12000 bytes, well past the limit of 4096 set
  // below, so the save can't fit.
  for (int i = 0; i < 200; ++i) ini.WriteString("Recent", QStringLiteral("File%1").arg(i), QString(60, QChar('p')));
  {
    // The block keeps the limit object alive for the one UpdateFile call and ends it before the
    // files are examined.
    testsupport::FileSizeLimit disk(4096);
    EXPECT_FALSE(ini.UpdateFile()) << "a short write is no success";
  }
  EXPECT_FALSE(ini.LastError().isEmpty());
  EXPECT_EQ(ReadBytes("config.ini"), before);
  // Hidden files are listed as well, so a partly written temporary file left in the folder would
  // be found.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

}  // namespace
