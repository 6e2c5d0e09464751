// RecalcAllLedgerAmounts over a ledger of 3,000 rows held in the window's datasets (50 sections,
// 500 contracts with children, 1,500 visas with three fee rows each, 950 child contracts with a
// budget-bill fee row), against a straight loop computing the same amounts with the same rounding
// from the same rows in memory. The results must agree. Prints "ratio: ledger_recalc_vs_loop".
#include "app/contract/uLedgerAmounts.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uProjectFolders.h"
#include "app/tools/uRadix.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// Member order matters on the way out: the destructor body disconnects the database first, and
// only then is dir destroyed and its folder removed.
struct Project {
  QTemporaryDir dir;
  Project() {
    ProjectWorkDir = dir.path();
    if (!QFile::copy(QStringLiteral(QV_STAGE_DIR "/Data/Moban/Contact.db"), ProjectDBFileName()) || !ConnectProjectDB()) {
      std::fprintf(stderr, "bench_ledger: no template database in %s\n", QV_STAGE_DIR);
      std::exit(1);
    }
    Fill();
  }
  ~Project() { DisconnectProjectDB(); }

  // Pads to eight digits, Key(7) giving "00000007". A row's DataID is its parent's DataID with one
  // such key added, so contract 3 of section 2 is "00000000" + "00000002" + "00000003". The fixed
  // width keeps every parent's DataID a prefix of its children's.
  static QString Key(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
  static void Exec(const QString& sql, const db::Params& params) { dmData().ConJS.Execute(sql, params); }
  // parent takes the DataID of the parent row, not its GUIDA. Kinds 1 and 2 also get a companion
  // row under the same GUIDA, with Money 0; kind 4 lives in ContractHT alone.
  static void Row(const QString& guid, const QString& parent, const QString& dataID, int kind) {
    Exec(QStringLiteral("Insert Into ContractHT (GUIDA, Parent, DataID, TaiType, Name, IsDel) Values (:g,:p,:d,:t,:g,0)"),
         {{"g", guid}, {"p", parent}, {"d", dataID}, {"t", kind}});
    if (kind == 1) Exec(QStringLiteral("Insert Into ContractHTA (GUIDA, Money, IsDel) Values (:g, 0, 0)"), {{"g", guid}});
    if (kind == 2) Exec(QStringLiteral("Insert Into ContractQZA (GUIDA, Money, IsDel) Values (:g, 0, 0)"), {{"g", guid}});
  }

  void Fill() {
    // One transaction around all the inserts, so that SQLite does not commit each statement by
    // itself.
    dmData().ConJS.StartTransaction();
    int children = 0;
    for (int s = 1; s <= 50; ++s) {
      const QString section = QStringLiteral("00000000") + Key(s);
      Row(QStringLiteral("S%1").arg(s), QStringLiteral("00000000"), section, 4);
      for (int c = 1; c <= 10; ++c) {
        const QString contract = section + Key(c);
        const QString cg = QStringLiteral("C%1-%2").arg(s).arg(c);
        Row(cg, section, contract, 1);
        // Every contract gets three visas of three fees. For c = 1 the SDMoney values are 100.555,
        // 200.11 and 299.665, which makes 600.33 a visa before rounding. v changes SSMoney only.
        for (int v = 1; v <= 3; ++v) {
          const QString vg = cg + QStringLiteral("-V%1").arg(v);
          Row(vg, contract, contract + Key(v), 2);
          for (int f = 1; f <= 3; ++f)
            Exec(QStringLiteral("Insert Into ContractQZB (GUIDA, GUIDB, SSMoney, SDMoney, IsDel) Values (:g,:o,:s,:a,0)"),
                 {{"g", vg + QString::number(f)}, {"o", vg}, {"s", 100.125 * f + v}, {"a", 99.555 * f + c}});
        }
        // 50 x 10 x 2 would give 1,000 child contracts; the limit of 950 leaves the last 25
        // contracts with visas alone. Keys start at 3 + k because the visas already hold 1 to 3
        // under the same parent.
        for (int k = 1; k <= 2 && children < 950; ++k, ++children) {
          const QString kg = cg + QStringLiteral("-K%1").arg(k);
          Row(kg, contract, contract + Key(3 + k), 1);
          Exec(QStringLiteral("Insert Into ContractHTB (GUIDA, GUIDB, Money, IsHTQDFY, IsDel) Values (:g,:o,:m,1,0)"),
               {{"g", kg + "-F"}, {"o", kg}, {"m", 1000.005 * k + s}});
          // Loop adds a child contract by its stored TaiMoney, so the amount has to be in the row
          // before the ledger is read.
          Exec(QStringLiteral("Update ContractHT Set TaiMoney = :m Where GUIDA = :g"), {{"g", kg}, {"m", RoundByFormat3(1000.005 * k + s)}});
        }
      }
    }
    dmData().ConJS.Commit();
  }
};

// The datasets run on the project's connection, so a Project must be connected before a Sets is
// made and must outlive it.
struct Sets {
  db::Query ledger, contracts, fees, visas, visaFees;
  Sets() {
    const std::pair<db::Query*, const char*> tables[] = {{&ledger, "ContractHT"},
                                                         {&contracts, "ContractHTA"},
                                                         {&fees, "ContractHTB"},
                                                         {&visas, "ContractQZA"},
                                                         {&visaFees, "ContractQZB"}};
    for (const auto& [q, table] : tables) {
      q->SetConnection(&dmData().ConJS);
      q->SetSQL(QStringLiteral("Select * From %1").arg(QLatin1String(table)));
      q->SetUpdateTable(QLatin1String(table));
      q->Open();
    }
  }
  // The result points at this object's own members and must not be used after it is gone.
  TLedgerDataSets Get() { return {&ledger, &contracts, &fees, &visas, &visaFees}; }
  // Called before the timer starts in each run, which keeps its cost out of the measured time.
  void Reset() {
    for (db::Query* q : {&ledger, &contracts, &fees, &visas, &visaFees}) q->CancelUpdates();
  }
};

// The same rows, copied out once, and the amounts computed by hand.
struct LedgerRow {
  // parent matches another row's dataID, while the fee rows point to their owner by guid; the two
  // links are looked up in separate maps.
  std::string guid, parent, dataID;
  int kind;
  double taiMoney;
};
struct VisaFee {
  std::string owner;
  double ss, sd;
};
struct FeeRow {
  std::string owner;
  double money;
  int linked;
};

// rows is taken by value because the amounts are overwritten on the way; each call starts again
// from the caller's figures. parents must come deepest first, since a section adds up what its
// contracts were given earlier in the same pass.
std::vector<double> Loop(std::vector<LedgerRow> rows, const std::vector<VisaFee>& visaFees,
                         const std::vector<FeeRow>& fees, const std::vector<std::string>& parents) {
  std::unordered_map<std::string, std::vector<size_t>> children;
  std::unordered_map<std::string, size_t> byDataID;
  for (size_t i = 0; i < rows.size(); ++i) {
    children[rows[i].parent].push_back(i);
    // emplace keeps the first row should a DataID occur twice.
    byDataID.emplace(rows[i].dataID, i);
  }
  std::unordered_map<std::string, std::vector<const VisaFee*>> visaFeesOf;
  // Holds pointers into the caller's vector, which stays unchanged during the call.
  for (const VisaFee& f : visaFees) visaFeesOf[f.owner].push_back(&f);
  std::unordered_map<std::string, double> linkedFee;
  for (const FeeRow& f : fees)
    if (f.linked == 1 && !linkedFee.count(f.owner)) linkedFee[f.owner] = RoundByFormat3(f.money);
  for (const std::string& p : parents) {
    double sum = 0;
    const auto kids = children.find(p);
    if (kids != children.end())
      for (size_t c : kids->second) {
        LedgerRow& child = rows[c];
        const auto vf = visaFeesOf.find(child.guid);
        // Without fee rows a visa counts as 0, whatever was stored; a contract or section counts
        // with the amount its row holds by now.
        if (vf == visaFeesOf.end()) {
          if (child.kind == 2) child.taiMoney = 0;
          sum = RoundByFormat3(sum + RoundByFormat3(child.taiMoney));
          continue;
        }
        double total = 0;
        for (const VisaFee* f : vf->second) {
          // Only sd reaches the total; ss goes into a rounded difference whose result is dropped.
          const double ss = RoundByFormat3(f->ss), sd = RoundByFormat3(f->sd);
          (void)RoundByFormat3(sd - ss);
          // Rounded after each addition, not once at the end: the check in main compares doubles
          // exactly, so the order of the steps counts.
          total = RoundByFormat3(total + sd);
        }
        child.taiMoney = total;
        sum = RoundByFormat3(sum + total);
      }
    const auto parent = byDataID.find(p);
    // The root "00000000" is the parent of the sections but has no row of its own, so its sum is
    // not stored.
    if (parent == byDataID.end()) continue;
    if (kids == children.end() && rows[parent->second].kind == 1) {
      const auto l = linkedFee.find(rows[parent->second].guid);
      sum = l == linkedFee.end() ? 0 : l->second;
    }
    // Written back so that the next level up finds it as a child's amount.
    rows[parent->second].taiMoney = RoundByFormat3(sum);
  }
  std::vector<double> result;
  for (const LedgerRow& r : rows) result.push_back(r.taiMoney);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Project project;
  Sets sets;

  // Copied before the first recalculation and in dataset order, so index r means the same ledger
  // row here, in Loop's result and in the final check.
  std::vector<LedgerRow> rows;
  for (int r = 0; r < sets.ledger.RecordCount(); ++r) {
    auto v = [&](const char* f) { return sets.ledger.RowValue(r, sets.ledger.FieldIndex(f)); };
    rows.push_back({v("GUIDA").toString().toStdString(), v("Parent").toString().toStdString(),
                    v("DataID").toString().toStdString(), v("TaiType").toInt(), v("TaiMoney").toDouble()});
  }
  std::vector<VisaFee> visaFees;
  for (int r = 0; r < sets.visaFees.RecordCount(); ++r)
    visaFees.push_back({sets.visaFees.RowValue(r, sets.visaFees.FieldIndex("GUIDB")).toString().toStdString(),
                        sets.visaFees.RowValue(r, sets.visaFees.FieldIndex("SSMoney")).toDouble(),
                        sets.visaFees.RowValue(r, sets.visaFees.FieldIndex("SDMoney")).toDouble()});
  std::vector<FeeRow> fees;
  for (int r = 0; r < sets.fees.RecordCount(); ++r)
    fees.push_back({sets.fees.RowValue(r, sets.fees.FieldIndex("GUIDB")).toString().toStdString(),
                    sets.fees.RowValue(r, sets.fees.FieldIndex("Money")).toDouble(),
                    sets.fees.RowValue(r, sets.fees.FieldIndex("IsHTQDFY")).toInt()});
  std::vector<std::string> parents;
  for (const LedgerRow& r : rows) parents.push_back(r.parent);
  // Descending order puts a longer DataID ahead of its own prefix, so contracts come before their
  // section. Sorting also brings equal values together, which unique needs.
  std::sort(parents.begin(), parents.end(), std::greater<>());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());

  constexpr int kRuns = 5;
  qint64 ours = 0, loop = 0;
  std::vector<double> expected;
  for (int run = 0; run < kRuns; ++run) {
    sets.Reset();
    QElapsedTimer t;
    t.start();
    RecalcAllLedgerAmounts(sets.Get());
    ours += t.nsecsElapsed();
    t.restart();
    // Building the lookup maps and copying rows are part of the loop's measured time.
    expected = Loop(rows, visaFees, fees, parents);
    benchmark::DoNotOptimize(expected.data());
    loop += t.nsecsElapsed();
  }
  // No Reset follows the last run, so the dataset still holds the recalculated amounts. A single
  // difference ends the program with 1 before a ratio is printed.
  for (int r = 0; r < sets.ledger.RecordCount(); ++r) {
    const double got = sets.ledger.RowValue(r, sets.ledger.FieldIndex("TaiMoney")).toDouble();
    if (got != expected[static_cast<size_t>(r)]) {
      std::fprintf(stderr, "bench_ledger: row %d differs: %.4f against %.4f\n", r, got, expected[static_cast<size_t>(r)]);
      return 1;
    }
  }
  std::printf("ledger recalculation: %.2f ms a run, loop %.3f ms\n", ours / 1e6 / kRuns, loop / 1e6 / kRuns);
  // Both totals cover the same number of runs, so their quotient equals that of the means; above 1
  // the recalculation is slower than the loop.
  std::printf("ratio: ledger_recalc_vs_loop %.2f\n", double(ours) / double(loop));
  return 0;
}
