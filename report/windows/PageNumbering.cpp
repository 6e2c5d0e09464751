/*
 * Turns a caller's page numbers into the settings for a build and derives a fallback title from a
 * file name. The preview variant runs the plain rules first and then overrides only start and
 * total.
 */
#include "report/windows/PageNumbering.h"

#include <algorithm>


namespace report {

PrepareNumbers PageNumbering(int startPageNum, int totalPageCount, int pageFootPageNum) {
  PrepareNumbers n;
  if (startPageNum >= 0 && totalPageCount >= 0) {
    n.startPageNum = startPageNum;
    n.totalPageCount = totalPageCount;
    n.usePageNumParam = true;
  } else if (startPageNum == -2) {
    n.notPrintPageNum = true;
  }
  if (pageFootPageNum != -1) {
    n.addPageFood = true;
    n.pageFoodPageNum = pageFootPageNum;
  }
  return n;
}

PrepareNumbers PreviewPageNumbering(int startPageNum, int totalPageCount, int pageFootPageNum) {
  PrepareNumbers n = PageNumbering(startPageNum, totalPageCount, pageFootPageNum);
  // Numbers the caller gave win: (3, 10, 5) keeps 3 and 10, while (-1, 0, 5) gives -1, -1 and a
  // foot from 5.
  if (n.addPageFood && !n.usePageNumParam) {
    n.startPageNum = -1;
    n.totalPageCount = -1;
  }
  return n;
}

QString ReportTitleOf(const QString& fileName, const QString& title) {
  if (!title.isEmpty()) return title;
  // Both separators: a stored path may carry the other system's.
  QString name = fileName.mid(std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

}  // namespace report
