/*
 * Turns a workbook's pictures into Office drawing records. MakePlan has to run first: it keeps
 * each distinct image once and gives an id to each sheet that has pictures. The two writers only
 * read that plan: one emits the shared picture store and the shape counts, the other a sheet's
 * shapes, which name an image by its place in the store. Shape ids in both come from Spid, so the
 * counts and the shapes agree.
 */
#include "platform/xls/Drawing.h"

#include <QCryptographicHash>
#include <QHash>

namespace xls::drawing {

namespace {
constexpr int kShapesPerCluster = 1024;

// Packs the version into the low 4 bits and the instance into the 12 above, so (3, 3) is written
// as 0x0033. The header's own 8 bytes do not belong in the length.
void Header(biff::Stream& out, unsigned ver, unsigned inst, unsigned type, std::uint32_t length) {
  out.U16((ver & 0xF) | (inst << 4));
  out.U16(type);
  out.U32(length);
}

// A drawing's ids start at a multiple of 1024: shape 0 is the sheet's group and the pictures
// follow from 1, so picture 3 of drawing 2 is 2051.
int Spid(int drawingId, int shape) { return drawingId * kShapesPerCluster + shape; }
}  // namespace

Plan MakePlan(const std::vector<const QList<Picture>*>& sheetPictures) {
  Plan plan;
  QHash<QByteArray, int> byDigest;
  int nextDrawing = 1;
  for (const QList<Picture>* pictures : sheetPictures) {
    std::vector<int> blips;
    for (const Picture& picture : *pictures) {
      const QByteArray digest = QCryptographicHash::hash(picture.data, QCryptographicHash::Md5);
      auto it = byDigest.constFind(digest);
      int index;
      if (it == byDigest.cend()) {
        // refs starts at 0 because the increment below counts this first use too. One image used
        // on two sheets ends as a single blip with refs 2.
        plan.blips.push_back({picture.type, picture.data, digest, 0});
        index = static_cast<int>(plan.blips.size());
        byDigest.insert(digest, index);
      } else {
        index = it.value();
      }
      ++plan.blips[index - 1].refs;
      blips.push_back(index);
    }
    // Only sheets with pictures use up an id, so ids stay consecutive while both vectors keep one
    // entry per sheet. The emptiness test must come before blips is moved from.
    plan.drawingIds.push_back(blips.empty() ? 0 : nextDrawing++);
    plan.pictureBlips.push_back(std::move(blips));
  }
  return plan;
}

void WriteDrawingGroup(biff::Stream& out, const Plan& plan) {
  biff::Stream dgg;
  int drawings = 0;
  int shapes = 0;
  int lastSpid = 0;
  for (size_t s = 0; s < plan.drawingIds.size(); ++s) {
    if (plan.drawingIds[s] == 0) continue;
    ++drawings;
    const int count = static_cast<int>(plan.pictureBlips[s].size()) + 1;  // pictures and their group
    shapes += count;
    // Ids rise with the sheets, so the last drawing seen holds the highest shape id. count
    // includes the group, which makes count - 1 the last picture.
    lastSpid = Spid(plan.drawingIds[s], count - 1);
  }
  biff::Stream store;
  for (const Plan::Blip& blip : plan.blips) {
    const bool jpeg = blip.type == PictureType::Jpeg;
    // The 17 bytes are the 16 of the digest and one tag byte ahead of the image data.
    const std::uint32_t blipLength = 17 + blip.data.size();
    Header(store, 2, jpeg ? 5 : 6, 0xF007, 36 + 8 + blipLength);
    store.U8(jpeg ? 5 : 6);
    store.U8(jpeg ? 5 : 6);
    store.Bytes(blip.digest);
    store.U16(0x00FF);
    store.U32(8 + blipLength);
    store.U32(blip.refs);
    store.U32(0);
    store.U32(0);  // unused, no name, unused, unused
    Header(store, 0, jpeg ? 0x46A : 0x6E0, jpeg ? 0xF01D : 0xF01E, blipLength);
    store.Bytes(blip.digest);
    store.U8(0xFF);
    store.Bytes(blip.data);
  }
  const int clusters = drawings + 1;
  biff::Stream body;
  Header(body, 0, 0, 0xF006, 16 + 8 * drawings);
  body.U32(lastSpid + 1);
  body.U32(clusters);
  body.U32(shapes);
  body.U32(drawings);
  for (size_t s = 0; s < plan.drawingIds.size(); ++s) {
    if (plan.drawingIds[s] == 0) continue;
    body.U32(plan.drawingIds[s]);
    body.U32(static_cast<std::uint32_t>(plan.pictureBlips[s].size()) + 1);
  }
  Header(body, 0xF, static_cast<unsigned>(plan.blips.size()), 0xF001, store.Size());
  body.Bytes(store.Data());
  Header(body, 3, 3, 0xF00B, 18);
  body.U16(0x00BF);
  body.U32(0x00080008);
  body.U16(0x0181);
  body.U32(0x08000041);
  body.U16(0x01C0);
  body.U32(0x08000040);
  Header(body, 0, 4, 0xF11E, 16);
  body.U32(0x0800000D);
  body.U32(0x0800000C);
  body.U32(0x08000017);
  body.U32(0x100000F7);
  Header(dgg, 0xF, 0, 0xF000, body.Size());
  dgg.Bytes(body.Data());

  // The first part goes into MSODRAWINGGROUP, the rest into CONTINUE records.
  const QByteArray& data = dgg.Data();
  for (int pos = 0; pos < data.size(); pos += biff::kMaxRecordData) {
    const int length = std::min<int>(biff::kMaxRecordData, data.size() - pos);
    out.U16(pos == 0 ? 0x00EB : 0x003C);
    out.U16(length);
    out.Bytes(data.constData() + pos, length);
  }
}

// The list must be the one MakePlan saw for this sheet: count and blip indexes come from the plan,
// anchors from the list, and they are matched by position.
void WriteSheetDrawing(biff::Stream& out, const Plan& plan, int sheetIndex, const QList<Picture>& pictures) {
  const int drawingId = plan.drawingIds.at(sheetIndex);
  if (drawingId == 0) return;
  const std::vector<int>& blips = plan.pictureBlips.at(sheetIndex);
  const int count = static_cast<int>(blips.size());

  constexpr int kPictureShape = 8 + 16 + (8 + 18) + (8 + 18) + 8;  // FSP, FOPT, anchor, client data
  constexpr int kGroupShape = 8 + 24 + 16;
  const int groupLength = kGroupShape + count * kPictureShape;
  const int containerLength = 16 + 8 + 8 + groupLength;

  for (int i = 0; i < count; ++i) {
    const Picture& picture = pictures.at(i);
    biff::Stream shape;
    // The enclosing containers are opened once, in the first picture's record. They also span the
    // shapes in later records, so their lengths are worked out up front from count.
    if (i == 0) {
      Header(shape, 0xF, 0, 0xF002, containerLength);
      Header(shape, 0, drawingId, 0xF008, 8);
      shape.U32(count + 1);
      shape.U32(Spid(drawingId, count));
      Header(shape, 0xF, 0, 0xF003, groupLength);
      Header(shape, 0xF, 0, 0xF004, kGroupShape - 8);
      Header(shape, 1, 0, 0xF009, 16);
      shape.Zeros(16);
      Header(shape, 2, 0, 0xF00A, 8);
      shape.U32(Spid(drawingId, 0));
      shape.U32(0x0005);  // group, patriarch
    }
    Header(shape, 0xF, 0, 0xF004, kPictureShape - 8);
    Header(shape, 2, 75, 0xF00A, 8);  // picture frame
    shape.U32(Spid(drawingId, i + 1));
    shape.U32(0x0A00);  // has anchor, has shape type
    Header(shape, 3, 3, 0xF00B, 18);
    shape.U16(0x007F);
    shape.U32(0x00800080);  // locked against grouping
    shape.U16(0x4104);
    shape.U32(blips[i]);    // picture in the store
    shape.U16(0x03BF);
    shape.U32(0x00020000);  // printed
    Header(shape, 0, 0, 0xF010, 18);
    shape.U16(0x0002);      // moves with the cells, keeps its size
    shape.U16(picture.anchor.firstCol);
    shape.U16(0);
    shape.U16(picture.anchor.firstRow);
    shape.U16(0);
    // The end cell is the one after the last covered cell, at offset 0, so lastCol 4 is written as
    // 5. The clamp keeps it inside the grid of 256 columns and 65536 rows.
    shape.U16(std::min(picture.anchor.lastCol + 1, 255));
    shape.U16(0);
    shape.U16(std::min(picture.anchor.lastRow + 1, 65535));
    shape.U16(0);
    Header(shape, 0, 0, 0xF011, 0);

    int pos = out.Begin(0x00EC);
    out.Bytes(shape.Data());
    out.End(pos);

    pos = out.Begin(0x005D);  // OBJ
    out.U16(0x15);
    out.U16(0x12);
    out.U16(0x08);            // picture
    out.U16(i + 1);
    out.U16(0x6011);          // locked, printed, automatic
    out.Zeros(12);
    out.U16(0x07);
    out.U16(0x02);
    out.U16(0xFFFF);
    out.U16(0x08);
    out.U16(0x02);
    out.U16(0x0001);
    out.U32(0);               // end
    out.End(pos);
  }
}

}  // namespace xls::drawing
