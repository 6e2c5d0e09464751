#pragma once
// Qt's own texts (standard buttons, file and print dialogs, context menus of edits) in Chinese, the
// language of every window of the system. Every program loads them once at start-up.
#include <QString>

class QObject;

namespace widgets {

// Loads Qt's Chinese catalogue into the running application; a second call finds it in and loads
// nothing. False, and Qt's texts stay as they are, when there is no application object or the
// catalogue is not installed.
bool InstallQtTranslation();

// The catalogue's object among the application's children while it is loaded (deleting it takes it
// out again); null otherwise.
QObject* QtTranslation();

}  // namespace widgets
