/*
 * Checks that a database error gives back its message and statement separately and joins them with
 * a newline in what().
 */
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

TEST(DbError, CarriesMessageAndStatement) {
  const db::DbError e(QStringLiteral("no such table: X"), QStringLiteral("select * from X"));
  EXPECT_EQ(e.Message(), QStringLiteral("no such table: X"));
  EXPECT_EQ(e.Statement(), QStringLiteral("select * from X"));
  EXPECT_STREQ(e.what(), "no such table: X\nselect * from X");
}

TEST(DbError, FilterErrorNamesTheText) {
  const db::FilterError e(QStringLiteral("unexpected end of filter"), QStringLiteral("IsDel >="));
  EXPECT_EQ(e.FilterText(), QStringLiteral("IsDel >="));
  // FilterText() returns the bare filter, while what() need only contain it.
  EXPECT_NE(std::string(e.what()).find("IsDel >="), std::string::npos);
}
