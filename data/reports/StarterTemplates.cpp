#include "data/reports/StarterTemplates.h"

#include "report/engine/ReportControl.h"
#include "report/formula/CellExpression.h"

#include <QRegularExpression>

namespace reportstarters {

namespace {

constexpr int kDataSourceIndex = 1;

QString Code(int kind, int column) {
  return QStringLiteral("%1%2%3")
      .arg(kind, 3, 10, QChar(u'0'))
      .arg(kDataSourceIndex, 3, 10, QChar(u'0'))
      .arg(column, 3, 10, QChar(u'0'));
}

// The cell value of a column: its caption shown, one reference to the data source's column.
QString ColumnValue(const StarterTemplate& t, int c) {
  const QString& caption = t.columns[c].caption;
  const int number = t.references.isEmpty() ? c : t.references[c];
  // A laid-out sheet numbers its own rows.
  const QString code = caption == u"序号" && !t.layout ? QStringLiteral("003#") + report::kNumberStart + QStringLiteral("1")
                                          : Code(t.referenceKind, number);
  return caption + report::kShownTextEnd + report::kKindReference + report::kKindEnd +
         report::MakeVariableReference(caption, code);
}

// A heading's text with its "{name}" parts as references to the system fields.
QString HeadingValue(const QString& heading) {
  static const QRegularExpression field(QStringLiteral("\\{([^}]+)\\}"));
  QString shown = heading, body;
  qsizetype at = 0;
  for (auto it = field.globalMatch(heading); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    body += heading.mid(at, m.capturedStart() - at) +
            report::MakeVariableReference(m.captured(1), QStringLiteral("002%1").arg(kDataSourceIndex, 3, 10, QChar(u'0')));
    at = m.capturedEnd();
  }
  body += heading.mid(at);
  shown.replace(QStringLiteral("{"), QStringLiteral("[")).replace(QStringLiteral("}"), QStringLiteral("]"));
  return shown + report::kShownTextEnd + report::kKindJoined + report::kKindEnd + body;
}

void PlaceCells(TReportLine* line, const QList<StarterColumn>& columns) {
  int left = line->FCells.first()->FCellLeft;
  for (int c = 0; c < columns.size() && c < line->FCells.size(); ++c) {
    line->FCells[c]->SetCellLeft(left);
    line->FCells[c]->SetCellWidth(columns[c].width);
    left += columns[c].width;
  }
}

void NoBorders(TReportCell* cell) {
  cell->FLeftLine = cell->FTopLine = cell->FRightLine = cell->FBottomLine = false;
}

}  // namespace

bool HasTotalLine(const StarterTemplate& t) {
  // The settlement's bill reports mark no row for a total but the resource summary's: a total line
  // there would print empty.
  if (t.kind == 9) return t.table.compare(QLatin1String("FinishWork_JSGLJHZ"), Qt::CaseInsensitive) == 0;
  // The settlement's fee details, the period's fee totals and a unit work's fee summary end in their
  // own total row; a single project's summary lists unit works, which are never top rows.
  if (t.kind == 8 || (t.kind == 6 && t.programIndex == 3)) return false;
  if (t.kind == 2 && (t.dataKey == u"进度支付_合同内单位工程费用汇总" || t.dataKey == u"进度支付_合同内单项工程费用汇总"))
    return false;
  return !t.layout;
}

void WriteStarterTemplate(const StarterTemplate& t, const QString& path) {
  TReportControl design;
  design.SetPageSize(210, 297, true);
  const int columns = int(t.columns.size());
  const bool heading = !t.heading.isEmpty();
  design.NewTable(heading ? 2 : 1, 1, t.layout ? 0 : 1, columns, 1, columns, 1, 1, 0, 0, HasTotalLine(t) ? 1 : 0, columns);
  design.FDataSource = t.dataKey + QChar(0x20AC) + QString::number(kDataSourceIndex);
  design.FReportStyle = t.kind;
  design.FProgramIndex = t.programIndex;
  int width = 0;
  for (const StarterColumn& c : t.columns) width += c.width;
  int pageHead = 0;
  for (TReportLine* line : design.FLineList) {
    if (line->FCells.size() == columns) PlaceCells(line, t.columns);
    switch (line->FLineStyle) {
      case lsPageHead: {
        TReportCell* cell = line->FCells[0];
        cell->SetCellWidth(width);
        NoBorders(cell);
        if (pageHead++ == 0) {
          cell->FLogFont.lfWeight = 700;
          cell->FFontSize = 16;
          cell->SetCellText(t.name);
          cell->FHorzAlign = 1;
        } else {
          cell->SetCellValue(HeadingValue(t.heading));
        }
        break;
      }
      case lsColHead:
        for (int c = 0; c < columns; ++c) {
          line->FCells[c]->SetCellText(t.columns[c].caption);
          line->FCells[c]->FHorzAlign = 1;
        }
        break;
      case lsDetail:
        for (int c = 0; c < columns; ++c) {
          line->FCells[c]->SetCellValue(ColumnValue(t, c));
          if (t.columns[c].figure) line->FCells[c]->FHorzAlign = 2;
        }
        break;
      case lsTotal:
        line->FCells[0]->SetCellText(QStringLiteral("合计"));
        for (int c = 0; c < columns; ++c)
          if (t.columns[c].figure) {
            // The bare tag: the Report library, which prints and exports, knows no other.
            line->FCells[c]->SetCellText(QStringLiteral("[统计]"));
            line->FCells[c]->FHorzAlign = 2;
          }
        break;
      case lsPageFood:
        line->FCells[0]->SetCellWidth(width);
        NoBorders(line->FCells[0]);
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
