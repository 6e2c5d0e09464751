#pragma once
// The scratch project that the targets of the progress period's data files read into: a contract
// with one period, a project node and a unit work with an item, a measure and an other item.
#include <QString>

#include "app/progress/uProgreExchange.h"

namespace fuzz {

// The project of the folder made on first use, connected again when another target's was open.
void OpenExchangeProject(const QString& folder);
progress::TExchangePeriod ExchangeFuzzPeriod();
// The document our writer makes of the period.
QString ExchangeFuzzJson(progress::TExchangeSide side);
// A document as another program writes them: numbers for names, escapes of its own, hexadecimal
// figures.
QString OtherWriterExchangeJson();

}  // namespace fuzz
