#pragma once
// "设置字体": the fonts of the six bands of a report, kept from one opening to the next while the
// window that owns the dialog lives.
#include <QDialog>
#include <QFont>
#include <array>

class QPushButton;

class TFontFrm : public QDialog {
  Q_OBJECT

 public:
  // The bands in the order BatchSetFont takes them.
  enum Band { PageHead, ColHead, Detail, PageFood, Subtotal, Total, BandCount };

  explicit TFontFrm(QWidget* parent = nullptr);

  const QFont& BandFont(Band band) const { return fonts_[band]; }
  void SetBandFont(Band band, const QFont& font);
  // The six fonts in band order.
  std::array<QFont, BandCount> Fonts() const { return fonts_; }
  QPushButton* BandButton(Band band) const { return buttons_[band]; }

  // Equal size, style and name.
  static bool SameFont(const QFont& a, const QFont& b);

 private:
  void ChooseBandFont(Band band);
  std::array<QFont, BandCount> fonts_;
  std::array<QPushButton*, BandCount> buttons_{};
};
