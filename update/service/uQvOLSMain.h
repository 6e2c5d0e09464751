#pragma once
// The online service's only form, created hidden and never shown: it finds the download site,
// fetches the server's version list, compares it with the installed version, tells the main window
// by one of the notices 3025, 3026 or 3027 and ends the program. While the site cannot be reached it
// waits; it ends as soon as the main program is gone.
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace sys {
class MessageListener;
class NamedMutex;
}

// The client program's number in the service's mutex: no client program is delivered with this
// system, so it is 0.
int ClientVersionNumber();

// The period of the check timer for the setting "Refresh": 1800000 ms for 1 to 1799999, else 0
// (no timer: one check at once).
int CheckPeriodFor(int refresh);

// One service per product and client: holds the mutex "QVONLINESERVICE_<product>_<client>" for the
// rest of the process and returns it; nothing when another process holds it already (or it cannot be
// held), and the new process ends.
std::unique_ptr<sys::NamedMutex> CheckServiceInstance(const QString& productId, int clientNumber);

// The values the program reads at its start.
struct TServiceStart {
  QString AppDir;     // with a trailing "/"
  QString AppKey;     // Data/ZXSJPZ.ini [ParamStr] Key
  QString ProductId;  // the same, ProId
};
TServiceStart ReadServiceStart(const QString& appDir);

class TfrmQvOLSMain : public QWidget {
  Q_OBJECT
 public:
  // The form's creation: the site, the site configuration, the list addresses, then the timer or a
  // check at once (once the event loop runs).
  explicit TfrmQvOLSMain(const TServiceStart& start, QWidget* parent = nullptr);
  ~TfrmQvOLSMain() override;

  void CheckForUpdates();

  const QString& DownloadSite() const { return downSiteUrl_; }
  const QString& SiteRoot() const { return siteRoot_; }
  bool FForcibly = false;
  QTimer* tmrCheck;  // the periodic check, off unless "Refresh" asks for it
  QTimer* tmrWatch;  // every 5 s: the service ends once the main program is gone

 private:
  void ResolveSite();
  void WriteSiteConfig();
  void ReadListUrls();
  void PostNotice(quint32 message, quint32 wParam);
  void EndService();
  void WatchMainProgram();

  TServiceStart start_;
  QString downSiteUrl_;
  QString siteRoot_;
  QString listUrl_;
  QString formalListUrl_;
  bool lookedUp_ = false;
  bool checking_ = false;
  bool ending_ = false;
  std::unique_ptr<sys::MessageListener> listener_;
};
