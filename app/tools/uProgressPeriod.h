#pragma once
// Questions about the periods of a contract's progress payment.
#include <QString>

// True when the contract's period node (ProgreTree, ProType 2, IsType -1) of that number is
// closed (IsEnd 1); false for an open period and for a period without node. Errors propagate.
bool IsProgressPeriodEnded(int period, const QString& contractKey);
