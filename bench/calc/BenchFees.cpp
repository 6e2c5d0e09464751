// CalcFeeRows over a fee summary of 500 rows in a project made from the template database: rows
// listed in reverse dependency order (each row's base names the row after it, so every pass brings
// in one more row), and rows that all wait on each other (a circular reference).
#include "app/calc/uExpression.h"
#include "app/calc/uGSListValue.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectFolders.h"
#include "bench/common/BenchChecks.h"
#include "platform/db/MemTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 500;

struct Project {
  QTemporaryDir dir;
  TSelfData rec;

  Project() {
    SetLogFolder(dir.path());  // the circular case logs every run
    ProjectWorkDir = dir.path();
    if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
      std::fprintf(stderr, "bench_fees: no template database in %s\n", QV_STAGE_DIR);
      std::exit(1);
    }
    CreateGSListValue();
    rec.NavBarTreeGUIDA = QStringLiteral("SHEET");
    rec.TreeGUIDA = QStringLiteral("DW1");
    rec.SBMoney = 123456.78;
    GSListValue()->SetProgreFBFXGCF(rec);
  }
  ~Project() {
    FreeGSListValue();
    DisconnectProjectDB();
    CloseLog();
  }
};

Project& TheProject() {
  static Project project;
  return project;
}

// Row i is "F<i>"; its base names the row `next(i)` names, or none for -1.
template <class Next>
std::unique_ptr<db::MemTable> Summary(Next next) {
  auto fees = std::make_unique<db::MemTable>();
  fees->AddFieldDef(QStringLiteral("Code"), db::FieldType::Text);
  fees->AddFieldDef(QStringLiteral("JSJC"), db::FieldType::Text);
  fees->AddFieldDef(QStringLiteral("Tax"), db::FieldType::Float);
  fees->AddFieldDef(QStringLiteral("Money"), db::FieldType::Float);
  fees->AddFieldDef(QStringLiteral("CalcState"), db::FieldType::Integer);
  fees->AddFieldDef(QStringLiteral("IsDrf"), db::FieldType::Integer);
  fees->CreateDataSet();
  for (int i = 0; i < kRows; ++i) {
    const int named = next(i);
    fees->Append();
    fees->FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("F%1").arg(i));
    fees->FieldByName(QStringLiteral("JSJC"))
        .SetAsString(named < 0 ? QStringLiteral("分部分项清单合计*费率")
                               : QStringLiteral("F%1+分部分项清单合计*费率").arg(named));
    fees->FieldByName(QStringLiteral("Tax")).SetAsFloat(1.5);
    fees->FieldByName(QStringLiteral("CalcState")).SetAsInteger(0);
    fees->Post();
  }
  return fees;
}

void RunFeeRows(benchmark::State& state, db::MemTable& fees, bool complete) {
  Project& project = TheProject();
  int passes = 0;
  for (auto _ : state) {
    const TFeeRowsResult result = GSListValue()->CalcFeeRows(project.rec, fees);
    if (result.Complete() != complete) state.SkipWithError("unexpected outcome");
    passes = result.Passes;
  }
  state.counters["passes"] = passes;
}

void BM_CalcFeeRows_ReverseOrder500(benchmark::State& state) {
  auto fees = Summary([](int i) { return i + 1 < kRows ? i + 1 : -1; });
  RunFeeRows(state, *fees, true);
}
BENCHMARK(BM_CalcFeeRows_ReverseOrder500)->Unit(benchmark::kMillisecond);

void BM_CalcFeeRows_Circular500(benchmark::State& state) {
  auto fees = Summary([](int i) { return (i + 1) % kRows; });
  RunFeeRows(state, *fees, false);
}
BENCHMARK(BM_CalcFeeRows_Circular500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  InitFunctionTable();
  benchmark::Initialize(&argc, argv);
  CheckedReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return BenchExitCode();
}
