#pragma once
// What the SysData member of a written pricing project holds for one node: its system variables
// (none from this program) and its window variables, as many as the node's kind has.
#include <QString>
#include <QStringList>

class TZxgcState {
 public:
  explicit TZxgcState(int types);

  int Id = 0;
  int Types() const { return types_; }

  int GetSysVarCount() const { return int(sysVars_.size()); }
  int GetSysVarLow() const { return 0; }
  // Empty outside the list.
  QString GetSysVarByIndex(int index) const;
  int GetWinVarCount() const { return int(winVars_.size()); }
  int GetWinVarLow() const { return 0; }
  QString GetWinVarByIndex(int index) const;
  // Outside the list, nothing is stored.
  void SetWinVarByIndex(int index, const QString& text);

 private:
  int types_;
  QStringList sysVars_;
  QStringList winVars_;
};
