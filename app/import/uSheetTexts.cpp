/*
 * Turns a workbook file into a table the row imports can work on. ReadImportWorkbook opens the
 * file and turns reader faults into one error type with a text for the user; LoadMarkedSheet then
 * rebuilds the table from a sheet, cleaning each cell on the way. Field names and captions both
 * use 1-based column numbers, while the sheet's own rows and columns count from 0.
 */
#include "app/import/uSheetTexts.h"

#include "app/import/uImportSteps.h"
#include "app/tools/uLog.h"
#include "platform/db/MemTable.h"
#include "platform/xls/XlsError.h"

namespace {

// Both escapes begin with an underscore, so a text without one is returned unsearched.
QString RemoveAll(QString text, std::initializer_list<QLatin1String> escapes) {
  if (!text.contains(u'_')) return text;
  for (const QLatin1String escape : escapes)
    if (text.contains(escape, Qt::CaseInsensitive)) text.remove(escape, Qt::CaseInsensitive);
  return text;
}

// The user's words for a kind of workbook fault.
QString WorkbookFaultText(xls::XlsFault fault) {
  switch (fault) {
    case xls::XlsFault::Missing: return QStringLiteral("文件不存在");
    case xls::XlsFault::NotWorkbook: return QStringLiteral("文件不是Excel工作簿，或已损坏");
    case xls::XlsFault::Unsupported: return QStringLiteral("不支持此版本的Excel文件，请另存为Excel 97-2003工作簿后再导入");
    case xls::XlsFault::Protected: return QStringLiteral("工作簿设有密码，请取消密码后再导入");
    case xls::XlsFault::Damaged: return QStringLiteral("文件已损坏或不完整");
    case xls::XlsFault::TooLarge: return QStringLiteral("文件过大，超出可读取的范围");
    case xls::XlsFault::Other: break;
  }
  return QStringLiteral("文件无法读取");
}

}  // namespace

QString CleanCellText(const QString& text) { return RemoveAll(text, {QLatin1String("_x000D_")}); }

QString CleanSheetName(const QString& name) {
  return RemoveAll(name, {QLatin1String("_x000D_"), QLatin1String("_x000a_")});
}

QString SheetColumnCaption(int column) { return QStringLiteral("第%1列").arg(column); }

int SheetColumnOfCaption(const QString& caption) {
  if (!caption.startsWith(u'第') || !caption.endsWith(u'列')) return 0;
  bool ok = false;
  // "第12列" leaves "12" and gives 12; "第列" leaves nothing, the conversion fails and the result is
  // 0.
  const int column = caption.mid(1, caption.size() - 2).toInt(&ok);
  return ok && column > 0 ? column : 0;
}

// The text is held as UTF-8, which Message() relies on to turn it back.
TImportError::TImportError(const QString& message) : std::runtime_error(message.toStdString()) {}

xls::BookData ReadImportWorkbook(const QString& path, const xls::ReadLimits& limits) {
  try {
    return xls::ReadWorkbook(path, limits);
  } catch (const xls::XlsError& error) {
    // The reader's own words go to the log; the user reads what he can act on.
    WriteLog(QStringLiteral("ReadImportWorkbook"), error.Text());
    // Path and fault text go in through one arg call, so a "%2" within the path is not taken for a
    // placeholder.
    throw TImportError(QStringLiteral("读取Excel文件失败：%1\n%2").arg(path, WorkbookFaultText(error.Fault())));
  } catch (const std::bad_alloc&) {
    throw TImportError(QStringLiteral("读取Excel文件失败：%1\n文件过大，内存不足").arg(path));
  }
}

QString EmptySheetMessage(const QString& path, const QString& sheetName) {
  return QStringLiteral("Excel文件 %1 的工作表【%2】没有数据").arg(path, sheetName);
}

std::vector<int> LoadMarkedSheet(db::MemTable& table, const xls::SheetData& sheet, bool trimCells, TImportSteps* steps) {
  TImportStepsScope progress(steps, qMax(0, sheet.LastRow()), QStringLiteral("正在解析数据，请稍后...."));
  const db::ControlsDisabled off(table);
  table.Close();
  table.ClearFieldDefs();
  std::vector<int> columns;
  for (int c = sheet.FirstCol(); !sheet.IsEmpty() && c <= sheet.LastCol(); ++c) {
    // A sheet used from C to E has columns 2 to 4 here and yields 3, 4, 5 with Field3 to Field5.
    // An empty sheet adds none, and the table keeps just Field and Index.
    columns.push_back(c + 1);
    table.AddFieldDef(MarkedSheetField(c + 1), db::FieldType::Text, 100);
  }
  table.AddFieldDef(QStringLiteral("Field"), db::FieldType::Text, 10);
  table.AddFieldDef(QStringLiteral("Index"), db::FieldType::Integer);
  table.CreateDataSet();
  const int mark = table.FieldIndex(QStringLiteral("Field"));
  const int index = table.FieldIndex(QStringLiteral("Index"));
  const int firstCol = sheet.FirstCol();
  const std::vector<xls::ReadCell>& cells = sheet.Cells();
  // One cursor runs through the cells alongside the rows, which needs the cells sorted by row; a
  // row without cells still gets its record.
  size_t next = 0;
  for (int row = sheet.FirstRow(); !sheet.IsEmpty() && row <= sheet.LastRow(); ++row) {
    table.Append();
    for (; next < cells.size() && cells[next].Row() == row; ++next) {
      const QString text = CleanCellText(sheet.Text(cells[next]));
      // The sheet fields were defined first and in column order, so the offset from the first used
      // column is the field position: column 4 with first column 2 is field 2, Field5.
      table.Fields(cells[next].Col() - firstCol).SetAsString(trimCells ? text.trimmed() : text);
    }
    table.Fields(index).SetAsInteger(row);
    table.Fields(mark).SetAsString(QStringLiteral("0"));
    table.Post();
    progress.Step();
  }
  table.First();
  return columns;
}

QString MarkedSheetField(int column) { return QStringLiteral("Field%1").arg(column); }
