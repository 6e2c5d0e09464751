#pragma once
// The current printer's papers for the page dialogs and the workbook export, and the choice of a
// paper by its size.
#include <QList>
#include <QPixmap>
#include <stdexcept>

#include "platform/paint/Printers.h"

namespace report {

// The papers cannot be read (no printer included).
class PaperListError : public std::runtime_error {
 public:
  PaperListError();
  static QString Text() { return QStringLiteral("不能获取打印机设备驱动程序性能,操作终止!"); }
};

struct PrinterPapers {
  QList<paint::Paper> papers;
  bool landscape = false;  // the printer is set to landscape
};
// The current printer opened again and asked for its papers; PaperListError when it cannot be.
PrinterPapers ReadPrinterPapers();

// The first paper whose size in tenths of a millimetre, each side divided by 10 and rounded,
// equals (width, height) in millimetres, or (height, width) for landscape; −1 for none.
int PaperIndexBySize(const QList<paint::Paper>& papers, int width, int height, bool landscape);

// The picture beside "纵向" and "横向": a ruled sheet upright or on its side.
QPixmap OrientationPicture(bool landscape);

}  // namespace report
