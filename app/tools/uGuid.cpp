#include "app/tools/uGuid.h"

#include <QRandomGenerator>
#include <array>
#include <random>

namespace {

// Keys must not repeat; they guard nothing. A generator seeded once per thread from the system's
// random source makes them without a system call per key (an import makes tens of thousands).
std::mt19937_64& KeyGenerator() {
  thread_local std::mt19937_64 generator = [] {
    std::array<quint32, 8> seed;
    QRandomGenerator::system()->fillRange(seed.data(), seed.size());
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
  }();
  return generator;
}

}  // namespace

void NewGUIDString(QString& key) {
  std::mt19937_64& generator = KeyGenerator();
  // A random (version 4, variant 1) GUID, as the system's own GUIDs are.
  const quint64 high = (generator() & ~quint64(0xF000)) | quint64(0x4000);
  const quint64 low = (generator() & ~(quint64(0xC0) << 56)) | (quint64(0x80) << 56);
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  char16_t text[40];
  int at = 0;
  text[at++] = u'{';
  for (int nibble = 0; nibble < 32; ++nibble) {
    if (nibble == 8 || nibble == 12 || nibble == 16 || nibble == 20) text[at++] = u'-';
    const quint64 half = nibble < 16 ? high : low;
    text[at++] = kDigits[(half >> (60 - 4 * (nibble % 16))) & 0xF];
  }
  text[at++] = u'}';
  text[at++] = u'-';
  text[at++] = u'C';
  key = QString::fromUtf16(text, at);
}

QString NewGUIDString() {
  QString key;
  NewGUIDString(key);
  return key;
}
