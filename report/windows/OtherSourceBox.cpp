/*
 * Joins a text box and a tick menu over one state: the text. The ticks are worked out from it
 * whenever they are needed, and the menu is rebuilt just before it drops down, so typed positions
 * and ticked sources cannot drift apart.
 */
#include "report/windows/OtherSourceBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "report/windows/DataSources.h"

TOtherSourceBox::TOtherSourceBox(QWidget* parent) : QWidget(parent) {
  Edit = new QLineEdit(this);
  Edit->setObjectName(QStringLiteral("Edit1"));
  DropButton = new QToolButton(this);
  DropButton->setObjectName(QStringLiteral("ComboBox14"));
  DropButton->setArrowType(Qt::DownArrow);
  DropButton->setPopupMode(QToolButton::InstantPopup);
  menu_ = new QMenu(DropButton);
  DropButton->setMenu(menu_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(Edit, 1);
  row->addWidget(DropButton);
  connect(menu_, &QMenu::aboutToShow, this, &TOtherSourceBox::FillMenu);
}

void TOtherSourceBox::SetNames(const QStringList& names) {
  names_ = names;
  FillMenu();
}

QString TOtherSourceBox::Text() const { return Edit->text(); }

void TOtherSourceBox::SetText(const QString& text) { Edit->setText(text); }

QList<bool> TOtherSourceBox::Ticks() const { return report::OtherSourceTicks(Edit->text(), int(names_.size())); }

// Flips one tick and rewrites the whole text from the ticks. An index outside the list changes
// nothing, and the menu itself is left alone until it next opens.
void TOtherSourceBox::Toggle(int index) {
  QList<bool> ticks = Ticks();
  if (index < 0 || index >= ticks.size()) return;
  ticks[index] = !ticks[index];
  Edit->setText(report::OtherSourceText(ticks));
}

void TOtherSourceBox::FillMenu() {
  menu_->clear();
  const QList<bool> ticks = Ticks();
  for (int i = 0; i < names_.size(); ++i) {
    QAction* item = menu_->addAction(names_[i]);
    item->setCheckable(true);
    item->setChecked(ticks[i]);
    // Uses triggered, which a user's choice emits and setChecked does not, so filling the menu
    // never rewrites the text.
    connect(item, &QAction::triggered, this, [this, i] { Toggle(i); });
  }
}
