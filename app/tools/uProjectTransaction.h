#pragma once
// A piece of database work run inside the project transaction, with its outcome as a result
// instead of an exception, for routines that must say whether their writes went in.
#include <QString>
#include <functional>

// Runs the work inside the project transaction. True when it went in: the owner committed, or, for
// a participant, its part raised nothing (the owner's end decides for all). An error is logged
// under the routine's name, never shown, and the transaction is rolled back. Nothing runs, and the
// result is false, when the project database cannot be opened or the connection is held by a
// transaction this mechanism did not start (the begin has warned of it).
bool RunInProjectTransaction(const QString& routine, const std::function<void()>& work);
// The same, giving the text of the error for the caller to show (empty when it went in).
bool RunInProjectTransaction(const QString& routine, const std::function<void()>& work, QString& error);
