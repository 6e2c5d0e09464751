#pragma once
// A navigation bar: groups one below the other, each opening to its links and nested groups. Code
// fills it from the modules' trees and finds groups and links by the row keys kept in their hints.
#include <QIcon>
#include <QList>
#include <QScrollArea>
#include <vector>

class QVBoxLayout;

namespace widgets {

class NavBarGroup;
class NavBarItem;

class NavBar : public QScrollArea {
  Q_OBJECT
 public:
  explicit NavBar(QWidget* parent = nullptr);

  // A group at the end of the bar, or nested at the end of a group's groups.
  NavBarGroup* AddGroup(const QString& caption, const QString& hint = QString(), int imageIndex = -1,
                        NavBarGroup* parent = nullptr);
  NavBarItem* AddItem(NavBarGroup* group, const QString& caption, const QString& hint = QString(),
                      int imageIndex = -1);
  // A link at a place among the group's links (at the end for a place beyond them).
  NavBarItem* InsertItem(NavBarGroup* group, int index, const QString& caption, const QString& hint = QString(),
                         int imageIndex = -1);
  // Takes the link out of its group; it goes once the events running now are through.
  void RemoveItem(NavBarItem* item);
  // Removes every group and link.
  void Clear();
  // Painting and layout wait until the last EndUpdate.
  void BeginUpdate();
  void EndUpdate();

  int GroupCount() const { return static_cast<int>(groups_.size()); }  // top groups
  NavBarGroup* Group(int i) const;
  // Every group, depth first; every link of every group in the same order.
  std::vector<NavBarGroup*> AllGroups() const;
  std::vector<NavBarItem*> AllItems() const;
  NavBarGroup* GroupByHint(const QString& hint) const;
  NavBarItem* ItemByHint(const QString& hint) const;
  NavBarItem* ItemByCaption(const QString& caption) const;

  void SetImages(const QList<QIcon>& images);
  QIcon Image(int index) const;

  NavBarGroup* ActiveGroup() const { return activeGroup_; }
  void SetActiveGroup(NavBarGroup* group);
  NavBarItem* SelectedItem() const { return selectedItem_; }
  // Selects a link without telling a click.
  void SelectItem(NavBarItem* item);

  // Called by the groups and links.
  void GroupHeaderClicked(NavBarGroup* group);
  void ItemClicked(NavBarItem* item);

 signals:
  void GroupClick(widgets::NavBarGroup* group);
  void LinkClick(widgets::NavBarItem* item);

 private:
  QWidget* content_;
  QVBoxLayout* layout_;
  std::vector<NavBarGroup*> groups_;
  QList<QIcon> images_;
  NavBarGroup* activeGroup_ = nullptr;
  NavBarItem* selectedItem_ = nullptr;
  int updating_ = 0;
};

}  // namespace widgets
