// The other program of the open-request tests: sends one message to "QvRepDesign" and prints the
// answer ("answer N", or "failed" with the reason).
//   path PATH      the path as NUL-terminated UTF-16
//   bytes HEX      a copy-data block of exactly these bytes
//   blockless      a copy-data message without a block, lParam 0x1234
//   other          another message with a block holding a path
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "platform/sys/MessageChannel.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString mode = args.value(1);
  sys::RemoteMessage message;
  message.message = sys::WM_COPYDATA;
  if (mode == QLatin1String("path") || mode == QLatin1String("other")) {
    const QString path = args.value(2);
    message.copyData = sys::CopyData{0, QByteArray(reinterpret_cast<const char*>(path.utf16()), (path.size() + 1) * 2)};
    if (mode == QLatin1String("other")) message.message = sys::WM_USER + 7;
  } else if (mode == QLatin1String("bytes")) {
    message.copyData = sys::CopyData{0, QByteArray::fromHex(args.value(2).toLatin1())};
  } else if (mode == QLatin1String("blockless")) {
    message.lParam = 0x1234;
  } else {
    return 2;
  }
  const sys::Result<sys::LResult> answer = sys::SendMessageToClass(QStringLiteral("QvRepDesign"), message);
  if (answer.Ok())
    std::printf("answer %lld\n", static_cast<long long>(answer.Value()));
  else
    std::printf("failed %s\n", answer.Error().toUtf8().constData());
  return 0;
}
