/*
 * Fills a grid view with the fixed column set of one window grid, chosen by a kind value.
 * CreateGridColumns picks the lists for the kind and hands them to Add one after another, and Add
 * turns each entry into a column. List order and call order therefore decide the column order. Two
 * shared lists hold the figures and the row state of the bill sheets, so a change in either
 * reaches every kind that joins it.
 */
#include "app/progress/uProgreGridColumns.h"

#include "platform/widgets/ColumnView.h"
#include "platform/widgets/GridColumn.h"

#include <initializer_list>

namespace progress {

namespace {

// One column as plain data. It holds only pointers, so field and caption have to be string
// literals or other text that outlives the lists.
struct TColumn {
  // Serves as the data field and as the tail of the column's name, and goes through Latin-1, so
  // keep it to ASCII.
  const char* field;
  // Goes through fromUtf8, so this source has to stay UTF-8.
  const char* caption;
  int width;  // 0: hidden
};

using TColumns = std::initializer_list<TColumn>;

// The figures every bill sheet shows after its own columns.
const TColumns kFigures{
    {"SBL", "申报量", 80},          {"SBBL", "申报比例(%)", 80},    {"SBMoney", "申报金额", 90},
    {"SDL", "审定量", 80},          {"SDBL", "审定比例(%)", 80},    {"SDHJ", "审定合价", 90},
    {"LJL", "累计量", 80},          {"LJBL", "累计比例(%)", 80},    {"LJMoney", "累计金额", 90},
    {"SYL", "剩余量", 80},          {"SYBL", "剩余比例(%)", 80},    {"SYMoney", "剩余金额", 90},
    {"SHCELC", "审核差额量差", 90}, {"SHCEHJC", "审核差额合价差", 100}, {"Remarks", "备注", 120}};

// Read by the painting and the commands, never shown.
const TColumns kRowState{{"SID", "SID", 0},         {"GUIDA", "GUIDA", 0},     {"GUIDB", "GUIDB", 0},
                         {"GUIDC", "GUIDC", 0},     {"GUIDD", "GUIDD", 0},     {"GUIDE", "GUIDE", 0},
                         {"ProID", "ProID", 0},     {"IsType", "IsType", 0},   {"ColorID", "ColorID", 0},
                         {"gdBkColor", "填充颜色", 0}, {"SBLock", "锁定申报", 0}, {"SDLock", "锁定审定", 0},
                         {"SBBLTag", "SBBLTag", 0}, {"SDBLTag", "SDBLTag", 0}, {"IsDrf", "IsDrf", 0}};

// Appends the columns after those already in the view. The name is built from the view's object
// name, which must be set beforehand: field Code in a view named gdHTW gives gdHTWCode. Nothing
// checks for repeats, so lists joined for one kind must not share a field, or two columns get the
// same name.
void Add(widgets::ColumnView& view, const TColumns& columns) {
  for (const TColumn& c : columns) {
    // A hidden column is created at width 60, not 0, so it has a usable width if something shows
    // it later.
    widgets::GridColumn* column =
        view.CreateColumn(view.objectName() + QLatin1String(c.field), QString::fromUtf8(c.caption),
                          QLatin1String(c.field), c.width > 0 ? c.width : 60);
    column->SetEditing(false);
    if (c.width == 0) column->SetVisible(false);
    // The row painter colours rows by kind through this column.
    if (qstrcmp(c.field, "ColorID") == 0) column->SetTag(7);
  }
}

}  // namespace

// All columns are made inside one BeginUpdate and EndUpdate pair, so a case must leave by break
// and not by return. Existing columns are not removed first; a second call on the same view asks
// for the whole set again.
void CreateGridColumns(widgets::ColumnView& view, TGridColumns kind) {
  view.BeginUpdate();
  // There is no default case, which lets a compiler warn when a new kind has no columns yet.
  switch (kind) {
    case TGridColumns::NavBar:
      // The two dates have width 0 but carry real captions, unlike the key columns, whose caption
      // just repeats the field.
      Add(view, {{"Name", "名称", 200}, {"GUIDA", "GUIDA", 0}, {"GUIDB", "GUIDB", 0}, {"ProType", "ProType", 0},
                 {"IsType", "IsType", 0}, {"Period", "Period", 0}, {"IsEnd", "IsEnd", 0}, {"StartDate", "开始", 0},
                 {"StopDate", "结束", 0}});
      break;
    case TGridColumns::PeriodTree:
      Add(view, {{"Name", "工程名称", 150}, {"GUIDA", "GUIDA", 0}, {"GUIDC", "GUIDC", 0}, {"CJZLeve", "CJZLeve", 0}});
      break;
    case TGridColumns::Items:
      // 7 columns of its own, then 15 figures and 15 state columns: 37 in all, of which 22 are
      // visible.
      Add(view, {{"Code", "编码", 130}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"YSHTGCL", "预算合同工程量", 100},
                 {"YSHTDJ", "预算合同单价", 90}, {"YSHTHJ", "预算合同合价", 100}, {"QBGCL", "清标工程量", 80}});
      Add(view, kFigures);
      Add(view, kRowState);
      break;
    case TGridColumns::Measures:
      Add(view, {{"Code", "编码", 130}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"YSHTGCL", "预算合同工程量", 100},
                 {"YSHTDJ", "预算合同单价", 90}, {"YSHTHJ", "预算合同合价", 100}, {"SB_JSGSType", "计算方式", 80},
                 {"SB_JSGS", "计算基础", 120}, {"SB_FL", "费率", 60}});
      Add(view, kFigures);
      Add(view, kRowState);
      // These two hidden columns are needed for this kind alone, so they stay out of the shared
      // row state list.
      Add(view, {{"FYLB", "FYLB", 0}, {"AFLJQ", "AFLJQ", 0}});
      break;
    case TGridColumns::OtherItems:
      // There is no Code column here, so Name comes first, while in Items it is second. Code that
      // serves several kinds should find a column by field, not by position.
      Add(view, {{"Name", "名称", 200}, {"Unit", "单位", 50}, {"YSHTGCL", "预算合同工程量", 100},
                 {"YSHTDJ", "预算合同单价", 90}, {"YSHTHJ", "预算合同合价", 100}});
      Add(view, kFigures);
      Add(view, kRowState);
      break;
    case TGridColumns::Materials:
      // YSHTGCL is the same field as in Items under another caption; the caption can change
      // freely, the field cannot.
      Add(view, {{"Code", "编码", 90}, {"Name", "名称", 160}, {"GGXH", "规格型号", 90}, {"Unit", "单位", 50},
                 {"YSHTGCL", "预算合同数量", 90}, {"YSHTDJ", "单价", 80}, {"YSHTHJ", "预算合同合价", 100}});
      Add(view, kFigures);
      Add(view, kRowState);
      break;
    case TGridColumns::UnitFees:
      // The shared figures do not fit here: the approved amount is field SDMoney, while kFigures
      // has SDHJ. Without kRowState there is also no ColorID column, so no column gets tag 7.
      Add(view, {{"Code", "费用编号", 80}, {"Name", "费用名称", 200}, {"JSGS", "公式", 140}, {"FL", "费率", 60},
                 {"YSMoney", "合同金额", 100}, {"SBMoney", "申报金额", 100}, {"SDMoney", "审定金额", 100},
                 {"LJMoney", "累计金额", 100}, {"SYMoney", "剩余金额", 100}, {"GUIDA", "GUIDA", 0},
                 {"GUIDB", "GUIDB", 0}, {"SID", "SID", 0}});
      break;
    case TGridColumns::Summary:
      // The contract amount is field HTMoney here and YSMoney in UnitFees, under the same caption.
      Add(view, {{"Name", "名称", 260}, {"HTMoney", "合同金额", 110}, {"SBMoney", "申报金额", 110},
                 {"SDMoney", "审定金额", 110}, {"LJMoney", "累计金额", 110}, {"SYMoney", "剩余金额", 110},
                 {"GUIDA", "GUIDA", 0}});
      break;
    case TGridColumns::Outside:
      // Ratios and amounts without quantities, so the list is written out. Joining kFigures as
      // well would repeat SBBL, SBMoney, Remarks and others.
      Add(view, {{"Code", "编码", 100}, {"Name", "名称", 200}, {"TaiType", "台账类型", 0}, {"State", "任务状态", 0},
                 {"FYMoney", "费用金额", 100}, {"SBBL", "申报比例(%)", 80}, {"SBMoney", "申报金额", 90},
                 {"SDBL", "审定比例(%)", 80}, {"SDMoney", "审定金额", 90}, {"LJBL", "累计比例(%)", 80},
                 {"LJMoney", "累计金额", 90}, {"SYBL", "剩余比例(%)", 80}, {"SYMoney", "剩余金额", 90},
                 {"SHCEHJC", "合价差", 90}, {"Remarks", "备注", 120}, {"GUIDA", "GUIDA", 0}, {"GUIDC", "GUIDC", 0},
                 {"SID", "SID", 0}});
      break;
    case TGridColumns::PaymentRecords:
      // Five amounts, from BSMoney to ZFMoney, are created hidden but with full captions.
      Add(view, {{"QS", "期数", 120},
                 {"Money", "合同金额", 100},
                 {"BSMoney", "本期报送金额", 0},
                 {"SDMoney", "本期审定金额", 0},
                 {"SumMoney", "累计到本期金额", 0},
                 {"SYMoney", "剩余金额", 0},
                 {"ZFMoney", "实际支付金额", 0},
                 {"NowChanZMoney", "当期产值", 100},
                 {"NowChanZYingFMoney", "当期产值应付", 100},
                 {"NowYingFMoney", "当期应付", 100},
                 {"LJChanZMoney", "累计产值", 100},
                 {"LJChanZYingFMoney", "累计产值应付", 100},
                 {"LJYingFMoney", "累计应付", 100},
                 {"YingFMoney", "还应付款", 100},
                 {"HTYKMoney", "合同约定余款", 100},
                 {"Remarks", "备注", 120},
                 {"GUIDA", "GUIDA", 0}});
      break;
    case TGridColumns::Labour:
      // Joins the row state but not the figures, since its own list already has Remarks and its
      // settlement columns.
      Add(view, {{"Code", "编码", 175}, {"Name", "名称", 200}, {"Unit", "单位", 50}, {"HTGCL_Label", "合同工程量", 90},
                 {"DERGFHJ_Label", "定额人工费", 90}, {"JSGCL", "结算工程量", 90},
                 {"JQRGFXS", "基期人工费系数(%)", 120}, {"TZQRGFXS", "调整期人工费系数(%)", 130},
                 {"JCHJ", "价差合价", 90}, {"Remarks", "备注", 120}});
      Add(view, kRowState);
      break;
    case TGridColumns::AdjustFees:
      // The note field is spelled Remark here, but Remarks in the other kinds that have one.
      Add(view, {{"Code", "费用编号", 80}, {"Name", "费用名称", 200}, {"JSJC", "计算公式", 160}, {"Tax", "费率(%)", 70},
                 {"Money", "金额", 100}, {"Remark", "备注", 120}, {"GUIDA", "GUIDA", 0}, {"GUIDB", "GUIDB", 0}});
      break;
    case TGridColumns::MaterialAdjust:
      // FXXSLabel is the visible column; TZFW stays hidden under nearly the same caption.
      Add(view, {{"Code", "材料编码", 90}, {"Name", "材料名称", 150}, {"GGXH", "规格型号", 90}, {"Unit", "单位", 50},
                 {"HTDJ", "投标单价", 80}, {"JPrice", "基准单价", 80}, {"CGPrice", "调整期单价", 80},
                 {"FXXSLabel", "风险系数", 90}, {"TZFW", "风险系数(%)", 0}, {"GS", "结算单价生产方式", 110},
                 {"JSDJ", "结算单价", 80}, {"JSSL", "结算数量", 80}, {"JC", "价差", 70}, {"JCHJ", "价差合价", 90},
                 {"PCXS", "偏差系数", 0}, {"Remarks", "备注", 120}, {"GUIDA", "GUIDA", 0}, {"SID", "SID", 0}});
      break;
    case TGridColumns::PayableFees:
      // TaxLabel is what the user sees as the ratio, with Tax kept beside it as a hidden column.
      Add(view, {{"Code", "费用编号", 80}, {"Name", "费用名称", 200}, {"BQCZ", "本期产值", 162},
                 {"LJCZ", "累计产值(到本期)", 120}, {"TaxLabel", "支付比例(%)", 162}, {"LJYiFu", "累计已付(到本期)", 120},
                 {"BQCZYingFu", "本期产值应付", 161}, {"Remarks", "备注", 390}, {"GUIDA", "GUIDA", 0}, {"SID", "SID", 0},
                 {"IsType", "IsType", 0}, {"IsTotal", "IsTotal", 0}, {"ZFType", "ZFType", 0}, {"ModeType", "ModeType", 0},
                 {"Tax", "Tax", 0}});
      break;
    case TGridColumns::DeductionFees:
      // The visible widths add up to 80 + 529 + 161 + 390 = 1160, the same as 80 + 307 + 221 + 162
      // + 390 in SummaryFees. Change both together to keep the two sheets equally wide.
      Add(view, {{"Code", "费用编号", 80}, {"Name", "费用名称", 529}, {"Money", "金额", 161}, {"Remarks", "备注", 390},
                 {"GUIDA", "GUIDA", 0}, {"SID", "SID", 0}, {"IsType", "IsType", 0}, {"IsTotal", "IsTotal", 0}});
      break;
    case TGridColumns::SummaryFees:
      Add(view, {{"Code", "费用编号", 80}, {"Name", "合计", 307}, {"JSJC", "计算公式", 221}, {"Money", "金额", 162},
                 {"Remarks", "备注", 390}, {"GUIDA", "GUIDA", 0}, {"SID", "SID", 0}, {"IsType", "IsType", 0}});
      break;
  }
  view.EndUpdate();
}

}  // namespace progress
