#pragma once
// Loading one grid file of a pricing project into a headless grid: size, column definitions,
// header cells, cell definitions and rows linked to their parents; the older fee-table layout
// whose columns repeat a field is converted while loading.
#include <QString>

#include <memory>

#include "interface/GridModel.h"

namespace qvjsjk {

// Larger grids than this are taken for damaged files.
constexpr int kMaxGridRows = 1000000;
constexpr int kMaxGridCols = 10000;
// Rows nest no deeper than this; a row a file puts deeper is kept at the top. Pricing projects nest
// a handful of levels, and the writers walk the levels recursively.
constexpr int kMaxRowNesting = 200;
// Whether the row may become a child of the parent: not its own ancestor, and not too deep.
bool MayNestUnder(const TTreeRowStruc& row, const TTreeRowStruc& parent);

// Frees the grid information, every column definition and every row object.
void ClearGrid(HeadlessGrid& grid);
// A new grid information of the kind in place of the old one.
TBaseGridInfo* CreateGridInfo(const QString& formName, HeadlessGrid& grid, TGridType kind);
// A row object of the grid's kind with its cells made from the grid information.
std::unique_ptr<TBaseRowStruc> NewRowStruc(HeadlessGrid& grid, int row);
// Every row of the range (within the data rows) without a row object gets one.
void FillMissingRows(HeadlessGrid& grid, int first, int last);
// Links each column definition to the first definition cell of the same field and group.
void BindColumns(HeadlessGrid& grid);
// The input order stored in a file as the grid of this kind takes it.
int TranslateInputOrder(int stored, TJjbType type);
// Millimetres to pixels at 96 per inch, halves to the even pixel.
int GridPixels(double millimetres);

// "<folder><audit>/<node>/<grid>", or "<folder><node>/<grid>" without the audit version.
QString GridFilePath(const QString& projectFolder, int nodeId, int auditVersion, bool versioned, int gridNumber);
// False with the library's last error text set when the file is missing, not a grid file or
// damaged.
bool LoadGridFile(HeadlessGrid& grid, int nodeId, int auditVersion, bool versioned, bool setCurrentCell,
                  const QString& projectFolder, int gridNumber);

}  // namespace qvjsjk
