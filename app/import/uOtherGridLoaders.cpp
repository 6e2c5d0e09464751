#include "app/import/uOtherGridLoaders.h"

#include "app/import/uInfoGridLoaders.h"
#include "app/import/uPricingTools.h"
#include "platform/rtl/Numbers.h"

namespace {

double Number(const QString& text) { return rtl::StrToFloatDef(text, 0); }

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

// The common columns without GUIDB, which only the day-work table has.
TStagedRow RowWithoutGUIDB(const QString& table, const TRowBaseInfo& base) {
  TStagedRow row = InfoBaseRow(table, base);
  const qsizetype at = row.Columns.indexOf(QStringLiteral("GUIDB"));
  row.Columns.removeAt(at);
  row.Values.removeAt(at);
  return row;
}

bool IsHeading(int paragraphType) { return paragraphType == 5 || paragraphType == 6 || paragraphType == 8; }
bool IsItem(int paragraphType) { return paragraphType == 1 || paragraphType == 2; }

}  // namespace

int OtherItemCategory(const QString& name, bool& item) {
  if (name.compare(QStringLiteral("其他"), Qt::CaseInsensitive) == 0) return 1;
  if (name == QStringLiteral("暂列金额")) return 2;
  if (name.contains(QStringLiteral("专业工程暂估价"))) return 3;
  if (name == QStringLiteral("计日工")) return 4;
  if (name == QStringLiteral("人工")) {
    item = true;
    return 4;
  }
  if (name == QStringLiteral("总承包服务费")) return 5;
  return 0;
}

TStagedRows TQTXM::Rows() const {
  TStagedRows rows;
  if (Item) {
    switch (Category) {
      case 1: {
        TStagedRow row = RowWithoutGUIDB(QStringLiteral("CJZDWQTXM_QT"), Base);
        row.Set(QStringLiteral("PXH"), PXH).Set(QStringLiteral("Name"), Name).Set(QStringLiteral("Unit"), Unit)
            .Set(QStringLiteral("JSGS"), JSGS).Set(QStringLiteral("FL"), FL).Set(QStringLiteral("Money"), Money)
            .Set(QStringLiteral("FYLB"), FYLB).Set(QStringLiteral("Remarks"), Remarks);
        rows << row;
        break;
      }
      case 2: {
        TStagedRow row = RowWithoutGUIDB(QStringLiteral("CJZDWQTXM_ZLJE"), Base);
        row.Set(QStringLiteral("Name"), Name).Set(QStringLiteral("Unit"), Unit).Set(QStringLiteral("Money"), Money)
            .Set(QStringLiteral("Remarks"), Remarks);
        rows << row;
        break;
      }
      case 3: {
        TStagedRow row = RowWithoutGUIDB(QStringLiteral("CJZDWQTXM_GCZGJ"), Base);
        row.Set(QStringLiteral("ZBCode"), ZBCode).Set(QStringLiteral("Name"), Name).Set(QStringLiteral("GCNR"), GCNR)
            .Set(QStringLiteral("ZGMoney"), ZGMoney).Set(QStringLiteral("JSMoney"), JSMoney)
            .Set(QStringLiteral("Remarks"), Remarks);
        rows << row;
        break;
      }
      case 4: {
        TStagedRow row = InfoBaseRow(QStringLiteral("CJZDWQTXM_JRG"), Base);
        row.Set(QStringLiteral("PID"), PID).Set(QStringLiteral("ProID"), DayWorkProID).Set(QStringLiteral("ZBCode"), ZBCode)
            .Set(QStringLiteral("Name"), Name).Set(QStringLiteral("Unit"), Unit).Set(QStringLiteral("ZDSL"), ZDSL)
            .Set(QStringLiteral("ZHDJ"), ZHDJ).Set(QStringLiteral("ZDHJ"), ZDHJ).Set(QStringLiteral("QFJS"), QFJS)
            .Set(QStringLiteral("FL"), FL).Set(QStringLiteral("Remarks"), Remarks).Set(QStringLiteral("SJSL"), SJSL)
            .Set(QStringLiteral("SJHJ"), SJHJ);
        rows << row;
        break;
      }
      case 5: {
        TStagedRow row = RowWithoutGUIDB(QStringLiteral("CJZDWQTXM_ZCBFWF"), Base);
        row.Set(QStringLiteral("ZBCode"), ZBCode).Set(QStringLiteral("Name"), Name).Set(QStringLiteral("FL"), FL)
            .Set(QStringLiteral("Money"), Money).Set(QStringLiteral("Remarks"), Remarks).Set(QStringLiteral("JSJC"), JSJC)
            .Set(QStringLiteral("FWNR"), FWNR).Set(QStringLiteral("XMJZ"), XMJZ);
        rows << row;
        break;
      }
      default:
        break;
    }
  }
  rows << Base.FileDataRow();
  return rows;
}

void TQTXMClass::ReadCells(const gcfx::GridRow& gridRow, TQTXM& row) const {
  const QList<gcfx::GridCellDefinition>& definitions = Grid().CellDefinitions;
  const int type = row.Base.RowType;
  row.Heading = IsHeading(type);
  for (qsizetype position = 0; position < gridRow.Cells.size() && position < definitions.size(); ++position) {
    const gcfx::GridCell& cell = gridRow.Cells[position];
    const gcfx::GridCellDefinition& definition = definitions[position];
    if (!cell.HasData() || definition.Position < 0) continue;
    const QString& text = cell.Text;
    const int field = definition.FieldIndex;
    if (field == 4) {
      row.Name = text.trimmed();
      // A day-work item is of kind 1 whichever way it is priced.
      if (IsItem(type)) row.DayWorkProID = 1;
      if (row.Heading) {
        row.DayWorkProID = 0;
        row.Category = OtherItemCategory(row.Name, row.Item);
      }
    }
    if (!IsItem(type)) continue;
    row.Item = true;
    switch (field) {
      case 3:
        row.ZBCode = TrimRight(text);
        break;
      case 5:
        row.Unit = text.trimmed();
        break;
      case 8:
        row.ZHDJ = Number(text);
        break;
      case 17:
        row.Remarks = text;
        break;
      case 28:
        row.GCNR = text;
        row.FWNR = text;
        break;
      case 31:
        row.JSJC = text;
        break;
      case 2001:
        row.ZDSL = Number(text);
        break;
      case 2004:
        row.Money = Number(text);
        row.ZGMoney = row.Money;
        row.XMJZ = text;
        break;
      default:
        break;
    }
  }
}

bool TQTXMClass::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  TQTXM row;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    const int topCounter = row.Base.TopCounter;
    // Every value starts afresh, the day-work kind included.
    row = TQTXM();
    row.Base.TopCounter = topCounter;
    row.Base.Init(node_, context_);
    LoadGridRowInfo(gridRow, row.Base);
    ReadCells(gridRow, row);
    if (row.Name.isEmpty()) continue;
    const int type = row.Base.RowType;
    const int parentRow = row.Base.ParentRow;
    auto stored = records_.find(parentRow);
    if (stored != records_.end()) {
      if (stored->Category > 0) row.Category = stored->Category;
      row.PXH = MakeOutlineNumber(stored->PXH, stored->Base.SonCount);
    }
    switch (row.Category) {
      case 1:
        row.FYLB = QStringLiteral("1009");
        row.JSGS.clear();
        break;
      case 2:
        if (type == 2) row.Unit = QStringLiteral("项");
        break;
      case 4:
        row.FL = type == 2 ? Number(QString(row.Unit).remove(QLatin1Char('%'))) : 100;
        row.QFJS = 0;
        row.ZDHJ = row.Money;
        if (type != 1) row.ZBCode.clear();
        break;
      default:
        break;
    }
    row.Base.RowData = CellJson(gridRow, true);
    if (row.Base.ProID == -2) {
      if (stored != records_.end()) {
        stored->Money = row.Money;
        StageRowStatement(parentRow, stored->Rows());
      }
      continue;
    }
    TQTXM parent = stored != records_.end() ? stored.value() : TQTXM();
    int linkedRow = -1;
    if (!LinkRowToParent(parent.Base, row.Base, linkedRow)) continue;
    row.PID = linkedRow;
    // Only a stored parent is written again: an unknown parent row has no row of its own.
    if (parentRow > 1 && stored != records_.end()) {
      *stored = parent;
      StageRowStatement(parentRow, parent.Rows());
    }
    if (parent.Base.RowType == 8) row.Base.GUIDB.clear();
    records_[row.Base.RowNo] = row;
    StageRowStatement(row.Base.RowNo, row.Rows());
  }
  return true;
}

bool TQTXMClass::ReleaseColumns() {
  if (!keepRecords_) records_.clear();
  return TBaseGridInfo::ReleaseColumns();
}

TStagedRows TCBR_JGZS::Rows() const {
  TStagedRow row = InfoBaseRow(QStringLiteral("CJZDWJGZSCE"), Base);
  row.Set(QStringLiteral("CLMC"), CLMC).Set(QStringLiteral("GGXH"), GGXH).Set(QStringLiteral("Unit"), Unit)
      .Set(QStringLiteral("BZQZ"), BZQZ).Set(QStringLiteral("JBJGZS"), JBJGZS).Set(QStringLiteral("XHJGZS"), XHJGZS);
  return {row, Base.FileDataRow()};
}

bool TCBR_JGZSClass::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  int n = 1;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    TCBR_JGZS row;
    row.Base.Init(node_, context_);
    LoadGridRowInfo(gridRow, row.Base);
    for (qsizetype position = 0; position < gridRow.Cells.size(); ++position) {
      const gcfx::GridCell& cell = gridRow.Cells[position];
      if (!cell.HasData()) continue;
      switch (position) {
        case 0:
          row.CLMC = cell.Text.trimmed();
          SplitAtLastSpace(row.CLMC, row.GGXH);
          break;
        case 1:
          row.Unit = cell.Text;
          break;
        case 2:
          row.BZQZ = cell.Text;
          break;
        case 3:
          row.JBJGZS = rtl::StrToFloat(cell.Text);
          break;
        case 4:
          row.XHJGZS = rtl::StrToFloat(cell.Text);
          break;
        case 5:
          row.Sixth = cell.Text;
          break;
        default:
          break;
      }
    }
    if (!row.CLMC.isEmpty()) {
      row.Base.RowData = CellJson(gridRow, false);
      row.Base.AutoID = n;
      row.Base.DataID = AppendDataIDLevel(QString(), n - 1);
      records_[n] = row;
      StageRowStatement(n, row.Rows());
    }
    ++n;
  }
  return true;
}

bool TCBR_JGZSClass::ReleaseColumns() {
  if (!keepRecords_) records_.clear();
  return TBaseGridInfo::ReleaseColumns();
}
