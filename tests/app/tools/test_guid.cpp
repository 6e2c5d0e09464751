#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <thread>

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

TEST(NewGUIDString, KeysAreRandomGuidsOfVersion4) {
  // Version nibble 4, variant bits 10: the form of the system's own random GUIDs.
  const QRegularExpression form(
      R"(^\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\}-C$)");
  QSet<QChar> variants;
  for (int i = 0; i < 1000; ++i) {
    const QString key = NewGUIDString();
    ASSERT_TRUE(form.match(key).hasMatch()) << key.toStdString();
    variants.insert(key[20]);
  }
  // The variant digit takes all four values it may take.
  EXPECT_EQ(variants.size(), 4);
}

TEST(NewGUIDString, ThreadsMakeKeysOfTheirOwn) {
  // Each thread seeds its own generator; two threads never repeat each other's keys.
  QStringList first, second;
  std::thread a([&] {
    for (int i = 0; i < 5000; ++i) first << NewGUIDString();
  });
  std::thread b([&] {
    for (int i = 0; i < 5000; ++i) second << NewGUIDString();
  });
  a.join();
  b.join();
  QSet<QString> keys(first.begin(), first.end());
  keys.unite(QSet<QString>(second.begin(), second.end()));
  EXPECT_EQ(keys.size(), 10000);
}

TEST(NewGUIDString, KeysDoNotRepeat) {
  QSet<QString> keys;
  for (int i = 0; i < 10000; ++i) keys.insert(NewGUIDString());
  EXPECT_EQ(keys.size(), 10000);
}

}  // namespace
