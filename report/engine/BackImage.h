#pragma once
// The background picture of a cell: the picture's bytes as loaded, with its placement.
#include <QByteArray>
#include <QString>

class TBackImage {
 public:
  double FWidth = 0;
  double FHeight = 0;
  int FHAlign = 0;
  int FVAlign = 0;
  int FDisplayMode = 0;
  int FLoadDpi = 96;
  QByteArray FBuffer;  // the picture file's bytes (BMP, JPEG, PNG, icon)

  bool IsEmpty() const { return FBuffer.isEmpty(); }
  // Loads a JPEG, BMP, PNG or icon through Qt's reader within its allocation limit; a metafile or
  // anything unreadable throws std::runtime_error with the reason.
  void LoadFromFile(const QString& fileName);
  void ClearImage();
  void CopyFrom(const TBackImage& other);
};
