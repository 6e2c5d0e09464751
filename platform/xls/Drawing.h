#pragma once
// Pictures as Office drawing records: the picture store of the workbook (MSODRAWINGGROUP) and
// each sheet's shapes (MSODRAWING + OBJ).
#include <QByteArray>
#include <vector>

#include "platform/xls/Biff.h"
#include "platform/xls/Workbook.h"

namespace xls::drawing {

struct Plan {
  struct Blip {
    PictureType type;
    QByteArray data;
    QByteArray digest;
    int refs = 0;
  };
  std::vector<Blip> blips;
  // Per sheet: the drawing id (0 = the sheet has no pictures) and the 1-based blip of each picture.
  std::vector<int> drawingIds;
  std::vector<std::vector<int>> pictureBlips;
  bool Empty() const { return blips.empty(); }
};

Plan MakePlan(const std::vector<const QList<Picture>*>& sheetPictures);
void WriteDrawingGroup(biff::Stream& out, const Plan& plan);
void WriteSheetDrawing(biff::Stream& out, const Plan& plan, int sheetIndex, const QList<Picture>& pictures);

}  // namespace xls::drawing
