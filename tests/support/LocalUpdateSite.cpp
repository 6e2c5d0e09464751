/*
 * Serves a folder over HTTP on the loopback address from a thread of its own, and writes into that
 * folder the version lists, files and settings an update client asks for. Each accepted connection
 * gets an Exchange, which reads one request, logs it, picks an answer and closes. The test's
 * thread and the server thread meet in Shared: faults, rates, attempt counts, the lookup answer
 * and the request log are used under its lock. Files are read from disk at each request, so what
 * the Write methods change is served from the next request on.
 */
#include "LocalUpdateSite.h"

#include "platform/sys/IniFile.h"
#include "platform/zip/Pack.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace testsupport {

namespace {

const QByteArray kSitePath = "/down/yihao/";
const QByteArray kLookupPath = "/cl/hqsj.ashx";
constexpr qint64 kChunk = 1 << 20;
// Checked before a chunk is added, so the queue can come close to 5 MiB: 4 MiB less a byte, plus
// one chunk of 1 MiB.
constexpr qint64 kMaxQueued = 4 << 20;

QByteArray StatusLine(int status) {
  const char* text = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
  return "HTTP/1.1 " + QByteArray::number(status) + " " + text + "\r\n";
}

}  // namespace

// State common to the site object and its connections, held by shared_ptr so that it outlives
// either side. The folder and the clock's start are set before the thread runs and not changed
// afterwards, so the folder is read without the lock.
struct LocalUpdateSite::Shared {
  QString folder;
  QElapsedTimer clock;
  mutable QMutex lock;
  QByteArray lookupBody;
  int lookupStatus = 404;
  QHash<QString, Fault> faults;
  QHash<QString, qint64> rates;
  QHash<QString, int> attempts;    // attempts so far, by relative path
  // Lets Route tell a GET that follows its own HEAD from a new attempt.
  QHash<QString, bool> afterHead;  // the last request of the path was a HEAD
  QList<Request> requests;
};

namespace {

// One connection: reads the request, answers it, closes.
class Exchange : public QObject {
 public:
  // The socket is the parent, so deleting the socket deletes the exchange too, and timers started
  // with this as context then no longer fire.
  Exchange(QTcpSocket* socket, std::shared_ptr<LocalUpdateSite::Shared> shared)
      : QObject(socket), socket_(socket), shared_(std::move(shared)) {
    connect(socket_, &QTcpSocket::readyRead, this, &Exchange::Read);
    connect(socket_, &QTcpSocket::bytesWritten, this, &Exchange::Pump);
    // We are inside the socket's own signal here, so it is deleted later from the event loop and
    // not at once.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
      Finish();
      socket_->deleteLater();
    });
  }

 private:
  void Read() {
    // One request per connection: whatever comes after the first head, a body included, is read
    // and dropped.
    if (started_) {
      socket_->readAll();
      return;
    }
    head_ += socket_->readAll();
    // The head may arrive in pieces, so it is gathered until the blank line that ends it.
    const qsizetype end = head_.indexOf("\r\n\r\n");
    if (end < 0) return;
    started_ = true;
    const QList<QByteArray> line = head_.left(head_.indexOf("\r\n")).split(' ');
    method_ = QString::fromLatin1(line.value(0));
    const QByteArray target = line.value(1);
    {
      QMutexLocker locker(&shared_->lock);
      index_ = shared_->requests.size();
      // The target is logged as sent, with its escapes and query. The end time stays -1 until the
      // connection ends.
      shared_->requests.append({method_, QString::fromLatin1(target), shared_->clock.elapsed(), -1});
    }
    Route(target);
  }

  // Chooses the answer by path. For a target of /down/yihao/a%20b.txt?x=1 the query is cut and the
  // rest decoded, so faults, rates and attempts are looked up under "a b.txt".
  void Route(const QByteArray& target) {
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    if (path == kLookupPath) {
      QMutexLocker locker(&shared_->lock);
      const QByteArray body = shared_->lookupBody;
      const int status = shared_->lookupStatus;
      // The lock is not recursive and Finish takes it too, so it is released before the socket is
      // used.
      locker.unlock();
      Answer(status, body);
      return;
    }
    if (!path.startsWith(kSitePath)) {
      Answer(404, "no such page");
      return;
    }
    const QString relative = QUrl::fromPercentEncoding(path.mid(kSitePath.size()));
    LocalUpdateSite::Fault fault;
    bool faulty = false;
    {
      QMutexLocker locker(&shared_->lock);
      const bool head = method_ == QLatin1String("HEAD");
      int& count = shared_->attempts[relative];
      // A GET right after a HEAD belongs to the HEAD's attempt.
      if (head || !shared_->afterHead.value(relative)) ++count;
      shared_->afterHead[relative] = head;
      rate_ = shared_->rates.value(relative);
      const auto found = shared_->faults.constFind(relative);
      if (found != shared_->faults.cend()) {
        fault = *found;
        // Negative times means every attempt fails. With times = 2, attempts 1 and 2 are faulty
        // and attempt 3 is served properly; a HEAD and the GET right after it share one number, so
        // both fail or both pass.
        faulty = fault.times < 0 || count <= fault.times;
      }
    }
    // Runs after the lock is released, perhaps delayed, and so works on copies of the fault. A
    // fault status wins over a cut or wrong bytes.
    auto answer = [this, relative, fault, faulty] {
      if (faulty && fault.status != 0) {
        Answer(fault.status, "failing on purpose");
        return;
      }
      const QString file = shared_->folder + QLatin1Char('/') + relative;
      // Checked after decoding, so %2e%2e counts as a parent folder as well. A folder gets 404
      // like a missing file.
      if (relative.split(QLatin1Char('/')).contains(QStringLiteral("..")) || !QFileInfo(file).isFile()) {
        Answer(404, "no such file");
        return;
      }
      SendFile(file, faulty ? fault.cutAfter : -1, faulty && fault.wrongBytes);
    };
    if (faulty && fault.delayMs > 0)
      QTimer::singleShot(fault.delayMs, this, answer);
    else
      answer();
  }

  void Answer(int status, const QByteArray& body) {
    QByteArray reply = StatusLine(status) + "Content-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    if (method_ != QLatin1String("HEAD")) reply += body;
    socket_->write(reply);
    closing_ = true;
    Pump();
  }

  void SendFile(const QString& path, qint64 cutAfter, bool wrongBytes) {
    file_ = std::make_unique<QFile>(path);
    if (!file_->open(QIODevice::ReadOnly)) {
      file_.reset();
      Answer(500, "cannot read");
      return;
    }
    // The full size is announced even when the body will be cut, which is how the client can tell
    // that bytes are missing.
    socket_->write(StatusLine(200) + "Content-Type: application/octet-stream\r\nContent-Length: " +
                   QByteArray::number(file_->size()) + "\r\nConnection: close\r\n\r\n");
    if (method_ == QLatin1String("HEAD")) {
      // Headers only: a cut or wrong bytes are for the body.
      file_.reset();
      closing_ = true;
      Pump();
      return;
    }
    // A cut of 0 sends the headers and no body; a cut beyond the end sends the whole file.
    left_ = cutAfter >= 0 ? qMin(cutAfter, file_->size()) : file_->size();
    wrongBytes_ = wrongBytes;
    Pump();
  }

  // Moves the answer forward as far as it can go now. It is called again by bytesWritten and by
  // the pacing timer, so it must bear being entered at any point of a transfer.
  void Pump() {
    if (rate_ > 0 && file_ && left_ > 0) {
      // A tenth of a second's worth at a time.
      if (pacing_ || socket_->bytesToWrite() > 0) return;
      // At 1000 bytes a second this sends 100 bytes every 100 ms; rates below 10 still send one
      // byte a turn, so the transfer ends.
      QByteArray chunk = file_->read(qMin(qMax<qint64>(1, rate_ / 10), left_));
      left_ -= chunk.size();
      socket_->write(Spoil(chunk));
      pacing_ = true;
      QTimer::singleShot(100, this, [this] {
        pacing_ = false;
        Pump();
      });
      return;
    }
    while (file_ && left_ > 0 && socket_->bytesToWrite() < kMaxQueued) {
      QByteArray chunk = file_->read(qMin(kChunk, left_));
      if (chunk.isEmpty()) break;
      left_ -= chunk.size();
      socket_->write(Spoil(chunk));
    }
    if (file_ && left_ == 0) {
      file_.reset();
      closing_ = true;
    }
    if (closing_ && socket_->bytesToWrite() == 0) {
      // A cut closes the connection in order too: a reset could drop the bytes already sent, and a
      // client that saw no answer at all may send the request again by itself.
      closing_ = false;
      socket_->disconnectFromHost();
    }
  }

  // Changes the first byte of the body and then clears the flag. 0x50 becomes 0x0A: the length
  // stays right and the digest does not.
  QByteArray Spoil(QByteArray chunk) {
    if (wrongBytes_ && !chunk.isEmpty()) {
      chunk[0] = char(chunk[0] ^ 0x5A);
      wrongBytes_ = false;
    }
    return chunk;
  }

  void Finish() {
    // Index -1 means no complete head arrived, so there is no log entry to close.
    if (finished_ || index_ < 0) return;
    finished_ = true;
    QMutexLocker locker(&shared_->lock);
    // ClearRequests may have emptied the log while this connection was open.
    if (index_ < shared_->requests.size()) shared_->requests[index_].endMs = shared_->clock.elapsed();
  }

  QTcpSocket* socket_;
  std::shared_ptr<LocalUpdateSite::Shared> shared_;
  QByteArray head_;
  QString method_;
  bool started_ = false;
  bool closing_ = false;
  bool wrongBytes_ = false;
  bool finished_ = false;
  int index_ = -1;
  std::unique_ptr<QFile> file_;
  qint64 left_ = 0;
  qint64 rate_ = 0;
  bool pacing_ = false;
};

}  // namespace

LocalUpdateSite::LocalUpdateSite(QString folder) : folder_(std::move(folder)), shared_(std::make_shared<Shared>()) {
  QDir().mkpath(folder_);
  shared_->folder = folder_;
  shared_->clock.start();
  QSemaphore ready;
  // The server is created inside the thread so that its sockets belong to that thread's event
  // loop.
  thread_ = QThread::create([this, &ready] {
    QTcpServer server;
    std::shared_ptr<Shared> shared = shared_;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, shared] {
      while (QTcpSocket* socket = server.nextPendingConnection()) new Exchange(socket, shared);
    });
    server.listen(QHostAddress::LocalHost);
    // Written before the semaphore is released, so Root is valid as soon as the constructor
    // returns.
    port_ = server.serverPort();
    ready.release();
    QEventLoop loop;
    loop.exec();  // until the thread is told to quit
  });
  thread_->start();
  ready.acquire();
}

LocalUpdateSite::~LocalUpdateSite() { Stop(); }

// Can be called repeatedly. The log and the settings stay readable afterwards, since Shared lives
// on.
void LocalUpdateSite::Stop() {
  if (!thread_) return;
  thread_->quit();
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
}

QString LocalUpdateSite::Root() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

QString LocalUpdateSite::DownloadSite() const { return Root() + QString::fromLatin1(kSitePath); }

void LocalUpdateSite::SetLookupAnswer(const QByteArray& body, int status) {
  QMutexLocker locker(&shared_->lock);
  shared_->lookupBody = body;
  shared_->lookupStatus = status;
}

void LocalUpdateSite::SetFault(const QString& relative, const Fault& fault) {
  QMutexLocker locker(&shared_->lock);
  shared_->faults.insert(relative, fault);
  // Forgets earlier attempts, so the fault's times count from the next request.
  shared_->attempts.remove(relative);
  shared_->afterHead.remove(relative);
}

// Read when a request is routed: a transfer under way keeps its rate, and 0 lifts the limit.
void LocalUpdateSite::SetRate(const QString& relative, qint64 bytesPerSecond) {
  QMutexLocker locker(&shared_->lock);
  shared_->rates.insert(relative, bytesPerSecond);
}

// Rates and attempt counts stay as they are.
void LocalUpdateSite::ClearFaults() {
  QMutexLocker locker(&shared_->lock);
  shared_->faults.clear();
}

QList<LocalUpdateSite::Request> LocalUpdateSite::Requests() const {
  QMutexLocker locker(&shared_->lock);
  return shared_->requests;
}

// Compares with the target as sent, so relative must carry the same escapes and query as the
// request.
int LocalUpdateSite::Count(const QString& method, const QString& relative) const {
  int count = 0;
  for (const Request& r : Requests())
    if (r.method == method && r.path == QString::fromLatin1(kSitePath) + relative) ++count;
  return count;
}

// Attempts start again too, so a fault with limited times that is still set applies anew.
void LocalUpdateSite::ClearRequests() {
  QMutexLocker locker(&shared_->lock);
  shared_->requests.clear();
  shared_->attempts.clear();
  shared_->afterHead.clear();
}

void LocalUpdateSite::WriteFile(const QString& relative, const QByteArray& bytes) const {
  const QString path = folder_ + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void LocalUpdateSite::WriteVersionList(const QStringList& versions) const {
  WriteFile(QStringLiteral("UpgradeList.txt"), (versions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// Writes the files and their list together, with digests taken from the same bytes. File a.dll of
// version 2.0 goes to UpgradeFile/2.0/a.dll. UpgradeList.txt is not touched; WriteVersionList does
// that.
void LocalUpdateSite::WriteVersion(const QString& version, const QList<ListedFile>& files, const QString& memo) const {
  nlohmann::ordered_json list = nlohmann::ordered_json::object();
  list["UpgradeMemo"] = memo.toStdString();
  list["Install"] = nlohmann::ordered_json::array(
      {{{"FileName", "setup.exe"}, {"DownUrl", "https://example.com/down/setup.exe"}, {"FileMD5", ""}}});
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const ListedFile& f : files) {
    nlohmann::ordered_json e = {{"FileName", f.name.toStdString()},
                                {"FileMD5", Md5Hex(f.bytes).toStdString()},
                                {"Forcibly", f.forced}};
    if (f.withSha256) e["FileSHA256"] = Sha256Hex(f.bytes).toStdString();
    entries.push_back(e);
    WriteFile(QStringLiteral("UpgradeFile/%1/%2").arg(version, f.name), f.bytes);
  }
  list["FileList"] = entries;
  WriteFile(QStringLiteral("UpgradeFile/%1/FileList.txt").arg(version), QByteArray::fromStdString(list.dump(1)));
}

// The addresses contain the port of this instance, so the settings must be written again for
// another site object.
void LocalUpdateSite::WriteSiteConfig(const QString& appDir, const QString& productId) const {
  sys::IniFile ini(appDir + QStringLiteral("/QvSiteConfig.ini"));
  ini.SetAutoSave(false);
  ini.WriteString(QStringLiteral("Site"), QStringLiteral("DownSiteUrl"), DownloadSite());
  ini.WriteString(QStringLiteral("Site"), QStringLiteral("QvSiteUrl"), Root());
  ini.WriteString(QStringLiteral("ID"), QStringLiteral("PRODUCTID"), productId);
  ini.UpdateFile();
}

// Packs through a temporary folder that is removed on return; the result is empty when the archive
// cannot be opened.
QByteArray ZipBytes(const QList<QPair<QString, QByteArray>>& files) {
  QTemporaryDir dir;
  const QString archive = dir.filePath(QStringLiteral("p.zip"));
  QList<zip::PackEntry> entries;
  for (const auto& [name, bytes] : files) entries.append({name, zip::EntryKind::File, {}, bytes});
  zip::Pack(archive, entries);
  QFile file(archive);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives 32 uppercase hex digits, the form written to FileMD5.
QString Md5Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

QString Sha256Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
}

}  // namespace testsupport
