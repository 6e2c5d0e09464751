// Figures typed into the sheets' cells: read as the system reads numbers, and a text that is no
// number counts as 0 with a word to the user.
#include "app/tools/uShowMessage.h"
#include "app/tools/uTypedNumber.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(TypedNumber, ATextThatIsNoNumberIsZeroAndTheUserIsTold) {
  QStringList shown;
  const TMessageBoxHook saved = SetMessageBoxHook([&shown](const QString& text, int kind) {
    shown << QString::number(kind) + ":" + text;
    return 1;
  });
  const struct {
    const char* typed;
    double value;
    bool told;
  } cases[] = {
      {"12", 12, false},    {" 12.5 ", 12.5, false}, {"-3", -3, false},    {"1E3", 1000, false},
      {"", 0, false},       {"   ", 0, false},       {"12abc", 0, true},   {"1,000", 0, true},
      {"5%", 0, true},      {"abc", 0, true},        {"1E999", 0, true},   {"１２", 0, true},
  };
  for (const auto& c : cases) {
    shown.clear();
    EXPECT_EQ(TypedNumber(QString::fromUtf8(c.typed)), c.value) << c.typed;
    EXPECT_EQ(shown, c.told ? QStringList{"4:" + kTypedNotNumberText} : QStringList{}) << c.typed;
  }
  SetMessageBoxHook(saved);
}

}  // namespace
