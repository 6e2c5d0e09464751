// The labour, material and machine sections of a unit document, tied to the project-wide code
// list by the six-digit related-material code.
#include <QSet>

#include "interface/NumberText.h"
#include "interface/ResourceSummary.h"
#include "interface/UnitDocument.h"
#include "interface/UnitRows.h"

namespace qvjsjk {

namespace {

// Looks a row up in the project-wide material list by trimmed name, unit and price. The caller
// passes the field numbers because the resource summary keeps these in 2, 4 and 6 and the bill
// grids in 4, 5 and 6. Null means no entry, and the callers then leave the row out instead of
// failing. The pointer refers into unit.Materials, so it is good only while that list stays
// unchanged.
const TCLXX* FoundEntry(const UnitContext& unit, const HeadlessGrid& grid, int row, int nameField, int unitField,
                        int priceField) {
  int index = -1;
  if (!FindSummaryEntry(FT(grid, row, nameField), FT(grid, row, unitField), FT(grid, row, priceField), unit.Materials, index))
    return nullptr;
  return &unit.Materials.At(index);
}

void SetNameSplit(pugi::xml_node node, const QString& name) {
  QString material;
  QString model;
  SplitResourceName(name, material, model);
  Set(node, "材料名称", material);
  Set(node, "规格型号", model);
}

// A percentage becomes a fraction: 105% gives 1.05, while 105 without the sign stays 105. The sign
// is noted before it is removed, because the number is read from the bare text.
QString IndexText(const QString& text) {
  QString t = TrimBlanks(text);
  double value = 0;
  const bool percent = t.contains(QLatin1Char('%'));
  if (percent) t.remove(QLatin1Char('%'));
  ReadNumber(t, value);
  return PlainText(percent ? value / 100 : value);
}

// Goes through a probe entry so that the key is formed by the same SummaryKey for every caller.
// Rows that agree in name, unit and price share a key; the callers pass the texts already trimmed.
QString KeyOf(const QString& name, const QString& unit, const QString& price) {
  TCLXX probe;
  probe.CLMC = name;
  probe.CLDW = unit;
  probe.CLJJ = price;
  return SummaryKey(probe);
}

}  // namespace

void SplitResourceName(const QString& name, QString& material, QString& model) {
  SplitAtLastBlank(name, material, model);
}

// The category number of a resource: 1 labour, 2 material, 3 machine, 4 main material, 5
// equipment. The first matching test wins, so a row marked 主材 or 设备 in field 11 keeps that
// category even when its unit is 工日 or 台班. Whatever matches nothing counts as material.
int ResourceCategory(const HeadlessGrid& grid, int row) {
  const QString category = FT(grid, row, 11);
  const QString code = F(grid, row, 1);
  const QString unit = FT(grid, row, 4);
  const QString name = FT(grid, row, 2);
  if (category.contains(U("主材"))) return 4;
  if (category.contains(U("设备"))) return 5;
  if (unit.contains(U("工日")) || (name.contains(U("人工费")) && unit == U("元"))) return 1;
  // These are compared with the whole name, so 电 matches only a resource called exactly that, not
  // a longer name containing it.
  static const QStringList machines{"其它机械费", "其他机械费", "汽油(机械)", "柴油(机械)", "汽油(台班)",
                                    "柴油(台班)", "电",         "木柴(机械)", "水(机械)",   "煤"};
  if (unit.contains(U("台班")) || name.contains(U("(台班)")) || machines.contains(name)) return 3;
  // Fuel not settled by the tests above is told apart by its code: 柴油 with a code starting JX, in
  // either letter case, is machine cost, and with another code it is material.
  if (name.contains(U("柴油")) || name.contains(U("汽油"))) return code.left(2).toUpper() == U("JX") ? 3 : 2;
  return 2;
}

// One element per resource row that has a code in field 1 and an entry in the project list; other
// rows are passed over and the result is still true. False comes only from an exception, and the
// nodes added before it remain under root.
bool WriteResourceSummary(const UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Resources;
    pugi::xml_node section;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      if (FT(grid, row, 1).isEmpty()) continue;
      const TCLXX* entry = FoundEntry(unit, grid, row, 2, 4, 6);
      if (!entry) continue;
      // Created at the first row that qualifies, so a unit without such rows gets no empty
      // section.
      if (!section) section = Add(root, "工料机汇总");
      const TPhbcl* mixture = MixtureOf(grid, row);
      pugi::xml_node item = Add(section, "工料机明细");
      Set(item, "代码", entry->GLCLDM);
      SetNameSplit(item, FT(grid, row, 2));
      Set(item, "单位", F(grid, row, 4));
      Set(item, "计算类别", IntText(ResourceCategory(grid, row)));
      Set(item, "定额单价", PlainField(grid, row, 6));
      Set(item, "材料单价", PlainField(grid, row, 7));
      Set(item, "数量", PlainField(grid, row, 5));
      Set(item, "品种", F(grid, row, 3));
      // A mixture shows its FPhbh here in place of the row's own remark. The same pointer decides
      // the last attribute, which is false for a mixture and true otherwise.
      Set(item, "备注", mixture ? mixture->FPhbh : F(grid, row, 14));
      Set(item, "材料暂估标志", FT(grid, row, 15) == QLatin1String("*") ? U("true") : U("false"));
      Set(item, "产地", F(grid, row, 30));
      Set(item, "厂家", F(grid, row, 31));
      Set(item, "质量档次", F(grid, row, 32));
      Set(item, "价格来源", F(grid, row, 34));
      Set(item, "材料指标分类", F(grid, row, 33));
      Set(item, "单价不由明细计算标志", mixture ? U("false") : U("true"));
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Covers the rows of the resource summary whose field 11 contains 甲供. The serial rises only when
// an element is written, so rows passed over leave no gaps in it.
bool WriteEmployerMaterials(const UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Resources;
    pugi::xml_node section;
    int counter = 1;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      if (FT(grid, row, 1).isEmpty() || !FT(grid, row, 11).contains(U("甲供"))) continue;
      const TCLXX* entry = FoundEntry(unit, grid, row, 2, 4, 6);
      if (!entry) continue;
      if (!section) section = Add(root, "发包人提供材料及设备");
      pugi::xml_node item = Add(section, "发包人提供材料及设备明细");
      Set(item, "序号", IntText(counter++));
      Set(item, "关联材料代码", entry->GLCLDM);
      SetNameSplit(item, FT(grid, row, 2));
      Set(item, "单位", F(grid, row, 4));
      Set(item, "数量", PlainField(grid, row, 5));
      Set(item, "单价", PlainField(grid, row, 7));
      Set(item, "交货方式", F(grid, row, 28));
      Set(item, "送达地点", F(grid, row, 29));
      Set(item, "备注", F(grid, row, 14));
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Takes the rows switched on in field 35, leaving mixtures out. The base price comes from field 23
// and the bid price from field 7, the field the resource summary writes as 材料单价.
bool WriteCostInfoAdjustment(const UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Resources;
    pugi::xml_node method;
    int counter = 1;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      if (FT(grid, row, 1).isEmpty() || MixtureOf(grid, row) || !ReadsAsTrue(FT(grid, row, 35))) continue;
      const TCLXX* entry = FoundEntry(unit, grid, row, 2, 4, 6);
      if (!entry) continue;
      if (!method) method = Add(Add(root, "承包人采购主要材料和设备"), "造价信息差额法");
      QString risk = FT(grid, row, 19);
      // The risk factor is written as a fraction when it carries a percent sign: 5% becomes 0.05.
      // A text without the sign keeps its number unscaled.
      if (risk.contains(QLatin1Char('%'))) {
        risk.remove(QLatin1Char('%'));
        risk = PlainText(TextToNumber(risk) / 100);
      }
      risk = NumberOrZero(risk);
      pugi::xml_node item = Add(method, "造价信息差额法明细");
      Set(item, "序号", IntText(counter++));
      Set(item, "关联材料代码", entry->GLCLDM);
      SetNameSplit(item, FT(grid, row, 2));
      Set(item, "单位", F(grid, row, 4));
      Set(item, "数量", PlainField(grid, row, 5));
      Set(item, "基准单价", PlainField(grid, row, 23));
      Set(item, "投标单价", PlainField(grid, row, 7));
      Set(item, "风险系数", PlainOf(risk));
      Set(item, "备注", F(grid, row, 14));
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Reads its own grid, not the resource summary, with the name in field 1 and the unit in field 2.
// The rows are not looked up in the project list, so they carry no related material code and none
// is dropped for lacking an entry.
bool WritePriceIndexAdjustment(const UnitContext& unit, pugi::xml_node root) {
  try {
    const HeadlessGrid& grid = unit.Grids.FZjzsGrid;
    pugi::xml_node method;
    int counter = 1;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      if (MixtureOf(grid, row) || RowIsEmpty(grid, row)) continue;
      if (!method) method = Add(Add(root, "承包人采购主要材料和设备"), "价格指数差额法");
      pugi::xml_node item = Add(method, "价格指数差额法明细");
      Set(item, "序号", IntText(counter++));
      SetNameSplit(item, FT(grid, row, 1));
      Set(item, "单位", F(grid, row, 2));
      Set(item, "变值权重", PlainField(grid, row, 3));
      Set(item, "基本价格指数", IndexText(F(grid, row, 4)));
      Set(item, "现行价格指数", IndexText(F(grid, row, 5)));
    }
    return true;
  } catch (...) {
    return false;
  }
}

// For each bill item in the four grids, writes how much of each material flagged IsPscl goes into
// one unit of the item. Items without such a material produce no element.
bool WriteReviewMaterialConsumption(const UnitContext& unit, pugi::xml_node root) {
  try {
    pugi::xml_node section;
    for (const HeadlessGrid* grid : {&unit.Grids.FJjbGrid, &unit.Grids.FCsGrid, &unit.Grids.FQtxmGrid, &unit.Grids.FQzspGrid})
      for (int b = grid->FixedRows; b < grid->RowCount(); ++b) {
        if (KindOf(*grid, b) != paQd) continue;
        const int end = BlockEnd(*grid, b);
        QSet<QString> seen;
        pugi::xml_node item;
        // the quantity of each resource key in this item, summed once
        QHash<QString, double> sums;
        // Adds up all material rows of the item first, because one resource may stand under
        // several quotas while only its first row is written below. Quantities of 2 and 3 under
        // the same key give 5.
        for (int w = b; w <= end; ++w) {
          if (KindOf(*grid, w) != paCl) continue;
          QString quantity = F(*grid, w, 2001);
          // A bracketed quantity counts like any other: [2.5] is read as 2.5.
          quantity.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
          sums[KeyOf(FT(*grid, w, 4), FT(*grid, w, 5), FT(*grid, w, 6))] += TextToNumber(quantity);
        }
        const double itemQuantity = TextToNumber(F(*grid, b, 2001));
        for (int v = b; v <= end; ++v) {
          if (KindOf(*grid, v) != paCl) continue;
          const TCLXX* entry = FoundEntry(unit, *grid, v, 4, 5, 6);
          if (!entry || seen.contains(entry->GLCLDM)) continue;
          // Marked before the flag is tested, so later rows with the same code are dismissed at
          // once whether or not the material is written.
          seen.insert(entry->GLCLDM);
          if (!entry->IsPscl) continue;
          if (!section) section = Add(root, "需评审材料及设备的清单消耗量");
          if (!item) {
            item = Add(section, "清单明细");
            QString code = FT(*grid, b, 3);
            if (code.endsWith(QLatin1Char('*'))) code.chop(1);
            Set(item, "项目编码", code);
            Set(item, "项目名称", FT(*grid, b, 4));
            Set(item, "计量单位", FT(*grid, b, 5));
            Set(item, "工程量", PlainField(*grid, b, 2001));
          }
          const double sum = sums.value(KeyOf(FT(*grid, v, 4), FT(*grid, v, 5), FT(*grid, v, 6)));
          // A total of 5 in an item of 20 gives 0.25, written with six decimals. A zero or
          // negative item quantity gives 0, which avoids the division.
          const double perUnit = itemQuantity > 0 ? sum / itemQuantity : 0;
          pugi::xml_node detail = Add(item, "材料及设备耗量明细");
          Set(detail, "关联材料代码", entry->GLCLDM);
          Set(detail, "消耗量", DecimalsText(6, perUnit));
          Set(detail, "招标编码", entry->ZBBM);
          SetNameSplit(detail, FT(*grid, v, 4));
          Set(detail, "单位", FT(*grid, v, 5));
          Set(detail, "单价", PlainField(*grid, v, 8));
        }
      }
    return true;
  } catch (...) {
    return false;
  }
}

// Fills the element that WriteOtherItems has already created, from the rows marked with an
// asterisk in field 15. Rows without an entry in the project list are left out.
bool WriteProvisionalMaterials(const UnitContext& unit, pugi::xml_node parent) {
  try {
    const HeadlessGrid& grid = unit.Grids.FClbGrid;
    int counter = 1;
    for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
      if (FT(grid, row, 1).isEmpty() || FT(grid, row, 15) != QLatin1String("*")) continue;
      const int index = unit.Materials.IndexOfKey(KeyOf(FT(grid, row, 2), FT(grid, row, 4), FT(grid, row, 6)));
      if (index < 0) continue;
      const TCLXX& entry = unit.Materials.At(index);
      const double quantity = TextToNumber(F(grid, row, 5));
      const double price = TextToNumber(F(grid, row, 7));
      pugi::xml_node item = Add(parent, "材料及设备暂估价明细");
      Set(item, "序号", IntText(counter++));
      Set(item, "招标编码", entry.ZBBM);
      Set(item, "关联材料代码", entry.GLCLDM);
      SetNameSplit(item, FT(grid, row, 2));
      Set(item, "单位", F(grid, row, 4));
      Set(item, "暂估数量", ShortestText(quantity));
      Set(item, "暂估单价", ShortestText(price));
      // The product is taken from the unrounded numbers of the row, not from the two texts written
      // above.
      Set(item, "暂估合价", ShortestText(quantity * price));
      Set(item, "品种", F(grid, row, 3));
      Set(item, "备注", F(grid, row, 14));
      Set(item, "产地", F(grid, row, 30));
      Set(item, "厂家", F(grid, row, 31));
      Set(item, "质量档次", F(grid, row, 32));
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace qvjsjk
