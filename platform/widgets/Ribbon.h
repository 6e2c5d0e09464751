#pragma once
// A ribbon: a row of tabs over pages of bar groups, each group a tool bar with its caption under
// it. The windows mostly hide the tab headers and show one page; the main window switches pages
// from its tabs and may refuse a change.
#include <QWidget>
#include <functional>

class QStackedWidget;
class QTabBar;
class QToolBar;

namespace widgets {

class Ribbon : public QWidget {
  Q_OBJECT
 public:
  explicit Ribbon(QWidget* parent = nullptr);

  int AddTab(const QString& caption, const QString& name = QString());
  int TabCount() const;
  QString TabCaption(int index) const;
  // Places a bar as the last group of a tab; its caption (the bar's window title) goes under it.
  void AddGroup(int tab, QToolBar* bar);
  // A group with its bar, hidden or shown as a whole.
  void SetGroupVisible(QToolBar* bar, bool visible);

  void SetTabsVisible(bool visible);
  bool TabsVisible() const;
  int CurrentTab() const;
  void SetCurrentTab(int index);
  QTabBar* TabBar() const { return tabs_; }

  // Asked before the user changes tabs; false keeps the current tab.
  std::function<bool(int from, int to)> OnTabChanging;

 signals:
  void TabChanged(int index);

 private:
  QTabBar* tabs_;
  QStackedWidget* pages_;
  int current_ = -1;
  bool reverting_ = false;
};

}  // namespace widgets
