/*
 * Collects binary records in one growing byte buffer. A record is either opened with Begin, filled
 * by the field methods and closed with End, which patches the length, or written whole by
 * Record16. The position from Begin must go to the matching End, after the last field and before
 * another record starts. The string methods choose the narrow or wide form from the text and write
 * an option byte telling which it is.
 */
#pragma once
// BIFF8 record building: little-endian fields, record headers and Excel's string forms.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace xls::biff {

// Limit for the data of one record without its 4-byte header; longer content has to be split into
// CONTINUE records, as the shared string table does.
constexpr int kMaxRecordData = 8224;

class Stream {
 public:
  void Reserve(int bytes) { data_.reserve(bytes); }
  int Size() const { return static_cast<int>(data_.size()); }
  const QByteArray& Data() const { return data_; }
  QByteArray Take() { return std::move(data_); }

  void U8(unsigned v) { data_.append(static_cast<char>(v & 0xFF)); }
  void U16(unsigned v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    data_.append(b, 2);
  }
  void U32(std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    data_.append(b, 4);
  }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // Low half first, so the eight bytes come out as a little-endian IEEE 754 double.
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
  }
  void Bytes(const QByteArray& bytes) { data_.append(bytes); }
  void Bytes(const char* bytes, int size) { data_.append(bytes, size); }
  void Zeros(int count) { data_.append(count, '\0'); }
  void PatchU16(int pos, unsigned v) {
    // Overwrites bytes that are already there; both positions must lie inside the buffer.
    data_[pos] = static_cast<char>(v & 0xFF);
    data_[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  void PatchU32(int pos, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data_[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }

  // A whole record of 16-bit fields, appended at once: the cell records, which are many.
  template <class... Fields>
  void Record16(unsigned type, Fields... fields) {
    // Three fields make a length of 6 and 10 bytes in all. Fields are cut to their low 16 bits, so
    // a 32-bit value must be passed as two halves.
    char b[4 + 2 * sizeof...(Fields)];
    int n = 0;
    const auto put = [&](unsigned v) {
      b[n++] = static_cast<char>(v & 0xFF);
      b[n++] = static_cast<char>((v >> 8) & 0xFF);
    };
    put(type);
    put(static_cast<unsigned>(2 * sizeof...(Fields)));
    (put(static_cast<unsigned>(fields)), ...);
    data_.append(b, n);
  }

  // Starts a record; returns the position of its length field for End.
  int Begin(unsigned type) {
    U16(type);
    const int pos = Size();
    U16(0);
    return pos;
  }
  // With the type at 100 the length field is at 102; after one U16 the size is 106, giving 106 -
  // 102 - 2 = 2.
  void End(int lengthPos) { PatchU16(lengthPos, Size() - lengthPos - 2); }

  // The characters of a text: Latin-1 bytes when every character is below 256, else UTF-16LE.
  static bool Compressible(const QString& text) {
    for (QChar ch : text)
      if (ch.unicode() > 0xFF) return false;
    return true;
  }
  void Chars(const QString& text, bool compressed, int from = 0, int count = -1) {
    // Positions and counts are in UTF-16 units, and a negative count means the rest of the text.
    // The narrow form keeps only low bytes, so it needs a text that passed Compressible.
    if (count < 0) count = static_cast<int>(text.size()) - from;
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData()) + from;
    if (compressed) {
      const int start = Size();
      data_.resize(start + count);
      char* out = data_.data() + start;
      for (int i = 0; i < count; ++i) out[i] = static_cast<char>(chars[i]);
    } else {
      const int start = Size();
      data_.resize(start + 2 * count);
      char* out = data_.data() + start;
      for (int i = 0; i < count; ++i) {
        out[2 * i] = static_cast<char>(chars[i] & 0xFF);
        out[2 * i + 1] = static_cast<char>(chars[i] >> 8);
      }
    }
  }
  // ShortXLUnicodeString: 8-bit length, option byte, characters.
  void ShortString(const QString& text) {
    const bool compressed = Compressible(text);
    // One byte holds the length, so it can count at most 255 units.
    U8(text.size());
    U8(compressed ? 0 : 1);
    Chars(text, compressed);
  }
  // XLUnicodeString: 16-bit length, option byte, characters.
  void String(const QString& text) {
    const bool compressed = Compressible(text);
    U16(text.size());
    U8(compressed ? 0 : 1);
    Chars(text, compressed);
  }

 private:
  QByteArray data_;
};

}  // namespace xls::biff
