#pragma once
// The places the package writers take their texts from: the key/value members beside the grids
// ("BidParameters"), the dedicated project names, the pricing mode and dates typed by users.
#include <QString>

#include "interface/Grid.h"
#include "interface/ProjectModel.h"

namespace qvjsjk {

struct DedicatedName {
  QString Name;
  bool On = false;
};

// The value stored under the key in the current audit version's member; empty when none. A
// damaged member raises gcfx::StreamError.
QString ReadKeyValue(const TProjectRec& project, const QString& key, const QString& memberName);
QString ReadKeyValueBytes(const QByteArray& bytes, const QString& key);
DedicatedName GetDedicatedName(int unitId, const TZxgcState& state);
// The value of the first information row of that name (names trimmed; rows without a row object
// passed over), empty when none.
QString LookupItem(const HeadlessGrid& grid, const QString& name, bool trim);
bool HasItem(const HeadlessGrid& grid, const QString& name);
QString GetProjectCaption(const TProjectRec& project);
QString GetPricingMode(const TProjectRec& project);
// "yyyy-mm-dd", or empty when the text is no year-month-day date.
QString NormaliseDate(const QString& text);

}  // namespace qvjsjk
