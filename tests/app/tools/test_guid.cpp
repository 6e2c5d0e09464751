#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "app/tools/uGuid.h"

namespace {

TEST(NewGUIDString, RegistryFormUpperCaseWithSuffix) {
  const QRegularExpression form(
      R"(^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}-C$)");
  QString key = "old";
  NewGUIDString(key);
  EXPECT_EQ(key.size(), 40);
  EXPECT_TRUE(form.match(key).hasMatch()) << key.toStdString();
  EXPECT_TRUE(form.match(NewGUIDString()).hasMatch());
}

TEST(NewGUIDString, KeysDoNotRepeat) {
  QSet<QString> keys;
  for (int i = 0; i < 10000; ++i) keys.insert(NewGUIDString());
  EXPECT_EQ(keys.size(), 10000);
}

}  // namespace
