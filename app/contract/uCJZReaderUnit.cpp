// The unit-project document of a package: its information, summaries and material lists; the
// priced sections and the other items have files of their own.
#include "app/contract/uCJZDocument.h"
#include "app/contract/uCJZReader.h"
#include "app/contract/uCJZReaderParts.h"
#include "app/tools/uDefine.h"
#include "app/tools/uGuid.h"

using namespace cjzread;

namespace {

// Joins the five texts that identify a material row into one lookup key. The QChar(1) between them
// keeps neighbouring fields apart: without it code "A1" with name "2B" and code "A12" with name
// "B" would give the same key. ReadResourceSummary stores under this key and
// ReadOwnerSuppliedMaterials looks it up, so both must pass the fields in this order.
QString ResourceRowKey(const QString& code, const QString& name, const QString& unit, const QString& spec,
                       const QString& unitProject) {
  return code + QChar(1) + name + QChar(1) + unit + QChar(1) + spec + QChar(1) + unitProject;
}

}  // namespace

// Loads one unit document, writes its four heading rows, then hands each section under the root to
// its reader in document order. The nodeKey is carried in the unit context, and the section
// readers here pass it to NewRow for every row they add.
void TCJZReader::ReadUnitProjectFile(const QString& fileName, const QString& numberKey, const QString& nodeKey) {
  pugi::xml_document document;
  QString error;
  const TCJZDocumentLoad load = LoadPackageDocument(document, fileName, error);
  // A document without a root adds no rows and is no error; an unreadable one ends the reading
  // with an exception.
  if (load == TCJZDocumentLoad::NoRoot) return;
  if (load == TCJZDocumentLoad::Unreadable) throw ReadError(error);
  const pugi::xml_node root = document.document_element();

  TUnitContext unit;
  unit.nodeKey = nodeKey;
  unit.numberKey = numberKey;
  // One walk gives every resource line what a search from the root would find: the first detail
  // of its code in document order.
  root.find_node([&](const pugi::xml_node& n) {
    if (IsElement(n) && Is(n, "工料机明细")) {
      const QString code = Attr(n, "代码");
      // The test keeps the first detail of a code; a plain insert would let a later one replace
      // it.
      if (!unit.resourceDetails.contains(code)) unit.resourceDetails.insert(code, n);
    }
    // pugixml stops find_node at the first true, so answering false makes it visit the whole tree.
    return false;
  });
  // The number is a member and outlives the call. Without the reset, a material row standing
  // before the first item of this document would be linked to an item of the document read before.
  lastReviewedItem_ = 0;

  db::Query& info = data_.qryDWGCXX;
  // Each text serves both as the root attribute to read and as the stored row name. The order
  // counts: position 2 is the profession, the one value translated below.
  const char* heads[] = {"工程名称", "工程类别", "工程专业", "工程规模"};
  for (int i = 0; i < 4; ++i) {
    NewRow(info, NewGUIDString(), nodeKey);
    SetValue(info, "AutoID", i + 1);
    SetValue(info, "Name", QString::fromUtf8(heads[i]));
    QString content = Attr(root, heads[i]);
    // Every profession of the code table is named; a value outside it stays as read.
    if (i == 2) content = CodeName(ProfessionNames, content);
    SetValue(info, "Content", content);
    Post(info);
  }

  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (Is(child, "单位工程信息")) {
      // Starts at 5 because the heading rows above have taken AutoID 1 to 4.
      ReadUnitInfo(child, 5, unit, 1);
    } else if (Is(child, "单位工程造价汇总")) {
      ReadUnitCostSummary(child, unit, 1);
    } else if (Is(child, "分部分项清单")) {
      ReadBillItems(child, unit);
    } else if (Is(child, "措施项目清单")) {
      // This section holds two tables, read separately. Child gives an empty node for a missing
      // table, which tests false, so either may be absent.
      if (const pugi::xml_node total = Child(child, "总价措施清单表")) ReadTotalPriceMeasures(total, unit);
      if (const pugi::xml_node unitPrice = Child(child, "单价措施清单表")) ReadUnitPriceMeasures(unitPrice, unit);
    } else if (Is(child, "需评审材料及设备的清单消耗量")) {
      ReadReviewedMaterialUse(child, 1, 1, unit, 1);
    } else if (Is(child, "其他项目清单")) {
      ReadOtherItems(child, unit);
    } else if (Is(child, "规费和税金清单")) {
      ReadFeesAndTaxes(child, unit, 1);
    } else if (Is(child, "工料机汇总")) {
      ReadResourceSummary(child, 1, unit, 1);
    } else if (Is(child, "发包人提供材料及设备")) {
      ReadOwnerSuppliedMaterials(child, 1, unit, 1);
    } else if (Is(child, "承包人采购主要材料和设备")) {
      if (const pugi::xml_node info = Child(child, "造价信息差额法")) ReadCostInfoPriceDiff(info, 1, unit, 1);
      if (const pugi::xml_node index = Child(child, "价格指数差额法")) ReadPriceIndexDiff(index, 1, unit, 1);
    }
    // Counted once for each child element, recognised or not; the continue above keeps other nodes
    // out of the count.
    Step();
  }
}

void TCJZReader::ReadUnitInfo(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWGCXX;
  // The project name is the document's own; a row of that name is passed over.
  const auto isRow = [](const pugi::xml_node& e) { return Has(e, "名称") && Attr(e, "名称") != QStringLiteral("工程名称"); };
  ForEachNumberedElement(node, isRow, firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "Name", e, "名称");
    SetAttr(d, "Content", e, "内容");
    Post(d);
  });
}

// Unlike the numbered lists, these rows are given no AutoID here. The same holds for
// ReadFeesAndTaxes.
void TCJZReader::ReadUnitCostSummary(const pugi::xml_node& node, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWGCZJHZ;
  ForEachRowElement(node, "序号", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetAttr(d, "HDH", e, "行变量");
    SetAttr(d, "XMMC", e, "项目名称");
    SetFeeFormula(d, e, 2);
    SetAttr(d, "FYLB", e, "费用类别");
    SetAttr(d, "FL", e, "费率");
    SetAttr(d, "Money", e, "金额");
    SetAttr(d, "Remarks", e, "备注");
    Post(d);
  });
}

void TCJZReader::ReadFeesAndTaxes(const pugi::xml_node& node, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWGFSJQD;
  ForEachRowElement(node, "序号", depth, [&](const pugi::xml_node& e) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetAttr(d, "HDH", e, "行变量");
    SetAttr(d, "Name", e, "名称");
    SetFeeFormula(d, e, 2);
    SetAttr(d, "FL", e, "费率");
    SetAttr(d, "Money", e, "金额");
    SetAttr(d, "FYLB", e, "费用类别");
    Post(d);
  });
}

// Reads a mixed tree of bill items and the materials they use, going into child elements. An
// element with 项目编码 is an item and goes to qryDWPS; an element without it is taken as a material
// and goes to qryDWPSA. The depth check on entry bounds the recursion on a deeply nested document.
void TCJZReader::ReadReviewedMaterialUse(const pugi::xml_node& node, int itemNo, int materialNo,
                                         const TUnitContext& unit, int depth) {
  CheckDepth(depth);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (!IsElement(child)) continue;
    if (Has(child, "项目编码")) {
      db::Query& d = data_.qryDWPS;
      NewRow(d, NewGUIDString(), unit.nodeKey);
      // Remembered before the counter moves on, so it equals the AutoID stored in the next line:
      // with itemNo 3 both become 3 and the counter goes to 4.
      lastReviewedItem_ = itemNo;
      SetValue(d, "AutoID", itemNo++);
      SetAttr(d, "Code", child, "项目编码");
      SetAttr(d, "Name", child, "项目名称");
      SetAttr(d, "Unit", child, "计量单位");
      SetAttr(d, "GCL", child, "工程量");
      Post(d);
    } else {
      db::Query& d = data_.qryDWPSA;
      NewRow(d, NewGUIDString(), unit.nodeKey);
      SetValue(d, "AutoID", materialNo++);
      // Links the material to the item read last. A material nested in its item needs the member
      // for this, because the itemNo handed down is already one past the item's number. Before any
      // item the link is stored as null instead of 0.
      SetValue(d, "ProID", lastReviewedItem_ > 0 ? QVariant(lastReviewedItem_) : QVariant());
      SetAttr(d, "GLCode", child, "关联材料代码");
      SetAttr(d, "HL", child, "消耗量");
      SetAttr(d, "Code", child, "招标编码");
      SetAttr(d, "Name", child, "材料名称");
      SetAttr(d, "GGXH", child, "规格型号");
      SetAttr(d, "DW", child, "单位");
      SetAttr(d, "DJ", child, "单价");
      Post(d);
    }
    if (HasChildElements(child)) ReadReviewedMaterialUse(child, itemNo, materialNo, unit, depth + 1);
  }
}

void TCJZReader::ReadResourceSummary(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWGLJHZ;
  ForEachNumberedRowElement(node, "代码", firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "Code", e, "代码");
    SetAttr(d, "Name", e, "材料名称");
    SetAttr(d, "GGXH", e, "规格型号");
    SetAttr(d, "DW", e, "单位");
    SetAttr(d, "JSLB", e, "计算类别");
    SetAttr(d, "DEJ", e, "定额单价");
    SetAttr(d, "CLDJ", e, "材料单价");
    SetAttr(d, "SL", e, "数量");
    SetAttr(d, "CLZBFL", e, "材料指标分类");
    SetValue(d, "ZGCL", FlagOf(e, "材料暂估标志"));
    SetValue(d, "ZYCL", FlagOf(e, "主要材料标志"));
    // Packages of our own converter name this flag "单价不由明细计算标志"; take either spelling.
    SetValue(d, "DJBYMSHZ", FlagOf(e, e.attribute("单价不由明细汇总") ? "单价不由明细汇总" : "单价不由明细计算标志"));
    SetValue(d, "BJSSB", FlagOf(e, "不计税设备"));
    SetAttr(d, "CD", e, "产地");
    SetAttr(d, "BZ", e, "备注");
    SetAttr(d, "ZLDC", e, "质量档次");
    SetAttr(d, "JGLY", e, "价格来源");
    SetAttr(d, "DWXS", e, "单位系数");
    SetAttr(d, "GYFS", e, "供应方式");
    SetAttr(d, "CJ", e, "厂家");
    SetAttr(d, "PP", e, "品牌");
    // Starts as 0; ReadOwnerSuppliedMaterials raises it to 1 when its list names the same
    // material.
    SetValue(d, "IsJGCL", 0);
    Post(d);
    // Remembers where the row was stored so the owner-supplied list can come back to it. The
    // bookmark is taken after Post, when the row is in place. The unit's key is part of the text,
    // so equal materials of two units stay apart, and of equal rows within one unit the first is
    // the one kept.
    const QString key = ResourceRowKey(Attr(e, "代码"), Attr(e, "材料名称"), Attr(e, "单位"),
                                       Attr(e, "规格型号"), unit.nodeKey);
    if (!resourceRows_.contains(key)) resourceRows_.insert(key, d.GetBookmark());
  });
}

// Stores the materials the owner supplies and marks the matching rows of the resource summary. A
// match needs code, name, unit and specification to be equal as text; a difference in any of them
// leaves the summary row at 0.
void TCJZReader::ReadOwnerSuppliedMaterials(const pugi::xml_node& node, int firstNo, const TUnitContext& unit,
                                            int depth) {
  db::Query& d = data_.qryDWFBRTGCLJSB;
  ForEachNumberedRowElement(node, "材料名称", firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "ZBCode", e, "招标编码");
    SetAttr(d, "GLCLCode", e, "关联材料代码");
    SetAttr(d, "CLName", e, "材料名称");
    SetAttr(d, "GGXH", e, "规格型号");
    SetAttr(d, "Unit", e, "单位");
    SetAttr(d, "SL", e, "数量");
    SetAttr(d, "Price", e, "单价");
    SetAttr(d, "JHFS", e, "交货方式");
    SetAttr(d, "SDDD", e, "送达地点");
    SetAttr(d, "Remarks", e, "备注");
    Post(d);
    // The mark finds only resource-summary rows read before it, as the document orders them.
    const auto it = resourceRows_.constFind(ResourceRowKey(Attr(e, "关联材料代码"), Attr(e, "材料名称"),
                                                           Attr(e, "单位"), Attr(e, "规格型号"), unit.nodeKey));
    db::Query& summary = data_.qryDWGLJHZ;
    // The summary query must stand on the remembered row before Edit, or the mark would go to
    // whichever row is current. When the key is unknown or the bookmark can't be reached, the
    // material keeps its own row and nothing is marked.
    if (it != resourceRows_.constEnd() && summary.GotoBookmark(*it)) {
      summary.Edit();
      SetValue(summary, "IsJGCL", 1);
      Post(summary, false);
    }
  });
}

void TCJZReader::ReadCostInfoPriceDiff(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWZZXXCE;
  ForEachNumberedRowElement(node, "材料名称", firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "GLCLCode", e, "关联材料代码");
    SetAttr(d, "CLMC", e, "材料名称");
    SetAttr(d, "GGXH", e, "规格型号");
    SetAttr(d, "Unit", e, "单位");
    SetAttr(d, "SL", e, "数量");
    SetAttr(d, "FXXS", e, "风险系数");
    SetAttr(d, "JZPrice", e, "基准单价");
    SetAttr(d, "TBPrice", e, "投标单价");
    SetAttr(d, "FCBRQRPrice", e, "发承包人确认单价");
    SetAttr(d, "Remarks", e, "备注");
    Post(d);
  });
}

void TCJZReader::ReadPriceIndexDiff(const pugi::xml_node& node, int firstNo, const TUnitContext& unit, int depth) {
  db::Query& d = data_.qryDWJGZSCE;
  ForEachNumberedRowElement(node, "材料名称", firstNo, depth, [&](const pugi::xml_node& e, int no) {
    NewRow(d, NewGUIDString(), unit.nodeKey);
    SetValue(d, "AutoID", no);
    SetAttr(d, "CLMC", e, "材料名称");
    SetAttr(d, "GGXH", e, "规格型号");
    SetAttr(d, "Unit", e, "单位");
    SetAttr(d, "BZQZ", e, "变值权重");
    SetAttr(d, "JBJGZS", e, "基本价格指数");
    SetAttr(d, "XHJGZS", e, "现行价格指数");
    Post(d);
  });
}
