#pragma once
// One link of a navigation bar: caption, hint (the modules keep a row key there), image; a click
// selects it and the bar tells its LinkClick.
#include <QColor>
#include <QWidget>

namespace widgets {

class NavBar;
class NavBarGroup;

class NavBarItem : public QWidget {
  Q_OBJECT
 public:
  NavBarItem(NavBar& bar, NavBarGroup& group, const QString& caption, const QString& hint, int imageIndex);

  NavBarGroup& Group() const { return group_; }
  int IndexInGroup() const;
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& hint) { hint_ = hint; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  // A look of its own (the period rows without pages are italic and grey).
  void SetItalic(bool italic);
  void SetTextColor(const QColor& color);
  QColor TextColor() const { return textColor_; }
  bool Selected() const;
  int Tag = 0;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  NavBar& bar_;
  NavBarGroup& group_;
  QString caption_;
  QString hint_;
  int imageIndex_;
  QColor textColor_;
  bool hover_ = false;
};

}  // namespace widgets
