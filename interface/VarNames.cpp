/*
 * Builds each name list once, on first use, from the gcfx tables and then hands out references to
 * the shared copies. The system table counts from 1 while the list counts from 0, so SysVarIndex
 * adds the one back.
 */
#include "interface/VarNames.h"

#include "platform/gcfx/CodeTables.h"
#include "platform/gcfx/NameTables.h"

namespace qvjsjk {

const QStringList& SysVarNames() {
  static const QStringList names = [] {
    QStringList list;
    for (int i = 1; i <= gcfx::kFeeNameCount; ++i) list << gcfx::FeeName(i);
    return list;
  }();
  return names;
}

const QStringList& WinVarNames(int kind) {
  // The model keeps the first members of the format's state lists of each node kind.
  static const QStringList project = gcfx::SysDataMemberNames(0).mid(0, 55);
  static const QStringList singleItem = gcfx::SysDataMemberNames(1).mid(0, 28);
  static const QStringList unit = gcfx::SysDataMemberNames(2).mid(0, 49);
  static const QStringList none;
  switch (kind) {
    case 0: return project;
    case 1: return singleItem;
    case 2: return unit;
    default: return none;
  }
}

int SysVarIndex(const QString& name) {
  const int at = SysVarNames().indexOf(name);
  // The first entry gives 1 and a miss -1, never 0.
  return at < 0 ? -1 : at + 1;
}

}  // namespace qvjsjk
