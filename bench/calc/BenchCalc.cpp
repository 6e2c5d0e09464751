// Evaluating 100,000 fee formulas of 10 to 40 tokens over 40 named values (1,000 formula texts,
// each for 100 nodes with the node's values), against duktape evaluating the same texts with the
// same values as global variables.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <duktape.h>
#include <random>
#include <string>
#include <vector>

#include "app/calc/uExpression.h"
#include "app/calc/uExpressionParts.h"
#include "bench/common/Median.h"

namespace {

constexpr int kFormulas = 1000;
constexpr int kNodes = 100;  // 100,000 evaluations

// The position in this list is the key: value k of a node belongs to name k, for both evaluators.
// The names are plain ASCII and valid JavaScript identifiers, so duktape can read the same texts.
const QStringList& Names() {
  static const QStringList names = {
      "FBFXGCF", "DJCSF", "ZJCSF", "AQWMSGF", "QTXMHJ", "ZLJE", "ZYGCZG", "JRG", "ZCBFWF", "QT",
      "JGCLF", "DJCS_DERGF", "DERGF", "A", "B", "B1", "C", "C1", "C2", "C3",
      "C4", "D", "D1", "D2", "D3", "D11", "D12", "D13", "D14", "D15",
      "E", "F", "F1", "G", "H", "I", "ZF", "SBMoney", "SDMoney", "LJMoney"};
  return names;
}

// A formula as fee summaries write them: sums of variables and rows, some in brackets, times a
// rate in percent or a factor. Between 10 and 40 tokens.
QString MakeFormula(std::mt19937& random) {
  // Gives 0 to n - 1. The plain remainder is used on the generator's output, which the C++
  // standard fixes, so a seed yields the same formulas with any standard library.
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const char* rates[] = {"3.41", "9", "0.5", "1.2", "11", "2.85", "100"};
  for (;;) {
    QString text;
    int tokens = 0;
    const int groups = 1 + pick(4);
    for (int g = 0; g < groups; ++g) {
      if (g > 0) text += QString("+-").at(pick(5) == 0 ? 1 : 0), ++tokens;
      // A lone group gets no brackets, so a rate behind it multiplies its last term only, as in
      // A+B*9/100.
      const bool bracket = groups > 1 && pick(2) == 0;
      if (bracket) text += '(', ++tokens;
      const int terms = 1 + pick(5);
      for (int t = 0; t < terms; ++t) {
        if (t > 0) text += QString("+-").at(pick(6) == 0 ? 1 : 0), ++tokens;
        text += Names().at(pick(int(Names().size()))), ++tokens;
      }
      if (bracket) text += ')', ++tokens;
      if (pick(3) > 0) {
        text += QString("*") + rates[pick(7)] + "/100";
        // The sign, the rate, the slash and the 100 count as four tokens.
        tokens += 4;
      }
    }
    // Other lengths are thrown away and drawn again. One group of three names with a rate has 3 +
    // 2 + 4 = 9 tokens and is rejected; with four names it has 11 and is kept. Four full groups
    // would reach 4 * 15 + 3 = 63.
    if (tokens >= 10 && tokens <= 40) return text;
  }
}

// texts and utf8 hold the same formulas at the same index; converting them ahead keeps that cost
// out of duktape's evaluation loop.
struct Workload {
  std::vector<QString> texts;
  std::vector<std::string> utf8;
  std::vector<QList<double>> nodeValues;  // per node, one value per name
};

const Workload& Load() {
  // Built once, at the first call, from a fixed seed, so all evaluators work on identical formulas
  // and values.
  static const Workload load = [] {
    Workload w;
    std::mt19937 random(13);
    for (int f = 0; f < kFormulas; ++f) {
      w.texts.push_back(MakeFormula(random));
      w.utf8.push_back(w.texts.back().toStdString());
    }
    // Amounts to the cent; one node in ten has a negative adjustment among its values.
    for (int n = 0; n < kNodes; ++n) {
      QList<double> values;
      // From 0 to 999999.99: a draw of 12345678 becomes 123456.78.
      for (qsizetype k = 0; k < Names().size(); ++k) values.append(double(random() % 100000000) / 100);
      if (n % 10 == 9) values[int(random() % unsigned(values.size()))] *= -1;
      w.nodeValues.push_back(values);
    }
    return w;
  }();
  return load;
}

template <typename Evaluate>
double RunOurs(int nodes, Evaluate evaluate) {
  const Workload& w = Load();
  double sum = 0;
  QString message;
  for (int n = 0; n < nodes; ++n) {
    // The values are registered once per node and must be in place before its formulas are
    // evaluated, since the evaluator is passed the text alone.
    RegisterNamedValues(Names(), w.nodeValues[size_t(n)]);
    for (const QString& text : w.texts) {
      double value = 0;
      // A formula that fails stops the program, so no timing is reported over failed evaluations.
      if (!evaluate(text, value, message)) std::abort();
      sum += value;
    }
  }
  return sum;
}

double RunDuktape(duk_context* ctx, int nodes, std::vector<double>* results = nullptr) {
  const Workload& w = Load();
  double sum = 0;
  for (int n = 0; n < nodes; ++n) {
    for (qsizetype k = 0; k < Names().size(); ++k) {
      duk_push_number(ctx, w.nodeValues[size_t(n)][k]);
      // Takes the number off the stack and stores it as a global variable, replacing the value of
      // the node before.
      duk_put_global_string(ctx, Names().at(k).toLatin1().constData());
    }
    for (const std::string& text : w.utf8) {
      if (duk_peval_string(ctx, text.c_str()) != 0) std::abort();
      const double value = duk_get_number(ctx, -1);
      // Each evaluation leaves one result on the stack; without this pop the stack would grow with
      // every formula.
      duk_pop(ctx);
      // Stored node by node and, within a node, in the order of the texts; Disagreements walks its
      // own loops in that order to pair the results.
      if (results) results->push_back(value);
      sum += value;
    }
  }
  return sum;
}

void BM_EvaluateExpression(benchmark::State& state) {
  // One iteration is one node, so the time shown is for 1,000 formulas.
  for (auto _ : state) benchmark::DoNotOptimize(RunOurs(1, EvaluateExpression));
}
void BM_EvaluateExpressionFullPath(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunOurs(1, calc::EvaluateExpressionUncached));
}
void BM_DuktapeEval(benchmark::State& state) {
  // The heap is created and destroyed outside the measured loop.
  duk_context* ctx = duk_create_heap_default();
  for (auto _ : state) benchmark::DoNotOptimize(RunDuktape(ctx, 1));
  duk_destroy_heap(ctx);
}
BENCHMARK(BM_EvaluateExpression)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateExpressionFullPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuktapeEval)->Unit(benchmark::kMillisecond);

// The two evaluators must agree, up to the 15 significant digits that ours keeps in between.
int Disagreements(duk_context* ctx) {
  std::vector<double> reference;
  RunDuktape(ctx, kNodes, &reference);
  const Workload& w = Load();
  int wrong = 0;
  size_t i = 0;
  QString message;
  for (int n = 0; n < kNodes; ++n) {
    RegisterNamedValues(Names(), w.nodeValues[size_t(n)]);
    for (const QString& text : w.texts) {
      double value = 0;
      EvaluateExpression(text, value, message);
      const double expected = reference[i++];
      // The tolerance is relative above 1 and absolute below: for 250000 a difference of 0.00025
      // is allowed, for 0.2 one of 0.000000001.
      if (std::fabs(value - expected) > 1e-9 * std::max(1.0, std::fabs(expected))) ++wrong;
    }
  }
  return wrong;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before anything that evaluates a formula.
  InitFunctionTable();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  duk_context* ctx = duk_create_heap_default();
  const int total = kFormulas * kNodes;
  const double ours = MedianMs(3, [] { RunOurs(kNodes, EvaluateExpression); });
  const double fullPath = MedianMs(3, [] { RunOurs(kNodes, calc::EvaluateExpressionUncached); });
  const double duktape = MedianMs(3, [&] { RunDuktape(ctx, kNodes); });
  // Disagreements is called as an argument here, after the three timings are taken, so its work is
  // in none of them. Milliseconds * 1000 / total gives microseconds per formula: 50 ms over
  // 100,000 is 0.50 us.
  std::printf("evaluate %d fee formulas (10 to 40 tokens, %lld named values): %.1f ms, %.2f us each; "
              "without the cache of parsed texts %.1f ms, %.2f us each; duktape eval %.1f ms, %.2f us each; "
              "results that differ from duktape's: %d\n",
              total, static_cast<long long>(Names().size()), ours, ours * 1000 / total, fullPath,
              fullPath * 1000 / total, duktape, duktape * 1000 / total, Disagreements(ctx));
  // Below 1 means faster than duktape: 80 ms against 200 ms prints 0.400.
  std::printf("ratio: eval_100k_formulas_vs_duktape %.3f\n", ours / duktape);
  std::printf("ratio: eval_100k_formulas_full_path_vs_duktape %.3f\n", fullPath / duktape);
  duk_destroy_heap(ctx);
  return 0;
}
