#pragma once
// How the submitted (送审) and approved (审定) amount of a visa fee row came about: the stored entry
// codes with their labels, which items the two entry menus offer for the current codes, and the
// writing of an amount together with its code. No widgets here; the ledger window wires the menus.
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

// Sides of a visa fee row.
constexpr int kSubmittedSide = 1;
constexpr int kApprovedSide = 2;

// Entry codes stored in SSZJMethod / SDZJMethod.
enum TVisaEntryCode {
  veManual = 1,
  veContractBill = 2,   // submitted: from the contract bill; approved: from the submitted data
  vePackage = 3,
  veQuantities = 4,
  veApprovedBill = 5,   // approved side: from the contract bill
  vePricingFile = 6,
  veAuditFile = 7,      // both sides at once
  veNewPricingFile = 8,
};

// The label stored with the code on that side; empty for an unknown code.
QString VisaEntryLabel(int side, int code);

// The menu items shown for the side while the submitted side stands at ssMode and the approved
// side at sdMode. Items are caption paths: "从计价文件导入/审核计价文件导入",
// "变更录入方式或来源/手动录入"; a submenu is listed with each of its shown items.
QStringList VisibleEntryItems(int side, int ssMode, int sdMode);

// The method menus of the visa ledger, whose items are "手动录入", "从合同清单导入", "从计价文件导入",
// "从CJZ文件导入", "从实物量文件导入", "查看组价明细" and the submenu "变更录入方式或来源" holding the
// method items again ("根据送审数据编辑" on the approved side besides). A side's state is its stored
// code; the audit and new pricing files of the contract ledger count as a pricing file.
int VisaMethodState(int storedCode);
// The items shown for the side while the submitted side stands at ssState and the approved side at
// sdState, as caption paths ("变更录入方式或来源/手动录入").
QStringList VisibleMethodItems(int side, int ssState, int sdState);

// False, with the warning "费用名称不能为空！", when the current fee row has a blank FYName.
bool CheckVisaFeeName(const db::DataSet& visaFees);

// The current fee row's side takes the amount (rounded by the amount format) with the code and its
// label, and is marked as filled by an entry (IsImportSS / IsImportSD). The row is posted.
void WriteVisaEntry(db::DataSet& visaFees, int side, int code, double amount);
// An audit pricing file fills both sides: submitted := the submitted total, approved := the
// approved total, both with code 7.
void WriteAuditEntry(db::DataSet& visaFees, double submitted, double approved);

// Reading the total a cost-data package states in its "Project" document (looked up in the unpacked
// folder without regard to case): "招标控制价" of "招标信息" for a tender package ("数据类型" "4"),
// "投标报价" of "投标信息" for a bid package ("6").
enum class TPackageTotal {
  Read,
  NotUnpacked,  // the file did not unpack
  NoDocument,   // no readable "Project"
  WrongKind,    // neither a tender nor a bid package
  NoSection,    // the package's section is missing
  NotANumber,   // its total is no number
};
TPackageTotal ReadPackageTotal(const QString& folder, double& total);
// The same for a package file, unpacked into a work folder of its own that goes afterwards.
TPackageTotal ReadPackageFileTotal(const QString& file, double& total);
