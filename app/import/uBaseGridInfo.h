#pragma once
// The base of the grid loaders: reads one grid member of a node, keeps its head, stages the
// member's GCFX_ProjectFile row and gives the loaders the row header, cell JSON, tree keys and
// the queue of their rows.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include "app/import/uRowBaseInfo.h"
#include "app/import/uStagedRows.h"
#include "platform/gcfx/GridFile.h"

class TClassModCount;

class TBaseGridInfo {
 public:
  TBaseGridInfo(int gridKind, TZxgcNode& node, TImportContext& context);
  virtual ~TBaseGridInfo();
  TBaseGridInfo(const TBaseGridInfo&) = delete;
  TBaseGridInfo& operator=(const TBaseGridInfo&) = delete;

  // Reads the head and stages the member's row; the loaders read their rows after it. False when
  // the member is missing or its head cannot be read.
  virtual bool LoadGrid();
  // Drops the columns and cell definitions; the loaders drop their rows unless told to keep them
  // (the bill-type loaders keep a row's record until its rows are taken).
  virtual bool ReleaseColumns();
  void SetKeepRecords(bool keep) { keepRecords_ = keep; }

  bool Loaded() const { return loaded_; }
  int GridKind() const { return gridKind_; }
  const QString& FilePath() const { return filePath_; }
  const gcfx::GridFile& Grid() const { return grid_; }
  // The text of the error that ended the row section early; empty when it was read whole.
  const QString& RowsError() const { return rowsError_; }

  // The rows of a key keep the place of its first staging and take the last rows given.
  bool StageRowStatement(int key, const TStagedRows& rows);
  bool StageHeadStatement(const TStagedRows& rows);
  const TRowQueue& RowStatements() const { return rowStatements_; }
  // The rows of a staged key, for writing. The bill-type loaders build them here from the record's
  // last state and then drop the record, unless told to keep it.
  virtual TStagedRows TakeRows(int key) { return rowStatements_.RowsOf(key); }
  const TRowQueue& HeadStatements() const { return headStatements_; }

  // The row header into the record: numbers, structure, paragraph type and its row kind.
  void LoadGridRowInfo(const gcfx::GridRow& gridRow, TRowBaseInfo& row) const;
  // The row's cells as JSON by position, or by the field of the cell definition at the position.
  QString CellJson(const gcfx::GridRow& gridRow, bool byField) const;
  // "field=text" for each cell whose position the grid kind's column table names.
  QStringList LoadGridRowValues(const gcfx::GridRow& gridRow) const;
  // Keys of the row under its parent (parent row above 1) or at the top; parentRow receives the
  // parent's row number.
  bool LinkRowToParent(TRowBaseInfo& parent, TRowBaseInfo& row, int& parentRow) const;
  // Keys of a row moved under a bill item as one of its quota lines (ProID 2), numbered autoId and
  // placed after the item's other children.
  void PlaceUnderItem(TRowBaseInfo& row, TRowBaseInfo& item, int autoId) const;
  static void CountRowKind(const TRowBaseInfo& row, TClassModCount* counter);

 protected:
  TZxgcNode& node_;
  TImportContext& context_;
  bool keepRecords_ = false;

 private:
  int gridKind_;
  QString member_;
  QString filePath_;
  QByteArray bytes_;
  bool loaded_ = false;
  gcfx::GridFile grid_;
  QString rowsError_;
  TRowQueue rowStatements_;
  TRowQueue headStatements_;
  int headCounter_ = 0;
};

// The text as a JSON string, escaped as the JSON library writes it.
QString JsonQuoted(const QString& text);
// Adds {"Text","Notes"} under the name; a cell without data gives two empty texts.
void AddCellJson(nlohmann::ordered_json& object, const QString& name, const gcfx::GridCell& cell);
