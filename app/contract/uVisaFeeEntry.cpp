/*
 * Turns entry codes into labels and menu item lists, writes an amount with its code to a fee row,
 * and reads the stated total out of a package. The menu functions only compute caption paths from
 * the codes of both sides; the approved side needs the submitted code too, because one of its
 * items exists only while that code is 2. The writers work on the row the data set currently
 * stands on. The package readers answer with a status and set the total to 0 before anything can
 * fail.
 */
#include "app/contract/uVisaFeeEntry.h"

#include "app/contract/uCJZDocument.h"
#include "app/contract/uTempWorkFolder.h"
#include "app/tools/uFileManageXml.h"
#include "app/tools/uRadix.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/DataSet.h"

#include <initializer_list>

namespace {

const QString kManual = QStringLiteral("手动录入");
const QString kFromBill = QStringLiteral("从合同清单导入");
const QString kFromSubmitted = QStringLiteral("根据送审数据编辑");
const QString kPricing = QStringLiteral("从计价文件导入");
const QString kPricingA = QStringLiteral("计价文件导入");
const QString kPricingB = QStringLiteral("审核计价文件导入");
const QString kPricingC = QStringLiteral("新建计价文件导入");
const QString kPackage = QStringLiteral("从CJZ文件导入");
const QString kQuantities = QStringLiteral("从实物量文件导入");
const QString kDetail = QStringLiteral("查看组价明细");
const QString kChange = QStringLiteral("变更录入方式或来源");

// Codes whose entry items stay directly in the menu. The remaining valid ones, 2, 4 and 5, move
// them under the change submenu instead.
bool IsFreeMode(int mode) {
  for (int free : {1, 3, 6, 7, 8})
    if (mode == free) return true;
  return false;
}

// The pricing-file submenu under the prefix with the sub-items that are shown; nothing when none is.
void AddPricing(QStringList& items, const QString& prefix, bool a, bool b, bool c) {
  // The submenu's own path goes in ahead of its sub-items, and is left out when it would be empty.
  // With the change prefix a sub-item has three levels, such as "变更录入方式或来源/从计价文件导入/计价文件导入".
  if (!a && !b && !c) return;
  items << prefix + kPricing;
  if (a) items << prefix + kPricing + "/" + kPricingA;
  if (b) items << prefix + kPricing + "/" + kPricingB;
  if (c) items << prefix + kPricing + "/" + kPricingC;
}

// The five entries of an unused side (and of a free mode).
void AddEntries(QStringList& items, bool withBill) {
  items << kManual;
  if (withBill) items << kFromBill;
  AddPricing(items, QString(), true, true, true);
  items << kPackage << kQuantities;
}

// Builds names such as SSMoney for side 1 and SDMoney for side 2; anything but side 1 goes to the
// SD columns.
QString SideColumn(int side, const char* suffix) {
  return (side == kSubmittedSide ? QStringLiteral("SS") : QStringLiteral("SD")) + QLatin1String(suffix);
}

}  // namespace

// The side matters for codes 2 and 5 only. Code 2 has a different label on each side, and 5 has
// none on the submitted side.
QString VisaEntryLabel(int side, int code) {
  switch (code) {
    case veManual: return kManual;
    case veContractBill: return side == kSubmittedSide ? kFromBill : kFromSubmitted;
    case vePackage: return kPackage;
    case veQuantities: return kQuantities;
    case veApprovedBill: return side == kApprovedSide ? kFromBill : QString();
    case vePricingFile: return kPricing;
    case veAuditFile: return QStringLiteral("从审核计价文件导入");
    case veNewPricingFile: return QStringLiteral("从新建计价文件导入");
    default: return QString();
  }
}

QStringList VisibleEntryItems(int side, int ssMode, int sdMode) {
  QStringList items;
  const QString change = kChange + "/";
  if (side == kSubmittedSide) {
    const int mode = ssMode;
    if (mode <= 0) {
      AddEntries(items, true);
      return items;
    }
    // Code 5 belongs to the approved side, so a submitted side at 5 matches neither branch and
    // gets an empty list.
    if (IsFreeMode(mode)) AddEntries(items, true);
    // Only 2 and 4 get here, so the tests on 2 and 4 are the ones that drop an item. Mode 4 gives
    // the detail item, the change submenu, and in it manual, contract bill, the three pricing
    // files and package, but not quantities.
    if (mode == 2 || mode == 4) {
      items << kDetail << kChange << change + kManual;
      if (mode != 2) items << change + kFromBill;
      if (mode != 3) AddPricing(items, change, true, true, true);
      if (mode != 6) items << change + kPackage;
      if (mode != 4) items << change + kQuantities;
    }
    return items;
  }
  const int mode = sdMode;
  if (mode <= 0) {
    AddEntries(items, true);
    if (ssMode == 2) items << kFromSubmitted;
    return items;
  }
  if (mode == 4 || mode == 5) items << kDetail;
  if (IsFreeMode(mode)) {
    items << kManual;
    AddPricing(items, QString(), true, true, true);
    items << kPackage << kQuantities;
  }
  if (mode != 2 && mode != 4 && mode != 5) items << kFromBill;
  // Also holds for mode 2, the code this item itself stores, so it stays directly in the menu
  // there and is left out of the change submenu below.
  if (ssMode == 2 && mode != 4 && mode != 5) items << kFromSubmitted;
  // With sdMode 5 and ssMode 2 the submenu offers manual, quantities, package, the pricing files
  // and the submitted data; the contract bill is dropped as the current source.
  if (mode == 2 || mode == 4 || mode == 5) {
    items << kChange << change + kManual;
    if (mode != 4) items << change + kQuantities;
    if (mode != 6) items << change + kPackage;
    AddPricing(items, change, mode != 3, mode != 7, mode != 8);
    if (ssMode == 2 && mode != 2) items << change + kFromSubmitted;
    if (mode != 5) items << change + kFromBill;
  }
  return items;
}

// Folds 7 and 8 into 6, keeps 1 to 6, and turns anything else, such as 0 or 9, into 0, which the
// menus treat as a side not yet filled.
int VisaMethodState(int storedCode) {
  if (storedCode == veAuditFile || storedCode == veNewPricingFile) return vePricingFile;
  return storedCode >= veManual && storedCode <= vePricingFile ? storedCode : 0;
}

// Expects states from VisaMethodState, not raw codes. The contract bill item stands for code 2 on
// the submitted side and 5 on the approved side, and this decides whether it counts as the current
// method further down.
QStringList VisibleMethodItems(int side, int ssState, int sdState) {
  const bool submitted = side == kSubmittedSide;
  const int state = submitted ? ssState : sdState;
  const bool fromBill = ssState == veContractBill;
  // Each method item with the state it stands for.
  const std::pair<QString, int> methods[] = {{kManual, veManual},
                                             {kFromBill, submitted ? veContractBill : veApprovedBill},
                                             {kPricing, vePricingFile},
                                             {kPackage, vePackage},
                                             {kQuantities, veQuantities}};
  QStringList items;
  if (state <= 0) {
    for (const auto& [item, code] : methods) items << item;
    if (!submitted && fromBill) items << kFromSubmitted;
    return items;
  }
  const bool detail = submitted ? (state == veContractBill || state == veQuantities)
                                : (state == veQuantities || state == veApprovedBill);
  // On the approved side state 2 has the change submenu but no detail item, so the two flags
  // differ there only.
  const bool changeable = detail || (!submitted && state == veContractBill);
  if (detail) items << kDetail;
  if (!changeable)
    for (const auto& [item, code] : methods) items << item;
  if (!submitted && fromBill && state != veQuantities && state != veApprovedBill) items << kFromSubmitted;
  if (changeable) {
    const QString change = kChange + "/";
    items << kChange;
    // Leaves out the method in use. On the approved side state 4 drops quantities; state 2 drops
    // nothing, because the bill item carries 5 there. The submitted-data item is not among the
    // methods, so it has its own test below.
    for (const auto& [item, code] : methods)
      if (code == veManual || code != state) items << change + item;
    if (!submitted && fromBill && state != veContractBill) items << change + kFromSubmitted;
  }
  return items;
}

bool CheckVisaFeeName(const db::DataSet& visaFees) {
  // The order of the tests matters: the field is read only once the set is open and has a row. A
  // closed or empty set gets the same warning as a blank name, and a name of spaces alone counts
  // as blank.
  if (visaFees.Active() && !visaFees.IsEmpty() &&
      !visaFees.FieldByName(QStringLiteral("FYName")).AsString().trimmed().isEmpty())
    return true;
  ShowMessageBox(QStringLiteral("费用名称不能为空！"), 4);
  return false;
}

// The data set must already stand on the fee row. The label is derived from side and code
// together, so the stored text and number agree; a code without a label on that side stores an
// empty text.
void WriteVisaEntry(db::DataSet& visaFees, int side, int code, double amount) {
  visaFees.Edit();
  visaFees.FieldByName(SideColumn(side, "ZJFS")).SetAsString(VisaEntryLabel(side, code));
  visaFees.FieldByName(SideColumn(side, "ZJMethod")).SetAsInteger(code);
  visaFees.FieldByName(SideColumn(side, "Money")).SetAsFloat(RoundByFormat3(amount));
  visaFees.FieldByName(side == kSubmittedSide ? QStringLiteral("IsImportSS") : QStringLiteral("IsImportSD"))
      .SetAsInteger(1);
  visaFees.Post();
}

// Two complete edit and post rounds on the same row, submitted first, so the row must still be the
// current one after the first post.
void WriteAuditEntry(db::DataSet& visaFees, double submitted, double approved) {
  WriteVisaEntry(visaFees, kSubmittedSide, veAuditFile, submitted);
  WriteVisaEntry(visaFees, kApprovedSide, veAuditFile, approved);
}

TPackageTotal ReadPackageTotal(const QString& folder, double& total) {
  total = 0;
  const QString file = FindPackageFile(folder, QStringLiteral("Project"));
  pugi::xml_document document;
  QString error;
  if (file.isEmpty() || LoadPackageDocument(document, file, error) != TCJZDocumentLoad::Loaded)
    return TPackageTotal::NoDocument;
  const pugi::xml_node root = document.document_element();
  const QString kind = GetXMLNodeValue(root, QStringLiteral("数据类型"));
  QString section, attribute;
  if (kind == QLatin1String("4")) {
    section = QStringLiteral("招标信息");
    attribute = QStringLiteral("招标控制价");
  } else if (kind == QLatin1String("6")) {
    section = QStringLiteral("投标信息");
    attribute = QStringLiteral("投标报价");
  } else {
    return TPackageTotal::WrongKind;
  }
  const pugi::xml_node child = FindXmlChildByName(root, section);
  if (!child) return TPackageTotal::NoSection;
  bool ok = false;
  const QString text = GetXMLNodeValue(child, attribute).trimmed();
  total = text.isEmpty() ? 0 : text.toDouble(&ok);
  if (!text.isEmpty() && !ok) {
    // Needed because an overflowing text such as "1e999" fails but still yields infinity; callers
    // get 0 with every failure.
    total = 0;
    return TPackageTotal::NotANumber;
  }
  return TPackageTotal::Read;
}

TPackageTotal ReadPackageFileTotal(const QString& file, double& total) {
  total = 0;
  // The folder must outlive the reading below. Only a number leaves this function, so nothing
  // refers to the unpacked files afterwards.
  TTempWorkFolder folder(QStringLiteral("package"));
  if (!UnpackIntoWorkFolder(file, folder)) return TPackageTotal::NotUnpacked;
  return ReadPackageTotal(folder.Path(), total);
}
