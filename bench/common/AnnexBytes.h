#pragma once
// Bytes of annex files for the benchmarks: compressible text as bills are written, and random bytes
// that do not compress, both from one running state so every run makes the same files.
#include <QByteArray>

inline quint32 NextAnnexByte(quint32& state) { return state = state * 1664525u + 1013904223u; }

inline QByteArray TextBytes(qint64 size, quint32& state) {
  static const char* const kWords[] = {"土方开挖", "混凝土浇筑", "钢筋制安", "模板", "m3", "t", "m2", "合价", "综合单价"};
  QByteArray text;
  text.reserve(size + 128);
  while (text.size() < size)
    text += "第" + QByteArray::number(NextAnnexByte(state) % 100000) + "项 " + kWords[NextAnnexByte(state) % 9] + " " +
            QByteArray::number(NextAnnexByte(state) % 1000000) + "." + QByteArray::number(NextAnnexByte(state) % 100) + "\r\n";
  text.truncate(size);
  return text;
}

inline QByteArray RandomBytes(qint64 size, quint32& state) {
  QByteArray bytes(size, '\0');
  for (char& c : bytes) c = char(NextAnnexByte(state) >> 24);
  return bytes;
}
