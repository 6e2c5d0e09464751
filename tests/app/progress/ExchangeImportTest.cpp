// The exchange files on a project: the document of a period to the byte, and the import that matches
// a document against a period's tree, writes what differs, locks the rows and recalculates.
#include "app/progress/uProgreExchange.h"
#include "app/progress/uProgreTables.h"
#include "platform/rtl/Gbk.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QTemporaryDir>

namespace progress_test {
namespace {

using namespace progress;

// An odd number this size shows any trip through a double: doubles near 2e16 are 4 apart, so
// 20240229235959999 would come back as 20240229235960000. The documents must therefore carry it as
// an integer or as its digits.
constexpr qint64 kDateTimer = 20240229235959999;  // above 2^53

// Holds one small period in which every value is fixed, so that the text built from it can be
// compared whole. The rows are inserted directly, without the bill or the recalculation, and
// columns left out of an insert show how a missing value is written.
class ExchangeGolden : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    // This name differs from the one on the contract's node in ProgreTree below. The tests expect
    // 一号合同, so a reader that took the name from this table would fail them.
    Insert("ContractHTA", {{"SID", 5}, {"GUIDA", "g"}, {"Name", "合同g"}, {"IsDel", 0}});
    Insert("ProgreTree", {{"GUIDA", "cn"}, {"GUIDB", "g"}, {"GUIDE", "g"}, {"Name", "一号合同"}, {"ProType", -1}, {"IsDel", 0}});
    Insert("ProgreTree", {{"GUIDA", "per"}, {"GUIDB", "cn"}, {"GUIDE", "g"}, {"Name", "第1期"}, {"ProType", 2},
                          {"IsType", -1}, {"Period", 1}, {"IsDel", 0}});
    // The tree hangs together by GUIDC and GUIDD, not by GUIDA: n2 names its parent as t1, which
    // is the GUIDC of n1. An empty GUIDD marks the top. Ver is not set here and comes out as 0.
    Insert("ProgreChildTree", {{"GUIDA", "n1"}, {"GUIDB", "per"}, {"GUIDC", "t1"}, {"GUIDD", ""}, {"GUIDE", "g"},
                               {"Name", "项目"}, {"CJZLeve", 1}, {"IsDel", 0}});
    // A name made of digits has to stay a quoted string with its leading zeros. This node owns all
    // the rows below, while n1 has none and so shows a node without row arrays.
    Insert("ProgreChildTree", {{"GUIDA", "n2"}, {"GUIDB", "per"}, {"GUIDC", "t2"}, {"GUIDD", "t1"}, {"GUIDE", "g"},
                               {"Name", "007"}, {"CJZLeve", 3}, {"Ver", 2}, {"IsDel", 0}});
    // Another period's node is no part of the file.
    Insert("ProgreChildTree", {{"GUIDA", "x"}, {"GUIDB", "other"}, {"GUIDE", "g"}, {"Name", "别的"}, {"CJZLeve", 3}, {"IsDel", 0}});
    // The figures sit on the edges of the number format: 0.00001 is written plainly but 1E-6 with
    // an exponent, 999999999999999 plainly but 1E15 with an exponent, and 123456789012345.6 is cut
    // to fifteen digits as 123456789012346. The name mixes a quote, a backslash, control
    // characters and a character outside GBK. The SDL, SDBL and SDHJ figures belong to the
    // approved document only.
    Insert(QuotedItemTable("g"),
           {{"GUIDA", "i1"}, {"GUIDB", "n2"}, {"GUIDE", "g"}, {"Code", "01"}, {"Name", QString("挖\"土\\方\a\v\x01😀")},
            {"Unit", "m3"}, {"YSHTGCL", 0.00001}, {"YSHTDJ", 1E-6}, {"YSHTHJ", 1.5E20}, {"SBL", 123456789012345.6},
            {"SBBL", 1E15}, {"SBMoney", 999999999999999.0}, {"SBBLTag", 1}, {"SDBLTag", 2}, {"DERGF", 5},
            {"SB_DERGF", 0.5}, {"SBBL_DERGF", 50}, {"SB_DERGFMoney", 2.5}, {"Ver", 1}, {"ProID", 1}, {"ColorID", 4},
            {"IsType", 1}, {"TouchID", 7}, {"SDL", 3}, {"SDBL", 30}, {"SDHJ", 60}, {"IsDel", 0}});
    // A row deleted, a heading and a row of another contract are left out.
    Insert(QuotedItemTable("g"), {{"GUIDB", "n2"}, {"GUIDE", "g"}, {"Code", "D"}, {"ProID", 1}, {"IsDel", -1}});
    // ProID 0 is what makes this row a heading; its IsDel is 0, so the deletion test alone would
    // let it through.
    Insert(QuotedItemTable("g"), {{"GUIDB", "n2"}, {"GUIDE", "g"}, {"Code", "H"}, {"ProID", 0}, {"IsDel", 0}});
    // The rates SB_FL and SD_FL are stored as numbers but leave as strings, "2.5". Ver is not set:
    // the declared document has no Ver for a measure, the approved one writes 0.
    Insert("ProgreHTNCSXM", {{"GUIDA", "m1"}, {"GUIDB", "n2"}, {"GUIDE", "g"}, {"Name", "安全文明施工费"}, {"Unit", "项"},
                             {"YSHTHJ", 800}, {"SBMoney", 20}, {"ProID", 1}, {"IsType", 0}, {"SB_JSGS", "分部分项合计"},
                             {"SB_FL", 2.5}, {"SB_JSGSType", "公式计算"}, {"SB_DERGFHJ", 800}, {"SD_JSGS", "分部分项合计"},
                             {"SD_FL", 2.5}, {"SD_JSGSType", "手工录入"}, {"SDHJ", 15}, {"IsDel", 0}});
    // This row shares the node n2 and differs in GUIDE, so selecting by node alone would bring it
    // into the file.
    Insert("ProgreHTNCSXM", {{"GUIDB", "n2"}, {"GUIDE", "other"}, {"Name", "别的合同"}, {"ProID", 1}, {"IsDel", 0}});
    // No ProID is given here, and the row is still exported with ProID 0. The rule that drops
    // headings among the items must not be carried over to this table.
    Insert("ProgreHTNQTXM", {{"GUIDA", "q1"}, {"GUIDB", "n2"}, {"GUIDE", "g"}, {"Name", "暂列金额"}, {"Unit", "项"},
                             {"YSHTHJ", 500}, {"SBMoney", 100}, {"SDHJ", 90}, {"IsType", 11}, {"IsDel", 0}});
  }
  // Reads the project anew on each call, so a test that changes the tables first gets the changed
  // period.
  TExchangePeriod Period() const { return ReadExchangePeriod("g", 1, "per"); }
};

// Compares the whole declared text, then sends it through a file and back. A change to the order
// of members, the indentation, the line ends or the number format fails here, even where the JSON
// would still mean the same.
TEST_F(ExchangeGolden, DeclaredDocumentToTheByte) {
  const TExchangePeriod period = Period();
  EXPECT_EQ(period.ContractName, QStringLiteral("一号合同"));
  EXPECT_EQ(period.PeriodName, QStringLiteral("第1期"));
  const QString json = BuildExchangeJson(period, TExchangeSide::Declared, kDateTimer);
  // Lines end in CR LF, each level is indented by two spaces, and nothing follows the last brace.
  // Unset columns appear as 0 or as an empty string, but a table without rows is left out of its
  // node, as n1 shows. The bell and the vertical tab become \a and \v, which standard JSON does
  // not know, so the text needs a parser that accepts them.
  EXPECT_EQ(json, QStringLiteral(
                      "{\r\n"
                      "  \"HTName\":\"一号合同\",\r\n"
                      "  \"QSName\":\"第1期\",\r\n"
                      "  \"Period\":1,\r\n"
                      "  \"DateTimer\":20240229235959999,\r\n"
                      "  \"ProgreHTNTree\":[\r\n"
                      "    {\r\n"
                      "      \"Name\":\"项目\",\r\n"
                      "      \"CJZLeve\":1,\r\n"
                      "      \"GUIDA\":\"n1\",\r\n"
                      "      \"GUIDB\":\"per\",\r\n"
                      "      \"GUIDC\":\"t1\",\r\n"
                      "      \"GUIDD\":\"\",\r\n"
                      "      \"Ver\":0\r\n"
                      "    },\r\n"
                      "    {\r\n"
                      "      \"Name\":\"007\",\r\n"
                      "      \"CJZLeve\":3,\r\n"
                      "      \"GUIDA\":\"n2\",\r\n"
                      "      \"GUIDB\":\"per\",\r\n"
                      "      \"GUIDC\":\"t2\",\r\n"
                      "      \"GUIDD\":\"t1\",\r\n"
                      "      \"Ver\":2,\r\n"
                      "      \"ProgreHTNFBFX\":[\r\n"
                      "        {\r\n"
                      "          \"Code\":\"01\",\r\n"
                      "          \"Name\":\"挖\\\"土\\\\方\\a\\v\\u0001😀\",\r\n"
                      "          \"Unit\":\"m3\",\r\n"
                      "          \"YSHTGCL\":0.00001,\r\n"
                      "          \"YSHTDJ\":1E-6,\r\n"
                      "          \"YSHTHJ\":1.5E20,\r\n"
                      "          \"SBL\":123456789012346,\r\n"
                      "          \"SBBL\":1E15,\r\n"
                      "          \"SBMoney\":999999999999999,\r\n"
                      "          \"SBBLTag\":1,\r\n"
                      "          \"SDBLTag\":2,\r\n"
                      "          \"DERGF\":5,\r\n"
                      "          \"DERGFHJ\":0,\r\n"
                      "          \"SB_DERGF\":0.5,\r\n"
                      "          \"SBBL_DERGF\":50,\r\n"
                      "          \"SB_DERGFMoney\":2.5,\r\n"
                      "          \"Ver\":1,\r\n"
                      "          \"ProID\":1,\r\n"
                      "          \"ColorID\":4,\r\n"
                      "          \"IsType\":1,\r\n"
                      "          \"TouchID\":7\r\n"
                      "        }\r\n"
                      "      ],\r\n"
                      "      \"ProgreHTNCSXM\":[\r\n"
                      "        {\r\n"
                      "          \"Code\":\"\",\r\n"
                      "          \"Name\":\"安全文明施工费\",\r\n"
                      "          \"Unit\":\"项\",\r\n"
                      "          \"YSHTGCL\":0,\r\n"
                      "          \"YSHTDJ\":0,\r\n"
                      "          \"YSHTHJ\":800,\r\n"
                      "          \"SBL\":0,\r\n"
                      "          \"SBBL\":0,\r\n"
                      "          \"SBMoney\":20,\r\n"
                      "          \"SBBLTag\":0,\r\n"
                      "          \"SDBLTag\":0,\r\n"
                      "          \"DERGF\":0,\r\n"
                      "          \"DERGFHJ\":0,\r\n"
                      "          \"SB_DERGF\":0,\r\n"
                      "          \"SBBL_DERGF\":0,\r\n"
                      "          \"SB_DERGFMoney\":0,\r\n"
                      "          \"ProID\":1,\r\n"
                      "          \"ColorID\":0,\r\n"
                      "          \"IsType\":0,\r\n"
                      "          \"TouchID\":0,\r\n"
                      "          \"SB_JSGS\":\"分部分项合计\",\r\n"
                      "          \"SB_FL\":\"2.5\",\r\n"
                      "          \"SB_JSGSType\":\"公式计算\",\r\n"
                      "          \"SB_DERGFHJ\":800,\r\n"
                      "          \"SD_JSGS\":\"分部分项合计\",\r\n"
                      "          \"SD_FL\":\"2.5\",\r\n"
                      "          \"SD_JSGSType\":\"手工录入\",\r\n"
                      "          \"SD_DERGFHJ\":0\r\n"
                      "        }\r\n"
                      "      ],\r\n"
                      "      \"ProgreHTNQTXM\":[\r\n"
                      "        {\r\n"
                      "          \"Code\":\"\",\r\n"
                      "          \"Name\":\"暂列金额\",\r\n"
                      "          \"Unit\":\"项\",\r\n"
                      "          \"YSHTGCL\":0,\r\n"
                      "          \"YSHTDJ\":0,\r\n"
                      "          \"YSHTHJ\":500,\r\n"
                      "          \"SBL\":0,\r\n"
                      "          \"SBBL\":0,\r\n"
                      "          \"SBMoney\":100,\r\n"
                      "          \"SBBLTag\":0,\r\n"
                      "          \"SDBLTag\":0,\r\n"
                      "          \"ProID\":0,\r\n"
                      "          \"ColorID\":0,\r\n"
                      "          \"IsType\":11,\r\n"
                      "          \"TouchID\":0\r\n"
                      "        }\r\n"
                      "      ]\r\n"
                      "    }\r\n"
                      "  ]\r\n"
                      "}"));
  // The file: GBK ("?" for the emoji), and the time stamp back as it was written.
  QTemporaryDir dir;
  const QString path = dir.filePath("a.JSZFS");
  WriteExchangeFile(path, json);
  const QString read = ReadExchangeFile(path);
  // The emoji is two UTF-16 units in the QString but must come back as a single question mark, so
  // the conversion has to treat a surrogate pair as one character. Everything else, line ends
  // included, returns unchanged.
  EXPECT_EQ(read, QString(json).replace(QStringLiteral("😀"), QStringLiteral("?")));
  // The stamp is asked for as text, since reading it as a double would change its last digits.
  // Parsing this text also shows that the escapes \a and \v are accepted on the way back.
  EXPECT_EQ(ParseExchangeJson(read).MemberText(u"DateTimer", {}), QStringLiteral("20240229235959999"));
}

// Checks the rows only, from the first item table to the end; the head and the nodes before it are
// not compared here.
TEST_F(ExchangeGolden, ApprovedDocumentToTheByte) {
  const QString json = BuildExchangeJson(Period(), TExchangeSide::Approved, kDateTimer);
  const qsizetype rows = json.indexOf(QStringLiteral("      \"ProgreHTNFBFX\""));
  // A missing table gives -1, and the test stops before that is used as a start position.
  ASSERT_GT(rows, 0);
  // The approved side has its own columns and its own order, so neither can be derived from the
  // declared list. Items carry no IsType, measures have Ver before IsType, and the other items
  // have IsType before Ver. Measures bring the formula texts of both sides.
  EXPECT_EQ(json.mid(rows), QStringLiteral(
                                "      \"ProgreHTNFBFX\":[\r\n"
                                "        {\r\n"
                                "          \"Code\":\"01\",\r\n"
                                "          \"Name\":\"挖\\\"土\\\\方\\a\\v\\u0001😀\",\r\n"
                                "          \"Unit\":\"m3\",\r\n"
                                "          \"SDL\":3,\r\n"
                                "          \"SDBL\":30,\r\n"
                                "          \"SDHJ\":60,\r\n"
                                "          \"SBBLTag\":1,\r\n"
                                "          \"SDBLTag\":2,\r\n"
                                "          \"Ver\":1,\r\n"
                                "          \"TouchID\":7\r\n"
                                "        }\r\n"
                                "      ],\r\n"
                                "      \"ProgreHTNCSXM\":[\r\n"
                                "        {\r\n"
                                "          \"Code\":\"\",\r\n"
                                "          \"Name\":\"安全文明施工费\",\r\n"
                                "          \"Unit\":\"项\",\r\n"
                                "          \"SDL\":0,\r\n"
                                "          \"SDBL\":0,\r\n"
                                "          \"SDHJ\":15,\r\n"
                                "          \"SBBLTag\":0,\r\n"
                                "          \"SDBLTag\":0,\r\n"
                                "          \"Ver\":0,\r\n"
                                "          \"IsType\":0,\r\n"
                                "          \"TouchID\":0,\r\n"
                                "          \"SB_JSGS\":\"分部分项合计\",\r\n"
                                "          \"SB_FL\":\"2.5\",\r\n"
                                "          \"SB_JSGSType\":\"公式计算\",\r\n"
                                "          \"SB_DERGFHJ\":800,\r\n"
                                "          \"SD_JSGS\":\"分部分项合计\",\r\n"
                                "          \"SD_FL\":\"2.5\",\r\n"
                                "          \"SD_JSGSType\":\"手工录入\",\r\n"
                                "          \"SD_DERGFHJ\":0\r\n"
                                "        }\r\n"
                                "      ],\r\n"
                                "      \"ProgreHTNQTXM\":[\r\n"
                                "        {\r\n"
                                "          \"Code\":\"\",\r\n"
                                "          \"Name\":\"暂列金额\",\r\n"
                                "          \"Unit\":\"项\",\r\n"
                                "          \"SDL\":0,\r\n"
                                "          \"SDBL\":0,\r\n"
                                "          \"SDHJ\":90,\r\n"
                                "          \"SBBLTag\":0,\r\n"
                                "          \"SDBLTag\":0,\r\n"
                                "          \"IsType\":11,\r\n"
                                "          \"Ver\":0,\r\n"
                                "          \"TouchID\":0\r\n"
                                "        }\r\n"
                                "      ]\r\n"
                                "    }\r\n"
                                "  ]\r\n"
                                "}"));
}

// Without nodes the array is written as [] on one line. The item and measure rows are still in
// their tables, but rows reach the document only through their node.
TEST_F(ExchangeGolden, AnEmptyTreeIsAnEmptyArray) {
  Exec("Delete From ProgreChildTree");
  EXPECT_TRUE(BuildExchangeJson(Period(), TExchangeSide::Declared, kDateTimer)
                  .endsWith(QStringLiteral("  \"DateTimer\":20240229235959999,\r\n  \"ProgreHTNTree\":[]\r\n}")));
}

// Feeds a document written by hand, with none of the GUIDs, to show that nodes are matched without
// them. The level is a number on the first node and the string "3" on the second, and both fit.
TEST_F(ExchangeGolden, AFileOfEitherNameFormImports) {
  // "007" written as a string by this program, as a number by others: both stand for the node.
  for (const char* name : {"\"007\"", "007"}) {
    // Clears the figure and the lock before each round. Otherwise the second round would find the
    // 7 and the lock of the first and pass without having written anything.
    Exec("Update ProgreHTNQTXM Set SBMoney = 0, SBLock = 0");
    // The placeholder takes raw JSON, quotes included, so the two rounds differ in the type of the
    // name. The row gives an empty TouchID for a stored row that was inserted without one, and it
    // brings only one figure: absent members do not stop the import.
    const QString json = QStringLiteral(
                             "{\"ProgreHTNTree\":[{\"Name\":\"项目\",\"CJZLeve\":1},{\"Name\":%1,\"CJZLeve\":\"3\","
                             "\"ProgreHTNQTXM\":[{\"Name\":\"暂列金额\",\"Unit\":\"项\",\"IsType\":11,\"TouchID\":\"\",\"SBMoney\":7}]}]}")
                             .arg(QLatin1String(name));
    // Calls the matching and writing step directly with a stamp; the calculation settings that
    // ImportExchangeDocument takes are not needed here.
    const TExchangeImportResult result =
        ApplyExchangeDocument(ParseExchangeJson(json), TExchangeSide::Declared, Period(), "20990101000000000");
    EXPECT_EQ(result.outcome, TExchangeImportOutcome::Imported) << name;
    EXPECT_EQ(Number("Select SBMoney From ProgreHTNQTXM Where GUIDA = 'q1'"), 7) << name;
    EXPECT_EQ(Count("Select SBLock From ProgreHTNQTXM Where GUIDA = 'q1'"), 1) << name;
  }
}


// A contract of two unit works with its first period: items i1, i2 and measures z1 (total price), j1
// (unit price) on each; the bill's rows carry touch id 7, the measures none.
class ExchangeImport : public ProgreProject {
 protected:
  // The old stamp goes on last, when the period's rows exist. From then on a changed UpdateA tells
  // a row that was written from one that was merely matched. Row keys such as c1U1i11 begin with
  // the contract c1, the unit work U1 and the item i1.
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddBill("c1");
    NewPeriod("c1", "第1期");
    Exec(QStringLiteral("Update %1 Set UpdateA = :u").arg(Items()), {{"u", kOld}});
    Exec("Update ProgreHTNCSXM Set UpdateA = :u", {{"u", kOld}});
  }
  static QString Items() { return QuotedItemTable("c1"); }
  TExchangePeriod Period() const { return ReadExchangePeriod("c1", 1, PeriodNode("c1", 1)); }
  // Takes the document from the tables as they stand at the call. The tests build on this: they
  // set figures, take the document, clear the figures again and import, so that whatever reappears
  // must have come from the document.
  TExchangeValue Document(TExchangeSide side) const {
    return ParseExchangeJson(BuildExchangeJson(Period(), side, kDateTimer));
  }
  // The side decides both which figures are imported and in which mode the recalculation runs, and
  // the two have to agree. The stamp is set after InitCalcCond, so the initialisation can't
  // replace it. The period is read at this point, not when the document was made.
  TExchangeImportResult Import(const TExchangeValue& document, TExchangeSide side, const QString& stamp) {
    TCalcCond cond;
    InitCalcCond(cond, side == TExchangeSide::Declared ? modSSData : modSDData);
    cond.UpdateA = stamp;
    return ImportExchangeDocument(document, side, Period(), cond);
  }
  // A column name can't be bound as a parameter, so it is put into the statement as text and must
  // be a literal from the tests; the key is bound.
  static QVariant Item(const QString& key, const char* column) {
    return Scalar(QStringLiteral("Select %1 From %2 Where GUIDA = :k").arg(QLatin1String(column), Items()), {{"k", key}});
  }
  static QVariant Measure(const QString& key, const char* column) {
    return Scalar(QStringLiteral("Select %1 From ProgreHTNCSXM Where GUIDA = :k").arg(QLatin1String(column)), {{"k", key}});
  }
  // Counts over the whole table. The fixture starts with none, so any count above 0 shows that an
  // import got as far as creating them, and 0 shows that it left nothing behind.
  static int OtherItems() { return Count("Select Count(*) From ProgreHTNQTXM Where IsDel = 0"); }

  // The three stamps differ, so a row's UpdateA names the import that last wrote it.
  static constexpr const char* kOld = "20000101000000000";
  static constexpr const char* kFirst = "20990101000000001";
  static constexpr const char* kSecond = "20990101000000002";
};

TEST_F(ExchangeImport, DeclaredFiguresGoInLockedAndASecondImportWritesNothing) {
  Exec(QStringLiteral("Update %1 Set SBL = 10 Where GUIDA = 'c1U1i11'").arg(Items()));
  // Every other item row carries touch id 7. This one tests that a Null in the key still finds its
  // row after passing through the document.
  Exec(QStringLiteral("Update %1 Set TouchID = Null Where GUIDA = 'c1U1i21'").arg(Items()));
  const TExchangeValue document = Document(TExchangeSide::Declared);
  // Only SBL is cleared, and only c1U1i11 had a value other than 0, so exactly one row can differ
  // from the document.
  Exec(QStringLiteral("Update %1 Set SBL = 0").arg(Items()));

  const TExchangeImportResult first = Import(document, TExchangeSide::Declared, kFirst);
  EXPECT_EQ(first.outcome, TExchangeImportOutcome::Imported);
  EXPECT_EQ(first.rowsMatched, 8);  // four items and four measures, the empty touch id too
  // Matching and changing are counted apart: the other seven rows are found and locked, but their
  // figures are equal and are not written.
  EXPECT_EQ(first.rowsChanged, 1);
  EXPECT_EQ(Item("c1U1i11", "SBL").toDouble(), 10);
  EXPECT_EQ(Item("c1U1i11", "UpdateA").toString(), QString(kFirst));
  // The recalculation ran over the written row: its amount follows the quantity.
  EXPECT_EQ(Item("c1U1i11", "SBMoney").toDouble(), 200);
  // The lock goes on every matched row, changed or not.
  for (const char* key : {"c1U1i11", "c1U1i21", "c1U2i11", "c1U2i21"}) EXPECT_EQ(Item(key, "SBLock").toInt(), 1) << key;
  for (const char* key : {"c1U1z11", "c1U1j11"}) EXPECT_EQ(Measure(key, "SBLock").toInt(), 1) << key;
  // Locking alone leaves UpdateA as it was; only a change of figures sets the new stamp.
  EXPECT_EQ(Item("c1U1i21", "UpdateA").toString(), QString(kOld));
  // A declared import must leave the lock of the approved side open.
  EXPECT_EQ(Item("c1U1i11", "SDLock").toInt(), 0);
  // The other items of both unit works were made on the way.
  EXPECT_GT(OtherItems(), 0);

  // The period as it now stands, twice: nothing differs, the first stamp stays.
  const TExchangeValue again = Document(TExchangeSide::Declared);
  // This document was taken after the recalculation, so it holds the amount of 200 as well as the
  // quantity of 10. The locks set by the first import don't make the second one fail.
  EXPECT_EQ(Import(again, TExchangeSide::Declared, kSecond).rowsChanged, 0);
  EXPECT_EQ(Item("c1U1i11", "UpdateA").toString(), QString(kFirst));
  EXPECT_EQ(Item("c1U1i11", "SBL").toDouble(), 10);
}

// Mirrors the declared case with one item and one measure, and checks that the formula text
// travels together with the amount.
TEST_F(ExchangeImport, ApprovedFiguresAndFormulaTextsGoInOnTheApprovedSide) {
  Exec(QStringLiteral("Update %1 Set SDL = 40 Where GUIDA = 'c1U2i21'").arg(Items()));
  Exec("Update ProgreHTNCSXM Set SD_JSGS = '分部分项合计*2', SDHJ = 5 Where GUIDA = 'c1U1z11'");
  const TExchangeValue document = Document(TExchangeSide::Approved);
  Exec(QStringLiteral("Update %1 Set SDL = 0").arg(Items()));
  Exec("Update ProgreHTNCSXM Set SD_JSGS = '', SDHJ = 0");

  const TExchangeImportResult result = Import(document, TExchangeSide::Approved, kFirst);
  // One item and one measure: the measure differs in both its text and SDHJ but counts as one row.
  EXPECT_EQ(result.rowsChanged, 2);
  EXPECT_EQ(Item("c1U2i21", "SDL").toDouble(), 40);
  EXPECT_EQ(Item("c1U2i21", "SDLock").toInt(), 1);
  // The row is locked on the approved side only, so its declared figures stay open.
  EXPECT_EQ(Item("c1U2i21", "SBLock").toInt(), 0);
  EXPECT_EQ(Measure("c1U1z11", "SD_JSGS").toString(), QStringLiteral("分部分项合计*2"));
  EXPECT_EQ(Measure("c1U1z11", "SDLock").toInt(), 1);
}

TEST_F(ExchangeImport, ATreeThatDoesNotFitRollsEverythingBack) {
  // Every item gets a figure, so a row written before the mismatch was noticed and not rolled back
  // would show in the sums below.
  Exec(QStringLiteral("Update %1 Set SBL = 10").arg(Items()));
  const QString json = BuildExchangeJson(Period(), TExchangeSide::Declared, kDateTimer);
  Exec(QStringLiteral("Update %1 Set SBL = 0").arg(Items()));

  TExchangeValue renamed = ParseExchangeJson(json);
  auto& nodes = renamed.Member(u"ProgreHTNTree")->items;
  ASSERT_EQ(nodes.size(), 4u);
  // The copy has to be made before the rename below. It then keeps the right names and differs
  // from the period only in its length, five nodes against four, so each document fails for one
  // reason.
  TExchangeValue longer = renamed;
  longer.Member(u"ProgreHTNTree")->items.push_back(nodes.back());
  // Goes by position: the exporter writes Name first. The node before this one still fits, so the
  // mismatch comes up only once the comparison is under way.
  nodes[1].items[0].text = QStringLiteral("别的单项");  // Name is the node's first member

  // Both rounds run against the same project, so the second also depends on the first having left
  // nothing behind.
  for (const TExchangeValue* document : {&renamed, &longer}) {
    EXPECT_EQ(Import(*document, TExchangeSide::Declared, kFirst).outcome, TExchangeImportOutcome::TreeMismatch);
    EXPECT_EQ(OtherItems(), 0);
    EXPECT_EQ(Number(QStringLiteral("Select Sum(SBL) From %1").arg(Items())), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Sum(SBLock) From %1").arg(Items())), 0);
  }
}

// The nodes that remain all fit, and the first unit work could be filled from them. The import
// still refuses the document, because the count of nodes must agree too; a partial tree is not a
// partial import.
TEST_F(ExchangeImport, ATreeWithANodeFewerIsRefused) {
  Exec(QStringLiteral("Update %1 Set SBL = 10 Where ProID = 1").arg(Items()));
  TExchangeValue document = Document(TExchangeSide::Declared);
  Exec(QStringLiteral("Update %1 Set SBL = 0").arg(Items()));
  auto& nodes = document.Member(u"ProgreHTNTree")->items;
  nodes.pop_back();  // the second unit work

  EXPECT_EQ(Import(document, TExchangeSide::Declared, kFirst).outcome, TExchangeImportOutcome::TreeMismatch);
  EXPECT_EQ(Item("c1U1i11", "SBL").toDouble(), 0);
  EXPECT_EQ(Item("c1U1i11", "SBLock").toInt(), 0);
  EXPECT_EQ(OtherItems(), 0);
}

TEST_F(ExchangeImport, OfTwoRowsWithOneKeyTheLaterTakesTheFigures) {
  Exec(QStringLiteral("Update %1 Set SBL = 10 Where GUIDA = 'c1U1i11'").arg(Items()));
  const TExchangeValue document = Document(TExchangeSide::Declared);
  Exec(QStringLiteral("Update %1 Set SBL = 0").arg(Items()));
  // The twin copies the code, name, unit and touch id, so the document's row fits both. Adding '9'
  // to the DataID makes it a longer text with the same beginning, which sorts after the original.
  // The document was taken before this insert and therefore holds the row once.
  Exec(QStringLiteral("Insert Into %1 (GUIDA, GUIDB, GUIDC, GUIDE, Code, Name, Unit, TouchID, ProID, IsDel, Period, "
                      "DataID, Parent, YSHTGCL) Select 'twin', GUIDB, GUIDC, GUIDE, Code, Name, Unit, TouchID, ProID, "
                      "IsDel, Period, DataID || '9', Parent, YSHTGCL From %1 Where GUIDA = 'c1U1i11'")
           .arg(Items()));

  Import(document, TExchangeSide::Declared, kFirst);
  EXPECT_EQ(Item("twin", "SBL").toDouble(), 10);
  EXPECT_EQ(Item("twin", "SBLock").toInt(), 1);
  // One row of the document fills one row of the project: the earlier twin gets neither the figure
  // nor the lock.
  EXPECT_EQ(Item("c1U1i11", "SBL").toDouble(), 0);
  EXPECT_EQ(Item("c1U1i11", "SBLock").toInt(), 0);
}

TEST_F(ExchangeImport, AFigureThatIsNoNumberFailsTheWholeImport) {
  Exec(QStringLiteral("Update %1 Set SBL = 10").arg(Items()));
  QString json = BuildExchangeJson(Period(), TExchangeSide::Declared, kDateTimer);
  Exec(QStringLiteral("Update %1 Set SBL = 0").arg(Items()));
  // An empty string is accepted as a touch id but not as a figure. It isn't read as 0, which would
  // silently wipe a quantity.
  json.replace(QStringLiteral("\"SBL\":10"), QStringLiteral("\"SBL\":\"\""));
  EXPECT_THROW(Import(ParseExchangeJson(json), TExchangeSide::Declared, kFirst), TExchangeFileError);
  EXPECT_EQ(OtherItems(), 0);
  EXPECT_EQ(Count(QStringLiteral("Select Sum(SBLock) From %1").arg(Items())), 0);
  // The exception must not leave the transaction open, or the statements that follow would run
  // inside it.
  EXPECT_FALSE(ProjectTransactionActive());
  // A document without a project tree is no exchange file.
  EXPECT_THROW(Import(ParseExchangeJson(u"{\"HTName\":\"x\"}"), TExchangeSide::Declared, kFirst), TExchangeFileError);
}

// An empty array is the exception to the rule that the node counts must agree: the period has four
// nodes and the import still succeeds. No row is matched, so none is locked, yet the other items
// are created.
TEST_F(ExchangeImport, AnEmptyTreeImportsAndOnlyCompletesTheOtherItems) {
  const TExchangeValue document = ParseExchangeJson(u"{\"ProgreHTNTree\":[]}");
  EXPECT_EQ(Import(document, TExchangeSide::Approved, kFirst).outcome, TExchangeImportOutcome::Imported);
  EXPECT_GT(OtherItems(), 0);
  EXPECT_EQ(Count(QStringLiteral("Select Sum(SDLock) From %1").arg(Items())), 0);
}

TEST_F(ExchangeImport, ADeclaredMeasureKeepsTheFormulaTextsTheFileBrings) {
  // The file's measures carry no Ver: a row left at 0 would take its texts from the bill again.
  Exec("Update ProgreHTNCSXM Set SB_JSGS = 'while(true){}', SB_JSGSType = '公式计算', SB_FL = 3, SBMoney = 24 "
       "Where GUIDA = 'c1U1z11'");
  const TExchangeValue document = Document(TExchangeSide::Declared);
  // Ver goes to 0 on all measures, the state in which the texts would be fetched from the bill.
  // Clearing SBMoney makes the figures of c1U1z11 differ, so that this row is written.
  Exec("Update ProgreHTNCSXM Set SB_JSGS = '', SB_JSGSType = '', SB_FL = 0, SBMoney = 0, Ver = 0");
  Import(document, TExchangeSide::Declared, kFirst);  // a script text is no formula: it ends
  EXPECT_EQ(Measure("c1U1z11", "SB_JSGS").toString(), QStringLiteral("while(true){}"));
  EXPECT_EQ(Measure("c1U1z11", "SB_FL").toDouble(), 3);
  // The import raises Ver to 1 on the row it writes, and this is what keeps the imported texts
  // through the recalculation.
  EXPECT_EQ(Measure("c1U1z11", "Ver").toInt(), 1);
  // A row whose figures did not change keeps its own.
  EXPECT_EQ(Measure("c1U2z11", "Ver").toInt(), 0);
}

// Changes the contract name, the period name and the period number one at a time from a fitting
// document. A difference in any one of them is enough, and the tree plays no part, since it is
// empty in the short documents.
TEST_F(ExchangeImport, ADocumentOfAnotherContractOrPeriodIsToldApart) {
  const TExchangePeriod period = Period();
  EXPECT_FALSE(ExchangeDocumentNamesOther(Document(TExchangeSide::Declared), period));
  // The period number stands without quotes, as in an exported file. The three values are filled
  // in by one call of arg, so a name that happened to contain a placeholder would not be replaced
  // again.
  const QString own = QStringLiteral("{\"HTName\":\"%1\",\"QSName\":\"%2\",\"Period\":%3,\"ProgreHTNTree\":[]}");
  EXPECT_FALSE(ExchangeDocumentNamesOther(ParseExchangeJson(own.arg(period.ContractName, period.PeriodName, "1")), period));
  EXPECT_TRUE(ExchangeDocumentNamesOther(ParseExchangeJson(own.arg("别的合同", period.PeriodName, "1")), period));
  EXPECT_TRUE(ExchangeDocumentNamesOther(ParseExchangeJson(own.arg(period.ContractName, "第2期", "1")), period));
  EXPECT_TRUE(ExchangeDocumentNamesOther(ParseExchangeJson(own.arg(period.ContractName, period.PeriodName, "2")), period));
}

}  // namespace
}  // namespace progress_test
