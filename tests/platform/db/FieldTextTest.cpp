#include "platform/db/Field.h"

#include <gtest/gtest.h>

// A float read as text looks as the runtime writes floats everywhere else.
TEST(FieldText, FloatsAsTheRuntimeWritesThem) {
  const struct { double value; const char* text; } cases[] = {
      {0.1 + 0.2, "0.3"},     {1200.5, "1200.5"},   {0.00001, "0.00001"}, {0.000001, "1E-6"},
      {1e15, "1E15"},         {-0.0, "0"},          {3.0, "3"},           {-2.5e20, "-2.5E20"},
  };
  for (const auto& c : cases) EXPECT_EQ(db::ValueToText(QVariant(c.value)), QString::fromLatin1(c.text)) << c.value;
}
