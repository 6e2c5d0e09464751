/*
 * Starts the process by installing the hooks before any window exists, then giving the window its
 * start path before it is shown, because the first show event is what opens that template.
 */
#include "designer/DesignerStart.h"

#include <QApplication>
#include <QScreen>

#include "designer/MainForm.h"
#include "platform/paint/Printers.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Translation.h"

void InstallDesignerHooks() {
  widgets::InstallQtTranslation();
  widgets::InstallSystemFonts();
  paint::InstallPrinters(nullptr);
  // The designer shows its own dialogs; nothing routes them elsewhere.
  widgets::Dialogs::Route({});
}

QString JoinArguments(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

int RunTablewright(const QString& folder, const QStringList& arguments) {
  QApplication::setApplicationName(kDesignerTitle);
  InstallDesignerHooks();
  TMainFrm window(folder);
  window.StartPath = JoinArguments(arguments);
  // The result is not needed: without a listener the window still works, it just receives no
  // requests.
  window.ListenForRequests();
  // Maximised also where no window manager does it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
