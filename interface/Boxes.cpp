/*
 * Sends a message to the first of three places that is available: the installed hook, a modal Qt
 * box over the owner window, or standard error. ErrorBox and InformationBox only add caption and
 * icon and go through MessageBox. Hook, owner and last text belong to the whole process and stay
 * until set again.
 */
#include "interface/Boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>

namespace qvjsjk {

namespace {

BoxHook& Hook() {
  static BoxHook hook;
  return hook;
}

intptr_t& Owner() {
  static intptr_t owner = 0;
  return owner;
}

QString& LastText() {
  static QString text;
  return text;
}

// False without an application object, and also for a plain QCoreApplication or QGuiApplication,
// where no widget may be created.
bool WidgetsAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

BoxHook SetBoxHook(BoxHook hook) {
  BoxHook before = std::move(Hook());
  Hook() = std::move(hook);
  return before;
}

void SetBoxOwner(intptr_t window) { Owner() = window; }
intptr_t BoxOwner() { return Owner(); }

void ErrorBox(const QString& text) { MessageBox(text, QStringLiteral("出错提示"), BoxIcon::Error); }

void InformationBox(const QString& text) { MessageBox(text, QStringLiteral("提示"), BoxIcon::Information); }

void MessageBox(const QString& text, const QString& caption, BoxIcon icon) {
  if (Hook()) {
    Hook()(text, caption, icon);
    return;
  }
  // The window is kept as a number and looked up for each box; find returns null for an id that is
  // no widget of this process, and the text then goes to standard error.
  QWidget* owner = Owner() && WidgetsAvailable() ? QWidget::find(WId(Owner())) : nullptr;
  if (owner) {
    const QMessageBox::Icon shown = icon == BoxIcon::Error         ? QMessageBox::Critical
                                    : icon == BoxIcon::Information ? QMessageBox::Information
                                                                   : QMessageBox::NoIcon;
    QMessageBox box(shown, caption, text, QMessageBox::Ok, owner);
    // Blocks until the user closes the box.
    box.exec();
    return;
  }
  // Hooked texts and real boxes return earlier, so neither changes the last text.
  LastText() = text;
  std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
  std::fflush(stderr);
}

QString LastBoxText() { return LastText(); }

}  // namespace qvjsjk
