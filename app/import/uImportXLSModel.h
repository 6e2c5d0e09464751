#pragma once
// The rows of one worksheet turned into rows of a caller's dataset: the target's user-visible
// fields offered for mapping, a sheet column chosen per field, rows that are not data marked or
// deleted, the mapped texts checked against the field types and stored in a result table with the
// target's own field layout. The dialog "XLS文件内容显示" is a view over it.
#include "platform/db/MemTable.h"
#include "platform/xls/Reader.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TImportSteps;

class TImportXLSModel {
 public:
  TImportXLSModel();

  // The field list: AutoID, Caption (" * " + label for key fields), Name, SSCol ("第n列" or
  // empty), Index (n), DataType ("ftString", "ftInteger", "ftBoolean", "ftFloat" or empty), Key,
  // Order (-1 for key fields).
  db::MemTable kmtField;
  // The sheet: "Field"+n per used sheet column n (1 = A), the mark Field ("0" valid, "1" marked
  // invalid, "B" an empty text, "C" no number), Index (the 0-based sheet row).
  db::MemTable kmtTabView;
  // The result: the target's fields (those of tag -1 left out), one row per sheet row.
  db::MemTable kmtXls;

  int ImportMode = 2;  // 1 edit mode (ImportExcelEdit), 2 import mode
  bool TrimCells = true;
  QString FileName;
  bool SaveFailed = false;
  TImportSteps* Steps = nullptr;
  xls::ReadLimits Limits;

  // Import mode: the fields of the key list (";"-separated, letter case ignored) become key rows.
  void SetTargetFields(const db::DataSet& target, const QString& keyList);
  // Edit mode: Code and Name are the key rows, every other offered field a plain row.
  void SetEditFields(const db::DataSet& target);

  // Reads the workbook (raising TImportError naming the file) and returns its sheet names,
  // cleaned of "_x000D_" and "_x000a_". The workbook is kept for the sheets loaded from it.
  QStringList LoadSheetNames(const QString& path);
  // Loads one sheet of the workbook read last and matches the key fields over its first five
  // rows. An empty sheet loads no rows and gives EmptySheetMessage; otherwise the result is empty.
  QString LoadSheet(int sheetIndex);
  int SheetCount() const { return book_ ? book_->SheetCount() : 0; }
  // The sheet columns loaded, ascending (1 = A).
  const std::vector<int>& SheetColumns() const { return columns_; }
  QStringList ColumnCaptions() const;

  // 100 when equal without regard to case; else 20 when the caption occurs in the text, plus, with
  // blanks and "*" removed, 80 div the caption's length for each caption character in the text.
  static double CaptionSimilarity(const QString& caption, const QString& text);
  // Key rows only, columns left to right over the first rows; the first best score wins and a
  // score above 90 ends the search of the field.
  void AutoMatchColumns(int rows);

  // The column choice of the current field row (a caption "第n列", or empty for none). In the import
  // mode the unit price and its four parts exclude each other after a question; false when the
  // user declined and nothing was taken.
  bool SetFieldColumn(const QString& caption);

  // Marks the sheet rows (0-based rows of kmtTabView) invalid ("1") or valid ("0").
  void MarkRows(const QList<int>& rows, bool invalid);
  // Deletes every sheet row whose mark is not "0".
  void DeleteMarkedRows();
  // Marks rows with an empty text cell "B" and rows with no number in a numeric column "C"; false,
  // after the warning, when a key field has no column.
  bool DetectInvalidRows();
  // The check on OK: key columns chosen, numbers where numbers are mapped; false after a warning.
  bool TextXlsGoal();
  // Fills the result table; false with the error text when a value does not fit its field.
  bool SaveXlsToKmt(QString& error);
  // The check and fill of OK: true when the dialog may close. A failed fill asks whether to leave.
  bool CloseQueryOK();

  // ImportExcel's part: the target is reopened, emptied and given one row per result row with new
  // keys.
  void ReplaceTargetRows(db::DataSet& target, const QString& guidB, const QString& guidC, const QString& htGuid) const;
  // ImportExcelEdit's part: every result row updates the first target row under the target's
  // filter with the same Code and Name; rows that match nothing are skipped.
  void UpdateTargetRows(db::DataSet& target) const;

 private:
  // Rows of kmtField: key rows must have a column; the first without one, or -1.
  int FirstKeyWithoutColumn() const;
  QString CellText(int sheetRow, int column) const;

  std::optional<xls::BookData> book_;
  std::vector<int> columns_;
};
