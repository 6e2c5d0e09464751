/*
 * Puts a header and a finished zip together in one file, and judges such a file by its first
 * bytes. The writing side streams the zip behind the header and turns any failed step into an
 * exception, while the checking side answers with a code and never looks into the zip itself.
 */
#include "archive/HeaderArchive.h"

#include <QFile>

#include <stdexcept>

#include "platform/sys/SafeFile.h"

namespace archive {

namespace {

[[noreturn]] void Fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

}  // namespace

void AppendHeaderAndZip(const QByteArray& header, const QString& target, const QString& zip) {
  QFile source(zip);
  if (!source.open(QIODevice::ReadOnly)) Fail(zip + QStringLiteral(": ") + source.errorString());
  sys::SafeFileWriter writer(target);
  sys::Status status = writer.Open();
  if (status) status = writer.Write(header);
  while (status && !source.atEnd()) {
    const QByteArray chunk = source.read(256 * 1024);
    if (chunk.isEmpty() && source.error() != QFileDevice::NoError) Fail(zip + QStringLiteral(": ") + source.errorString());
    status = writer.Write(chunk);
  }
  // Commit is reached only when the header and all chunks were written, as a failed status ends
  // the loop and skips this step.
  if (status) status = writer.Commit();
  if (!status) Fail(status.Error());
}

bool IsBidHeader(const QByteArray& header) {
  // Only the text before the first NUL counts, so padding after it cannot make up the 18 bytes
  // needed below. That minimum keeps both picks inside the text: bytes 0-3 and bytes 16-17.
  const QByteArray text = header.left(header.indexOf('\0') < 0 ? header.size() : header.indexOf('\0'));
  if (text.size() < 18) return false;
  return QByteArrayLiteral("ZBWJ,TBWJ,BDWJ").contains(text.mid(0, 4)) &&
         QByteArrayLiteral("QV,PY,KD").contains(text.mid(16, 2));
}

BidCheck CheckBidFileHeader(qint64 size, const QString& file) {
  QFile input(file);
  if (size < 0 || !input.open(QIODevice::ReadOnly)) return BidUnreadable;
  // The buffer holds the header whatever its size; a file shorter than it cannot be a bid file.
  const QByteArray header = input.read(size);
  // With size 64, a file of 63 bytes stops here, one of exactly 64 can reach BidNoArchive, and one
  // of 65 can give BidOk.
  if (header.size() < size) return BidUnreadable;
  if (!IsBidHeader(header)) return BidBadHeader;
  return input.size() > size ? BidOk : BidNoArchive;
}

}  // namespace archive
