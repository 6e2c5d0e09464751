#include "update/common/SiteAddress.h"

namespace update {

namespace {

constexpr int kDefaultDownloadPort = 8888;
constexpr int kMaxLookupAnswer = 255;

bool IsHttpScheme(const QString& scheme) {
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

bool IsWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  return url.isValid() && IsHttpScheme(url.scheme().toLower()) && !url.host().isEmpty();
}

QUrl SiteAddress(const QString& configured) {
  QString text = configured.trimmed();
  if (text.isEmpty()) return QUrl();
  if (!text.contains(QLatin1String("://"))) text.prepend(QStringLiteral("https://"));
  QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || !IsHttpScheme(url.scheme().toLower()) || url.host().isEmpty() || !url.userInfo().isEmpty())
    return QUrl();
  url.setScheme(url.scheme().toLower());
  return url;
}

QUrl SiteFileUrl(const QString& site, const QStringList& segments) {
  QUrl url = SiteAddress(site);
  if (!url.isValid()) return QUrl();
  QString path = url.path(QUrl::FullyEncoded);
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  for (int i = 0; i < segments.size(); ++i) {
    const QString segment = segments[i].trimmed();
    if (segment.isEmpty()) return QUrl();
    // "." and ".." are escaped too, so that no server-side normalising climbs out of the folder.
    QByteArray encoded = QUrl::toPercentEncoding(segment);
    if (encoded == "." || encoded == "..") encoded.replace(".", "%2E");
    path += QString::fromLatin1(encoded);
    if (i + 1 < segments.size()) path += QLatin1Char('/');
  }
  url.setPath(path, QUrl::StrictMode);
  url.setQuery(QString());
  url.setFragment(QString());
  return url.isValid() ? url : QUrl();
}

QUrl UpgradeFileListUrl(const QString& site, const QString& version) {
  return SiteFileUrl(site, {QStringLiteral("UpgradeFile"), version, QStringLiteral("FileList.txt")});
}

QUrl UpgradeFileUrl(const QString& site, const QString& version, const QString& fileName) {
  return SiteFileUrl(site, {QStringLiteral("UpgradeFile"), version, fileName});
}

QString SiteRootOf(const QString& site) {
  const QUrl url = SiteAddress(site);
  if (!url.isValid()) return QString();
  return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

QString DefaultDownloadSite(const QString& downloadHost) {
  QUrl url = SiteAddress(downloadHost);
  if (!url.isValid()) return QString();
  if (url.port() < 0) url.setPort(kDefaultDownloadPort);
  url.setPath(QStringLiteral("/down/yihao/"));
  url.setQuery(QString());
  url.setFragment(QString());
  return url.toString(QUrl::FullyEncoded);
}

QUrl SiteLookupUrl(const QString& lookupHost, const QString& appKey) {
  QUrl url = SiteAddress(lookupHost);
  if (!url.isValid()) return QUrl();
  url.setPath(QStringLiteral("/cl/hqsj.ashx"));
  url.setQuery(QStringLiteral("Type=GetUrlCommon&AppKey=%1&IsJson=0").arg(QString::fromLatin1(QUrl::toPercentEncoding(appKey))),
               QUrl::StrictMode);
  url.setFragment(QString());
  return url;
}

QString AcceptedLookupAnswer(const QByteArray& body) {
  QString text = QString::fromUtf8(body);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text = text.trimmed();
  if (text.isEmpty() || text.size() > kMaxLookupAnswer) return QString();
  for (const QChar c : text)
    if (c.isSpace() || c.category() == QChar::Other_Control) return QString();
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || !IsHttpScheme(url.scheme()) || url.host().isEmpty() ||
      !url.userInfo().isEmpty())
    return QString();
  return text;
}

QNetworkRequest UpdateRequest(const QUrl& url, int readTimeoutMs) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(readTimeoutMs);
  return request;
}

QString HostOf(const QUrl& url) {
  if (url.host().isEmpty()) return QStringLiteral("(no host)");
  return url.port() < 0 ? url.host() : QStringLiteral("%1:%2").arg(url.host()).arg(url.port());
}

QString UrlFileName(const QString& url) {
  const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : url.mid(slash + 1);
}

}  // namespace update
