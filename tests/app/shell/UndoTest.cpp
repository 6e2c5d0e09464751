#include "app/shell/uUndo.h"
#include "platform/db/MemTable.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Recording is off: the hooks around an edit keep nothing and Undo takes nothing back.
TEST(TUndo, TheHooksRecordNothingAndUndoChangesNothing) {
  QWidget window;
  db::MemTable sheet;
  sheet.AddFieldDef("SBL", db::FieldType::Float);
  sheet.CreateDataSet();
  sheet.Append();
  sheet.FieldByName("SBL").SetValue(1.5);
  sheet.Post();

  TUndo undo(&window);
  EXPECT_EQ(undo.Window(), &window);
  undo.Undo();  // right after creation
  EXPECT_EQ(sheet.FieldByName("SBL").AsFloat(), 1.5);

  for (double value : {2.0, 3.25}) {
    undo.BeginChange();
    sheet.Edit();
    sheet.FieldByName("SBL").SetValue(value);
    sheet.Post();
    undo.EndChange();
  }
  undo.BeginChange("SBL", 4.0);
  undo.EndChange("SBL", 4.0);
  EXPECT_EQ(sheet.FieldByName("SBL").AsFloat(), 3.25);  // the hooks touch no data
  undo.Undo();
  undo.Undo();
  EXPECT_EQ(sheet.FieldByName("SBL").AsFloat(), 3.25);
  EXPECT_EQ(undo.StepIndex(), 0);
}

}  // namespace
