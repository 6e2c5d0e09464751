// Cost-data packages read into a contract bill, and the same package read by the bill-file entry
// points and the cleared-quantity import. The input holds the documents "Project", "DW1.xml" and
// "DX1.xml" one after another, each ended by a NUL byte. Whatever the bytes, a read ends: the
// package folder is gone, nothing beside it is touched, a refused read says so (result 2), and no
// transaction is left open.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/contract/uCJZBillData.h"
#include "app/contract/uCJZBillFile.h"
#include "app/contract/uCJZClearedQuantities.h"
#include "app/contract/uCJZReader.h"
#include "app/tools/uDataModule.h"
#include "platform/db/MemTable.h"
#include "tests/app/contract/CJZPackageBuilder.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {
namespace {

const QStringList kDocuments = {QStringLiteral("Project"), QStringLiteral("DW1.xml"), QStringLiteral("DX1.xml")};

// The documents of the input in a fresh folder beside a file the package must never reach.
QString WritePackage(const QByteArray& input, const QString& name) {
  const QString parent = ScratchFolder() + QStringLiteral("/") + name;
  QDir(parent).removeRecursively();
  const QString folder = parent + QStringLiteral("/pkg");
  QDir().mkpath(folder);
  cjztest::WriteFile(parent + QStringLiteral("/outside.xml"), "<单位工程 工程名称=\"外\"/>");
  const QList<QByteArray> parts = input.split('\0');
  for (int i = 0; i < kDocuments.size() && i < parts.size(); ++i)
    cjztest::WriteFile(folder + QLatin1Char('/') + kDocuments[i], parts[i]);
  return folder;
}

void RequireOutsideUntouched(const QString& folder) {
  QFile outside(folder.left(folder.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/outside.xml"));
  Require(outside.open(QIODevice::ReadOnly) && outside.readAll() == "<单位工程 工程名称=\"外\"/>",
          "nothing beside the package is touched");
}

}  // namespace

int FuzzCjz(const uint8_t* data, size_t size) {
  OpenScratchProject(QStringLiteral("cjz"));
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

  const QString folder = WritePackage(input, QStringLiteral("read"));
  TCJZBillData bill;
  TCJZReader reader(bill);
  reader.Owner = TCJZOwner{1, QStringLiteral("{HT}"), QString()};
  const bool read = reader.OpenFileCJZ(folder);
  Require(!QDir(folder).exists(), "the package folder is deleted however the read ends");
  Require(read == (reader.FOpenResult != 2), "a read is refused exactly when it says so");
  if (read) Require(bill.qryTree.RecordCount() >= 1, "a read package has its project row");
  RequireOutsideUntouched(folder);

  const QString entryFolder = WritePackage(input, QStringLiteral("entry"));
  db::MemTable tree, list;
  for (db::MemTable* t : {&tree, &list}) {
    for (const char* field : {"AutoID", "PID", "ProID", "QDType", "SonCount"}) t->AddFieldDef(QLatin1String(field), db::FieldType::Integer);
    for (const char* field : {"GUIDA", "GUIDB", "GUIDD", "Name", "Code", "DataID", "Parent"}) t->AddFieldDef(QLatin1String(field), db::FieldType::Text);
    t->AddFieldDef(QStringLiteral("ZHHJ"), db::FieldType::Float);
    t->CreateDataSet();
  }
  TCJZBillFiles files;
  files.ImportCJZ(tree, list, QStringLiteral("{HT}"), entryFolder);
  TCJZClearedQuantities cleared(bill);
  cleared.ReadClearedQuantitiesCJZ(entryFolder);
  RequireOutsideUntouched(entryFolder);

  Require(!dmData().ConJS.InTransaction() && !ProjectTransactionActive(), "a read leaves no transaction open");
  TrimLog();
  return 0;
}

void SeedCjz(const QString& folder) {
  using namespace cjztest;
  const auto seedOf = [&](const QString& name, Encoding encoding) {
    QTemporaryDir dir;
    Package package(dir.filePath(QStringLiteral("p")));
    WriteSamplePackage(package, 1, 3, 2, 6, encoding);
    // The one single project holds the one unit; the documents the input carries are these three.
    QByteArray bytes;
    for (const QString& document : kDocuments) {
      QFile file(QDir(package.Folder()).filePath(document));
      Require(file.open(QIODevice::ReadOnly), "a sample document is written");
      bytes += file.readAll() + '\0';
    }
    WriteSeed(folder, name, bytes);
  };
  seedOf(QStringLiteral("utf8"), Encoding::Utf8);
  seedOf(QStringLiteral("gb18030"), Encoding::Gb18030);
  WriteSeed(folder, QStringLiteral("no-structure"),
            Document(ProjectRoot(QStringLiteral("6"), QStringLiteral("项目"), El())) + '\0');
}

}  // namespace fuzz
