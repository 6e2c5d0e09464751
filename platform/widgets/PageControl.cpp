#include "platform/widgets/PageControl.h"

#include <QPointer>
#include <QTabBar>

namespace widgets {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &PageControl::Switched);
}

QWidget* PageControl::AddPage(const QString& name, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(name);
  byCode_ = true;
  addTab(page, caption);
  byCode_ = false;
  return page;
}

QWidget* PageControl::PageByName(const QString& name) const {
  for (int i = 0; i < count(); ++i)
    if (widget(i)->objectName() == name) return widget(i);
  return nullptr;
}

void PageControl::SetActivePage(QWidget* page) {
  const int index = page ? indexOf(page) : -1;
  if (index >= 0) SetActivePageIndex(index);
}

void PageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= count()) return;
  byCode_ = true;
  setCurrentIndex(index);
  byCode_ = false;
}

bool PageControl::SetActivePageByName(const QString& name) {
  QWidget* page = PageByName(name);
  if (page) SetActivePage(page);
  return page != nullptr;
}

void PageControl::SetTabsVisible(bool visible) {
  tabBar()->setVisible(visible);
  setDocumentMode(!visible);
}

bool PageControl::TabsVisible() const { return !tabBar()->isHidden(); }

void PageControl::Switched(int index) {
  if (reverting_) return;
  QWidget* page = widget(index);
  if (!byCode_ && OnPageChanging && shown_ && page != shown_ && !OnPageChanging(indexOf(shown_), index)) {
    reverting_ = true;
    setCurrentWidget(shown_);
    reverting_ = false;
    return;
  }
  QPointer<QWidget> before = shown_;
  shown_ = page;
  if (before && before != page) emit PageHidden(before);
  if (page && page != before) emit PageShown(page);
  emit PageChanged(index);
}

}  // namespace widgets
