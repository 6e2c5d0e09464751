#pragma once
// Copies of project databases. A database that is in use is copied under the engine's read lock, so
// the copy is its committed state: a byte copy taken while a transaction writes, or beside a hot
// journal, is no database one can rely on.
#include <QString>

// Writes the committed state of the database `source` to `target`: into a locked temporary file
// beside the target, flushed to the disk and renamed over it. Refused while the project connection
// has a transaction open on the source, and for a target that is read-only, a folder or in a
// missing folder. Throws std::runtime_error with the reason; the target is then as it was.
void WriteDatabaseSnapshot(const QString& source, const QString& target);

// Puts a closed database file (a project file, the template) into a working folder as its
// "Contact.db", replacing an earlier one and removing its journal, which would otherwise be
// played back into the new file. Never replaces the database the project connection has open.
// Throws std::runtime_error with the reason; a failed copy leaves no database behind.
void PlaceWorkingDatabase(const QString& source, const QString& folder);

// Folder + "Contact.db" and its rollback journal.
QString WorkingDatabasePath(const QString& folder);
QString WorkingJournalPath(const QString& folder);
