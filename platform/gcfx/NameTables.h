#pragma once
// Name tables of pricing projects: the fixed column names of the plain grids and the member names
// of the project settings of each node level.
#include <QString>
#include <QStringList>

namespace gcfx {

// True and the trimmed field name when the grid kind's table names the column.
bool GridColumnFieldName(int gridKind, int column, QString& name);

// The setting names of a node level (0 project: 57, 1 single item: 28, 2 unit project: 50); the
// position of a name is its member index.
const QStringList& SysDataMemberNames(int level);
// The index of the name in the level's table, -1 when absent; 0 for any other level.
int SysDataMemberIndex(int level, const QString& name);
// The first index up to highest whose text equals the text (case-sensitive), -1 when none.
int IndexOfText(const QStringList& texts, int highest, const QString& text);

}  // namespace gcfx
