/*
 * Holds a fixed table of ledger descriptions and turns one of them into a report template file.
 * The writer builds a blank design with as many columns as the ledger has, then walks its lines
 * and fills each by its style. The column list drives everything: captions fill the head,
 * positions become data references, widths place the cells, and the figure flag decides which
 * cells are summed. Cells must be filled before the design is saved, which is the last step.
 */
#include "data/reports/LedgerTemplates.h"

#include "report/engine/ReportControl.h"
#include "report/formula/CellExpression.h"

namespace reportstarters {

namespace {

constexpr int kLedgerStyle = 14;
constexpr int kDataSourceIndex = 1;

// The cell value of a column: its caption shown, one reference to the data source's column.
QString ColumnValue(const QString& caption, int column) {
  // The code is three groups of three digits: column 4 of data source 1 gives "000001004". The
  // number is the position in the column list, so reordering a ledger's columns changes what they
  // refer to. The "序号" column reads no data but still takes up a position, so the column after it
  // is 1 and not 0.
  const QString code = caption == u"序号"
                           ? QStringLiteral("003#") + report::kNumberStart + QStringLiteral("1")
                           : QStringLiteral("000%1%2").arg(kDataSourceIndex, 3, 10, QChar(u'0')).arg(column, 3, 10, QChar(u'0'));
  return caption + report::kShownTextEnd + report::kKindReference + report::kKindEnd +
         report::MakeVariableReference(caption, code);
}

void PlaceCells(TReportLine* line, const QList<LedgerColumn>& columns) {
  // Cells are laid edge to edge from where the first one stands: widths 40, 80 and 180 put the
  // third cell 120 to the right of the first.
  int left = line->FCells.first()->FCellLeft;
  for (int c = 0; c < columns.size() && c < line->FCells.size(); ++c) {
    line->FCells[c]->SetCellLeft(left);
    line->FCells[c]->SetCellWidth(columns[c].width);
    left += columns[c].width;
  }
}

}  // namespace

const QList<LedgerTemplate>& LedgerTemplates() {
  static const QList<LedgerTemplate> ledgers{
      {QStringLiteral("合同台账"), QStringLiteral("合同台账"), QStringLiteral("综合_合同台账"),
       {{QStringLiteral("序号"), 40, false}, {QStringLiteral("合同编号"), 80, false}, {QStringLiteral("合同名称"), 180, false},
        {QStringLiteral("台账类型"), 60, false}, {QStringLiteral("合同金额"), 80, true}, {QStringLiteral("合同内金额"), 80, true},
        {QStringLiteral("合同外金额"), 80, true}, {QStringLiteral("台账金额"), 80, true}, {QStringLiteral("审核状态"), 60, false},
        {QStringLiteral("报送状态"), 60, false}, {QStringLiteral("清单"), 60, false}, {QStringLiteral("备注"), 100, false}}},
      {QStringLiteral("金额类台账"), QStringLiteral("金额类台账"), QStringLiteral("综合_金额台账"),
       {{QStringLiteral("编号"), 90, false}, {QStringLiteral("名称"), 220, false}, {QStringLiteral("台账类型"), 80, false},
        {QStringLiteral("台账金额"), 100, true}, {QStringLiteral("合同金额"), 100, true}, {QStringLiteral("审核状态"), 80, false},
        {QStringLiteral("报送状态"), 80, false}, {QStringLiteral("备注"), 150, false}}},
      {QStringLiteral("函件类台账"), QStringLiteral("函件类台账"), QStringLiteral("综合_函件台账"),
       {{QStringLiteral("编号"), 100, false}, {QStringLiteral("名称"), 260, false}, {QStringLiteral("台账类型"), 90, false},
        {QStringLiteral("类别"), 100, false}, {QStringLiteral("审核状态"), 90, false}, {QStringLiteral("报送状态"), 90, false},
        {QStringLiteral("备注"), 170, false}}},
  };
  return ledgers;
}

void WriteLedgerTemplate(const LedgerTemplate& ledger, const QString& path) {
  TReportControl design;
  design.SetPageSize(210, 297, true);
  const int columns = int(ledger.columns.size());
  design.NewTable(1, 1, 1, columns, 1, columns, 1, 1, 0, 0, 1, columns);
  // The key and the source number are joined by a euro sign, as in "综合_合同台账€1". The number must be
  // the one that ColumnValue writes into its references.
  design.FDataSource = ledger.dataKey + QChar(0x20AC) + QString::number(kDataSourceIndex);
  design.FReportStyle = kLedgerStyle;
  design.FProgramIndex = 0;
  for (TReportLine* line : design.FLineList) {
    // Only a line with one cell per column can take the column widths; a line with another cell
    // count keeps the placing NewTable gave it.
    if (line->FCells.size() == columns) PlaceCells(line, ledger.columns);
    switch (line->FLineStyle) {
      case lsPageHead:
        line->FCells[0]->SetCellText(ledger.title);
        line->FCells[0]->FHorzAlign = 1;
        break;
      case lsColHead:
        for (int c = 0; c < columns; ++c) {
          line->FCells[c]->SetCellText(ledger.columns[c].caption);
          line->FCells[c]->FHorzAlign = 1;
        }
        break;
      case lsDetail:
        for (int c = 0; c < columns; ++c) {
          line->FCells[c]->SetCellValue(ColumnValue(ledger.columns[c].caption, c));
          if (ledger.columns[c].figure) line->FCells[c]->FHorzAlign = 2;
        }
        break;
      case lsTotal:
        line->FCells[0]->SetCellText(QStringLiteral("合计"));
        // A ledger without figures, such as 函件类台账, gets only the label in its total line. The
        // label is written first, so a figure in column 0 would replace it.
        for (int c = 0; c < columns; ++c)
          if (ledger.columns[c].figure) {
            line->FCells[c]->SetCellText(QStringLiteral("[统计]:2"));
            line->FCells[c]->FHorzAlign = 2;
          }
        break;
      case lsPageFood:
        line->FCells[0]->SetCellValue(QStringLiteral("第&[页码]页 共&[总页数]页"));
        line->FCells[0]->FHorzAlign = 1;
        break;
      default: break;
    }
  }
  design.UpdateLines();
  design.SaveToFile(path, false);
}

}  // namespace reportstarters
