// The arithmetic parser of arithmetic cell values: 100,000 texts of 5 to 30 tokens (numbers, the
// four operators and brackets), each parsed and computed by a new TMathParser, against duktape
// evaluating the same texts in one heap. Prints "ratio:" and "ms:" lines.
#include "bench/common/Median.h"
#include "report/formula/Parser.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <duktape.h>

namespace {

constexpr int kTexts = 100000;

// Well-formed texts that the parser takes: operands joined by operators, some in one level of
// brackets; 5 to 30 tokens.
QStringList MakeTexts() {
  std::mt19937 random(20240613);
  const char* operators[] = {" + ", " - ", " * ", " / "};
  QStringList texts;
  texts.reserve(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    const int wanted = 5 + int(random() % 26);
    QString text;
    int tokens = 0;
    int open = 0;
    while (true) {
      // One bracket level: deeper texts may fill the parser's 15 entries.
      if (open == 0 && tokens + 4 < wanted && random() % 5 == 0) {
        text += u'(';
        ++open;
        ++tokens;
      }
      text += QString::number(1 + random() % 9999) + (random() % 3 == 0 ? QStringLiteral(".25") : QString());
      ++tokens;
      while (open > 0 && random() % 3 == 0) {
        text += u')';
        --open;
        ++tokens;
      }
      if (tokens + open + 2 > wanted) break;
      text += QString::fromLatin1(operators[random() % 4]);
      ++tokens;
    }
    while (open-- > 0) text += u')';
    texts << text;
  }
  return texts;
}

}  // namespace

int main() {
  const QStringList texts = MakeTexts();
  std::vector<std::string> ascii;
  ascii.reserve(texts.size());
  for (const QString& text : texts) ascii.push_back(text.toStdString());
  duk_context* ctx = duk_create_heap_default();
  std::vector<double> ours, duktape;
  double checksumOurs = 0, checksumDuk = 0;
  int disagreements = 0;
  for (int run = 0; run < 3; ++run) {
    QElapsedTimer timer;
    timer.start();
    std::vector<double> values(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
      TMathParser parser;
      parser.ParseString = texts[i];
      parser.Parse();
      values[size_t(i)] = parser.ParseError ? 0 : double(parser.ParseValue);
    }
    ours.push_back(double(timer.nsecsElapsed()) / 1e6);
    timer.start();
    std::vector<double> theirs(texts.size());
    for (size_t i = 0; i < ascii.size(); ++i) {
      if (duk_peval_string(ctx, ascii[i].c_str()) != 0) std::abort();
      theirs[i] = duk_get_number(ctx, -1);
      duk_pop(ctx);
    }
    duktape.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (run == 0) {
      for (size_t i = 0; i < values.size(); ++i) {
        checksumOurs += values[i];
        checksumDuk += theirs[i];
        const double scale = std::max(1.0, std::abs(theirs[i]));
        if (std::abs(values[i] - theirs[i]) > 1e-9 * scale) {
          if (disagreements < 3 && qEnvironmentVariableIsSet("BENCH_SHOW")) std::printf("%s: %.17g %.17g\n", ascii[i].c_str(), values[i], theirs[i]);
          ++disagreements;
        }
      }
    }
  }
  duk_destroy_heap(ctx);
  std::printf("texts: %d, results that differ from duktape's: %d (sums %.6g and %.6g)\n", kTexts, disagreements,
              checksumOurs, checksumDuk);
  std::printf("ms: math_parser_100k %.1f\n", Median(ours));
  std::printf("ms: duktape_100k %.1f\n", Median(duktape));
  std::printf("ratio: math_parser_100k_vs_duktape %.3f\n", Median(ours) / Median(duktape));
  return 0;
}
