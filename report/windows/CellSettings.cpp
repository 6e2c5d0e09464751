#include "report/windows/CellSettings.h"

#include <functional>

#include "report/engine/ReportCell.h"
#include "report/engine/ReportControl.h"
#include "report/windows/DialogUnits.h"

namespace {

// What a choice sets on one cell, in the control's own terms.
struct TCellSettings {
  paint::LOGFONTW font;
  double points = 0;
  unsigned textColor = 0;
  unsigned backColor = 0;
  int image[3] = {};  // horizontal, vertical, display mode
  int horzAlign = 0;
  int vertAlign = 0;
  int leftMargin = 0;
  QString value;
  bool lines[4] = {};
  double widths[4] = {};
};

// A cell's own settings: what the control keeps on the owner of a merged cell from the owner.
TCellSettings SettingsOf(const TReportCell& cell) {
  const TReportCell& owner = cell.FOwnerCell ? *cell.FOwnerCell : cell;
  TCellSettings s;
  s.font = owner.FLogFont;
  s.points = owner.FFontSize;
  s.textColor = cell.FTextColor;
  s.backColor = cell.FBackGroundColor;
  s.image[0] = owner.FBackImage.FHAlign;
  s.image[1] = owner.FBackImage.FVAlign;
  s.image[2] = owner.FBackImage.FDisplayMode;
  s.horzAlign = cell.FHorzAlign;
  s.vertAlign = cell.FVertAlign;
  s.leftMargin = owner.FLeftMargin;
  s.value = cell.FCellValue;
  const bool lines[4] = {owner.FLeftLine, owner.FTopLine, owner.FRightLine, owner.FBottomLine};
  const double widths[4] = {owner.FLeftLineWidthEx, owner.FTopLineWidthEx, owner.FRightLineWidthEx,
                            owner.FBottomLineWidthEx};
  for (int i = 0; i < 4; ++i) {
    s.lines[i] = lines[i];
    s.widths[i] = widths[i];
  }
  return s;
}

// The groups in which choice differs from what the dialog opened with.
int ChangedGroups(const TCellChoice& choice, const TCellChoice& opened) {
  int groups = 0;
  if (choice.faceName != opened.faceName || choice.sizeText != opened.sizeText || choice.styleIndex != opened.styleIndex)
    groups |= kFont;
  if (choice.textColorIndex != opened.textColorIndex || choice.backColorIndex != opened.backColorIndex) groups |= kColors;
  if (choice.imageHAlign != opened.imageHAlign || choice.imageVAlign != opened.imageVAlign ||
      choice.imageDisplayMode != opened.imageDisplayMode)
    groups |= kImage;
  if (choice.horzAlign != opened.horzAlign || choice.vertAlign != opened.vertAlign) groups |= kAlign;
  if (choice.leftMargin != opened.leftMargin) groups |= kMargin;
  if (choice.expression != opened.expression) groups |= kValue;
  for (int i = 0; i < 4; ++i)
    if (choice.lines[i] != opened.lines[i] || choice.widths[i] != opened.widths[i]) groups |= kLines;
  return groups;
}

// The cell's settings with what the choice sets in place of its own: all of it, or only what
// changed since the dialog opened.
TCellSettings ChosenSettings(const TReportCell& cell, const TCellChoice& choice, const TCellChoice* opened,
                             double points, int height) {
  TCellSettings s = SettingsOf(cell);
  const auto take = [&](auto TCellChoice::*member) { return !opened || choice.*member != opened->*member; };
  if (!opened) s.font = cell.FLogFont;
  if (!choice.faceName.isEmpty() && take(&TCellChoice::faceName)) paint::SetFaceName(s.font, choice.faceName);
  if (!choice.sizeText.isEmpty() && take(&TCellChoice::sizeText)) {
    s.font.lfHeight = height;
    s.points = points;
  }
  if (take(&TCellChoice::styleIndex)) {
    s.font.lfWeight = report::FontStyleWeight(choice.styleIndex);
    s.font.lfItalic = report::FontStyleItalic(choice.styleIndex) ? 1 : 0;
  }
  // A text colour the palette lacks is chosen by no one: each cell keeps its own.
  if (choice.textColorIndex >= 0 && take(&TCellChoice::textColorIndex))
    s.textColor = report::IntToColor(choice.textColorIndex);
  if (take(&TCellChoice::backColorIndex)) s.backColor = report::IntToColor(choice.backColorIndex);
  if (take(&TCellChoice::imageHAlign)) s.image[0] = choice.imageHAlign;
  if (take(&TCellChoice::imageVAlign)) s.image[1] = choice.imageVAlign;
  if (take(&TCellChoice::imageDisplayMode)) s.image[2] = choice.imageDisplayMode;
  if (take(&TCellChoice::horzAlign)) s.horzAlign = choice.horzAlign;
  if (take(&TCellChoice::vertAlign)) s.vertAlign = choice.vertAlign;
  if (take(&TCellChoice::leftMargin)) s.leftMargin = choice.leftMargin;
  if (take(&TCellChoice::expression)) s.value = choice.expression;
  for (int i = 0; i < 4; ++i) {
    if (!opened || choice.lines[i] != opened->lines[i]) s.lines[i] = choice.lines[i];
    if (!opened || choice.widths[i] != opened->widths[i]) s.widths[i] = choice.widths[i];
  }
  return s;
}

// The designer's order: font, colours, picture placement, alignment, margin, value, borders.
void ApplySettings(TReportControl& control, const TCellSettings& s, int groups) {
  if (groups & kFont) control.SetCellFont(s.font, s.points);
  if (groups & kColors) control.SetCellColor(s.textColor, s.backColor);
  if (groups & kImage) control.SetCellImage(s.image[0], s.image[1], s.image[2]);
  if (groups & kAlign) control.SetCellAlign(s.horzAlign, s.vertAlign);
  if (groups & kMargin) control.SetCellLeftMargin(s.leftMargin);
  if (groups & kValue) control.SetCellValue(s.value);
  if (groups & kLines)
    control.SetCellLines(s.lines[0], s.lines[1], s.lines[2], s.lines[3], s.widths[0], s.widths[1], s.widths[2],
                         s.widths[3]);
}

// The control's operations act on the selected cells: apply gets them one at a time, each with
// its settings (the current cell's from the whole choice, the others' from what the user changed)
// and the groups to set; the selection is given back afterwards.
void ApplyPerSelectedCell(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                          const TCellChoice& opened, int groups,
                          const std::function<void(TReportCell& target, const TCellSettings&, int groups)>& apply) {
  // No size chosen (one the list lacks) keeps each cell's own.
  const double points = choice.sizeText.isEmpty() ? 0 : report::FontSizeToPoint(choice.sizeText);
  const int height = choice.sizeText.isEmpty() ? 0 : report::FontSizeToHeight(choice.sizeText);
  int changed = ChangedGroups(choice, opened) & groups;
  // A new font gives a cell the margin of its font: the others get their own back.
  if (changed & kFont) changed |= groups & kMargin;
  ForEachSelectedCell(control, [&](TReportCell& target) {
    const bool current = &target == &cell;
    if (!current && !changed) return;
    apply(target, ChosenSettings(target, choice, current ? nullptr : &opened, points, height), current ? groups : changed);
  });
}

}  // namespace

void ApplyChoiceToSelection(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                            const TCellChoice& opened, int groups) {
  ApplyPerSelectedCell(control, cell, choice, opened, groups,
                      [&](TReportCell&, const TCellSettings& settings, int set) { ApplySettings(control, settings, set); });
  control.UpdateLines();
}

void ApplyChoiceToSameCells(TReportControl& control, const TReportCell& cell, const TCellChoice& choice,
                            const TCellChoice& opened) {
  struct Place {
    int style, row, left;
    TCellSettings settings;
  };
  QList<Place> places;
  ApplyPerSelectedCell(control, cell, choice, opened, kFont | kColors | kAlign | kLines,
                      [&](TReportCell& target, const TCellSettings& settings, int) {
                        if (target.FOwnerLine)
                          places.append({target.FOwnerLine->FLineStyle, target.FOwnerLine->FRowIndex,
                                         target.FCellLeft, settings});
                      });
  // Each call lays the pages out again, which may free built cells: a place's cell is found anew.
  const QList<TReportCell*> selected = control.FSelectCells;
  for (const Place& place : places) {
    TReportCell* at = nullptr;
    for (TReportLine* line : control.FLineList) {
      if (line->FLineStyle != place.style || line->FRowIndex != place.row) continue;
      for (TReportCell* c : line->FCells)
        if (c->FCellLeft == place.left) at = c;
      if (at) break;
    }
    if (!at) continue;
    const TCellSettings& s = place.settings;
    control.FSelectCells = {at};
    control.BatchCellProperty(s.font, s.textColor, s.backColor, s.lines[0], s.lines[1], s.lines[2], s.lines[3],
                              s.widths[0], s.widths[1], s.widths[2], s.widths[3], s.points, s.horzAlign, s.vertAlign);
  }
  control.FSelectCells = selected;
  control.DropFreedSelection();
}
