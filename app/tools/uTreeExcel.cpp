#include "app/tools/uTreeExcel.h"

#include "app/tools/uDataSetFilter.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uGridExcel.h"
#include "app/tools/uLog.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uTextTools.h"
#include "app/tools/uTreeKey.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/rtl/Numbers.h"
#include "platform/widgets/ColumnSet.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"

#include <QFile>
#include <QScopeGuard>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

namespace {

bool IsNumber(const db::Field& field) {
  return field.DataType() == db::FieldType::Integer || field.DataType() == db::FieldType::Float;
}

bool IsCentred(const QString& field) {
  return field == QLatin1String("Unit") || field == QLatin1String("DW") || field == QLatin1String("TaiTypeLabel");
}

// The depth of the current row: its Level, else the depth its DataID tells.
class TRowLevel {
 public:
  explicit TRowLevel(const db::DataSet& dataSet)
      : level_(dataSet.FindField(QStringLiteral("Level"))), dataID_(dataSet.FindField(QStringLiteral("DataID"))) {}
  int operator()() const {
    if (level_ && !level_->IsNull()) return static_cast<int>(level_->AsInteger());
    return dataID_ ? DataIDLevel(dataID_->AsString()) : 0;
  }

 private:
  const db::Field* level_;
  const db::Field* dataID_;
};

// The columns of an export: every visible one (in a banded tree under a visible band), in display
// order; the tick column IsSel only when asked for.
std::vector<widgets::GridColumn*> ExportColumns(widgets::TreeList& tree, bool withIsSel, bool bandsCount) {
  std::vector<widgets::GridColumn*> columns;
  for (int c = 0; c < tree.ColumnCount(); ++c) {
    widgets::GridColumn* column = tree.Column(c);
    const bool shown = bandsCount ? tree.Columns().Shown(*column) : column->Visible();
    if (shown && (withIsSel || column->FieldName().compare(QLatin1String("IsSel"), Qt::CaseInsensitive) != 0))
      columns.push_back(column);
  }
  return columns;
}

// The number a text of FloatToStr (ASCII, nothing around) reads as. Any correctly rounded reading
// gives the same number, so this is what the cell writer's reading gives, without its locale work.
bool ReadFloatText(const QString& text, double& number) {
  char ascii[40];
  if (text.size() > qsizetype(sizeof ascii)) return false;
  for (qsizetype i = 0; i < text.size(); ++i) ascii[i] = char(text[i].unicode());
  const char* end = ascii + text.size();
  const std::from_chars_result read = std::from_chars(ascii, end, number);
  return read.ec == std::errc() && read.ptr == end;
}

// What the text rule reads a float back as. A value whose shortest exact text has at most the 15
// significant digits the text keeps comes back as itself (its text is that shortest text, as the
// 18 digits the text starts from round to it); any other is written and read back.
bool TextRuleNumber(double value, double& number) {
  char shortest[40];
  const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest, value);
  int digits = 0, zeros = 0;
  for (const char* p = shortest; p < written.ptr && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (*p == '0') {
      if (digits > 0) ++zeros;
      continue;
    }
    digits += zeros + 1;
    zeros = 0;
  }
  if (written.ec == std::errc() && digits <= 15) {
    number = value;
    return true;
  }
  return ReadFloatText(rtl::FloatToStr(value), number);
}

// A number cell by the text rule (the field's text, empty when it rounds to 0 at eight places, else
// read back as a number) without the text: what is read back is what the rule writes, and from
// 1E-8 on nothing rounds to 0. False, with nothing written, for the values left to the
// rule itself (texts, those near but not at 0).
bool WriteNumberCell(xls::Sheet& sheet, int column, int row, int format, const QVariant& value) {
  double number = 0;
  switch (value.isValid() ? value.typeId() : QMetaType::UnknownType) {
    case QMetaType::UnknownType: break;
    case QMetaType::Double:
      if (value.toDouble() != 0 &&
          (!TextRuleNumber(value.toDouble(), number) || !std::isfinite(number) || std::abs(number) < 1e-8))
        return false;
      break;
    case QMetaType::LongLong:
    case QMetaType::Int: number = static_cast<double>(value.toLongLong()); break;
    default: return false;
  }
  if (number == 0)
    WriteCellValue(sheet, column, row, format, 2, QString());
  else
    sheet.SetNumber(row, column, number, format);
  return true;
}

// What a sheet of a tree's rows is written with.
struct TTreeSheet {
  xls::Workbook& book;
  xls::Sheet& sheet;
  const std::vector<widgets::GridColumn*>& columns;
  TExcelCellFont font;
  bool borders;
};

// Row 0: the captions, each column as wide as its pixels times the factor; the row as high as the
// tree's band line (18 pixels when it has none).
void WriteCaptions(const TTreeSheet& out, widgets::TreeList& tree, double widthFactor) {
  const TExcelMetrics metrics = ExcelReferenceMetrics();
  const int bandHeight = tree.Columns().BandHeight() > 0 ? tree.Columns().BandHeight() : 18;
  out.sheet.SetRowHeight(0, ExcelRowHeight(bandHeight, metrics.charHeight));
  for (int c = 0; c < int(out.columns.size()); ++c) {
    const int width = out.columns[size_t(c)]->Width();
    SetColumnWidths(&out.book, &out.sheet, c, c, metrics.averageCharWidth,
                    widthFactor == 1 ? width : qRound(width * widthFactor));
    WriteCell(&out.book, &out.sheet, c, 0, rtl::clWhite, out.borders, out.borders, out.borders, out.borders, 1, 1,
              out.font, out.columns[size_t(c)]->Caption());
  }
}

// The dataset's rows from sheet row 1: numbers right-aligned and empty when they round to 0 at eight
// places, the centred columns centred, Name indented by the row's depth below the rows' base level.
// Rows with IsSel 0 are left out when asked; each row's height fitted to its cells when asked.
void WriteRows(const TTreeSheet& out, db::DataSet& dataSet, bool skipUnselected, bool fitHeights,
               const std::function<void()>& step) {
  const db::Field* isSel = skipUnselected ? dataSet.FindField(QStringLiteral("IsSel")) : nullptr;
  const TRowLevel rowLevel(dataSet);
  int baseLevel = INT_MAX;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) baseLevel = qMin(baseLevel, rowLevel());
  // Each column's field, kind and alignment, found once.
  struct TCell {
    const db::Field* field;
    bool number, name;
    int align;
  };
  std::vector<TCell> cells;
  for (const widgets::GridColumn* column : out.columns) {
    const QString name = column->FieldName();
    const db::Field* field = dataSet.FindField(name);
    const bool number = field && IsNumber(*field);
    cells.push_back({field, number, name == QLatin1String("Name"), number ? 2 : IsCentred(name) ? 1 : 0});
  }
  // The row cells' styles: left, centred, right, and the diagonal cell.
  int formats[3];
  for (int align = 0; align < 3; ++align)
    formats[align] = ExcelCellFormat(out.book, rtl::clWhite, out.borders, out.borders, out.borders, out.borders, 1, align,
                                     out.font, false);
  int diagonals[3] = {-1, -1, -1};
  int row = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    if (isSel && isSel->AsInteger() == 0) continue;
    ++row;
    for (int c = 0; c < int(cells.size()); ++c) {
      const TCell& cell = cells[size_t(c)];
      if (cell.number && !cell.name && WriteNumberCell(out.sheet, c, row, formats[cell.align], cell.field->Value()))
        continue;
      QString text = cell.field ? cell.field->AsString() : QString();
      const int align = cell.align;
      if (cell.number && StrRoundTo8Places(text) == 0) text.clear();
      if (cell.name) {
        QString indent;
        MakeIndent(rowLevel() - baseLevel, indent);
        text = indent + text;
      }
      int format = formats[align];
      if (text == QLatin1String("@/")) {
        if (diagonals[align] < 0)
          diagonals[align] = ExcelCellFormat(out.book, rtl::clWhite, out.borders, out.borders, out.borders, out.borders, 1,
                                             align, out.font, true);
        format = diagonals[align];
      }
      WriteCellValue(out.sheet, c, row, format, align, text);
    }
    if (fitHeights) out.sheet.FitRowHeight(row);
    if (step) step();
  }
}

void Write(const QString& filePath, db::DataSet& dataSet, widgets::TreeList& tree, bool borders,
           const TExportProgress* progress) {
  const std::vector<widgets::GridColumn*> columns = ExportColumns(tree, false, false);
  xls::Workbook book(filePath);
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.Clear();
  sheet.Rename(kGridExportSheetName);
  const TTreeSheet out{book, sheet, columns, {tree.font(), rtl::clBlack, 134}, borders};
  WriteCaptions(out, tree, 1);
  const int rowHeight = ExcelRowHeight(tree.RowHeight(), ExcelReferenceMetrics().charHeight);
  for (int r = 1; r <= dataSet.RecordCount(); ++r) sheet.SetRowHeight(r, rowHeight);
  WriteRows(out, dataSet, true, false, [progress] {
    if (progress && progress->step) progress->step();
  });
  book.Save();
}

}  // namespace

bool UniQuerySaveToExcel(db::DataSet& dataSet, widgets::TreeList& tree, const QString& filePath, bool borders,
                         QString& error, const TExportProgress* progress) {
  error.clear();
  if (progress && progress->start) progress->start(dataSet.RecordCount(), QStringLiteral("正在导出数据..."));
  const auto finished = qScopeGuard([progress] {
    if (progress && progress->finish) progress->finish();
  });
  const QString filter = dataSet.Filter();
  const bool filtered = dataSet.Filtered();
  const QString current =
      dataSet.IsEmpty() || !dataSet.FindField(QStringLiteral("GUIDA")) ? QString() : dataSet.FieldByName(QStringLiteral("GUIDA")).AsString();
  db::ControlsDisabled stopped(dataSet);
  bool written = false;
  try {
    if (dataSet.FindField(QStringLiteral("DataID")) && dataSet.FindField(QStringLiteral("Parent")))
      dataSet.SetIndexFieldNames(QStringLiteral("DataID;Parent"));
    // The workbook replaces the file whole once it is written, so the old one is kept until then;
    // a file that cannot be written to is the occupied case.
    QFile existing(filePath);
    if (existing.exists() && !existing.open(QIODevice::ReadWrite)) {
      ShowMessageBox(QStringLiteral("当前Excel文档已被占用，无法覆盖！请手动关闭后，再重试导出！"), 4);
    } else {
      Write(filePath, dataSet, tree, borders, progress);
      written = true;
    }
  } catch (const std::exception& e) {
    error = ErrorText(e);
    WriteLog(QStringLiteral("UniQuerySaveToExcel"), error);
  }
  dataSet.SetFilter(filter);
  dataSet.SetFiltered(filtered);
  if (!current.isEmpty()) LocateFieldText(dataSet, QStringLiteral("GUIDA"), current);
  return written;
}

bool WriteTreeSheet(xls::Workbook& book, db::DataSet& dataSet, widgets::TreeList& tree, bool borders,
                    const QString& sheetName) {
  db::ControlsDisabled stopped(dataSet);
  try {
    // A fresh workbook's default sheet is the first one written; every later sheet is added.
    xls::CellRange used;
    const bool fresh = book.SheetCount() == 1 && book.SheetAt(0).Name() == QLatin1String("Sheet1") &&
                       !book.SheetAt(0).UsedRange(&used);
    xls::Sheet& sheet = fresh ? book.SheetAt(0) : book.AddSheet(sheetName);
    if (fresh) {
      sheet.Clear();
      sheet.Rename(sheetName);
    }
    const std::vector<widgets::GridColumn*> columns = ExportColumns(tree, true, true);
    const TTreeSheet out{book, sheet, columns, {tree.font(), rtl::clBlack, 134}, borders};
    WriteCaptions(out, tree, 1.25);
    WriteRows(out, dataSet, false, true, {});
    return true;
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("WriteTreeSheet"), ErrorText(e));
    return false;
  }
}

QStringList TreeSheetFields(widgets::TreeList& tree) {
  QStringList fields{QStringLiteral("Level"), QStringLiteral("DataID")};
  for (const widgets::GridColumn* column : ExportColumns(tree, true, true)) fields << column->FieldName();
  return fields;
}
