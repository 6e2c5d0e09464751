/*
 * Composes the error text once for both uses: what() carries it as UTF-8, Text() as a QString, and
 * an empty file name drops the prefix.
 */
#include "platform/xls/XlsError.h"

namespace xls {

namespace {
QString Compose(const QString& fileName, const QString& message) {
  return fileName.isEmpty() ? message : fileName + QStringLiteral(": ") + message;
}
}  // namespace

XlsError::XlsError(const QString& fileName, const QString& message, XlsFault fault)
    : std::runtime_error(Compose(fileName, message).toStdString()), fileName_(fileName), message_(message), fault_(fault) {}

// The fault stays Other.
XlsError::XlsError(const QString& message) : XlsError(QString(), message) {}

QString XlsError::Text() const { return Compose(fileName_, message_); }

}  // namespace xls
