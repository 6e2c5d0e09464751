#include "app/import/uInfoGridLoaders.h"

#include "app/import/uCellTexts.h"
#include "app/import/uPricingTools.h"
#include "platform/rtl/Numbers.h"

namespace {

bool IsNotesKind(int kind) { return kind == 1 || kind == 16 || kind == 21; }

QString CellText(const gcfx::GridRow& row, int position) {
  return position < row.Cells.size() ? row.Cells[position].Text : QString();
}

double CellNumber(const gcfx::GridRow& row, int position) { return rtl::StrToFloatDef(CellText(row, position), 0); }

}  // namespace

const QStringList& InfoBaseColumns() {
  static const QStringList columns = {"IsDel",    "GUIDA", "GUIDB",    "GUIDC",    "GUIDD",  "GUIDE",  "GUIDF",
                                      "Parent",   "DataID", "Level",   "SonCount", "SonAll", "AutoID", "TouchID"};
  return columns;
}

void AppendInfoBaseValues(QVariantList& values, const TRowBaseInfo& row) {
  values << row.IsDel << row.GUIDA << row.GUIDB << row.BillKey << row.ContractKey << row.NodeGUID << row.GUIDF << row.Parent
         << row.DataID << row.Level << row.SonCount << row.SonAll << row.AutoID << row.TouchID;
}

TStagedRow InfoBaseRow(const QString& table, const TRowBaseInfo& row) {
  TStagedRow staged(table);
  staged.Columns = InfoBaseColumns();
  AppendInfoBaseValues(staged.Values, row);
  return staged;
}

QString TInfoGridInfo::InfoTable() const {
  if (GridKind() == 0 || GridKind() == 1) return QStringLiteral("CJZXMXX");
  if (GridKind() == 15 || GridKind() == 16) return QStringLiteral("CJZDXGCXX");
  return QStringLiteral("CJZDWGCXX");
}

TStagedRows TInfoGridInfo::InfoRows(const TRowBaseInfo& row, const QString& name, const QString& content,
                                    bool withInfoRow) const {
  TStagedRow info = InfoBaseRow(InfoTable(), row);
  info.Set(QStringLiteral("Name"), name).Set(QStringLiteral("Content"), content);
  if (!IsNotesKind(GridKind())) return {info, row.FileDataRow()};
  if (withInfoRow) return {info};
  return {row.FileDataRow()};
}

bool TInfoGridInfo::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  const bool notesKind = IsNotesKind(GridKind());
  QString notes;
  int n = 1;
  TRowBaseInfo row;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    row.Init(node_, context_);
    LoadGridRowInfo(gridRow, row);
    QString name;
    QString content;
    if (notesKind) {
      notes += CellText(gridRow, 0) + QLatin1Char('.');
      name = CellText(gridRow, 1);
      notes += name + QLatin1Char('\r');
      notes += RtfToPlainText(CellText(gridRow, 2)) + QLatin1Char('\r');
    } else {
      name = CellText(gridRow, 2);
      content = CellText(gridRow, 3);
    }
    // A row without a name is left out but still takes its number.
    if (!name.isEmpty()) {
      row.RowData = CellJson(gridRow, false);
      row.AutoID = n;
      row.DataID = AppendDataIDLevel(QString(), n - 1);
      StageRowStatement(n, InfoRows(row, name, content, false));
    }
    ++n;
  }
  if (notesKind) {
    row.Init(node_, context_);
    StageRowStatement(n + 1, InfoRows(row, QStringLiteral("编制说明"), notes, true));
  } else if (GridKind() == 20) {
    row.Init(node_, context_);
    StageRowStatement(n + 1, InfoRows(row, QStringLiteral("工程专业"), node_.Profession, true));
  }
  return true;
}

bool TProBJZB::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  int n = 1;
  TRowBaseInfo row;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    row.Init(node_, context_);
    LoadGridRowInfo(gridRow, row);
    if (gridRow.Cells.size() > 3 && gridRow.Cells[3].HasData()) gridTotal_ = CellNumber(gridRow, 3);
    const QString name = CellText(gridRow, 2);
    if (!name.isEmpty()) {
      row.RowData = CellJson(gridRow, false);
      row.AutoID = n;
      row.DataID = AppendDataIDLevel(QString(), n - 1);
      TStagedRow summary = InfoBaseRow(QStringLiteral("CJZBJZB"), row);
      summary.Set(QStringLiteral("XH"), CellText(gridRow, 1))
          .Set(QStringLiteral("Name"), name)
          .Set(QStringLiteral("Money"), CellNumber(gridRow, 3))
          .Set(QStringLiteral("GF"), CellNumber(gridRow, 4))
          .Set(QStringLiteral("AQWMSGF"), CellNumber(gridRow, 5))
          .Set(QStringLiteral("ZYGCZGJ"), CellNumber(gridRow, 17))
          .Set(QStringLiteral("ZLJE"), CellNumber(gridRow, 18))
          .Set(QStringLiteral("YZGCJL"), CellNumber(gridRow, 19))
          .Set(QStringLiteral("KJZCSF"), CellNumber(gridRow, 7))
          .Set(QStringLiteral("GCGM"), CellText(gridRow, 11))
          .Set(QStringLiteral("GMDW"), CellText(gridRow, 12))
          .Set(QStringLiteral("DWZJ"), CellText(gridRow, 13))
          .Set(QStringLiteral("ZGJ"), CellNumber(gridRow, 14))
          .Set(QStringLiteral("Remarks"), CellText(gridRow, 15));
      StageRowStatement(n, {summary, row.FileDataRow()});
    }
    ++n;
  }
  return true;
}
