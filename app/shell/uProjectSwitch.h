#pragma once
// Switching from the project that is open to another one: the checks of a new project's name, the
// process-wide names taken over or put back, and closing the open project (asking whether to save
// it first). The new/open-project dialog drives them; the main window supplies its save.
#include <QString>
#include <functional>

// Set by the save-as command while the open project was saved under a new name; opening a project
// clears it, and while it is set an opening refused for a slot in use says nothing.
extern int SavedAsMark;
// The group of the project information window shown first (0 基本信息, 1 工程设置); a project
// created or opened here starts on 0.
extern int ProjectInfoGroupIndex;

// What the main window lends the dialog to close the project that is open.
struct TProjectClosing {
  // Writes the open project to its project file (SaveAllData, then SaveProject); true only when it
  // was written. A failure is shown by the save itself.
  std::function<bool()> SaveOpenProject;
  // Frees what the program keeps of the open project (FinalizationEvent). It runs after the
  // project's connection and working copy are gone and an unsaved new project was discarded, so
  // that removing them again finds nothing.
  std::function<void()> FinalizeOpenProject;
};
// Installed by the main window; returns what was installed before.
TProjectClosing SetProjectClosing(TProjectClosing closing);

// Why a new project may not have the name (trimmed): the text to show (kind 4), empty when the
// name is fine. Names holding "/ \ * : ? \" < > | ？ ：" or control characters, names starting with
// "-" (it would read as an option to the programs a path is given to) and blank names are refused.
QString ProjectNameError(const QString& name);

// Whether the project file folder + name + ".JSF" is the open one (doubled separators aside).
bool IsOpenProject(const QString& name, const QString& folder);

// Takes name and folder as the project that is open (OpenProjectName, OpenProjectFileDir), or
// puts the open project's names back into ProjectName and ProjectFileDir; both recompute the
// annex and backup folders.
void CommitProjectNames();
void RestoreProjectNames();
// ProjectName and ProjectFileDir with the annex and backup folders beside the project file.
void SetProjectNames(const QString& name, const QString& folder);

enum class TCloseResult {
  Closed,      // nothing was open, or the open project is closed now
  Cancelled,   // the user kept the open project
  SaveFailed,  // the project could not be saved and stays open
};
// Closes the open project before another one is opened: the module windows are told (1144); a
// modified project is asked about with the question (one "%1" for its name, kind 2): 是 saves it
// (through the installed save, under the progress window), 否 drops the changes, 取消 keeps it.
// Then the connection and working copy go, an unsaved new project is discarded, the main window
// frees the rest, and no project is open (OpenProjectName empty, ProjectOpened 0).
TCloseResult CloseOpenProject(const QString& question);
