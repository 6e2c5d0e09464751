#include "app/import/uMeasureGridLoader.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "app/import/uCellTexts.h"
#include "app/import/uFeeCodes.h"
#include "app/import/uPricingTools.h"
#include "app/tools/uArithmeticText.h"
#include "app/tools/uGuid.h"
#include "app/tools/uModCountTools.h"
#include "platform/rtl/Numbers.h"

namespace {

using ColumnType = TBillColumnType;

// Columns of both tables and of each one alone.
#define QV_MEASURE_SHARED_COLUMNS                                                                                        \
  {"CSType", ColumnType::Integer}, {"Code", ColumnType::Text}, {"Name", ColumnType::Text}, {"Unit", ColumnType::Text}, \
      {"SM", ColumnType::Text}, {"GCL", ColumnType::Number}, {"ZHDJ", ColumnType::Number},                             \
      {"ZHHJ", ColumnType::Number}, {"DEKCode", ColumnType::Text}, {"QDLB", ColumnType::Text},                         \
      {"CLBJJ", ColumnType::Integer}, {"Remarks", ColumnType::Text}, {"DERGF", ColumnType::Number},                    \
      {"BaseDERGF", ColumnType::Number}, {"DERGFHJ", ColumnType::Number}, {"BaseDERGFHJ", ColumnType::Number},         \
      {"DECLF", ColumnType::Number}, {"DECLFHJ", ColumnType::Number}, {"DEJXF", ColumnType::Number},                   \
      {"DEJXFHJ", ColumnType::Number}, {"RGF", ColumnType::Number}, {"RGFHJ", ColumnType::Number},                     \
      {"CLF", ColumnType::Number}, {"CLFHJ", ColumnType::Number}, {"JXF", ColumnType::Number},                         \
      {"JXFHJ", ColumnType::Number}, {"ZHFDJ", ColumnType::Number}, {"ZHFHJ", ColumnType::Number},                     \
      {"ZGDJ", ColumnType::Number}, {"ZGHJ", ColumnType::Number}, {"FYLB", ColumnType::Text},                          \
      {"AFLJQ", ColumnType::Integer}, {"XMTZ", ColumnType::Text}, {"GZNR", ColumnType::Text},                          \
      {"CLJSBZGJHJ", ColumnType::Number}, {"RGFTZHJ", ColumnType::Number}, {"RGFTZDJ", ColumnType::Number},            \
      {"QDID", ColumnType::Integer}, {"SLJSFS", ColumnType::Number}, {"RGFTZFL", ColumnType::Number},                  \
      {"DJGCWJID", ColumnType::Integer}, {"DJGCWJ", ColumnType::Text}, {"ZZJB", ColumnType::Number},                   \
      {"ZYQD", ColumnType::Integer}, {"GGXH", ColumnType::Text}, {"ZJFHJ", ColumnType::Number}

const TBillColumn kTotalPriceColumns[] = {
    QV_MEASURE_SHARED_COLUMNS,
    {"AQWMSGF", ColumnType::Number},
    {"QFJSBDS", ColumnType::Text},
    {"QFJSBDS_ZhongWen", ColumnType::Text},
    {"QFJSSM", ColumnType::Text},
    {"QFJSMoney", ColumnType::Number},
    {"FL", ColumnType::Number},
    {"TZFL", ColumnType::Number},
    {"CLTZDJ", ColumnType::Number},
    {"TZHMoney", ColumnType::Number},
};

const TBillColumn kUnitPriceColumns[] = {
    QV_MEASURE_SHARED_COLUMNS,     {"XHL", ColumnType::Number}, {"GCLJSS", ColumnType::Text}, {"DEZYLB", ColumnType::Text},
    {"JSLB", ColumnType::Text},    {"DEDJ", ColumnType::Number}, {"CLDJ", ColumnType::Number}, {"CD", ColumnType::Text},
    {"PZ", ColumnType::Text},      {"CJ", ColumnType::Text},     {"ZLDC", ColumnType::Text},   {"JGLY", ColumnType::Text},
    {"CLZBFL", ColumnType::Text},
};

#undef QV_MEASURE_SHARED_COLUMNS

// What a folded rate-based row hands to its bill item.
const char* const kFoldedColumns[] = {"QFJSBDS", "QFJSBDS_ZhongWen", "QFJSSM", "QFJSMoney", "GCL", "FL", "Unit", "AFLJQ"};

double Number(const QString& text) { return rtl::StrToFloatDef(text, 0); }

// The 1-based position of the marker, 0 when it is missing.
qsizetype Pos(const QString& marker, const QString& text) { return text.indexOf(marker) + 1; }

// Where a heading marks its section: the heading of the numbered list, or the section's own word
// when it comes earlier.
qsizetype SectionMark(const QString& name, const QString& number, const QString& word) {
  qsizetype mark = INT_MAX;
  const qsizetype list = Pos(QStringLiteral("措施项目清单"), name);
  const qsizetype numbered = Pos(number, name);
  if (list > 0 && numbered > 0) mark = qMin(list, numbered);
  const qsizetype own = Pos(word, name);
  if (own > 0 && own < mark) mark = own;
  return mark;
}

bool IsSafetyFee(const QString& name) {
  const QString trimmed = name.trimmed();
  return trimmed.compare(QStringLiteral("安全文明施工"), Qt::CaseInsensitive) == 0 ||
         trimmed.compare(QStringLiteral("安全文明施工费"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void TDWCSXM::Init(const TZxgcNode& node, TImportContext& context) {
  // The columns of both tables, each once.
  static const std::vector<TBillColumn> allColumns = [] {
    std::vector<TBillColumn> columns(std::begin(kTotalPriceColumns), std::end(kTotalPriceColumns));
    for (const TBillColumn& column : kUnitPriceColumns)
      if (std::none_of(columns.begin(), columns.end(), [&](const TBillColumn& c) { return qstrcmp(c.Name, column.Name) == 0; }))
        columns.push_back(column);
    return columns;
  }();
  Reset(node, context, allColumns);
  PID = 0;
  CSType = 0;
  Folded = false;
  FeeText.clear();
}

TStagedRows TDWCSXM::Rows() const {
  TDWCSXM row = *this;
  row.Values[QStringLiteral("CSType")] = CSType;
  TStagedRows rows;
  if (CSType == 1 && !Folded) rows << row.TableRow(QStringLiteral("CJZDWZJCSXM"), kTotalPriceColumns);
  if (CSType == 2) rows << row.TableRow(QStringLiteral("CJZDWDJCSXM"), kUnitPriceColumns);
  rows << Base.FileDataRow();
  return rows;
}

int TDWCSXMClass::MeasureClassOfName(const QString& name) {
  const qsizetype total = SectionMark(name, QStringLiteral("一"), QStringLiteral("总价措施"));
  const qsizetype unit = SectionMark(name, QStringLiteral("二"), QStringLiteral("单价措施"));
  return total < unit ? 1 : unit < total ? 2 : 0;
}

void TDWCSXMClass::DeriveFeeBasis(TDWCSXM& row, const QString& packed) {
  const QString quantity = row.QuantityText;
  const PackedCell cell = PackedCellInfo(2, 0, packed);
  QString money = cell.Second;
  if (cell.Number == -1 && qAbs(BracketTextToFloat(money)) < 0.001) {
    money = rtl::FloatToStr(row.Number(QStringLiteral("ZHHJ")));
    double value = 0;
    if (rtl::TryStrToFloat(QString(quantity).remove(QStringLiteral("*费率")), value)) money = rtl::FloatToStr(value);
  }
  const QString formula = ParseFeeFormulaRate(quantity);
  row.Values[QStringLiteral("QFJSBDS")] = formula;
  row.Values[QStringLiteral("QFJSBDS_ZhongWen")] = ConvertFeeFormula(formula, 2, 1);
  row.Values[QStringLiteral("QFJSSM")] = cell.First;
  row.Values[QStringLiteral("QFJSMoney")] = Number(money);
}

void TDWCSXMClass::ReadCells(const gcfx::GridRow& gridRow, TDWCSXM& row) const {
  const QList<gcfx::GridCellDefinition>& definitions = Grid().CellDefinitions;
  for (qsizetype position = 0; position < gridRow.Cells.size() && position < definitions.size(); ++position) {
    const gcfx::GridCell& cell = gridRow.Cells[position];
    const gcfx::GridCellDefinition& definition = definitions[position];
    if (!cell.HasData() || definition.Position < 0) continue;
    const QString& text = cell.Text;
    const int field = definition.FieldIndex;
    if (field == 4) row.CSType = MeasureClassOfName(text);  // kept only for a division, below
    if (ReadSharedBillCell(field, text, row)) continue;
    if (field == 33) {
      row.Values[QStringLiteral("SM")] = text;
    } else if (field == 20) {
      double rate = 0;
      double price = 0;
      ReadLabourAdjust(text, rate, price);
      row.Values[bill_slot::RGFTZFL] = rate;
      row.Values[bill_slot::RGFTZDJ] = price;
      row.Values[bill_slot::RGFTZHJ] = price * row.Number(bill_slot::GCL);
    } else if (field == 42) {
      row.FeeText = text;
      const QString formula = ParseFeeFormulaRate(TakeKeyedPiece(22, text));
      row.Values[QStringLiteral("QFJSBDS")] = formula;
      row.Values[QStringLiteral("QFJSBDS_ZhongWen")] = ConvertFeeFormula(formula, 2, 1);
      row.Values[QStringLiteral("QFJSSM")] = TakeKeyedPiece(24, text);
      row.Values[QStringLiteral("QFJSMoney")] = Number(TakeKeyedPiece(23, text));
    }
  }
}

void TDWCSXMClass::PriceRateRow(TDWCSXM& row, int measureClass) {
  row.Values[bill_slot::GCL] = 1.0;
  const QString factor = RateTextToFactor(row.Text(QStringLiteral("QFJSSM")).trimmed(), row.Text(bill_slot::Unit));
  row.Values[QStringLiteral("FL")] = Number(FormatRoundedNumber(4, 100 * BracketTextToFloat(factor)));
  row.Values[bill_slot::Unit] = QStringLiteral("项");
  row.Values[QStringLiteral("AFLJQ")] = 1;
  if (measureClass != 1) return;
  row.Base.ProID = 2;
  if (row.Text(QStringLiteral("QFJSBDS")).trimmed().isEmpty()) DeriveFeeBasis(row, row.FeeText);
  const int parentRow = row.Base.ParentRow;
  auto parent = records_.find(parentRow);
  if (parent == records_.end() || IsSafetyFee(parent->Text(bill_slot::Name)) || parent->Base.RowType != 4) return;
  row.Folded = true;
  for (const char* column : kFoldedColumns) {
    const int slot = TBillValues::Slot(column);
    parent->Values[slot] = row.Values.value(slot);
  }
  StageRowStatement(parentRow, {});
}

void TDWCSXMClass::AttachMeasureRow(TDWCSXM& row, int subtotalRow) {
  if (const TDWCSXM* item = PlaceUnderNearestItem(row, subtotalRow); item != nullptr && item->CSType > 0)
    row.CSType = item->CSType;
  Store(row.Base.RowNo, row);
}

QString TDWCSXMClass::TopAncestorName(int parentRow) const {
  QString name;
  QSet<int> seen;
  for (auto it = records_.constFind(parentRow); it != records_.constEnd() && !seen.contains(it.key());
       it = records_.constFind(it->Base.ParentRow)) {
    seen.insert(it.key());
    name = it->Text(bill_slot::Name);
  }
  return name;
}

bool TDWCSXMClass::LoadGrid() {
  if (!TBaseGridInfo::LoadGrid()) return false;
  records_.reserve(Grid().Rows.size());
  int measureClass = 1;
  int lastBillRow = -1;
  int lastSubtotalRow = 0;
  TDWCSXM row;
  for (const gcfx::GridRow& gridRow : Grid().Rows) {
    row.Init(node_, context_);
    LoadGridRowInfo(gridRow, row.Base);
    ReadCells(gridRow, row);
    if (row.Base.ProID == 0) measureClass = row.CSType;
    if (row.Text(bill_slot::Name).isEmpty()) continue;
    row.Base.RowData = CellJson(gridRow, true);
    row.CSType = measureClass;
    const int type = row.Base.RowType;
    if (type == 2) PriceRateRow(row, measureClass);
    PriceByQuantity(row);
    const int rowNo = row.Base.RowNo;
    static const int quotaLibrary = TBillValues::Slot("DEKCode");
    SetKindColumns(row, quotaLibrary, 2.0);
    if (row.Base.ProID == 1) lastBillRow = rowNo;
    const int parentRow = row.Base.ParentRow;
    if (row.Base.ProID == -2) {
      lastSubtotalRow = rowNo;
      RollInSubtotal(parentRow, row);
    } else if (row.Base.ProID >= -1) {
      if (type == 10 || type == 11) {
        AttachMeasureRow(row, lastSubtotalRow);
      } else if (type != 12) {
        row.Values[bill_slot::QDID] = lastBillRow;
        if (const TDWCSXM* parent = LinkUnderParent(row, 0)) {
          if (parent->CSType > 0) row.CSType = parent->CSType;
          // Each row names its own top-most ancestor; none gives the empty name.
          if (row.Base.ProID == 1 || type == 2)
            row.Values[QStringLiteral("FYLB")] =
                FeeItemToStandardCode2(row.Text(bill_slot::Name), TopAncestorName(parentRow), GridKind());
          // An empty parent record (a parent row without one) is no bill item.
          if (row.Base.ProID == 1 && type == 2 && parent->Base.ProID == 1) row.Base.ProID = 2;
          Store(rowNo, row);
        }
      }
    }
    if (context_.ModCount != nullptr) {
      if (row.CSType == 1) CountRowKind(row.Base, context_.ModCount->FZJCSModCount);
      if (row.CSType == 2) CountRowKind(row.Base, context_.ModCount->FDJCSModCount);
    }
  }
  return true;
}
