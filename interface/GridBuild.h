#pragma once
// Shaping headless grids and reading their cells: grids built from field definitions or as empty
// bill grids, rows reset, inserted and deleted with their row objects kept in step, cells by
// position or by field and group, paragraph codes and the size of a row's subtree.
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include "interface/GridModel.h"

namespace qvjsjk {

// Raised by inserting and deleting rows; the text is the one shown.
class GridRowError : public std::runtime_error {
 public:
  explicit GridRowError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  QString Text() const { return text_; }

 private:
  QString text_;
};

void BuildGridFromDefinitions(HeadlessGrid& grid, const QStringList& fieldNames, int gridNumber, int nodeId,
                              int auditVersion, TGridType kind, const QString& formName,
                              const std::vector<int>& columnMap, const std::vector<TJjbDataType>& fieldStyles);
// Grid 3003 to 3006 with the one-header-row columns, the rows asked for and a total row.
void BuildEmptyBillGrid(HeadlessGrid& grid, const QString& formName, int gridNumber, int rowCount, int nodeId,
                        int auditVersion);
void ResetRows(HeadlessGrid& grid, int first, int last);
// rowKind: 0 base, 1 tree, 2 bill rows.
void InsertGridRows(HeadlessGrid& grid, int rowKind, int position, bool hide, int count);
void DeleteGridRows(HeadlessGrid& grid, int position, int count);

bool RowIsEmpty(const HeadlessGrid& grid, int row);
// The row object with its kind: 2 bill, 1 tree, 0 base; null (kind -1) without one.
TBaseRowStruc* RowStrucOf(const HeadlessGrid& grid, int row, int& kind);
TJjbTextRec* CellOf(const HeadlessGrid& grid, int row, int fieldIndex, int groupIndex);
QString CellText(const HeadlessGrid& grid, int row, int fieldIndex, int groupIndex);
// The same text without a copy; an empty text when there is no such cell.
const QString& CellTextRef(const HeadlessGrid& grid, int row, int fieldIndex, int groupIndex);
QString CellTextAt(int row, int position, const HeadlessGrid& grid);
bool SetCellTextAt(HeadlessGrid& grid, int position, int row, const QString& text);
bool SetCellText(HeadlessGrid& grid, int row, int fieldIndex, int groupIndex, const QString& text);

int CountRowsBelow(const TTreeRowStruc& row, bool countSelf, bool countSubtotal, bool countLines);
QString ParagraphCode(const HeadlessGrid& grid, int row);

}  // namespace qvjsjk
