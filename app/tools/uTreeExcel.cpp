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
#include "platform/widgets/ColumnSet.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/TreeList.h"
#include "platform/xls/Workbook.h"

#include <QFile>
#include <QScopeGuard>
#include <climits>
#include <vector>

namespace {

bool IsNumber(const db::Field& field) {
  return field.DataType() == db::FieldType::Integer || field.DataType() == db::FieldType::Float;
}

bool IsCentred(const QString& field) {
  return field == QLatin1String("Unit") || field == QLatin1String("DW") || field == QLatin1String("TaiTypeLabel");
}

int RowLevel(const db::DataSet& dataSet) {
  if (const db::Field* level = dataSet.FindField(QStringLiteral("Level")); level && !level->IsNull())
    return static_cast<int>(level->AsInteger());
  if (const db::Field* dataID = dataSet.FindField(QStringLiteral("DataID"))) return DataIDLevel(dataID->AsString());
  return 0;
}

void Write(const QString& filePath, db::DataSet& dataSet, widgets::TreeList& tree, bool borders,
           const TExportProgress* progress) {
  std::vector<widgets::GridColumn*> columns;
  for (int c = 0; c < tree.ColumnCount(); ++c) {
    widgets::GridColumn* column = tree.Column(c);
    if (column->Visible() && column->FieldName().compare(QLatin1String("IsSel"), Qt::CaseInsensitive) != 0)
      columns.push_back(column);
  }
  xls::Workbook book(filePath);
  xls::Sheet& sheet = book.SheetAt(0);
  sheet.Clear();
  sheet.Rename(kGridExportSheetName);
  const TExcelCellFont font{tree.font(), rtl::clBlack, 134};
  const TExcelMetrics metrics = ExcelReferenceMetrics();
  const int averageWidth = metrics.averageCharWidth;
  // A tree without a band line would give the caption row no height at all.
  const int bandHeight = tree.Columns().BandHeight() > 0 ? tree.Columns().BandHeight() : 18;
  sheet.SetRowHeight(0, ExcelRowHeight(bandHeight, metrics.charHeight));
  const int rowHeight = ExcelRowHeight(tree.RowHeight(), metrics.charHeight);
  for (int r = 1; r <= dataSet.RecordCount(); ++r) sheet.SetRowHeight(r, rowHeight);
  for (int c = 0; c < int(columns.size()); ++c) {
    SetColumnWidths(&book, &sheet, c, c, averageWidth, columns[size_t(c)]->Width());
    WriteCell(&book, &sheet, c, 0, rtl::clWhite, borders, borders, borders, borders, 1, 1, font,
              columns[size_t(c)]->Caption());
  }
  const db::Field* isSel = dataSet.FindField(QStringLiteral("IsSel"));
  int baseLevel = INT_MAX;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) baseLevel = qMin(baseLevel, RowLevel(dataSet));
  int row = 0;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
    if (isSel && isSel->AsInteger() == 0) continue;
    ++row;
    for (int c = 0; c < int(columns.size()); ++c) {
      const QString name = columns[size_t(c)]->FieldName();
      const db::Field* field = dataSet.FindField(name);
      QString text = field ? field->AsString() : QString();
      int align = 0;
      if (field && IsNumber(*field)) {
        align = 2;
        if (StrRoundTo8Places(text) == 0) text.clear();
      } else if (IsCentred(name)) {
        align = 1;
      }
      if (name == QLatin1String("Name")) {
        QString indent;
        MakeIndent(RowLevel(dataSet) - baseLevel, indent);
        text = indent + text;
      }
      WriteCell(&book, &sheet, c, row, rtl::clWhite, borders, borders, borders, borders, 1, align, font, text);
    }
    if (progress && progress->step) progress->step();
  }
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
