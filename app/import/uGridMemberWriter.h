#pragma once
// The grid members of a written pricing project: each node's grid documents (JSON with GridId,
// FixedRows, FixedCols, InfoType, Level, Content and RowInfo) turned into grid files, with the
// built-in column, header and field templates of the bill grids.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include "app/import/uGCFXProject.h"

// A node as the writer needs it: the tree node and what only the writer reads.
struct TZxgcWriteNode {
  TZxgcNode Node;
  QString TaxMethod;
  int BillFileKind = 0;         // 1 cost-data package, 2 pricing project
  QByteArray ProjectGridText;   // the stored grid 1014 of a pricing-project bill
  QStringList GridDocuments;    // JSON texts, the first of a GridId counts
};

// The column and cell-position tables of one grid.
struct TGridTables {
  int ColumnCount = 1;
  QStringList Captions;
  QList<qint32> ColumnFields;  // -1: a column without data
  QList<qint32> CellFields;    // FieldBh of each cell position, -1 none
  QList<quint8> CellKinds;     // 0 quantity, 1 number, other text
  QList<qint32> CellColumns;   // column number of each position, -1 none (bill grids only)
  bool BillTemplate = false;   // 3003 and 3004: template columns, header and field map
};

TGridTables GridTablesOf(int grid, const TZxgcWriteNode& node);
// "audit\nodeId\grid", as members are named inside the archive.
QString GridMemberPath(int audit, int nodeId, int grid);
// The kind at the position of the FieldBh; 2 when the FieldBh or its kind is not in the tables.
int GridCellKind(const TGridTables& tables, int fieldBh);
// A summary row built on the pattern row's cells; row type 13 says "合计" in FieldBh 4.
nlohmann::ordered_json AddSummaryRow(int rowNo, int rowType, const nlohmann::ordered_json& pattern);
// The member's bytes; throws std::exception on a document it cannot write.
QByteArray BuildGridMember(int grid, const TZxgcWriteNode& node, const TGridTables& tables);
// Into folder/audit/nodeId/grid, made whole in memory first.
bool WriteGridMember(const QString& folder, int audit, int grid, const TZxgcWriteNode& node,
                     const TGridTables& tables);
// Every grid member of the node's kind; stops at the first failure, false for an unknown kind.
bool WriteNodeGridMembers(const QString& folder, const TZxgcWriteNode& node);
// The member ids of a node kind, in writing order; empty for an unknown kind.
QList<int> NodeGridIds(int types);
// Writes bytes to the path below the folder (backslashes as folder separators), folders made.
bool WriteMemberFile(const QString& folder, const QString& memberPath, const QByteArray& bytes);
