#pragma once
// Loading a validated project file into the program, with the progress window and the notice to
// the module windows; discarding a created project that was never saved.
#include "platform/sys/WindowMessages.h"

#include <QString>
#include <QStringList>

// The new/open-project dialog's window, told (message 1140) when an unsaved new project is
// discarded; 0 while there is none.
extern sys::WindowHandle NewProjectWindowHandle;
inline constexpr quint32 WM_PROJECTDISCARDED = 1140;

// The module folders an integrated project file carries below its database.
extern const QStringList IntegratedAnnexFolders;

// Tells every registered module window (WM_MSGINFO) that the project changed: MsgType kind, or
// 1125 for kind 0; with showProgress a progress window of its own follows the windows. An error is
// logged and ends the round. Always false.
bool SendMsgProject(bool showProgress, int kind);

// Loads ProjectFileDir + name + ".JSF" into ProjectCacheDir (claimed afresh) and opens it
// (LoadAPPDefInfoChipA) under the shared progress window of 7 steps; the windows are told. 0, or
// -1 when it could not be opened.
int LoadProjectFromFile(const QString& name);

// Unpacks an integrated project file into the cache folder of its name, which becomes
// ProjectCacheDir and ProjectWorkDir, opens it, writes the project file beside the archive and
// copies the module folders into the annex folder; the windows are told. Files of the archive that
// did not come out are shown before the project opens without them. 0 opened, 2 the database could
// not be opened, 255 any other error (logged).
int LoadIntegratedProjectFile(const QString& path);

// Only while IsNewProject is 1: deletes OpenProjectFileDir + name + ".JSF", its annex and backup
// folders and its working folder in the cache (never one another process holds), removes it from
// the recent list and tells the new/open dialog. What is left: 3 the file and the working folder, 2
// the working folder, 1 the file, 0 nothing.
int DiscardUnsavedNewProject(const QString& name);
