#include "platform/sys/MessageChannel.h"

#include "platform/sys/NamedMutex.h"
#include "platform/sys/Paths.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace sys {

namespace {

constexpr quint32 kMagic = 0x51564D47;  // "QVMG"
constexpr quint8 kVersion = 1;
constexpr quint32 kMaxFrame = 64u << 20;

enum class Kind : quint8 { Post = 1, Send = 2, Probe = 3, ShowMaximized = 4 };

struct Request {
  Kind kind = Kind::Post;
  RemoteMessage message;
  QString caption;
};

QByteArray Frame(const QByteArray& body) {
  QByteArray frame(4, '\0');
  qToBigEndian(static_cast<quint32>(body.size()), frame.data());
  return frame + body;
}

QByteArray EncodeRequest(Kind kind, const RemoteMessage& m, const QString& caption) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << kVersion << static_cast<quint8>(kind) << m.message << static_cast<quint64>(m.wParam)
      << static_cast<qint64>(m.lParam) << static_cast<quint8>(m.copyData ? 1 : 0);
  if (m.copyData) out << static_cast<quint64>(m.copyData->dwData) << m.copyData->bytes;
  out << caption;
  return Frame(body);
}

std::optional<Request> DecodeRequest(const QByteArray& body) {
  QDataStream in(body);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  quint8 version = 0, kind = 0, hasData = 0;
  quint64 wParam = 0;
  qint64 lParam = 0;
  Request r;
  in >> magic >> version >> kind >> r.message.message >> wParam >> lParam >> hasData;
  if (magic != kMagic || version != kVersion || kind < 1 || kind > 4) return std::nullopt;
  r.kind = static_cast<Kind>(kind);
  r.message.wParam = static_cast<WParam>(wParam);
  r.message.lParam = static_cast<LParam>(lParam);
  if (hasData) {
    quint64 dwData = 0;
    CopyData data;
    in >> dwData >> data.bytes;
    data.dwData = static_cast<quintptr>(dwData);
    r.message.copyData = std::move(data);
  }
  in >> r.caption;
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return r;
}

QByteArray EncodeReply(bool ok, LResult result) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << static_cast<quint8>(ok ? 1 : 0) << static_cast<qint64>(result);
  return Frame(body);
}

// Takes one complete frame off the front of `buffer`; false while it is incomplete. `bad` is set for a
// frame no peer of ours would send.
bool TakeFrame(QByteArray& buffer, QByteArray& body, bool& bad) {
  bad = false;
  if (buffer.size() < 4) return false;
  const quint32 length = qFromBigEndian<quint32>(buffer.constData());
  if (length > kMaxFrame) {
    bad = true;
    return false;
  }
  if (static_cast<quint32>(buffer.size()) - 4 < length) return false;
  body = buffer.mid(4, length);
  buffer.remove(0, 4 + length);
  return true;
}

bool SameUser(qintptr descriptor) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == ::geteuid();
}

// Listeners of this process, so that a message to a class served here does not wait on our own socket.
struct LocalListeners {
  std::mutex mutex;
  std::map<QString, QPointer<MessageListener>> byClass;  // class name in lower case
};

LocalListeners& Locals() {
  static LocalListeners locals;
  return locals;
}

QPointer<MessageListener> LocalListener(const QString& className) {
  LocalListeners& l = Locals();
  std::lock_guard lock(l.mutex);
  const auto it = l.byClass.find(className.toLower());
  return it == l.byClass.end() ? QPointer<MessageListener>() : it->second;
}

// Runs `call` on the listener's thread and waits for it.
LResult RunOn(MessageListener* listener, const std::function<LResult()>& call) {
  if (listener->thread() == QThread::currentThread()) return call();
  LResult result = 0;
  QMetaObject::invokeMethod(
      listener, [&] { result = call(); }, Qt::BlockingQueuedConnection);
  return result;
}

// What the platform does to another program's window on ShowWindow: the window object itself is shown,
// its message handler never hears of it. Any window object with the slots of a top-level widget will do.
bool ShowMaximizedHere(WindowHandle window) {
  QObject* object = WindowObject(window);
  if (!object || object->metaObject()->indexOfMethod("showMaximized()") < 0) return false;
  if (!QMetaObject::invokeMethod(object, "showMaximized")) return false;
  if (object->metaObject()->indexOfMethod("raise()") >= 0) QMetaObject::invokeMethod(object, "raise");
  return true;
}

bool ProbeLocal(MessageListener* listener, const QString& caption) {
  const WindowHandle window = listener->Window();
  return IsWindow(window) && (caption.isEmpty() || WindowCaption(window) == caption);
}

// Connects, writes the request and, when an answer is wanted, reads it.
Result<QByteArray> Exchange(const QString& className, const QByteArray& request, bool wantReply, int timeoutMs) {
  const QString path = MessageSocketPath(className);
  if (path.isEmpty()) return Result<QByteArray>::Failure(QStringLiteral("no private runtime folder"));
  QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
    return Result<QByteArray>::Failure(
        QStringLiteral("no window of class %1: %2").arg(className, socket.errorString()));
  }
  socket.write(request);
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
      return Result<QByteArray>::Failure(
          QStringLiteral("cannot reach window of class %1: %2").arg(className, socket.errorString()));
    }
  }
  if (!wantReply) {
    socket.disconnectFromServer();
    return QByteArray();
  }
  QByteArray buffer;
  QByteArray body;
  bool bad = false;
  while (!TakeFrame(buffer, body, bad)) {
    if (bad) return Result<QByteArray>::Failure(QStringLiteral("malformed answer from %1").arg(className));
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      return Result<QByteArray>::Failure(QStringLiteral("no answer from window of class %1").arg(className));
    }
    buffer += socket.readAll();
  }
  return body;
}

Result<LResult> DecodeReply(const QByteArray& body, const QString& className) {
  QDataStream in(body);
  in.setVersion(QDataStream::Qt_6_0);
  quint8 ok = 0;
  qint64 result = 0;
  in >> ok >> result;
  if (in.status() != QDataStream::Ok)
    return Result<LResult>::Failure(QStringLiteral("malformed answer from %1").arg(className));
  if (!ok) return Result<LResult>::Failure(QStringLiteral("no window of class %1").arg(className));
  return static_cast<LResult>(result);
}

}  // namespace

QString MessageSocketPath(const QString& className) {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty() || className.isEmpty()) return {};
  const QString key = className.toLower();
  const QString prefix = folder + QStringLiteral("/qvmsg-%1-").arg(::geteuid());
  QString path = prefix + SafeFileName(key);
  // A local socket's path must fit sockaddr_un.
  if (QFile::encodeName(path).size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path))) {
    path = prefix + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
  }
  return path;
}

MessageListener::MessageListener(QObject* parent) : QObject(parent) {}

MessageListener::~MessageListener() { Close(); }

bool MessageListener::IsListening() const { return server_ && server_->isListening(); }

Status MessageListener::Listen(const QString& className, WindowHandle window) {
  Close();
  const QString path = MessageSocketPath(className);
  if (path.isEmpty()) return Status::Failure(QStringLiteral("no socket for window class %1").arg(className));
  // The class lock, not the socket file, says whether a receiver lives: a killed receiver leaves its
  // socket behind but never its lock.
  auto classLock = std::make_unique<NamedMutex>(QStringLiteral("QvWindowClass-%1").arg(className.toLower()));
  if (!classLock->IsHeld()) return Status::Failure(classLock->Error());
  if (classLock->AlreadyExisted()) {
    return Status::Failure(QStringLiteral("another program listens for window class %1").arg(className));
  }
  QLocalServer::removeServer(path);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(path)) {
    return Status::Failure(
        QStringLiteral("cannot listen for window class %1: %2").arg(className, server->errorString()));
  }
  server_ = std::move(server);
  classLock_ = std::move(classLock);
  className_ = className;
  window_ = window;
  connect(server_.get(), &QLocalServer::newConnection, this, &MessageListener::Accept);
  LocalListeners& l = Locals();
  std::lock_guard lock(l.mutex);
  l.byClass[className.toLower()] = this;
  return {};
}

void MessageListener::Close() {
  if (!server_) return;
  {
    LocalListeners& l = Locals();
    std::lock_guard lock(l.mutex);
    const auto it = l.byClass.find(className_.toLower());
    if (it != l.byClass.end() && it->second == this) l.byClass.erase(it);
  }
  server_->close();  // also removes the socket file
  server_.reset();
  classLock_.reset();
}

LResult MessageListener::Deliver(const RemoteMessage& message) {
  if (!IsWindow(window_)) return 0;
  if (!message.copyData) {
    // Its handler would take the sender's number for the address of a block.
    if (message.message == WM_COPYDATA) return 0;
    return SendMessage(window_, message.message, message.wParam, message.lParam);
  }
  CopyDataStruct block;
  block.dwData = message.copyData->dwData;
  block.cbData = static_cast<quint32>(message.copyData->bytes.size());
  block.lpData = message.copyData->bytes.constData();
  return SendMessage(window_, message.message, message.wParam, reinterpret_cast<LParam>(&block));
}

void MessageListener::Accept() {
  while (server_ && server_->hasPendingConnections()) {
    QLocalSocket* socket = server_->nextPendingConnection();
    if (!SameUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    Serve(socket);
  }
}

void MessageListener::Serve(QLocalSocket* socket) {
  auto buffer = std::make_shared<QByteArray>();
  auto drain = [this, socket, buffer] {
    *buffer += socket->readAll();
    QByteArray body;
    bool bad = false;
    while (TakeFrame(*buffer, body, bad)) {
      const std::optional<Request> request = DecodeRequest(body);
      if (!request) {
        bad = true;
        break;
      }
      QPointer<QLocalSocket> peer(socket);
      // Handlers run from the event loop, never inside the socket's own signal, so that a handler may
      // close the window (and this listener) safely.
      QMetaObject::invokeMethod(
          this,
          [this, peer, request = *request] {
            switch (request.kind) {
              case Kind::Post:
                Deliver(request.message);
                break;
              case Kind::Send: {
                const bool alive = IsWindow(window_);
                const LResult result = alive ? Deliver(request.message) : 0;
                if (peer) peer->write(EncodeReply(alive, result));
                break;
              }
              case Kind::Probe: {
                const bool match =
                    IsWindow(window_) && (request.caption.isEmpty() || WindowCaption(window_) == request.caption);
                if (peer) peer->write(EncodeReply(match, 0));
                break;
              }
              case Kind::ShowMaximized: {
                const bool shown = ShowMaximizedHere(window_);
                if (peer) peer->write(EncodeReply(shown, 0));
                break;
              }
            }
          },
          Qt::QueuedConnection);
    }
    if (bad) {
      buffer->clear();
      socket->abort();  // not one of our senders
    }
  };
  connect(socket, &QLocalSocket::readyRead, this, drain);
  connect(socket, &QLocalSocket::disconnected, this, [socket, drain] {
    drain();  // a poster may hang up right after writing
    socket->deleteLater();
  });
  if (socket->bytesAvailable() > 0) drain();
}

Status PostMessageToClass(const QString& className, const RemoteMessage& message, int timeoutMs) {
  if (QPointer<MessageListener> local = LocalListener(className)) {
    if (!ProbeLocal(local, {})) return Status::Failure(QStringLiteral("no window of class %1").arg(className));
    QMetaObject::invokeMethod(
        local.data(),
        [local, message] {
          if (local) local->Deliver(message);
        },
        Qt::QueuedConnection);
    return {};
  }
  const Result<QByteArray> sent = Exchange(className, EncodeRequest(Kind::Post, message, {}), false, timeoutMs);
  return sent.Ok() ? Status() : Status::Failure(sent.Error());
}

Result<LResult> SendMessageToClass(const QString& className, const RemoteMessage& message, int timeoutMs) {
  if (QPointer<MessageListener> local = LocalListener(className)) {
    if (!ProbeLocal(local, {})) return Result<LResult>::Failure(QStringLiteral("no window of class %1").arg(className));
    return RunOn(local, [local, &message] { return local ? local->Deliver(message) : 0; });
  }
  const Result<QByteArray> answer = Exchange(className, EncodeRequest(Kind::Send, message, {}), true, timeoutMs);
  if (!answer.Ok()) return Result<LResult>::Failure(answer.Error());
  return DecodeReply(answer.Value(), className);
}

Status ShowClassWindowMaximized(const QString& className, int timeoutMs) {
  if (QPointer<MessageListener> local = LocalListener(className)) {
    if (!ProbeLocal(local, {})) return Status::Failure(QStringLiteral("no window of class %1").arg(className));
    const bool shown = RunOn(local, [local] { return local && ShowMaximizedHere(local->Window()) ? 1 : 0; }) != 0;
    return shown ? Status() : Status::Failure(QStringLiteral("the window of class %1 cannot be shown").arg(className));
  }
  const Result<QByteArray> answer =
      Exchange(className, EncodeRequest(Kind::ShowMaximized, {}, {}), true, timeoutMs);
  if (!answer.Ok()) return Status::Failure(answer.Error());
  if (!DecodeReply(answer.Value(), className).Ok()) {
    return Status::Failure(QStringLiteral("the window of class %1 cannot be shown").arg(className));
  }
  return {};
}

bool WindowClassExists(const QString& className, const QString& caption, int timeoutMs) {
  if (QPointer<MessageListener> local = LocalListener(className)) return ProbeLocal(local, caption);
  const Result<QByteArray> answer = Exchange(className, EncodeRequest(Kind::Probe, {}, caption), true, timeoutMs);
  return answer.Ok() && DecodeReply(answer.Value(), className).Ok();
}

}  // namespace sys
