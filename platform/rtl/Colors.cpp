#include "platform/rtl/Colors.h"

#include "platform/rtl/Numbers.h"

#include <QGuiApplication>
#include <QPalette>

namespace rtl {
namespace {

struct NamedColor {
  TColor value;
  const char* name;
};

constexpr NamedColor kNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// The palette entry that plays the part of each desktop colour.
QColor SystemPaletteColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 0:  // scroll bar
    case 15:  // button face
    case 4:   // menu
    case 30:  // menu bar
    case 10:  // borders
    case 11:
      return palette.color(QPalette::Button);
    case 1:   // desktop
    case 12:  // MDI background
      return palette.color(QPalette::Dark);
    case 2:  // caption
    case 27:
    case 13:  // highlight
    case 29:
    case 26:  // hot light
      return palette.color(QPalette::Highlight);
    case 3:  // inactive caption
    case 28:
      return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 5:  // window
      return palette.color(QPalette::Base);
    case 6:   // frame
    case 21:  // 3D dark shadow
      return palette.color(QPalette::Shadow);
    case 7:  // menu text
    case 8:  // window text
      return palette.color(QPalette::Text);
    case 9:   // caption text
    case 14:  // highlight text
      return palette.color(QPalette::HighlightedText);
    case 19:
      return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 16:  // button shadow
      return palette.color(QPalette::Mid);
    case 17:  // grey text
      return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
      return palette.color(QPalette::ButtonText);
    case 20:  // button highlight
      return palette.color(QPalette::Light);
    case 22:
      return palette.color(QPalette::Midlight);
    case 23:
      return palette.color(QPalette::ToolTipText);
    case 24:
      return palette.color(QPalette::ToolTipBase);
    default:
      return palette.color(QPalette::Window);
  }
}

}  // namespace

QString ColorToString(TColor color) {
  for (const NamedColor& n : kNames)
    if (n.value == color) return QString::fromLatin1(n.name);
  return QStringLiteral("$%1").arg(quint32(color), 8, 16, QChar(u'0')).toUpper();
}

bool TryStringToColor(const QString& text, TColor& color) {
  const QString trimmed = text.trimmed();
  for (const NamedColor& n : kNames) {
    if (trimmed.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
      color = n.value;
      return true;
    }
  }
  int value = 0;
  if (!TryStrToInt(trimmed, value)) return false;
  color = value;
  return true;
}

TColor StringToColor(const QString& text) {
  TColor color = 0;
  if (!TryStringToColor(text, color))
    throw ConvertError(QStringLiteral("'%1' is not a valid colour").arg(text));
  return color;
}

TColor StringToColorDef(const QString& text, TColor defaultValue) {
  TColor color = 0;
  return TryStringToColor(text, color) ? color : defaultValue;
}

QColor ToQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  if (color == clDefault) return QColor();
  if (quint32(color) & 0x80000000u) return SystemPaletteColor(int(quint32(color) & 0xFF));
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor FromQColor(const QColor& color) {
  if (!color.isValid()) return clDefault;
  if (color.alpha() == 0) return clNone;
  return RGB(color.red(), color.green(), color.blue());
}

}  // namespace rtl
