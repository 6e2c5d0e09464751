#pragma once
// One package from the download site into "update/": a HEAD request, then a GET whose bytes go to
// "<name>.part" while their digests are taken on threads of their own; the file gets its name only
// once the transfer is complete, so a failed transfer leaves nothing behind. Everything runs on the
// event loop of the caller's thread.
#include "update/common/Digest.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace update {

class FileTransfer : public QObject {
  Q_OBJECT
 public:
  // readTimeoutMs: how long the transfer may go without a byte arriving.
  FileTransfer(QUrl url, QString target, int readTimeoutMs, QObject* parent = nullptr);
  ~FileTransfer() override;

  void Start();
  // Ends the transfer as failed; Finished follows.
  void Abort();

  const QUrl& Url() const { return url_; }
  const QString& Target() const { return target_; }
  // The digests of the bytes written, once Finished(true) has come.
  const TFileDigests& Digests() const { return digests_; }

 signals:
  // The size the site gives for the file (-1 when it gives none).
  void Begun(qint64 total);
  void Progress(qint64 received, qint64 total);
  // ok: the file is in place under its name. error says why not, naming the host only.
  void Finished(bool ok, const QString& error);

 private:
  void HeadDone();
  void ReadAvailable();
  void GetDone();
  void Fail(const QString& error);
  void Succeed();
  QString Describe(QNetworkReply& reply) const;

  QUrl url_;
  QString target_;
  QString part_;
  int readTimeoutMs_;
  std::unique_ptr<QNetworkAccessManager> manager_;
  QNetworkReply* reply_ = nullptr;
  std::unique_ptr<QFile> file_;
  std::unique_ptr<DigestStream> stream_;
  TFileDigests digests_;
  qint64 received_ = 0;
  qint64 declared_ = -1;
  bool getFinished_ = false;
  bool done_ = false;
};

}  // namespace update
