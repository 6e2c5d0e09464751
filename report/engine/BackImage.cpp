/*
 * Loads, clears and copies the encoded bytes of a cell's picture. Loading decodes the file once
 * only to prove it readable; the decoded image is dropped and the original bytes are kept. The
 * checks throw before the first field is assigned, so a refused file leaves the previous picture
 * whole. Loading and clearing then notify the owner's control, while copying does not.
 */
#include "report/engine/BackImage.h"

#include "platform/paint/Screen.h"
#include "report/engine/ReportControl.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <stdexcept>

void TBackImage::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot open " + fileName.toStdString());
  const QByteArray bytes = file.readAll();
  const QString lower = fileName.toLower();
  if (lower.endsWith(QStringLiteral(".wmf")) || lower.endsWith(QStringLiteral(".emf")))
    throw std::runtime_error("metafiles are not supported as cell pictures");
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The reader sees only a buffer, so the format is found from the content: a PNG named with a
  // .jpg ending still loads.
  const QByteArray format = reader.format();
  if (format != "jpeg" && format != "jpg" && format != "bmp" && format != "png" && format != "ico")
    throw std::runtime_error("not a JPEG, BMP, PNG or icon picture: " + fileName.toStdString());
  const QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error(reader.errorString().toStdString());
  FBuffer = bytes;
  // The picture's printed size is its pixels at the screen's resolution when it was loaded.
  FWidth = FHeight = paint::ScreenPixelsPerInch();
  Changed();
}

void TBackImage::ClearImage() {
  FBuffer.clear();
  FWidth = FHeight = 0;
  Changed();
}

void TBackImage::Changed() {
  TReportControl* control = FOwnerCell ? FOwnerCell->Control() : nullptr;
  if (!control) return;
  control->InvalidateRect(FOwnerCell->FCellRect, true);
  // The picture is part of the template: closing must ask to save it.
  control->ChangeModified(true);
}

void TBackImage::CopyFrom(const TBackImage& other) {
  FWidth = other.FWidth;
  FHeight = other.FHeight;
  FHAlign = other.FHAlign;
  FVAlign = other.FVAlign;
  FDisplayMode = other.FDisplayMode;
  FBuffer = other.FBuffer;
}
