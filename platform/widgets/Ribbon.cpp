#include "platform/widgets/Ribbon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace widgets {
namespace {

const char* kGroupName = "qvRibbonGroup";

}  // namespace

Ribbon::Ribbon(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new QTabBar(this);
  tabs_->setDrawBase(true);
  tabs_->setExpanding(false);
  pages_ = new QStackedWidget(this);
  pages_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  layout->addWidget(tabs_);
  layout->addWidget(pages_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (reverting_ || index == current_) return;
    if (OnTabChanging && current_ >= 0 && !OnTabChanging(current_, index)) {
      reverting_ = true;
      tabs_->setCurrentIndex(current_);
      reverting_ = false;
      return;
    }
    current_ = index;
    pages_->setCurrentIndex(index);
    emit TabChanged(index);
  });
}

int Ribbon::AddTab(const QString& caption, const QString& name) {
  auto* page = new QWidget(pages_);
  page->setObjectName(name);
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  row->addStretch(1);
  pages_->addWidget(page);
  // The first tab becomes current by itself; it is no change a window must hear of.
  reverting_ = true;
  const int index = tabs_->addTab(caption);
  reverting_ = false;
  if (current_ < 0) {
    current_ = 0;
    pages_->setCurrentIndex(0);
  }
  return index;
}

int Ribbon::TabCount() const { return tabs_->count(); }

QString Ribbon::TabCaption(int index) const { return tabs_->tabText(index); }

void Ribbon::AddGroup(int tab, QToolBar* bar) {
  QWidget* page = pages_->widget(tab);
  if (!page || !bar) return;
  auto* group = new QFrame(page);
  group->setObjectName(bar->objectName() + QString::fromLatin1(kGroupName));
  group->setFrameStyle(QFrame::NoFrame);
  auto* column = new QVBoxLayout(group);
  column->setContentsMargins(4, 0, 4, 0);
  column->setSpacing(0);
  bar->setParent(group);
  bar->setIconSize(QSize(16, 16));
  column->addWidget(bar, 1);
  auto* caption = new QLabel(bar->windowTitle(), group);
  caption->setAlignment(Qt::AlignCenter);
  caption->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(caption);
  connect(bar, &QToolBar::windowTitleChanged, caption, &QLabel::setText);
  auto* row = static_cast<QHBoxLayout*>(page->layout());
  const int at = row->count() - 1;  // before the stretch
  row->insertWidget(at, group);
  auto* line = new QFrame(page);
  line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  row->insertWidget(at + 1, line);
  bar->setProperty("qvRibbonLine", QVariant::fromValue(static_cast<QObject*>(line)));
}

void Ribbon::SetGroupVisible(QToolBar* bar, bool visible) {
  if (!bar || !bar->parentWidget()) return;
  bar->parentWidget()->setVisible(visible);
  if (auto* line = qobject_cast<QWidget*>(bar->property("qvRibbonLine").value<QObject*>())) line->setVisible(visible);
}

void Ribbon::SetTabsVisible(bool visible) { tabs_->setVisible(visible); }

bool Ribbon::TabsVisible() const { return !tabs_->isHidden(); }

int Ribbon::CurrentTab() const { return current_; }

void Ribbon::SetCurrentTab(int index) {
  if (index < 0 || index >= TabCount() || index == current_) return;
  // Code switching pages is not asked.
  reverting_ = true;
  tabs_->setCurrentIndex(index);
  reverting_ = false;
  current_ = index;
  pages_->setCurrentIndex(index);
  emit TabChanged(index);
}

}  // namespace widgets
