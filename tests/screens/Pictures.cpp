/*
 * Draws windows into PNG files and adds up failures and cut texts in counters shared by the whole
 * run, so SetPictureFolder comes before the first Save and WalkResult after the last.
 */
#include "tests/screens/Pictures.h"

#include "tests/screens/CutTexts.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace screens {

namespace {
QString outFolder;
int failures = 0;
int cutTexts = 0;
}  // namespace

void Settle(int ms) {
  // The local event loop keeps timers, layouts and paints going during the wait; a plain sleep
  // would hold them up.
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

void SetPictureFolder(const QString& folder) {
  outFolder = folder;
  QDir().mkpath(folder);
}

void Fail(const QString& what) {
  std::fprintf(stderr, "screens: %s\n", qPrintable(what));
  ++failures;
}

void Save(QWidget& window, const QString& name) {
  const QString path = QDir(outFolder).filePath(name + QStringLiteral(".png"));
  if (window.grab().save(path)) std::printf("%s\n", qPrintable(path));
  else Fail(path + QStringLiteral(" not written"));
  for (const CutText& cut : OutsideScreen(window) + FindCutTexts(window)) {
    std::printf("cut: %s: %s\n", qPrintable(name), qPrintable(cut.Describe()));
    ++cutTexts;
  }
  std::fflush(stdout);
}

int WalkResult() {
  std::printf("%d cut texts, %d steps missed\n", cutTexts, failures);
  return failures == 0 && cutTexts == 0 ? 0 : 1;
}

}  // namespace screens
