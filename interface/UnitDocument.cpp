/*
 * Writes one package document for each live unit from the grids and the summary that were built
 * beforehand. WriteUnitProjectFiles bundles them into a UnitContext, and WriteUnitDocument adds
 * the sections under the root in a fixed order. The bill is walked recursively from groups through
 * items and quotas down to materials; BlockEnd gives the last row belonging to a row, and the
 * group and item walks jump past it once the block is written. Writers report failure by returning
 * false, which stops the callers above them. Labour adjustments are cached in the context for the
 * length of one unit.
 */
#include "interface/UnitDocument.h"

#include <cmath>

#include "interface/GridLoader.h"
#include "interface/LibraryState.h"
#include "interface/NumberText.h"
#include "interface/Lookups.h"
#include "interface/RowCodes.h"
#include "interface/UnitRows.h"
#include "platform/gcfx/CodeTables.h"

namespace qvjsjk {

namespace {

TJjbType GridKind(const HeadlessGrid& grid) {
  const auto* info = dynamic_cast<const TJjbGridInfo*>(GridInfoOf(&grid));
  return info ? info->FJjbType : jtUnknow;
}

// Takes off a single star: a code ending in "**" keeps one.
QString WithoutOneStar(QString code) {
  if (code.endsWith(QLatin1Char('*'))) code.chop(1);
  return code;
}

void SetRootAttributes(const UnitContext& unit, const TZxgcState& state, pugi::xml_node root) {
  const DedicatedName dedicated = GetDedicatedName(0, state);
  QString name = dedicated.Name;
  const HeadlessGrid& info = unit.Grids.FGrid_gcmb;
  // The dedicated name goes first, then the unit's own item. The project caption is used only
  // where the grid has no such item: one that is present but empty leaves the name empty.
  if (!dedicated.On && name.isEmpty()) name = LookupItem(info, U("工程名称"), false);
  if (name.isEmpty() && !HasItem(info, U("工程名称"))) name = GetProjectCaption(unit.Project);
  Set(root, "工程名称", name);
  Set(root, "工程专业", gcfx::ProfessionCode(state.GetWinVar(U("单位工程类型名称"))));
  Set(root, "工程规模", LookupItem(info, U("工程规模"), true));
}

void OtherCosts(pugi::xml_node parent, const HeadlessGrid& grid, int row) {
  pugi::xml_node quota = Add(parent, "其他费用");
  Set(quota, "费用名称", U("定额合价"));
  Set(quota, "金额", PlainField(grid, row, 2002));
  pugi::xml_node direct = Add(parent, "其他费用");
  Set(direct, "费用名称", U("直接费合价"));
  Set(direct, "金额", PlainField(grid, row, 2003));
}

void CostComposition(UnitContext& unit, const HeadlessGrid& grid, int r, pugi::xml_node item) {
  const double quantity = TextToNumber(F(grid, r, 2001));
  double ratio = 0;
  // The provisional material price per unit is the total in field 36 over the quantity: 500 over
  // 20 gives 25. A quantity within a millionth of zero leaves the ratio at 0 instead of dividing.
  if (std::fabs(quantity) > 0.000001) ratio = TextToNumber(F(grid, r, 36)) / quantity;
  if (!std::isfinite(ratio)) ratio = 0;
  const UnitContext::LabourAdjustment labour = LabourAdjustmentOf(unit, grid, r);
  pugi::xml_node costs = Add(item, "费用组成");
  // Unit prices come from the low field numbers and their totals from the 2000 range, in pairs;
  // the order of the table is the order in which the values are set.
  static const std::pair<const char*, int> first[] = {
      {"人工费", 12},          {"人工费合价", 2008},       {"材料费", 14},           {"材料费合价", 2010},
      {"施工机具使用费", 16},  {"施工机具使用费合价", 2012}, {"定额人工费", 11},     {"定额人工费合价", 2007},
      {"定额材料费", 13},      {"定额材料费合价", 2009},   {"定额施工机具使用费", 15}, {"定额施工机具使用费合价", 2011}};
  for (const auto& [name, field] : first) Set(costs, name, PlainField(grid, r, field));
  Set(costs, "人工费调整单价", labour.Found ? labour.UnitText : U("0"));
  // The total is worked out here and not read from a field: a unit amount of 1.5 on a quantity of
  // 20 gives 30. A row without an adjustment gets "0" for both values.
  Set(costs, "人工费调整合价", labour.Found ? PlainText(labour.UnitAmount * quantity) : U("0"));
  Set(costs, "材料暂估单价", AmountText(1, ratio));
  Set(costs, "材料暂估合价", PlainField(grid, r, 36));
  Set(costs, "综合费单价", PlainField(grid, r, 10));
  Set(costs, "综合费合价", PlainField(grid, r, 2006));
  OtherCosts(costs, grid, r);
}

}  // namespace

// Two rows take part: the amounts are read from e, the closing row the caller found for the group,
// while the labour adjustment is looked up through the head row r.
void WriteGroupCosts(UnitContext& unit, const HeadlessGrid& grid, int r, int e, pugi::xml_node element) {
  pugi::xml_node costs = Add(element, "分部费用");
  static const std::pair<const char*, int> fields[] = {
      {"综合合价", 2004},         {"人工费合价", 2008},         {"材料费合价", 2010},
      {"施工机具使用费合价", 2012}, {"定额人工费合价", 2007},   {"定额材料费合价", 2009},
      {"定额施工机具使用费合价", 2011}};
  for (const auto& [name, field] : fields) Set(costs, name, PlainField(grid, e, field));
  Set(costs, "人工费调整合价", ShortestText(LabourAdjustmentOf(unit, grid, r).Rate));
  Set(costs, "材料暂估合价", PlainField(grid, e, 36));
  Set(costs, "综合费合价", PlainField(grid, e, 2006));
  OtherCosts(costs, grid, e);
}

void WriteFeatures(pugi::xml_node item, const HeadlessGrid& grid, int r) {
  Set(Add(Add(item, "项目特征"), "特征明细"), "内容", F(grid, r, 30));
  Set(Add(Add(item, "工作内容"), "内容明细"), "内容", F(grid, r, 28));
}

int GroupWalkEnd(const HeadlessGrid& grid, int row) {
  const int end = BlockEnd(grid, row);
  // only a subtotal is left out: a group ending with an ordinary row keeps it
  return end > row && KindOf(grid, end) == PaXj ? end - 1 : end;
}

// Field 20 of the row is both the snapshot to load and the cache key, so rows that share a program
// have it parsed once per unit. A result with Found false means no usable line; callers then write
// zero amounts.
UnitContext::LabourAdjustment LabourAdjustmentOf(UnitContext& unit, const HeadlessGrid& grid, int row) {
  if (!RowAt(grid, row)) return {};
  const QString program = FT(grid, row, 20);
  if (program.isEmpty()) return {};
  const auto cached = unit.Adjustments.constFind(program);
  if (cached != unit.Adjustments.cend()) return *cached;
  UnitContext::LabourAdjustment result;
  // The scratch grid belongs to the unit's grids and is shared, so it is cleared before loading
  // and again afterwards, also when loading throws.
  HeadlessGrid& scratch = unit.Grids.FTmpSaveGrid;
  ClearGrid(scratch);
  try {
    LoadGridSnapshot(scratch, program);
    for (int r = scratch.FixedRows; r < scratch.RowCount(); ++r) {
      const QString formula = FT(scratch, r, 3);
      // The first line that works on "定额人工费" with a rate and has both numbers readable wins; a
      // line with an unreadable number is passed over and the search goes on.
      if (!formula.contains(U("定额人工费")) || !formula.contains(U("*费率"))) continue;
      QString rate = FT(scratch, r, 4);
      // The rate stays a percentage figure: "12.5%" is kept as 12.5, not 0.125.
      rate.remove(QLatin1Char('%'));
      const QString amount = FT(scratch, r, 5);
      double rateValue = 0;
      double amountValue = 0;
      if (!ReadNumber(rate, rateValue) || !ReadNumber(amount, amountValue)) continue;
      result.Rate = rateValue;
      // The amount goes through its text form, so the number later multiplied by the quantity is
      // the same one that is printed as UnitText.
      result.UnitAmount = TextToNumber(PlainText(amountValue));
      result.UnitText = PlainText(amountValue);
      result.Found = true;
      break;
    }
  } catch (...) {
    // Drops whatever was filled in before the exception, so that no half-read adjustment is
    // cached.
    result = {};
  }
  ClearGrid(scratch);
  // Misses and failures are cached too, which spares a second attempt at the same program.
  unit.Adjustments.insert(program, result);
  return result;
}

bool WriteUnitInfo(const UnitContext& unit, pugi::xml_node root) {
  try {
    pugi::xml_node section = Add(root, "单位工程信息");
    const HeadlessGrid& grid = unit.Grids.FGrid_gcmb;
    bool taxMethod = false;
    // The first three are set on the document's root by SetRootAttributes, and the last is not
    // passed on as an item.
    static const QStringList skipped{"工程名称", "工程专业", "工程规模", "专用工程名称"};
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      if (!RowAt(grid, row)) continue;
      const QString name = FT(grid, row, 3);
      if (name.isEmpty() || skipped.contains(name)) continue;
      // Only notes that the grid names a tax method; the item itself is written like the others.
      // Without one, the method is derived below from the project type.
      if (name == U("计税方法")) taxMethod = true;
      pugi::xml_node item = Add(section, "信息项");
      Set(item, "名称", name);
      Set(item, "内容", FT(grid, row, 4));
    }
    if (!taxMethod) {
      const QString type = unit.Project.FProjectType;
      // The answer for a project type that none of the tests below recognises.
      QString method = U("营业税");
      if (type == U("13规范清单计价(15定额)一般计税") || type == U("13规范清单计价(15定额)增值税")) method = U("一般计税法");
      else if (type == U("13规范清单计价(15定额)简易计税")) method = U("简易计税法");
      pugi::xml_node item = Add(section, "信息项");
      Set(item, "名称", U("计税方法"));
      Set(item, "内容", method);
    }
    return true;
  } catch (...) {
    return false;
  }
}

// A fee row's name without the numbering in front of its first blank.
QString FeeRowName(const HeadlessGrid& grid, int row) {
  QString name = FT(grid, row, 2);
  const qsizetype blank = name.indexOf(QLatin1Char(' '));
  if (blank >= 0) name = TrimBlanks(name.mid(blank));
  return name;
}

QString FeeRowRate(const HeadlessGrid& grid, int row) {
  const QString rateText = FT(grid, row, 4);
  // Returns before EvaluateRate, whose rule for an empty rate would give 1, and so 100 here, for a
  // formula without "*费率".
  if (rateText.isEmpty()) return U("0");
  const double rate = TextToNumber(EvaluateRate(FT(grid, row, 3), rateText));
  // EvaluateRate gives a fraction and the document takes a percentage: "9%" is 0.09 and is written
  // as 9, "3‰" as 0.3.
  return DecimalsText(4, rate * 100);
}

QString FeeRowAmount(const HeadlessGrid& grid, int row) {
  const QString amount = FT(grid, row, 5);
  // An empty amount is written as zero, not left blank.
  return PlainOf(amount.isEmpty() ? U("0") : amount);
}

bool WriteUnitCostSummary(const UnitContext& unit, pugi::xml_node root) {
  try {
    pugi::xml_node section = Add(root, "单位工程造价汇总");
    const HeadlessGrid& grid = unit.Grids.FybGrid;
    int serial = 1;
    int topRows = 0;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      const auto* tree = dynamic_cast<const TTreeRowStruc*>(RowAt(grid, row));
      if (!RowAt(grid, row)) continue;
      // Counted before rows without a variable are dropped, so the sort number follows the place
      // in the grid while the serial follows the lines written: if the second of three top rows
      // has no variable, the third gets serial 2 and sort number 3.
      if (!tree || !tree->FParent) ++topRows;
      const QString variable = FT(grid, row, 1);
      if (variable.isEmpty()) continue;
      const QString name = FeeRowName(grid, row);
      pugi::xml_node line = Add(section, "单位工程造价行");
      Set(line, "序号", IntText(serial));
      Set(line, "排序号", SortNumber(topRows, grid, row));
      Set(line, "行变量", variable);
      Set(line, "项目名称", name);
      Set(line, "计算公式", ConvertFormula(FT(grid, row, 3)));
      Set(line, "计算公式说明", FT(grid, row, 3));
      Set(line, "费率", FeeRowRate(grid, row));
      Set(line, "金额", FeeRowAmount(grid, row));
      Set(line, "费用类别", FeeRowCategory(grid, row, FeeRowMode::UnitCostSummary));
      Set(line, "备注", QString());
      if (F(grid, row, 7).trimmed().toInt() > 9999) Set(line, "费用类别", U("1001"));
      // These rows stand for their whole block: the rows below them are not written. BlockEnd is
      // the last of them, and the loop's own step moves on to the next block.
      if (name.contains(U("规费")) || name.contains(U("税金")) || name.contains(U("销项增值税")))
        row = BlockEnd(grid, row);
      ++serial;
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteBillItems(UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Grids.FJjbGrid;
    pugi::xml_node section = Add(root, unit.QuotaPricing ? "预算表" : "分部分项清单");
    // No step in the loop head: the body moves on by one over a missing row and by a whole block
    // otherwise, since rows inside a block are written by the call that handled its head.
    for (int row = grid.FixedRows; row < grid.RowCount();) {
      const int kind = KindOf(grid, row);
      if (!RowAt(grid, row)) {
        ++row;
        continue;
      }
      bool ok = true;
      // The grand total has no element of its own; its values are set on the section.
      if (kind == paHj) {
        Set(section, "合计", PlainField(grid, row, 2004));
        Set(section, "材料及设备暂估价合计", PlainField(grid, row, 36));
      } else if (IsGroupKind(kind)) {
        ok = WriteBillGroup(unit, grid, row, section);
      } else if (kind == paDe || kind == paQd) {
        ok = WriteBillItem(unit, grid, row, section);
      }
      if (!ok) return false;
      row = BlockEnd(grid, row) + 1;
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool WriteBillGroup(UnitContext& unit, const HeadlessGrid& grid, int r, pugi::xml_node parent) {
  // Quota pricing decides before the grid kind is asked, so a measure grid's groups are "定额分部"
  // there as well.
  const char* name = unit.QuotaPricing ? "定额分部" : GridKind(grid) == jtCs ? "措施分部" : "清单分部";
  pugi::xml_node group = Add(parent, name);
  Set(group, "项目编码", F(grid, r, 3));
  Set(group, "项目名称", F(grid, r, 4));
  Set(group, "备注", F(grid, r, 17));
  WriteGroupCosts(unit, grid, r, BlockEnd(grid, r, false), group);
  const int end = BlockEnd(grid, r);
  for (int p = r + 1; p <= end;) {
    if (!RowAt(grid, p)) {
      ++p;
      continue;
    }
    const int kind = KindOf(grid, p);
    bool ok = true;
    // A nested group writes its own rows in the recursive call. The jump past its block below
    // keeps them from being written a second time under this group.
    if (IsGroupKind(kind)) ok = WriteBillGroup(unit, grid, p, group);
    else if (kind == paDe || kind == paQd) ok = WriteBillItem(unit, grid, p, group);
    else if (kind == paFy || kind == paJs) ok = WriteRateMeasureItem(unit, grid, p, group);
    if (!ok) return false;
    p = BlockEnd(grid, p) + 1;
  }
  return true;
}

bool WriteBillItem(UnitContext& unit, const HeadlessGrid& grid, int r, pugi::xml_node parent) {
  // Under quota pricing only quota rows are written; a bill row is skipped and reported as
  // success, so the walk goes on.
  if (unit.QuotaPricing) return KindOf(grid, r) == paDe ? WriteQuotaItem(unit, grid, r, parent) : true;
  const bool measure = GridKind(grid) == jtCs;
  pugi::xml_node item = Add(parent, measure ? "措施清单项目" : "清单项目");
  Set(item, "项目编码", WithoutOneStar(F(grid, r, 3)));
  Set(item, "项目名称", F(grid, r, 4));
  Set(item, "计量单位", F(grid, r, 5));
  Set(item, "工程量", PlainField(grid, r, 2001));
  Set(item, "工程量计算式", QString());
  Set(item, "综合单价", PlainField(grid, r, 8));
  Set(item, "综合合价", PlainField(grid, r, 2004));
  Set(item, "人工费调整费率", ShortestText(LabourAdjustmentOf(unit, grid, r).Rate));
  Set(item, "清单类别", BillLibraryCode(grid, r));
  Set(item, "备注", F(grid, r, 17));
  Set(item, "费用类别", BillRowCategory(grid, r));
  if (measure) Set(item, "按费率计取", U("false"));
  WriteFeatures(item, grid, r);
  const int end = BlockEnd(grid, r);
  // An item without rows below it gets no "组价内容" element at all.
  if (end > r) {
    pugi::xml_node priced = Add(item, "组价内容");
    for (int p = r + 1; p <= end;) {
      const int kind = KindOf(grid, p);
      // Fee and calculation rows count as quotas here too. Rows of the kinds paDeCs and paQdCs do
      // so unless field 34 holds "N".
      const bool quota = kind == paFy || kind == paJs || kind == paDe ||
                         ((kind == paDeCs || kind == paQdCs) && FT(grid, p, 34) != QLatin1String("N"));
      if (quota && !WriteQuotaItem(unit, grid, p, priced)) return false;
      p = RowAt(grid, p) ? BlockEnd(grid, p) + 1 : p + 1;
    }
  }
  CostComposition(unit, grid, r, item);
  return true;
}

bool WriteQuotaItem(UnitContext& unit, const HeadlessGrid& grid, int r, pugi::xml_node parent) {
  const int kind = KindOf(grid, r);
  pugi::xml_node quota = Add(parent, "定额子目");
  Set(quota, "定额编号", F(grid, r, 3));
  Set(quota, "项目名称", F(grid, r, 4));
  Set(quota, "计量单位", F(grid, r, 5));
  Set(quota, "换算描述", ConversionDescription(grid, r));
  Set(quota, "定额专业类别", QuotaLibraryCode(grid, r));
  Set(quota, "工程量", PlainField(grid, r, 2001));
  Set(quota, "工程量计算式", QuantityExpression(grid, r));
  Set(quota, "综合单价", PlainField(grid, r, 8));
  Set(quota, "综合合价", PlainField(grid, r, 2004));
  Set(quota, "人工费调整费率", ShortestText(LabourAdjustmentOf(unit, grid, r).Rate));
  Set(quota, "单价构成文件ID", IntText(UnitPriceProgramNumber(unit.ProjectGrids.FZhdjFymbGrid, grid, r)));
  Set(quota, "备注", F(grid, r, 17));
  // Rows that are not real quotas have their code and unit set again: row 57 becomes "自编57" with
  // the unit "项". The row number keeps these codes distinct within one grid. A paFy row keeps its
  // own quantity, the others get 1.
  if (kind != paDe) {
    Set(quota, "定额编号", U("自编") + QString::number(r));
    Set(quota, "计量单位", U("项"));
    if (kind != paFy) Set(quota, "工程量", U("1"));
  }
  const int end = BlockEnd(grid, r);
  if (end > r) {
    pugi::xml_node parts = Add(quota, "工料机组成");
    for (int v = r + 1; v <= end; ++v) {
      const int vKind = KindOf(grid, v);
      if (vKind == paCl) {
        // Stays -1 when the summary has no entry for this name, model and unit; the code then
        // falls back to the one the row itself carries, or to an empty text for a row of another
        // class.
        int found = -1;
        FindSummaryEntry(FT(grid, v, 4), FT(grid, v, 5), FT(grid, v, 6), unit.Materials, found);
        const auto* line = dynamic_cast<const TJjbRowStruc*>(RowAt(grid, v));
        QString quantity = F(grid, v, 2001);
        // "[12.5]" is reduced to "12.5" before it is put into plain form.
        quantity.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        pugi::xml_node part = Add(parts, "工料机含量");
        Set(part, "关联材料代码", found >= 0 ? unit.Materials.At(found).GLCLDM : line ? line->FOldBh : QString());
        Set(part, "消耗量", DecimalsText(6, TextToNumber(F(grid, v, 19))));
        Set(part, "数量", PlainOf(quantity));
        Set(part, "数量计算方式", IntText(2));
        Set(part, "不计价", F(grid, v, 32) == QLatin1String("-") ? U("true") : U("false"));
      } else if (vKind == paDeCs && FT(grid, v, 34) != QLatin1String("N")) {
        // Passing parent, not quota, makes the nested quota a sibling that follows this one
        // instead of a child of it.
        if (!WriteQuotaItem(unit, grid, v, parent)) return false;
      }
    }
  }
  CostComposition(unit, grid, r, quota);
  return true;
}

bool WriteUnitDocument(UnitContext& unit, const TZxgcState& state, pugi::xml_node root, int adjustmentMethod) {
  SetRootAttributes(unit, state, root);
  // && stops at the first section that fails, so later ones are not attempted. The order of the
  // calls is the order of the sections in the document.
  bool ok = WriteUnitInfo(unit, root) && WriteUnitCostSummary(unit, root) && WriteBillItems(unit, root);
  if (!ok) return false;
  // A unit priced by quotas ends with its resource summary; the sections below belong to bill
  // pricing.
  if (unit.QuotaPricing) return WriteResourceSummary(unit, root);
  ok = WriteMeasureList(unit, root) && WriteOtherItems(unit, root) && WriteResourceSummary(unit, root) &&
       WriteFeesAndTaxes(unit, root) && WriteEmployerMaterials(unit, root);
  if (!ok) return false;
  // The method picks the adjustment section and also its place: cost information goes before the
  // review materials, the price index after them.
  if (adjustmentMethod == 0) return WriteCostInfoAdjustment(unit, root) && WriteReviewMaterialConsumption(unit, root);
  return WriteReviewMaterialConsumption(unit, root) && WritePriceIndexAdjustment(unit, root);
}

bool WriteUnitProjectFiles(const TQvysGcglGrid& projectGrids, const SummaryList& materials, const UnitDataList& units,
                           const TProjectRec& project, int adjustmentMethod, const QString& workFolder) {
  bool result = true;
  try {
    const bool quotaPricing = GetPricingMode(project) == U("定额计价");
    for (const auto& node : project.FZxgcNodes) {
      if (node->FTypes == 2 && node->FDeleteState != 1) {
        const TZxgcNode* parentNode = project.GetParentZxgcNode(node->FId);
        // A unit without a parent node ends the export at once, whereas missing state, grids or
        // summary below only make the result false and let the other units be written.
        if (!parentNode) return false;
        const TZxgcState* state = project.GetZxgcState(node->FId, node->FAuditId);
        // every live unit was read and summed before any document is written, and its document is
        // written from the grids its summary was rebuilt from; a unit that was not read fails the
        // export, whichever unit it is
        TQvysDwgcGrid* grids = units.GridsOf(node->FId);
        const TSCJSGCZJJKRCJData* data = units.Find(node->FId);
        if (!state || !grids || !data) {
          result = false;
        } else {
          // A new context for each unit, with an empty adjustment cache at its end, so no labour
          // adjustment is carried over from one unit to the next.
          UnitContext unit{projectGrids, *grids, materials, *data->FGrid, project,
                           parentNode->FCaption + QStringLiteral("->") + node->FCaption, quotaPricing, {}};
          PackageDocument document(U("单位工程"));
          bool written = false;
          try {
            // The node id in the file name keeps the units' documents apart. Saving is part of the
            // success: a document that was built but not saved ends the export just like one that
            // failed.
            written = WriteUnitDocument(unit, *state, document.Root(), adjustmentMethod) &&
                      document.Save(workFolder + QStringLiteral("@_Zxgc%1").arg(node->FId));
          } catch (...) {
            written = false;
          }
          if (!written) return false;
        }
      }
      Step(QStringLiteral("正在导出单位工程项目汇总数据……"), false);
    }
  } catch (...) {
    return false;
  }
  return result;
}

}  // namespace qvjsjk
