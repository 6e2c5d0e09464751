#include "platform/widgets/NavBarGroup.h"

#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/NavBar.h"
#include "platform/widgets/NavBarItem.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace widgets {

// The caption bar: an arrow showing whether the group is open, the group's image and caption.
class NavBarGroup::Header : public QWidget {
 public:
  explicit Header(NavBarGroup& group) : QWidget(&group), group_(group) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override { return {120, QFontMetrics(font()).height() + 12}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QPalette& pal = palette();
    const bool top = group_.ParentGroup() == nullptr;
    const bool active = group_.Bar().ActiveGroup() == &group_;
    QColor face = pal.color(QPalette::Button);
    if (top) face = face.darker(active ? 118 : 108);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, face.lighter(106));
    gradient.setColorAt(1, face.darker(104));
    painter.fillRect(rect(), top ? QBrush(gradient) : QBrush(face.lighter(103)));
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());

    int x = 4 + 10 * group_.Level();
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(x, (height() - 10) / 2, 10, 10);
    style()->drawPrimitive(group_.Expanded() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &arrow,
                           &painter, this);
    x += 14;
    const QIcon image = group_.Bar().Image(group_.ImageIndex());
    if (!image.isNull()) {
      image.paint(&painter, QRect(x, (height() - 16) / 2, 16, 16));
      x += 20;
    }
    QFont f = font();
    f.setBold(top);
    painter.setFont(f);
    painter.setPen(pal.color(QPalette::ButtonText));
    const QRect text(x, 0, width() - x - 4, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(f).elidedText(group_.Caption(), Qt::ElideRight, text.width()));
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) group_.HeaderClicked();
  }

 private:
  NavBarGroup& group_;
};

NavBarGroup::NavBarGroup(NavBar& bar, NavBarGroup* parentGroup, const QString& caption, const QString& hint,
                         int imageIndex)
    : QWidget(nullptr), bar_(bar), parentGroup_(parentGroup), caption_(caption), hint_(hint), imageIndex_(imageIndex) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  header_ = new Header(*this);
  layout->addWidget(header_);
  body_ = new QWidget(this);
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 2, 0, 2);
  bodyLayout->setSpacing(0);
  children_ = new QVBoxLayout;
  children_->setSpacing(0);
  bodyLayout->addLayout(children_);
  layout->addWidget(body_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void NavBarGroup::SetCaption(const QString& caption) {
  caption_ = caption;
  header_->update();
}

void NavBarGroup::SetImageIndex(int index) {
  imageIndex_ = index;
  header_->update();
}

void NavBarGroup::SetExpanded(bool expanded) {
  expanded_ = expanded;
  body_->setVisible(expanded);
  header_->update();
}

int NavBarGroup::Level() const {
  int level = 0;
  for (const NavBarGroup* g = parentGroup_; g; g = g->parentGroup_) ++level;
  return level;
}

NavBarItem* NavBarGroup::Item(int i) const {
  return i >= 0 && i < ItemCount() ? items_[static_cast<size_t>(i)] : nullptr;
}

int NavBarGroup::IndexOfItem(const NavBarItem* item) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (items_[static_cast<size_t>(i)] == item) return i;
  return -1;
}

NavBarGroup* NavBarGroup::Group(int i) const {
  return i >= 0 && i < GroupCount() ? groups_[static_cast<size_t>(i)] : nullptr;
}

NavBarItem* NavBarGroup::AddItem(const QString& caption, const QString& hint, int imageIndex) {
  auto* item = new NavBarItem(bar_, *this, caption, hint, imageIndex);
  children_->addWidget(item);
  items_.push_back(item);
  return item;
}

NavBarItem* NavBarGroup::InsertItem(int index, const QString& caption, const QString& hint, int imageIndex) {
  if (index < 0 || index >= ItemCount()) return AddItem(caption, hint, imageIndex);
  auto* item = new NavBarItem(bar_, *this, caption, hint, imageIndex);
  children_->insertWidget(children_->indexOf(items_[static_cast<size_t>(index)]), item);
  items_.insert(items_.begin() + index, item);
  return item;
}

void NavBarGroup::RemoveItem(NavBarItem* item) {
  const int index = IndexOfItem(item);
  if (index < 0) return;
  items_.erase(items_.begin() + index);
  item->hide();
  children_->removeWidget(item);
  // A click handler may be running on the link.
  item->deleteLater();
}

NavBarGroup* NavBarGroup::AddGroup(const QString& caption, const QString& hint, int imageIndex) {
  auto* group = new NavBarGroup(bar_, this, caption, hint, imageIndex);
  children_->addWidget(group);
  groups_.push_back(group);
  return group;
}

CheckListBox* NavBarGroup::CheckList() {
  if (!checkList_) {
    // The control area: the list indented in line with the links.
    auto* area = new QWidget(body_);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(8 + 10 * Level(), 0, 0, 0);
    checkList_ = new CheckListBox(area);
    checkList_->setFrameShape(QFrame::NoFrame);
    // The group's own colour shows through.
    QPalette pal = checkList_->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    checkList_->setPalette(pal);
    checkList_->setFixedHeight(0);
    row->addWidget(checkList_);
    body_->layout()->addWidget(area);
  }
  return checkList_;
}

void NavBarGroup::SetControlHeight(int height) { CheckList()->setFixedHeight(std::max(0, height)); }

void NavBarGroup::HeaderClicked() {
  SetExpanded(!expanded_);
  bar_.GroupHeaderClicked(this);
}

}  // namespace widgets
