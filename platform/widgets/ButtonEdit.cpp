/*
 * Lays a frameless line edit and a tool button side by side without gaps, and passes the button's
 * click on as ButtonClicked.
 */
#include "platform/widgets/ButtonEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace widgets {

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  edit_->setFrame(false);
  button_->setText(QStringLiteral("..."));
  button_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  // Focus given to the whole widget lands in the line edit, and since the button takes none,
  // clicking it leaves the caret where it is.
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, &ButtonEdit::ButtonClicked);
}

QString ButtonEdit::Text() const { return edit_->text(); }
void ButtonEdit::SetText(const QString& text) { edit_->setText(text); }
void ButtonEdit::SetButtonCaption(const QString& caption) {
  button_->setText(caption.isEmpty() ? QStringLiteral("...") : caption);
}
void ButtonEdit::SetTextEditable(bool editable) { edit_->setReadOnly(!editable); }

}  // namespace widgets
