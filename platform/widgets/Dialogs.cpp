/*
 * Sends every dialog through one of three paths, tried in this order: a function set in gRoutes,
 * the current DialogHook, and the real Qt dialog. A hook receives a DialogRequest describing the
 * dialog and returns a DialogAnswer, which is turned into the result the caller would have got
 * from a user. The file functions all pass through AskFiles, and ExecMessage through
 * ExecMessageBox, so routes and hooks apply to them as well.
 */
#include "platform/widgets/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QScreen>

namespace widgets {
namespace {

// The innermost living hook, not owned; null when dialogs are really shown.
DialogHook* gHook = nullptr;
DialogRoutes gRoutes;

const char* KindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::Modal: return "modal window";
    case DialogKind::Message: return "message box";
    case DialogKind::InputText: return "input box";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::OpenFiles: return "open-files dialog";
    case DialogKind::SaveFile: return "save-file dialog";
    case DialogKind::SaveFileOwnQuestion: return "save-file dialog (caller asks to replace)";
    case DialogKind::Directory: return "folder dialog";
    case DialogKind::Font: return "font dialog";
  }
  return "dialog";
}

// Shows the dialog without a nested event loop, lets the answer drive it and closes it.
int Drive(QDialog& dialog, const DialogAnswer& answer) {
  // The dialog is visible while the answer works on it. If the answer already closed it, that
  // outcome stands; otherwise the value returned by drive closes it.
  dialog.show();
  const int result = answer.drive(dialog);
  if (dialog.isVisible()) dialog.done(result);
  return dialog.result();
}

// Going through accept() and reject() runs a dialog's own overrides of them. The result is read
// back from the dialog, since such an override may decide differently.
int Close(QDialog& dialog, int result) {
  if (result == QDialog::Accepted)
    dialog.accept();
  else if (result == QDialog::Rejected)
    dialog.reject();
  else
    dialog.done(result);
  return dialog.result();
}

QString First(const QStringList& list) { return list.isEmpty() ? QString() : list.first(); }

}  // namespace

// Only ever shrinks the window, each dimension for itself.
void FitIntoScreen(QWidget& window) {
  const QWidget* parent = window.parentWidget();
  QScreen* screen = parent ? parent->screen() : window.screen();
  if (!screen) return;
  // Before the first show the window manager's frame is not known: room for a title bar and borders.
  const QSize frame = window.isVisible() ? window.frameGeometry().size() - window.size() : QSize(16, 40);
  // An available area of 1024x768 less a 16x40 frame leaves 1008x728, so a 1200x700 window becomes
  // 1008x700. The window's minimum size wins over the screen.
  const QSize room = (screen->availableGeometry().size() - frame).expandedTo(window.minimumSize());
  if (window.width() <= room.width() && window.height() <= room.height()) return;
  window.resize(window.size().boundedTo(room));
}

DialogAnswer DialogAnswer::Accept() { return Result(QDialog::Accepted); }
DialogAnswer DialogAnswer::Reject() { return Result(QDialog::Rejected); }

// The message names the kind, title and text, with the object name in place of an empty text. The
// three-argument arg() replaces all places in one pass, so a "%2" inside a title stays as it is.
UnexpectedDialog::UnexpectedDialog(const DialogRequest& r)
    : std::runtime_error(QStringLiteral("unanswered %1: %2 %3")
                             .arg(QString::fromLatin1(KindName(r.kind)), r.title, r.text.isEmpty() ? r.objectName : r.text)
                             .toStdString()),
      request(r) {}

// Hooks nest: each remembers the one it covers and puts it back when destroyed. They must
// therefore be destroyed in the reverse order of their creation.
DialogHook::DialogHook() : previous_(gHook) { gHook = this; }

DialogHook::~DialogHook() { gHook = previous_; }

DialogHook* DialogHook::Current() { return gHook; }

// Answers are used up in the order pushed; returning the hook lets calls be chained.
DialogHook& DialogHook::Push(DialogAnswer answer) {
  answers_.push_back(std::move(answer));
  return *this;
}

// The request is recorded first, so it is kept even when no answer is found and the exception
// leaves through the caller. A handler takes precedence, and queued answers then stay in the
// queue.
DialogAnswer DialogHook::Answer(const DialogRequest& request) {
  requests_.push_back(request);
  if (handler) return handler(request);
  if (answers_.empty()) throw UnexpectedDialog(request);
  DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

// These functions look into gRoutes first, so a gRoutes holding this same table would make each of
// them call itself without end.
DialogRoutes Dialogs::OwnRoutes() {
  DialogRoutes routes;
  routes.showModal = &Dialogs::ShowModal;
  routes.execMessageBox = &Dialogs::ExecMessageBox;
  routes.inputText = &Dialogs::InputText;
  routes.askFiles = &Dialogs::AskFiles;
  routes.chooseFont = &Dialogs::ChooseFont;
  return routes;
}

// Replaces the whole table and returns the old one, so the caller can restore it later. An entry
// left empty falls through to the hook or the real dialog.
DialogRoutes Dialogs::Route(const DialogRoutes& routes) {
  const DialogRoutes previous = gRoutes;
  gRoutes = routes;
  return previous;
}

int Dialogs::ShowModal(QDialog& dialog) {
  if (gRoutes.showModal) return gRoutes.showModal(dialog);
  if (DialogHook* hook = DialogHook::Current()) {
    DialogRequest request;
    request.kind = DialogKind::Modal;
    request.title = dialog.windowTitle();
    // A dialog without an object name is identified by its class name.
    request.objectName = dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                       : dialog.objectName();
    const DialogAnswer answer = hook->Answer(request);
    // An answer with a drive function operates the dialog while shown; without one the dialog is
    // closed with the given result and never shown.
    return answer.drive ? Drive(dialog, answer) : Close(dialog, answer.result);
  }
  FitIntoScreen(dialog);
  return dialog.exec();
}

QMessageBox::StandardButton Dialogs::ExecMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, text, buttons, parent);
  // With NoButton the choice of the default button is left to QMessageBox.
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return static_cast<QMessageBox::StandardButton>(ExecMessageBox(box));
}

int Dialogs::ExecMessageBox(QMessageBox& box) {
  if (gRoutes.execMessageBox) return gRoutes.execMessageBox(box);
  if (DialogHook* hook = DialogHook::Current()) {
    DialogRequest request;
    request.kind = DialogKind::Message;
    request.title = box.windowTitle();
    request.text = box.text();
    request.objectName = box.objectName();
    request.icon = box.icon();
    request.buttons = box.standardButtons();
    if (box.defaultButton()) request.defaultButton = box.standardButton(box.defaultButton());
    const DialogAnswer answer = hook->Answer(request);
    // Without a drive function the box is not touched and the result goes back as it is, so it has
    // to be a button value such as QMessageBox::Yes, not QDialog::Accepted.
    return answer.drive ? Drive(box, answer) : answer.result;
  }
  return box.exec();
}

// On entry text is the proposed value; past the route it is written only when true is returned. A
// hook answer that accepts but brings no texts sets it to empty.
bool Dialogs::InputText(QWidget* parent, const QString& title, const QString& label, QString& text) {
  if (gRoutes.inputText) return gRoutes.inputText(parent, title, label, text);
  if (DialogHook* hook = DialogHook::Current()) {
    DialogRequest request;
    request.kind = DialogKind::InputText;
    request.title = title;
    request.text = label;
    request.value = text;
    const DialogAnswer answer = hook->Answer(request);
    if (!answer.result) return false;
    text = First(answer.texts);
    return true;
  }
  bool ok = false;
  const QString typed = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
  if (ok) text = typed;
  return ok;
}

// An empty list means cancelled. From a hook, a result of 0 gives that even if the answer carries
// texts.
QStringList Dialogs::AskFiles(DialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter) {
  if (gRoutes.askFiles) return gRoutes.askFiles(kind, parent, caption, dir, filter);
  if (DialogHook* hook = DialogHook::Current()) {
    DialogRequest request;
    request.kind = kind;
    request.title = caption;
    request.value = dir;
    request.filter = filter;
    const DialogAnswer answer = hook->Answer(request);
    return answer.result ? answer.texts : QStringList();
  }
  switch (kind) {
    case DialogKind::OpenFile: {
      const QString file = QFileDialog::getOpenFileName(parent, caption, dir, filter);
      return file.isEmpty() ? QStringList() : QStringList{file};
    }
    case DialogKind::OpenFiles: return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    case DialogKind::SaveFile:
    case DialogKind::SaveFileOwnQuestion: {
      // DontConfirmOverwrite turns off the dialog's own question about replacing a file, leaving
      // it to the caller.
      const QFileDialog::Options options =
          kind == DialogKind::SaveFileOwnQuestion ? QFileDialog::DontConfirmOverwrite : QFileDialog::Options();
      const QString file = QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
      return file.isEmpty() ? QStringList() : QStringList{file};
    }
    case DialogKind::Directory: {
      const QString folder = QFileDialog::getExistingDirectory(parent, caption, dir);
      return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    // Kinds that do not ask for files or folders count as cancelled.
    default: return {};
  }
}

// Cancelling comes back as an empty string, through First.
QString Dialogs::GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
  return First(AskFiles(DialogKind::OpenFile, parent, caption, dir, filter));
}

QStringList Dialogs::GetOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter) {
  return AskFiles(DialogKind::OpenFiles, parent, caption, dir, filter);
}

QString Dialogs::GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                 bool askOverwrite) {
  return First(AskFiles(askOverwrite ? DialogKind::SaveFile : DialogKind::SaveFileOwnQuestion, parent, caption, dir,
                        filter));
}

QString Dialogs::GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) {
  return First(AskFiles(DialogKind::Directory, parent, caption, dir, QString()));
}

// The font travels to and from a hook as QFont::toString text.
bool Dialogs::ChooseFont(QWidget* parent, QFont& font, const QString& title) {
  if (gRoutes.chooseFont) return gRoutes.chooseFont(parent, font, title);
  if (DialogHook* hook = DialogHook::Current()) {
    DialogRequest request;
    request.kind = DialogKind::Font;
    request.title = title;
    request.value = font.toString();
    const DialogAnswer answer = hook->Answer(request);
    if (!answer.result) return false;
    QFont chosen = font;
    // Parsed into a copy, so text that is no font leaves the caller's font unchanged and counts as
    // cancelled.
    if (!chosen.fromString(First(answer.texts))) return false;
    font = chosen;
    return true;
  }
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent, title);
  if (ok) font = chosen;
  return ok;
}

}  // namespace widgets
