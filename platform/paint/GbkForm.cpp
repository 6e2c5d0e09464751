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
    for (uint32_t u = 1; u < 0x10000; ++u) {
      if (u >= 0xD800 && u < 0xE000) continue;
      const QByteArray form = rtl::ToGbk(QString(QChar(char16_t(u))));
      if (form.size() == 1 && (form[0] != '?' || u == u'?'))
        t[u] = 0x10000u | uint8_t(form[0]);
      else if (form.size() == 2)
        t[u] = 0x20000u | (uint32_t(uint8_t(form[0])) << 8) | uint8_t(form[1]);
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
