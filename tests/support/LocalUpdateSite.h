#pragma once
// A download site on this machine for the tests of the update programs: an HTTP server on
// 127.0.0.1 (a port the system picks) in a thread of its own. It serves a folder the test fills
// (the two version lists, UpgradeFile/<version>/FileList.txt and the packages) under
// "/down/yihao/", answers the site lookup "/cl/hqsj.ashx" with a set body, records every request
// and fails on purpose when told: a status, a cut after n bytes for the first k requests, wrong
// bytes, a delay. Every answer closes its connection.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class QThread;

namespace testsupport {

class LocalUpdateSite {
 public:
  // What a request for one path gets instead of the plain answer. An attempt is a HEAD with the GET
  // that follows it, or a GET alone.
  struct Fault {
    int status = 0;         // answer with this status and no file
    qint64 cutAfter = -1;   // send only this many bytes of the body, then close
    int times = -1;         // the fault holds for the first `times` attempts; -1 for all
    bool wrongBytes = false;  // the body with its first byte changed
    int delayMs = 0;        // wait this long before answering
  };
  struct Request {
    QString method;
    QString path;  // as asked, with its query
    qint64 startMs = 0;  // since the site started
    qint64 endMs = -1;   // when the answer was written whole or the connection ended
  };

  // Serves `folder` (made when missing).
  explicit LocalUpdateSite(QString folder);
  ~LocalUpdateSite();
  LocalUpdateSite(const LocalUpdateSite&) = delete;
  LocalUpdateSite& operator=(const LocalUpdateSite&) = delete;

  quint16 Port() const { return port_; }
  QString Root() const;          // "http://127.0.0.1:<port>"
  QString DownloadSite() const;  // Root() + "/down/yihao/"
  const QString& Folder() const { return folder_; }

  // The body of the site lookup, with its status.
  void SetLookupAnswer(const QByteArray& body, int status = 200);
  // A fault for the path below "/down/yihao/" ("UpgradeList.txt", "UpgradeFile/1.2/a.zip").
  void SetFault(const QString& relative, const Fault& fault);
  void ClearFaults();
  // The body of the path is sent at most this fast (bytes a second), fault or not.
  void SetRate(const QString& relative, qint64 bytesPerSecond);

  QList<Request> Requests() const;
  // The GET requests of a path below "/down/yihao/", and its HEAD requests. A client may send a GET
  // again by itself when a connection ends early; each attempt of the updater begins with a HEAD.
  int GetCount(const QString& relative) const { return Count(QStringLiteral("GET"), relative); }
  int HeadCount(const QString& relative) const { return Count(QStringLiteral("HEAD"), relative); }
  int Count(const QString& method, const QString& relative) const;
  void ClearRequests();

  // A file of the served folder.
  void WriteFile(const QString& relative, const QByteArray& bytes) const;
  // The version list "UpgradeList.txt" (one version a line, CR LF).
  void WriteVersionList(const QStringList& versions) const;
  // "UpgradeFile/<version>/FileList.txt" naming each file with its MD5 (upper case), optionally
  // forced, and an "Install" element.
  struct ListedFile {
    QString name;
    QByteArray bytes;
    bool forced = false;
    bool withSha256 = false;
  };
  void WriteVersion(const QString& version, const QList<ListedFile>& files, const QString& memo = {}) const;

  // [Site] DownSiteUrl and QvSiteUrl of the installation's "QvSiteConfig.ini", and [ID] PRODUCTID.
  void WriteSiteConfig(const QString& appDir, const QString& productId = QStringLiteral("JS")) const;

  void Stop();

  // Used by the server thread.
  struct Shared;

 private:
  QString folder_;
  quint16 port_ = 0;
  std::shared_ptr<Shared> shared_;
  QThread* thread_ = nullptr;
};

// A zip archive of the files (name -> bytes) through platform/zip.
QByteArray ZipBytes(const QList<QPair<QString, QByteArray>>& files);
// 32 upper-case hexadecimal digits.
QString Md5Hex(const QByteArray& bytes);
QString Sha256Hex(const QByteArray& bytes);

}  // namespace testsupport
