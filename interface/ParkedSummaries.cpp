#include "interface/ParkedSummaries.h"

#include "interface/GridModel.h"

namespace qvjsjk {

namespace {

void Park(HeadlessGrid& grid, ParkedGrid& parked) {
  parked = ParkedGrid();
  parked.Parked = true;
  parked.GridInfo = grid.TakeGridInfo();
  for (int col = 0; col < grid.ColCount(); ++col) {
    parked.ColDatas.push_back(grid.TakeColData(col));
    parked.ColWidths.push_back(grid.ColWidth(col));
  }
  parked.FixedRows = grid.FixedRows;
  for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
    parked.RowDatas.push_back(grid.TakeObject(0, row));
    parked.RowHeights.push_back(grid.RowHeight(row));
  }
}

void Restore(HeadlessGrid& grid, ParkedGrid& parked, const QString& gridName) {
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetObject(col, row, nullptr);
  for (int col = 0; col < grid.ColCount(); ++col) grid.SetColData(col, nullptr);
  if (TBaseGridInfo* info = parked.GridInfo ? parked.GridInfo->AsGridInfo() : nullptr) {
    info->FOwner = &grid;
    info->FGridName = gridName;
  }
  grid.SetGridInfo(std::move(parked.GridInfo));
  grid.SetColCount(int(parked.ColDatas.size()));
  for (int col = 0; col < int(parked.ColDatas.size()); ++col) {
    grid.SetColData(col, std::move(parked.ColDatas[col]));
    grid.SetColWidth(col, parked.ColWidths[col]);
  }
  grid.SetRowCount(int(parked.RowDatas.size()) + parked.FixedRows);
  grid.FixedRows = parked.FixedRows;
  for (int i = 0; i < int(parked.RowDatas.size()); ++i) {
    const int row = parked.FixedRows + i;
    if (parked.RowDatas[i])
      if (TBaseRowStruc* structure = parked.RowDatas[i]->AsRow()) structure->FOwner = &grid;
    grid.SetObject(0, row, std::move(parked.RowDatas[i]));
    grid.SetRowHeight(row, parked.RowHeights[i]);
  }
  grid.FixedFooters = 1;
  parked = ParkedGrid();
}

}  // namespace

void TProjectRec::PutDxgcHzb(HeadlessGrid* zjGrid, HeadlessGrid* scGrid, int auditId, int zxgcId,
                             HeadlessGrid* shGrid) {
  if (!zjGrid && !scGrid && !shGrid) return;
  TDxgcHzb* record = nullptr;
  for (const auto& candidate : FDxgcHzbs)
    if (candidate->FId == zxgcId && candidate->FAuditVersion == auditId) record = candidate.get();
  if (!record) {
    FDxgcHzbs.push_back(std::make_unique<TDxgcHzb>(this));
    record = FDxgcHzbs.back().get();
    record->FId = zxgcId;
    record->FAuditVersion = auditId;
  }
  if (zjGrid) Park(*zjGrid, record->FBj);
  if (scGrid) Park(*scGrid, record->FSc);
  if (shGrid) Park(*shGrid, record->FSh);
}

bool TProjectRec::GetDxgcHzb(HeadlessGrid* zjGrid, HeadlessGrid* scGrid, int auditId, int zxgcId,
                             HeadlessGrid* shGrid) {
  TDxgcHzb* record = nullptr;
  for (const auto& candidate : FDxgcHzbs)
    if (candidate->FId == zxgcId && candidate->FAuditVersion == auditId) record = candidate.get();
  if (!record) return false;
  if (zjGrid && record->FBj.Parked) Restore(*zjGrid, record->FBj, QStringLiteral("zjhzgrid"));
  if (scGrid && record->FSc.Parked) Restore(*scGrid, record->FSc, QStringLiteral("schzgrid"));
  if (shGrid && record->FSh.Parked) Restore(*shGrid, record->FSh, QStringLiteral("shgrid"));
  ClearDxgcHzb(auditId, zxgcId);
  return true;
}

void TProjectRec::ClearDxgcHzb(int auditId, int zxgcId) {
  std::erase_if(FDxgcHzbs, [&](const auto& record) {
    return record->FId == zxgcId && record->FAuditVersion == auditId;
  });
}

}  // namespace qvjsjk
