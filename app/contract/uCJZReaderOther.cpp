// The other items of a unit project: provisional sums and prices, specialist works, day work,
// service fees, claims and visas, and other fees, numbered over the whole read.
#include "app/contract/uCJZReader.h"
#include "app/contract/uCJZReaderParts.h"
#include "app/tools/uDataSetView.h"
#include "app/tools/uGuid.h"

using namespace cjzread;

// Each section is taken from the first child of its name and skipped when absent. The 2 passed for
// 索赔计价表 and the 1 for 现场签证计价表 become ProID and also choose the table.
void TCJZReader::ReadOtherItems(const pugi::xml_node& node, const TUnitContext& unit) {
  if (const pugi::xml_node n = Child(node, "暂列金额")) ReadProvisionalSums(n, unit, 1);
  if (const pugi::xml_node n = Child(node, "材料及设备暂估价")) ReadProvisionalPrices(n, unit, 1);
  if (const pugi::xml_node n = Child(node, "专业工程暂估价")) ReadSpecialistWorks(n, unit, 1);
  if (const pugi::xml_node n = Child(node, "计日工")) {
    // The day work itself is no row: what hangs directly below it has no parent row (PID 0), so it
    // never points at a row of another unit project.
    QHash<QString, int> positions;
    ReadDayWork(n, 0, unit.numberKey, unit, positions, 1);
  }
  if (const pugi::xml_node n = Child(node, "总承包服务费")) ReadServiceFees(n, unit, 1);
  if (const pugi::xml_node n = Child(node, "索赔计价表")) ReadClaimsOrVisas(n, 2, unit, 1);
  if (const pugi::xml_node n = Child(node, "现场签证计价表")) ReadClaimsOrVisas(n, 1, unit, 1);
  pugi::xml_node others = Child(node, "其他费用");
  if (!others) others = Child(node, "其他");
  if (others) {
    int position = 0;
    // The fee rows start from an empty parent key, so each unit project begins again at 00000001,
    // and GUIDE is what tells equal DataIDs of two units apart.
    ReadOtherFees(others, QString(), position, unit, 1);
    LinkOtherFeeRows(unit.nodeKey);
  }
}

void TCJZReader::ReadProvisionalSums(const pugi::xml_node& node, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWQTXM_ZLJE;
  ForEachRowElement(node, "项目名称", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    // The counter is not reset here, so the numbers go on in the next call. AutoID is kept in a
    // variable because DataID is built from the same value: AutoID 4 gives 00000005.
    const int autoID = otherNos_[onZLJE]++;
    SetValue(d, "AutoID", autoID);
    SetValue(d, "DataID", Key8(autoID + 1));
    SetAttr(d, "Name", e, "项目名称");
    SetAttr(d, "Unit", e, "计量单位");
    SetAttr(d, "Money", e, "金额");
    SetAttr(d, "Remarks", e, "备注");
    Post(d);
  });
}

void TCJZReader::ReadProvisionalPrices(const pugi::xml_node& node, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWQTXM_ZGJ;
  // The rows form a flat list in document order, without Parent or DataID; an element lacking 材料名称
  // is only searched for rows inside it. 暂估合价 and the other totals are stored as written, not
  // worked out from quantity and price.
  ForEachRowElement(node, "材料名称", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", otherNos_[onZGJ]++);
    SetAttr(d, "Name", e, "材料名称");
    SetAttr(d, "Unit", e, "单位");
    SetAttr(d, "Remarks", e, "备注");
    SetAttr(d, "ZBCode", e, "招标编码");
    SetAttr(d, "CLCode", e, "关联材料代码");
    SetAttr(d, "GGXH", e, "规格型号");
    SetAttr(d, "ZGSL", e, "暂估数量");
    SetAttr(d, "ZGDJ", e, "暂估单价");
    SetAttr(d, "ZGHJ", e, "暂估合价");
    SetAttr(d, "CD", e, "产地");
    SetAttr(d, "QRSL", e, "确认数量");
    SetAttr(d, "QRDJ", e, "确认单价");
    SetAttr(d, "QRHJ", e, "确认合价");
    SetAttr(d, "CEDJ", e, "差额单价");
    SetAttr(d, "CEHJ", e, "差额合价");
    Post(d);
  });
}

void TCJZReader::ReadSpecialistWorks(const pugi::xml_node& node, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWQTXM_GCZGJ;
  ForEachRowElement(node, "工程名称", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", otherNos_[onGCZGJ]++);
    SetAttr(d, "ZBCode", e, "招标编码");
    SetAttr(d, "Name", e, "工程名称");
    SetAttr(d, "GCNR", e, "工程内容");
    SetAttr(d, "ZGMoney", e, "暂估金额");
    SetAttr(d, "JSMoney", e, "结算金额");
    SetAttr(d, "Remarks", e, "备注");
    Post(d);
  });
}

void TCJZReader::ReadServiceFees(const pugi::xml_node& node, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWQTXM_ZCBFWF;
  // Takes 项目名称 elements at any depth, also those inside another row's element, and gives each a
  // row of its own without a link to the outer one.
  ForEachRowElement(node, "项目名称", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", otherNos_[onZCBFWF]++);
    SetAttr(d, "Name", e, "项目名称");
    SetAttr(d, "Remarks", e, "备注");
    SetAttr(d, "ZBCode", e, "招标编码");
    SetAttr(d, "FL", e, "费率");
    SetAttr(d, "Money", e, "金额");
    SetAttr(d, "JSJC", e, "计算基础");
    SetAttr(d, "FWNR", e, "服务内容");
    SetAttr(d, "XMJZ", e, "项目价值");
    Post(d);
  });
}

void TCJZReader::ReadClaimsOrVisas(const pugi::xml_node& node, int proID, const TUnitContext& unit, int depth) {
  db::Query& d = proID == 2 ? data_.qryDWQTXM_SP : data_.qryDWQTXM_QZ;
  // A reference, so the increment in the lambda advances the reader's own counter. Claims and
  // visas are numbered apart, each in step with its own table.
  int& counter = otherNos_[proID == 2 ? onClaims : onVisas];
  ForEachRowElement(node, "项目名称", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", counter++);
    SetValue(d, "ProID", proID);
    SetAttr(d, "Name", e, "项目名称");
    SetAttr(d, "Unit", e, "单位");
    SetAttr(d, "SL", e, "数量");
    SetAttr(d, "Price", e, "单价");
    SetAttr(d, "HJ", e, "合价");
    SetAttr(d, "YJ", e, "依据");
    Post(d);
  });
}

// Keys: a category takes the unit key followed by its own number, and its lines are numbered below
// it; lines directly below "计日工" draw their numbers from the same series as the categories, so
// no two rows of a unit project share a DataID. Levels: categories 0, lines 1. The overhead fee row
// stands at the top (no parent key, PID 0) wherever its element is.
void TCJZReader::ReadDayWork(const pugi::xml_node& node, int parentAutoID, const QString& parentDataID,
                             const TUnitContext& unit, QHash<QString, int>& positions, int depth) {
  // Called on 计日工 it only hands its key on to the lines; called on an element below, it first
  // appends that element as a category. There parentAutoID and linesDataID change together, so PID
  // and Parent of the lines name the same row.
  CheckDepth(depth);
  db::Query& d = data_.qryDWQTXM_JRG;
  QStringList& keys = itemGUIDs_[klJRG];
  int& counter = otherNos_[onJRG];
  QString linesDataID = parentDataID;
  if (!Is(node, "计日工")) {
    // The next row's key already waits at index counter, so each new row needs exactly one
    // increment and one appended key. Without the append, a later keys.at would run past the end.
    const int autoID = counter;
    linesDataID = unit.numberKey + Key8(++positions[unit.numberKey]);
    NewRow(d, keys.at(autoID), unit.nodeKey);
    SetValue(d, "AutoID", autoID);
    SetValue(d, "Name", Name(node));
    SetValue(d, "ProID", 0);
    SetValue(d, "PID", parentAutoID);
    SetValue(d, "Parent", QStringLiteral("0"));
    SetValue(d, "DataID", linesDataID);
    SetValue(d, "Level", 0);
    SetValue(d, "SonCount", ChildCount(node));
    parentAutoID = autoID;
    ++counter;
    keys.append(NewGUIDString());
    Post(d);
  }
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    const bool fee = Is(child, "综合费");
    if (Has(child, "名称") || fee) {
      const int autoID = counter;
      const QString dataID = linesDataID + Key8(++positions[linesDataID]);
      NewRow(d, keys.at(autoID), unit.nodeKey);
      SetValue(d, "GUIDB", keys.value(parentAutoID));
      SetValue(d, "AutoID", autoID);
      SetValue(d, "ProID", 1);
      SetValue(d, "PID", parentAutoID);
      SetValue(d, "Parent", linesDataID);
      SetValue(d, "DataID", dataID);
      SetValue(d, "Level", 1);
      SetValue(d, "SonCount", ChildCount(child));
      SetAttr(d, "Name", child, "名称");
      SetAttr(d, "ZBCode", child, "招标编码");
      SetAttr(d, "Unit", child, "单位");
      SetAttr(d, "ZDSL", child, "暂定数量");
      SetAttr(d, "SJSL", child, "实际数量");
      SetAttr(d, "ZHDJ", child, "综合单价");
      SetAttr(d, "ZDHJ", child, "暂定合价");
      SetAttr(d, "SJHJ", child, "实际合价");
      SetAttr(d, "Remarks", child, "备注");
      // Overwrites what the general line code has just set, so it must stay behind it. SJHJ takes
      // 暂定合价 first and 实际合价 only when that is empty: 300 planned and 280 actual store 300. Parent
      // and DataID remain those of a line, so the row still uses up a number.
      if (fee) {
        SetValue(d, "Name", QStringLiteral("综合费"));
        SetAttr(d, "FL", child, "费率");
        SetAttr(d, "Remarks", child, "取费基数");
        const QString planned = Attr(child, "暂定合价");
        const QString actual = Attr(child, "实际合价");
        if (!planned.isEmpty())
          SetText(d, "SJHJ", planned);
        else if (!actual.isEmpty())
          SetText(d, "SJHJ", actual);
        SetValue(d, "ProID", 0);
        SetValue(d, "GUIDB", QString());
        SetValue(d, "PID", 0);
      }
      ++counter;
      keys.append(NewGUIDString());
      Post(d);
    }
    // An element becomes a category only by being entered here, so one without child elements,
    // without 名称 and not named 综合费 leaves no row.
    if (HasChildElements(child)) ReadDayWork(child, parentAutoID, linesDataID, unit, positions, depth + 1);
  }
}

// A row element's children hang below it; those of an element without a row stay at its level and
// go on with its numbers.
void TCJZReader::ReadOtherFees(const pugi::xml_node& node, const QString& parentDataID, int& position,
                               const TUnitContext& unit, int depth) {
  CheckDepth(depth);
  db::Query& d = data_.qryDWQTXM_QT;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (Has(child, "项目名称")) {
      // position belongs to the level, not to the element: a row, then a bare group holding two
      // rows, then another row get 1, 2, 3 and 4.
      const QString dataID = parentDataID + Key8(++position);
      NewRow(d, NewGUIDString(), unit.nodeKey);
      // Stays empty until LinkOtherFeeRows finds a parent through 排序号; the nesting in the document
      // goes into Parent and DataID only.
      SetValue(d, "GUIDB", QString());
      SetValue(d, "AutoID", otherNos_[onQT]++);
      SetValue(d, "Parent", parentDataID);
      SetValue(d, "DataID", dataID);
      SetValue(d, "SonCount", ChildCount(child));
      SetAttr(d, "PXH", child, "排序号");
      SetAttr(d, "Name", child, "项目名称");
      SetAttr(d, "Unit", child, "计量单位");
      SetAttr(d, "JSGS", child, "计算公式");
      SetAttr(d, "FL", child, "费率");
      SetAttr(d, "Money", child, "金额");
      SetAttr(d, "FYLB", child, "费用类别");
      SetAttr(d, "Remarks", child, "备注");
      Post(d, false);
      if (HasChildElements(child)) {
        // A row opens a level with its own count, so the first child below 00000002 is
        // 0000000200000001.
        int childPosition = 0;
        ReadOtherFees(child, dataID, childPosition, unit, depth + 1);
      }
    } else if (HasChildElements(child)) {
      ReadOtherFees(child, parentDataID, position, unit, depth + 1);
    }
  }
}

// A row numbered "1.2" belongs to the row numbered "1": the part before the first "." names the
// parent; rows without a "." stay at the top.
void TCJZReader::LinkOtherFeeRows(const QString& unitKey) {
  db::Query& d = data_.qryDWQTXM_QT;
  KeepView keep(d);
  // A filter left on could hide rows from both passes below, and a hidden parent would leave its
  // children unlinked.
  d.SetFiltered(false);
  db::Field& guide = d.FieldByName(QStringLiteral("GUIDE"));
  db::Field& pxh = d.FieldByName(QStringLiteral("PXH"));
  db::Field& guida = d.FieldByName(QStringLiteral("GUIDA"));
  db::Field& guidb = d.FieldByName(QStringLiteral("GUIDB"));
  // Two passes, because a parent may stand behind its child. When a number occurs twice, the first
  // row keeps it. Rows of other unit projects are left out, as the same numbers can recur there.
  QHash<QString, QString> keyOfNumber;
  for (d.First(); !d.Eof(); d.Next())
    if (guide.AsString() == unitKey && !keyOfNumber.contains(pxh.AsString()))
      keyOfNumber.insert(pxh.AsString(), guida.AsString());
  for (d.First(); !d.Eof(); d.Next()) {
    if (guide.AsString() != unitKey) continue;
    const QString number = pxh.AsString();
    // Only the first dot counts, so 1.2.3 is linked to 1 and not to 1.2. A row whose parent number
    // is not found in the unit keeps its empty GUIDB.
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    if (dot < 0) continue;
    const auto parent = keyOfNumber.constFind(number.left(dot));
    if (parent == keyOfNumber.constEnd() || *parent == guida.AsString()) continue;
    d.Edit();
    guidb.SetAsString(*parent);
    Post(d);
  }
}
