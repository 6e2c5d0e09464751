#pragma once
// The fee rows of contracts (ContractHTB) and of visas (ContractQZB) keep their order in OrderA, as
// the other ledger tables do: a row inserted between others is written with its place and is read
// back there. Projects made before the fee tables had the column get it from the schema upgrade
// script (Data/CreateTableUpgrade.sql) when they are opened.
#include <QString>

// The order the ledger windows read fee rows in: by their place, rows never placed (OrderA empty)
// first in the order they were stored.
inline const QString kFeeRowOrder = QStringLiteral(" Order By OrderA, SID");
