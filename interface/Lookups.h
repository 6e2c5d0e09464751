#pragma once
// The places the package writers take their texts from: the key/value members beside the grids
// ("BidParameters"), the dedicated project names, the pricing mode and dates typed by users.
#include <QString>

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
QString GetProjectCaption(const TProjectRec& project);
QString GetPricingMode(const TProjectRec& project);
// "yyyy-mm-dd", or empty when the text is no year-month-day date.
QString NormaliseDate(const QString& text);

}  // namespace qvjsjk
