// The measure, other-item and fee-and-tax sections of a unit document.

#include "interface/Boxes.h"
#include "interface/RowCodes.h"
#include "interface/UnitDocument.h"
#include "interface/UnitRows.h"

namespace qvjsjk {

namespace {

// Text that is not a whole number, including an empty field, gives the fallback, so callers can
// tell a missing value from a stored 0 by passing -1.
int IntOf(const QString& text, int otherwise) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : otherwise;
}

// The rate stays in percent: 12% is written as 12, not as 0.12.
QString RateWithoutPercent(const HeadlessGrid& grid, int row) {
  QString rate = FT(grid, row, 5);
  rate.remove(QLatin1Char('%'));
  return NumberOrZero(rate);
}

// Rows that produce no item of their own: subtotals, empty rows and measure lines. The grand total
// joins them only when total is set.
bool Skipped(int kind, bool total) {
  return kind == PaXj || kind == paNull || kind == paDeCs || kind == paQdCs || kind == paPgCs || (total && kind == paHj);
}

// ---- measures

bool WriteMeasureSection(UnitContext& unit, const HeadlessGrid& grid, int b, pugi::xml_node parent) {
  pugi::xml_node section = Add(parent, "措施分部");
  Set(section, "项目编码", FT(grid, b, 3));
  Set(section, "项目名称", FT(grid, b, 4));
  Set(section, "备注", FT(grid, b, 17));
  WriteGroupCosts(unit, grid, b, b, section);
  const int end = BlockEnd(grid, b);
  // Each step jumps past the whole block of p, because the writer called for p deals with the rows
  // beneath it. Stepping by one row would write descendants a second time.
  for (int p = b + 1; p <= end; p = BlockEnd(grid, p) + 1) {
    const int kind = KindOf(grid, p);
    bool ok = true;
    if (IsGroupKind(kind)) ok = WriteMeasureSection(unit, grid, p, section);
    else if (kind == paQd) ok = WriteBillItem(unit, grid, p, section);
    else if (kind == paFy || kind == paJs) ok = WriteRateMeasureItem(unit, grid, p, section);
    if (!ok) return false;
  }
  return true;
}

// Sends each direct child of a total-price group to the writer that suits how it is priced. A bill
// item does not show this on its own row, so the rows beneath it are examined first.
bool WriteTotalMeasureGroup(UnitContext& unit, const HeadlessGrid& grid, int s, pugi::xml_node table) {
  const int last = GroupWalkEnd(grid, s);
  for (int f = s + 1; f <= last; f = BlockEnd(grid, f) + 1) {
    const int kind = KindOf(grid, f);
    bool ok = true;
    if (kind == paJs) {
      ok = WriteRateMeasureItem(unit, grid, f, table);
    } else if (kind == paFy) {
      ok = WriteBillItem(unit, grid, f, table);
    } else if (IsGroupKind(kind)) {
      ok = WriteMeasureSection(unit, grid, f, table);
    } else if (kind == paQd) {
      const int end = BlockEnd(grid, f);
      int rated = 0;
      bool fixedPrice = false;
      // A single paFy row settles the matter and ends the search; otherwise the paJs rows are
      // counted, since only exactly one of them makes the item rate-priced.
      for (int o = f + 1; o <= end; ++o) {
        const int below = KindOf(grid, o);
        if (below == paFy) {
          fixedPrice = true;
          break;
        }
        if (below == paJs) ++rated;
      }
      // The safety item is written as a section whatever lies below it. Of the others, one with a
      // single paJs row and no paFy row becomes a rate item, while one with nothing below, a fixed
      // price, or two paJs rows becomes an ordinary bill item.
      if (FT(grid, f, 4).startsWith(U("安全文明施工"))) ok = WriteMeasureSection(unit, grid, f, table);
      else if (end == f || fixedPrice || rated != 1) ok = WriteBillItem(unit, grid, f, table);
      else ok = WriteRateMeasureItem(unit, grid, f, table);
    }
    if (!ok) return false;
  }
  return true;
}

// Unlike the total-price table, groups here go to WriteBillGroup and bill items are not examined
// for rates. Only a paJs row standing directly in the group is written as a rate item.
bool WriteUnitPriceMeasureGroup(UnitContext& unit, const HeadlessGrid& grid, int s, pugi::xml_node table) {
  const int last = GroupWalkEnd(grid, s);
  for (int f = s + 1; f <= last; f = BlockEnd(grid, f) + 1) {
    const int kind = KindOf(grid, f);
    bool ok = true;
    if (IsGroupKind(kind)) ok = WriteBillGroup(unit, grid, f, table);
    else if (kind == paQd || kind == paFy) ok = WriteBillItem(unit, grid, f, table);
    else if (kind == paJs) ok = WriteRateMeasureItem(unit, grid, f, table);
    if (!ok) return false;
  }
  return true;
}

// Searches from the table's own row onwards and stops at the first name containing 安全文明施工. For a
// group the amount is taken from the last row of its block, leaving out the group's own measure
// lines. Without a match the fee is 0.
QString SafetyFee(const HeadlessGrid& grid, int s, int end) {
  for (int t = s; t <= end; ++t) {
    if (!FT(grid, t, 4).contains(U("安全文明施工"))) continue;
    const int at = IsGroupRow(grid, t) ? BlockEnd(grid, t, false) : t;
    return PlainField(grid, at, 2004);
  }
  return U("0");
}

// ---- rate-priced measure items

struct RateBase {
  QString Marker, Unit, Quantity, Rate, Expression, Explanation, Amount;
};

// Fills the pricing from a paJs row, which always counts as one 项. Marker is left to the caller.
void RatedFrom(const HeadlessGrid& grid, int o, RateBase& base) {
  base.Quantity = U("1");
  base.Unit = U("项");
  base.Expression = FT(grid, o, 2001);
  // The evaluated rate is a factor and is written in percent with four decimals, so 0.035 becomes
  // 3.5 percent.
  base.Rate = DecimalsText(4, TextToNumber(EvaluateRate(base.Expression, FT(grid, o, 5))) * 100);
  const QString packed = F(grid, o, 42);
  base.Explanation = PackedSubField(24, packed);
  const int baseKind = IntOf(PackedSubField(21, packed), -1);
  base.Amount = U("0");
  // The stored base amount is used when sub-field 21 is missing or lies between 1 and 3. With
  // another value the amount stays 0.
  if (baseKind == -1 || (baseKind >= 1 && baseKind <= 3)) {
    base.Amount = PackedSubField(23, packed);
    if (base.Amount.isEmpty()) base.Amount = U("0");
  }
  // With no base kind and no usable stored amount, the base is worked back from the row's amount
  // and rate. If the expression without its rate factor is a plain number, that number takes
  // precedence: 5000*费率 gives 5000.
  if (baseKind == -1 && std::fabs(TextToNumber(base.Amount)) < 0.001) {
    base.Amount = UnitPriceText(FT(grid, o, 2004), EvaluateRate(FT(grid, o, 2001), FT(grid, o, 5)));
    QString plainBase = FT(grid, o, 2001);
    plainBase.remove(U("*费率"));
    if (IsNumberText(plainBase) && !plainBase.trimmed().isEmpty()) base.Amount = PlainOf(plainBase);
  }
}

// ---- other items

bool WriteOtherDetail(const HeadlessGrid& grid, int r, const QString& sort, pugi::xml_node list) {
  const int kind = KindOf(grid, r);
  if (Skipped(kind, false)) return true;
  const int e = kind == paJs || IsGroupKind(kind) ? BlockEnd(grid, r) : r;
  pugi::xml_node others = list.child("其他");
  if (!others) others = Add(list, "其他");
  // Counting the details already present keeps the serial running across the recursion and across
  // separate calls for the same list.
  int count = 0;
  for (pugi::xml_node child = others.first_child(); child; child = child.next_sibling()) ++count;
  pugi::xml_node detail = Add(others, "其他项明细");
  Set(detail, "序号", IntText(count + 1));
  Set(detail, "排序号", sort);
  Set(detail, "项目名称", FT(grid, r, 4));
  Set(detail, "计量单位", kind == paJs ? U("元") : FT(grid, r, 5));
  Set(detail, "金额", PlainField(grid, e, 2004));
  Set(detail, "费用类别", U("1009"));
  Set(detail, "备注", FT(grid, r, 17));
  const int end = BlockEnd(grid, r);
  for (int l = r + 1; l <= end; l = BlockEnd(grid, l) + 1)
    if (!WriteOtherDetail(grid, l, sort + QLatin1Char('.') + QString::number(l - r), list)) return false;
  return true;
}

// Visits every row of the group, so entries in nested groups are written too, in one list with a
// continuous serial. The groups themselves give no element.
void WriteProvisionalSums(const HeadlessGrid& grid, int r, pugi::xml_node sums) {
  int counter = 1;
  const int last = GroupWalkEnd(grid, r);
  for (int i = r + 1; i <= last; ++i) {
    const int kind = KindOf(grid, i);
    if (kind != paFy && kind != paJs) continue;
    pugi::xml_node detail = Add(sums, "暂列金额明细");
    Set(detail, "序号", IntText(counter++));
    Set(detail, "项目名称", F(grid, i, 4));
    Set(detail, "计量单位", kind == paJs ? U("项") : FT(grid, i, 5));
    Set(detail, "金额", PlainField(grid, i, 2004));
    Set(detail, "备注", FT(grid, i, 17));
  }
}

void WriteTrades(const HeadlessGrid& grid, int r, pugi::xml_node trades) {
  int counter = 1;
  const int last = GroupWalkEnd(grid, r);
  for (int i = r + 1; i <= last; ++i) {
    const int kind = KindOf(grid, i);
    if (kind != paFy && kind != paJs) continue;
    pugi::xml_node detail = Add(trades, "专业工程暂估明细");
    Set(detail, "序号", IntText(counter++));
    Set(detail, "招标编码", FT(grid, i, 3));
    Set(detail, "工程名称", FT(grid, i, 4));
    Set(detail, "工程内容", FT(grid, i, 28));
    Set(detail, "暂估金额", PlainField(grid, i, 2004));
    Set(detail, "备注", FT(grid, i, 17));
  }
}

// Looks for labour, material and machine groups at any depth below the day-work row, and for the
// combined fee, which may be a group or a paJs row.
void WriteDayWork(const HeadlessGrid& grid, int r, pugi::xml_node dayWork) {
  const int last = GroupWalkEnd(grid, r);
  for (int q = r + 1; q <= last; ++q) {
    const int kind = KindOf(grid, q);
    const QString name = FT(grid, q, 4);
    if (IsGroupKind(kind)) {
      if (name == U("人工") || name == U("材料") || name == U("机械") || name == U("施工机械")) {
        const int end = GroupWalkEnd(grid, q);
        bool filled = false;
        // A category needs at least one row that is not empty; otherwise its element is left out
        // altogether.
        for (int i = q + 1; i <= end && !filled; ++i) filled = RowAt(grid, i) && KindOf(grid, i) != paNull;
        if (!HasChildRows(grid, q) || !filled) continue;
        pugi::xml_node category = Add(dayWork, name == U("人工") ? "人工" : name == U("材料") ? "材料" : "施工机械");
        int counter = 1;
        for (int i = q + 1; i <= end; ++i) {
          const int itemKind = KindOf(grid, i);
          if (itemKind != paFy && itemKind != paJs) continue;
          pugi::xml_node item = Add(category, "计日工项目");
          Set(item, "序号", IntText(counter++));
          Set(item, "招标编码", FT(grid, i, 3));
          Set(item, "名称", FT(grid, i, 4));
          Set(item, "单位", FT(grid, i, 5));
          Set(item, "暂定数量", PlainField(grid, i, 2001));
          Set(item, "综合单价", PlainField(grid, i, 8));
          Set(item, "暂定合价", PlainField(grid, i, 2004));
          Set(item, "备注", FT(grid, i, 17));
        }
      } else if (name == U("企业管理费和利润") || name == U("综合费")) {
        // A fee kept as a group has no basis or rate of its own, so it is written with an empty
        // basis at 100 percent and the amount of the group row.
        pugi::xml_node fee = Add(dayWork, "综合费");
        Set(fee, "取费基数", QString());
        Set(fee, "费率", U("100"));
        Set(fee, "暂定合价", PlainField(grid, q, 2004));
      }
    } else if (kind == paJs && (name == U("企业管理费和利润") || name == U("综合费"))) {
      QString basis = FT(grid, q, 2001);
      // The basis refers to the three day-work categories by number: 计日工人工费+计日工机械费 becomes 1+3.
      basis.replace(U("计日工人工费"), U("1")).replace(U("计日工材料费"), U("2")).replace(U("计日工机械费"), U("3"));
      pugi::xml_node fee = Add(dayWork, "综合费");
      Set(fee, "取费基数", basis);
      Set(fee, "费率", RateWithoutPercent(grid, q));
      Set(fee, "暂定合价", PlainField(grid, q, 2004));
    }
  }
}

// Writes one service and, for a group, its children as elements nested inside it. Subtotals and
// paPgCs rows are passed over.
void WriteServiceEntry(const HeadlessGrid& grid, int a, int serial, pugi::xml_node parent) {
  const int kind = KindOf(grid, a);
  if (kind == PaXj || kind == paPgCs) return;
  QString rate = kind == paJs ? RateWithoutPercent(grid, a) : U("0");
  // A group's amount and remark come from the last row of its block without measure lines, any
  // other row's from the row itself.
  const int e = IsGroupKind(kind) ? BlockEnd(grid, a, false) : a;
  QString amount = PlainField(grid, e, 2004);
  QString value;
  QString basis;
  const QString packed = kind == paJs ? F(grid, a, 42) : QString();
  // When sub-field 25 is 1, the value and basis come from the packed field and sub-field 26
  // selects what is shown: 1 clears the rate, 2 the amount, 4 both, and 3 drops the entry.
  if (kind == paJs && IntOf(PackedSubField(25, packed), -1) == 1) {
    const int mode = IntOf(PackedSubField(26, packed), -1);
    if (mode == 3) return;
    if (mode == 1 || mode == 4) rate = U("0");
    if (mode == 2 || mode == 4) amount = U("0");
    value = PackedSubField(23, packed);
    basis = PackedSubField(24, packed);
  } else {
    const double rateValue = TextToNumber(rate);
    // The value is worked back from the amount: 300 at a rate of 1.5 percent gives 20000. A zero
    // rate, which groups have as well, gives 0 and avoids the division.
    value = rateValue != 0 ? PlainText(TextToNumber(F(grid, e, 2004)) * 100 / rateValue) : U("0");
    basis = FT(grid, a, 31);
  }
  pugi::xml_node entry = Add(parent, "总承包服务费项目");
  Set(entry, "序号", IntText(serial));
  Set(entry, "招标编码", FT(grid, a, 3));
  Set(entry, "项目名称", FT(grid, a, 4));
  Set(entry, "费率", rate);
  Set(entry, "金额", amount);
  Set(entry, "备注", FT(grid, e, 17));
  Set(entry, "计算基础", basis);
  Set(entry, "服务内容", FT(grid, a, 28));
  if (!value.isEmpty()) Set(entry, "项目价值", value);
  if (!IsGroupKind(kind)) return;
  const int end = BlockEnd(grid, a);
  for (int d = a + 1; d <= end; d = BlockEnd(grid, d) + 1) WriteServiceEntry(grid, d, d - a, entry);
}

void WriteServices(const HeadlessGrid& grid, int r, pugi::xml_node services) {
  int counter = 1;
  const int last = GroupWalkEnd(grid, r);
  for (int q = r + 1; q <= last; q = BlockEnd(grid, q) + 1) WriteServiceEntry(grid, q, counter++, services);
}

// Adds the row's amount to the caller's running sum, so the table total covers exactly the entries
// written. A paJs row has no quantity of its own and is written as 1 项.
void WriteClaimEntry(const HeadlessGrid& grid, int h, pugi::xml_node table, double& sum) {
  pugi::xml_node entry = Add(table, "索赔签证计价费用项");
  Set(entry, "序号", F(grid, h, 3));
  Set(entry, "项目名称", F(grid, h, 4));
  if (KindOf(grid, h) == paJs) {
    Set(entry, "单位", U("项"));
    Set(entry, "数量", IntText(1));
  } else {
    Set(entry, "单位", F(grid, h, 5));
    Set(entry, "数量", PlainField(grid, h, 2001));
  }
  Set(entry, "单价", PlainField(grid, h, 8));
  Set(entry, "合价", PlainField(grid, h, 2004));
  Set(entry, "依据", F(grid, h, 17));
  sum += TextToNumber(F(grid, h, 2004));
}

// Nested groups are entered but give no element, so their entries land directly in the table. The
// caller shares reached so that an exception deep in the recursion can still be traced to a row.
void WriteClaimItems(const HeadlessGrid& grid, int g, pugi::xml_node table, double& sum, int& reached) {
  const int last = GroupWalkEnd(grid, g);
  for (int h = g + 1; h <= last; h = BlockEnd(grid, h) + 1) {
    reached = h;
    const int kind = KindOf(grid, h);
    if (IsGroupKind(kind)) WriteClaimItems(grid, h, table, sum, reached);
    else if (RowAt(grid, h) && !Skipped(kind, false)) WriteClaimEntry(grid, h, table, sum);
  }
}

// Walks the grid twice, first for groups named 索赔 and then for everything else, because each table
// has its own element and total. A loose row outside any group goes to the visa table whatever its
// name.
bool WriteClaims(const UnitContext& unit, pugi::xml_node claims) {
  const HeadlessGrid& grid = unit.Grids.FQzspGrid;
  int reached = grid.FixedRows;
  try {
    pugi::xml_node claimTable = Add(claims, "索赔计价表");
    // The total is known only after the walk, so the table starts with 0 and the sum is set
    // afterwards.
    Set(claimTable, "合计", IntText(0));
    double sum = 0;
    for (int r = grid.FixedRows; r < grid.RowCount(); ++r) {
      reached = r;
      if (!IsGroupRow(grid, r)) continue;
      if (FT(grid, r, 4).contains(U("索赔"))) WriteClaimItems(grid, r, claimTable, sum, reached);
      // Moves to the end of the block, and the loop's own increment then reaches the next one. A
      // group nested in a group without 索赔 in its name is therefore not examined here and falls to
      // the visa table.
      r = BlockEnd(grid, r);
    }
    Set(claimTable, "合计", ShortestText(sum));
    pugi::xml_node visaTable = Add(claims, "现场签证计价表");
    Set(visaTable, "合计", IntText(0));
    // The sum is shared by both tables and must start again from zero.
    sum = 0;
    for (int r = grid.FixedRows; r < grid.RowCount(); r = BlockEnd(grid, r) + 1) {
      reached = r;
      const int kind = KindOf(grid, r);
      if (IsGroupKind(kind)) {
        if (!FT(grid, r, 4).contains(U("索赔"))) WriteClaimItems(grid, r, visaTable, sum, reached);
      } else if (RowAt(grid, r) && !Skipped(kind, true)) {
        WriteClaimEntry(grid, r, visaTable, sum);
      }
    }
    Set(visaTable, "合计", ShortestText(sum));
    return true;
  } catch (...) {
    InformationBox(unit.CaptionPath + QStringLiteral("->签证索赔清单计价表异常，请联系软件开发商！[%1] ").arg(reached));
    return false;
  }
}

// ---- fees and taxes

void WriteFeeTaxItem(const HeadlessGrid& grid, int x, int serial, int topRows, pugi::xml_node section) {
  pugi::xml_node item = Add(section, "规费税金费用项");
  Set(item, "序号", IntText(serial));
  Set(item, "排序号", SortNumber(topRows, grid, x));
  Set(item, "行变量", FT(grid, x, 1));
  Set(item, "名称", FeeRowName(grid, x));
  Set(item, "计算公式", ConvertFormula(FT(grid, x, 3)));
  Set(item, "计算公式说明", FT(grid, x, 6));
  Set(item, "费率", FeeRowRate(grid, x));
  Set(item, "金额", FeeRowAmount(grid, x));
  Set(item, "费用类别", FeeRowCategory(grid, x, FeeRowMode::UnitCostSummary));
}

}  // namespace

// Collects the pricing according to the row's kind, then writes one element with the same
// attributes for each kind.
bool WriteRateMeasureItem(UnitContext&, const HeadlessGrid& grid, int b, pugi::xml_node parent) {
  const int kind = KindOf(grid, b);
  RateBase base;
  if (kind == paJs) {
    base.Marker = U("QvJs");
    RatedFrom(grid, b, base);
  } else {
    base.Marker = U("QvQd");
    base.Quantity = FT(grid, b, 2001);
    base.Unit = FT(grid, b, 5);
    base.Amount = PlainField(grid, b, 2004);
    // a fixed-price row, the item itself or one below a bill item, prices the item at 100 per cent
    const auto fixedPrice = [&base] {
      base.Marker = U("QvFy");
      base.Rate = U("100");
      base.Expression = base.Quantity;
    };
    if (kind == paFy) fixedPrice();
    if (kind == paQd) {
      const int end = BlockEnd(grid, b);
      // A paFy row sets a fixed price and the search goes on; the first paJs row replaces
      // quantity, unit, rate and base and ends it. If neither is found, the item keeps its own
      // quantity, unit and amount, and rate and expression stay empty.
      for (int o = b; o <= end; ++o) {
        const int oKind = KindOf(grid, o);
        if (oKind == paFy) {
          fixedPrice();
        } else if (oKind == paJs) {
          const QString marker = base.Marker;
          RatedFrom(grid, o, base);
          base.Marker = marker;
          break;
        }
      }
    }
  }
  pugi::xml_node item = Add(parent, "措施清单项目");
  Set(item, "项目编码", F(grid, b, 3));
  Set(item, "项目名称", F(grid, b, 4));
  Set(item, "计量单位", base.Unit);
  Set(item, "工程量", PlainOf(base.Quantity));
  Set(item, "取费基础表达式", ConvertFormulaWithoutRate(base.Expression));
  Set(item, "取费基础说明", base.Explanation);
  Set(item, "费率", base.Rate);
  Set(item, "取费基础金额", base.Amount);
  Set(item, "综合单价", PlainField(grid, b, 8));
  Set(item, "综合合价", PlainField(grid, b, 2004));
  Set(item, "清单类别", BillLibraryCode(grid, b));
  Set(item, "备注", FT(grid, b, 17));
  Set(item, "按费率计取", U("true"));
  Set(item, "其他信息", base.Marker);
  Set(item, "费用类别", BillRowCategory(grid, b));
  WriteFeatures(item, grid, b);
  return true;
}

// Finds the total-price and unit-price tables by their titles and hands each block to its own
// walk. A title that fits both counts as total price.
bool WriteMeasureList(UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Grids.FCsGrid;
    pugi::xml_node list = Add(root, "措施项目清单");
    // a unit without measures has an empty list
    for (int s = grid.FixedRows; s < grid.RowCount();) {
      const QString name = FT(grid, s, 4);
      const bool group = IsGroupRow(grid, s);
      const bool total = (group && name.contains(U("措施项目清单")) && name.contains(U("一"))) || name.contains(U("总价措施"));
      const bool unitPrice =
          !total && ((group && name.contains(U("措施项目清单")) && name.contains(U("二"))) || name.contains(U("单价措施")));
      // Advancing by a single row here lets a table title be found inside an enclosing group.
      // After a match the walk jumps past the whole block instead.
      if (!RowAt(grid, s) || (!total && !unitPrice)) {
        ++s;
        continue;
      }
      // The table's sums stand on the last row of the block, not counting the group's own measure
      // lines.
      const int end = BlockEnd(grid, s, false);
      pugi::xml_node table = Add(list, total ? "总价措施清单表" : "单价措施清单表");
      Set(table, "合计", PlainField(grid, end, 2004));
      Set(table, "材料及设备暂估价合计", PlainField(grid, end, 36));
      if (total) Set(table, "安全文明施工费", SafetyFee(grid, s, end));
      const bool ok = total ? WriteTotalMeasureGroup(unit, grid, s, table) : WriteUnitPriceMeasureGroup(unit, grid, s, table);
      if (!ok) return false;
      s = BlockEnd(grid, s) + 1;
    }
    return true;
  } catch (...) {
    return false;
  }
}

// All section elements are created first, so their order in the document is fixed however the rows
// are arranged, and a section without rows remains with a total of 0 where one is set.
bool WriteOtherItems(UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Grids.FQtxmGrid;
    pugi::xml_node list = Add(root, "其他项目清单");
    pugi::xml_node sums = Add(list, "暂列金额");
    Set(sums, "合计", U("0"));
    pugi::xml_node materials = Add(list, "材料及设备暂估价");
    pugi::xml_node trades = Add(list, "专业工程暂估价");
    Set(trades, "合计", U("0"));
    pugi::xml_node dayWork = Add(list, "计日工");
    Set(dayWork, "合计", U("0"));
    pugi::xml_node services = Add(list, "总承包服务费");
    Set(services, "合计", U("0"));
    pugi::xml_node claims = Add(list, "索赔与现场签证");
    // a unit without other items has empty sections
    bool result = true;
    int counter = 0;

    // Returns the row count when no usable row is left, so callers must test the result before
    // reading the row.
    const auto nextLive = [&](int from) {
      int row = from;
      while (row < grid.RowCount() && (!RowAt(grid, row) || KindOf(grid, row) == paNull)) ++row;
      return row;
    };
    int start = grid.FixedRows;
    const int h = nextLive(grid.FixedRows);
    // A leading 其他项目清单 group may be just a wrapper round the sections. Starting below it lets the
    // loop meet the sections themselves, whereas starting on it would write the wrapper as one
    // other item.
    if (h < grid.RowCount() && IsGroupRow(grid, h) && FT(grid, h, 4).contains(U("其他项目清单"))) {
      const int after = nextLive(BlockEnd(grid, h) + 2);
      start = after >= grid.RowCount() || KindOf(grid, after) == paHj ? h + 1 : h;
    }
    for (int r = start; r < grid.RowCount() && result;) {
      if (!RowAt(grid, r)) {
        ++r;
        continue;
      }
      const int kind = KindOf(grid, r);
      const QString name = FT(grid, r, 4);
      // The grand total supplies the list's own total and ends the walk, so rows after it are not
      // written. Without such a row the list gets no total.
      if (kind == paHj) {
        Set(list, "合计", PlainField(grid, r, 2004));
        break;
      }
      if (IsGroupKind(kind)) {
        const int end = BlockEnd(grid, r, false);
        if (name == U("暂列金额")) {
          Set(sums, "合计", PlainField(grid, end, 2004));
          WriteProvisionalSums(grid, r, sums);
        } else if (name.contains(U("材料")) && name.contains(U("暂估价"))) {
        } else if (name.startsWith(U("专业工程暂估价"))) {
          Set(trades, "合计", PlainField(grid, end, 2004));
          WriteTrades(grid, r, trades);
        } else if (name == U("计日工")) {
          Set(dayWork, "合计", PlainField(grid, end, 2004));
          WriteDayWork(grid, r, dayWork);
        } else if (name == U("总承包服务费")) {
          Set(services, "合计", PlainField(grid, end, 2004));
          WriteServices(grid, r, services);
        } else if (name == U("暂估价")) {
          // A combined 暂估价 group is searched row by row for trade groups. Matching material and
          // trade blocks are jumped over whole, and the last row of the group is left out of the
          // search.
          for (int q = r; q <= end - 1;) {
            const QString qName = FT(grid, q, 4);
            const bool materials = qName.contains(U("材料")) && qName.contains(U("暂估价"));
            const bool trade = IsGroupRow(grid, q) && qName.startsWith(U("专业工程暂估价"));
            if (trade) {
              Set(trades, "合计", PlainField(grid, end, 2004));
              WriteTrades(grid, q, trades);
            }
            q = materials || trade ? BlockEnd(grid, q) + 1 : q + 1;
          }
          r = end + 1;
          continue;
        } else {
          // Only rows that belong to none of the named sections are numbered, so their sort
          // numbers run 1, 2, 3 without gaps.
          result = WriteOtherDetail(grid, r, QString::number(++counter), list);
        }
      } else if (!Skipped(kind, false)) {
        result = WriteOtherDetail(grid, r, QString::number(++counter), list);
      }
      r = BlockEnd(grid, r) + 1;
    }
    // The material details come from the unit's material grid, which is why the loop passes a
    // material group without writing it. Neither this step nor the claims run once an earlier one
    // has failed.
    if (result) result = WriteProvisionalMaterials(unit, materials);
    if (result) result = WriteClaims(unit, claims);
    return result;
  } catch (...) {
    return false;
  }
}

// Writes the fee and tax rows with their descendants. A row whose name marks a fee or tax group
// sets groupCode, and the rows after it belong to the group as long as their code contains it: D
// covers D1 and D2.
bool WriteFeesAndTaxes(const UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Grids.FybGrid;
    pugi::xml_node section = Add(root, "规费和税金清单");
    QString fees = U("0");
    QString taxes = U("0");
    QString groupCode;
    int serial = 1;
    int topRows = 0;
    for (int r = 1; r < grid.RowCount(); ++r) {
      if (!RowAt(grid, r)) continue;
      const QString code = FT(grid, r, 1);
      if (code.isEmpty()) continue;
      const int v = IntOf(F(grid, r, 7), 0);
      const QString name = FT(grid, r, 2);
      // An empty or unreadable field 7 counts as 0 and so passes the limit. 规费 is tested first and
      // 税金 next; a row matched only by 销项增值税 supplies the tax total just when its code is a single
      // character. A later match replaces an earlier total.
      if ((name.contains(U("规费")) || name.contains(U("税金")) || name.contains(U("销项增值税"))) && v < 10000) {
        if (name.contains(U("规费"))) fees = PlainField(grid, r, 5);
        else if (name.contains(U("税金"))) taxes = PlainField(grid, r, 5);
        else if (code.size() == 1) taxes = PlainField(grid, r, 5);
        groupCode = code;
      }
      // Rows before the first group, and rows with a code outside the current one, are passed one
      // at a time, so a group lying beneath them is still found.
      if (groupCode.isEmpty() || !code.contains(groupCode)) continue;
      const auto* tree = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, r));
      // Rows without a parent advance the top-level count, and this must happen before the row is
      // written because its sort number uses the new value.
      if (!tree || !tree->FParent) ++topRows;
      WriteFeeTaxItem(grid, r, serial, topRows, section);
      const int end = BlockEnd(grid, r);
      for (int i = r + 1; i <= end; ++i)
        if (RowAt(grid, i)) WriteFeeTaxItem(grid, i, i - r, topRows, section);
      ++serial;
      // The descendants were written just above with serials restarting at 1 for each block;
      // continuing at the block's end keeps them from being written again as rows of their own.
      r = end;
    }
    Set(section, "规费合计", fees);
    Set(section, "税金合计", taxes);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qvjsjk
