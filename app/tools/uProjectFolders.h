#pragma once
// Process-wide folders of the open project, set while a project is opened and read by every
// routine that reaches its files.
#include <QString>

// Folder whose "Contact.db" is the connected project database.
extern QString ProjectWorkDir;
// Cache slot of the project being opened; the database engine's journal shows up there.
extern QString ProjectCacheDir;
// Telephone number of the support line, named in warnings that ask the user to call.
extern QString SupportTelephone;
