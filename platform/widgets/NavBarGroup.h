#pragma once
// A group of a navigation bar: a caption bar that opens and closes it, its links, the groups nested
// in it and, when asked for, a control area (a check list) below the links.
#include <QWidget>
#include <vector>

class QVBoxLayout;

namespace widgets {

class CheckListBox;
class NavBar;
class NavBarItem;

class NavBarGroup : public QWidget {
  Q_OBJECT
 public:
  NavBarGroup(NavBar& bar, NavBarGroup* parentGroup, const QString& caption, const QString& hint, int imageIndex);

  NavBar& Bar() const { return bar_; }
  NavBarGroup* ParentGroup() const { return parentGroup_; }
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& hint) { hint_ = hint; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool expanded);
  int Level() const;
  int Tag = 0;

  int ItemCount() const { return static_cast<int>(items_.size()); }
  NavBarItem* Item(int i) const;
  int IndexOfItem(const NavBarItem* item) const;
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  NavBarGroup* Group(int i) const;

  // The control area with a borderless check list in the group's colours (made on first call).
  CheckListBox* CheckList();
  bool HasCheckList() const { return checkList_ != nullptr; }
  void SetControlHeight(int height);

 private:
  friend class NavBar;
  class Header;
  NavBarItem* AddItem(const QString& caption, const QString& hint, int imageIndex);
  NavBarItem* InsertItem(int index, const QString& caption, const QString& hint, int imageIndex);
  void RemoveItem(NavBarItem* item);
  NavBarGroup* AddGroup(const QString& caption, const QString& hint, int imageIndex);
  void HeaderClicked();

  NavBar& bar_;
  NavBarGroup* parentGroup_;
  QString caption_;
  QString hint_;
  int imageIndex_;
  bool expanded_ = true;
  Header* header_;
  QWidget* body_;
  QVBoxLayout* children_;  // links and nested groups in the order they were added
  CheckListBox* checkList_ = nullptr;
  std::vector<NavBarItem*> items_;
  std::vector<NavBarGroup*> groups_;
};

}  // namespace widgets
