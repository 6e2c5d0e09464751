/*
 * Shows cell values as text by spreadsheet number format codes, and tells which codes stand for
 * dates or times. FormatNumber picks a section of the code by the sign of the value, cuts it into
 * tokens and hands them to the date layout or the number layout; General, text and fraction codes
 * go to GeneralNumberText instead. DateStyleOfFormat classifies a code from the same tokens, so
 * both agree on what a date is. BuiltInFormatCode supplies the code text for formats known only by
 * id.
 */
#include "platform/xls/NumberFormat.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <cmath>

#include "platform/xls/Reader.h"

namespace xls {

namespace {

// Sections of a code, split at ";" outside quotes, brackets and escapes.
QStringList Sections(const QString& code) {
  // Quotes, brackets and escapes stay in the text because Tokens parses them again. An escape is
  // copied as a pair, so "\;" does not split. Even an empty code yields one section, which lets
  // callers take the first without a check.
  QStringList sections;
  QString current;
  bool quote = false;
  bool bracket = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar ch = code[i];
    if (quote) {
      quote = ch != QLatin1Char('"');
    } else if (bracket) {
      bracket = ch != QLatin1Char(']');
    } else if (ch == QLatin1Char('"')) {
      quote = true;
    } else if (ch == QLatin1Char('[')) {
      bracket = true;
    } else if ((ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) && i + 1 < code.size()) {
      current += ch;
      current += code[++i];
      continue;
    } else if (ch == QLatin1Char(';')) {
      sections.append(current);
      current.clear();
      continue;
    }
    current += ch;
  }
  sections.append(current);
  return sections;
}

// Date letters form one token per run, digit placeholders one per character: "yyyy/m" gives Date
// "yyyy", Literal "/", Date "m", while "00" gives two Digit tokens. The layouts depend on this, as
// they read the run length for dates and count tokens for numbers.
struct Token {
  enum Kind { Literal, Date, Elapsed, AmPm, Digit, Point, Percent, Exponent, Comma } kind;
  QString text;  // literal text, date letters ("yyyy", "mm"), digit placeholder, "E+"/"E-" with its zeros
};

// Splits one section into tokens; colours, conditions and locales in brackets are dropped, a
// currency in brackets ("[$¥-804]") is kept as its symbol.
QList<Token> Tokens(const QString& section) {
  QList<Token> tokens;
  auto literal = [&tokens](const QString& text) {
    if (!tokens.isEmpty() && tokens.last().kind == Token::Literal)
      tokens.last().text += text;
    else
      tokens.append({Token::Literal, text});
  };
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar ch = section[i];
    const QChar lower = ch.toLower();
    if (ch == QLatin1Char('"')) {
      const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
      literal(section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1));
      i = end < 0 ? section.size() : end;
    } else if (ch == QLatin1Char('[')) {
      const qsizetype end = section.indexOf(QLatin1Char(']'), i + 1);
      const QString inner = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      i = end < 0 ? section.size() : end;
      const QString lowerInner = inner.toLower();
      if (inner.startsWith(QLatin1Char('$'))) {
        literal(inner.mid(1).section(QLatin1Char('-'), 0, 0));
      } else if (!lowerInner.isEmpty() && QStringLiteral("hms").contains(lowerInner[0]) &&
                 lowerInner.count(lowerInner[0]) == lowerInner.size()) {
        tokens.append({Token::Elapsed, lowerInner});
      }
    } else if (ch == QLatin1Char('\\') && i + 1 < section.size()) {
      literal(section.mid(++i, 1));
    } else if (ch == QLatin1Char('_') && i + 1 < section.size()) {
      ++i;
      literal(QStringLiteral(" "));
    } else if (ch == QLatin1Char('*') && i + 1 < section.size()) {
      ++i;  // fill to the column's width: nothing without a width
    } else if (section.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
      // These markers are tested before the date letters, because their "A" would otherwise start
      // a weekday token.
      tokens.append({Token::AmPm, QStringLiteral("AM/PM")});
      i += 4;
    } else if (section.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
      tokens.append({Token::AmPm, QStringLiteral("A/P")});
      i += 2;
    } else if (section.mid(i, 5) == QStringLiteral("上午/下午")) {
      tokens.append({Token::AmPm, QStringLiteral("上午/下午")});
      i += 4;
    } else if (lower == QLatin1Char('e') && i + 1 < section.size() &&
               (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
      qsizetype end = i + 2;
      while (end < section.size() && (section[end] == QLatin1Char('0') || section[end] == QLatin1Char('#'))) ++end;
      // The zeros after the sign belong to this token, so "E+00" is a single one. An "e" without a
      // sign falls through to the date letters, where it means the year.
      tokens.append({Token::Exponent, section.mid(i, end - i)});
      i = end - 1;
    } else if (QStringLiteral("ymdhsea").contains(lower)) {
      qsizetype end = i;
      while (end < section.size() && section[end].toLower() == lower) ++end;
      tokens.append({Token::Date, section.mid(i, end - i).toLower()});
      i = end - 1;
    } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#') || ch == QLatin1Char('?')) {
      tokens.append({Token::Digit, QString(ch)});
    } else if (ch == QLatin1Char('.')) {
      tokens.append({Token::Point, QString(ch)});
    } else if (ch == QLatin1Char('%')) {
      tokens.append({Token::Percent, QString(ch)});
    } else if (ch == QLatin1Char(',')) {
      tokens.append({Token::Comma, QString(ch)});  // grouping or scaling; decided by its place
    } else {
      literal(QString(ch));
    }
  }
  return tokens;
}

bool IsDateSection(const QList<Token>& tokens) {
  for (const Token& t : tokens) {
    if (t.kind == Token::Elapsed || t.kind == Token::AmPm) return true;
    if (t.kind == Token::Date) return true;
  }
  return false;
}

// The digits of |value| rounded half away from zero at `decimals` places, on the 15
// significant digits a spreadsheet keeps: {integer digits without leading zeros, decimals}.
QPair<QString, QString> RoundDigits(double value, int decimals) {
  // Exponent form with 14 decimals gives 15 significant digits, which hides the binary error:
  // 1.005 is stored slightly too small but reads as 1.00500000000000, so two decimals give 1.01.
  const QString e = QString::number(std::fabs(value), 'e', 14);
  const qsizetype ePos = e.indexOf(QLatin1Char('e'));
  QString digits = e.left(ePos).remove(QLatin1Char('.'));
  int point = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
  if (point <= 0) {
    // Small values get zeros until one digit stands before the point: 0.05 has digits "5..." and
    // point -1, so two zeros make it "005..." with point 1.
    digits.prepend(QString(1 - point, QLatin1Char('0')));
    point = 1;
  }
  const qsizetype keep = point + decimals;
  if (keep < digits.size()) {
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
      // Carries through trailing nines. If no other digit stops the carry, the number grows by
      // one: 9.99 at one decimal turns "99" into "00", then "100" with point 2, which is 10.0.
      qsizetype k = keep - 1;
      while (k >= 0 && digits[k] == QLatin1Char('9')) digits[k--] = QLatin1Char('0');
      if (k >= 0) {
        digits[k] = QChar(digits[k].unicode() + 1);
      } else {
        digits.prepend(QLatin1Char('1'));
        ++point;
      }
    }
  }
  // From 1e15 on, the integer part is longer than the 15 digits kept, and many decimals can outrun
  // them too. The zeros guarantee exactly `decimals` characters after the point, which
  // FormatNumberSection relies on when it indexes them.
  if (digits.size() < point + decimals) digits += QString(point + decimals - digits.size(), QLatin1Char('0'));
  // A value below 1 ends with an empty integer part, so "#.##" shows 0.5 as ".5". The caller adds
  // the zeros that the code demands.
  QString integer = digits.left(point);
  while (integer.startsWith(QLatin1Char('0'))) integer.remove(0, 1);
  return {integer, digits.mid(point, decimals)};
}

// Reads the layout from the tokens first, then scales and rounds the value, and last puts the
// finished number among the literals. It works on the absolute value; a minus sign is up to
// FormatNumber.
QString FormatNumberSection(double value, const QList<Token>& tokens) {
  // Layout of the placeholders: integer part, decimals, exponent.
  int intZeros = 0;
  int intDigits = 0;
  QString decimalsPattern;
  bool point = false;
  bool grouping = false;
  int scale = 0;
  int percent = 0;
  QString exponent;
  int firstDigit = -1;
  int lastDigit = -1;
  for (int i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case Token::Digit:
        if (firstDigit < 0) firstDigit = i;
        lastDigit = i;
        if (!exponent.isEmpty()) break;
        if (point) {
          decimalsPattern += t.text;
        } else {
          ++intDigits;
          if (t.text == QLatin1String("0")) ++intZeros;
        }
        break;
      case Token::Point:
        if (exponent.isEmpty()) point = true;
        if (firstDigit < 0) firstDigit = i;
        lastDigit = i;
        break;
      case Token::Percent: ++percent; break;
      case Token::Exponent:
        exponent = t.text;
        lastDigit = i;
        break;
      case Token::Comma:
        if (firstDigit >= 0) {
          // A comma between integer digits groups thousands, one with no digit after it divides by
          // 1000, and one before the first placeholder is ignored. "#,##0," therefore shows
          // 1234567 as 1,235.
          const bool digitFollows = i + 1 < tokens.size() && tokens[i + 1].kind == Token::Digit;
          if (digitFollows && !point)
            grouping = true;
          else if (!digitFollows)
            ++scale;
        }
        break;
      default: break;
    }
  }
  if (firstDigit < 0) {  // a code of literals only
    QString text;
    for (const Token& t : tokens)
      if (t.kind != Token::Comma) text += t.text;
    return text;
  }
  double v = std::fabs(value) * std::pow(100.0, percent) / std::pow(1000.0, scale);
  if (!std::isfinite(v)) return kHashes;  // scaled beyond what a double holds
  QString expText;
  if (!exponent.isEmpty()) {
    int exp = 0;
    if (v != 0) {
      exp = static_cast<int>(std::floor(std::log10(v)));
      const int step = intDigits > 1 ? intDigits : 1;  // "##0.0E+0" keeps exponents in steps of three
      // Floor rather than truncation suits negative exponents: 0.05 with "##0.0E+0" has exponent
      // -2, and -2 / 3 goes down to -1, so it shows as 50.0E-3. With one integer placeholder the
      // exponent is used as it is: 12345 with "0.00E+00" shows as 1.23E+04.
      exp = step > 1 ? static_cast<int>(std::floor(static_cast<double>(exp) / step)) * step : exp - (intDigits - 1);
      v /= std::pow(10.0, exp);
      if (!std::isfinite(v)) return kHashes;
      // Rounding can give the mantissa a second integer digit: 9.999 with "0.00E+00" would become
      // 10.00E+00, so it is divided once more and shows as 1.00E+01.
      if (RoundDigits(v, decimalsPattern.size()).first.size() > std::max(intDigits, 1) && step == 1) {
        ++exp;
        v /= 10;
      }
    }
    const int expZeros = static_cast<int>(exponent.count(QLatin1Char('0')));
    expText = QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : exponent[1] == QLatin1Char('+') ? QStringLiteral("+") : QString()) +
              QString::number(std::abs(exp)).rightJustified(expZeros, QLatin1Char('0'));
  }
  auto [integer, decimals] = RoundDigits(v, static_cast<int>(decimalsPattern.size()));
  // Zeros are added before grouping so that they are grouped too: 12 with "0,000" gives 0,012.
  // Commas go in from the right, which keeps the positions still to come valid.
  if (integer.size() < intZeros) integer = QString(intZeros - integer.size(), QLatin1Char('0')) + integer;
  if (grouping)
    for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3) integer.insert(pos, QLatin1Char(','));
  // trailing decimals of "#" drop their zeros, of "?" become blanks
  for (qsizetype k = decimalsPattern.size() - 1; k >= 0 && decimals[k] == QLatin1Char('0'); --k) {
    // A "0" place ends the trimming, so "0.0#" shows 2 as 2.0. Dropped places are only marked with
    // a null character here, which keeps decimals in step with the pattern until all marks are
    // removed at once.
    if (decimalsPattern[k] == QLatin1Char('0')) break;
    decimals[k] = decimalsPattern[k] == QLatin1Char('?') ? QLatin1Char(' ') : QChar();
  }
  decimals.remove(QChar());
  QString number = integer;
  if (point) number += QLatin1Char('.') + decimals;
  number += expText;

  QString text;
  for (int i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    // The whole number is written at the first placeholder; the placeholders after it add nothing
    // of their own.
    if (i == firstDigit) text += number;
    if (i >= firstDigit && i <= lastDigit) {
      if (t.kind == Token::Literal) text += t.text;  // "000-0000" keeps its dash after the digits
      continue;
    }
    if (t.kind == Token::Literal || t.kind == Token::Percent) text += t.text;
  }
  return text;
}

QString FormatDateSection(double serial, const QList<Token>& tokens) {
  const std::optional<SerialParts> parts = SplitSerial(serial);
  if (!parts) return kHashes;
  const long long days = parts->days;
  const long long seconds = parts->seconds;
  int year = 1900;
  int month = 2;
  int day = 29;
  int weekday = 3;  // the day that does not exist was a Wednesday
  // Serial 60 stands for 29 February 1900, which QDate cannot hold, so the values set above apply
  // and parts->date is not read.
  if (days != 60) {
    const QDate& date = parts->date;
    year = date.year();
    month = date.month();
    day = date.day();
    weekday = date.dayOfWeek();
  }
  const int hour = static_cast<int>(seconds / 3600);
  const int minute = static_cast<int>(seconds / 60 % 60);
  const int second = static_cast<int>(seconds % 60);
  bool twelve = false;
  // The marker often follows the hours, so the whole section is scanned before an hour is written.
  for (const Token& t : tokens) twelve = twelve || t.kind == Token::AmPm;

  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  static const char16_t kChineseDays[] = u"一二三四五六日";
  auto pad = [](long long v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); };

  QString text;
  for (int i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const int n = static_cast<int>(t.text.size());
    switch (t.kind) {
      case Token::Literal: text += t.text; break;
      case Token::Elapsed: {
        // Whole days count as well: serial 1.5 with "[h]:mm" is 129600 seconds and shows as 36:00,
        // where "h:mm" shows 12:00.
        const long long total = days * 86400 + seconds;
        const QChar unit = t.text[0];
        text += pad(unit == QLatin1Char('h') ? total / 3600 : unit == QLatin1Char('m') ? total / 60 : total, n);
        break;
      }
      case Token::AmPm:
        if (t.text == QStringLiteral("上午/下午"))
          text += hour < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
        else if (t.text == QLatin1String("A/P"))
          text += hour < 12 ? QStringLiteral("A") : QStringLiteral("P");
        else
          text += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        break;
      case Token::Date: {
        const QChar letter = t.text[0];
        if (letter == QLatin1Char('y') || letter == QLatin1Char('e')) {
          text += n <= 2 && letter == QLatin1Char('y') ? pad(year % 100, 2) : QString::number(year);
        } else if (letter == QLatin1Char('d')) {
          text += n == 1 ? QString::number(day) : n == 2 ? pad(day, 2)
                  : n == 3 ? QString::fromLatin1(kDays[weekday - 1]).left(3) : QString::fromLatin1(kDays[weekday - 1]);
        } else if (letter == QLatin1Char('a')) {
          const QString name{QChar(kChineseDays[weekday - 1])};
          text += n >= 4 ? QStringLiteral("星期") + name : name;
        } else if (letter == QLatin1Char('h')) {
          // On the 12-hour clock, hours 0 and 12 both show as 12, and 13 shows as 1.
          const int h = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
          text += n == 1 ? QString::number(h) : pad(h, 2);
        } else if (letter == QLatin1Char('s')) {
          text += n == 1 ? QString::number(second) : pad(second, 2);
        } else if (letter == QLatin1Char('m')) {
          // minutes right after hours or right before seconds, else months
          bool minutes = false;
          // Only the nearest date or elapsed token on each side decides; literals between are
          // skipped. In "yyyy/m/d h:mm" the first "m" stands between "yyyy" and "d" and is a
          // month, the second follows "h" and is minutes.
          for (int k = i - 1; k >= 0; --k) {
            if (tokens[k].kind == Token::Date || tokens[k].kind == Token::Elapsed) {
              minutes = tokens[k].text[0] == QLatin1Char('h');
              break;
            }
          }
          for (int k = i + 1; k < tokens.size() && !minutes; ++k) {
            if (tokens[k].kind == Token::Date || tokens[k].kind == Token::Elapsed) {
              minutes = tokens[k].text[0] == QLatin1Char('s');
              break;
            }
          }
          if (minutes && n <= 2)
            text += n == 1 ? QString::number(minute) : pad(minute, 2);
          else
            text += n == 1   ? QString::number(month)
                    : n == 2 ? pad(month, 2)
                    : n == 3 ? QString::fromLatin1(kMonths[month - 1]).left(3)
                    : n == 5 ? QString::fromLatin1(kMonths[month - 1]).left(1)
                             : QString::fromLatin1(kMonths[month - 1]);
        }
        break;
      }
      case Token::Digit:
      case Token::Point:
      case Token::Percent:
      case Token::Exponent:
      case Token::Comma:
        text += t.text;  // ".0" after seconds: fractions of a second are not shown
        break;
    }
  }
  return text;
}

}  // namespace

// An id that is not in the table, such as 0, 12 or 13, yields an empty string, which FormatNumber
// treats as General. The table is built on the first call and kept.
QString BuiltInFormatCode(int id) {
  static const QHash<int, QString> codes = {
      {1, QStringLiteral("0")},
      {2, QStringLiteral("0.00")},
      {3, QStringLiteral("#,##0")},
      {4, QStringLiteral("#,##0.00")},
      {5, QStringLiteral("\"¥\"#,##0;\"¥\"-#,##0")},
      {6, QStringLiteral("\"¥\"#,##0;[Red]\"¥\"-#,##0")},
      {7, QStringLiteral("\"¥\"#,##0.00;\"¥\"-#,##0.00")},
      {8, QStringLiteral("\"¥\"#,##0.00;[Red]\"¥\"-#,##0.00")},
      {9, QStringLiteral("0%")},
      {10, QStringLiteral("0.00%")},
      {11, QStringLiteral("0.00E+00")},
      {14, QStringLiteral("yyyy/m/d")},
      {15, QStringLiteral("d-mmm-yy")},
      {16, QStringLiteral("d-mmm")},
      {17, QStringLiteral("mmm-yy")},
      {18, QStringLiteral("h:mm AM/PM")},
      {19, QStringLiteral("h:mm:ss AM/PM")},
      {20, QStringLiteral("h:mm")},
      {21, QStringLiteral("h:mm:ss")},
      {22, QStringLiteral("yyyy/m/d h:mm")},
      {27, QStringLiteral("yyyy\"年\"m\"月\"")},
      {28, QStringLiteral("m\"月\"d\"日\"")},
      {29, QStringLiteral("m\"月\"d\"日\"")},
      {30, QStringLiteral("m-d-yy")},
      {31, QStringLiteral("yyyy\"年\"m\"月\"d\"日\"")},
      {32, QStringLiteral("h\"时\"mm\"分\"")},
      {33, QStringLiteral("h\"时\"mm\"分\"ss\"秒\"")},
      {34, QStringLiteral("上午/下午h\"时\"mm\"分\"")},
      {35, QStringLiteral("上午/下午h\"时\"mm\"分\"ss\"秒\"")},
      {36, QStringLiteral("yyyy\"年\"m\"月\"")},
      {37, QStringLiteral("#,##0 ;(#,##0)")},
      {38, QStringLiteral("#,##0 ;[Red](#,##0)")},
      {39, QStringLiteral("#,##0.00;(#,##0.00)")},
      {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")},
      {45, QStringLiteral("mm:ss")},
      {46, QStringLiteral("[h]:mm:ss")},
      {47, QStringLiteral("mm:ss.0")},
      {48, QStringLiteral("##0.0E+0")},
      {49, QStringLiteral("@")},
      {50, QStringLiteral("yyyy\"年\"m\"月\"")},
      {51, QStringLiteral("m\"月\"d\"日\"")},
      {52, QStringLiteral("yyyy\"年\"m\"月\"")},
      {53, QStringLiteral("m\"月\"d\"日\"")},
      {54, QStringLiteral("m\"月\"d\"日\"")},
      {55, QStringLiteral("上午/下午h\"时\"mm\"分\"")},
      {56, QStringLiteral("上午/下午h\"时\"mm\"分\"ss\"秒\"")},
      {57, QStringLiteral("yyyy\"年\"m\"月\"")},
      {58, QStringLiteral("m\"月\"d\"日\"")},
  };
  return codes.value(id);
}

// Returns a DateStyle as int, or -1 when the code is not a date. Only the first section is looked
// at. "yyyy/m/d h:mm" sets both flags and gives DateTime, "mm:ss" gives Time through its "s", and
// "mmm" sets neither flag in the loop and ends as Date.
int DateStyleOfFormat(const QString& code) {
  const QList<Token> tokens = Tokens(Sections(code).first());
  if (!IsDateSection(tokens)) return -1;
  bool date = false;
  bool time = false;
  for (int i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Elapsed || t.kind == Token::AmPm) time = true;
    if (t.kind != Token::Date) continue;
    const QChar letter = t.text[0];
    if (letter == QLatin1Char('h') || letter == QLatin1Char('s')) time = true;
    else if (letter != QLatin1Char('m')) date = true;
  }
  // "m" alone, or beside days and years, is a month; beside hours or seconds only, minutes
  if (!time) date = true;
  if (date && time) return static_cast<int>(DateStyle::DateTime);
  return static_cast<int>(date ? DateStyle::Date : DateStyle::Time);
}

// The order of the tests matters: General and non-finite values leave before any parsing, dates
// before the fraction test, and only what remains is laid out as a number.
QString FormatNumber(double value, const QString& code) {
  if (code.isEmpty() || code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ||
      code == QLatin1String("@") || !std::isfinite(value))
    return GeneralNumberText(value);
  const QStringList sections = Sections(code);
  int index = 0;
  bool ownSign = false;  // the negative and zero sections show no sign of their own
  // A negative section supplies its own sign or brackets, so -5 with "#,##0 ;(#,##0)" shows as (5)
  // with no minus added.
  if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
    index = 1;
    ownSign = true;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
    index = 2;
  }
  const QString section = sections[index];
  // This has to come before Tokens, which would take the "e" and "a" in the word General for date
  // letters and send the section to the date layout.
  if (section.contains(QLatin1String("General"), Qt::CaseInsensitive)) {
    QString text = section;
    text.replace(QLatin1String("General"), GeneralNumberText(ownSign ? -value : value), Qt::CaseInsensitive);
    return text.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
  }
  const QList<Token> tokens = Tokens(section);
  if (IsDateSection(tokens)) return FormatDateSection(value, tokens);
  // A slash in a literal marks a fraction code such as "# ?/?", which is shown as a General
  // number. Dates like "yyyy/m/d" contain slashes too, but they have already returned above.
  bool fraction = false;
  for (const Token& t : tokens) fraction = fraction || (t.kind == Token::Literal && t.text.contains(QLatin1Char('/')));
  if (fraction) return GeneralNumberText(value);
  QString text = FormatNumberSection(value, tokens);
  // The layout dropped the sign, so it is put back here, unless the text shows nothing but zeros:
  // -0.001 with "0.00" stays 0.00 instead of becoming -0.00.
  if (value < 0 && !ownSign) {
    bool nonZero = false;
    for (QChar ch : text) nonZero = nonZero || (ch >= QLatin1Char('1') && ch <= QLatin1Char('9'));
    if (nonZero) text.prepend(QLatin1Char('-'));
  }
  return text;
}

}  // namespace xls
