/*
 * Converts between QString and GBK or other code pages through iconv. ToGbk and Decode share one
 * pattern: lock the converter, reset it, convert as far as iconv gets, then grow the buffer or
 * write a "?" and resume. The GBK converters are single static objects, and those for other code
 * pages are opened on demand and cached. The public decoding functions differ only in the
 * converter they pick and in how they report bytes that do not fit.
 */
#include "platform/rtl/Gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace rtl {
namespace {

// iconv descriptors are not thread-safe; one pair shared under a lock is cheaper than opening
// one per call.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    // iconv_open reports failure as -1, and such a descriptor must not be closed.
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

Converter& Encoder() {
  static Converter c("CP936", "UTF-16LE");
  return c;
}

Converter& Decoder() {
  static Converter c("UTF-16LE", "CP936");
  return c;
}

}  // namespace

QByteArray ToGbk(const QString& text) {
  QByteArray out;
  if (text.isEmpty()) return out;
  Converter& c = Encoder();
  std::lock_guard<std::mutex> guard(c.lock);
  // Puts the descriptor back in its initial state, since the previous caller may have stopped in
  // the middle of a character.
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
  size_t inLeft = size_t(text.size()) * 2;
  // GBK needs at most two bytes for a UTF-16 unit, so this size normally holds the whole result;
  // the E2BIG branch covers the rest.
  out.resize(text.size() * 2 + 4);
  char* outPtr = out.data();
  size_t outLeft = size_t(out.size());
  while (inLeft > 0) {
    size_t r = iconv(c.cd, &in, &inLeft, &outPtr, &outLeft);
    if (r != size_t(-1)) break;
    if (errno == E2BIG) {
      // Resizing may move the buffer, so the write position is kept as an offset and the pointer
      // rebuilt from it. iconv has already advanced in and inLeft, so the loop goes on where it
      // stopped.
      qsizetype used = outPtr - out.data();
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = size_t(out.size() - used);
      continue;
    }
    // Unmappable or broken input: one "?" for the character (a surrogate pair is one character).
    size_t skip = 2;
    if (inLeft >= 4) {
      char16_t u;
      std::memcpy(&u, in, 2);
      if (u >= 0xD800 && u <= 0xDBFF) skip = 4;
    }
    if (outLeft < 1) {
      qsizetype used = outPtr - out.data();
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = size_t(out.size() - used);
    }
    *outPtr++ = '?';
    --outLeft;
    in += std::min(skip, inLeft);
    inLeft -= std::min(skip, inLeft);
  }
  out.resize(outPtr - out.data());
  return out;
}

namespace {

// `exact`, when given, is cleared when a byte had to be replaced.
QString Decode(Converter& c, const QByteArray& bytes, bool* exact = nullptr) {
  QString out;
  if (bytes.isEmpty()) return out;
  std::lock_guard<std::mutex> guard(c.lock);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = size_t(bytes.size());
  out.resize(bytes.size() + 2);
  char* outPtr = reinterpret_cast<char*>(out.data());
  size_t outLeft = size_t(out.size()) * 2;
  while (inLeft > 0) {
    size_t r = iconv(c.cd, &in, &inLeft, &outPtr, &outLeft);
    if (r != size_t(-1)) break;
    if (errno == E2BIG) {
      // QString counts 16-bit units while iconv counts bytes, hence the halving and doubling here.
      qsizetype used = (outPtr - reinterpret_cast<char*>(out.data())) / 2;
      out.resize(out.size() * 2);
      outPtr = reinterpret_cast<char*>(out.data()) + used * 2;
      outLeft = size_t(out.size() - used) * 2;
      continue;
    }
    // A byte that starts no valid GBK character, or a cut-off lead byte at the end.
    if (exact) *exact = false;
    if (outLeft < 2) {
      qsizetype used = (outPtr - reinterpret_cast<char*>(out.data())) / 2;
      out.resize(out.size() * 2);
      outPtr = reinterpret_cast<char*>(out.data()) + used * 2;
      outLeft = size_t(out.size() - used) * 2;
    }
    const char16_t q = u'?';
    std::memcpy(outPtr, &q, 2);
    outPtr += 2;
    outLeft -= 2;
    // Only one byte is given up, so the byte after it is tried again as the start of a character:
    // a lead byte followed by a space gives "?" and the space.
    ++in;
    --inLeft;
  }
  out.resize((outPtr - reinterpret_cast<char*>(out.data())) / 2);
  return out;
}

QByteArray CodePageName(unsigned codePage) {
  if (codePage == 32768) return QByteArrayLiteral("MACINTOSH");
  if (codePage == 32769) return QByteArrayLiteral("CP1252");
  return "CP" + QByteArray::number(codePage);
}

// One converter per code page met, kept for the life of the process.
Converter* CodePageDecoder(unsigned codePage) {
  static std::mutex lock;
  static std::map<unsigned, std::unique_ptr<Converter>> decoders;
  std::lock_guard<std::mutex> guard(lock);
  // A failed open is cached too, so each number is tried once. Entries are not removed, which
  // keeps the returned pointer valid after this lock is released; Decode then takes the
  // converter's own lock.
  auto& slot = decoders[codePage];
  if (!slot) slot = std::make_unique<Converter>("UTF-16LE", CodePageName(codePage).constData());
  return slot->cd == reinterpret_cast<iconv_t>(-1) ? nullptr : slot.get();
}

}  // namespace

QString FromGbk(const QByteArray& bytes) { return Decode(Decoder(), bytes); }

std::optional<QString> FromGbkExact(const QByteArray& bytes) {
  // Decode only clears the flag, so it must start as true. Empty input therefore gives an empty
  // text, not nullopt.
  bool exact = true;
  QString text = Decode(Decoder(), bytes, &exact);
  if (!exact) return std::nullopt;
  return text;
}

bool CodePageSupported(unsigned codePage) { return codePage == 936 || CodePageDecoder(codePage); }

QString FromCodePage(const QByteArray& bytes, unsigned codePage) {
  if (codePage == 936) return FromGbk(bytes);
  Converter* decoder = CodePageDecoder(codePage);
  // An unsupported code page still yields one "?" per byte, so the length is kept.
  if (!decoder) return QString(bytes.size(), u'?');
  return Decode(*decoder, bytes);
}

QString FromGbk(const char* text) {
  // A null pointer gives a null string; otherwise the text ends at the first zero byte.
  return text ? FromGbk(QByteArray(text)) : QString();
}

}  // namespace rtl
