// The expanded state of the sheets' nodes: recorded as the grids expand and collapse them, written
// into the sheets' tables when a sheet is saved or loaded again.
#include "app/progress/uProgreSheets.h"

namespace progress {

void TProgreSheets::RecordItemExpansion(bool byUser, const QString& sid, int expanded, const QString& guidc,
                                        const QString& guidb) {
  ItemQueue.Record(byUser, LevelCommand, sid, expanded, guidc, guidb);
}

void TProgreSheets::RecordMeasureExpansion(bool byUser, const QString& sid, int expanded, const QString& guidc,
                                           const QString& guidb) {
  MeasureQueue.Record(byUser, LevelCommand, sid, expanded, guidc, guidb);
}

// The other items and the labour sheet know their rows by SID only.
void TProgreSheets::RecordOtherItemExpansion(bool byUser, const QString& sid, int expanded) {
  OtherQueue.Record(byUser, LevelCommand, sid, expanded);
}

void TProgreSheets::RecordLabourExpansion(bool byUser, const QString& sid, int expanded) {
  LabourQueue.Record(byUser, LevelCommand, sid, expanded);
}

bool TProgreSheets::SaveItemExpansion() { return ItemQueue.Save(ItemTable); }
bool TProgreSheets::SaveMeasureExpansion() { return MeasureQueue.Save(QStringLiteral("ProgreHTNCSXM")); }
bool TProgreSheets::SaveOtherItemExpansion() { return OtherQueue.Save(QStringLiteral("ProgreHTNQTXM")); }
bool TProgreSheets::SaveLabourExpansion() { return LabourQueue.Save(QStringLiteral("ProgreRGFTC")); }

}  // namespace progress
