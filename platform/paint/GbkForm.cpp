#include "platform/paint/GbkForm.h"

#include "platform/rtl/Gbk.h"

#include <QString>
#include <vector>

namespace paint {
namespace {

// Per code unit: 0 unmapped, else the bytes packed (first byte high) with the length in bit 16.
const std::vector<uint32_t>& Table() {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(0x10000, 0);
    // One conversion of every code unit; an unmapped one comes back as a single "?".
    QString all;
    all.reserve(0x10000);
    std::vector<char16_t> units;
    for (uint32_t u = 1; u < 0x10000; ++u) {
      if (u >= 0xD800 && u < 0xE000) continue;
      units.push_back(char16_t(u));
      all.append(QChar(char16_t(u)));
    }
    const QByteArray bytes = rtl::ToGbk(all);
    qsizetype at = 0;
    for (char16_t u : units) {
      if (at >= bytes.size()) break;
      const uint8_t first = uint8_t(bytes[at]);
      if (first < 0x80 || at + 1 >= bytes.size()) {
        if (first != '?' || u == u'?') t[u] = 0x10000u | first;
        ++at;
      } else {
        t[u] = 0x20000u | (uint32_t(first) << 8) | uint8_t(bytes[at + 1]);
        at += 2;
      }
    }
    t[0] = 0x10000u;
    return t;
  }();
  return table;
}

}  // namespace

QByteArray GbkForm(char16_t ch) {
  const uint32_t entry = Table()[ch];
  if (entry == 0) return QByteArrayLiteral("?");
  if ((entry >> 16) == 1) return QByteArray(1, char(entry & 0xFF));
  QByteArray form(2, '\0');
  form[0] = char((entry >> 8) & 0xFF);
  form[1] = char(entry & 0xFF);
  return form;
}

}  // namespace paint
