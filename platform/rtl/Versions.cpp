#include "platform/rtl/Versions.h"

#include <QStringList>

namespace rtl {

qint64 VersionPartValue(const QString& part) {
  qint64 value = 0;
  for (QChar c : part.trimmed()) {
    if (c.unicode() < u'0' || c.unicode() > u'9') break;
    value = value * 10 + (c.unicode() - u'0');
    if (value > (qint64(1) << 40)) break;
  }
  return value;
}

int CompareVersionText(const QString& a, const QString& b) {
  const QStringList x = a.split(QLatin1Char('.'));
  const QStringList y = b.split(QLatin1Char('.'));
  for (int i = 0; i < qMax(x.size(), y.size()); ++i) {
    const qint64 u = i < x.size() ? VersionPartValue(x[i]) : 0;
    const qint64 v = i < y.size() ? VersionPartValue(y[i]) : 0;
    if (u != v) return u < v ? -1 : 1;
  }
  return 0;
}

}  // namespace rtl
