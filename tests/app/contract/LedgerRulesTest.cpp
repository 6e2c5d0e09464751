// Codes and names of ledger entries and fee rows.
#include "ContractTestUtil.h"
#include "LedgerTestUtil.h"
#include "app/contract/uLedgerRules.h"

#include <gtest/gtest.h>

namespace {

using namespace ledgertest;

class LedgerRules : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    AddLedgerRow("S", "00000000", "0000000000000001", 4, "一标段");
    AddLedgerRow("C", "0000000000000001", "000000000000000100000001", 1, "主合同", "HT-2026-0001");
    AddLedgerRow("V", "0000000000000001", "000000000000000100000002", 2, "签证一", "qz-2026-0001");
    AddLedgerRow("X", "0000000000000001", "000000000000000100000003", 1, "旧合同", "HT-OLD", 0, -1);
    AddLedgerRow("T", "00000000", "0000000000000002", 4, "二标段");
  }
};

TEST_F(LedgerRules, CodesAreUniqueOverEveryLiveEntryWhateverTheCase) {
  struct Case {
    const char* code;
    const char* except;
    bool taken;
  };
  const Case cases[] = {
      {"QZ-2026-0001", "", true},        // a visa's code, in another case, refused for a contract
      {" ht-2026-0001 ", "", true},      // trimmed
      {"HT-2026-0001", "C", false},      // the entry's own code on edit
      {"HT-OLD", "", false},             // a deleted entry's code is free
      {"HT-2026-0002", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LedgerCodeTaken(c.code, c.except), c.taken) << c.code;
  EXPECT_EQ(NormalizeLedgerCode(" ht-1 "), "HT-1");
}

TEST_F(LedgerRules, NamesAreUniquePerKindAmongSiblingsAndASectionsOverTheTree) {
  struct Case {
    const char* name;
    int kind;
    const char* parent;
    int level;
    bool taken;
  };
  const Case cases[] = {
      {"主合同", 1, "0000000000000001", 2, true},     // sibling contract
      {"签证一", 1, "0000000000000001", 2, false},    // a contract may share a visa's name
      {"签证一", 2, "0000000000000001", 2, true},
      {"签证一", 2, "0000000000000002", 2, false},    // under another parent
      {"旧合同", 1, "0000000000000001", 2, false},    // deleted
      {"二标段", 4, "0000000000000001", 2, true},     // sections: over the whole tree
      {"主合同", 4, "00000000", 1, true},
      {"三标段", 4, "00000000", 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LedgerNameTaken(c.name, c.kind, c.parent, c.level, ""), c.taken) << c.name << c.kind;
  EXPECT_FALSE(LedgerNameTaken("一标段", 4, "00000000", 1, "S"));  // renaming a section to its own name
}

TEST(FeeNames, TypedNamesAreCheckedAgainstTheOtherRowsOfTheOwner) {
  using R = TFeeNameResult;
  struct Case {
    const char* text;
    const char* old;
    bool visa;
    R result;
  };
  const QStringList others{"人工费", "Material"};
  const Case cases[] = {
      {"预算合同清单关联费用", "甲", false, R::Refused},
      {"预算合同清单关联费用", "甲", true, R::Accept},   // a visa refuses no name
      {"MATERIAL", "甲", false, R::Duplicate},            // another case
      {" material ", "甲", true, R::Duplicate},           // visa: trimmed
      {" material ", "甲", false, R::Accept},             // contract: as typed
      {"", "甲", false, R::AskDelete},
      {"  ", " 甲 ", true, R::AskDelete},
      {"", "", false, R::Nothing},
      {"机械费", "甲", false, R::Accept},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckFeeName(c.text, c.old, others, c.visa), c.result) << c.text << c.visa;
}

}  // namespace
