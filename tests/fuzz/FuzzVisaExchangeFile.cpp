// A whole visa ledger exchange file (*.JSTZS or *.JSTZD) as the exchange dialog takes it: the
// archive unpacked through the archive library, its "Project" read, its records paired with the
// local visa of a small ledger, and the import run into the project with its annex files. The input
// is the archive's bytes. What must hold: an import that is refused or fails leaves every table and
// every annex file as it was; a committed one leaves the files of the annexes it kept untouched,
// gives no two live annexes one file and leaves no copy of its own behind; the transaction is
// closed either way and nothing outside the annex folder is touched.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <stdexcept>

#include "app/contract/uTempWorkFolder.h"
#include "app/contract/uVisaExchangeFile.h"
#include "app/contract/uVisaLedgerImport.h"
#include "app/tools/uCommon.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/zip/Pack.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

using namespace visaexchange;

const char* const kTables[] = {"ContractHT", "ContractQZA", "ContractQZB", "ContractFjList", "SetFormat"};
const QString kAddress = QStringLiteral("台账管理\\系统文件夹\\");

QString ProjectFolder() { return ScratchFolder() + QStringLiteral("/visa_exchange_file"); }
QString AnnexRoot() { return ProjectFolder() + QStringLiteral("/annex"); }
QString SystemFolder() { return AnnexRoot() + QStringLiteral("/台账管理/系统文件夹"); }
QString Pristine() { return ProjectFolder() + QStringLiteral("/pristine.db"); }

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly), "a scratch file can be written");
  file.write(bytes);
}

// The local ledger: a section with one visa, its two fee rows, a pricing row and an annex of each
// side, the files of the annexes beside a file of nobody's row.
void BuildLedger() {
  ExecProjectScript(QStringLiteral(
      "Insert Into ContractHT (GUIDA, Parent, DataID, Level, TaiType, Name, Code, SonCount, IsDel) Values "
      "('T', '00000000', '0000000000000001', 1, 4, '本机标段', '', 1, 0), "
      "('L1', '0000000000000001', '000000000000000100000001', 2, 2, '本机签证', 'qz-1', 0, 0);"
      "Insert Into ContractQZA (GUIDA, Code, Name, IsDel) Values ('L1', 'qz-1', '本机签证', 0);"
      "Insert Into ContractQZB (GUIDA, GUIDB, FYName, SSMoney, SDMoney, SSZJMethod, SDZJMethod, AutoID, IsDel) Values "
      "('L1-F1', 'L1', '人工', 1, 1, 2, 2, 70, 0), ('L1-F9', 'L1', '旧', 1, 1, 1, 1, 71, 0);"
      "Insert Into QZZJ_EditHTQD_FBFX (GUIDA, GUIDC, GUIDE, Method, Code, Name, SSGCL, SDGCL, IsDel) Values "
      "('B1', 'L1-F1', 'U', 1, '01', '挖土', 4, 3, 0);"));
  dmData().ConJS.Execute(QStringLiteral("Insert Into ContractFjList (GUIDA, GUIDC, GUIDD, Method, FjName, FjNewName, Address, "
                                        "Source, FJType, FYID, IsDel) Values ('LA', 'L1-F1', 'L1', 1, 'a.xls', 'a.xls', :a, "
                                        "4, 1, 70, 0), ('LB', 'L1-F1', 'L1', 2, 'b.xls', 'b.xls', :a, 4, 1, 70, 0)"),
                         {{QStringLiteral("a"), kAddress}});
}

void WriteAnnexFiles() {
  QDir(AnnexRoot()).removeRecursively();
  Require(QDir().mkpath(SystemFolder()), "the annex folder can be made");
  WriteFile(SystemFolder() + QStringLiteral("/a.xls"), "local a");
  WriteFile(SystemFolder() + QStringLiteral("/b.xls"), "local b");
  WriteFile(SystemFolder() + QStringLiteral("/nobody.txt"), "nobody");
}

// The scratch project with its ledger, made once and kept as a copy that a committed import is
// undone from.
void OpenLedgerProject() {
  UseProjectFolder(QStringLiteral("visa_exchange_file"));
  ProjectAnnexDir = AnnexRoot() + QLatin1Char('/');
  if (!QFile::exists(Pristine())) {
    CreateProjectFromTemplate();
    BuildLedger();
    DisconnectProjectDB();
    Require(QFile::copy(ProjectDBFileName(), Pristine()), "the ledger's copy can be kept");
  }
  if (!dmData().ConJS.Connected() || dmData().ConJS.Path() != ProjectDBFileName()) {
    Require(ConnectProjectDB(), "the ledger project opens");
    dmData().ConJS.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
  }
}

void RestoreLedger() {
  DisconnectProjectDB();
  QFile::remove(ProjectDBFileName());
  Require(QFile::copy(Pristine(), ProjectDBFileName()), "the ledger's copy comes back");
  Require(ConnectProjectDB(), "the ledger project opens again");
  dmData().ConJS.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
}

// Every row of the tables an import writes, as one digest.
QByteArray TablesDigest() {
  QStringList tables;
  for (const char* table : kTables) tables << QLatin1String(table);
  for (const TPricingTable& t : kPricingTables) tables << QLatin1String(t.table);
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const QString& table : tables) {
    db::Query q(&dmData().ConJS);
    q.SetSQL(QStringLiteral("Select * From %1 Order By SID").arg(table));
    q.Open();
    hash.addData(table.toUtf8());
    for (q.First(); !q.Eof(); q.Next())
      for (int c = 0; c < q.FieldCount(); ++c) {
        hash.addData(q.Fields(c).AsString().toUtf8());
        hash.addData(QByteArray(1, '\x1f'));
      }
  }
  return hash.result();
}

// Every file below the annex folder with its bytes.
QMap<QString, QByteArray> AnnexFiles() {
  QMap<QString, QByteArray> files;
  const QDir root(AnnexRoot());
  for (QDirIterator it(AnnexRoot(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    QFile file(path);
    files.insert(root.relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
  }
  return files;
}

struct TLiveAnnex {
  QString guid, stored;
};
QList<TLiveAnnex> LiveAnnexes() {
  QList<TLiveAnnex> rows;
  db::Query q(&dmData().ConJS);
  q.SetSQL(QStringLiteral("Select GUIDA, FjNewName From ContractFjList Where IsDel >= 0 And IfNull(FjNewName, '') <> '' And "
                          "Address = :a"));
  q.SetParam(QStringLiteral("a"), kAddress);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) rows.append({q.Fields(0).AsString(), q.Fields(1).AsString()});
  return rows;
}

// Runs the import of a loaded file; true when it went in.
bool Import(const pugi::xml_document& document, int kind, const QString& unpacked, size_t size) {
  TImportInput input;
  input.root = document.document_element();
  input.kind = kind;
  input.unpackFolder = unpacked;
  input.annexSubFolder = QStringLiteral("台账管理");
  TContractInfo local;
  local.GUIDA = QStringLiteral("L1");
  local.Code = QStringLiteral("qz-1");
  local.Name = QStringLiteral("本机签证");
  input.candidates = {local};
  for (const TFileRecord& record : FileRecords(input.root)) input.rows << TImportRow{record, {}, {}};
  AutoMatchLedgers(input.rows, input.candidates);
  TImportTarget target;
  target.GUIDA = QStringLiteral("T");
  target.Name = QStringLiteral("本机标段");
  target.DataID = QStringLiteral("0000000000000001");
  target.SonCount = 1;
  TImportResult result;
  // Every question answered yes, the fee question by the input's size.
  const TMessageBoxHook previous = SetMessageBoxHook([](const QString&, int) { return 1; });
  const TCopyOrReplaceHook choice = SetCopyOrReplaceHook([size](const QString&, int) { return int(size % 2); });
  const bool imported = ImportLedgers(input, target, result);
  SetMessageBoxHook(previous);
  SetCopyOrReplaceHook(choice);
  return imported;
}

}  // namespace

int FuzzVisaExchangeFile(const uint8_t* data, size_t size) {
  OpenLedgerProject();
  WriteAnnexFiles();
  WriteFile(ProjectFolder() + QStringLiteral("/outside.txt"), "keep");
  const QString saved = AppDir;
  AppDir = ArchiveProgramFolder(QStringLiteral("visa_exchange_program"));
  const QString file = WriteScratchFile(QStringLiteral("visa.JSTZS"), data, size);

  bool imported = false;
  {
    pugi::xml_document document;
    TTempWorkFolder unpacked(QStringLiteral("visa"));
    int kind = 1;
    TLoadResult loaded = LoadFile(file, kind, unpacked, document);
    if (loaded == TLoadResult::WrongKind) {
      kind = 2;
      document.reset();
      loaded = LoadProject(unpacked.Path(), kind, document);
    }
    if (loaded == TLoadResult::Loaded) {
      const QByteArray tables = TablesDigest();
      const QMap<QString, QByteArray> files = AnnexFiles();
      const QList<TLiveAnnex> kept = LiveAnnexes();
      imported = Import(document, kind, unpacked.Path(), size);
      Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "an import leaves no transaction open");
      if (!imported) {
        Require(TablesDigest() == tables, "an import that did not go in leaves every table as it was");
        Require(AnnexFiles() == files, "an import that did not go in leaves every annex file as it was");
      } else {
        const QMap<QString, QByteArray> after = AnnexFiles();
        QSet<QString> live;
        for (const TLiveAnnex& row : LiveAnnexes()) {
          Require(!live.contains(row.stored), "no two live annexes share one file");
          live.insert(row.stored);
          for (const TLiveAnnex& before : kept) {
            const QString path = QStringLiteral("台账管理/系统文件夹/") + before.stored;
            if (before.guid == row.guid && files.contains(path))
              Require(after.value(path) == files.value(path), "an annex the import kept keeps its file");
          }
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it)
          Require(!it.key().section(QLatin1Char('/'), -1).startsWith(QLatin1String(".import-")),
                  "a committed import leaves no copy of its own behind");
      }
    }
  }
  AppDir = saved;
  QFile outside(ProjectFolder() + QStringLiteral("/outside.txt"));
  Require(outside.open(QIODevice::ReadOnly) && outside.readAll() == "keep", "nothing beside the annex folder is touched");
  const QStringList allowed = {QStringLiteral("annex"), QStringLiteral("outside.txt"), QStringLiteral("Contact.db"),
                               QStringLiteral("Contact.db-journal"), QStringLiteral("pristine.db")};
  for (const QString& entry : QDir(ProjectFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    Require(allowed.contains(entry), "no file lands beside the project's folders");
  if (imported) RestoreLedger();
  TrimLog();
  return 0;
}

void SeedVisaExchangeFile(const QString& folder) {
  // Records paired with the local visa and new ones, fee rows of both kinds of pricing, pricing
  // rows, and annexes whose stored names the local annexes hold.
  const auto archive = [](const char* dataType, const QString& inner, bool withFiles) {
    const QByteArray project =
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><FileManage ver=\"0.0.0.001\" DataType=\"%1\">")
             .arg(QLatin1String(dataType)) +
         inner + QStringLiteral("</FileManage>"))
            .toUtf8();
    QList<zip::PackEntry> entries{zip::PackEntry{kProjectEntry, zip::EntryKind::File, {}, project}};
    if (withFiles)
      for (const char* name : {"a.xls", "c.xls"})
        entries.append(zip::PackEntry{QString::fromUtf8(name), zip::EntryKind::File, {}, QByteArray("imported ") + name});
    const QString path = ScratchFolder() + QStringLiteral("/visa_seed.zip");
    QFile::remove(path);
    zip::Pack(path, entries);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read the seed archive");
    return in.readAll();
  };
  const QString records = QStringLiteral(
      "<费用类台账 GUIDA=\"R1\" Code=\"QZ-1\" Name=\"本机签证\" SonCount=\"4\" Remarks_Sys=\"\"/>"
      "<费用类台账 GUIDA=\"R2\" Code=\"QZ-2\" Name=\"新签证\" JYNR=\"内容\" FYTaiTypeName=\"签证\" SonCount=\"2\"/>"
      "<台账金额费用构成 GUIDA=\"F1\" GUIDB=\"R1\" FYName=\"人工\" SSMoney=\"12.5\" SSZJMethod=\"2\" SDMoney=\"11\" "
      "SDZJMethod=\"2\"/><台账金额费用构成 GUIDA=\"F2\" GUIDB=\"R2\" FYName=\"机械\" SSMoney=\"3\" SSZJMethod=\"4\"/>");
  const QString pricing = QStringLiteral(
      "<费用组价><合同清单组价><分部分项清单><ListInfo GUIDA=\"B9\" GUIDC=\"F1\" Method=\"%1\" Code=\"01\" Name=\"挖土\" "
      "GUIDE=\"U\" SSGCL=\"5\" SDGCL=\"4.5\"/></分部分项清单></合同清单组价><Excel组价><ExcelList><ListInfo GUIDA=\"Q1\" "
      "GUIDB=\"F2\" Method=\"1\" GCL=\"2\"%2/></ExcelList></Excel组价></费用组价>");
  const QString annexes = QStringLiteral(
      "<附件信息><ListInfo GUIDC=\"F1\" GUIDD=\"R1\" Method=\"%1\" FjName=\"a.xls\" FjNewName=\"a.xls\" CopyState=\"1\"/>"
      "<ListInfo GUIDC=\"F2\" GUIDD=\"R2\" Method=\"1\" FjName=\"c.xls\" FjNewName=\"c.xls\" CopyState=\"1\"/></附件信息>");
  WriteSeed(folder, QStringLiteral("submitted.JSTZS"),
            archive("JSTZS", records + pricing.arg(QStringLiteral("1"), QString()) + annexes.arg(1), true));
  WriteSeed(folder, QStringLiteral("approved.JSTZD"),
            archive("JSTZD", records + pricing.arg(QStringLiteral("2"), QString()) + annexes.arg(2), true));
  // A newer program's file: a pricing attribute that names no column here refuses the import.
  WriteSeed(folder, QStringLiteral("unknown-column.JSTZS"),
            archive("JSTZS", records + pricing.arg(QStringLiteral("1"), QStringLiteral(" Newer=\"1\"")) + annexes.arg(1), true));
  WriteSeed(folder, QStringLiteral("no-files.JSTZS"), archive("JSTZS", records + QStringLiteral("<费用组价/>"), false));
}

}  // namespace fuzz
