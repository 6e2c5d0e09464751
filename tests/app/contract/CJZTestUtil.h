#pragma once
// A contract bill read by the package reader in a project made from the template: the package is
// written into a folder of its own (which the reader deletes), and small readers of the datasets.
#include "app/contract/uCJZBillData.h"
#include "app/contract/uCJZReader.h"
#include "tests/app/contract/CJZPackageBuilder.h"
#include "tests/app/contract/ContractTestUtil.h"

#include <QTemporaryDir>
#include <memory>

namespace cjztest {

class CJZReaderTest : public contracttest::ContractProject {
 protected:
  void SetUp() override {
    ContractProject::SetUp();
    NewPackage();
  }
  // A fresh package folder; the one before may already be gone.
  Package& NewPackage() {
    package_ = std::make_unique<Package>(scratch_.filePath(QStringLiteral("pkg%1").arg(++packages_)));
    return *package_;
  }
  Package& Pkg() { return *package_; }
  // Reads the package for a contract (kind 1) or a fee row (kind 2).
  bool Read(int ownerKind = 1) {
    reader_.Owner = TCJZOwner{ownerKind, QStringLiteral("{HT-1}"), QStringLiteral("{FY-1}")};
    return reader_.OpenFileCJZ(package_->Folder());
  }
  // The named columns of every row of the dataset (its filter off), "|" between, in row order.
  static QStringList Rows(db::DataSet& d, const QString& columns, const QString& filter = QString()) {
    const QString oldFilter = d.Filter();
    const bool oldFiltered = d.Filtered();
    d.SetFilter(filter);
    d.SetFiltered(!filter.isEmpty());
    QStringList rows;
    const QStringList names = columns.split(QLatin1Char(','));
    for (d.First(); !d.Eof(); d.Next()) {
      QStringList values;
      for (const QString& n : names) values << d.FieldByName(n.trimmed()).AsString();
      rows << values.join(QLatin1Char('|'));
    }
    d.SetFilter(oldFilter);
    d.SetFiltered(oldFiltered);
    d.First();
    return rows;
  }
  bool FolderGone() const { return !QDir(package_->Folder()).exists(); }

  QTemporaryDir scratch_;
  std::unique_ptr<Package> package_;
  int packages_ = 0;
  TCJZBillData data_;
  TCJZReader reader_{data_};
};

}  // namespace cjztest
