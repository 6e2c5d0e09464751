/*
 * Keeps a name under each item's own data role beside its text, and answers lookups and check
 * queries by walking the rows.
 */
#include "platform/widgets/CheckListBox.h"

namespace widgets {
namespace {

constexpr int kNameRole = Qt::UserRole + 1;

}  // namespace

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::NoSelection);
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { emit ItemCheckChanged(row(item)); });
}

int CheckListBox::AddItem(const QString& text, const QString& name, bool checked) {
  auto* item = new QListWidgetItem(text);
  item->setData(kNameRole, name);
  // Neither selectable nor tristate for the user, so a click can only check or uncheck.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  const QSignalBlocker quiet(this);  // a new item is no change of a check
  addItem(item);
  return count() - 1;
}

QString CheckListBox::ItemName(int i) const {
  const QListWidgetItem* it = item(i);
  return it ? it->data(kNameRole).toString() : QString();
}

// The first match wins. Items added without a name have an empty one, so an empty name finds the
// first of those.
int CheckListBox::IndexOfName(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (ItemName(i) == name) return i;
  return -1;
}

bool CheckListBox::Checked(int i) const {
  const QListWidgetItem* it = item(i);
  return it && it->checkState() == Qt::Checked;
}

void CheckListBox::SetChecked(int i, bool checked) {
  if (QListWidgetItem* it = item(i)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// ItemCheckChanged comes once for each item whose state really changes, not once for the whole
// call.
void CheckListBox::SetAllChecked(bool checked) {
  for (int i = 0; i < count(); ++i) SetChecked(i, checked);
}

QStringList CheckListBox::CheckedNames() const {
  QStringList names;
  for (int i = 0; i < count(); ++i)
    if (Checked(i)) names << ItemName(i);
  return names;
}

}  // namespace widgets
