#pragma once
// The panels the import windows use as buttons and tiles: a caption on a flat coloured face that
// takes another colour under the mouse, and, for tiles, while chosen.
#include <QColor>
#include <QLabel>

class TPanelButton : public QLabel {
  Q_OBJECT
 public:
  explicit TPanelButton(const QString& caption, QWidget* parent = nullptr);

  // Faces: normal, under the mouse, chosen (tiles and switches).
  void SetColors(const QColor& normal, const QColor& hover, const QColor& chosen = QColor());
  void SetTextColors(const QColor& normal, const QColor& chosen);
  bool Chosen() const { return chosen_; }
  void SetChosen(bool chosen);

 signals:
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Repaint();

  QColor normal_;
  QColor hover_;
  QColor chosenColor_;
  QColor text_;
  QColor chosenText_;
  bool chosen_ = false;
  bool under_ = false;
};

// The colours of the import windows' panels.
inline const QColor kPanelBlue(22, 155, 213);     // 13998870: under the mouse, chosen
inline const QColor kPanelGrey(228, 228, 228);    // 15000804
inline const QColor kPanelLight(242, 242, 242);   // 15921906
