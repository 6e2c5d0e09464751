/*
 * Finds a program's product version by searching bytes for the UTF-16 key of a version block, and
 * builds such a block. A hit is stepped back over the six header bytes and parsed by
 * VersionReader, whose Read checks a block against its parent's end before Children goes on into
 * it. The first ProductVersion string with text wins, then the fixed version; if neither is there,
 * the search moves to the next hit. Building works from the inside out, since a block's length
 * includes its children.
 */
#include "app/import/uProgramVersion.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace {

constexpr qint64 kChunkBytes = 4 * 1024 * 1024;
constexpr quint32 kFixedSignature = 0xFEEF04BD;

// For ASCII keys: each character is followed by a zero byte. The closing zero character is part of
// the key, so a search does not match a longer name.
QByteArray Utf16Key(const char* key) {
  QByteArray bytes;
  for (const char* p = key; *p; ++p) bytes.append(*p).append('\0');
  return bytes.append('\0').append('\0');
}

// One block of the version tree: its key, its value bytes and the range of its children.
struct Block {
  qsizetype start = 0, end = 0;
  int type = 0;
  QString key;
  qsizetype valueStart = 0, valueSize = 0;
  qsizetype childrenStart = 0;
};

// Holds a reference, so the bytes must outlive the reader. base_ is where the root block starts;
// alignment counts from there, not from the start of the array.
class VersionReader {
 public:
  VersionReader(const QByteArray& bytes, qsizetype base) : bytes_(bytes), base_(base) {}

  bool Read(qsizetype at, qsizetype limit, Block& block) const {
    if (at < 0 || at + 6 > limit) return false;
    const quint16 length = U16(at), valueLength = U16(at + 2);
    block.start = at;
    block.end = at + length;
    block.type = U16(at + 4);
    if (length < 6 || block.end > limit) return false;
    qsizetype p = at + 6;
    block.key.clear();
    for (;; p += 2) {
      if (p + 2 > block.end) return false;
      const quint16 c = U16(p);
      if (c == 0) break;
      block.key.append(QChar(c));
    }
    block.valueStart = Align(p + 2);
    // Type 1 counts its value in 16-bit characters, other types in bytes: a length of 5 means 10
    // bytes of text.
    block.valueSize = block.type == 1 ? qsizetype(valueLength) * 2 : valueLength;
    // Alignment can push the value start past the end of a block that stops after its key. That is
    // accepted for an empty value only.
    if (block.valueStart + block.valueSize > block.end) {
      if (block.valueSize != 0) return false;
      block.valueStart = block.end;
    }
    block.childrenStart = Align(block.valueStart + block.valueSize);
    return true;
  }

  // The children of a block, in order; stops at the first that does not fit.
  template <class Visit>
  void Children(const Block& parent, Visit visit) const {
    qsizetype at = parent.childrenStart;
    Block child;
    while (at < parent.end && Read(at, parent.end, child)) {
      if (!visit(child)) return;
      const qsizetype next = Align(child.end);
      if (next <= at) return;
      at = next;
    }
  }

  QString Text(const Block& block) const {
    QString text;
    for (qsizetype p = block.valueStart; p + 2 <= block.valueStart + block.valueSize; p += 2) {
      const quint16 c = U16(p);
      if (c == 0) break;
      text.append(QChar(c));
    }
    return text.trimmed();
  }

  QString FixedProductVersion(const Block& root) const {
    // The 52 bytes are the 13 words BuildVersionInfoBlock writes; the two read below are words 4
    // and 5, counted from 0. A high word of 0x00020005 reads as 2.5.
    if (root.valueSize < 52 || U32(root.valueStart) != kFixedSignature) return {};
    const quint32 ms = U32(root.valueStart + 16), ls = U32(root.valueStart + 20);
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
  }

  // Each visitor returns false once a text is found, which ends all three nested walks. An empty
  // ProductVersion text lets them go on to the next entry or table.
  QString ProductVersion(const Block& root) const {
    QString found;
    Children(root, [&](const Block& fileInfo) {
      if (fileInfo.key == QLatin1String("StringFileInfo"))
        Children(fileInfo, [&](const Block& table) {
          Children(table, [&](const Block& entry) {
            if (entry.key == QLatin1String("ProductVersion")) found = Text(entry);
            return found.isEmpty();
          });
          return found.isEmpty();
        });
      return found.isEmpty();
    });
    return found.isEmpty() ? FixedProductVersion(root) : found;
  }

 private:
  quint16 U16(qsizetype at) const { return qFromLittleEndian<quint16>(bytes_.constData() + at); }
  quint32 U32(qsizetype at) const { return qFromLittleEndian<quint32>(bytes_.constData() + at); }
  // Blocks are aligned on 4 bytes from the start of the version block.
  qsizetype Align(qsizetype at) const { return base_ + ((at - base_ + 3) & ~qsizetype(3)); }

  const QByteArray& bytes_;
  qsizetype base_;
};

void PutU16(QByteArray& bytes, qsizetype at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }

void AppendU16(QByteArray& bytes, quint16 value) {
  bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

void Pad(QByteArray& bytes) {
  while (bytes.size() % 4) bytes.append('\0');
}

// A block of wType `type` with its key, value bytes and children, its length filled in.
QByteArray MakeBlock(const char* key, int type, const QByteArray& value, quint16 valueLength, const QByteArray& children) {
  QByteArray block;
  // The length is known only at the end, so a zero holds its place until PutU16 fills it in.
  AppendU16(block, 0);
  AppendU16(block, valueLength);
  AppendU16(block, quint16(type));
  block.append(Utf16Key(key));
  Pad(block);
  block.append(value);
  if (!children.isEmpty()) {
    Pad(block);
    block.append(children);
  }
  PutU16(block, 0, quint16(block.size()));
  return block;
}

}  // namespace

QString ProductVersionOfBytes(const QByteArray& bytes) {
  static const QByteArray key = Utf16Key("VS_VERSION_INFO");
  // The key may also stand in the bytes as ordinary data, so a hit that does not parse or yields
  // no version only moves the search on.
  for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 2)) {
    const qsizetype start = at - 6;
    if (start < 0) continue;
    const VersionReader reader(bytes, start);
    Block root;
    if (!reader.Read(start, bytes.size(), root) || root.key != QLatin1String("VS_VERSION_INFO")) continue;
    const QString version = reader.ProductVersion(root);
    if (!version.isEmpty()) return version;
  }
  return {};
}

QString ReadProductVersion(const QString& programFile) {
  QFile file(programFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A version block is at most 64 KB long (its length is 16 bits), so chunks that overlap by that
  // much see every block whole, however large the program is.
  constexpr qint64 kOverlap = 0x10000 + 16;
  // A block that starts just before the 4 MB mark lies whole in the first read, which goes on past
  // that mark. Its alignment counts from its own start, so its place in the chunk does not matter.
  for (qint64 at = 0; at < file.size(); at += kChunkBytes) {
    if (!file.seek(at)) return {};
    const QString version = ProductVersionOfBytes(file.read(kChunkBytes + kOverlap));
    if (!version.isEmpty()) return version;
  }
  return {};
}

QByteArray BuildVersionInfoBlock(const QString& productVersion) {
  QStringList parts = productVersion.split(QLatin1Char('.'));
  while (parts.size() < 4) parts << QStringLiteral("0");
  const auto part = [&](int i) { return quint32(parts.at(i).toUInt()) & 0xFFFF; };
  QByteArray fixed;
  const quint32 words[13] = {kFixedSignature, 0x00010000, part(0) << 16 | part(1), part(2) << 16 | part(3),
                             part(0) << 16 | part(1), part(2) << 16 | part(3), 0x3F, 0, 0x40004, 1, 0, 0, 0};
  for (quint32 w : words) {
    AppendU16(fixed, quint16(w & 0xFFFF));
    AppendU16(fixed, quint16(w >> 16));
  }
  QByteArray text;
  for (QChar c : productVersion) AppendU16(text, c.unicode());
  AppendU16(text, 0);
  // The value length counts characters with the closing zero, which is how Read takes it for type
  // 1.
  const QByteArray entry = MakeBlock("ProductVersion", 1, text, quint16(productVersion.size() + 1), {});
  const QByteArray table = MakeBlock("080404b0", 1, {}, 0, entry);
  const QByteArray stringInfo = MakeBlock("StringFileInfo", 1, {}, 0, table);
  return MakeBlock("VS_VERSION_INFO", 0, fixed, quint16(fixed.size()), stringInfo);
}
