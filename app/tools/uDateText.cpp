#include "app/tools/uDateText.h"

#include <QDateTime>
#include <QRegularExpression>

#include "app/tools/uDefine.h"
#include "platform/rtl/Dates.h"
#include "platform/rtl/Numbers.h"

namespace {

QString ProgramDateText(const QDate& date) {
  return rtl::FormatDateTime(SysInfo.Formate.ShortDateFormat, date);
}

QDate AddUnits(const QDate& date, int unit, int n) {
  switch (unit) {
    case duYear: return rtl::IncMonth(date, 12 * n);
    case duMonth: return rtl::IncMonth(date, n);
    case duWeek: return date.addDays(7 * qint64(n));
    case duDay: return date.addDays(n);
    default: return date;
  }
}

}  // namespace

QString NowText() { return rtl::FormatDateTime(rtl::kStampTextFormat, QDateTime::currentDateTime()); }

QString NowStamp() { return rtl::FormatDateTime(rtl::kStampFormat, QDateTime::currentDateTime()); }

void StampUpdateA(TSelfData& context) { context.UpdateA = NowStamp(); }

void FormatDatePlusMonth(QString& text, const QDate& date) {
  text = ProgramDateText(rtl::IncMonth(date, 1));
}

QDate AddToDateText(const QString& text, int unit, int n) {
  static const QRegularExpression kSeparators(QStringLiteral("[-年月日./]"));
  QStringList parts = QString(text).split(kSeparators, Qt::SkipEmptyParts);
  const auto badFormat = [&text] {
    return rtl::ConvertError(QStringLiteral("错误的日期格式 【") + text + QStringLiteral("】"));
  };
  if (parts.size() == 1) parts << QStringLiteral("12");
  if (parts.size() == 2) {
    bool yearOk = false, monthOk = false;
    const int year = parts[0].trimmed().toInt(&yearOk);
    const int month = parts[1].trimmed().toInt(&monthOk);
    if (!yearOk || !monthOk || month < 1 || month > 12) throw badFormat();
    parts << QString::number(rtl::DaysInMonth(year, month));
  }
  if (parts.size() != 3) throw badFormat();
  QDateTime value;
  if (!rtl::TryParseDateTime(parts.join(QLatin1Char('/')), QStringLiteral("yyyy/mm/dd"), value))
    throw badFormat();
  return AddUnits(value.date(), unit, n);
}

void ShiftDateText(const QString& source, int unit, int n, QString& text) {
  text.clear();
  if (source.trimmed().isEmpty()) return;
  try {
    text = ProgramDateText(AddToDateText(source, unit, n));
  } catch (const std::exception&) {
    text.clear();
  }
}

void ShiftDateToText(int unit, int n, QString& text, const QDate& date) {
  text = ProgramDateText(AddUnits(date, unit, n));
}
