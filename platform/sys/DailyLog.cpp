#include "platform/sys/DailyLog.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace sys {
namespace {

constexpr char kCategory[] = "qv.dailylog";

std::atomic<DailyLogWriter> gWriter{nullptr};
std::atomic<QtMessageHandler> gPrevious{nullptr};

void Route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The routine travels as the message's function name, so that nothing has to be parsed.
  const DailyLogWriter writer = gWriter.load();
  if (writer && context.category && std::strcmp(context.category, kCategory) == 0) {
    writer(QString::fromUtf8(context.function), message);
    return;
  }
  if (const QtMessageHandler previous = gPrevious.load()) {
    previous(type, context, message);
    return;
  }
  // Only while the route is being installed.
  std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

}  // namespace

void DailyLog(const QString& routine, const QString& text) {
  static const QLoggingCategory category(kCategory);
  if (!category.isWarningEnabled()) return;
  const QByteArray function = routine.toUtf8();
  QMessageLogger(nullptr, 0, function.constData(), kCategory).warning("%s", qUtf8Printable(text));
}

DailyLogWriter RouteDailyLog(DailyLogWriter writer) {
  static std::once_flag installed;
  std::call_once(installed, [] { gPrevious = qInstallMessageHandler(&Route); });
  return gWriter.exchange(writer);
}

}  // namespace sys
