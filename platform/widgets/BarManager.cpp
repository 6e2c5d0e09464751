/*
 * Creates a window's actions and tool bars and keeps them in pairs of containers: a hash for
 * finding them by name and a list for the order of creation. The Add methods for items pass
 * through Register, which enforces unique names and stores the category as a property on the
 * action itself. Enabling or hiding a category walks the list and changes the actions, so the
 * buttons and menus that show them follow. Items are created first, then linked into bars with
 * LinkItem.
 */
#include "platform/widgets/BarManager.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <stdexcept>

namespace widgets {
namespace {

const char* kCategory = "qvCategory";
const char* kTag = "qvTag";

}  // namespace

BarManager::BarManager(QWidget* owner) : QObject(owner), owner_(owner) {}

int BarManager::AddCategory(const QString& name) {
  categories_ << name;
  // The index of the new category: 0 for the first, 1 for the second.
  return CategoryCount() - 1;
}

// Takes charge of the item: with an empty or used name it deletes the item and throws
// std::invalid_argument, so callers must not touch it afterwards. For a control item the deletion
// takes the control along, since a QWidgetAction owns its default widget.
QAction* BarManager::Register(QAction* item, const QString& name, int category) {
  if (name.isEmpty() || items_.contains(name)) {
    delete item;
    throw std::invalid_argument("bar item name empty or in use: " + name.toStdString());
  }
  item->setObjectName(name);
  item->setProperty(kCategory, category);
  items_.insert(name, item);
  order_ << item;
  return item;
}

QAction* BarManager::AddItem(const QString& name, const QString& caption, int category, const QKeySequence& shortcut,
                             const QIcon& image) {
  auto* item = new QAction(image, caption, owner_);
  item->setShortcut(shortcut);
  // Shortcuts work anywhere in the window, whether or not the item is linked in a shown bar.
  if (!shortcut.isEmpty() && owner_) owner_->addAction(item);
  return Register(item, name, category);
}

QAction* BarManager::AddCheckItem(const QString& name, const QString& caption, int category) {
  QAction* item = Register(new QAction(caption, owner_), name, category);
  item->setCheckable(true);
  return item;
}

QAction* BarManager::AddSubItem(const QString& name, const QString& caption, int category, const QIcon& image) {
  // Registered before the menu is created, so a rejected name leaves no stray menu behind.
  QAction* item = Register(new QAction(image, caption, owner_), name, category);
  auto* menu = new QMenu(caption, owner_);
  menu->setObjectName(name + QStringLiteral("Menu"));
  // An action does not take ownership of its menu; the window, as the menu's parent, does.
  item->setMenu(menu);
  return item;
}

QMenu* BarManager::SubMenu(const QString& name) const {
  const QAction* item = Item(name);
  return item ? item->menu() : nullptr;
}

QWidgetAction* BarManager::AddControlItem(const QString& name, QWidget* control, int category) {
  auto* item = new QWidgetAction(owner_);
  item->setDefaultWidget(control);
  // A bar does not pass its items' enabled state on to the controls it holds.
  connect(item, &QAction::enabledChanged, control, &QWidget::setEnabled);
  Register(item, name, category);
  return item;
}

QWidget* BarManager::Control(const QString& name) const {
  // The cast gives null both for an unknown name and for an item that holds no control.
  auto* item = qobject_cast<QWidgetAction*>(Item(name));
  return item ? item->defaultWidget() : nullptr;
}

// Walks the list and not the hash, whose order is arbitrary, so items come out as they were
// registered.
QList<QAction*> BarManager::ItemsOfCategory(int category) const {
  QList<QAction*> found;
  for (QAction* item : order_)
    if (CategoryOf(item) == category) found << item;
  return found;
}

// An action without the property reads as 0, the default category; -1 is kept for null.
int BarManager::CategoryOf(const QAction* item) { return item ? item->property(kCategory).toInt() : -1; }

void BarManager::SetCategory(QAction* item, int category) {
  if (item) item->setProperty(kCategory, category);
}

// Acts on the items that are in the category now. One added or moved in later keeps its own state
// until the next call.
void BarManager::SetCategoryEnabled(int category, bool enabled) {
  for (QAction* item : ItemsOfCategory(category)) item->setEnabled(enabled);
}

void BarManager::SetCategoryVisible(int category, bool visible) {
  for (QAction* item : ItemsOfCategory(category)) item->setVisible(visible);
}

QToolBar* BarManager::AddBar(const QString& name, const QString& caption, int tag) {
  if (name.isEmpty() || bars_.contains(name)) throw std::invalid_argument("bar name empty or in use: " + name.toStdString());
  auto* bar = new QToolBar(caption, owner_);
  bar->setObjectName(name);
  bar->setProperty(kTag, tag);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bars_.insert(name, bar);
  barOrder_ << bar;
  return bar;
}

int BarManager::BarTag(const QToolBar* bar) { return bar ? bar->property(kTag).toInt() : -1; }

// The bar's tag is taken as a category index, so bars with equal tags switch together.
void BarManager::SetBarEnabled(QToolBar* bar, bool enabled) {
  if (bar) SetCategoryEnabled(BarTag(bar), enabled);
}

void BarManager::LinkItem(QToolBar* bar, QAction* item, bool large) {
  if (!bar || !item) return;
  // Must come before ButtonOf, since the tool bar creates the button when the action is added.
  bar->addAction(item);
  // Null for an item whose own control is shown instead of a tool button; the settings below then
  // do not apply.
  if (QToolButton* button = ButtonOf(bar, item)) {
    if (large) {
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      button->setIconSize(QSize(32, 32));
    }
    // Checked at linking time, so the menu must already be set, as AddSubItem does.
    if (item->menu()) button->setPopupMode(QToolButton::InstantPopup);
  }
}

QToolButton* BarManager::ButtonOf(QToolBar* bar, QAction* item) const {
  return bar ? qobject_cast<QToolButton*>(bar->widgetForAction(item)) : nullptr;
}

}  // namespace widgets
