/*
 * Gives the grids and trees of the settlement window their designed columns from tables of field,
 * caption and width. CreateGridColumns picks the tables for a kind and hands them one after
 * another to Add, which creates one column per entry in the order listed. Two tables are shared:
 * kRiskSplit by the itemised works and the unit-price measures, kRowState by the kinds whose rows
 * carry the full set of hidden fields. The remaining kinds spell out their few hidden fields
 * themselves. Nothing is kept here between calls; the result lives in the view.
 */
#include "app/settlement/uFinishWorkColumns.h"

#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridColumn.h"

#include <initializer_list>

namespace settlement {

namespace {

// One column to create. The field is both the dataset field and the tail of the column's name, so
// it should occur once per view; captions may repeat, as 定额人工费合价 does in the labour sheet. Both
// pointers refer to string literals, which live as long as the program, so entries can be copied
// freely.
struct TColumn {
  const char* field;
  // UTF-8 text, unlike field, which Add reads as Latin-1: a field name outside that range would
  // come out garbled.
  const char* caption;
  int width;  // 0: hidden
};

using TColumns = std::initializer_list<TColumn>;

// Read by the painting and the commands, never shown.
const TColumns kRowState{{"SID", "SID", 0},       {"GUIDA", "GUIDA", 0},   {"GUIDB", "GUIDB", 0},
                         {"GUIDC", "GUIDC", 0},   {"GUIDD", "GUIDD", 0},   {"GUIDE", "GUIDE", 0},
                         {"ProID", "ProID", 0},   {"IsType", "IsType", 0}, {"ColorID", "ColorID", 0},
                         {"gdBkColor", "填充颜色", 0}, {"IsDrf", "IsDrf", 0}};

// The risk split of the itemised works and the unit-price measures.
const TColumns kRiskSplit{{"JSGCL", "结算工程量", 90},      {"PC", "偏差", 70},
                          {"PCL", "偏差率(%)", 80},         {"IsTZ", "是否调整", 70},
                          {"FXXS", "风险系数", 70},         {"FXNGCL", "风险内工程量", 90},
                          {"FXNZHDJ", "风险内综合单价", 100}, {"FXNHJ", "风险内合价", 100},
                          {"FXWGCL", "风险外工程量", 90},   {"FXWZHDJ", "风险外综合单价", 100},
                          {"FXWHJ", "风险外合价", 100}};

// Adds to what the view already holds and removes nothing, which is how CreateGridColumns composes
// one grid from several tables. The order of the calls is therefore the order of creation.
void Add(widgets::ColumnView& view, const TColumns& columns) {
  for (const TColumn& c : columns) {
    // A width of 90 is passed on as it is; 0 becomes 60 and the column is hidden below, so it has
    // a usable width if it is ever made visible. Field Code in a view named TreeList_CLTZ gives
    // the column name TreeList_CLTZCode.
    widgets::GridColumn* column =
        view.CreateColumn(view.objectName() + QLatin1String(c.field), QString::fromUtf8(c.caption),
                          QLatin1String(c.field), c.width > 0 ? c.width : 60);
    column->SetEditing(false);
    if (c.width == 0) column->SetVisible(false);
    // qstrcmp compares the characters, where == would compare two addresses. ColorID comes from
    // kRowState alone, so kinds built without that table have no tagged column.
    if (qstrcmp(c.field, "ColorID") == 0) column->SetTag(7);
  }
}

}  // namespace

// Meant for one call per view: a second call would ask for the same column names again. The switch
// covers each TGridColumns value and has no default, so a compiler can warn when a kind is added
// without columns.
void CreateGridColumns(widgets::ColumnView& view, TGridColumns kind) {
  // Must be paired with the EndUpdate at the end, so the cases leave by break; a return inside the
  // switch would skip it.
  view.BeginUpdate();
  switch (kind) {
    case TGridColumns::NavBar:
      Add(view, {{"Name", "名称", 220}, {"GUIDA", "GUIDA", 0}, {"GUIDB", "GUIDB", 0}, {"IsType", "IsType", 0}});
      break;
    case TGridColumns::ChildTree:
      Add(view, {{"Name", "工程名称", 150}, {"GUIDA", "GUIDA", 0}, {"GUIDC", "GUIDC", 0}, {"CJZLeve", "CJZLeve", 0}});
      break;
    case TGridColumns::Items:
      Add(view, {{"Code", "编码", 130}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"YSGCL", "预算工程量", 90},
                 {"YSHTDJ", "合同单价", 80}, {"YSHTHJ", "合同合价", 100}, {"DERGF", "定额人工费单价", 100},
                 {"DERGFHJ", "定额人工费", 90}, {"QBGCL", "清标工程量", 80}});
      // The settled quantity JSGCL comes from this table, so the literal tables around it must not
      // list it again.
      Add(view, kRiskSplit);
      Add(view, {{"JSHJ", "结算", 100}, {"ZJHJ", "增减", 90}, {"Method", "调差记录", 70}, {"QBHJ", "清标后合价", 100},
                 {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::Measures:
      Add(view, {{"Code", "编码", 130}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"HTGCL", "合同工程量", 90},
                 {"YSHTDJ", "合同单价", 80}, {"YSHTHJ", "合同合价", 100}, {"JSJC", "计算基础", 140},
                 {"FL", "费率(%)", 60}, {"JSFS", "结算方式", 90}, {"JSGCL", "结算工程量", 90}, {"LC", "量差", 80},
                 {"LCBL", "量差比例(%)", 90}, {"JSPrice", "结算单价", 90}, {"JSMoney", "结算金额", 100},
                 {"Remarks", "备注", 120}});
      Add(view, kRowState);
      // IsType and ColorID have already come with kRowState; these are just the further hidden
      // fields of the measures.
      Add(view, {{"FYLB", "FYLB", 0}, {"AFLJQ", "AFLJQ", 0}});
      break;
    case TGridColumns::UnitMeasures:
      Add(view, {{"Code", "编码", 130}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"HTGCL", "合同工程量", 90},
                 {"YSHTDJ", "合同单价", 80}, {"YSHTHJ", "合同合价", 100}, {"QBGCL", "清标工程量", 80}});
      Add(view, kRiskSplit);
      Add(view, {{"JSMoney", "结算金额", 100}, {"ZJHJ", "增减", 90}, {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::BeyondRisk:
      Add(view, {{"Code", "编码", 120}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"FXWGCL", "工程量", 80},
                 {"FXWZHDJ", "综合单价", 90}, {"FXWHJ", "合价", 100}, {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::OtherItems:
      Add(view, {{"Name", "名称", 220}, {"Unit", "单位", 50}, {"YSHTGCL", "合同工程量", 90}, {"YSHTDJ", "合同单价", 90},
                 {"YSHTHJ", "合同合价", 100}, {"JSGCL", "结算工程量", 90}, {"Price", "结算单价", 90},
                 {"JSMoney", "结算金额", 100}, {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::Resources:
      Add(view, {{"Code", "材料编码", 100}, {"Name", "材料名称", 160}, {"GGXH", "规格型号", 100}, {"Unit", "单位", 50},
                 {"YSSL", "合同数量", 80}, {"JJ", "基价", 80}, {"TJ_HT", "调价（合同）", 90}, {"SL", "数量", 80},
                 {"JSMoney", "结算金额", 100}, {"TJ_JS", "调价（结算）", 90}, {"DJC_JS", "单价差（结算）", 100},
                 {"FJC_JS", "复价差（结算）", 100}, {"IsJGCL", "IsJGCL", 0}});
      Add(view, kRowState);
      break;
    case TGridColumns::Fees:
      Add(view, {{"Code", "费用编码", 90}, {"Name", "费用名称", 200}, {"JSGS", "计算公式", 160}, {"FL", "费率", 60},
                 {"Money", "金额", 100}, {"JSMoney", "结算金额", 100}, {"JC", "价差", 90}, {"Label", "Label", 0},
                 {"OrderA", "OrderA", 0}});
      Add(view, kRowState);
      break;
    case TGridColumns::Summary:
      Add(view, {{"Name", "名称", 260}, {"HTMoney", "合同金额", 120}, {"SDMoney", "结算金额", 120},
                 {"GUIDA", "GUIDA", 0}});
      break;
    case TGridColumns::AdjustSummary:
      Add(view, {{"Name", "名称", 260}, {"SDMoney", "金额", 120}, {"GUIDA", "GUIDA", 0}});
      break;
    case TGridColumns::Labour:
      // DisplayTextKind and CellEditor find these columns by exact field name, so a field renamed
      // here loses its rules there. JSGCL_Label and JSGCL are two different fields to them.
      Add(view, {{"Code", "项目编码", 130}, {"Name", "项目名称", 200}, {"Unit", "单位", 50}, {"YSHTGCL", "工程量", 80},
                 {"YSHTDJ", "综合单价", 80}, {"DERGF", "定额人工费", 90}, {"DERGFHJ", "定额人工费合价", 100},
                 {"JSGCL_Label", "结算工程量", 90}, {"JSDERGFHJ_Label", "结算定额人工费", 110},
                 {"Mould", "人工调差模板", 110}, {"Stage", "阶段", 50}, {"ZBSL", "分期工程量", 90},
                 {"ZBXS", "工程量（占比%）", 110}, {"RGFXS_JQ", "基期系数(%)", 90}, {"RGFXS_TZQ", "调整系数(%)", 90},
                 {"TZDERGFDJ", "定额人工费单价", 100}, {"TZDERGFHJ", "定额人工费合价", 100}, {"JC", "价差", 80},
                 {"JCHJ", "价差合价", 90}, {"JSGS", "调整公式", 140}, {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::AdjustFees:
      // Names its hidden fields itself; adding kRowState as well would create SID, GUIDA and GUIDB
      // twice.
      Add(view, {{"Code", "费用编号", 80}, {"Name", "费用名称", 200}, {"JSJC", "计算基础", 160}, {"Tax", "费率", 70},
                 {"Money", "金额", 100}, {"Remark", "备注", 120}, {"Label", "Label", 0}, {"GUIDA", "GUIDA", 0},
                 {"GUIDB", "GUIDB", 0}, {"SID", "SID", 0}});
      break;
    case TGridColumns::MaterialAdjust:
      Add(view, {{"Code", "材料编码", 100}, {"Name", "材料名称", 160}, {"GGXH", "规格型号", 100}, {"Unit", "单位", 50},
                 {"ZBSL", "数量", 80}, {"JSSL_Label", "结算数量", 80}, {"ZBXS", "占比", 60}, {"TBDJ", "投标单价", 80},
                 {"JPrice", "基准单价", 80}, {"CGPrice", "调整期单价", 90}, {"FXXSLabel", "风险系数", 90},
                 {"JSDJ", "结算单价", 80}, {"JC", "价差", 80}, {"JCHJ", "价差合价", 90},
                 {"JSGS", "结算单价生产方式", 130}, {"CLLB", "材料类别", 90}, {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::FeeDetails:
      Add(view, {{"Code", "费用编号", 90}, {"Name", "工程名称", 240}, {"JSMoney", "金额(结算)", 120},
                 {"HTNMoney", "合同内金额", 120}, {"Remark", "备注", 160}, {"IsType", "IsType", 0},
                 {"GUIDA", "GUIDA", 0}, {"SID", "SID", 0}});
      break;
    case TGridColumns::LedgerSummary:
      Add(view, {{"Code", "费用编号", 110}, {"Name", "费用名称", 260}, {"Money", "金额", 120}, {"Remark", "备注", 160},
                 {"GUIDA", "GUIDA", 0}, {"GUIDC", "GUIDC", 0}, {"SID", "SID", 0}});
      break;
  }
  view.EndUpdate();
}

}  // namespace settlement
