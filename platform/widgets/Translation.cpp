/*
 * Keeps Qt's translator as a named direct child of the application object, so the lookup by name
 * is the only record that it is installed.
 */
#include "platform/widgets/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace widgets {
namespace {

const QString kObjectName = QStringLiteral("QtChineseTranslation");

}  // namespace

QObject* QtTranslation() {
  QCoreApplication* app = QCoreApplication::instance();
  return app ? app->findChild<QTranslator*>(kObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

bool InstallQtTranslation() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (QtTranslation()) return true;
  auto* translator = new QTranslator(app);
  translator->setObjectName(kObjectName);
  // "qtbase" holds the texts of the widgets and dialogs the system uses (print support included).
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Already a child under that name, a translator left here would make the next call report
    // success without any texts loaded.
    delete translator;
    return false;
  }
  return true;
}

}  // namespace widgets
