/*
 * Checks the functions that take apart the texts stored in imported cells: length-prefixed "|"
 * records, rich text notes, packed bill cells, JSON cells by column number, and the factors
 * applied to quantities and resource amounts. The functions keep no visible state, so the tests
 * call them directly, mostly over tables of inputs and expected results. Only the "|" records need
 * builders: PipeHead writes the header and column block, and PipeRow appends the rows that must
 * agree with it in e.
 */
#include "app/import/uCellTexts.h"

#include <gtest/gtest.h>

#include "platform/rtl/Numbers.h"

namespace {

// A string field of the "|" text: its length, "|", then the characters.
QString S(const QString& text) { return QString::number(text.size()) + QLatin1Char('|') + text; }

// Header with e and two columns, then the column block with r and d.
QString PipeHead(int e, int r, int d) {
  // With e above 0 the header has one more field here, and PipeRow puts three more in front of
  // each row. Both must get the same e, or the reader takes fields from the wrong places.
  QString text = S(QStringLiteral("表")) + QString::number(e) + QStringLiteral("|a|b|c|");
  if (e > 0) text += QStringLiteral("x|");
  text += QStringLiteral("2|") + S(QStringLiteral("列1")) + QStringLiteral("1|2|3|") + S(QStringLiteral("列2")) +
          QStringLiteral("1|2|3|");
  text += QString::number(r) + QStringLiteral("|f|") + QString::number(d) + QLatin1Char('|');
  // Two rounds, to agree with the column count "2|" written above.
  for (int i = 0; i < 2; ++i) text += S(QStringLiteral("n")) + S(QStringLiteral("m")) + QStringLiteral("1|2|3|4|");
  return text;
}

// After the optional fields come five numbers and then one string for each of the two columns. The
// strings carry their length, so "甲|乙" is written as "3|甲|乙" and its inner bar isn't taken for a
// separator.
QString PipeRow(int e, const QString& a, const QString& b) {
  return (e > 0 ? QStringLiteral("r|r|r|") : QString()) + QStringLiteral("1|2|3|4|5|") + S(a) + S(b);
}

}  // namespace

TEST(CellTexts, PipeRecordsKeepRowsWithASecondCell) {
  for (int e : {0, 1}) {
    // r - d = 4: rows 1 to 3; the empty second cell drops row 2.
    const QString text = PipeHead(e, 5, 1) + PipeRow(e, QStringLiteral("一"), QStringLiteral("甲|乙")) +
                         PipeRow(e, QStringLiteral("二"), QString()) + PipeRow(e, QString(), QStringLiteral("丙"));
    QMap<int, QStringList> records;
    ParsePipeRecords(text, records);
    EXPECT_EQ(records.keys(), (QList<int>{1, 3})) << e;
    EXPECT_EQ(records.value(1), (QStringList{QStringLiteral("一"), QStringLiteral("甲|乙")})) << e;
    EXPECT_EQ(records.value(3), (QStringList{QString(), QStringLiteral("丙")})) << e;
  }
}

// A difference of 1 already means no rows, as the count is r - d - 1. Such headers and a blank
// text are valid input: they add nothing and don't throw.
TEST(CellTexts, PipeRecordsWithoutRowsOrText) {
  QMap<int, QStringList> records;
  ParsePipeRecords(PipeHead(0, 3, 2), records);  // r - d = 1
  ParsePipeRecords(PipeHead(0, 1, 5), records);  // negative
  ParsePipeRecords(QStringLiteral("  "), records);
  EXPECT_TRUE(records.isEmpty());
}

// Any damage must surface as rtl::ConvertError, including a row count of two thousand million,
// which the reader must not try to work through.
TEST(CellTexts, DamagedPipeTextsThrowInsteadOfReadingOn) {
  const QString cases[] = {
      PipeHead(0, 5, 1).replace(QStringLiteral("5|f|"), QStringLiteral("x|f|")),  // no number
      PipeHead(0, 5, 1) + PipeRow(0, QStringLiteral("a"), QStringLiteral("b")),   // rows missing
      PipeHead(0, 2000000000, 0),                                                 // a count the text cannot hold
      QStringLiteral("99|abc"),                                                   // string past the end
      QStringLiteral("-1|abc"),
  };
  for (const QString& text : cases) {
    QMap<int, QStringList> records;
    EXPECT_THROW(ParsePipeRecords(text, records), rtl::ConvertError) << text.toStdString();
  }
}

TEST(CellTexts, RichTextNotes) {
  // The paragraph mark becomes a carriage return and line feed, which stay at the end of the
  // result.
  EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 说明\\par}")), QStringLiteral("说明\r\n"));
  // Not naming rich text: nothing; unreadable rich text: nothing; braces of readable text stay.
  EXPECT_EQ(RtfToPlainText(QStringLiteral("plain {note}")), QString());
  EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 cut")), QString());
  EXPECT_EQ(RtfToPlainText(QStringLiteral("{\\rtf1 a\\{b\\}}")), QStringLiteral("a{b}"));
}

// The part before the dot lists pairs of key and length, and the text after it is cut up in that
// order. For "24,4;21,1;23,2.note2ab" key 24 takes "note", key 21 takes "2" and key 23 takes "ab".
// The second text counts with the numbers 2 and -1, while 0, 3 and 7 leave it at "0". A number
// that can't be read becomes -1, and kind 3 gives the defaults without looking at the text.
TEST(CellTexts, PackedBillCells) {
  const struct {
    int kind;
    const char* packed;
    const char* first;
    int number;
    const char* second;
  } cases[] = {
      {2, "24,4;21,1;23,2.note2ab", "note", 2, "ab"},
      {2, "24,4;21,2;23,2.note-1ab", "note", -1, "ab"},
      {2, "24,4;21,1;23,2.note0ab", "note", 0, "0"},   // 0 takes no second text
      {2, "24,4;21,1;23,2.note7ab", "note", 7, "0"},
      {2, "24,4;21,1;23,2.notexab", "note", -1, "ab"},  // no integer
      {2, "24,4;21,1.note3", "note", 3, "0"},           // no key 23
      {3, "24,4;21,1;23,2.note2ab", "", -1, "0"},
  };
  for (const auto& c : cases) {
    const PackedCell cell = PackedCellInfo(c.kind, 0, QString::fromLatin1(c.packed));
    EXPECT_EQ(cell.First, QString::fromLatin1(c.first)) << c.packed;
    EXPECT_EQ(cell.Number, c.number) << c.packed;
    EXPECT_EQ(cell.Second, QString::fromLatin1(c.second)) << c.packed;
  }
}

TEST(CellTexts, JsonCellsByColumnNumber) {
  const auto row = nlohmann::ordered_json::parse(R"({"3": {"Text": "名称", "Notes": "n"}, "4": {"Notes": "x"}, "5": 7})");
  const nlohmann::ordered_json* item = nullptr;
  EXPECT_EQ(JsonCellText(row, 3, &item), QStringLiteral("名称"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ((*item)["Notes"], "n");
  EXPECT_EQ(JsonCellText(row, 4, &item), QString());
  // The item is set when the column exists, even without a "Text", and is reset to null when the
  // column is missing. An empty result alone therefore doesn't tell the two apart.
  EXPECT_NE(item, nullptr);
  EXPECT_EQ(JsonCellText(row, 9, &item), QString());
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(JsonCellText(row, 5), QString());
  EXPECT_EQ(JsonCellText(nlohmann::ordered_json::array(), 3), QString());
}

// The first factor goes into B, C and D, and the other three into one of them each. For "[10]"
// with *2, *3, /4 and *0.5 this gives B = 10*2*3 = 60, C = 10*2/4 = 5 and D = 10*2*0.5 = 10, while
// A stays 10. With the type "t" A comes out as 30, the same as C. A factor counts from the "|" on,
// and without one it is ignored.
TEST(CellTexts, QuantityFactors) {
  const struct {
    const char* quantity;
    const char* f1;
    const char* f2;
    const char* f3;
    const char* f4;
    const char* type;
    double a, b, c, d;
  } cases[] = {
      {"", "|*2", "", "", "", "", 0, 0, 0, 0},
      {"10", "", "", "", "", "", 10, 10, 10, 10},
      {"[10]", "x|*2", "|*3", "|/4", "|*0.5", "", 10, 60, 5, 10},
      {"10", "*2", "|+3", "|*1.5", "", "", 10, 10, 15, 10},  // no "|", and "+" gives no factor
      {"10", "|*2", "", "|*1.5", "", "t", 30, 20, 30, 20},
  };
  for (const auto& c : cases) {
    const QuantityValues v = ApplyQuantityFactors(QString::fromLatin1(c.quantity), QString::fromLatin1(c.f1),
                                                  QString::fromLatin1(c.f2), QString::fromLatin1(c.f3),
                                                  QString::fromLatin1(c.f4), QString::fromLatin1(c.type));
    EXPECT_DOUBLE_EQ(v.A, c.a) << c.quantity << c.f1;
    EXPECT_DOUBLE_EQ(v.B, c.b) << c.quantity << c.f1;
    EXPECT_DOUBLE_EQ(v.C, c.c) << c.quantity << c.f1;
    EXPECT_DOUBLE_EQ(v.D, c.d) << c.quantity << c.f1;
  }
}

// The amount is the bracketed 0.5 times the quantity 10 times at most one factor: 10 for labour,
// 20 for machines, and 15 for material whose flag is "1". Material with the flag "0" or none stays
// at 5.
TEST(CellTexts, ResourceAmountsByKind) {
  // Factors: labour x2, material x3 (cut before "@"), machine x4.
  const auto quota = nlohmann::ordered_json::parse(
      R"({"25": {"Text": "|*2@rest"}, "26": {"Text": "|*3"}, "27": {"Text": "|*4"}})");
  const struct {
    const char* unit;
    const char* name;
    const char* flag;
    double amount;
  } cases[] = {
      {"工日", "综合工日", "", 0.5 * 10 * 2},
      {"台班", "挖掘机", "", 0.5 * 10 * 4},
      {"m3", "水泥", "1", 0.5 * 10 * 3},
      {"m3", "水泥", "0", 0.5 * 10},
      {"m3", "水泥", "", 0.5 * 10},
  };
  for (const auto& c : cases) {
    nlohmann::ordered_json resource;
    resource["4"]["Text"] = c.name;
    resource["5"]["Text"] = c.unit;
    resource["6"]["Text"] = c.flag;
    resource["19"]["Text"] = "[0.5]";
    EXPECT_DOUBLE_EQ(ResourceRowAmount(quota, resource, QStringLiteral("any"), 10), c.amount) << c.name << c.flag;
  }
  // A default-constructed JSON value is null and not an object, and the amount must still be 0
  // instead of an exception.
  nlohmann::ordered_json empty;
  EXPECT_DOUBLE_EQ(ResourceRowAmount(quota, empty, QString(), 10), 0);
}
