/*
 * Builds the grid styles and column editors once and hands out the same read-only objects to every
 * caller. FrameStyles and FrameEditors each fill their set on the first call and keep it from then
 * on, so a frame that wants a variation has to change a copy of its own. The styles read the
 * application palette while being built, so the first FrameStyles call belongs after QApplication
 * has been set up.
 */
#include "app/progress/frames/uFrameStyles.h"

#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <QPalette>

namespace {

// QColor ignores the alpha byte of a QRgb, so 0xF3F8FD gives an opaque 243, 248, 253.
TFrameStyle Back(QRgb rgb) { return {QColor(rgb), {}, false, false}; }

TFrameStyles MakeStyles() {
  // StyleNormal and StyleFontNavBarNormal are not assigned below and keep the defaults: no
  // background, default text, neither bold nor italic.
  TFrameStyles s;
  s.font = widgets::SystemFont(QStringLiteral("宋体"), 9);
  s.StyleHeard = Back(0xF3F8FD);
  s.StyleIndicator = Back(0xF3F8FD);
  s.StyleContentA = {QColor(0xE7FFFF), QColor(0x14458B), false, false};
  s.StyleContentB = s.StyleContentA;
  s.StyleSelected = {{}, QColor(Qt::red), false, false};
  s.StyleContent = Back(0xF0F0F0);
  s.StyleBack = {kFrameBackground, {}, false, false};
  s.StyleContentC = Back(0xFFFFFF);
  s.StyleContentD = Back(0xE0F0FF);
  // The highlight colour is taken once; a later palette change does not reach this style.
  s.StyleSelectedB = {QApplication::palette().color(QPalette::Highlight), QColor(Qt::white), false, false};
  s.StyleFontNavBarTypeA = {{}, QColor(0x515360), false, true};
  s.StyleSeledctedC = {QColor(0xB4BCBD), QColor(Qt::black), false, false};
  s.StyleNavbarSelectedB = Back(0xCFD9E5);
  s.StyleTaxTag = {{}, {}, true, false};
  return s;
}

widgets::EditorProperties Button(bool readOnly, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  widgets::EditorProperties p = widgets::EditorProperties::Of(widgets::EditorKind::Button);
  p.readOnly = readOnly;
  p.alignment = alignment;
  return p;
}

widgets::EditorProperties Label(Qt::Alignment alignment) {
  widgets::EditorProperties p = widgets::EditorProperties::Of(widgets::EditorKind::Label);
  p.alignment = alignment;
  return p;
}

TFrameEditors MakeEditors() {
  using widgets::EditorKind;
  using widgets::EditorProperties;
  TFrameEditors e;
  e.cxEditRepositoryComboBoxItem = EditorProperties::Of(EditorKind::Combo);
  e.cxEditRepositoryButtonItem = Button(false);
  e.cxEditRepositoryCheckBoxItem = EditorProperties::Of(EditorKind::CheckBox);
  e.cxEditRepositoryDateItem = EditorProperties::Of(EditorKind::Date);
  e.edtRepBtnCLTCHint = Button(false);
  e.edtRepBtnCLTCHint.buttonCaption = QStringLiteral("?");
  // Copied after the caption is set, so this one carries "?" too and differs only in being
  // read-only.
  e.edtRepBtnCLTCHintNull = e.edtRepBtnCLTCHint;
  e.edtRepBtnCLTCHintNull.readOnly = true;
  e.RepLabelNull = Label(Qt::AlignLeft | Qt::AlignVCenter);
  e.RepTextNull = EditorProperties::Of(EditorKind::Text);
  e.RepTextNull.readOnly = true;
  e.RepCBBQCZYF = EditorProperties::List({QStringLiteral("本期产值*支付比例"), QStringLiteral("累计产值*支付比例-累计已付")});
  e.RepCBRowType = EditorProperties::List(
      {QStringLiteral("本期产值"), QStringLiteral("本期应付"), QStringLiteral("本期产值应付"), QString()});
  e.RepButtonNavbarMain = Button(true);
  e.RepButtonNavbarA = Button(true);
  e.RepButtonNavbarB = Button(true);
  e.repButtonNavbarUp = Button(true);
  e.repButtonNavbarUp.buttonCaption = QStringLiteral("▲");
  e.repButtonNavbarDown = Button(true);
  e.repButtonNavbarDown.buttonCaption = QStringLiteral("▼");
  // This button and the text editor after it share the right alignment, so values line up
  // whichever of the two a cell uses.
  e.repButtonFYHZ_ZFBL = Button(false, Qt::AlignRight | Qt::AlignVCenter);
  e.repTextEditFYHZ_ZFBL = EditorProperties::Of(EditorKind::Text);
  e.repTextEditFYHZ_ZFBL.alignment = Qt::AlignRight | Qt::AlignVCenter;
  e.repButtonFYHZ_ZFBLB = Button(true);
  e.repLabelCenter = Label(Qt::AlignCenter);
  e.repLabelRight = Label(Qt::AlignRight | Qt::AlignVCenter);
  return e;
}

}  // namespace

const TFrameStyles& FrameStyles() {
  static const TFrameStyles styles = MakeStyles();
  return styles;
}

const TFrameEditors& FrameEditors() {
  static const TFrameEditors editors = MakeEditors();
  return editors;
}
