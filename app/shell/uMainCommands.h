#pragma once
// The project commands of the main window that need no widget of it: saving the project's data and
// file, save as, the integrated file, the user manual and the outside tools. The main window, the
// file popup and the new/open dialog call them.
#include <QString>

class QWidget;

// Writes every pending change of the project into its working database in one project transaction:
// the contract digest, the pending data of the active tab's module windows and the fee-formula
// variables. True only when the transaction committed; then ProjectModified and IsNewProject are 0.
// Anything else (an error, a participant that reported one, a failed commit) rolls back, shows
// "当前工程保存失败！" (kind 3), logs and leaves ProjectModified as it was. Then, unless a
// transaction is left blocked, the working copy is copied beside itself and backed up. Steps the
// shared progress window, which the caller opens and closes.
bool SaveAllData();

// The save command: with a project shown whose working database exists, SaveAllData and then the
// project file, under the progress window (10 steps). True when the project file now holds every
// change; ProjectModified is 0 exactly then. False without a project (nothing done) or when the
// data or the file could not be saved (the reason was shown).
bool SaveCurrentProject(bool projectShown);

// Save as: the project under a name and folder the user chooses ("澄衡计价文件(*.JSF)"), with its
// annexes copied, then saved there, entered in the recent list, and from then on the open project.
// False when cancelled or refused (shown).
bool SaveProjectAs(QWidget* parent);

// The integrated file (".JSFX"): the database and the annex folders packed into one archive the user
// names. The project is saved first; a failed save or an archive that was not written is shown and
// gives false.
bool SaveIntegratedFile(QWidget* parent);

// The user manual, shipped readable as AppDir + "Data/澄衡一号使用手册.pdf" and opened with the
// desktop's program; "找不到【澄衡一号使用手册】！" (kind 3) without it.
QString UserManualPath();
bool OpenUserManual();

// Outside programs of the program folder, each started by the absolute path that was tested: the
// online consultation tool (nothing without it) and the report designer. False when missing or
// not started (logged).
bool StartOnlineConsultation();
bool StartReportDesigner();
