#pragma once
// Number texts as the program writes and reads them: format masks, the general format,
// parsing, and the printf-style Format. The decimal separator is always ".".
#include <QString>

#include <initializer_list>
#include <stdexcept>
#include <variant>

namespace rtl {

// A text that does not convert, or a Format pattern that does not fit its arguments.
class ConvertError : public std::runtime_error {
 public:
  explicit ConvertError(const QString& message);
  QString Message() const { return QString::fromUtf8(what()); }
};

// Formats by a mask: '0' (digit or 0) and '#' (digit or nothing) placeholders, '.' decimal
// point, ',' thousands grouping, quoted ('...' or "...") and plain literal text ("%" too: it
// does not scale; the program writes no exponent masks, so "E+" is plain text as well), and up
// to three ';' sections for positive, negative and zero values. Rounds half away from zero at the
// mask's last decimal, judged on the value's 18-digit decimal expansion. An empty mask gives
// FloatToStr; a value of 1E18 or more gives FloatToStr as well.
QString FormatFloat(const QString& mask, double value);

// General format with 15 significant digits: fixed notation from 0.00001 up to below 1E15,
// else "1.5E-6" / "1E15" exponent form.
QString FloatToStr(double value);

// Accepts optional blanks around, a sign, digits with an optional "." and an optional
// exponent ("E", "e" with optional sign). No grouping separators.
bool TryStrToFloat(const QString& text, double& value);
double StrToFloat(const QString& text);  // throws ConvertError
double StrToFloatDef(const QString& text, double defaultValue);

// Decimal, or hexadecimal after "$" or "0x"; leading blanks allowed; 32-bit range.
bool TryStrToInt(const QString& text, int& value);
int StrToInt(const QString& text);  // throws ConvertError
int StrToIntDef(const QString& text, int defaultValue);
bool TryStrToInt64(const QString& text, qint64& value);
qint64 StrToInt64Def(const QString& text, qint64 defaultValue);

QString IntToStr(qint64 value);

// The text in single quotes, each single quote inside doubled.
QString QuotedStr(const QString& text);

// One argument of Format.
class FormatArg {
 public:
  FormatArg(int v) : value_(qint64(v)) {}
  FormatArg(unsigned v) : value_(qint64(v)) {}
  FormatArg(long v) : value_(qint64(v)) {}
  FormatArg(long long v) : value_(qint64(v)) {}
  FormatArg(unsigned long v) : value_(qint64(v)) {}
  FormatArg(unsigned long long v) : value_(qint64(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const QString& v) : value_(v) {}
  FormatArg(QStringView v) : value_(v.toString()) {}
  FormatArg(const char* utf8) : value_(QString::fromUtf8(utf8)) {}
  FormatArg(const char16_t* v) : value_(QString::fromUtf16(v)) {}
  const std::variant<qint64, double, QString>& Value() const { return value_; }

 private:
  std::variant<qint64, double, QString> value_;
};

// "%[index:][-][width][.precision]type" with the types d (precision = minimum digits,
// zero-padded), u, x (hexadecimal, upper case), s (precision = maximum length),
// f (fixed, 2 decimals unless a precision is given), n (as f with thousands grouping),
// g (general, 15 significant digits unless a precision is given; exponent form "1.5E-006"
// with at least three exponent digits), and "%%". Width and precision may be "*", taken
// from the next (integer) argument. Type letters may be upper or lower case. A pattern that
// does not fit its arguments throws ConvertError.
QString Format(const QString& pattern, std::initializer_list<FormatArg> args);

}  // namespace rtl
