#include "app/tools/uGuid.h"

#include <QUuid>

void NewGUIDString(QString& key) {
  const QUuid uuid = QUuid::createUuid();
  if (uuid.isNull()) return;
  key = uuid.toString(QUuid::WithBraces).toUpper() + QStringLiteral("-C");
}

QString NewGUIDString() {
  QString key;
  NewGUIDString(key);
  return key;
}
