#pragma once
// What the fault journey is made of: the progress tests' contract and bill builders on the open
// project, and damaged copies of a good input file.
#include "tests/app/contract/CJZPackageBuilder.h"
#include "tests/app/contract/LedgerTestUtil.h"
#include "tests/app/import/PricingProjectBuilder.h"
#include "tests/app/import/SheetFixture.h"
#include "tests/app/progress/ProgreTestProject.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <utility>
#include <vector>

namespace journey_faults {

// The builders of the progress tests, used on whatever project is open (their fixture is not run).
struct TContractBuilder : progress_test::ProgreProject {
  void TestBody() override {}
  using ProgreProject::AddBill;
  using ProgreProject::AddContract;
  using ProgreProject::NewPeriod;
  using ProgreProject::PageNode;
  using ProgreProject::PeriodNode;
  using ProgreProject::UnitNode;
};

// A cost-data package of one unit project, packed as `file` from the folder `work`.
inline void WritePackage(const QString& work, const QString& file) {
  cjztest::Package package(work);
  cjztest::WriteSamplePackage(package, 1, 3, 1, 4);
  package.Zip(file);
}
// A pricing-project file, packed as `file` from the folder `work`.
inline bool WritePricingProject(const QString& work, const QString& file) {
  return import_test::SmallProject().WritePacked(work, file);
}

// A workbook of declared quantities for unit work c1U1 of the progress tests' bill.
inline QString WriteQuantityBook(const QString& path) {
  using import_test::N;
  using import_test::T;
  return import_test::WriteBook(path, {{"分部分项",
                                        {{T("项目编码"), T("项目名称"), T("计量单位"), T("申报量")},
                                         {T("010101001"), T("挖土方"), T("m3"), N(60)}},
                                        0, 0}});
}

// Where a flipped bit spoils a file: the first byte of a text document, the middle of an archive
// (its packed data, which its checksums guard).
enum class TFlipAt { Start, Middle };

// A good file cut in half, and one with a bit flipped, each beside the good one.
inline std::vector<std::pair<QString, QString>> DamagedCopies(const QString& good, TFlipAt at) {
  QFile in(good);
  if (!in.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = in.readAll();
  QByteArray flipped = bytes;
  const qsizetype offset = at == TFlipAt::Start ? 0 : bytes.size() / 2;
  if (!flipped.isEmpty()) flipped[offset] = char(flipped[offset] ^ 0x10);
  const QFileInfo info(good);
  const auto write = [&](const QString& stem, const QByteArray& content) {
    const QString path = info.absolutePath() + "/" + stem + "." + info.suffix();
    QFile out(path);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(content);
    return path;
  };
  return {{"truncated", write(info.completeBaseName() + "_cut", bytes.left(bytes.size() / 2))},
          {"bit-flipped", write(info.completeBaseName() + "_flip", flipped)}};
}

}  // namespace journey_faults
