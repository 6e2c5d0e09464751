#include "app/import/uExchangeFields.h"

#include <QStringList>

const char* const kLowestBudgetVersion = "2018.1.10.15";

QString EncodeLengthPrefixed(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("0");
  const QString length = QString::number(text.size());
  return QString::number(length.size()) + length + text;
}

QString TakeLengthPrefixed(QString& text) {
  if (text.isEmpty() || !text.at(0).isDigit() || text.at(0).unicode() > '9')
    throw ExchangeFieldError("length-prefixed field without its digit count");
  const int digits = text.at(0).unicode() - '0';
  if (digits == 0) {
    text.remove(0, 1);
    return QString();
  }
  bool ok = false;
  const QString lengthText = text.mid(1, digits);
  const qint64 length = lengthText.size() == digits ? lengthText.toLongLong(&ok) : -1;
  if (!ok || length < 0 || length > text.size() - 1 - digits)
    throw ExchangeFieldError("length-prefixed field shorter than its prefix says");
  const QString field = text.mid(1 + digits, length);
  text.remove(0, 1 + digits + length);
  return field;
}

int CompareVersionNumbers(const QString& a, const QString& b) {
  const QStringList left = a.trimmed().split(u'.');
  const QStringList right = b.trimmed().split(u'.');
  const auto part = [](const QStringList& parts, int i) -> qint64 {
    if (i >= parts.size()) return 0;
    bool ok = false;
    const qint64 value = parts.at(i).trimmed().toLongLong(&ok);
    return ok && value >= 0 ? value : -1;
  };
  for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
    const qint64 l = part(left, i);
    const qint64 r = part(right, i);
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

bool IsBudgetVersionAccepted(const QString& productVersion) {
  if (productVersion.trimmed().isEmpty()) return false;
  return CompareVersionNumbers(productVersion, QString::fromLatin1(kLowestBudgetVersion)) >= 0;
}
