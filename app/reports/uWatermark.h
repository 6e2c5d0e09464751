#pragma once
// One line of watermark text over every page that the main program previews or prints from its
// preview: hollow or filled letters, turned and placed between the page margins. The settings come
// from AppDir + "gcsz/Watermark.dat", read once when a report control is made.
#include "platform/paint/LogFont.h"

#include <QHash>
#include <QPainterPath>
#include <QString>

class QPainter;
class TReportControl;
struct TRect;

class TWatermark {
 public:
  TWatermark();

  QString sText;
  paint::LOGFONTW lFont{};  // lfEscapement: tenths of a degree, counter-clockwise
  double nSize = 42;        // points
  unsigned cColor = 0;      // red in the low byte
  QString hPos = QStringLiteral("居中");
  QString vPos = QStringLiteral("居中");
  bool IfAdd = false;
  bool IfBlank = true;  // outlines only

  // The text's outline at the origin for a font, made once for each font and text.
  const QPainterPath& Outline(const QFont& font, qreal ascent) const;

 private:
  mutable QHash<QString, QPainterPath> outlines_;
};

// The settings file of the program folder; a missing file leaves the defaults (no watermark).
void LoadWatermarkSettings(TWatermark& watermark);
// The same from a given file.
void LoadWatermarkSettings(TWatermark& watermark, const QString& fileName);

// Draws the watermark of control on the painter's device: isPre for the screen (at the control's
// zoom), else for the printer (at 100 %). cRect, in device pixels, clips filled letters only.
void DrawWaterMark(const TReportControl& control, const TWatermark& watermark, QPainter& painter,
                   const TRect& cRect, bool isPre);
