#pragma once
// The background picture of a cell: the picture's bytes as loaded, with its placement.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class TReportCell;
struct TRect;

class TBackImage {
 public:
  TReportCell* FOwnerCell = nullptr;  // the cell the picture belongs to; none for a picture alone
  double FWidth = 0;
  double FHeight = 0;
  int FHAlign = 0;
  int FVAlign = 0;
  int FDisplayMode = 0;
  QByteArray FBuffer;  // the picture file's bytes (BMP, JPEG, PNG, icon)

  bool IsEmpty() const { return FBuffer.isEmpty(); }
  // Loads a JPEG, BMP, PNG or icon through Qt's reader within its allocation limit; a metafile or
  // anything unreadable throws std::runtime_error with the reason. Loading and clearing repaint
  // the owner cell and mark its template modified.
  void LoadFromFile(const QString& fileName);
  void ClearImage();
  // Everything but the owner.
  void CopyFrom(const TBackImage& other);

  // The visible part of the picture for the screen at showScale, and where it goes relative to
  // the rectangle's left and top. An empty picture leaves all three as they were.
  void GetImage(const TRect& clientRect, double showScale, QImage& tmpBmp, int& offsetX, int& offsetY) const;
  // Draws the picture into clientRect on the painter's device (screen, image or printer).
  void ShowImage(QPainter& painter, const TRect& clientRect, double showScale) const;

 private:
  void Changed();
};

// Bilinear resampling of source into dest's size in integer arithmetic; dest takes source's pixel
// layout (15-bit pixels become 16-bit). A target one pixel wide or high takes the source's first
// column or row on that axis. Both must be at least 1 x 1.
QImage ResampleBitmap(const QImage& source, int destWidth, int destHeight);
// Only the window `part` of that destination (inside it), as its own image.
QImage ResampleBitmap(const QImage& source, int destWidth, int destHeight, const QRect& part);
