/*
 * Converts between Qt dates, text in letter-run formats and floating day numbers, and does month
 * arithmetic. Formatting and parsing both walk the tokens of TokenizeDateFormat, so a change there
 * alters what is written and what is read alike. The overloads for a plain date or a day number
 * build a QDateTime first and hand it on. Day numbers count from DayZero, which also stands in as
 * the date of a parsed text without date fields. Parsing a missing or abbreviated year depends on
 * today's date as well.
 */
#include "platform/rtl/Dates.h"

#include "platform/rtl/Numbers.h"

#include <QTime>

#include <cmath>
#include <vector>

namespace rtl {
namespace {

constexpr qint64 kMsecsPerDay = 86400000;

const QDate& DayZero() {
  static const QDate zero(1899, 12, 30);
  return zero;
}

QString Padded(int value, int width) {
  return QString::number(value).rightJustified(width, u'0');
}

// Every code unit up to the space counts, so tabs and line breaks are blanks too.
bool IsBlank(QChar c) { return c.unicode() <= u' '; }

}  // namespace

std::vector<DateFormatToken> TokenizeDateFormat(const QString& format) {
  std::vector<DateFormatToken> tokens;
  // Adjacent literal pieces join into one token, so a quoted text and the separator after it
  // arrive as a single literal.
  auto literal = [&](const QString& text) {
    if (tokens.empty() || tokens.back().kind != 0) tokens.push_back(DateFormatToken{});
    tokens.back().literal += text;
  };
  char lastLetter = 0;
  const qsizetype n = format.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = format.at(i);
    if (c == u'\'' || c == u'"') {
      qsizetype end = format.indexOf(c, i + 1);
      // An unclosed quote takes the rest of the format as literal text.
      if (end < 0) end = n;
      literal(format.mid(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    const char16_t u = c.toUpper().unicode();
    if (u < u'A' || u > u'Z') {
      literal(QString(c));
      ++i;
      continue;
    }
    char kind = char(u);
    // Minutes: an "m" run right after the hours, separators aside.
    if (kind == 'M' && lastLetter == 'H') kind = 'N';
    // Remembered for letters that are no field as well, but not for quoted text or separators.
    // After "hh:mm" the last letter is N, so a further "mm" means the month again.
    lastLetter = kind;
    if (kind != 'Y' && kind != 'M' && kind != 'D' && kind != 'H' && kind != 'N' && kind != 'S' &&
        kind != 'Z') {
      literal(QString(c));
      ++i;
      continue;
    }
    // A run is the same character repeated: "Mm" is two one-letter tokens.
    qsizetype j = i + 1;
    while (j < n && format.at(j) == c) ++j;
    tokens.push_back(DateFormatToken{kind, int(j - i), QString()});
    i = j;
  }
  return tokens;
}

QString FormatDateTime(const QString& format, const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  QString out;
  for (const DateFormatToken& t : TokenizeDateFormat(format)) {
    switch (t.kind) {
      case 0:
        out += t.literal;
        break;
      case 'Y':
        out += t.count <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        break;
      case 'M':
        out += Padded(date.month(), t.count == 1 ? 1 : 2);
        break;
      case 'D':
        out += Padded(date.day(), t.count == 1 ? 1 : 2);
        break;
      case 'H':
        out += Padded(time.hour(), t.count == 1 ? 1 : 2);
        break;
      case 'N':
        out += Padded(time.minute(), t.count == 1 ? 1 : 2);
        break;
      case 'S':
        out += Padded(time.second(), t.count == 1 ? 1 : 2);
        break;
      case 'Z':
        out += Padded(time.msec(), t.count == 1 ? 1 : 3);
        break;
    }
  }
  return out;
}

QString FormatDateTime(const QString& format, const QDate& value) {
  return FormatDateTime(format, QDateTime(value, QTime(0, 0)));
}

QString FormatDateTime(const QString& format, double days) {
  return FormatDateTime(format, DaysToDateTime(days));
}

bool TryParseDateTime(const QString& text, const QString& format, QDateTime& value) {
  const std::vector<DateFormatToken> tokens = TokenizeDateFormat(format);
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text.at(begin))) ++begin;
  while (end > begin && IsBlank(text.at(end - 1))) --end;

  int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0, msec = 0;
  bool twoDigitYear = false;
  bool hasDate = false;
  qsizetype pos = begin;
  for (const DateFormatToken& t : tokens) {
    if (t.kind == 0) {
      for (QChar c : t.literal) {
        if (IsBlank(c)) {
          while (pos < end && IsBlank(text.at(pos))) ++pos;
        } else {
          if (pos >= end || text.at(pos) != c) return false;
          ++pos;
        }
      }
      continue;
    }
    int width = 2;
    if (t.kind == 'Y') width = t.count <= 2 ? 2 : 4;
    if (t.kind == 'Z') width = 3;
    int number = 0;
    int digits = 0;
    // The width limit is what splits stamps without separators: YYYYMMDD reads 20240305 as 2024,
    // 03 and 05. A one-letter token still takes two digits, and z takes three.
    while (digits < width && pos < end && text.at(pos).unicode() >= u'0' &&
           text.at(pos).unicode() <= u'9') {
      number = number * 10 + (text.at(pos).unicode() - u'0');
      ++digits;
      ++pos;
    }
    if (digits == 0) return false;
    switch (t.kind) {
      case 'Y':
        year = number;
        // Judged by the digits found, not by the token, so "24" read under yyyy gets a century
        // too.
        twoDigitYear = digits <= 2;
        hasDate = true;
        break;
      case 'M':
        month = number;
        hasDate = true;
        break;
      case 'D':
        day = number;
        hasDate = true;
        break;
      case 'H':
        hour = number;
        break;
      case 'N':
        minute = number;
        break;
      case 'S':
        second = number;
        break;
      case 'Z':
        msec = number;
        break;
    }
  }
  // Text left over after the last token fails the parse; trailing blanks were already cut off
  // through end.
  if (pos != end) return false;

  QDate date = DayZero();
  if (hasDate) {
    const int currentYear = QDate::currentDate().year();
    if (year < 0) {
      year = currentYear;
    } else if (twoDigitYear) {
      // Puts the year in the current century, then moves it into the range from 50 years back to
      // 49 years ahead. In 2024 that is 1974 to 2073: 73 stays 2073, while 74 becomes 2074 and
      // then 1974.
      year += currentYear / 100 * 100;
      if (year < currentYear - 50) year += 100;
      else if (year >= currentYear + 50) year -= 100;
    }
    if (year < 1) return false;
    // A missing month or day counts as 1, so "yyyy-mm" gives the first of the month. A 0 that was
    // read is kept and fails the validity check.
    date = QDate(year, month < 0 ? 1 : month, day < 0 ? 1 : day);
    if (!date.isValid()) return false;
  }
  const QTime time(hour, minute, second, msec);
  if (!time.isValid()) return false;
  // The caller's value is written only here, so a failed parse leaves it as it was.
  value = QDateTime(date, time);
  return true;
}

QDateTime ParseDateTime(const QString& text, const QString& format) {
  QDateTime value;
  if (!TryParseDateTime(text, format, value))
    throw ConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
  return value;
}

double DateToDays(const QDate& date) { return double(DayZero().daysTo(date)); }

double DateTimeToDays(const QDateTime& value) {
  const double day = DateToDays(value.date());
  const double fraction = double(value.time().msecsSinceStartOfDay()) / kMsecsPerDay;
  // Before day 0 the fraction is subtracted so that its size, not its sign, carries the time;
  // DaysToDateTime relies on this when it takes the absolute fraction.
  return day < 0 ? day - fraction : day + fraction;
}

QDate DaysToDate(double days) { return DaysToDateTime(days).date(); }

QDateTime DaysToDateTime(double days) {
  // 0001-01-01 to 9999-12-31; anything else is no date.
  if (!std::isfinite(days) || days <= -693594.0 || days >= 2958466.0) return QDateTime();
  double whole = 0;
  const double fraction = std::modf(days, &whole);
  qint64 day = qint64(whole);
  // Rounding instead of cutting absorbs binary error in the fraction. It can reach a full day:
  // 1.9999999999 gives 86400000 ms, which the next step turns into day 2 at midnight.
  qint64 ms = std::llround(std::fabs(fraction) * kMsecsPerDay);
  // A fraction that rounds to a whole day is the next midnight (also before day 0, where the
  // fraction counts forward from the start of the day as well).
  if (ms >= kMsecsPerDay) {
    ms -= kMsecsPerDay;
    ++day;
  }
  return QDateTime(DayZero().addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

int DaysInMonth(int year, int month) {
  const QDate first(year, month, 1);
  return first.isValid() ? first.daysInMonth() : 0;
}

QDate IncMonth(const QDate& date, int months) {
  if (!date.isValid()) return date;
  // Counts months from year 0, so carrying over a year end is plain division. 2024-01-31 plus one
  // month gives 24289, that is year 2024 and month 2, and the day is cut from 31 to 29.
  const int index = date.year() * 12 + (date.month() - 1) + months;
  // Integer division rounds toward zero; subtracting 11 first makes it round down for negative
  // indexes, which keeps the month within 1 to 12.
  const int year = index >= 0 ? index / 12 : (index - 11) / 12;
  const int month = index - year * 12 + 1;
  return QDate(year, month, std::min(date.day(), DaysInMonth(year, month)));
}

QDateTime IncMonth(const QDateTime& value, int months) {
  return QDateTime(IncMonth(value.date(), months), value.time());
}

// Going through IncMonth gives the same clamping: 2024-02-29 plus one year is 2025-02-28.
QDate IncYear(const QDate& date, int years) { return IncMonth(date, years * 12); }

QDateTime IncYear(const QDateTime& value, int years) {
  return QDateTime(IncYear(value.date(), years), value.time());
}

}  // namespace rtl
