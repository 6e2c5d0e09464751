#pragma once
// Starting other programs (the updater, the designer, the online service, the budget program) and opening
// files, folders and addresses with the desktop's default program.
#include "platform/sys/Result.h"

#include <QString>
#include <QStringList>

namespace sys {

struct ProcessOptions {
  bool hidden = false;        // started without a window of its own; a started program is detached anyway
  bool idlePriority = false;  // runs at the lowest priority (nice 19)
  bool wait = false;          // wait for the program to end and report its exit code
  int waitTimeoutMs = -1;     // with `wait`: give up waiting after this long (-1: no limit)
  QString workingDirectory;   // empty: the caller's
};

struct ProcessOutcome {
  qint64 pid = 0;
  bool finished = false;  // waited for and ended within the time-out
  bool crashed = false;   // ended by a signal
  int exitCode = 0;       // exit status, or the signal number when crashed
};

// Starts `program` with `arguments` exactly as given: no shell sees them, so blanks, quotes and "$(...)"
// reach the program literally. A program without "/" is looked up on PATH. An error means that it could not
// be started. A program not waited for runs in its own session and outlives the caller.
Result<ProcessOutcome> StartProcess(const QString& program, const QStringList& arguments,
                                    const ProcessOptions& options = {});

// Opens a file, folder or address ("http://...", "mailto:...") with the desktop's default program through
// xdg-open. Local paths are passed as file addresses, so a name beginning with "-" is never read as an
// option. With a working folder, a relative path is taken inside it and the opener runs there. The result
// says whether the opener could be started.
Status OpenWithDefaultProgram(const QString& target, const QString& workingDirectory = {});

// The program that OpenWithDefaultProgram runs ("xdg-open"); tests put a stand-in here.
void SetDesktopOpener(const QString& program);
QString DesktopOpener();

}  // namespace sys
