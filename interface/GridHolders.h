#pragma once
// The hidden grids the writers load a node's tables into, one holder per node kind, and the two
// ways of filling them: a node's grid files, and a snapshot text that one cell holds of a whole
// small grid (a calculation program).
#include <QString>

#include <stdexcept>

#include "interface/Grid.h"
#include "interface/ProjectModel.h"

namespace qvjsjk {

class GridHolder {
 public:
  virtual ~GridHolder() = default;
  // Every object hanging on a cell is freed; texts, sizes and grid information stay.
  virtual void ClearGridData() = 0;

 protected:
  static void ClearObjects(HeadlessGrid& grid);
  static void Name(HeadlessGrid& grid, const char* name);
};

// A unit project.
class TQvysDwgcGrid : public GridHolder {
 public:
  TQvysDwgcGrid();
  void ClearGridData() override;
  HeadlessGrid FJjbGrid, FCsGrid, FQtxmGrid, FQzspGrid, FClbGrid, FybGrid, FTmpSaveGrid, FGrid_gcmb, FZjzsGrid;
};

// The construction project.
class TQvysGcglGrid : public GridHolder {
 public:
  TQvysGcglGrid();
  void ClearGridData() override;
  HeadlessGrid FZgclGrid, FPsclGrid, FZhdjFymbGrid, FBzqd0, FTmpSaveGrid, FQtxmGrid, FTbbjzbGrid, FGcmbGrid;
};

// A single project.
class TQvysDxgcGrid : public GridHolder {
 public:
  TQvysDxgcGrid();
  void ClearGridData() override { ClearObjects(FGrid_gcmb); }
  HeadlessGrid FGrid_gcmb;
};

// The field names a node grid of this number is prepared with.
const QStringList& NodeGridFieldNames(int gridNumber);
// Prepares the grid for its file and loads it; false with the last error text when it fails.
bool LoadNodeGrid(HeadlessGrid& grid, const TProjectRec& project, int nodeId, int auditVersion, int gridNumber);
// The grids of the project node, stopping at the first that fails.
bool LoadProjectGrids(TQvysGcglGrid& holder, const TProjectRec& project, int auditVersion, int nodeId);
bool LoadUnitGrids(TQvysDwgcGrid& holder, const TProjectRec& project, int auditVersion, int nodeId);

class SnapshotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills the grid from a snapshot text; raises SnapshotError on a malformed text.
void LoadGridSnapshot(HeadlessGrid& grid, const QString& text);

}  // namespace qvjsjk
