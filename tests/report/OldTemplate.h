/*
 * Assembles the bytes of an old template in memory, field by field in file order. The constructor
 * writes the header, Template adds the setup, the line and cell counts and then each line followed
 * by its cells, and the small writers append the single values. The stream carries no field names,
 * so a field written out of order or for the wrong version shifts everything after it. The bytes
 * only accumulate, so one object serves for one call of Template.
 */
#pragma once
// An old template (versions 1 to 7) assembled from the old format's tables, independent of the
// engine's writer.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

#include "platform/rtl/Gbk.h"

namespace report::test {

class OldFile {
 public:
  explicit OldFile(int version) : version_(version) {
    // The title takes 8 bytes in GBK, which puts the version at offsets 8 to 11 and the two marker
    // bytes at 12 and 13.
    bytes_ = rtl::ToGbk(QStringLiteral("澄衡报表"));
    Int32(version);
    bytes_.append("\xAB\xAB", 2);
  }
  void Int32(int32_t v) { bytes_.append(reinterpret_cast<const char*>(&v), 4); }
  void Byte(int v) { bytes_.append(char(v)); }
  // The length counts GBK bytes, not characters: two Chinese characters give 4 and then four
  // bytes, an empty text just a zero length.
  void Text(const QString& text) {
    const QByteArray gbk = rtl::ToGbk(text);
    Int32(int32_t(gbk.size()));
    bytes_.append(gbk);
  }
  void Font(int32_t height) {  // LOGFONTA: five int32, eight bytes, a 32-byte GBK face
    for (int32_t v : {height, 0, 0, 0, 700}) Int32(v);
    bytes_.append(QByteArray(8, '\0'));
    bytes_.append(rtl::ToGbk(QStringLiteral("宋体")).leftJustified(32, '\0'));
  }
  void Setup() {
    Text(QStringLiteral("清单"));
    Text(QString());
    Int32(2);
    Int32(5);
    Byte(0), Byte(0), Byte(1);
    Font(-12);
    Int32(4);  // default cell left margin
    // Each of these groups exists only from its version on; an older file goes straight on to the
    // next field.
    if (version_ >= 2) Byte(1), Int32(1);
    if (version_ >= 3) Text(QStringLiteral("/"));
    if (version_ >= 4) Byte(1), Byte(0), Int32(3);
    if (version_ >= 5) Byte(1);
    if (version_ >= 6) Byte(0);
    Int32(75);  // zoom: read as 100
    Int32(210), Int32(297), Byte(0);
    // The pixel margins say 76 while 20 mm by the reader's rule, 20 × 96 / 25, round to 77, so a
    // test can tell which of the two was used.
    for (int px : {76, 76, 76, 76}) Int32(px);
    for (int mm : {20, 20, 20, 20}) Int32(mm);
  }
  void Line(int index, int style, int top, int height) {
    Int32(index);
    Byte(style);
    Int32(height), Int32(height), Int32(0), Int32(top);
    Int32(77), Int32(top), Int32(677), Int32(top + height);
  }
  struct Merge {
    int ownerLine = -1, ownerCell = -1;
    QList<QPair<int, int>> owned;
  };
  void Cell(int index, int left, int width, int top, int height, const QString& text, const QByteArray& picture,
            const Merge& merge) {
    Int32(3), Int32(index), Int32(left), Int32(width);
    for (int v : {left, top, left + width, top + height}) Int32(v);
    // The text rectangle is the cell's less 3 pixels at the sides and 2 above and below: 77 to 377
    // becomes 80 to 374.
    for (int v : {left + 3, top + 2, left + width - 3, top + height - 2}) Int32(v);
    Int32(0), Int32(height), Int32(0), Int32(height);
    for (int side = 0; side < 4; ++side) Byte(1), Int32(2);
    Int32(0), Int32(0x00808080), Int32(0x1FFFFFFF), Int32(1), Int32(0);
    if (version_ >= 7) {
      const double w = 4, h = 3;
      bytes_.append(reinterpret_cast<const char*>(&w), 8);
      bytes_.append(reinterpret_cast<const char*>(&h), 8);
      Int32(1), Int32(1), Int32(0);
      const int64_t n = picture.size();
      bytes_.append(reinterpret_cast<const char*>(&n), 8);
      bytes_.append(picture);
    }
    Text(text);
    Text(QString());
    Font(-16);
    Int32(merge.ownerLine), Int32(merge.ownerCell);
    Int32(int32_t(merge.owned.size()));
    for (const auto& pair : merge.owned) Int32(pair.first), Int32(pair.second);
  }
  // Two detail lines of two cells, the first cell of the second merged into the one above; a
  // total line with one empty cell.
  QByteArray Template(const QByteArray& picture) {
    Setup();
    Int32(3);
    Int32(2), Int32(2), Int32(1);
    Line(0, 2, 0, 24);
    Cell(0, 77, 300, 0, 24, QStringLiteral("名称"), picture, {-1, -1, {{1, 0}}});
    Cell(1, 377, 300, 0, 24, QStringLiteral("金额"), {}, {});
    Line(1, 2, 24, 24);
    Cell(0, 77, 300, 24, 24, QString(), {}, {0, 0, {}});
    Cell(1, 377, 300, 24, 24, QString(), {}, {});
    Line(2, 6, 48, 24);
    Cell(0, 77, 600, 48, 24, QString(), {}, {});
    return bytes_;
  }

 private:
  int version_;
  QByteArray bytes_;
};

}  // namespace report::test
