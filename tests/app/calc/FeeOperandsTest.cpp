#include "app/calc/uFeeOperands.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every operand in brackets with its text, so the scan shows what it took as operands.
QString Marked(const QString& formula) {
  return ReplaceFormulaOperands(formula, [](const QString& operand, bool&) -> std::optional<QString> {
    return u'[' + operand + u']';
  });
}

TEST(FeeOperands, OperandsAreTheTextsBetweenOperatorsWithBracketsPassedOver) {
  const struct {
    const char* formula;
    const char* marked;
  } cases[] = {
      {"A+B", "[A]+[B]"},
      {"(A+B)*C", "([A]+[B])*[C]"},
      {"A.1-A.10/2", "[A.1]-[A.10]/[2]"},
      {"A + B", "[A ]+[ B]"},  // blanks belong to the operand
      {"A+", "[A]+"},
      {"-A", "-[A]"},
      {"A(B)", "A(B)"},  // split by a bracket: not found as one text
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Marked(c.formula), QString::fromUtf8(c.marked)) << c.formula;
}

TEST(FeeOperands, AnOperandIsReplacedWhereItStandsNotWhereItsTextFirstOccurs) {
  // "5" comes in for A; the operand "5" after it must not hit that number.
  const QString out = ReplaceFormulaOperands("A+5", [](const QString& operand, bool&) -> std::optional<QString> {
    return operand == QLatin1String("A") ? std::optional<QString>(QStringLiteral("15")) : std::optional<QString>("x");
  });
  EXPECT_EQ(out, "15+x");
  // A code inside a longer code later on.
  EXPECT_EQ(ReplaceFormulaOperands("A.10+A.1",
                                   [](const QString& operand, bool&) -> std::optional<QString> {
                                     return operand == QLatin1String("A.1") ? QStringLiteral("1") : QStringLiteral("10");
                                   }),
            "10+1");
}

TEST(FeeOperands, TheReplacerCanEndTheScan) {
  QStringList asked;
  bool stopped = false;
  const QString out = ReplaceFormulaOperands(
      "A+B+C",
      [&](const QString& operand, bool& stop) -> std::optional<QString> {
        asked << operand;
        stop = operand == QLatin1String("B");
        return QStringLiteral("1");
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(asked, QStringList({"A", "B"}));
  EXPECT_EQ(out, "1+1+C");
}

}  // namespace
