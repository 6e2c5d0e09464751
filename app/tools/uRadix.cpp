#include "app/tools/uRadix.h"

#include "app/tools/uDefine.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Numbers.h"

namespace {

const QString kEightPlaces = QStringLiteral("0.########");

double ParseOrZero(const QString& text) { return rtl::StrToFloatDef(text, 0.0); }

double RoundByMask(const QString& mask, double value) {
  return ParseOrZero(RoundTextByMask(mask, value));
}

}  // namespace

QString RoundTextByMask(const QString& mask, double value) {
  // 15 significant digits first: 0.1 + 0.2 is 0.3, not 0.30000000000000004.
  const double reduced = ParseOrZero(rtl::FloatToStr(value));
  return rtl::FormatFloat(mask, reduced);
}

double RoundByFormat1(double value) { return RoundByMask(RadixFormat.GCLRadix, value); }
double RoundByFormat2(double value) { return RoundByMask(RadixFormat.PriceRadix, value); }
double RoundByFormat3(double value) { return RoundByMask(RadixFormat.TotalRadix, value); }
double RoundByFormat4(double value) { return RoundByMask(RadixFormat.RatioRadix, value); }
double RoundTo8Places(double value) { return RoundByMask(kEightPlaces, value); }

void RoundTextByFormat1(QString& text, double value) { text = RoundTextByMask(RadixFormat.GCLRadix, value); }
void RoundTextByFormat2(QString& text, double value) { text = RoundTextByMask(RadixFormat.PriceRadix, value); }
void RoundTextByFormat3(QString& text, double value) { text = RoundTextByMask(RadixFormat.TotalRadix, value); }
void RoundTextByFormat4(QString& text, double value) { text = RoundTextByMask(RadixFormat.RatioRadix, value); }
void RoundTextTo8Places(QString& text, double value) { text = RoundTextByMask(kEightPlaces, value); }

double StrRoundByFormat1(const QString& text) { return RoundByFormat1(ParseOrZero(text)); }
double StrRoundByFormat2(const QString& text) { return RoundByFormat2(ParseOrZero(text)); }
double StrRoundByFormat3(const QString& text) { return RoundByFormat3(ParseOrZero(text)); }
double StrRoundByFormat4(const QString& text) { return RoundByFormat4(ParseOrZero(text)); }
double StrRoundTo8Places(const QString& text) { return RoundTo8Places(ParseOrZero(text)); }

void StrRoundTextByFormat1(const QString& source, QString& text) { RoundTextByFormat1(text, ParseOrZero(source)); }
void StrRoundTextByFormat2(const QString& source, QString& text) { RoundTextByFormat2(text, ParseOrZero(source)); }
void StrRoundTextByFormat3(const QString& source, QString& text) { RoundTextByFormat3(text, ParseOrZero(source)); }
void StrRoundTextByFormat4(const QString& source, QString& text) { RoundTextByFormat4(text, ParseOrZero(source)); }
void StrRoundTextTo8Places(const QString& source, QString& text) { RoundTextTo8Places(text, ParseOrZero(source)); }

void BuildDecimalFormat(int decimals, QString& mask) {
  mask = decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('#')) : QStringLiteral("0");
}

void ExpandExponentNumber(const QString& text, int decimals, QString& result) {
  double value = 0;
  if (!text.contains(QLatin1Char('E'), Qt::CaseInsensitive) || !rtl::TryStrToFloat(text, value)) {
    result = text;
    return;
  }
  QString mask;
  BuildDecimalFormat(decimals + 1, mask);
  result = rtl::FormatFloat(mask, value);
}

bool IsNonZeroText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed == QLatin1String("0")) return false;
  return ParseOrZero(trimmed) != 0.0;
}

void FormatRateText(QString& text, int kind) {
  if (kind >= 1 && kind <= 3) return;
  if (kind == 4) {
    if (IsNonZeroText(text))
      text += QLatin1Char('%');
    else
      text.clear();
    return;
  }
  if (!IsNonZeroText(text)) text.clear();
}

namespace {

void FilterBy(db::DataSet& dataset, const QString& extraFilter, const QString& field,
              const QString& value) {
  const QString condition = QStringLiteral(" %1 = %2").arg(field, rtl::QuotedStr(value));
  dataset.SetFilter(extraFilter.isEmpty() ? condition : extraFilter + QStringLiteral(" And") + condition);
  dataset.SetFiltered(true);
}

}  // namespace

double RollUpTotalToParents(db::DataSet& dataset, const QString& fieldName,
                            const QString& parentGUID, const QString& extraFilter) {
  FilterBy(dataset, extraFilter, QStringLiteral("GUIDB"), parentGUID);
  double sum = 0;
  for (dataset.First(); !dataset.Eof(); dataset.Next())
    sum = RoundByFormat3(sum + dataset.FieldByName(fieldName).AsFloat());

  FilterBy(dataset, extraFilter, QStringLiteral("GUIDA"), parentGUID);
  if (dataset.RecordCount() == 1) {
    dataset.First();
    dataset.Edit();
    dataset.FieldByName(fieldName).SetAsFloat(RoundByFormat3(sum));
    dataset.Post();
    const QString grandParent = dataset.FieldByName(QStringLiteral("GUIDB")).AsString();
    FilterBy(dataset, extraFilter, QStringLiteral("GUIDB"), grandParent);
    if (dataset.RecordCount() > 0) RollUpTotalToParents(dataset, fieldName, grandParent, extraFilter);
  }
  return sum;
}
