#pragma once
// What a cell-properties dialog's choice does to the selected cells: the cell the dialog showed
// takes all of it, the other selected cells only what the user changed there.

#include "report/windows/CellForm.h"

class TReportCell;
class TReportControl;

// The control's operations on cells, each over the selected cells.
enum TCellGroup { kFont = 1, kColors = 2, kImage = 4, kAlign = 8, kMargin = 16, kValue = 32, kLines = 64 };
inline constexpr int kAllCellGroups = 127;

// Applies the groups of choice that the dialog offers, in the designer's order (font, colours,
// picture placement, alignment, margin, value, borders), to the selected cells: cell takes all of
// them, the others only what differs from opened (what the dialog opened with); then UpdateLines.
// A face or size not chosen and a text colour the palette lacks leave each cell its own.
void ApplyChoiceToSelection(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                            const TCellChoice& opened, int groups);

// With "修改适用于整个报表的相同单元格": for each selected cell, BatchCellProperty over the cells at
// its place in every page and in the template, with the settings ApplyChoiceToSelection would give
// that cell (the runtime form's groups: font, colours, alignment, borders).
void ApplyChoiceToSameCells(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                            const TCellChoice& opened);
