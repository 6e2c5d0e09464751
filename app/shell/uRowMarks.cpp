#include "app/shell/uRowMarks.h"

#include "app/shell/uBaseForm.h"
#include "app/tools/uFieldChanges.h"
#include "platform/db/DataSet.h"

namespace {

db::Field* IsDrfField(db::DataSet& d) { return d.FindField(QStringLiteral("IsDrf")); }

}  // namespace

void MarkChangedDataSet(db::DataSet& d) {
  // Tag 3 (rows moved) is kept: their positions still have to be written.
  d.SetTag(qMax(d.Tag(), 1));
  ProjectModified = 1;
}

void MarkNewRow(db::DataSet& d) {
  MarkChangedDataSet(d);
  if (db::Field* f = IsDrfField(d)) f->SetAsInteger(1);
}

void MarkEditedRow(db::DataSet& d, const TRowMarkRule& rule) {
  MarkChangedDataSet(d);
  db::Field* f = IsDrfField(d);
  if (!f) return;
  const qint64 mark = f->AsInteger();
  if (mark == 0) {
    f->SetAsInteger(2);
  } else if (mark == -1) {
    f->SetAsInteger(1);
    if (rule.storeHeldRowWhole) MarkAllFieldsChanged(d);
  }
}
