/*
 * Loads two kinds of grid from a pricing project into staged rows. TProJSCX makes a parameter row
 * for each named grid row, with the programs packed into one of its cells as detail rows.
 * TDW_GCZJHZ builds a fee record per row, links it to its parent and keeps it in records_, because
 * a later child can change the parent and its fee code depends on the topmost ancestor's name.
 * Both run the base LoadGrid first and stage each row under its row number, so staging a number
 * again replaces what was queued for it.
 */
#include "app/import/uSummaryGridLoaders.h"

#include "app/import/uCellTexts.h"
#include "app/import/uFeeCodes.h"
#include "app/import/uInfoGridLoaders.h"
#include "app/import/uPricingTools.h"
#include "app/tools/uGuid.h"
#include "platform/rtl/Numbers.h"

namespace {

// Rows may hold fewer cells than the grid has columns; a missing cell reads as empty.
QString CellText(const gcfx::GridRow& row, int position) {
  return position < row.Cells.size() ? row.Cells[position].Text : QString();
}

bool IsNumber(const QString& text) {
  double value = 0;
  return rtl::TryStrToFloat(text, value);
}

// A rate text: every "%" removed, 0 when the rest is no number.
double RateNumber(const QString& text) { return rtl::StrToFloatDef(QString(text).remove(QLatin1Char('%')), 0); }

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

}  // namespace

QString StripOutlineNumber(const QString& text, bool hasParent) {
  const QString trimmed = text.trimmed();
  // A top-level row loses one leading digit: "1 Labour" becomes "Labour". Text without a digit in
  // front comes back as it was, spaces included.
  if (!hasParent) return !trimmed.isEmpty() && IsNumber(trimmed.left(1)) ? trimmed.mid(1).trimmed() : text;
  // Under a parent the prefix grows for as long as it reads as a number, so "12 Labour" becomes
  // "Labour". With "Labour" the prefix stays "L", which is no number, and the text is returned
  // unchanged.
  qsizetype length = 2;
  while (length <= text.size() && IsNumber(text.left(length))) ++length;
  const QString prefix = text.left(length - 1);
  return IsNumber(prefix) ? text.mid(prefix.size()).trimmed() : text;
}

bool TProJSCX::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  int n = 1;
  TRowBaseInfo row;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    row.Init(node_, context_);
    LoadGridRowInfo(gridRow, row);
    const QString name = CellText(gridRow, 1);
    QMap<int, QStringList> programs;
    ParsePipeRecords(CellText(gridRow, 3), programs);
    if (!name.isEmpty()) {
      row.RowData = CellJson(gridRow, false);
      // n also counts rows without a name, so a row keeps its grid position: the third row gets
      // AutoID 3 even when the second was skipped.
      row.AutoID = n;
      row.DataID = AppendDataIDLevel(QString(), n - 1);
      TStagedRow parameter = InfoBaseRow(QStringLiteral("CJZJSCX"), row);
      parameter.Set(QStringLiteral("Name"), name).Set(QStringLiteral("Remarks"), QString());
      // FileDataRow copies the values as they stand, so RowData has to be filled before this.
      TStagedRows rows{parameter, row.FileDataRow()};
      // The programs point to the parameter through its GUIDA and are staged under the same
      // number, so they are replaced together with it.
      rows << LoadPrograms(row.GUIDA, programs);
      StageRowStatement(n, rows);
    }
    ++n;
  }
  return true;
}

TStagedRows TProJSCX::LoadPrograms(const QString& parentGUID, const QMap<int, QStringList>& programs) {
  TStagedRows rows;
  TRowBaseInfo detail;
  for (auto it = programs.constBegin(); it != programs.constEnd(); ++it) {
    const QStringList& fields = it.value();
    // A record whose first field is blank is dropped; its number is not given to the next one.
    if (fields.isEmpty() || fields.first().trimmed().isEmpty()) continue;
    // Init resets the whole record, so the number and the parent key are set after it.
    detail.Init(node_, context_);
    detail.AutoID = it.key();
    detail.DataID = AppendDataIDLevel(QString(), it.key());
    detail.GUIDB = parentGUID;
    TStagedRow program = InfoBaseRow(QStringLiteral("CJZJSCXMX"), detail);
    QString key;
    NewGUIDString(key);
    // Set overwrites a GUIDA the base row may already carry, where Add would name the column
    // twice. Fields missing at the end of a record read as empty, and a missing rate becomes 0.
    program.Set(QStringLiteral("GUIDA"), key)
        .Set(QStringLiteral("HDH"), fields.value(0))
        .Set(QStringLiteral("XMMC"), fields.value(1))
        .Set(QStringLiteral("JSGSA"), ParseFeeFormula(fields.value(2)))
        .Set(QStringLiteral("JSGSB"), fields.value(2))
        .Set(QStringLiteral("JSGSC"), fields.value(2))
        .Set(QStringLiteral("FL"), RateNumber(fields.value(3)))
        .Set(QStringLiteral("FYLB"), QString())
        .Set(QStringLiteral("JSCXID"), -1)
        .Set(QStringLiteral("Remarks"), QString());
    rows << program;
  }
  return rows;
}

TStagedRows TDWZJHZ::Rows() const {
  // Both fee tables take the same values and differ just in the column that holds the name.
  const auto feeRow = [this](const QString& table, const QString& nameColumn) {
    TStagedRow row = InfoBaseRow(table, Base);
    row.Set(QStringLiteral("HDH"), HDH)
        .Set(nameColumn, ItemName)
        .Set(QStringLiteral("JSGSA"), JSGSA)
        .Set(QStringLiteral("JSGSB"), JSGSB)
        .Set(QStringLiteral("JSGSC"), JSGSC)
        .Set(QStringLiteral("FL"), FL)
        .Set(QStringLiteral("Money"), Money)
        .Set(QStringLiteral("FYLB"), FYLB)
        .Set(QStringLiteral("Remarks"), Remarks);
    return row;
  };
  TStagedRows rows;
  const QString code = HDH.trimmed();
  // The code picks the tables: "D1" goes to CJZDWGFSJQD, "A1" to CJZDWGCZJHZ, and a lone "D" to
  // both. With an empty code just the GCFX_FileData copy is written.
  const bool feeCode = !code.isEmpty() && (code[0].toUpper() == QLatin1Char('D') || code[0].toUpper() == QLatin1Char('G'));
  if (feeCode) rows << feeRow(QStringLiteral("CJZDWGFSJQD"), QStringLiteral("Name"));
  if (code.size() == 1 || (code.size() > 1 && !feeCode)) rows << feeRow(QStringLiteral("CJZDWGCZJHZ"), QStringLiteral("XMMC"));
  rows << Base.FileDataRow();
  return rows;
}

// Climbs from the given row through the parent links and returns the last name found: with 5 under
// 3 under 1, starting at 5 gives the name of row 1. The climb ends where a parent was not
// recorded, and an unknown start gives an empty name.
QString TDW_GCZJHZ::TopAncestorName(int parentRow) const {
  QString name;
  QSet<int> seen;
  // A file may link rows in a circle; each row is visited once.
  for (auto it = records_.constFind(parentRow); it != records_.constEnd() && !seen.contains(it.key());
       it = records_.constFind(it->Base.ParentRow)) {
    seen.insert(it.key());
    name = it->ItemName;
  }
  return name;
}

bool TDW_GCZJHZ::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  TDWZJHZ record;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    // Assigning a fresh record would also clear the counter that Init preserves, so it is carried
    // across by hand.
    const int topCounter = record.Base.TopCounter;
    record = TDWZJHZ();
    record.Base.TopCounter = topCounter;
    record.Base.Init(node_, context_);
    LoadGridRowInfo(gridRow, record.Base);
    const QString text = CellText(gridRow, 1);
    record.HDH = TrimRight(CellText(gridRow, 0));
    record.ItemName = StripOutlineNumber(text, gridRow.ParentRow >= 0);
    record.JSGSA = ParseFeeFormula(CellText(gridRow, 2));
    // Derived from JSGSA, so it has to follow it.
    record.JSGSB = ConvertFeeFormula(record.JSGSA, 2, 1);
    record.FL = RateNumber(CellText(gridRow, 3));
    record.Money = rtl::StrToFloatDef(CellText(gridRow, 4), 0);
    record.JSGSC = CellText(gridRow, 5);
    record.FeeCodeHint = CellText(gridRow, 6);
    // A row left without a name is not recorded either, so its children find no parent in
    // records_.
    if (record.ItemName.isEmpty()) continue;
    record.Base.RowData = CellJson(gridRow, false);
    const int parentRow = record.Base.ParentRow;
    // This is a copy, or a blank record when the parent is unknown. What linking changes in it
    // counts only once it is put back and its rows are staged again.
    TDWZJHZ parent = records_.value(parentRow);
    int linkedRow = -1;
    if (LinkRowToParent(parent.Base, record.Base, linkedRow) && parentRow > 1 && records_.contains(parentRow)) {
      records_[parentRow] = parent;
      StageRowStatement(parentRow, parent.Rows());
    }
    // The code needs the cleaned name and the converted formula, and must be set before the record
    // is stored: a child may later restage this row from records_, and would otherwise write it
    // without its code.
    record.FYLB = FeeItemToStandardCode(1, record.ItemName, record.JSGSB, GridKind(), TopAncestorName(parentRow),
                                        record.FeeCodeHint);
    records_[record.Base.RowNo] = record;
    StageRowStatement(record.Base.RowNo, record.Rows());
  }
  return true;
}
