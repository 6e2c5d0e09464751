#include "interface/ProjectDocument.h"

#include <QDate>
#include <QLocale>

#include "interface/Lookups.h"
#include "interface/PackageXml.h"

namespace qvjsjk {

const char* const kBidParametersMember = "BidParameters";

namespace {

QString MemberName(int id) { return QStringLiteral("@_Zxgc%1").arg(id); }

bool Live(const TZxgcNode& node) { return node.FDeleteState != 1; }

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

bool IsNumber(const QString& text) {
  bool ok = false;
  QLocale::c().toDouble(text.trimmed(), &ok);
  return ok;
}

QString NumberOrZero(const QString& text) { return IsNumber(text) ? text : QStringLiteral("0"); }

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
  if (feeBasis != QStringLiteral("2")) return true;
  pugi::xml_node rates = AddChild(element, QStringLiteral("规费费率"));
  for (const char* key : {"养老保险费", "失业保险费", "医疗保险费", "工伤保险费", "生育保险费", "住房公积金"})
    SetAttribute(rates, QString::fromUtf8(key), NumberOrZero(bid(key)));
  return true;
}

bool WriteSystemInfo(pugi::xml_node root, const TProjectRec& project) {
  const TZxgcState* state = nullptr;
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
