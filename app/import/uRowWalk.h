#pragma once
// Walking the rows of a dataset that grows while it is walked: each row is found again by its
// position when it still stands there (rows added go after it), else by its bookmark.
#include "platform/db/DataSet.h"

#include <vector>

struct TRowMark {
  int row;
  db::Bookmark mark;
};

// The visible rows as they stand now.
inline std::vector<TRowMark> RowMarks(const db::DataSet& data) {
  std::vector<TRowMark> marks;
  marks.reserve(size_t(data.RecordCount()));
  for (int r = 0; r < data.RecordCount(); ++r) marks.push_back({r, data.RowBookmark(r)});
  return marks;
}

// Makes the marked row current; false when it is gone or hidden.
inline bool GotoRowMark(db::DataSet& data, const TRowMark& mark) {
  if (mark.row < data.RecordCount() && data.RowBookmark(mark.row) == mark.mark) {
    if (data.RecNo() != mark.row + 1) data.SetRecNo(mark.row + 1);
    return true;
  }
  return data.GotoBookmark(mark.mark);
}
