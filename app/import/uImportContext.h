#pragma once
// The state one pricing-project read shares between the reader and its grid loaders. It lives in
// the reader: one import at a time, and nothing of it outlives the reader.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class THTTbDataModCount;

// A member whose whole bytes are stored with its GCFX_ProjectFile row.
struct TFileText {
  QString GUIDA;
  QString GUIDB;
  QByteArray Text;
};

struct TImportContext {
  // Every reset of a node or row record takes the next TouchID, so they ascend in creation order.
  int TouchCounter = 1;
  QList<TFileText> FileTexts;
  // Paths of grid members that could be read only in part; the user is told once at the end.
  QStringList DamagedMembers;
  THTTbDataModCount* ModCount = nullptr;  // only during an import

  int NextTouchID() { return TouchCounter++; }
};
