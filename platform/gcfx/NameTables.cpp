#include "platform/gcfx/NameTables.h"

#include <algorithm>
#include <initializer_list>

namespace gcfx {
namespace {

struct ColumnName {
  int Column;
  const char16_t* Name;
};

const ColumnName kInfoColumns[] = {{2, u"Name"}, {3, u"Content"}};       // kinds 0, 15, 20
const ColumnName kParameterColumns[] = {{1, u"Name"}, {2, u"Content"}};  // kinds 1, 16, 21
const ColumnName kSummaryColumns[] = {                                   // kind 9
    {2, u"CLName"},
    {3, u"GGXH"},
    {4, u"FUnit"},
    {5, u"CLDJ"},
    {6, u"PP"},
    {10, u"Code"},
    {11, u"CD"},
    {12, u"CJ"},
    {13, u"ZLDC"},
    {15, u"单位工程名称"},
    {16, u"造价"},
    {17, u"单位造价"},
    {18, u"规费"},
    {19, u"安全文明费"},
    {20, u"评标价"},
    {21, u"可竞争措施费"},
    {22, u"安全施工费"},
    {23, u"文明施工费"},
    {24, u"临时设施费"},
    {25, u"工程规模"},
    {26, u"规模单位"},
    {27, u"暂估价"},
    {28, u"备注"},
    {30, u"专业工程暂估价"},
    {31, u"暂列金额"},
    {32, u"优质工程奖励"},
};

QStringList MakeList(std::initializer_list<const char16_t*> names) {
  QStringList list;
  for (const char16_t* name : names) list << QString::fromUtf16(name);
  return list;
}

template <size_t N>
bool FindColumn(const ColumnName (&table)[N], int column, QString& name) {
  for (const ColumnName& entry : table)
    if (entry.Column == column) {
      name = QString::fromUtf16(entry.Name).trimmed();
      return true;
    }
  return false;
}

}  // namespace

bool GridColumnFieldName(int gridKind, int column, QString& name) {
  switch (gridKind) {
    case 0:
    case 15:
    case 20:
      return FindColumn(kInfoColumns, column, name);
    case 1:
    case 16:
    case 21:
      return FindColumn(kParameterColumns, column, name);
    case 9:
      return FindColumn(kSummaryColumns, column, name);
    default:
      return false;
  }
}

const QStringList& SysDataMemberNames(int level) {
  // Member 45 of the project is never read or written; its empty name keeps the positions.
  static const QStringList kProject = MakeList({
      u"投标报价汇总表模板名称",
      u"其他项目清单模板名称",
      u"材料购置费清单模板名称",
      u"零星工作人工模板名称",
      u"规费税金清单模板名称",
      u"需评审材料清单模板名称",
      u"自动更新汇总数据",
      u"报价总表是否填报单位工程",
      u"自动提取零星项目工作费",
      u"税金规定费率",
      u"金额大写规则",
      u"合计金额取整",
      u"封面打印取整",
      u"选中项目库索引",
      u"选中定额库索引",
      u"选中项目库名称",
      u"选中定额库名称",
      u"编制说明模板索引",
      u"编制说明模板名称",
      u"工程项目设置模板索引",
      u"工程项目设置模板名称",
      u"项目库选中标识",
      u"活动控件索引",
      u"活动页索引",
      u"汇总活动页索引",
      u"※工程项目_工程名称※",
      u"※工程项目_单项工程名称集合※",
      u"※工程项目_中标价(小写)※",
      u"※工程项目_中标价(大写)※",
      u"※工程项目_总价(小写)※",
      u"※工程项目_总价(大写)※",
      u"※工程项目_规费(小写)※",
      u"※工程项目_规费(大写)※",
      u"※工程项目_安全措施费(小写)※",
      u"※工程项目_安全措施费(大写)※",
      u"※工程项目_评标价(小写)※",
      u"※工程项目_评标价(大写)※",
      u"使用的报表组名",
      u"工程项目模块配置",
      u"工程项目清单模块配置",
      u"辅助窗口显示状态",
      u"※工程项目名称※",
      u"工程计价模式名称",
      u"※标段※",
      u"分部取费变量定义",
      u"",
      u"编制说明模板类型",
      u"综合单价模板修改",
      u"费用模板修改",
      u"右边工具栏",
      u"价格表调价方式",
      u"措施模板修改",
      u"计算模板",
      u"系统其它信息",
      u"工程文件类型",
      u"查找选项",
      u"除税办法",
  });
  static const QStringList kSingleItem = MakeList({
      u"自动更新汇总数据",
      u"选中项目库索引",
      u"选中定额库索引",
      u"选中项目库名称",
      u"选中定额库名称",
      u"编制说明模板索引",
      u"编制说明模板名称",
      u"工程项目设置模板索引",
      u"工程项目设置模板名称",
      u"项目库选中标识",
      u"活动控件索引",
      u"活动页索引",
      u"※工程名称※",
      u"※单位工程名称集合※",
      u"※工程造价(小写)※",
      u"※工程造价(大写)※",
      u"※工程单位造价※",
      u"单项工程模块配置",
      u"单项汇总模块配置",
      u"※工程项目名称※",
      u"※单项工程名称※",
      u"※标段※",
      u"编制说明模板类型",
      u"报价总表是否填报单位工程",
      u"右边工具栏",
      u"汇总活动页索引",
      u"单项工程模式",
      u"专用工程名称",
  });
  static const QStringList kUnitProject = MakeList({
      u"选中项目库索引",
      u"选中定额库索引",
      u"选中项目库名称",
      u"选中定额库名称",
      u"编制说明模板索引",
      u"编制说明模板名称",
      u"工程项目设置模板索引",
      u"工程项目设置模板名称",
      u"单位工程类型名称",
      u"单位工程类型索引",
      u"项目库选中标识",
      u"活动控件索引",
      u"活动页索引",
      u"※单位工程名称※",
      u"※工程名称※",
      u"模板按每万元摊销",
      u"直接汇总模板摊销量",
      u"摊销临设",
      u"单位工程模块配置",
      u"※单位工程造价(小写)※",
      u"※单位工程造价(大写)※",
      u"※单位工程单位造价※",
      u"※单位工程_工程类别※",
      u"※单位工程_企业类别※",
      u"※单位工程_企业级别※",
      u"※单位工程_结构类型※",
      u"※单位工程_所在地区※",
      u"※单位工程_地点类别※",
      u"※单位工程_有无文明施工费※",
      u"※单位工程_预算类型※",
      u"※工程项目名称※",
      u"※单项工程名称※",
      u"※标段※",
      u"单位工程编制说明模板类型",
      u"右边工具栏",
      u"单位工程模式",
      u"计算模板",
      u"自动套用比重表",
      u"单位为kg或t的材料自动设置比重",
      u"模板使用信息",
      u"批量调价后手动修改",
      u"需要重新计算定额价格",
      u"计价表操作器",
      u"费用表自编变量",
      u"自编变量使用信息",
      u"多工程量",
      u"多工程量信息",
      u"基准单价同步调价",
      u"专用工程名称",
      u"材料价格来源",
  });
  static const QStringList kNone;
  switch (level) {
    case 0:
      return kProject;
    case 1:
      return kSingleItem;
    case 2:
      return kUnitProject;
    default:
      return kNone;
  }
}

int SysDataMemberIndex(int level, const QString& name) {
  if (level < 0 || level > 2) return 0;
  if (name.isEmpty()) return -1;  // the unnamed member cannot be addressed
  const QStringList& names = SysDataMemberNames(level);
  return IndexOfText(names, int(names.size()) - 1, name);
}

int IndexOfText(const QStringList& texts, int highest, const QString& text) {
  const int last = std::min(highest, int(texts.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (texts[i] == text) return i;
  return -1;
}

}  // namespace gcfx
