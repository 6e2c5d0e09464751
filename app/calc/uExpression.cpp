// EvaluateExpression: the full path over the text, and a cache of parsed texts in front of it.
//
// A fee formula is evaluated many times with other named values. The cache keeps, per text, the
// syntax check's verdict and the postfix form in which each registered name is a slot that reads
// the name's current value. That equals substituting the value's text and parsing again exactly
// when the text's words are the same registered names as when it was parsed, each value's text is
// plain (digits and at most one ".": no sign, no exponent, which would change the parse) and no
// registered word touches a "." (the value would join a neighbouring number). Every other case
// takes the full path.
#include <QCache>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include "app/calc/uExpression.h"
#include "app/calc/uExpressionParts.h"

namespace calc {
namespace {

struct ParsedText {
  QStringList words;           // runs of name characters that start with a letter
  std::vector<int> wordSlots;  // the slot of each word, -1 when it was no registered name
  bool usable = false;         // false: the full path every time
  bool checked = false;
  QString checkMessage;
  std::vector<Token> program;
};

// About half a million characters of formula text, least recently used dropped first.
constexpr qsizetype kCacheCharacters = 1 << 19;

qsizetype CostOf(const QString& text) { return text.size() + 1; }

QCache<QString, ParsedText>& Cache() {
  static QCache<QString, ParsedText> cache(kCacheCharacters);
  return cache;
}

ParsedText* Parse(const QString& text) {
  auto* parsed = new ParsedText;
  const QString s = RemoveBlanks(text);
  if (s.isEmpty()) return parsed;
  QString withSlots;
  std::vector<int> slotStarts;
  parsed->usable = true;
  qsizetype i = 0;
  while (i < s.size()) {
    if (!IsNameChar(s.at(i))) {
      withSlots += s.at(i++);
      continue;
    }
    qsizetype end = i;
    while (end < s.size() && IsNameChar(s.at(end))) ++end;
    const QString run = s.mid(i, end - i);
    const bool word = IsAsciiLetter(run.at(0));
    const bool registered = word && FindNamedValue(run) != nullptr;
    if (word) {
      parsed->words.append(run);
      parsed->wordSlots.push_back(registered ? int(slotStarts.size()) : -1);
    }
    if (registered) {
      if ((i > 0 && s.at(i - 1) == u'.') || (end < s.size() && s.at(end) == u'.')) parsed->usable = false;
      slotStarts.push_back(int(withSlots.size()));
      withSlots += u'1';  // any plain number parses alike
    } else {
      withSlots += run;
    }
    i = end;
  }
  if (!parsed->usable) return parsed;
  parsed->checked = CheckExpression(withSlots, parsed->checkMessage);
  if (parsed->checked) parsed->program = ToPostfix(withSlots, slotStarts);
  return parsed;
}

// The slot values of the current named values; false when the words are no longer the same
// registered names (parse again) or a value is not plain (full path), told apart by `sameWords`.
bool ReadSlots(const ParsedText& parsed, std::vector<double>& slotValues, bool& sameWords) {
  sameWords = true;
  bool plain = true;
  for (qsizetype k = 0; k < parsed.words.size(); ++k) {
    const NamedValue* named = FindNamedValue(parsed.words.at(k));
    const int slot = parsed.wordSlots[size_t(k)];
    if ((named != nullptr) != (slot >= 0)) {
      sameWords = false;
      return false;
    }
    if (!named) continue;
    if (!named->plain) plain = false;
    if (size_t(slot) >= slotValues.size()) slotValues.resize(size_t(slot) + 1);
    slotValues[size_t(slot)] = named->number;
  }
  return plain;
}

}  // namespace

bool EvaluateExpressionUncached(const QString& text, double& value, QString& message) {
  message.clear();
  try {
    QString s = RemoveBlanks(text);
    if (s.isEmpty()) return false;
    SubstituteNamedValues(s);
    if (!CheckExpression(s, message)) return false;
    double result = 0;
    if (!RunPostfix(ToPostfix(s, {}), nullptr, result, message)) return false;
    value = result;
    return true;
  } catch (const EvaluationFault&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace calc

bool EvaluateExpression(const QString& text, double& value, QString& message) {
  using namespace calc;
  message.clear();
  try {
    static std::vector<double> slotValues;
    ParsedText* parsed = Cache().object(text);
    bool sameWords = false;
    bool plain = parsed && ReadSlots(*parsed, slotValues, sameWords);
    if (!parsed || !sameWords) {
      parsed = Parse(text);
      if (CostOf(text) > Cache().maxCost()) {
        delete parsed;
        return EvaluateExpressionUncached(text, value, message);
      }
      Cache().insert(text, parsed, CostOf(text));
      plain = ReadSlots(*parsed, slotValues, sameWords);
    }
    if (!parsed->usable || !plain) return EvaluateExpressionUncached(text, value, message);
    if (!parsed->checked) {
      message = parsed->checkMessage;
      return false;
    }
    double result = 0;
    if (!RunPostfix(parsed->program, slotValues.data(), result, message)) return false;
    value = result;
    return true;
  } catch (const EvaluationFault&) {
    return false;
  } catch (const std::exception&) {
    return false;
  }
}
