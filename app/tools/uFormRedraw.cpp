#include "app/tools/uFormRedraw.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

// Through the widget's property and slot, so this needs no widget library.
void LockFormRedraw(QObject* form) {
  if (form) form->setProperty("updatesEnabled", false);
}

void UnlockFormRedraw(QObject* form, QObject* window) {
  if (form) form->setProperty("updatesEnabled", true);
  QObject* target = window ? window : form;
  if (target && target->metaObject()->indexOfSlot("update()") >= 0)
    QMetaObject::invokeMethod(target, "update", Qt::DirectConnection);
}
