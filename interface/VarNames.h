#pragma once
// The names of a state's variables: the 140 system variables (element i + 1 holds entry i) and
// the window variables of each node kind, as this library's project model keeps them.
#include <QStringList>

namespace qvjsjk {

constexpr int kSysVarCount = 141;  // element 0 has no name

const QStringList& SysVarNames();
// 55, 28 and 49 entries for kinds 0, 1 and 2; empty for any other kind.
const QStringList& WinVarNames(int kind);
// 1 to 140 for a name of the system table, -1 otherwise.
int SysVarIndex(const QString& name);

}  // namespace qvjsjk
