/*
 * Carries the collected values of a new template into a report control: page and margins, default
 * font, template-wide fields, data sources, and the empty table last.
 */
#include "designer/NewTableSetup.h"

#include "platform/paint/Screen.h"
#include "report/engine/ReportControl.h"
#include "report/engine/Units.h"
#include "report/windows/DialogUnits.h"

void ApplyNewTable(TReportControl& control, const TNewTableValues& v, const paint::LOGFONTW& windowFont) {
  control.FDefaultCellLeftMargin = v.cellLeftMargin;
  // Height goes before width here, the reverse of the order in TNewTableValues.
  control.SetPageSize(v.paperHeight, v.paperWidth, v.landscape);
  control.SetMargin(v.margins[0], v.margins[1], v.margins[2], v.margins[3]);
  // A copy, so windowFont stays as it is; the fields not set below keep its values.
  paint::LOGFONTW font = windowFont;
  paint::SetFaceName(font, v.faceName);
  font.lfHeight = report::PointsToHeight(v.fontSize, paint::ScreenPixelsPerInch());
  font.lfWeight = report::FontStyleWeight(v.styleIndex);
  font.lfItalic = report::FontStyleItalic(v.styleIndex) ? 1 : 0;
  font.lfUnderline = 0;
  font.lfStrikeOut = 0;
  control.SetDefaultFont(font);
  // The size the default font is made of, as the page setup shows it.
  control.FDefaultFontSize = v.fontSize;
  control.FLastPageAllowEmptyLine = true;
  control.FReportStyle = v.reportStyle;
  control.FProgramIndex = v.programIndex;
  control.FEmptyViewValue = v.emptyViewValue;
  control.FLastViewTotalLine = true;
  // An empty name leaves the control's data source untouched.
  if (!v.dataSource.isEmpty()) control.SetDataSource(v.dataSource);
  control.FOtherDataSource = v.otherDataSource;
  const int* c = v.counts;
  // Pairs of rows and columns: by default c[6] and c[7] give a page foot of 1 row and 3 columns.
  control.NewTable(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
}
