#pragma once
// A page control: named pages with tabs, which the windows mostly hide and switch by code. A page
// shown or hidden is told (the windows load a page's data when it is shown); a change made by the
// user may be refused.
#include <QTabWidget>
#include <functional>

namespace widgets {

class PageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageControl(QWidget* parent = nullptr);

  // A new page at the end; its component name is the object name.
  QWidget* AddPage(const QString& name, const QString& caption);
  QWidget* Page(int index) const { return widget(index); }
  QWidget* PageByName(const QString& name) const;
  int PageCount() const { return count(); }

  QWidget* ActivePage() const { return currentWidget(); }
  int ActivePageIndex() const { return currentIndex(); }
  void SetActivePage(QWidget* page);
  void SetActivePageIndex(int index);
  bool SetActivePageByName(const QString& name);

  // Tab headers hidden: only code switches pages (the pages lose the frame the tabs sit on).
  void SetTabsVisible(bool visible);
  bool TabsVisible() const;

  // Asked before the user changes pages; false keeps the current page.
  std::function<bool(int from, int to)> OnPageChanging;

 signals:
  void PageShown(QWidget* page);
  void PageHidden(QWidget* page);
  void PageChanged(int index);

 private:
  void Switched(int index);

  QWidget* shown_ = nullptr;
  bool byCode_ = false;
  bool reverting_ = false;
};

}  // namespace widgets
