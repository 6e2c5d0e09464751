#pragma once
// The sums of measurement and the project-wide input mode. Stage rows (MeterageB Level 0) hold an
// item's quantity in a stage, detail lines (Level 1) the calculation of it; an item's SumGCL is the
// total of its stage rows. In detail-sum mode (0) a stage row is the sum of its live lines; in manual
// mode (1) it is typed in. All run on the project connection inside the caller's transaction unless
// said otherwise; errors propagate.
#include <QString>

namespace measure {

enum TInputMode : int { kDetailSum = 0, kManual = 1 };

// The stored mode; a project without the KeyValue row gets it, with the manual mode.
int ReadInputMode();
void WriteInputMode(int mode);

// Re-sums the measured quantities: scope 0 the whole project, 1 one node (key = HTGUID), 2 one item
// (key = its GUIDA). The stage rows are summed from their lines only in detail-sum mode. Marks the
// project modified.
void TJGCL(int scope, const QString& key, int inputMode);

// Switches the project's input mode in one project transaction: to manual every live stage row
// loses its formula and gets 0, every item's total 0; back to detail sum the formulas go and every
// total is summed from the detail lines again. A failure rolls everything back, the stored mode
// included, and gives false with the error text.
bool SwitchInputMode(int mode, QString& error);

}  // namespace measure
