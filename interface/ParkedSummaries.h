#pragma once
// The contents of a single project's three summary grids, parked in the project while no window
// shows them: grid information, column data and widths, row objects and heights, fixed rows.
#include <memory>
#include <vector>

#include "interface/Grid.h"
#include "interface/ProjectModel.h"

namespace qvjsjk {

struct ParkedGrid {
  bool Parked = false;
  std::unique_ptr<GridObject> GridInfo;
  std::vector<std::unique_ptr<GridObject>> ColDatas;
  std::vector<int> ColWidths;
  std::vector<std::unique_ptr<GridObject>> RowDatas;
  std::vector<int> RowHeights;
  int FixedRows = 0;
};

class TDxgcHzb {
 public:
  explicit TDxgcHzb(TProjectRec* owner) : FOwnrer(owner) {}
  TProjectRec* FOwnrer;
  int FId = 0;
  int FAuditVersion = 0;
  ParkedGrid FBj;  // cost summary
  ParkedGrid FSc;  // submitted summary
  ParkedGrid FSh;  // audited summary
};

}  // namespace qvjsjk
