#pragma once
// Entries for the program's daily log from code that cannot reach the log writer by name: the
// shared libraries keep their symbols to themselves, so their copy of a writer would be a second
// writer with a file of its own. Entries travel through Qt's process-wide message handler
// instead, under the category "qv.dailylog"; the program that keeps the daily log routes them
// into its writer. Until one does, they reach Qt's default output (standard error).
#include <QString>

namespace sys {

// One entry for a caught failure, named by the routine. Never throws.
void DailyLog(const QString& routine, const QString& text);

// Sends the entries of DailyLog, from this program and from every library it loads, to
// `writer`; all other messages go on to the handler installed before. A null writer stops the
// routing. The writer must not throw. Only the program calls this, never a library that may
// be unloaded. Returns the writer routed to before.
using DailyLogWriter = void (*)(const QString& routine, const QString& text);
DailyLogWriter RouteDailyLog(DailyLogWriter writer);

}  // namespace sys
