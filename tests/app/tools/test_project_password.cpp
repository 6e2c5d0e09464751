/*
 * Checks two things kept in the table WPCSysTb of a project database: the password digest in the
 * row with WpcFieldA = 2 and a scrambled digest of the contract data in the row with WpcFieldA =
 * 1. The password part follows how a stored digest and the kind of request decide the mode in
 * which the dialog opens. The contract part stores a digest, changes the data beneath it and
 * checks again. Tests that install a dialog put the former one back, since it is shared state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ProjectDbTestUtil.h"
#include "app/tools/uProjectPassword.h"
#include "app/tools/uTextTools.h"

namespace {

TEST(DigestScramble, HexRoundTrip) {
  const QString text = "02" + QString("D41D8CD98F00B204E9800998ECF8427E") + "03";
  const QString hex = ScrambleDigestText(text);
  EXPECT_EQ(hex.size(), 80);  // 36 bytes padded to 40
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(hex).hasMatch());
  // A change in the leading two characters has to show in the scrambled text.
  EXPECT_NE(hex, ScrambleDigestText("01" + text.mid(2)));
  EXPECT_EQ(UnscrambleDigestText(hex), text);
  // Text that is not hex is refused with an exception, which CheckContractDigest turns into its
  // code 255.
  EXPECT_THROW(UnscrambleDigestText("'; --"), std::invalid_argument);
}

class ProjectPassword : public dbtools_test::ProjectDb {
 protected:
  void SetUp() override { CreateProject({"WPCSysTb", "ContractHT", "ContractFjList", "ProgreHTNCSXM"}); }
  // Fills the tables the contract digest is tested on. The first contract gets 1000.5, the second
  // 2001 and so on, so no two amounts are equal. The tests address rows by SID and rely on the
  // numbering starting at 1 in the fresh table.
  void Contracts(int count) {
    for (int i = 1; i <= count; ++i)
      ExecProjectSQLEx("Insert Into ContractHT (Name, HTMoney, IsHTQD, IsDel) Values (:n, :m, 'TRUE', 0)",
                       {{"n", QString("合同%1").arg(i)}, {"m", 1000.5 * i}});
    ExecProjectSQL("Insert Into ContractFjList (FjName, FjNewName, FjDate, Source, IsDel) Values ('a.doc', 'b.doc', '2020-01-01', 3, 0)");
    ExecProjectSQL("Insert Into ProgreHTNCSXM (GUIDA, Name, SDHJ, IsDel) Values ('{G}-C', '措施', 12.25, 0)");
  }
};

TEST(ProjectPasswordHash, MdFiveVectorsOfTheStoredTexts) {
  QString hex;
  MD5HexOfText("123456", hex);
  EXPECT_EQ(hex, "E10ADC3949BA59ABBE56E057F20F883E");
  MD5HexOfText("工程造价", hex);  // the digest of the GBK bytes
  EXPECT_EQ(hex, "1F1CEB60DA33AA03A0F678615B5F1E1C");
}

TEST_F(ProjectPassword, StoredOnceThenUpdated) {
  EXPECT_EQ(GetWpcProPwd(), "");
  EXPECT_EQ(ProjectPasswordDialogMode(1), 1);
  EXPECT_EQ(ProjectPasswordDialogMode(3), 3);
  // A kind that is not known gives mode 0.
  EXPECT_EQ(ProjectPasswordDialogMode(9), 0);
  ASSERT_TRUE(SetWpcProPwd("E10ADC3949BA59ABBE56E057F20F883E"));
  EXPECT_EQ(GetWpcProPwd(), "E10ADC3949BA59ABBE56E057F20F883E");
  EXPECT_EQ(ProjectPasswordDialogMode(2), 2);
  ASSERT_TRUE(SetWpcProPwd("x'\"y"));  // any text goes in as a value
  EXPECT_EQ(GetWpcProPwd(), "x'\"y");
  // Storing again updates the row; a second row would leave it open which password counts.
  EXPECT_EQ(Scalar("Select count(*) From WPCSysTb Where WpcFieldA = 2").toInt(), 1);
  ASSERT_TRUE(SetWpcProPwd(""));
  EXPECT_EQ(ProjectPasswordDialogMode(1), 1);
  EXPECT_FALSE(ProjectTransactionActive());
}

TEST_F(ProjectPassword, TheWindowOpensInTheModeOfTheKind) {
  std::vector<int> modes;
  int answer = 1;
  // The lambda holds answer by reference, so the later change to 0 reaches the dialog already
  // installed.
  const TProjectPasswordDialog saved = SetProjectPasswordDialog([&](int mode) {
    modes.push_back(mode);
    return answer;
  });
  struct Case {
    int kind;
    bool stored;
    int mode;
  };
  // Kinds 1 and 2 give mode 1 without a stored password and mode 2 with one, while kind 3 gives 3
  // either way. For the unknown kind 7 the dialog is still called, with mode 0.
  const Case cases[] = {{1, false, 1}, {2, false, 1}, {1, true, 2}, {2, true, 2}, {3, false, 3}, {3, true, 3}, {7, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(SetWpcProPwd(c.stored ? "E10ADC3949BA59ABBE56E057F20F883E" : ""));
    modes.clear();
    EXPECT_EQ(ShowProjectPassword(c.kind), 1);
    EXPECT_EQ(modes, std::vector<int>{c.mode});
  }
  answer = 0;
  EXPECT_EQ(ShowProjectPassword(3), 0);

  // No window to ask with: not confirmed.
  SetProjectPasswordDialog({});
  EXPECT_EQ(ShowProjectPassword(3), 0);
  SetProjectPasswordDialog(saved);
}

TEST_F(ProjectPassword, FailureIsReportedAndRolledBack) {
  // With the table gone both calls must fail quietly: storing returns false, reading gives an
  // empty text, and no transaction is left open.
  Db().Execute("Drop Table WPCSysTb");
  EXPECT_FALSE(SetWpcProPwd("A"));
  EXPECT_EQ(GetWpcProPwd(), "");
  EXPECT_FALSE(ProjectTransactionActive());
  EXPECT_FALSE(Db().InTransaction());
}

TEST_F(ProjectPassword, DigestMatchesForEveryArrangementUntilTheDataChanges) {
  Contracts(12);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(StoreContractDigest(n), 0);
    EXPECT_EQ(CheckContractDigest(), 1);
    EXPECT_TRUE(ComposeDigestText(n).startsWith("02"));
    EXPECT_TRUE(ComposeDigestText(n).endsWith(QString("0%1").arg(n)));
  }
  EXPECT_EQ(Scalar("Select count(*) From WPCSysTb Where WpcFieldA = 1").toInt(), 1);
  // The loop stored the arrangements one after another into the same row, so the last one, 3, is
  // what remains.
  EXPECT_EQ(UnscrambleDigestText(Scalar("Select WpcFieldB From WPCSysTb Where WpcFieldA = 1").toString()),
            ComposeDigestText(3));

  ExecProjectSQL("Update ContractHT Set HTMoney = 1 Where SID = 12");  // beyond the first ten
  EXPECT_EQ(CheckContractDigest(), 1);
  // Row 10 is the last that counts, so changing it gives 254, while the same change to row 12 went
  // unnoticed.
  ExecProjectSQL("Update ContractHT Set HTMoney = 1 Where SID = 10");
  EXPECT_EQ(CheckContractDigest(), 254);
  StoreContractDigest(0);  // a random arrangement checks as well
  EXPECT_EQ(CheckContractDigest(), 1);
  // The digest covers the attachment list as well as the contracts.
  ExecProjectSQL("Update ContractFjList Set FjDate = '2021-01-01'");
  EXPECT_EQ(CheckContractDigest(), 254);
}

TEST_F(ProjectPassword, NoReadableDigest) {
  EXPECT_EQ(CheckContractDigest(), 255);  // no row
  ExecProjectSQL("Insert Into WPCSysTb (WpcFieldA, WpcFieldB) Values (1, 'not hex')");
  EXPECT_EQ(CheckContractDigest(), 255);
  ExecProjectSQLEx("Update WPCSysTb Set WpcFieldB = :v Where WpcFieldA = 1",
                   {{"v", ScrambleDigestText("xx" + QString(32, 'A') + "01")}});
  EXPECT_EQ(CheckContractDigest(), 255);  // prefix is no number
  // Here the text is well formed and can be read, so the answer is 254, a digest that does not
  // match, rather than 255, none that can be read.
  ExecProjectSQLEx("Update WPCSysTb Set WpcFieldB = :v Where WpcFieldA = 1",
                   {{"v", ScrambleDigestText("02" + QString(32, 'A') + "07")}});
  EXPECT_EQ(CheckContractDigest(), 254);  // no such arrangement
}

}  // namespace
