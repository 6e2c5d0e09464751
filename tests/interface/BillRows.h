#pragma once
// Bill-type grids built in memory for the writer tests: rows of a kind under a parent, cells by field.
#include <QMap>
#include <QString>

#include <vector>

#include "interface/GridBuild.h"
#include "interface/GridModel.h"

namespace qvjsjktest {

struct BillLine {
  BillLine(qvjsjk::TJjbParagraphType kind, int parent, QMap<int, QString> fields, QString oldCode = {},
           QString dbName = {}, QString zyName = {})
      : Kind(kind), Parent(parent), Fields(std::move(fields)), OldCode(std::move(oldCode)), DbName(std::move(dbName)),
        ZyName(std::move(zyName)) {}
  qvjsjk::TJjbParagraphType Kind;
  int Parent;  // index into the lines, -1 for a top row
  QMap<int, QString> Fields;
  QString OldCode;
  QString DbName;
  QString ZyName;
};

// Grid 3003 to 3006 with one header row and the lines from row 1, linked as the loader links them.
inline void FillBillGrid(qvjsjk::HeadlessGrid& grid, int gridNumber, const std::vector<BillLine>& lines) {
  using namespace qvjsjk;
  BuildEmptyBillGrid(grid, QStringLiteral("F"), gridNumber, 1, 1, 0);
  ResetRows(grid, 1, grid.RowCount() - 1);
  DeleteGridRows(grid, 1, grid.RowCount() - 1);
  InsertGridRows(grid, 2, 1, false, int(lines.size()));
  for (int i = 0; i < int(lines.size()); ++i) {
    const BillLine& line = lines[i];
    auto* row = static_cast<TJjbRowStruc*>(RowAt(grid, i + 1));
    row->FParagraphType = line.Kind;
    row->FOldBh = line.OldCode;
    row->FDBName = line.DbName;
    row->FZyName = line.ZyName;
    for (auto it = line.Fields.begin(); it != line.Fields.end(); ++it) SetCellText(grid, i + 1, it.key(), 0, it.value());
    if (line.Parent < 0) continue;
    auto* parent = static_cast<TJjbRowStruc*>(RowAt(grid, line.Parent + 1));
    row->FParent = parent;
    if (line.Kind == PaXj)
      parent->FSubtotal = row;
    else if (line.Kind == paDeCs || line.Kind == paQdCs || line.Kind == paPgCs)
      parent->AddPsf(row);
    else
      parent->AddChildren(row);
  }
}

// A plain grid whose row cells are fields 1..n by position, one header row.
inline void FillPlainGrid(qvjsjk::HeadlessGrid& grid, const std::vector<QStringList>& rows, int fields = 36,
                          qvjsjk::TGridType kind = qvjsjk::gtBase) {
  using namespace qvjsjk;
  grid.FixedRows = 1;
  grid.SetRowCount(1);
  QStringList names;
  std::vector<int> columns;
  for (int i = 1; i <= fields; ++i) {
    names << QStringLiteral("f%1").arg(i);
    columns.push_back(i - 1);
  }
  BuildGridFromDefinitions(grid, names, 9001, 1, 0, kind, QStringLiteral("F"), columns, {});
  InsertGridRows(grid, kind == gtBase ? 0 : 1, 1, false, int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int f = 0; f < rows[r].size(); ++f) SetCellText(grid, r + 1, f + 1, 0, rows[r][f]);
}

}  // namespace qvjsjktest
