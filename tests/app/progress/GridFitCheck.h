#pragma once
// The check that a grid's shown columns each show their caption whole and together fit the grid.
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <string>

namespace progress_test {

inline void ExpectColumnsFit(const widgets::GridView& grid, const std::string& where = {}) {
  const QFontMetrics metrics(grid.font());
  int used = grid.IndicatorWidth();
  for (int i = 0; i < grid.ColumnCount(); ++i) {
    const widgets::GridColumn* column = grid.Column(i);
    if (!column->Visible()) continue;
    used += column->Width();
    EXPECT_GT(column->Width(), metrics.horizontalAdvance(column->Caption())) << column->FieldName().toStdString() << where;
  }
  EXPECT_LE(used, grid.width()) << grid.objectName().toStdString() << where;
}

}  // namespace progress_test
