#include <gtest/gtest.h>

#include "app/calc/uFormula.h"

namespace {

struct RewriteCase {
  const char* formula;
  const char* code;
  const char* result;
};

TEST(TFormula, ReplaceOperandRenamesACodeAndItsChildCodes) {
  const TFormula formula;
  const struct {
    const char* formula;
    const char* oldCode;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"A.1+A.2", "A", "B", "B.1+B.2"},
      {"(A+B)*C", "C", "D", "(A+B)*D"},  // brackets stay: the formula still computes the same
      {"B.1+B.1.1+B.10", "B.1", "B.2", "B.2+B.2.1+B.10"},  // B.10 is no child of B.1
      {"FBFXGCF*F/100", "F", "G", "FBFXGCF*G/100"},  // a code inside a variable name is no code
      {"a+A", "A", "B", "a+B"},
      {"A-B", "X", "Y", "A-B"},
      {"", "A", "B", ""},
  };
  for (const auto& c : cases) {
    QString result = "stale";
    formula.ReplaceOperand(c.formula, c.oldCode, result, c.replacement);
    EXPECT_EQ(result, c.result) << c.formula << " " << c.oldCode;
  }
}

TEST(TFormula, ReplaceWholeOperandLeavesChildCodesAlone) {
  const TFormula formula;
  const RewriteCase cases[] = {
      {"A+A.1+B.1", "A", "B+A.1+B.1"},
      {"(A-A1)*A", "A", "(B-A1)*B"},
      {"AA+A.B", "A", "AA+A.B"},
      {"", "A", ""},
  };
  for (const RewriteCase& c : cases) {
    QString result = "stale";
    formula.ReplaceWholeOperand(c.formula, c.code, result, "B");
    EXPECT_EQ(result, c.result) << c.formula;
  }
}

TEST(TFormula, RemoveOperandTakesTheOperatorAfterItElseTheOneBefore) {
  const TFormula formula;
  const RewriteCase cases[] = {
      {"A+B+C", "B", "A+C"},
      {"A+B+C", "A", "B+C"},
      {"A+B+C", "C", "A+B"},
      {"A+B+C", "X", "A+B+C"},
      {"A+B+", "B", "A+"},  // a formula that ends with an operator keeps it
      {"A+B+B", "B", "A"},
      {"A.1+A.10", "A.1", "A.10"},
      {"B", "B", ""},
      {"", "B", ""},
      // Brackets stay where they are; one left empty goes with its operator.
      {"(A+B)*C", "B", "(A)*C"},
      {"(B)*C", "B", "C"},
      {"A*(B)", "B", "A"},
      {"((B))", "B", ""},
      {"(A+B)*(C+D)", "D", "(A+B)*(C)"},
  };
  for (const RewriteCase& c : cases) {
    QString result = "stale";
    formula.RemoveOperand(c.formula, c.code, result);
    EXPECT_EQ(result, c.result) << c.formula << " without " << c.code;
  }
}

}  // namespace
