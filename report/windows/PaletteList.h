#pragma once
// A drop-down list of the palette's colours drawn as swatches: indexes 0..15, and 16 "无" (no
// colour) when asked for.
#include <QComboBox>

class TPaletteComboBox : public QComboBox {
  Q_OBJECT

 public:
  TPaletteComboBox(bool withNone, QWidget* parent = nullptr);
  // The chosen palette index, −1 for none.
  int PaletteIndex() const { return currentIndex(); }

  static constexpr int kItemHeight = 18;
  // One item as the list draws it: white, the swatch, "无" after the swatch of index 16.
  static void DrawItem(QPainter& painter, const QRect& rect, int index, bool selected);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
