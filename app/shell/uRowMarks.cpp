/*
 * Records an edit at three levels: the row's IsDrf, the dataset's Tag and ProjectModified. Both
 * row routines go through MarkChangedDataSet first, so a dataset without an IsDrf field is still
 * marked.
 */
#include "app/shell/uRowMarks.h"

#include "app/shell/uBaseForm.h"
#include "app/tools/uFieldChanges.h"
#include "app/tools/uRowEdit.h"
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
  const int mark = int(f->AsInteger());
  if (EditedRowMark(mark) != mark) f->SetAsInteger(EditedRowMark(mark));
  // Tests the mark read before the write, as the field already holds 1 here.
  if (mark == -1 && rule.storeHeldRowWhole) MarkAllFieldsChanged(d);
}
