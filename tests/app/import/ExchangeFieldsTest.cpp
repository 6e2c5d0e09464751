// Length-prefixed fields of the exchange payloads and the budget program's version check.
#include <gtest/gtest.h>

#include "app/import/uExchangeFields.h"

namespace {

TEST(ExchangeFields, FieldsEncodeAndComeBackInOrder) {
  // A field is the digit count of its length, the length, then the text: "abc" gives 1, 3, abc.
  // The twelve characters give 2 and 12, so the length counts characters, not UTF-8 bytes.
  const QString twelve = QStringLiteral("一二三四五六七八九十ab");
  const struct {
    QString text, encoded;
  } cases[] = {{QStringLiteral("abc"), QStringLiteral("13abc")},
               {QString(), QStringLiteral("0")},
               {twelve, QStringLiteral("212") + twelve},
               {QStringLiteral("a|1|0|"), QStringLiteral("16a|1|0|")}};
  QString payload;
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeLengthPrefixed(c.text), c.encoded);
    payload += c.encoded;
  }
  // Taking a field cuts it off the front of the payload, so fields come back in the order written
  // and nothing may remain.
  for (const auto& c : cases) EXPECT_EQ(TakeLengthPrefixed(payload), c.text);
  EXPECT_TRUE(payload.isEmpty());
}

TEST(ExchangeFields, DamagedPayloadsAreRefused) {
  // "15ab" promises five characters and holds two; "3" promises three length digits and holds
  // none. The last case starts with a non-ASCII digit three.
  for (const QString& bad : {QString(), QStringLiteral("x3abc"), QStringLiteral("15ab"), QStringLiteral("3"),
                             QStringLiteral("2a1b"), QStringLiteral("٣abc")}) {
    QString text = bad;
    EXPECT_THROW(TakeLengthPrefixed(text), ExchangeFieldError) << bad.toStdString();
  }
}

TEST(ExchangeFields, VersionsCompareAsNumbers) {
  // Compared as text, "100" would sort below "9". 2018.1.10.15 is the lowest accepted version
  // here; 2018.1.10 falls short of it.
  const struct {
    QString version;
    bool accepted;
  } cases[] = {{QStringLiteral("2018.1.9.0"), false},     {QStringLiteral("2018.1.100.0"), true},
               {QStringLiteral("2018.1.10.15"), true},    {QStringLiteral("2018.1.10.14"), false},
               {QStringLiteral("2019"), true},            {QStringLiteral("2018.1.10"), false},
               {QString(), false},                        {QStringLiteral("abc"), false}};
  for (const auto& c : cases) EXPECT_EQ(IsBudgetVersionAccepted(c.version), c.accepted) << c.version.toStdString();
  EXPECT_LT(CompareVersionNumbers(QStringLiteral("2018.1.9"), QStringLiteral("2018.1.100")), 0);
  EXPECT_EQ(CompareVersionNumbers(QStringLiteral("1.0"), QStringLiteral("1")), 0);
}

}  // namespace
