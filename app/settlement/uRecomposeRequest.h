#pragma once
// The unit-price recomposition request of both settlement windows: the over-quantity items chosen
// in "选择组价清单" written as a pricing-project file in the contract's exchange folder, and the
// budget program's exchange task started on it.
#include <QString>

class QWidget;

namespace settlement {

// navNode: the bill node of the navigation; unit: the unit project shown first. False when the
// choice was cancelled or the file could not be written ("重组超量清单失败！" said).
bool RequestRecomposition(QWidget* owner, const QString& contract, const QString& navNode, const QString& unit);

}  // namespace settlement
