#pragma once
// The visa ledger exchange files: "送审文件" (*.JSTZS, kind 1) with the submitted side of every
// figure and "审定文件" (*.JSTZD, kind 2) with the approved side. A zip archive whose entry "Project"
// is a UTF-8 XML document, root "FileManage", every value an attribute named after its column, and
// whose other entries are the annex files of the exported fee rows under their stored names.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <pugixml.hpp>

class TTempWorkFolder;

namespace visaexchange {

inline const char* const kRoot = "FileManage";
inline const char* const kRecord = "费用类台账";
inline const char* const kFee = "台账金额费用构成";
inline const char* const kPricing = "费用组价";
inline const char* const kBillGroup = "合同清单组价";
inline const char* const kQuantityGroup = "Excel组价";
inline const char* const kAnnexes = "附件信息";
inline const char* const kRow = "ListInfo";
inline const QString kProjectEntry = QStringLiteral("Project");

// One pricing table of the file: its table, its element, and the column linking a row to its fee.
struct TPricingTable {
  const char* table;
  const char* element;
  const char* feeKey;
  bool bill;  // a table of the contract-bill pricing (else of the quantity pricing)
};
// In the order the writer writes them.
extern const TPricingTable kPricingTables[12];

// "JSTZS" for kind 1, "JSTZD" for kind 2.
QString DataType(int kind);
// The file dialogs' filter and extension of the kind.
QString FileFilter(int kind);
QString Extension(int kind);
// "送审文件" / "审定文件".
QString KindName(int kind);

// The 19 columns that never travel (letter case ignored).
bool IsExcludedColumn(const QString& column);
// The other side's columns left out of a bill-pricing row (11) and of a fee row (4).
bool IsOtherSidePricingColumn(const QString& column, int kind);
bool IsOtherSideFeeColumn(const QString& column, int kind);

// A value as the file writes it: integers in decimal, reals in the general format with 15
// significant digits, texts as stored, NULL as an empty text.
QString ValueText(const QVariant& value);

// The root's attributes.
struct THeader {
  QString version, section, sectionGuid, ledger, ledgerGuid, dataType;
};
THeader ReadHeader(const pugi::xml_node& root);

// A visa record of the file, as the import page lists it.
struct TFileRecord {
  QString guid, code, name, sonCount, remark;
};
QList<TFileRecord> FileRecords(const pugi::xml_node& root);

enum class TLoadResult { Loaded, NotUnpacked, NoProject, WrongKind };
// Unpacks the file into the work folder and loads its "Project" into the document: refused when it
// does not unpack, has no readable "Project" (no document type, no external entity is read) or is
// not of the kind.
TLoadResult LoadFile(const QString& file, int kind, TTempWorkFolder& folder, pugi::xml_document& document);
// The same for a "Project" already in a folder.
TLoadResult LoadProject(const QString& folder, int kind, pugi::xml_document& document);

// pugixml's UTF-8 names and values.
inline QString Utf8(const char* text) { return QString::fromUtf8(text); }
inline QString AttributeText(const pugi::xml_node& node, const char* name) {
  return QString::fromUtf8(node.attribute(name).value());
}

}  // namespace visaexchange
