#pragma once
// The texts the budget program and the main program pass each other: length-prefixed fields of
// command lines and message payloads, and the budget program's version check.
#include <QString>
#include <stdexcept>

// A payload that does not start with a digit where a field should start.
class ExchangeFieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The digit count of the length, the length, the text: "abc" -> "13abc", "" -> "0".
QString EncodeLengthPrefixed(const QString& text);
// Takes the first field off text (the rest stays in text); throws ExchangeFieldError on a field
// that is not there as its prefix says.
QString TakeLengthPrefixed(QString& text);
// Compares dot-separated numbers ("2018.1.100" after "2018.1.9.0"); missing parts count 0 and a
// part that is no number counts as -1. Below 0, 0 or above 0.
int CompareVersionNumbers(const QString& a, const QString& b);
// The lowest budget program version that can take exchange tasks.
extern const char* const kLowestBudgetVersion;  // 2018.1.10.15
bool IsBudgetVersionAccepted(const QString& productVersion);
