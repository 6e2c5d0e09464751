/*
 * Makes short HTTP requests and connection tests that look synchronous to the caller but wait on a
 * local event loop. DownloadToFile builds on FetchBytes, which holds the whole body in memory, and
 * writes the file only once that body is complete. RequestQuit sets a process-wide flag and ends
 * the running loops; the flag is never cleared here, so later fetches fail at once. Because events
 * are handled during a wait, the caller's other slots may run before the call returns.
 */
#include "update/common/Network.h"

#include "platform/sys/SafeFile.h"
#include "update/common/SiteAddress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <memory>

namespace update {

namespace {

constexpr int kConnectTimeoutMs = 3000;

std::atomic<bool> quitRequested{false};

ReachabilityProbe& Probe() {
  static ReachabilityProbe probe;
  return probe;
}

int SystemReachability() {
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return -1;
  const QNetworkInformation* info = QNetworkInformation::instance();
  if (!info) return -1;
  // Every state other than disconnected and unknown, such as a local network only, counts as
  // connected.
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected: return 0;
    case QNetworkInformation::Reachability::Unknown: return -1;
    default: return 1;
  }
}

QString Failure(const QUrl& url, QNetworkReply& reply) {
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // An answer without a Qt error but with a status other than 200 is named by its status, as "HTTP
  // 204". A refused connection has no status and gives "network error 1".
  if (reply.error() == QNetworkReply::NoError || status >= 400)
    return QStringLiteral("%1: HTTP %2").arg(HostOf(url)).arg(status);
  return QStringLiteral("%1: network error %2").arg(HostOf(url)).arg(int(reply.error()));
}

}  // namespace

sys::Result<QByteArray> FetchBytes(const QUrl& url, int readTimeoutMs, qint64 maxBytes) {
  using R = sys::Result<QByteArray>;
  if (QuitRequested()) return R::Failure(QStringLiteral("cancelled"));
  if (!url.isValid() || !IsWebAddress(url.toString())) return R::Failure(QStringLiteral("no valid web address"));
  QNetworkAccessManager manager;
  // Declared after the manager, so the reply is destroyed before it.
  std::unique_ptr<QNetworkReply> reply(manager.get(UpdateRequest(url, readTimeoutMs)));
  bool tooLarge = false;
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64 total) {
    // The total is -1 while the server has not told the length, so the bytes received are checked
    // as well. A length told in advance stops the transfer early.
    if (received > maxBytes || total > maxBytes) {
      tooLarge = true;
      reply->abort();
    }
  });
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // A reply that has already finished sends no further signal, and the loop would then wait
  // without end.
  if (!reply->isFinished()) loop.exec();
  if (!reply->isFinished() || QuitRequested()) {
    reply->abort();
    return R::Failure(QStringLiteral("cancelled"));
  }
  // Tested before the reply's error, because the abort sets one of its own and would hide the
  // reason.
  if (tooLarge) return R::Failure(QStringLiteral("%1: answer too large").arg(HostOf(url)));
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status != 200) return R::Failure(Failure(url, *reply));
  return reply->readAll();
}

sys::Status DownloadToFile(const QUrl& url, const QString& file, int readTimeoutMs) {
  const auto body = FetchBytes(url, readTimeoutMs);
  if (!body) {
    // A file left by an earlier download goes too, so that it cannot be taken for the result of
    // this one.
    QFile::remove(file);
    return sys::Status::Failure(body.Error());
  }
  const sys::Status written = sys::WriteFileSafely(file, body.Value());
  if (!written) QFile::remove(file);
  return written;
}

bool CheckInternetConnection(int mode, const QString& siteRoot) {
  try {
    // Only a plain 0 means no connection; -1 for unknown passes as connected.
    if (mode == 0) return (Probe() ? Probe()() : SystemReachability()) != 0;
    const QUrl root = SiteAddress(siteRoot);
    if (!root.isValid() || QuitRequested()) return false;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    socket.connectToHost(root.host(), quint16(root.port(root.scheme() == QLatin1String("https") ? 443 : 80)));
    timer.start(kConnectTimeoutMs);
    // The attempt may be decided already, and its signal would then have come before the loop;
    // waiting would only use up the time-out.
    if (socket.state() != QAbstractSocket::ConnectedState && socket.state() != QAbstractSocket::UnconnectedState)
      loop.exec();
    // The loop ends alike on success, error, time-out or quit, so the socket's state decides.
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return connected;
  } catch (...) {
    return false;
  }
}

void SetReachabilityProbe(ReachabilityProbe probe) { Probe() = std::move(probe); }

void RequestQuit() {
  // Set before the loops are ended, so that a call waking from its wait already finds the request.
  quitRequested = true;
  // Every waiting loop of the thread ends; the calls see the request and give up.
  QCoreApplication::exit(0);
}

bool QuitRequested() { return quitRequested; }

}  // namespace update

