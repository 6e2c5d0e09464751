#include "update/common/Transfer.h"

#include "update/common/SiteAddress.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cstdio>

namespace update {

namespace {

constexpr qint64 kChunk = 1 << 20;
// Bytes the digest threads may lag behind before reading pauses; the socket then waits too.
constexpr qint64 kMaxPendingDigest = 64 << 20;
constexpr qint64 kReadBuffer = 8 << 20;
const QByteArray kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";

}  // namespace

FileTransfer::FileTransfer(QUrl url, QString target, int readTimeoutMs, QObject* parent)
    : QObject(parent), url_(std::move(url)), target_(std::move(target)), part_(target_ + QStringLiteral(".part")),
      readTimeoutMs_(readTimeoutMs) {}

FileTransfer::~FileTransfer() {
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
  }
  if (file_) {
    file_->close();
    QFile::remove(part_);
  }
}

QString FileTransfer::Describe(QNetworkReply& reply) const {
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply.error() == QNetworkReply::NoError || status >= 400)
    return QStringLiteral("%1: HTTP %2").arg(HostOf(url_)).arg(status);
  return QStringLiteral("%1: %2").arg(HostOf(url_), reply.errorString().section(QLatin1String(" - "), -1));
}

void FileTransfer::Start() {
  if (!IsWebAddress(url_.toString())) {
    QTimer::singleShot(0, this, [this] { Fail(QStringLiteral("no valid web address")); });
    return;
  }
  manager_ = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest request = UpdateRequest(url_, readTimeoutMs_);
  request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
  reply_ = manager_->head(request);
  connect(reply_, &QNetworkReply::finished, this, &FileTransfer::HeadDone);
}

void FileTransfer::Abort() {
  if (done_) return;
  Fail(QStringLiteral("%1: cancelled").arg(HostOf(url_)));
}

void FileTransfer::HeadDone() {
  QNetworkReply* head = reply_;
  reply_ = nullptr;
  head->deleteLater();
  const int status = head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (head->error() != QNetworkReply::NoError || status >= 300) {
    Fail(Describe(*head));
    return;
  }
  file_ = std::make_unique<QFile>(part_);
  if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const QString error = file_->errorString();
    file_.reset();
    Fail(QStringLiteral("%1: %2").arg(part_, error));
    return;
  }
  stream_ = std::make_unique<DigestStream>();
  QNetworkRequest request = UpdateRequest(url_, readTimeoutMs_);
  request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
  reply_ = manager_->get(request);
  reply_->setReadBufferSize(kReadBuffer);
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    declared_ = length.isValid() ? length.toLongLong() : -1;
    emit Begun(declared_);
  });
  connect(reply_, &QNetworkReply::readyRead, this, &FileTransfer::ReadAvailable);
  connect(reply_, &QNetworkReply::downloadProgress, this, &FileTransfer::Progress);
  connect(reply_, &QNetworkReply::finished, this, [this] {
    getFinished_ = true;
    ReadAvailable();
  });
}

void FileTransfer::ReadAvailable() {
  if (done_ || !reply_) return;
  while (reply_->bytesAvailable() > 0) {
    if (stream_->Pending() > kMaxPendingDigest) {
      // The digests catch up first; the socket's buffer holds the rest meanwhile.
      QTimer::singleShot(5, this, &FileTransfer::ReadAvailable);
      return;
    }
    const QByteArray bytes = reply_->read(kChunk);
    if (bytes.isEmpty()) break;
    if (file_->write(bytes) != bytes.size()) {
      Fail(QStringLiteral("%1: %2").arg(part_, file_->errorString()));
      return;
    }
    received_ += bytes.size();
    stream_->Add(bytes);
  }
  if (getFinished_) GetDone();
}

void FileTransfer::GetDone() {
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply_->error() != QNetworkReply::NoError || status != 200) {
    Fail(Describe(*reply_));
    return;
  }
  if (declared_ >= 0 && received_ != declared_) {
    Fail(QStringLiteral("%1: %2 of %3 bytes").arg(HostOf(url_)).arg(received_).arg(declared_));
    return;
  }
  Succeed();
}

void FileTransfer::Succeed() {
  reply_->deleteLater();
  reply_ = nullptr;
  const bool flushed = file_->flush();
  file_->close();
  file_.reset();
  digests_ = stream_->Finish();
  stream_.reset();
  if (!flushed || std::rename(QFile::encodeName(part_).constData(), QFile::encodeName(target_).constData()) != 0) {
    QFile::remove(part_);
    done_ = true;
    emit Finished(false, QStringLiteral("%1: cannot be written").arg(target_));
    return;
  }
  RememberDigests(target_, digests_);
  done_ = true;
  emit Finished(true, QString());
}

void FileTransfer::Fail(const QString& error) {
  if (done_) return;
  done_ = true;
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
    reply_ = nullptr;
  }
  if (file_) {
    file_->close();
    file_.reset();
  }
  stream_.reset();
  QFile::remove(part_);
  emit Finished(false, error);
}

}  // namespace update
