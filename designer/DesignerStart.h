#pragma once
// The designer's start: the process-wide hooks, the main window with its dialogs, the template of
// the command line.
#include <QString>
#include <QStringList>

// Qt's Chinese texts, the system's face names, the system's printers and the designer's own dialog
// routines, each installed once.
void InstallDesignerHooks();

// Every argument is a piece of one template path, joined with single spaces (a caller may pass a
// path with blanks unquoted); none gives no path.
QString JoinArguments(const QStringList& arguments);

// The whole program: start-up, the main window maximised, the event loop. The exit code.
int RunTablewright(const QString& folder, const QStringList& arguments);
