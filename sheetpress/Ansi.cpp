#include "sheetpress/Ansi.h"

#include <array>
#include <atomic>

#include "platform/rtl/Gbk.h"
#include "platform/sys/ExportPaths.h"

namespace sheetpress {
namespace {

// The report engine writes PDF text one character per call, so single double-byte characters
// are decoded once and remembered.
char16_t DoubleByteChar(unsigned char lead, unsigned char trail) {
  static std::array<std::atomic<char16_t>, 65536> known{};
  std::atomic<char16_t>& slot = known[(lead << 8) | trail];
  char16_t ch = slot.load(std::memory_order_relaxed);
  if (ch) return ch;
  const char bytes[3] = {char(lead), char(trail), 0};
  const QString decoded = rtl::FromGbk(bytes);
  ch = decoded.size() == 1 ? decoded[0].unicode() : 0;
  if (ch) slot.store(ch, std::memory_order_relaxed);
  return ch;
}

}  // namespace

QString FromAnsi(const char* text) {
  if (!text) return QString();
  // Plain ASCII, the bulk of report texts, needs no code-page conversion.
  const char* p = text;
  while (*p && static_cast<unsigned char>(*p) < 0x80) ++p;
  if (!*p) return QString::fromLatin1(text, p - text);
  if (p == text && p[1] && !p[2]) {
    if (const char16_t ch = DoubleByteChar(static_cast<unsigned char>(p[0]),
                                           static_cast<unsigned char>(p[1])))
      return QString(QChar(ch));
  }
  return rtl::FromGbk(text);
}

std::optional<QString> FileArgument(const char* text) {
  std::optional<QString> path = sys::AnsiText(text);
  if (!path) return std::nullopt;
  path->replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path->isEmpty() || !sys::IsPathOfKind(*path, sys::PathKind::File)) return std::nullopt;
  return path;
}

}  // namespace sheetpress
