// Linked into every benchmark: the program's debug output (the recalculations' "RunTime：" lines,
// the writers' row counts) stays out of the benchmark's output, which holds its figures. Warnings
// and errors still go to standard error.
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

QtMessageHandler gNext = nullptr;

void DropDebugOutput(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  if (gNext)
    gNext(type, context, message);
  else
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

[[maybe_unused]] const bool gInstalled = [] {
  gNext = qInstallMessageHandler(DropDebugOutput);
  return true;
}();

}  // namespace
