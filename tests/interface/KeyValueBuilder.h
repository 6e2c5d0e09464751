#pragma once
// Key/value members as the pricing program keeps them beside its grids ("BidParameters").
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "platform/gcfx/Stream.h"

namespace qvjsjktest {

inline QByteArray KeyValueMember(const QString& header, const QList<QPair<QString, QString>>& pairs) {
  QByteArray bytes(20, '\0');
  for (int i = 0; i < header.size() && i < 10; ++i) {
    bytes[2 * i] = char(header.at(i).unicode() & 0xff);
    bytes[2 * i + 1] = char(header.at(i).unicode() >> 8);
  }
  gcfx::ByteWriter writer;
  writer.Int32(7);
  for (const auto& pair : pairs) {
    writer.Text(pair.first);
    writer.Text(pair.second);
  }
  return bytes + writer.Bytes();
}

}  // namespace qvjsjktest
