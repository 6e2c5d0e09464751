// The dataset layer against the SQLite C API doing the same work with prepared statements in one
// transaction: opening and walking a query, applying cached inserts and updates; and the time to
// filter and to locate in 100,000 rows. Prints "ratio: <what> <ours / yardstick>" lines at the end.
#include "bench/common/RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 100000;
// 20 columns: SID, 7 integers (IsDel, ProID among them), 6 floats, 6 texts.
const char* const kCreate =
    "CREATE TABLE %1 (SID INTEGER PRIMARY KEY AUTOINCREMENT, IsDel INTEGER, ProID INTEGER, OrderA INTEGER, Level INTEGER, "
    "SonCount INTEGER, IsType INTEGER, IsDrf INTEGER, SL REAL, DJ REAL, HJ REAL, SBL REAL, SDL REAL, LJ REAL, "
    "GUIDA varchar(50), GUIDB varchar(50), Name varchar(200), Code varchar(50), DW varchar(20), Remark TEXT)";
const char* const kColumns =
    "IsDel, ProID, OrderA, Level, SonCount, IsType, IsDrf, SL, DJ, HJ, SBL, SDL, LJ, GUIDA, GUIDB, Name, Code, DW, Remark";
constexpr int kValueColumns = 19;

struct Fixture {
  QTemporaryDir dir;
  db::Connection conn;
  QString path;

  Fixture() {
    path = dir.filePath(QStringLiteral("Contact.db"));
    conn.Open(path, db::Connection::OpenMode::CreateIfMissing);
    conn.Execute(QString::fromLatin1(kCreate).arg(QStringLiteral("T")));
    conn.Execute(QString::fromLatin1(kCreate).arg(QStringLiteral("T2")));
    conn.StartTransaction();
    sqlite3_stmt* stmt = conn.Prepare(QStringLiteral("INSERT INTO T (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(QLatin1String(kColumns)));
    for (int i = 0; i < kRows; ++i) {
      BindRow(stmt, i);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    conn.Commit();
  }

  static void BindRow(sqlite3_stmt* stmt, int i) {
    sqlite3_bind_int(stmt, 1, i % 10 == 0 ? -1 : 0);
    sqlite3_bind_int(stmt, 2, i % 3);
    for (int c = 3; c <= 7; ++c) sqlite3_bind_int(stmt, c, i * c);
    for (int c = 8; c <= 13; ++c) sqlite3_bind_double(stmt, c, i * 0.25 + c);
    char text[64];
    std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012d}", i, i);
    sqlite3_bind_text(stmt, 14, text, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 15, text + 1, 20, SQLITE_TRANSIENT);
    std::snprintf(text, sizeof text, "分部分项工程 %d", i);
    sqlite3_bind_text(stmt, 16, text, -1, SQLITE_TRANSIENT);
    std::snprintf(text, sizeof text, "0101%06d", i);
    sqlite3_bind_text(stmt, 17, text, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 18, "m3", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 19, i % 2 ? "remark" : "", -1, SQLITE_STATIC);
  }
};

Fixture& Db() {
  static Fixture fixture;
  return fixture;
}

// ---- open and walk -----------------------------------------------------------------------------

void RawWalk(benchmark::State& state) {
  db::Connection& conn = Db().conn;
  for (auto _ : state) {
    sqlite3_stmt* stmt = conn.Prepare(QStringLiteral("select * from T"));
    const int columns = sqlite3_column_count(stmt);
    qint64 sum = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt, c); break;
          case SQLITE_FLOAT: sum += static_cast<qint64>(sqlite3_column_double(stmt, c)); break;
          case SQLITE_TEXT: sum += sqlite3_column_bytes(stmt, c) + *sqlite3_column_text(stmt, c); break;
          default: break;
        }
      }
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
  }
}

void QueryWalk(benchmark::State& state) {
  db::Connection& conn = Db().conn;
  for (auto _ : state) {
    db::Query q(&conn);
    q.SetSQL(QStringLiteral("select * from T"));
    q.Open();
    qint64 sum = 0;
    const int columns = q.FieldCount();
    for (q.First(); !q.Eof(); q.Next()) {
      for (int c = 0; c < columns; ++c) {
        const QVariant v = q.Fields(c).Value();
        sum += v.typeId();
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

// ---- inserts -----------------------------------------------------------------------------------

void RawInsert(benchmark::State& state) {
  db::Connection& conn = Db().conn;
  for (auto _ : state) {
    state.PauseTiming();
    conn.Execute(QStringLiteral("DELETE FROM T2"));
    state.ResumeTiming();
    conn.StartTransaction();
    sqlite3_stmt* stmt = conn.Prepare(QStringLiteral("INSERT INTO T2 (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(QLatin1String(kColumns)));
    for (int i = 0; i < kRows; ++i) {
      Fixture::BindRow(stmt, i);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    conn.Commit();
  }
}

void ApplyInserts(benchmark::State& state) {
  db::Connection& conn = Db().conn;
  db::Query source(&conn);
  source.SetSQL(QStringLiteral("select %1 from T").arg(QLatin1String(kColumns)));
  source.Open();
  for (auto _ : state) {
    state.PauseTiming();
    conn.Execute(QStringLiteral("DELETE FROM T2"));
    db::Query q(&conn);
    q.SetSQL(QStringLiteral("select * from T2"));
    q.Open();
    for (int r = 0; r < source.RecordCount(); ++r) {
      q.Append();
      for (int c = 0; c < kValueColumns; ++c) q.Fields(c + 1).SetValue(source.RowValue(r, c));
      q.Post();
    }
    state.ResumeTiming();
    conn.StartTransaction();
    q.ApplyUpdates();
    conn.Commit();
  }
}

// ---- single-field updates ----------------------------------------------------------------------

void RawUpdate(benchmark::State& state) {
  db::Connection& conn = Db().conn;
  int round = 0;
  for (auto _ : state) {
    ++round;
    conn.StartTransaction();
    sqlite3_stmt* stmt = conn.Prepare(QStringLiteral("UPDATE T SET DJ=? WHERE SID=?"));
    for (int i = 1; i <= kRows; ++i) {
      sqlite3_bind_double(stmt, 1, i * 0.5 + round);
      sqlite3_bind_int64(stmt, 2, i);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    conn.Commit();
  }
}

void ApplyUpdates(benchmark::State& state) {
  db::Connection& conn = Db().conn;
  db::Query q(&conn);
  q.SetSQL(QStringLiteral("select * from T"));
  q.Open();
  db::Field& dj = q.FieldByName(QStringLiteral("DJ"));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (q.First(); !q.Eof(); q.Next()) {
      q.Edit();
      dj.SetAsFloat(q.RecNo() * 0.75 + round);
      q.Post();
    }
    state.ResumeTiming();
    conn.StartTransaction();
    q.ApplyUpdates();
    conn.Commit();
  }
}

// ---- filter and locate -------------------------------------------------------------------------

db::Query& OpenT() {
  static db::Query q(&Db().conn);
  if (!q.Active()) {
    q.SetSQL(QStringLiteral("select * from T"));
    q.Open();
  }
  return q;
}

void Filter(benchmark::State& state) {
  db::Query& q = OpenT();
  q.SetFilter(QString());
  q.SetFiltered(true);
  for (auto _ : state) {
    q.SetFilter(QStringLiteral(" IsDel >= 0 and ProID = 1"));
    benchmark::DoNotOptimize(q.RecordCount());
  }
  state.counters["rows"] = q.RecordCount();
  q.SetFiltered(false);
}

void Locate(benchmark::State& state) {
  db::Query& q = OpenT();
  q.SetFiltered(false);
  const QString key = q.RowValue(kRows - 2, q.FieldIndex(QStringLiteral("GUIDA"))).toString();
  for (auto _ : state) {
    q.First();
    if (!q.Locate(QStringLiteral("GUIDA"), key)) state.SkipWithError("key not found");
  }
}

}  // namespace

BENCHMARK(RawWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(QueryWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RawInsert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ApplyInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ApplyUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Filter)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Locate)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Db();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto& t = reporter.times;
  reporter.PrintRatio("query_open_walk_vs_raw_step", "QueryWalk/iterations:5", "RawWalk/iterations:5");
  reporter.PrintRatio("apply_100k_inserts_vs_raw_prepared", "ApplyInserts/iterations:3", "RawInsert/iterations:3");
  reporter.PrintRatio("apply_100k_updates_vs_raw_prepared", "ApplyUpdates/iterations:3", "RawUpdate/iterations:3");
  for (const auto& [name, label] : {std::pair{"Filter/iterations:20", "filter_100k_rows"}, std::pair{"Locate/iterations:50", "locate_key_100k_rows"}}) {
    if (!t.count(name)) continue;
    std::printf("ms: %s %.3f\n", label, t[name]);
    std::printf("ratio: %s_vs_5ms_budget %.3f\n", label, t[name] / 5.0);
  }
  benchmark::Shutdown();
  return BenchExitCode();
}
