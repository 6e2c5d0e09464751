#pragma once
// "关于澄衡四号报表设计器": the designer's name with its shadow, its version, the maker's notice and
// the maker's web address, opened in the desktop's browser.
#include <QDialog>
#include <QLabel>

// The maker's address (an empty one shows no link) and the two lines of the notice.
extern const QString kMakerAddress;
extern const QString kMakerNotice1;
extern const QString kMakerNotice2;

// The link label: the hand cursor over it, red while pressed, blue again after; a click opens an
// http or https address, and nothing else.
class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(const QString& address, QWidget* parent = nullptr);
  // True when an address was handed to the desktop's opener.
  bool OpenAddress() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetColour(const QColor& colour);
};

class TAboutFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutFrm(QWidget* parent = nullptr);

  QLabel* Title;
  QLabel* Memo1;
  TLinkLabel* Link;
};
