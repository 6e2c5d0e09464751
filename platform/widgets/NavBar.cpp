/*
 * A scrollable column of groups, which can nest and hold items. The bar keeps the top-level
 * groups, the active group and the selected item, and hands work inside a group to that group.
 * Lookups walk the whole tree in display order, and clicks update the bar's state before the
 * signal goes out.
 */
#include "platform/widgets/NavBar.h"

#include "platform/widgets/NavBarGroup.h"
#include "platform/widgets/NavBarItem.h"

#include <QVBoxLayout>

namespace widgets {

NavBar::NavBar(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  content_ = new QWidget;
  content_->setAutoFillBackground(true);
  layout_ = new QVBoxLayout(content_);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(1);
  // This stretch stays the last layout entry and pushes the groups to the top; AddGroup relies on
  // it.
  layout_->addStretch(1);
  // The scroll area takes ownership of the content here, and Qt wants the layout in place before
  // this call.
  setWidget(content_);
}

NavBarGroup* NavBar::AddGroup(const QString& caption, const QString& hint, int imageIndex, NavBarGroup* parent) {
  // A nested group is kept by its parent, so groups_ holds top-level groups only.
  if (parent) return parent->AddGroup(caption, hint, imageIndex);
  auto* group = new NavBarGroup(*this, nullptr, caption, hint, imageIndex);
  layout_->insertWidget(layout_->count() - 1, group);  // above the stretch
  groups_.push_back(group);
  return group;
}

NavBarItem* NavBar::AddItem(NavBarGroup* group, const QString& caption, const QString& hint, int imageIndex) {
  // A null group or one from another bar adds nothing and yields nullptr.
  return group && &group->Bar() == this ? group->AddItem(caption, hint, imageIndex) : nullptr;
}

NavBarItem* NavBar::InsertItem(NavBarGroup* group, int index, const QString& caption, const QString& hint,
                               int imageIndex) {
  return group && &group->Bar() == this ? group->InsertItem(index, caption, hint, imageIndex) : nullptr;
}

void NavBar::RemoveItem(NavBarItem* item) {
  if (!item || &item->Group().Bar() != this) return;
  // Forgotten before the removal, since SelectItem later calls update() on the previous selection.
  if (selectedItem_ == item) selectedItem_ = nullptr;
  item->Group().RemoveItem(item);
}

void NavBar::Clear() {
  // Both pointers go first, so that no later selection touches a widget waiting for deletion.
  activeGroup_ = nullptr;
  selectedItem_ = nullptr;
  // A click handler may refill the bar under the clicked link, so the old widgets go later.
  for (NavBarGroup* group : groups_) {
    group->hide();
    layout_->removeWidget(group);
    group->deleteLater();
  }
  groups_.clear();
}

void NavBar::BeginUpdate() {
  // Calls nest: only the outermost pair switches painting off and on again. After two begins, the
  // first end lowers the count to 1 and changes nothing. An end without a begin is ignored.
  if (updating_++ == 0) setUpdatesEnabled(false);
}

void NavBar::EndUpdate() {
  if (updating_ == 0 || --updating_ > 0) return;
  setUpdatesEnabled(true);
}

NavBarGroup* NavBar::Group(int i) const {
  return i >= 0 && i < GroupCount() ? groups_[static_cast<size_t>(i)] : nullptr;
}

std::vector<NavBarGroup*> NavBar::AllGroups() const {
  std::vector<NavBarGroup*> all;
  // Filled in reverse so the first group is popped first. With A holding A1 and A2, followed by B,
  // the result is A, A1, A2, B: each parent comes before its subgroups.
  std::vector<NavBarGroup*> stack(groups_.rbegin(), groups_.rend());
  while (!stack.empty()) {
    NavBarGroup* group = stack.back();
    stack.pop_back();
    all.push_back(group);
    for (int i = group->GroupCount() - 1; i >= 0; --i) stack.push_back(group->Group(i));
  }
  return all;
}

std::vector<NavBarItem*> NavBar::AllItems() const {
  std::vector<NavBarItem*> all;
  for (NavBarGroup* group : AllGroups())
    for (int i = 0; i < group->ItemCount(); ++i) all.push_back(group->Item(i));
  return all;
}

// With duplicate hints the first group in AllGroups order wins; the item lookups below work the
// same way.
NavBarGroup* NavBar::GroupByHint(const QString& hint) const {
  for (NavBarGroup* group : AllGroups())
    if (group->Hint() == hint) return group;
  return nullptr;
}

NavBarItem* NavBar::ItemByHint(const QString& hint) const {
  for (NavBarItem* item : AllItems())
    if (item->Hint() == hint) return item;
  return nullptr;
}

NavBarItem* NavBar::ItemByCaption(const QString& caption) const {
  for (NavBarItem* item : AllItems())
    if (item->Caption() == caption) return item;
  return nullptr;
}

void NavBar::SetImages(const QList<QIcon>& images) {
  images_ = images;
  content_->update();
  for (QWidget* w : content_->findChildren<QWidget*>()) w->update();
}

// An index outside the list gives an empty icon, so a negative one can stand for no picture.
QIcon NavBar::Image(int index) const { return index >= 0 && index < images_.size() ? images_[index] : QIcon(); }

// Emits no signal, so code can set the active group without triggering click handlers; nullptr
// clears it. The previous group is repainted too, so that it can lose its mark.
void NavBar::SetActiveGroup(NavBarGroup* group) {
  NavBarGroup* before = activeGroup_;
  activeGroup_ = group;
  if (before) before->update();
  if (group) {
    group->update();
    ensureWidgetVisible(group, 0, 0);
  }
}

void NavBar::SelectItem(NavBarItem* item) {
  NavBarItem* before = selectedItem_;
  selectedItem_ = item;
  if (before) before->update();
  if (item) {
    item->update();
    ensureWidgetVisible(item, 0, 0);
  }
}

void NavBar::GroupHeaderClicked(NavBarGroup* group) {
  SetActiveGroup(group);
  // Emitted last, because a handler may call Clear() and the group must not be used afterwards.
  emit GroupClick(group);
}

void NavBar::ItemClicked(NavBarItem* item) {
  // Selected first, so a LinkClick handler already sees the new selection.
  SelectItem(item);
  emit LinkClick(item);
}

}  // namespace widgets
