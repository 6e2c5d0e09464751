// The project transaction's owner learns from its end whether the work went in.
#include "app/tools/uDataModule.h"

#include "TestProject.h"

#include <gtest/gtest.h>

namespace {

// Opens a project transaction twice around one insert, so the first caller becomes the owner and
// the second a participant, then ends them in reverse order. Only the owner's end, with both codes
// 0, reports a commit.
TEST(EndProjectTransactionTest, TellsWhetherItCommitted) {
  TestProject project;
  const auto run = [](int participantCode, int ownerCode) {
    bool owner = false;
    BeginProjectTransaction(owner);
    EXPECT_TRUE(owner);
    ExecProjectSQL("INSERT INTO Note (Name) VALUES ('x')");
    bool participant = true;
    BeginProjectTransaction(participant);
    EXPECT_FALSE(participant);
    EXPECT_FALSE(EndProjectTransaction(participant, participantCode)) << "a participant commits nothing";
    return EndProjectTransaction(owner, ownerCode);
  };
  EXPECT_TRUE(run(0, 0));
  EXPECT_EQ(project.Scalar("SELECT COUNT(*) FROM Note").toInt(), 1);
  EXPECT_FALSE(run(-1, 0)) << "a participant's error rolls the owner back";
  EXPECT_FALSE(run(0, -1));
  // Still the one row of the first run: the inserts of both failed runs were undone.
  EXPECT_EQ(project.Scalar("SELECT COUNT(*) FROM Note").toInt(), 1);
}

}  // namespace
