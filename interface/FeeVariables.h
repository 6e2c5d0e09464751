#pragma once
// Fee variables of a pricing project: a node state's value of a named fee total, summed from the
// levels below where the state stores "&", and the small text rules the writers share.
#include <QString>

#include "interface/Grid.h"
#include "interface/ProjectModel.h"

namespace qvjsjk {

// The value text of the variable for the state; empty when the name is unknown or nothing is stored.
// The construction project's "招_" values come from its other-items grid when it stores "&".
QString StateVariable(const HeadlessGrid* projectOtherItems, const TZxgcState& state, const QString& name);
// The construction project's value of a variable in the audit version (see StateVariable).
QString ProjectVariable(const HeadlessGrid* projectOtherItems, const TProjectRec& project, bool percent,
                        const QString& name, int auditVersion);
// Summed over the node's live children; single projects storing "&" add their own children.
void ChildSum(const TProjectRec& project, int nodeId, int auditVersion, int index, double& sum, int& decimals);
// The row of the other-items grid that holds day work, -1 when none.
int DayWorkRow(const TProjectRec& project, int nodeId, int auditVersion, const HeadlessGrid& otherItems);
bool FeeNamesMatch(const QString& stem, const QString& itemName);
// 1 for the general, -1 for the simple value-added tax, 0 for every other pricing mode name.
int TaxationMode(const QString& pricingModeName);
// Sub-field k of a packed text "id,len;id,len.payload"; empty when absent or damaged.
QString PackedSubField(int id, const QString& text);
// Leading and trailing blanks and control characters removed (other white space kept).
QString TrimBlanks(const QString& text);
// Before and after the last blank, both trimmed (see the package's name split).
void SplitAtLastBlank(const QString& text, QString& before, QString& after);

}  // namespace qvjsjk
