#pragma once
// The commands of a window's tool bars, ribbon and menus: one action per item, found by its
// component name, each in a category. Bars carry a tag; a bar's tag is the category of its items,
// so a bar is enabled or disabled as a whole by enabling its category, wherever its items are
// linked (other bars, popup menus).
#include <QAction>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QStringList>

class QMenu;
class QToolBar;
class QToolButton;
class QWidgetAction;

namespace widgets {

class BarManager : public QObject {
  Q_OBJECT
 public:
  // Actions are children of the owner (the window), so their shortcuts live as long as it does.
  explicit BarManager(QWidget* owner);

  // Categories by index; items default to category 0.
  int AddCategory(const QString& name);
  int CategoryCount() const { return static_cast<int>(categories_.size()); }
  QString CategoryName(int index) const { return categories_.value(index); }
  int CategoryIndex(const QString& name) const { return static_cast<int>(categories_.indexOf(name)); }

  // A command button.
  QAction* AddItem(const QString& name, const QString& caption, int category = 0,
                   const QKeySequence& shortcut = QKeySequence(), const QIcon& image = QIcon());
  // A check box item (checked: 1, not checked: 0 where the value is stored).
  QAction* AddCheckItem(const QString& name, const QString& caption, int category = 0);
  // An item opening a sub-menu; link items into SubMenu(name).
  QAction* AddSubItem(const QString& name, const QString& caption, int category = 0, const QIcon& image = QIcon());
  QMenu* SubMenu(const QString& name) const;
  // A control in a bar (a combo box, a text box, a label); it follows the item's enabled state.
  QWidgetAction* AddControlItem(const QString& name, QWidget* control, int category = 0);
  QWidget* Control(const QString& name) const;

  QAction* Item(const QString& name) const { return items_.value(name); }
  QList<QAction*> Items() const { return order_; }
  QList<QAction*> ItemsOfCategory(int category) const;
  static int CategoryOf(const QAction* item);
  // Moves an item to another category.
  static void SetCategory(QAction* item, int category);

  void SetCategoryEnabled(int category, bool enabled);
  void SetCategoryVisible(int category, bool visible);

  // A bar with its caption (shown under it in a ribbon) and tag.
  QToolBar* AddBar(const QString& name, const QString& caption, int tag);
  QToolBar* Bar(const QString& name) const { return bars_.value(name); }
  QList<QToolBar*> Bars() const { return barOrder_; }
  static int BarTag(const QToolBar* bar);
  // Every item of the bar's category, wherever it is linked.
  void SetBarEnabled(QToolBar* bar, bool enabled);
  // Shows an item in a bar: large items have their caption under a large image; sub-items open
  // their menu at a click.
  void LinkItem(QToolBar* bar, QAction* item, bool large = false);
  QToolButton* ButtonOf(QToolBar* bar, QAction* item) const;

 private:
  QAction* Register(QAction* item, const QString& name, int category);

  QWidget* owner_;
  QStringList categories_;
  QHash<QString, QAction*> items_;
  QList<QAction*> order_;
  QHash<QString, QToolBar*> bars_;
  QList<QToolBar*> barOrder_;
};

}  // namespace widgets
