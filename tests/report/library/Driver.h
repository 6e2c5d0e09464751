#pragma once
// Answers everything the library's windows ask while a test runs them: each modal window by its
// object name (driven while it shows, then waited for until it closes), message boxes by their
// text (OK by default), file dialogs from a list; the texts shown are kept in order.
#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>

#include "platform/widgets/Dialogs.h"
#include "tests/report/BuiltReport.h"

namespace reporttest {

class Driver {
 public:
  widgets::DialogHook hook;
  // Steps run on a modal window of this object name once it shows; the window is then waited for
  // until it closes (a window without steps is only waited for).
  QMap<QString, std::function<void(QDialog&)>> windows;
  // The button that answers a message box of this text; OK (or Yes) otherwise.
  QMap<QString, int> buttons;
  // The paths that answer the file dialogs, in order; a dialog beyond them is cancelled.
  QStringList files;
  QStringList messages;
  QStringList modals;

  Driver() {
    hook.handler = [this](const widgets::DialogRequest& request) {
      using widgets::DialogAnswer;
      switch (request.kind) {
        case widgets::DialogKind::Modal: {
          modals << request.objectName;
          const auto steps = windows.value(request.objectName);
          return DialogAnswer::Drive([steps](QDialog& dialog) {
            if (steps) steps(dialog);
            report::test::WaitUntil([&] { return !dialog.isVisible(); });
            return dialog.result();
          });
        }
        case widgets::DialogKind::Message: {
          messages << request.text;
          if (buttons.contains(request.text)) return DialogAnswer::Result(buttons.value(request.text));
          return DialogAnswer::Result(request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        }
        case widgets::DialogKind::SaveFile:
        case widgets::DialogKind::OpenFile:
        case widgets::DialogKind::Directory:
          if (files.isEmpty()) return DialogAnswer::Cancel();
          return DialogAnswer::Files({files.takeFirst()});
        default: return DialogAnswer::Cancel();
      }
    };
  }
};

}  // namespace reporttest
