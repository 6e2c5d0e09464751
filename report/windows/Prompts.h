#pragma once
// The notices of the report windows: an information box captioned "提示" with one OK button.
#include <QString>

class QWidget;

namespace report {

void Inform(QWidget* parent, const QString& text);

}  // namespace report
