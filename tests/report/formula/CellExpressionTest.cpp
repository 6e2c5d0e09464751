/*
 * Checks how a cell's expression splits into shown text, kind and body, how a variable reference
 * is built and parsed back, and how an automatic number is put into its format. Good references
 * come from MakeVariableReference and broken texts are joined from the mark constants, so no test
 * spells a mark out. A failed split or parse tests false, while FormatAutoNumber answers with a
 * plain string.
 */
#include "report/formula/CellExpression.h"

#include <gtest/gtest.h>

namespace {

using namespace report;

TEST(CellExpression, SplitsShownTextKindAndBody) {
  const QString reference = MakeVariableReference(QStringLiteral("金额"), QStringLiteral("000001005"));
  const auto e = SplitCellExpression(QStringLiteral("金额") + kShownTextEnd + QStringLiteral("000") + kKindEnd + reference);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->shown, QStringLiteral("金额"));
  EXPECT_EQ(e->kind, kKindReference);
  EXPECT_EQ(e->body, reference);
  // Without the end mark of the shown text there is no expression; with it, a text that stops
  // after the kind still splits, with an empty body.
  EXPECT_FALSE(SplitCellExpression(QStringLiteral("合计")));
  const auto open = SplitCellExpression(QStringLiteral("a") + kShownTextEnd + QStringLiteral("001"));
  ASSERT_TRUE(open);
  EXPECT_EQ(open->kind, kKindArithmetic);
  EXPECT_TRUE(open->body.isEmpty());
}

TEST(CellExpression, ReferencesNeedTheirMarks) {
  const auto r = ParseVariableReference(MakeVariableReference(QStringLiteral("单价"), QStringLiteral("001002007")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, QStringLiteral("单价"));
  EXPECT_EQ(r->code, QStringLiteral("001002007"));
  // The leading 001 of the code is the kind; letters or a lone digit give 0.
  EXPECT_EQ(r->kind, 1);
  EXPECT_EQ(ParseVariableReference(MakeVariableReference(QStringLiteral("x"), QStringLiteral("abc")))->kind, 0);
  EXPECT_EQ(ParseVariableReference(MakeVariableReference(QStringLiteral("x"), QStringLiteral("5")))->kind, 0);
  // No opening mark, a closing mark before the end, no separator.
  EXPECT_FALSE(ParseVariableReference(QStringLiteral("x") + kCodeSeparator + QStringLiteral("000") + kReferenceEnd));
  EXPECT_FALSE(ParseVariableReference(kReferenceStart + QStringLiteral("x") + kReferenceEnd + kCodeSeparator +
                                      QStringLiteral("000") + kReferenceEnd));
  EXPECT_FALSE(ParseVariableReference(kReferenceStart + QStringLiteral("x000") + kReferenceEnd));
}

TEST(CellExpression, AutomaticNumbers) {
  const auto number = [](const char* format, const char* start, int offset) {
    return FormatAutoNumber(QString::fromUtf8(format) + kNumberStart + QString::fromUtf8(start), offset);
  };
  EXPECT_EQ(number("第##号", "1", 0), QStringLiteral("第01号"));
  EXPECT_EQ(number("第##号", "1", 11), QStringLiteral("第12号"));
  // The marks set the least width: 1 + 199 = 200 is written whole over two of them.
  EXPECT_EQ(number("第##号", "1", 199), QStringLiteral("第200号"));
  EXPECT_EQ(number("#", "5", 2), QStringLiteral("7"));
  EXPECT_EQ(number("#", "10", 0), QStringLiteral("10"));
  // Two separate runs of marks, or none, leave the format as it is.
  EXPECT_EQ(number("#-#", "1", 0), QStringLiteral("#-#"));
  EXPECT_EQ(number("编号", "1", 3), QStringLiteral("编号"));
  EXPECT_EQ(number("A###B", "1", 4), QStringLiteral("A005B"));
  EXPECT_EQ(number("##", "x", 0), QString());
  EXPECT_EQ(number("##", "", 0), QString());
}

}  // namespace
