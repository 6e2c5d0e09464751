#pragma once
// The one way windows show modal things: message boxes, input boxes, file dialogs and modal windows.
// With no hook installed each routine runs the real dialog. A test installs a DialogHook and answers
// every request from a queue (or a handler); each request is recorded so the test can check what
// would have been shown. A request with nothing to answer it throws UnexpectedDialog, so a forgotten
// dialog never blocks a test. A loaded library routes its dialogs to the routines of its host program
// (Dialogs::Route), so that its windows belong to the host and the host's hook answers them.
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

class QDialog;
class QWidget;

namespace widgets {

// SaveFileOwnQuestion: a save dialog whose caller asks itself before it replaces a file.
enum class DialogKind { Modal, Message, InputText, OpenFile, OpenFiles, SaveFile, SaveFileOwnQuestion, Directory, Font };

struct DialogRequest {
  DialogKind kind = DialogKind::Modal;
  QString title;       // window title, or the caption of a file dialog
  QString text;        // message text, or the label of an input box
  QString value;       // input box: the text offered; file dialogs: the start folder or file;
                       // font dialog: the font offered (QFont::toString)
  QString filter;      // file dialogs: the name filter
  QString objectName;  // modal windows: the dialog's object name (its class name when it has none)
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

struct DialogAnswer {
  // Modal windows: the dialog's result (QDialog::Accepted runs accept(), Rejected runs reject()).
  // Message boxes: the button (QMessageBox::StandardButton, or the index of a custom button).
  // Input and file dialogs: nonzero when confirmed.
  int result = 0;
  // Input box: the text typed; file dialogs: the paths chosen; font dialog: the font chosen
  // (QFont::toString).
  QStringList texts;
  // Modal windows and message boxes: drives the real dialog, which is shown (not run modally)
  // first; the dialog is closed with the returned result unless the function closed it already.
  std::function<int(QDialog&)> drive;

  static DialogAnswer Result(int result) { return {result, {}, {}}; }
  static DialogAnswer Accept();
  static DialogAnswer Reject();
  static DialogAnswer Text(const QString& text) { return {1, {text}, {}}; }
  static DialogAnswer Files(const QStringList& paths) { return {1, paths, {}}; }
  static DialogAnswer Cancel() { return {0, {}, {}}; }
  static DialogAnswer Drive(std::function<int(QDialog&)> drive) { return {0, {}, std::move(drive)}; }
};

class UnexpectedDialog : public std::runtime_error {
 public:
  explicit UnexpectedDialog(const DialogRequest& request);
  DialogRequest request;
};

// Installs itself for its lifetime (hooks nest; the previous one comes back on destruction).
class DialogHook {
 public:
  DialogHook();
  ~DialogHook();
  DialogHook(const DialogHook&) = delete;
  DialogHook& operator=(const DialogHook&) = delete;

  // Answers in the order the requests will come.
  DialogHook& Push(DialogAnswer answer);
  // When set, asked for every request instead of the queue.
  std::function<DialogAnswer(const DialogRequest&)> handler;

  const std::vector<DialogRequest>& Requests() const { return requests_; }
  int PendingAnswers() const { return static_cast<int>(answers_.size()); }

  static DialogHook* Current();
  DialogAnswer Answer(const DialogRequest& request);

 private:
  std::deque<DialogAnswer> answers_;
  std::vector<DialogRequest> requests_;
  DialogHook* previous_;
};

// The dialog routines of another module of the process. Null entries leave a kind to this module.
struct DialogRoutes {
  int (*showModal)(QDialog& dialog) = nullptr;
  int (*execMessageBox)(QMessageBox& box) = nullptr;
  bool (*inputText)(QWidget* parent, const QString& title, const QString& label, QString& text) = nullptr;
  QStringList (*askFiles)(DialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) = nullptr;
  bool (*chooseFont)(QWidget* parent, QFont& font, const QString& title) = nullptr;
};

// Shrinks a window larger than the room its screen gives (the parent's screen for a window with a
// parent) to that room, keeping a title bar's height free, so that no part of it, its buttons
// least of all, lies off a small screen. A window that fits keeps its size.
void FitIntoScreen(QWidget& window);

class Dialogs {
 public:
  // This module's own routines, for a library that this module loads.
  static DialogRoutes OwnRoutes();
  // Sends this module's dialogs to routes (empty routes: its own again); returns the previous.
  static DialogRoutes Route(const DialogRoutes& routes);
  // Runs a modal window and returns its result; a window larger than its screen is fitted into it
  // first (FitIntoScreen).
  static int ShowModal(QDialog& dialog);
  // A message box with standard buttons; returns the button chosen (Escape or closing gives the
  // escape button Qt picks for the box).
  static QMessageBox::StandardButton ExecMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
  // A message box the caller built (own buttons); returns what QMessageBox::exec returns.
  static int ExecMessageBox(QMessageBox& box);
  // One line of text; false when cancelled (text is then unchanged).
  static bool InputText(QWidget* parent, const QString& title, const QString& label, QString& text);
  // Empty when cancelled.
  static QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                 const QString& filter = QString());
  static QStringList GetOpenFileNames(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                      const QString& filter = QString());
  // Unless askOverwrite is false, the dialog asks before an existing file is chosen.
  static QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir = QString(),
                                 const QString& filter = QString(), bool askOverwrite = true);
  static QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir = QString());
  // The file dialogs in one routine: the paths chosen, empty when cancelled.
  static QStringList AskFiles(DialogKind kind, QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter);
  // The system's font dialog; false when cancelled (font is then unchanged).
  static bool ChooseFont(QWidget* parent, QFont& font, const QString& title = QString());
};

}  // namespace widgets
