#pragma once
// The main program's two calls of the pricing-file interface library QvjsJK.so: loaded from the
// program folder for one call and unloaded on every path, with the progress window shown while
// it works. Every failure is told to the user here; callers only test the result.
#include <QString>
#include <QStringList>

#include <cstdint>

// Converts a pricing-project file into the cost-data package at cjzFile.
bool ImportBudgetProject(const QString& gcfxFile, const QString& cjzFile);
// The cost totals of a pricing-project file: element 0 the current version's, element 1 (only for
// a project with more than one live audit version) the submitted version's.
bool ReadBudgetCostSummary(const QString& gcfxFile, QStringList& summary);

// The file that holds the SQLite functions this program runs with.
QString RunningSqliteLibrary();
