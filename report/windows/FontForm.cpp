/*
 * Builds a dialog with one row per report band, a label and a button, and keeps one font for each
 * band. A click opens the font chooser for that band, and an accepted font goes through
 * SetBandFont, which stores it and redraws the button in that face. The fonts live in the dialog
 * object, so OK and Cancel close it without touching them, and callers read them back by band.
 */
#include "report/windows/FontForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Fonts.h"

namespace {

struct BandRow {
  const char16_t* label;
  const char* button;
};
// Indexed by Band, so the rows must stay in the enum's order. The second string is the button's
// object name, not its caption, and the numbers jump from 4 to 7.
constexpr BandRow kRows[TFontFrm::BandCount] = {{u"页眉字体", "Button1"}, {u"标题字体", "Button2"},
                                                {u"正文字体", "Button3"}, {u"页脚字体", "Button4"},
                                                {u"小计字体", "Button7"}, {u"统计字体", "Button8"}};

QString Caption(const QFont& font) { return font.family() + QLatin1Char(' ') + QString::number(font.pointSize()); }

}  // namespace

TFontFrm::TFontFrm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFontFrm"));
  setWindowTitle(QStringLiteral("设置字体"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* grid = new QGridLayout;
  for (int band = 0; band < BandCount; ++band) {
    grid->addWidget(new QLabel(QString::fromUtf16(kRows[band].label), this), band, 0);
    auto* button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(kRows[band].button));
    button->setMinimumWidth(160);
    buttons_[band] = button;
    grid->addWidget(button, band, 1);
    // The band is captured by value because the loop variable is gone when the click comes.
    connect(button, &QPushButton::clicked, this, [this, band] { ChooseBandFont(Band(band)); });
    // Needs buttons_[band] to be set already, since SetBandFont writes the caption through it.
    SetBandFont(Band(band), widgets::SystemFont(QStringLiteral("宋体"), 10));
  }
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("OkButton"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void TFontFrm::SetBandFont(Band band, const QFont& font) {
  fonts_[band] = font;
  QPushButton* button = buttons_[band];
  button->setText(Caption(font));
  // The button shows the face it names.
  QFont face = button->font();
  // Takes over the family alone, so the button keeps its own size whatever size the band has.
  face.setFamilies(widgets::SystemFont(font.family()).families());
  button->setFont(face);
}

void TFontFrm::ChooseBandFont(Band band) {
  // The chooser works on a copy, so cancelling leaves the stored font as it was.
  QFont font = fonts_[band];
  if (widgets::Dialogs::ChooseFont(this, font)) SetBandFont(band, font);
}

bool TFontFrm::SameFont(const QFont& a, const QFont& b) {
  return a.pointSizeF() == b.pointSizeF() && a.bold() == b.bold() && a.italic() == b.italic() &&
         a.underline() == b.underline() && a.strikeOut() == b.strikeOut() && a.family() == b.family();
}
