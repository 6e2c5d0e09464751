#pragma once
// Process-wide folders and state of the program and of the open project. Folder texts end with "/"
// once normalised. Set at start-up from the configuration and while a project is opened; read by
// every routine that reaches the program's or the project's files.
#include <QString>

// Folder of the program's executable.
extern QString AppDir;
// AppDir + "config.ini".
extern QString ConfigFileName;
// Name of the project being opened or open (the project file's name without extension).
extern QString ProjectName;
// Default folder for project files.
extern QString ExtSavePathDef;
// Root of the cache slots, the working copies of opened project files.
extern QString ExtSaveCachePath;
// Annex and backup folders of the project.
extern QString ProjectAnnexDir;
extern QString ProjectBakDir;
// Kept in the configuration and written back to it; nothing else uses it.
extern int DirectType;
// Folder of the project file being opened.
extern QString ProjectFileDir;
// Cache slot of the project being opened; the database engine's journal shows up there.
extern QString ProjectCacheDir;
// Folder whose "Contact.db" is the connected project database.
extern QString ProjectWorkDir;
// Name and file folder of the project that is open now.
extern QString OpenProjectName;
extern QString OpenProjectFileDir;
// 1 after a project file was loaded; 1 for a created project that was never saved.
extern int ProjectOpened;
extern int IsNewProject;
// Telephone number of the support line, named in warnings that ask the user to call.
extern QString SupportTelephone;
// The open project's display title and key: the content and the GUIDB of its information item
// "工程名称", taken by the project information window whenever it loads its list; the report centre
// and the budget-program exchange read them.
extern QString ProjectTitle;
extern QString ProjectGUID;
