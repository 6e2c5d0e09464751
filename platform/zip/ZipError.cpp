#include "platform/zip/ZipError.h"

namespace zip {

namespace {
QString Compose(const QString& archive, const QString& entry, const QString& message) {
  QString text;
  if (!archive.isEmpty()) text += archive + QStringLiteral(": ");
  if (!entry.isEmpty()) text += QStringLiteral("entry \"%1\": ").arg(entry);
  return text + message;
}
}  // namespace

ZipError::ZipError(ErrorKind kind, const QString& archive, const QString& entry, const QString& message)
    : std::runtime_error(Compose(archive, entry, message).toStdString()),
      kind_(kind),
      archive_(archive),
      entry_(entry),
      message_(message) {}

QString ZipError::Text() const { return Compose(archive_, entry_, message_); }

}  // namespace zip
