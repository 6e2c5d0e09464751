#pragma once
// What the spreadsheet imports share about sheets: cleaning the texts the files carry, the captions
// of sheet columns, reading a workbook with a message a user can act on, and the file filter.
#include "platform/xls/Reader.h"

#include <QString>
#include <stdexcept>
#include <vector>

class TImportSteps;
namespace db {
class MemTable;
}

// The file chooser's filter of the spreadsheet imports.
inline const QString kExcelFileFilter = QStringLiteral("EXCEL文档(*.XLS *.XLSX *.xls *.xlsx)");

// A cell text without the "_x000D_" escapes that some writers leave (letter case ignored).
QString CleanCellText(const QString& text);
// A sheet name without "_x000D_" and "_x000a_" (letter case ignored).
QString CleanSheetName(const QString& name);
// "第n列": the caption of sheet column n (1 = column A).
QString SheetColumnCaption(int column);
// The column number of a caption "第n列", 0 for any other text.
int SheetColumnOfCaption(const QString& caption);

// What an import refuses, with the text to show (a workbook it cannot use names the file).
class TImportError : public std::runtime_error {
 public:
  explicit TImportError(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// Reads the workbook; a missing, damaged, protected or oversized file raises TImportError with
// "读取Excel文件失败：<path>" and, on a second line, the kind of fault in the user's words (the
// reader's own text is logged).
xls::BookData ReadImportWorkbook(const QString& path, const xls::ReadLimits& limits = xls::ReadLimits());
// The message for a sheet without any used cell.
QString EmptySheetMessage(const QString& path, const QString& sheetName);

// The sheet tables of the row imports: one text field "Field"+n per used sheet column n (1 = A),
// the mark field Field ("0" for every row loaded) and Index, the 0-based sheet row; one table row
// per sheet row from the first to the last used one. Returns the sheet columns loaded.
std::vector<int> LoadMarkedSheet(db::MemTable& table, const xls::SheetData& sheet, bool trimCells, TImportSteps* steps);
QString MarkedSheetField(int column);
