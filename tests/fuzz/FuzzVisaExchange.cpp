// The document "Project" of a visa ledger exchange file, read and imported into a project the way the
// exchange dialog does: every record of the file new below the root, with its fee rows, pricing
// rows and annexes. The input is the document's bytes; the annex files lie beside it. Whatever the
// bytes, the import ends with its transaction closed; one that is refused or fails writes nothing;
// no file outside the project's annex folder is touched.
#include <QDir>
#include <QFile>

#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uVisaLedgerImport.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

const char* const kTables[] = {"ContractHT", "ContractQZA", "ContractQZB", "ContractFjList", "QZZJ_EditHTQD_FBFX",
                               "QZZJ_EditHTQD_Tree", "QZZJ_SWL_List", "QZZJ_SWL_GFSJ"};

qint64 Rows() {
  qint64 rows = 0;
  for (const char* table : kTables)
    rows += dmData().ConJS.ScalarValue(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table))).toLongLong();
  return rows;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly), "a scratch file can be written");
  file.write(bytes);
}

}  // namespace

int FuzzVisaExchange(const uint8_t* data, size_t size) {
  const QString project = UseProjectFolder(QStringLiteral("visa_exchange"));
  OpenScratchProject(QStringLiteral("visa_exchange"));
  // The project's annexes in a folder of their own, beside a file nothing may reach.
  const QString annexes = project + QStringLiteral("/annex");
  QDir(annexes).removeRecursively();
  QDir().mkpath(annexes);
  ProjectAnnexDir = annexes + QLatin1Char('/');
  WriteFile(project + QStringLiteral("/outside.txt"), "keep");
  const QString unpacked = project + QStringLiteral("/unpacked");
  QDir(unpacked).removeRecursively();
  QDir().mkpath(unpacked);
  WriteFile(unpacked + QStringLiteral("/Project"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  WriteFile(unpacked + QStringLiteral("/a.xls"), "annex");

  using namespace visaexchange;
  pugi::xml_document document;
  int kind = 1;
  TLoadResult loaded = LoadProject(unpacked, 1, document);
  if (loaded == TLoadResult::WrongKind) {
    kind = 2;
    loaded = LoadProject(unpacked, 2, document);
  }
  if (loaded == TLoadResult::Loaded) {
    TImportInput input;
    input.root = document.document_element();
    input.kind = kind;
    input.unpackFolder = unpacked;
    input.annexSubFolder = QStringLiteral("台账管理");
    for (const TFileRecord& record : FileRecords(input.root)) input.rows << TImportRow{record, {}, {}};
    TImportTarget target;
    target.DataID = QStringLiteral("00000000");
    TImportResult result;
    // Every question answered yes, the fee question by the input's size.
    const TMessageBoxHook previous = SetMessageBoxHook([](const QString&, int) { return 1; });
    const TCopyOrReplaceHook choice = SetCopyOrReplaceHook([size](const QString&, int) { return int(size % 2); });
    const qint64 before = Rows();
    const bool imported = ImportLedgers(input, target, result);
    SetMessageBoxHook(previous);
    SetCopyOrReplaceHook(choice);
    if (!imported) Require(Rows() == before, "an import that did not go in wrote nothing");
    Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "an import leaves no transaction open");
    // The next input starts from an empty ledger.
    for (const char* table : kTables) dmData().ConJS.Execute(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
  }
  QFile outside(project + QStringLiteral("/outside.txt"));
  Require(outside.open(QIODevice::ReadOnly) && outside.readAll() == "keep", "nothing beside the annex folder is touched");
  const QStringList allowed = {QStringLiteral("annex"), QStringLiteral("unpacked"), QStringLiteral("outside.txt"),
                               QStringLiteral("Contact.db"), QStringLiteral("Contact.db-journal")};
  for (const QString& entry : QDir(project).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    Require(allowed.contains(entry), "no file lands beside the project's folders");
  TrimLog();
  return 0;
}

void SeedVisaExchange(const QString& folder) {
  const auto document = [](const char* dataType, const QString& inner) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><FileManage ver=\"0.0.0.001\" DataType=\"%1\">")
                .arg(QLatin1String(dataType)) +
            inner + QStringLiteral("</FileManage>"))
        .toUtf8();
  };
  const QString records =
      QStringLiteral("<费用类台账 GUIDA=\"R1\" Code=\"QZ-1\" Name=\"签证一\" JYNR=\"内容\" FYTaiTypeName=\"签证\" SonCount=\"3\" "
                     "Remarks_Sys=\"\"/><台账金额费用构成 GUIDA=\"F1\" GUIDB=\"R1\" FYName=\"人工\" SSMoney=\"12.5\" "
                     "SSZJMethod=\"2\" SSZJFS=\"从合同清单导入\"/>");
  const QString pricing = QStringLiteral(
      "<费用组价><合同清单组价><Tree><ListInfo GUIDA=\"T1\" GUIDC=\"F1\" Method=\"1\" Name=\"项目\" CJZLevel=\"1\" "
      "AutoID=\"1\" PID=\"0\"/></Tree><分部分项清单><ListInfo GUIDA=\"B1\" GUIDC=\"F1\" Method=\"1\" Code=\"01\" Name=\"挖土\" "
      "GUIDE=\"U\" SSGCL=\"4\"/><ListInfo GUIDA=\"B2\" GUIDC=\"F1\" Method=\"2\" Code=\"01\"/></分部分项清单></合同清单组价>"
      "<Excel组价><ExcelList><ListInfo GUIDA=\"Q1\" GUIDB=\"F1\" Method=\"1\" GCL=\"2\"/></ExcelList><规费税金明细>"
      "<ListInfo GUIDA=\"G1\" GUIDC=\"Q1\" GUIDD=\"F1\" Method=\"1\" Code=\"1\"/></规费税金明细></Excel组价></费用组价>");
  const QString annexes = QStringLiteral(
      "<附件信息><ListInfo GUIDC=\"F1\" GUIDD=\"R1\" Method=\"1\" FjName=\"a.xls\" FjNewName=\"a.xls\" "
      "Address=\"台账管理\\系统文件夹\\\" CopyState=\"1\"/></附件信息>");
  WriteSeed(folder, QStringLiteral("submitted"), document("JSTZS", records + pricing + annexes));
  WriteSeed(folder, QStringLiteral("approved"),
            document("JSTZD", QString(records).replace(QStringLiteral("SS"), QStringLiteral("SD")) + pricing));
  WriteSeed(folder, QStringLiteral("records-only"), document("JSTZS", records + QStringLiteral("<费用组价/>")));
}

}  // namespace fuzz
