#pragma once
// A dataset's fields named as a grid shows them: each visible column's caption becomes its field's
// display label, so that what lists the fields (the spreadsheet imports match sheet headings
// against these labels) speaks the grid's words. Fields without a visible column keep theirs.
namespace db {
class DataSet;
}

namespace widgets {

class ColumnView;

void LabelFieldsByColumns(const ColumnView& view, db::DataSet& data);

}  // namespace widgets
