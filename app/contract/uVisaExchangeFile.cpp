/*
 * Holds the rules of the exchange format and the loading of a file: which tables and columns
 * travel, how a value becomes text, and how the archive's document is opened and read back.
 * LoadFile unpacks and hands over to LoadProject, which checks the document before ReadHeader and
 * FileRecords take plain texts from its root. The column sets are built on first use and never
 * change; their entries are upper case, so a lookup must upper-case the column name first.
 */
#include "app/contract/uVisaExchangeFile.h"

#include "app/contract/uTempWorkFolder.h"
#include "platform/rtl/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace visaexchange {

// feeKey is the column matched against GUIDA of the fee rows, and it differs by table. The bill
// flag decides more than the group: tables with false are filtered by Method, the others lose the
// other side's columns instead. The export walks the array in this order, so moving an entry moves
// its element in the file.
const TPricingTable kPricingTables[12] = {
    {"QZZJ_EditHTQD_Tree", "Tree", "GUIDC", true},
    {"QZZJ_EditHTQD_FBFX", "分部分项清单", "GUIDC", true},
    {"QZZJ_EditHTQD_CSXM", "措施项目清单", "GUIDC", true},
    {"QZZJ_EditHTQD_GLJ", "工料机汇总表", "GUIDC", true},
    {"QZZJ_EditHTQD_QTXM", "其他项目清单", "GUIDC", true},
    {"QZZJ_EditHTQD_FYHZ", "费用汇总表", "GUIDC", true},
    {"QZZJ_EditHTQD_FBFXMX", "分部分项明细", "GUIDC", true},
    {"QZZJ_EditHTQD_CSXMMX", "措施项目明细", "GUIDC", true},
    {"QZZJ_SWL_List", "ExcelList", "GUIDB", false},
    {"QZZJ_SWL_FYMX", "费用构成明细", "GUIDD", false},
    {"QZZJ_SWL_GFSJ", "规费税金明细", "GUIDD", false},
    {"QZZJ_SWL_AQWMSGF", "安全文明施工费明细", "GUIDD", false},
};

namespace {

QSet<QString> UpperSet(std::initializer_list<const char*> names) {
  QSet<QString> set;
  for (const char* name : names) set.insert(QString::fromLatin1(name).toUpper());
  return set;
}

const QSet<QString>& Excluded() {
  static const QSet<QString> set =
      UpperSet({"SID", "IsDel", "DataID", "SonCount", "SonAll", "IsDrf", "IsStop", "IsStatus", "OederList", "Ver",
                "OrderIndex", "OrderA", "OrderList", "AOperType", "AOperID", "ABillType", "AIEditID", "IsSql",
                "IsState"});
  return set;
}

// Returns the columns to leave out, so kind 1 yields the SD set and kind 2 the SS set: "sdmoney"
// is a hit for kind 1 and none for kind 2. Pass only 1 or 2, because here anything but 1 counts as
// 2, while DataType takes anything but 2 as 1.
const QSet<QString>& SidePricing(int kind) {
  static const QSet<QString> approved = UpperSet(
      {"SDGCL", "SDMoney", "SDSL", "SDDJC", "SDFJC", "SDHJ", "SDUnit", "SDPrice", "SDReckon", "SDJSGS", "SDFL"});
  static const QSet<QString> submitted = UpperSet(
      {"SSGCL", "SSMoney", "SSSL", "SSDJC", "SSFJC", "SSHJ", "SSUnit", "SSPrice", "SSReckon", "SSJSGS", "SSFL"});
  return kind == 1 ? approved : submitted;
}

const QSet<QString>& SideFee(int kind) {
  static const QSet<QString> approved = UpperSet({"SDMoney", "SDZJFS", "SDZJMethod", "IsImportSD"});
  static const QSet<QString> submitted = UpperSet({"SSMoney", "SSZJFS", "SSZJMethod", "IsImportSS"});
  return kind == 1 ? approved : submitted;
}

// The entry "Project" of the folder, by its exact name: the writer names it so.
QString ProjectPath(const QString& folder) {
  const QString path = QDir(folder).filePath(kProjectEntry);
  return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString DataType(int kind) { return kind == 2 ? QStringLiteral("JSTZD") : QStringLiteral("JSTZS"); }
QString FileFilter(int kind) {
  return kind == 2 ? QStringLiteral("审定文件(*.JSTZD)") : QStringLiteral("送审文件(*.JSTZS)");
}
QString Extension(int kind) { return kind == 2 ? QStringLiteral(".JSTZD") : QStringLiteral(".JSTZS"); }
QString KindName(int kind) { return kind == 2 ? QStringLiteral("审定文件") : QStringLiteral("送审文件"); }

bool IsExcludedColumn(const QString& column) { return Excluded().contains(column.toUpper()); }
bool IsOtherSidePricingColumn(const QString& column, int kind) { return SidePricing(kind).contains(column.toUpper()); }
bool IsOtherSideFeeColumn(const QString& column, int kind) { return SideFee(kind).contains(column.toUpper()); }

QString ValueText(const QVariant& value) {
  // Tested first because a null integer would otherwise convert to 0 and be written as a figure.
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return rtl::FloatToStr(value.toDouble());
    default: return value.toString();
  }
}

THeader ReadHeader(const pugi::xml_node& root) {
  return {AttributeText(root, "ver"),      AttributeText(root, "ContractDLJD"), AttributeText(root, "ContractDLJDGUIDA"),
          AttributeText(root, "ContractHTTai"), AttributeText(root, "ContractHTTaiGUIDA"),
          AttributeText(root, "DataType")};
}

// Takes direct children of the root only. A missing attribute gives an empty text; the record is
// still listed.
QList<TFileRecord> FileRecords(const pugi::xml_node& root) {
  QList<TFileRecord> records;
  for (const pugi::xml_node& record : root.children(kRecord))
    records.append({AttributeText(record, "GUIDA"), AttributeText(record, "Code"), AttributeText(record, "Name"),
                    AttributeText(record, "SonCount"), AttributeText(record, "Remarks_Sys")});
  return records;
}

TLoadResult LoadProject(const QString& folder, int kind, pugi::xml_document& document) {
  const QString path = ProjectPath(folder);
  if (path.isEmpty()) return TLoadResult::NoProject;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return TLoadResult::NoProject;
  // load_buffer copies these bytes, so the document does not depend on the array after the return.
  const QByteArray bytes = file.readAll();
  // Plain elements and attributes only: no document type is kept and no entity is ever loaded.
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return TLoadResult::NoProject;
  const pugi::xml_node root = document.document_element();
  if (!root) return TLoadResult::NoProject;
  // The document is already filled here, so after WrongKind it holds the refused content; use it
  // only on Loaded. A root without DataType reads as an empty text and is refused too.
  if (AttributeText(root, "DataType") != DataType(kind)) return TLoadResult::WrongKind;
  return TLoadResult::Loaded;
}

TLoadResult LoadFile(const QString& file, int kind, TTempWorkFolder& folder, pugi::xml_document& document) {
  if (!UnpackIntoWorkFolder(file, folder)) return TLoadResult::NotUnpacked;
  return LoadProject(folder.Path(), kind, document);
}

}  // namespace visaexchange
