#pragma once
// Copies of template lines for a build: cells with their look, values and merges mirrored.
#include <QList>

class TReportControl;
class TReportLine;

namespace report {

// Appends copies of source to dest; byRowIndex finds merge partners by their line's FRowIndex,
// else by FIndex from the first source line. Texts and minimal heights only withText.
void CloneLines(TReportControl* control, const QList<TReportLine*>& source, QList<TReportLine*>& dest,
                bool byRowIndex, bool withText);

}  // namespace report
