#pragma once
// What the fault journey is made of: the progress tests' contract and bill builders on the open
// project, and damaged copies of a good input file.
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

// A good file cut in half, and one with a bit of its first byte flipped, each beside the good one.
inline std::vector<std::pair<QString, QString>> DamagedCopies(const QString& good) {
  QFile in(good);
  if (!in.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = in.readAll();
  QByteArray flipped = bytes;
  if (!flipped.isEmpty()) flipped[0] = char(flipped[0] ^ 0x01);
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
