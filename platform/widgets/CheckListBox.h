#pragma once
// A list of check items, each with a text and a name (the key the code finds it by).
#include <QListWidget>

namespace widgets {

class CheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CheckListBox(QWidget* parent = nullptr);

  int AddItem(const QString& text, const QString& name = QString(), bool checked = false);
  QString ItemName(int i) const;
  int IndexOfName(const QString& name) const;
  bool Checked(int i) const;
  void SetChecked(int i, bool checked);
  void SetAllChecked(bool checked);
  QStringList CheckedNames() const;

 signals:
  // The user or the code changed an item's check.
  void ItemCheckChanged(int index);
};

}  // namespace widgets
