/*
 * Keeps two text lists for one node. The window list gets its length from the type code at
 * construction and keeps it, since writes only replace entries.
 */
#include "app/import/uZxgcState.h"

namespace {

// The writer's own lengths; the reader's model of the interface library differs by design.
int WinVarCount(int types) {
  switch (types) {
    case 0: return 57;
    case 1: return 28;
    case 2: return 50;
    default: return 0;
  }
}

QString At(const QStringList& list, int index) {
  return index >= 0 && index < list.size() ? list.at(index) : QString();
}

}  // namespace

TZxgcState::TZxgcState(int types) : types_(types) {
  // Type 1 gives 28 empty texts, so indexes 0 to 27 can be written; an unknown type gives none,
  // and every write is then dropped.
  for (int i = 0; i < WinVarCount(types); ++i) winVars_ << QString();
}

QString TZxgcState::GetSysVarByIndex(int index) const { return At(sysVars_, index); }

QString TZxgcState::GetWinVarByIndex(int index) const { return At(winVars_, index); }

void TZxgcState::SetWinVarByIndex(int index, const QString& text) {
  if (index < 0 || index >= winVars_.size() || winVars_.at(index) == text) return;
  winVars_[index] = text;
}
