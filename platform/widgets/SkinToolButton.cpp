#include "platform/widgets/SkinToolButton.h"

namespace widgets {

SkinToolButton::SkinToolButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setAutoRaise(true);
}

QColor SkinToolButton::FontColor() const { return palette().color(QPalette::ButtonText); }

void SkinToolButton::SetFontColor(const QColor& color) {
  // Every colour group, so the colour shows whether the button is enabled or not.
  QPalette pal = palette();
  pal.setColor(QPalette::Active, QPalette::ButtonText, color);
  pal.setColor(QPalette::Inactive, QPalette::ButtonText, color);
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, color);
  setPalette(pal);
}

}  // namespace widgets
