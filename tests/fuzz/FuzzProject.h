#pragma once
// A project folder of the fuzz process for the targets that read through the project connection.
#include <QString>

namespace fuzz {

// The template database of new projects, as the build stages it.
QString TemplateDatabase();
// Makes <scratch>/<name> the open project's folder (made on first use, empty): messages are answered
// as closed without being shown, debug output is dropped, the log goes to the scratch folder.
// Returns the folder.
QString UseProjectFolder(const QString& name);
// Copies the template database into the open project's folder and connects to it, with no
// flushes to the disk.
void CreateProjectFromTemplate();
// UseProjectFolder, then the database of that folder connected: made from the template on first
// use, connected again when another target's project was open.
void OpenScratchProject(const QString& name);
// A program folder <scratch>/<name>/ holding the staged archive library, which the readers of
// packed files load from the program folder (AppDir). The library stays loaded for the whole
// process: one unloaded after each run takes its coverage counters with it, and the fuzzer then
// writes to memory that is gone. Returns the folder with its trailing "/".
QString ArchiveProgramFolder(const QString& name);
// Keeps the log of a long run small.
void TrimLog();

}  // namespace fuzz
