/*
 * Writes the XML documents of a package: one for the construction project and one per live single
 * project, fed from the project record, its key/value members and loaded grids.
 * WriteProjectDocument builds a document in memory, hands its root to the section writers in turn
 * and saves it at the end; a writer that returns false stops the chain before the save.
 * WriteSingleProjectDocuments builds and saves one such document per node. The two are tied by
 * file names, as the structure section refers to the single projects' files by the names they are
 * saved under.
 */
#include "interface/ProjectDocument.h"

#include <QDate>

#include "interface/CostSummaries.h"
#include "interface/LibraryState.h"
#include "interface/Lookups.h"
#include "interface/PackageXml.h"
#include "interface/UnitRows.h"
#include "platform/rtl/Rtf.h"

namespace qvjsjk {

const char* const kBidParametersMember = "BidParameters";

namespace {

// Node 7 gives "@_Zxgc7". WriteSingleProjectDocuments saves its files under the same pattern, so a
// change here has to be made there too, or the structure would name files that do not exist.
QString MemberName(int id) { return QStringLiteral("@_Zxgc%1").arg(id); }

bool Live(const TZxgcNode& node) { return node.FDeleteState != 1; }

// Expects a node of type 1 or 2, because everything but type 1 is written as a unit project. A
// single project nests its live children by recursion; a unit project is a leaf, so nodes below it
// are not written.
void WriteEntry(pugi::xml_node parent, const TZxgcNode& node, const TProjectRec& project) {
  const bool single = node.FTypes == 1;
  pugi::xml_node element = AddChild(parent, single ? QStringLiteral("单项工程") : QStringLiteral("单位工程"));
  SetAttribute(element, QStringLiteral("名称"), node.FCaption);
  SetAttribute(element, QStringLiteral("文件名称"), MemberName(node.FId));
  if (!single) return;
  for (const auto& child : project.FZxgcNodes)
    if (Live(*child) && child->FParentId == node.FId && (child->FTypes == 1 || child->FTypes == 2))
      WriteEntry(element, *child, project);
}

// The comparison is exact, so an empty or unknown setting yields the fallback: with the table for
// 评标办法, "综合评估法" becomes "2" and an empty text becomes "1".
QString Coded(const QString& text, const std::initializer_list<std::pair<const char*, const char*>>& codes,
              const char* otherwise) {
  for (const auto& [name, code] : codes)
    if (text == QString::fromUtf8(name)) return QString::fromUtf8(code);
  return QString::fromUtf8(otherwise);
}

}  // namespace

bool WriteProjectStructure(pugi::xml_node root, const TProjectRec& project) {
  pugi::xml_node structure = AddChild(root, QStringLiteral("工程数据结构"));
  for (const auto& node : project.FZxgcNodes) {
    if (!Live(*node) || (node->FTypes != 1 && node->FTypes != 2)) continue;
    const TZxgcNode* parent = project.GetZxgcNode(node->FParentId);
    if (!parent) return false;
    // Just the nodes directly below the project start an entry here. Deeper ones are reached
    // through WriteEntry's recursion and would appear twice if they were written here as well.
    if (parent->FTypes == 0) WriteEntry(structure, *node, project);
  }
  return true;
}

bool WriteTenderParameters(pugi::xml_node parent, const TProjectRec& project) {
  const auto bid = [&](const char* key) {
    return ReadKeyValue(project, QString::fromUtf8(key), QString::fromLatin1(kBidParametersMember));
  };
  pugi::xml_node element = AddChild(parent, QStringLiteral("招标参数"));
  SetAttribute(element, QStringLiteral("评标办法"),
               Coded(bid("评标办法"), {{"经评审的最低投标价法", "1"}, {"综合评估法", "2"}}, "1"));
  for (const char* key : {"单价遗漏项总价最高百分比", "A类分部分项为不平衡报价百分比", "B类分部分项为不平衡报价百分比",
                          "措施项目为不平衡报价百分比", "不平衡报价总价最高百分比"})
    SetAttribute(element, QString::fromUtf8(key), NumberOrZero(bid(key)));
  SetAttribute(element, QStringLiteral("总承包服务费计取方式"),
               Coded(bid("总承包服务费计取方式"),
                     {{"按招标人指定项目的费率方式计取", "1"}, {"按招标人指定项目的金额方式计取", "2"}}, "1"));
  const QString feeBasis =
      Coded(bid("规费计取方式"), {{"按招标人指定规费费率计取", "2"}, {"按招标人指定规费金额计取", "3"}}, "1");
  SetAttribute(element, QStringLiteral("规费计取方式"), feeBasis);
  // Code "2" alone is followed by rates; "3" and the fallback "1" end the section here.
  if (feeBasis != QStringLiteral("2")) return true;
  pugi::xml_node rates = AddChild(element, QStringLiteral("规费费率"));
  for (const char* key : {"养老保险费", "失业保险费", "医疗保险费", "工伤保险费", "生育保险费", "住房公积金"})
    SetAttribute(rates, QString::fromUtf8(key), NumberOrZero(bid(key)));
  return true;
}

bool WriteSystemInfo(pugi::xml_node root, const TProjectRec& project) {
  const TZxgcState* state = nullptr;
  // The state found is not read, it is just the condition for writing the section. The check
  // stands before AddChild, so a refusal leaves the root untouched.
  for (const auto& candidate : project.FZxgcStates)
    if (candidate->FTypes == 0 && candidate->FAuditVersion == project.FSjgcId) {
      state = candidate.get();
      break;
    }
  if (!state) return false;
  pugi::xml_node system = AddChild(root, QStringLiteral("系统信息"));
  // This system has no provider of machine, address, number or version: those stay empty.
  pugi::xml_node hardware = AddChild(system, QStringLiteral("硬件信息"));
  SetAttribute(hardware, QStringLiteral("机器码"), QString());
  SetAttribute(hardware, QStringLiteral("IP地址"), QString());
  pugi::xml_node software = AddChild(system, QStringLiteral("软件信息"));
  SetAttribute(software, QStringLiteral("软件名称"), QStringLiteral("澄衡三号"));
  SetAttribute(software, QStringLiteral("软件版本"), QString());
  SetAttribute(software, QStringLiteral("创建时间"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  SetAttribute(software, QStringLiteral("软件编号"), QString());
  return true;
}

}  // namespace qvjsjk

// ---- the construction project's and the single projects' documents

namespace qvjsjk {

namespace {

// The first non-empty of the information rows named, then the key/value member's key.
class ValueChain {
 public:
  ValueChain(const HeadlessGrid& info, const TProjectRec& project, const QString& member)
      : info_(info), project_(project), member_(member) {}
  // The order of the items is a priority: for 项目名称 a filled 工程名称 wins over 专用工程名称. A lookup that
  // comes back empty counts as missing and the search goes on.
  QString operator()(std::initializer_list<const char*> items, const char* key) const {
    for (const char* item : items) {
      const QString value = LookupItem(info_, U(item), true);
      if (!value.isEmpty()) return value;
    }
    return ReadKeyValue(project_, U(key), member_);
  }

 private:
  // Held by reference, so the grid and the project have to outlive the chain; WriteProjectDocument
  // meets this by keeping the chain local.
  const HeadlessGrid& info_;
  const TProjectRec& project_;
  QString member_;
};

bool WriteProjectHeader(pugi::xml_node root, const ValueChain& chain, const TProjectRec& project) {
  const TZxgcNode* node = nullptr;
  for (const auto& candidate : project.FZxgcNodes)
    if (candidate->FTypes == 0 && candidate->FDeleteState != 1) {
      node = candidate.get();
      break;
    }
  // Looked up with the node's own FAuditId, whereas WriteSystemInfo goes by the project's FSjgcId.
  // Without a live project node or its state the method returns before the first attribute is set.
  const TZxgcState* state = node ? project.GetZxgcState(node->FId, node->FAuditId) : nullptr;
  if (!state) return false;
  const bool billPricing = GetPricingMode(project) == U("清单计价");
  Set(root, "项目编号", chain({"工程编号", "项目编号"}, "项目编号"));
  Set(root, "项目名称", chain({"工程名称", "专用工程名称", "项目名称"}, "项目名称"));
  Set(root, "标段名称", chain({"标段", "标段名称"}, "标段名称"));
  Set(root, "建设单位", chain({"建设单位"}, "建设单位"));
  Set(root, "工程地点", chain({"建设地点", "工程地点"}, "工程地点"));
  Set(root, "工程规模", chain({"工程规模"}, "工程规模"));
  Set(root, "标准名称", U("四川省建设工程造价电子数据标准"));
  Set(root, "版本号", U("1.0"));
  Set(root, "计价方式", GetPricingMode(project));
  Set(root, "数据类型", U("6"));
  if (billPricing) Set(root, "清单计价规则", state->GetWinVar(U("选中项目库名称")));
  Set(root, "定额计价规则", state->GetWinVar(U("选中定额库名称")));
  return true;
}

bool WriteGeneralInfo(pugi::xml_node root, const ValueChain& chain, const TProjectRec& project,
                      const TQvysGcglGrid& holder, const QString& memberName) {
  pugi::xml_node general = Add(root, "工程总信息");
  Set(general, "企业组织机构代码", chain({"企业组织机构代码"}, "企业组织机构代码"));
  Set(general, "造价咨询人", chain({"工程造价咨询人", "造价咨询人"}, "工程造价咨询人"));
  Set(general, "造价咨询人法定代表人或其授权人",
      chain({"工程造价咨询人法人", "造价咨询人法定代表人或其授权人"}, "造价咨询人法定代表人或其授权人"));
  Set(general, "编制人", chain({"编制人"}, "编制人"));
  Set(general, "复核人", chain({"复核(核对)人", "复核人"}, "复核人"));
  Set(general, "审核人", chain({"审核人"}, "审核人"));
  Set(general, "编制日期", NormaliseDate(chain({"编制日期", "编制时间"}, "编制日期")));
  if (GetPricingMode(project) != U("清单计价")) return true;
  const auto bid = [&](const char* key) { return ReadKeyValue(project, U(key), memberName); };
  pugi::xml_node tender = Add(general, "招标信息");
  Set(tender, "招标人", chain({"发包人(招标人)", "招标人"}, "招标人"));
  Set(tender, "招标人法定代表人或其授权人",
      chain({"招标单位法定代表人", "发包人(招标人)法定代表人", "招标人法定代表人或其授权人"}, "招标人法定代表人或其授权人"));
  Set(tender, "招标代理机构", chain({"招标代理机构"}, "招标代理机构"));
  Set(tender, "招标工期", chain({"工期(日历天)", "工期", "招标工期"}, "招标工期"));
  Set(tender, "招标控制价", PlainOf(bid("招标控制价")));
  if (!WriteTenderParameters(tender, project)) return false;
  pugi::xml_node offer = Add(general, "投标信息");
  Set(offer, "投标人", chain({"承包人(投标人)", "投标人"}, "投标人"));
  Set(offer, "投标人法定代表人或其授权人",
      chain({"投标单位法定代表人", "承包人(投标人)法定代表人", "投标人法定代表人或其授权人"}, "投标人法定代表人或其授权人"));
  Set(offer, "投标工期", chain({"工期(日历天)", "工期", "投标工期"}, "投标工期"));
  // The offer price comes from column 4 of the last summary row, which is row 11 in a grid of 12.
  // The row count is tested first, since an empty grid would give row -1. An empty cell falls back
  // to the key 投标报价.
  const HeadlessGrid& summary = holder.FTbbjzbGrid;
  QString price = summary.RowCount() > 0 ? FT(summary, summary.RowCount() - 1, 4) : QString();
  if (price.isEmpty()) price = bid("投标报价");
  Set(offer, "投标报价", PlainOf(price));
  return true;
}

}  // namespace

// Text containing "rtf" in any case goes to the converter, even prose that merely mentions it;
// when the conversion fails, the text comes back unchanged.
QString PlainFormOf(const QString& text) {
  if (!text.toUpper().contains(QStringLiteral("RTF"))) return text;
  QString plain;
  return rtl::RtfToText(text, plain) ? plain : text;
}

bool WriteCompilationNotes(pugi::xml_node root, const HeadlessGrid& notes) {
  try {
    QString text;
    // The first row tells two layouts apart. When its column 1 holds exactly this string, column 3
    // of that row is the whole text. Otherwise the rows are joined: "2" in column 1 and "编制依据" in
    // column 2 give the line "2.编制依据", followed by the plain form of column 3; empty parts add no
    // line.
    if (notes.RowCount() > 0 && F(notes, 0, 1) == U("　 　 　")) {
      text = PlainFormOf(F(notes, 0, 3));
    } else {
      for (int row = 0; row < notes.RowCount(); ++row) {
        if (!FT(notes, row, 2).isEmpty()) text += F(notes, row, 1) + U(".") + F(notes, row, 2) + U("\r\n");
        const QString plain = PlainFormOf(F(notes, row, 3));
        if (!plain.isEmpty()) text += plain + U("\r\n");
      }
    }
    if (!text.isEmpty()) Set(Add(root, "编制说明"), "内容", text);
  } catch (...) {
  }
  // Success is reported even after an exception, so failing notes do not keep the rest of the
  // document from being written.
  return true;
}

bool WriteReviewMaterials(pugi::xml_node root, const HeadlessGrid& grid, const SummaryList& materials) {
  pugi::xml_node section;
  int serial = 0;
  for (int row = grid.FixedRows; row < grid.RowCount(); ++row) {
    const QString name = FT(grid, row, 3);
    if (name.isEmpty()) continue;
    if (!section) section = Add(root, "需评审的材料及设备汇总");
    const QString model = FT(grid, row, 4);
    const QString unit = FT(grid, row, 5);
    const QString code = FT(grid, row, 11);
    const TCLXX* entry = nullptr;
    // Name and model are joined without a separator for the lookup; among the entries found, the
    // tender code picks the first match, ignoring case.
    for (int index : materials.WithNameAndUnit(name + model, unit))
      if (materials.At(index).ZBBM.compare(code, Qt::CaseInsensitive) == 0) {
        entry = &materials.At(index);
        break;
      }
    // A row with no matching entry is left out and uses up no serial number: if the second of
    // three named rows fails, the written ones are numbered 1 and 2.
    if (!entry) continue;
    pugi::xml_node item = Add(section, "需评审的材料及设备明细");
    Set(item, "序号", IntText(++serial));
    Set(item, "招标编码", code);
    Set(item, "关联材料代码", entry->GLCLDM);
    Set(item, "材料名称", name);
    Set(item, "规格型号", model);
    Set(item, "单位", unit);
    Set(item, "材料单价", PlainField(grid, row, 6));
    Set(item, "品种", FT(grid, row, 7));
    Set(item, "厂家", FT(grid, row, 13));
    Set(item, "产地", FT(grid, row, 12));
    Set(item, "质量档次", FT(grid, row, 14));
    Set(item, "备注", FT(grid, row, 15));
  }
  return true;
}

bool WriteProjectDocument(TQvysGcglGrid& holder, const QString& memberName, const SummaryList& materials,
                          const TProjectRec& project, const QString& workFolder) {
  bool ok = false;
  try {
    PackageDocument document(U("建设项目"));
    pugi::xml_node root = document.Root();
    const ValueChain chain(holder.FGcmbGrid, project, memberName);
    // Evaluation stops at the first writer that returns false, so later sections are not attempted
    // and Save is not reached.
    ok = WriteProjectHeader(root, chain, project) && WriteGeneralInfo(root, chain, project, holder, memberName) &&
         WriteSystemInfo(root, project) && WriteCompilationNotes(root, holder.FBzqd0) &&
         WriteCalculationPrograms(holder, root) && WriteProjectCostSummary(holder, root, project);
    if (ok && GetPricingMode(project) == U("清单计价")) ok = WriteReviewMaterials(root, holder.FPsclGrid, materials);
    ok = ok && WriteProjectStructure(root, project) && document.Save(workFolder + QStringLiteral("Project"));
  } catch (...) {
    return false;
  }
  Step(QStringLiteral("正在导出工程项目汇总数据……"), false);
  return ok;
}

bool WriteSingleProjectDocuments(TQvysGcglGrid& holder, const QString& workFolder, const TProjectRec& project) {
  TQvysDxgcGrid singles;
  for (const auto& node : project.FZxgcNodes) {
    if (node->FTypes == 1 && node->FDeleteState != 1) {
      const TZxgcState* state = project.GetZxgcState(node->FId, node->FAuditId);
      // One holder serves all nodes, so it is emptied before each load and no row of the previous
      // single project is carried over.
      singles.ClearGridData();
      if (!state || !LoadNodeGrid(singles.FGrid_gcmb, project, node->FId, node->FAuditId, 2001)) return false;
      try {
        PackageDocument document(U("单项工程"));
        pugi::xml_node root = document.Root();
        const HeadlessGrid& info = singles.FGrid_gcmb;
        // The dedicated name goes first, then the information row. The project's caption is used
        // when there is no such row at all; a row that exists but is empty yields an empty name.
        QString name = GetDedicatedName(0, *state).Name;
        if (name.isEmpty()) name = LookupItem(info, U("工程名称"), false);
        if (name.isEmpty() && !HasItem(info, U("工程名称"))) name = GetProjectCaption(project);
        Set(root, "工程名称", name);
        Set(root, "工程类别", QString());
        Set(root, "工程规模", LookupItem(info, U("工程规模"), true));
        if (!WriteSingleCostSummary(holder, root, *state, project) ||
            !document.Save(workFolder + QStringLiteral("@_Zxgc%1").arg(node->FId)))
          return false;
      } catch (...) {
        return false;
      }
    }
    // Outside the type test, so progress advances once per node passed and not once per document.
    Step(QStringLiteral("正在导出单项工程项目汇总数据……"), false);
  }
  return true;
}

}  // namespace qvjsjk
