// The priced sections of a unit project: bill items, total-price and unit-price measures, each a
// tree of header, divisions, items, quotas and resource lines. Parent keys come from the key lists
// by AutoID; resource details from the unit document's index.
#include "app/contract/uCJZReader.h"
#include "app/contract/uCJZReaderParts.h"
#include "app/import/uFeeCodes.h"
#include "app/tools/uGuid.h"
#include "app/tools/uModCountTools.h"

using namespace cjzread;

namespace {

// Containers read into their row, not walked.
bool IsRowContainer(const pugi::xml_node& node) {
  return Is(node, "分部费用") || Is(node, "费用组成") || Is(node, "项目特征") || Is(node, "工作内容");
}

int ChildCountOf(const pugi::xml_node& node, const char* container) { return ChildCount(Child(node, container)); }

void CountRow(TClassModCount* mod, const QVariant& proID) {
  if (!mod) return;
  switch (proID.isValid() ? proID.toInt() : 0) {
    case 1: mod->ModCount_QDAdd(1); break;
    case 2: mod->ModCount_DEAdd(1); break;
    case 3: mod->ModCount_CLAdd(1); break;
    default: mod->ModCount_FBAdd(1); break;
  }
}

}  // namespace

// TSection points into the reader, so AutoIDs, keys and QDIDs go on from where the previous call
// stopped, while currentRow and quotaQuantity start at 0 each time. It also keeps the address of
// unit, which must live until ReadSection returns.
void TCJZReader::ReadBillItems(const pugi::xml_node& section, const TUnitContext& unit) {
  TSection s;
  s.kind = TSection::Items;
  s.d = &data_.qryDWFBFX;
  s.unit = &unit;
  s.counter = &billCounters_[0];
  s.keys = &itemGUIDs_[klFBFX];
  s.itemNo = &curItemID_;
  s.mod = modCount_ ? modCount_->FFBFXModCount : nullptr;
  s.sectionName = "分部分项清单";
  ReadSection(s, section, unit.numberKey, 1);
}

void TCJZReader::ReadTotalPriceMeasures(const pugi::xml_node& section, const TUnitContext& unit) {
  TSection s;
  s.kind = TSection::TotalPrice;
  s.d = &data_.qryDWZJCSXM;
  s.unit = &unit;
  s.counter = &billCounters_[1];
  s.keys = &itemGUIDs_[klZJCS];
  s.itemNo = &measureItemNos_[0];
  s.mod = modCount_ ? modCount_->FZJCSModCount : nullptr;
  s.sectionName = "总价措施清单表";
  ReadSection(s, section, unit.numberKey, 1);
}

void TCJZReader::ReadUnitPriceMeasures(const pugi::xml_node& section, const TUnitContext& unit) {
  TSection s;
  s.kind = TSection::UnitPrice;
  s.d = &data_.qryDWDJCSXM;
  s.unit = &unit;
  s.counter = &billCounters_[2];
  s.keys = &itemGUIDs_[klDJCS];
  s.itemNo = &measureItemNos_[1];
  s.mod = modCount_ ? modCount_->FDJCSModCount : nullptr;
  s.sectionName = "单价措施清单表";
  ReadSection(s, section, unit.numberKey, 1);
}

// The section element makes the header; below it every row element is a row whose children hang
// under it, and a container without a row passes its parent on.
void TCJZReader::ReadSection(TSection& s, const pugi::xml_node& element, const QString& parentDataID, int depth) {
  // The key list runs one entry ahead of the rows: a row's key already stands at index *s.counter
  // before the row is appended, and afterwards the counter moves on and a new key is added.
  // Counter and list have to change together, or at(autoID) would run past the end. The list must
  // hold its first key before the first row is read.
  CheckDepth(depth);
  db::DataSet& d = *s.d;
  struct TLevel {
    int parentAutoID;
    QString dataID;
  };
  // A std::function because the lambda calls itself. level is the nearest row above: its AutoID
  // becomes PID and GUIDB, its DataID becomes Parent. The two position counters belong to one
  // element and start again at 0 in the next one walked.
  const std::function<void(const pugi::xml_node&, const TLevel&, int)> walk = [&](const pugi::xml_node& node,
                                                                                 const TLevel& level, int nodeDepth) {
    CheckDepth(nodeDepth);
    int rowPosition = 0;
    int resourcePosition = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (!IsElement(child)) continue;
      const bool isRow = s.kind == TSection::Items ? Has(child, "项目编码") || Has(child, "定额编号")
                                                   : Has(child, "项目编码") || Has(child, "项目名称");
      TLevel childLevel = level;
      if (isRow) {
        // Each level adds 8 digits to the key above it: the second row below unit 00000003 gets
        // 0000000300000002, and LevelOf turns its 16 digits into level 1.
        const QString dataID = level.dataID + Key8(++rowPosition);
        const int autoID = *s.counter;
        d.Append();
        SetValue(d, "GUIDA", s.keys->at(autoID));
        SetValue(d, "GUIDB", s.keys->value(level.parentAutoID));
        SetValue(d, "GUIDC", Owner.GUIDC());
        SetValue(d, "GUIDD", Owner.GUIDD());
        SetValue(d, "GUIDE", s.unit->nodeKey);
        SetValue(d, "AutoID", autoID);
        SetValue(d, "PID", level.parentAutoID);
        SetValue(d, "Parent", level.dataID);
        SetValue(d, "DataID", dataID);
        SetValue(d, "Level", LevelOf(dataID));
        SetValue(d, "SonCount", 0);
        if (s.kind != TSection::Items) SetValue(d, "CSType", s.CSType());
        // Has to run before the counter advances: for a 清单项目 it takes QDID from *s.counter, which
        // at this point is still the AutoID of this very row.
        AppendSectionRow(s, node, child);
        s.currentRow = autoID;
        ++*s.counter;
        s.keys->append(NewGUIDString());
        const QVariant proID = d.FieldByName(QStringLiteral("ProID")).Value();
        Post(d);
        CountRow(s.mod, proID);
        childLevel = TLevel{autoID, dataID};
      } else if (Is(child, "工料机含量")) {
        // A line hangs under the row whose key its DataID continues.
        ReadResourceLine(s, child, Attr(child, "关联材料代码"), level.parentAutoID, level.dataID, resourcePosition++);
      }
      // Rows and bare containers alike are entered; childLevel decides whether their content hangs
      // under the new row or stays where it was. AppendSectionRow has already read the containers
      // left out, and walking them could turn their elements into further rows.
      if (HasChildElements(child) && !IsRowContainer(child))
        walk(child, childLevel, nodeDepth + 1);
    }
  };

  if (Is(element, s.sectionName)) {
    const int autoID = *s.counter;
    d.Append();
    SetValue(d, "GUIDA", s.keys->at(autoID));
    SetValue(d, "GUIDC", Owner.GUIDC());
    SetValue(d, "GUIDD", Owner.GUIDD());
    SetValue(d, "GUIDE", s.unit->nodeKey);
    SetValue(d, "AutoID", autoID);
    SetValue(d, "Parent", QStringLiteral("0"));
    SetValue(d, "DataID", s.unit->numberKey);
    SetValue(d, "Level", 0);
    SetValue(d, "SonCount", ChildCount(element));
    SetValue(d, "Name", Name(element));
    SetValue(d, "ProID", -1);
    if (s.kind != TSection::Items) SetValue(d, "CSType", s.CSType());
    SetAttr(d, "ZHHJ", element, "合计");
    SetAttr(d, "CLJSBZGJHJ", element, "材料及设备暂估价合计");
    if (s.kind == TSection::TotalPrice) SetAttr(d, "AQWMSGF", element, "安全文明施工费");
    SetValue(d, "CLBJJ", 0);
    SetValue(d, "ZYQD", 0);
    if (s.kind != TSection::Items) SetValue(d, "AFLJQ", 0);
    Post(d);
    ++*s.counter;
    s.keys->append(NewGUIDString());
    if (s.mod) s.mod->ModCount_FBAdd(1);
    walk(element, TLevel{autoID, parentDataID}, depth + 1);
  } else {
    // An element of another name gets no header. Its rows take s.currentRow as PID, which is 0
    // while no row has been read into this TSection.
    walk(element, TLevel{s.currentRow, parentDataID}, depth + 1);
  }
}

void TCJZReader::AppendSectionRow(TSection& s, const pugi::xml_node& parent, const pugi::xml_node& child) {
  // Fills the row ReadSection has just appended and leaves posting to it. proID stays null for a
  // row element with none of the names tested below, and CountRow then treats it like 0.
  db::DataSet& d = *s.d;
  QVariant proID;
  int sonCount = 0;
  if (s.kind == TSection::Items) {
    if (Is(child, "清单分部")) {
      proID = 0;
      if (Child(child, "清单项目"))
        sonCount = ChildCount(child) - 1;
      else if (const pugi::xml_node sub = Child(child, "清单分部"))
        sonCount = ChildCount(sub) - 1;
    } else if (Is(child, "清单项目")) {
      // The item's QDID is its own AutoID, and it stays in *s.itemNo for the rows that follow: an
      // item with AutoID 7 gives 7 to itself and to the quotas and resource lines read before the
      // next 清单项目.
      proID = 1;
      sonCount = ChildCountOf(child, "组价内容");
      *s.itemNo = *s.counter;
    } else if (Is(child, "定额子目")) {
      proID = 2;
      sonCount = ChildCountOf(child, "工料机组成");
    }
  } else {
    if (Is(child, "措施分部")) {
      proID = s.kind == TSection::TotalPrice ? 1 : 0;
    } else if (Is(child, "措施清单项目")) {
      // parent is the element directly above in the document, not the last row. A total-price item
      // straight under a 措施分部 gets ProID 2 and keeps the QDID in force; other items open the next
      // number.
      if (s.kind == TSection::TotalPrice && Is(parent, "措施分部")) {
        proID = 2;
      } else {
        proID = 1;
        sonCount = ChildCountOf(child, "组价内容");
        ++*s.itemNo;
      }
    } else if (Is(child, "定额子目")) {
      proID = 2;
      sonCount = ChildCountOf(child, "工料机组成");
    }
  }
  SetValue(d, "ProID", proID);
  SetValue(d, "SonCount", sonCount);
  SetValue(d, "QDID", *s.itemNo);

  if (s.kind == TSection::Items) {
    const QString quota = Attr(child, "定额编号");
    SetValue(d, "Code", TrimRight(quota.isEmpty() ? Attr(child, "项目编码") : quota));
  } else {
    const QString code = Attr(child, "项目编码");
    SetValue(d, "Code", TrimRight(code.isEmpty() ? Attr(child, "定额编号") : code));
  }
  SetValue(d, "Name", Attr(child, "项目名称").trimmed());
  SetAttr(d, "Unit", child, "计量单位");
  SetAttr(d, "GCL", child, "工程量");
  if (s.kind != TSection::TotalPrice) SetAttr(d, "GCLJSS", child, "工程量计算式");
  if (s.kind == TSection::Items) SetAttr(d, "Explain", child, "换算描述");
  if (s.kind == TSection::UnitPrice) SetAttr(d, "SM", child, "换算描述");
  SetAttr(d, "ZHDJ", child, "综合单价");
  SetAttr(d, "ZHHJ", child, "综合合价");
  SetAttr(d, "RGFTZFL", child, "人工费调整费率");
  SetAttr(d, "QDLB", child, "清单类别");
  SetAttr(d, "FYLB", child, "费用类别");
  SetAttr(d, s.kind == TSection::Items ? "DEKBM" : "DEKCode", child, "定额专业类别");
  bool ok = false;
  // toInt gives 0 for a text that is no number, so ok keeps such a text from being looked up as
  // program 0; the column gets an empty name instead.
  const int program = Attr(child, "单价构成文件ID").trimmed().toInt(&ok);
  SetValue(d, "DJGCWJ", ok ? calcProgramNames_.value(program) : QString());
  SetAttr(d, "Remarks", child, "备注");
  SetValue(d, "ZYQD", FlagOf(child, "主要清单标志"));
  if (s.kind == TSection::Items) {
    SetValue(d, "CLBJJ", 0);
  } else {
    SetValue(d, "CLBJJ", FlagOf(child, "材料不计价"));
    SetValue(d, "AFLJQ", FlagOf(child, "按费率计取"));
  }
  if (s.kind == TSection::TotalPrice) {
    const QString base = ParseFeeFormulaRate(Attr(child, "取费基础表达式"));
    SetValue(d, "QFJSBDS", base);
    SetValue(d, "QFJSBDS_ZhongWen", ConvertFeeFormula(base, 2, 1));
    SetAttr(d, "QFJSSM", child, "取费基础说明");
    SetAttr(d, "QFJSMoney", child, "取费基础金额");
    SetAttr(d, "FL", child, "费率");
  }
  // A missing total counts as 0 and is worked out: 工程量 12.5 at 综合单价 40 gives 500. A total other
  // than 0 is kept. This stands before the cost breakdown, because a 分部费用 element then sets ZHHJ
  // from its own 综合合价.
  const double quantity = NumberOf(d, "GCL");
  const double price = NumberOf(d, "ZHDJ");
  if (NumberOf(d, "ZHHJ") == 0 && quantity > 0 && price > 0) SetValue(d, "ZHHJ", quantity * price);
  if (proID.isValid() && proID.toInt() == 2) s.quotaQuantity = quantity;

  if (const pugi::xml_node fees = Child(child, "分部费用")) ReadCostBreakdown(d, fees, true);
  if (const pugi::xml_node fees = Child(child, "费用组成")) ReadCostBreakdown(d, fees, false);
  if (const pugi::xml_node features = Child(child, "项目特征"))
    SetValue(d, "XMTZ", Attr(features.find_child([](const pugi::xml_node& n) { return IsElement(n); }), "内容"));
  if (const pugi::xml_node work = Child(child, "工作内容"))
    SetValue(d, "GZNR", Attr(work.find_child([](const pugi::xml_node& n) { return IsElement(n); }), "内容"));
}

// An absent attribute writes null to its column. When a row has both containers, the later call
// for 费用组成 therefore decides every column of the table, while ZHHJ stays as the call for 分部费用 left
// it.
void TCJZReader::ReadCostBreakdown(db::DataSet& d, const pugi::xml_node& node, bool withAmount) {
  if (withAmount) SetAttr(d, "ZHHJ", node, "综合合价");
  const std::pair<const char*, const char*> columns[] = {
      {"RGF", "人工费"},           {"RGFHJ", "人工费合价"},
      {"CLF", "材料费"},           {"CLFHJ", "材料费合价"},
      {"JXF", "施工机具使用费"},   {"JXFHJ", "施工机具使用费合价"},
      {"DERGF", "定额人工费"},     {"DERGFHJ", "定额人工费合价"},
      {"BaseDERGF", "定额人工费"}, {"BaseDERGFHJ", "定额人工费合价"},
      {"DECLF", "定额材料费"},     {"DECLFHJ", "定额材料费合价"},
      {"DEJXF", "定额施工机具使用费"}, {"DEJXFHJ", "定额施工机具使用费合价"},
      {"RGFTZDJ", "人工费调整单价"}, {"RGFTZHJ", "人工费调整合价"},
      {"ZGDJ", "材料暂估单价"},     {"ZGHJ", "材料暂估合价"},
      {"ZHFDJ", "综合费单价"},      {"ZHFHJ", "综合费合价"}};
  for (const auto& [column, attribute] : columns) SetAttr(d, column, node, attribute);
}

// Joins two elements into one row: content gives the amounts and flags of this use, the detail
// found by code gives name, unit and price. An unknown code ends the method before a number or key
// is used up. The index must therefore be filled before the sections are read.
void TCJZReader::ReadResourceLine(TSection& s, const pugi::xml_node& content, const QString& code, int pid,
                                  const QString& parentDataID, int position) {
  const auto found = s.unit->resourceDetails.constFind(code);
  if (found == s.unit->resourceDetails.constEnd()) return;
  const pugi::xml_node detail = *found;
  db::DataSet& d = *s.d;
  const int autoID = *s.counter;
  // The caller advances the position even when a code is not found, so the numbers can have gaps:
  // after one unknown code the next line ends in 00000002.
  const QString dataID = parentDataID + Key8(position + 1);
  d.Append();
  SetValue(d, "GUIDA", s.keys->at(autoID));
  SetValue(d, "GUIDB", s.keys->value(pid));
  SetValue(d, "GUIDC", Owner.GUIDC());
  SetValue(d, "GUIDD", Owner.GUIDD());
  SetValue(d, "GUIDE", s.unit->nodeKey);
  SetValue(d, "AutoID", autoID);
  SetValue(d, "PID", pid);
  SetValue(d, "Parent", parentDataID);
  SetValue(d, "DataID", dataID);
  SetValue(d, "Level", LevelOf(dataID));
  SetValue(d, "SonCount", ChildCount(detail));
  SetValue(d, "ProID", 3);
  SetValue(d, "Code", code);
  SetValue(d, "QDID", *s.itemNo);
  if (s.kind != TSection::Items) SetValue(d, "CSType", s.CSType());

  const bool hasConsumption = s.kind != TSection::TotalPrice;
  if (hasConsumption) SetAttr(d, "XHL", content, "消耗量");
  SetAttr(d, "GCL", content, "数量");
  SetAttr(d, "SLJSFS", content, "数量计算方式");
  SetValue(d, "CLBJJ", FlagOf(content, "不计价"));
  SetValue(d, "ZYQD", FlagOf(content, "主要清单标志"));
  if (s.kind != TSection::Items) SetValue(d, "AFLJQ", FlagOf(content, "按费率计取"));

  SetValue(d, "Name", Attr(detail, "材料名称").trimmed());
  SetAttr(d, "Unit", detail, "单位");
  SetAttr(d, "Remarks", detail, "备注");
  SetAttr(d, "GGXH", detail, "规格型号");
  SetAttr(d, "ZHDJ", detail, "材料单价");
  if (hasConsumption) {
    SetAttr(d, "JSLB", detail, "计算类别");
    SetAttr(d, "DEDJ", detail, "定额单价");
    SetAttr(d, "CD", detail, "产地");
    SetAttr(d, "PZ", detail, "品种");
    SetAttr(d, "CJ", detail, "厂家");
    SetAttr(d, "ZLDC", detail, "质量档次");
    SetAttr(d, "JGLY", detail, "价格来源");
    SetAttr(d, "CLZBFL", detail, "材料指标分类");
  }

  bool modeOk = false;
  const int mode = Attr(content, "数量计算方式").trimmed().toInt(&modeOk);
  const double price = NumberOf(d, "ZHDJ");
  // Mode 1 multiplies by the quantity of the quota read last: 消耗量 0.5 at price 20 and quota
  // quantity 10 gives 100. Mode 2 takes 数量 as the full amount, so 5 at price 20 also gives 100.
  // With another mode, or none, ZHHJ is not set here.
  if (modeOk && mode == 1) {
    bool ok = false;
    double consumption = hasConsumption ? Attr(content, "消耗量").trimmed().toDouble(&ok) : 0;
    // ok is also false in the total-price section, where 消耗量 is not read, so 数量 stands in there
    // just as for a missing or unreadable value. A written 0 stays 0.
    if (!ok) consumption = NumberOf(d, "GCL");
    SetValue(d, "ZHHJ", consumption * price * s.quotaQuantity);
  } else if (modeOk && mode == 2) {
    SetValue(d, "ZHHJ", price * NumberOf(d, "GCL"));
  }
  ++*s.counter;
  s.keys->append(NewGUIDString());
  Post(d);
  if (s.mod) s.mod->ModCount_CLAdd(1);
}
