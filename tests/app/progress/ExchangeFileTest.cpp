// The exchange files' codec without a project: the JSON layout to the byte, numbers and escapes,
// the outer layers (GBK, Base64 lines), and the tolerant reader with its limits.
#include "app/progress/uProgreExchangeFile.h"
#include "platform/rtl/Gbk.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace progress_test {
namespace {

using namespace progress;

// Fixes the layout to the character: two spaces for each level, CR LF between lines, commas only
// between neighbours, and no line break after the last brace.
TEST(ExchangeFile, WriterLaysOutObjectsArraysAndEmptyArrays) {
  TExchangeJsonWriter json;
  json.BeginObject();
  json.String(u"HTName", u"合同");
  json.Integer(u"Period", 2);
  json.BeginArray(u"ProgreHTNTree");
  // Within an array objects are begun without a name, while arrays and values inside an object
  // carry theirs.
  json.BeginObject();
  json.String(u"Name", u"项目");
  json.EndObject();
  json.BeginObject();
  json.Integer(u"CJZLeve", 3);
  json.BeginArray(u"ProgreHTNFBFX");
  json.BeginObject();
  json.String(u"Code", u"01");
  json.Number(u"SBL", 1.5);
  json.EndObject();
  json.EndArray();
  // An array closed with nothing in it stays on one line as [], both inside an array element and
  // at the top level.
  json.BeginArray(u"ProgreHTNCSXM");
  json.EndArray();
  json.EndObject();
  json.EndArray();
  json.BeginArray(u"Empty");
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(), QStringLiteral("{\r\n"
                                        "  \"HTName\":\"合同\",\r\n"
                                        "  \"Period\":2,\r\n"
                                        "  \"ProgreHTNTree\":[\r\n"
                                        "    {\r\n"
                                        "      \"Name\":\"项目\"\r\n"
                                        "    },\r\n"
                                        "    {\r\n"
                                        "      \"CJZLeve\":3,\r\n"
                                        "      \"ProgreHTNFBFX\":[\r\n"
                                        "        {\r\n"
                                        "          \"Code\":\"01\",\r\n"
                                        "          \"SBL\":1.5\r\n"
                                        "        }\r\n"
                                        "      ],\r\n"
                                        "      \"ProgreHTNCSXM\":[]\r\n"
                                        "    }\r\n"
                                        "  ],\r\n"
                                        "  \"Empty\":[]\r\n"
                                        "}"));
}

TEST(ExchangeFile, NumbersTakeFifteenDigitsAndTheExponentFormAtTheEnds) {
  // The cases sit on both sides of each switch: 0.00001 is plain and 1E-6 is not, 999999999999999
  // is plain and 1E15 is not. The value ending in 345.6 has sixteen digits and is rounded to 346.
  const std::pair<double, const char*> cases[] = {
      {0.00001, "0.00001"}, {1E-6, "1E-6"}, {1.5E20, "1.5E20"}, {123456789012345.6, "123456789012346"},
      {1E15, "1E15"},       {999999999999999.0, "999999999999999"}, {-2.25, "-2.25"}, {0, "0"}};
  for (const auto& [value, text] : cases) {
    TExchangeJsonWriter json;
    json.BeginObject();
    json.Number(u"N", value);
    json.EndObject();
    EXPECT_EQ(json.Text(), QStringLiteral("{\r\n  \"N\":%1\r\n}").arg(QLatin1String(text))) << value;
  }
}

TEST(ExchangeFile, StringsEscapeQuotesBackslashesAndControlCharactersOnly) {
  QString out;
  // The slash, the Chinese character and 0x7F pass unchanged. Control characters without a short
  // form, 1 and 0x1F, become four upper-case hex digits. The short forms for \a and \v are not
  // standard JSON, so the reader has to know them too.
  AppendJsonString(out, QStringLiteral("a\"b\\c/中\a\v\x01\b\t\n\f\r\x1F") + QChar(0x7F));
  EXPECT_EQ(out, QStringLiteral("\"a\\\"b\\\\c/中\\a\\v\\u0001\\b\\t\\n\\f\\r\\u001F") + QChar(0x7F) + u'"');
  // Read back to the same characters.
  const TExchangeValue value = ParseExchangeJson(QStringLiteral("{\"s\":%1}").arg(out));
  EXPECT_EQ(value.MemberText(u"s", {}), QStringLiteral("a\"b\\c/中\a\v\x01\b\t\n\f\r\x1F") + QChar(0x7F));
}

TEST(ExchangeFile, FileLayersAreGbkInBase64LinesOf76EachEndingCrLf) {
  QString json = QStringLiteral("{\r\n  \"Name\":\"工程😀\"\r\n}");
  const QByteArray file = EncodeExchangeFile(json);
  // The expected bytes are built layer by layer: text to GBK, GBK to Base64, Base64 cut into
  // lines.
  const QByteArray gbk = rtl::ToGbk(json);
  EXPECT_TRUE(gbk.contains("\"\xB9\xA4\xB3\xCC?\""));  // the emoji has no GBK form
  const QByteArray base64 = gbk.toBase64();
  QByteArray expected;
  // The line end is added after the last piece as well, even when that piece is shorter than 76.
  for (qsizetype at = 0; at < base64.size(); at += 76) expected += base64.mid(at, 76) + "\r\n";
  EXPECT_EQ(file, expected);
  EXPECT_TRUE(file.endsWith("\r\n"));
  // Splitting at LF leaves the CR on the line, so a full line measures 76 + 1 = 77.
  for (const QByteArray& line : file.split('\n')) EXPECT_LE(line.size(), 77);

  // A long text: full lines of 76 and a shorter last one, none without its CR LF.
  json = QStringLiteral("{\r\n  \"Name\":\"%1\"\r\n}").arg(QString(200, u'x'));
  // The text has 217 bytes, which give 292 Base64 characters: three lines of 76 and one of 64.
  const QByteArray lines = EncodeExchangeFile(json);
  const QList<QByteArray> parts = lines.split('\n');
  ASSERT_GE(parts.size(), 4);
  EXPECT_EQ(parts.front().size(), 77);
  // An empty last part means that the text ended with a line feed.
  EXPECT_TRUE(parts.back().isEmpty());
  EXPECT_EQ(DecodeExchangeFile(lines), json);
}

TEST(ExchangeFile, ReaderTakesWhatOtherWritersPutIntoTheFile) {
  const QString json = QStringLiteral("{\"Name\":\"工程\",\"N\":007}");
  const QByteArray file = EncodeExchangeFile(json);
  struct TCase {
    const char* what;
    QByteArray bytes;
  };
  QByteArray stray = file;
  stray.chop(2);  // no final CR LF
  // None of these characters belongs to the Base64 alphabet, so the reader must skip them without
  // losing its place in the groups of four.
  stray.insert(10, " \t*#\r\n\x01!");
  const QString text = QString::fromLatin1(file);
  QByteArray utf16("\xFF\xFE");
  // Two bytes are appended for each UTF-16 unit in the machine's own order, which matches the mark
  // FF FE only on a little-endian machine.
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  // A note in GBK between the lines: the second byte of "丄" is the letter "A".
  QByteArray gbkNote = file;
  // Taken byte by byte, that A would count as Base64 and shift all that follows; the note has to
  // be skipped by whole characters.
  gbkNote.insert(0, rtl::ToGbk(QStringLiteral("说明丄\r\n")));
  const TCase cases[] = {
      {"as written", file},
      {"GBK characters outside the Base64 text", gbkNote},
      {"stray characters, no final line break", stray},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + file},
      {"UTF-16 byte-order mark", utf16},
      {"one long line", file.simplified().replace(" ", "")},
  };
  for (const TCase& c : cases) {
    const TExchangeValue value = ParseExchangeJson(DecodeExchangeFile(c.bytes));
    EXPECT_EQ(value.MemberText(u"Name", {}), QStringLiteral("工程")) << c.what;
    // A number is handed over as its text, so its leading zeros survive.
    EXPECT_EQ(value.MemberText(u"N", {}), QStringLiteral("007")) << c.what;
  }
}

TEST(ExchangeFile, ScalarsAreReadAsTheirText) {
  // Numbers keep their spelling: 1.50 keeps its zero, and the 17 digits of g are not rounded as a
  // double would be. TRUE becomes lower case, and the three hex notations become decimal, so $1F
  // reads as 31 and &ff as 255.
  const TExchangeValue value = ParseExchangeJson(
      uR"( { "a":"007", "b":007, "c":1.50, "d":TRUE, "e":null, "f":"\a\v\u5DE5", "g":20240229235959999,
            "h":-9223372036854775808, "i":$1F, "j":&ff, "k":0x10, "l":-0x10, "m":1e-6, "n":[], "o":{} } )");
  const std::pair<const char16_t*, const char*> texts[] = {
      {u"a", "007"}, {u"b", "007"}, {u"c", "1.50"}, {u"d", "true"}, {u"e", ""}, {u"g", "20240229235959999"},
      {u"h", "-9223372036854775808"}, {u"i", "31"}, {u"j", "255"}, {u"k", "16"}, {u"l", "-16"}, {u"m", "1e-6"}};
  for (const auto& [key, text] : texts) EXPECT_EQ(value.MemberText(key, QStringLiteral("?")), QString::fromUtf8(text)) << QString::fromUtf16(key).toStdString();
  EXPECT_EQ(value.MemberText(u"f", {}), QStringLiteral("\a\v工"));
  // The default is used only for a member that is absent; e is present as null and gives an empty
  // text instead.
  EXPECT_EQ(value.MemberText(u"zz", QStringLiteral("-1")), QStringLiteral("-1"));
  EXPECT_TRUE(value.Member(u"n")->IsArray());
  EXPECT_TRUE(value.Member(u"o")->IsObject());
  EXPECT_EQ(ExchangeNumber(value.MemberText(u"m", {}), u"m"), 1e-6);
  // Conversion to a number is strict: an empty text, a boolean and 1e999, which is beyond a
  // double's range, all throw.
  EXPECT_THROW(ExchangeNumber(QString(), u"x"), TExchangeFileError);
  EXPECT_THROW(ExchangeNumber(QStringLiteral("true"), u"x"), TExchangeFileError);
  EXPECT_THROW(ExchangeNumber(QStringLiteral("1e999"), u"x"), TExchangeFileError);
}

TEST(ExchangeFile, ReaderRefusesBrokenAndOversizedDocuments) {
  // The last case is 2 to the power of 64, one more than 64 bits can hold, so it is refused
  // instead of being cut off.
  const char* broken[] = {"", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "{\"a\":\"x}", "{\"a\":\"\\q\"}",
                          "{\"a\":\"\\u12\"}", "{\"a\":tru}", "{\"a\":1} x", "{\"a\":-}", "{\"a\":1.}", "{\"a\":$}",
                          "{\"a\":0x10000000000000000}"};
  for (const char* text : broken)
    EXPECT_THROW(ParseExchangeJson(QString::fromUtf8(text)), TExchangeFileError) << text;
  // Nesting: 64 levels are read, 65 are not.
  const auto nested = [](int levels) { return QString(levels, u'[') + QString(levels, u']'); };
  EXPECT_NO_THROW(ParseExchangeJson(nested(kExchangeMaxDepth)));
  EXPECT_THROW(ParseExchangeJson(nested(kExchangeMaxDepth + 1)), TExchangeFileError);
  // A truncated file decodes to a text that does not parse.
  const QByteArray file = EncodeExchangeFile(QStringLiteral("{\r\n  \"ProgreHTNTree\":[]\r\n}"));
  // Decoding and parsing are checked together: it does not matter which of the two throws.
  EXPECT_THROW(ParseExchangeJson(DecodeExchangeFile(file.left(file.size() / 2))), TExchangeFileError);
  // A file above the limit is not read at all.
  QTemporaryDir dir;
  QFile big(dir.filePath("big.JSZFS"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // Resizing sets the length to one byte over the limit without writing that much data from the
  // test.
  ASSERT_TRUE(big.resize(kExchangeFileMaxBytes + 1));
  big.close();
  EXPECT_THROW(ReadExchangeFile(big.fileName()), TExchangeFileError);
  // A missing file gives the same exception type as a broken one, so callers need to catch only
  // one.
  EXPECT_THROW(ReadExchangeFile(dir.filePath("missing.JSZFS")), TExchangeFileError);
}

}  // namespace
}  // namespace progress_test
