#include "platform/widgets/DateEdit.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

// The project's date format can change while a window is open: the date stays, its text follows.
TEST(DateEdit, AnotherFormatShowsTheSameDate) {
  DateEdit edit;
  edit.SetDate(QDate(2026, 3, 5));
  EXPECT_EQ(edit.Text(), QStringLiteral("2026-03-05"));
  edit.SetFormat(QStringLiteral("yyyy年MM月dd日"));
  EXPECT_EQ(edit.Text(), QStringLiteral("2026年03月05日"));
  EXPECT_EQ(edit.Date(), QDate(2026, 3, 5));
  edit.SetText(QStringLiteral("2027年01月02日"));
  EXPECT_EQ(edit.Date(), QDate(2027, 1, 2));

  DateEdit empty;
  empty.Clear();
  empty.SetFormat(QStringLiteral("yyyy.MM.dd"));
  EXPECT_TRUE(empty.Text().isEmpty());
  EXPECT_FALSE(empty.Date().isValid());
}

}  // namespace
}  // namespace widgets
