#pragma once
// Addresses on the download site and the site-lookup host. Every address the main program and the
// two update programs build goes through here, one way: a configured site without a scheme is taken
// as https, http only where the configuration names it; certificates are checked (Qt's default), and
// a redirect never leads to a less safe scheme.
#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace update {

// True for an absolute http or https address with a host.
bool IsWebAddress(const QString& address);

// The configured site as an address: https unless the text names http itself; invalid for an empty
// text, another scheme, a user part or no host.
QUrl SiteAddress(const QString& configured);
// The site's address with the path segments appended, each one segment of its own (a "/" or ".."
// inside a segment is escaped, never followed); invalid when the site is, or a segment is empty.
QUrl SiteFileUrl(const QString& site, const QStringList& segments);
// "UpgradeFile/" + version + "/FileList.txt" and "UpgradeFile/" + version + "/" + file name.
QUrl UpgradeFileListUrl(const QString& site, const QString& version);
QUrl UpgradeFileUrl(const QString& site, const QString& version, const QString& fileName);
// Scheme, host and port of a site ("https://h:8888"); empty for an invalid site.
QString SiteRootOf(const QString& site);

// The default download site on the configured download host: the host's scheme by the rule above,
// its port or 8888, and the path "/down/yihao/". Empty without a host.
QString DefaultDownloadSite(const QString& downloadHost);
// The lookup address for the application key on the lookup host; invalid without a host.
QUrl SiteLookupUrl(const QString& lookupHost, const QString& appKey);
// The answer of the lookup when it is one absolute http(s) address without a user part, at most 255
// characters; empty otherwise.
QString AcceptedLookupAnswer(const QByteArray& body);

// A request with the rules above and a read time-out (ms without any byte arriving).
QNetworkRequest UpdateRequest(const QUrl& url, int readTimeoutMs);
// The text after the last "/" of an address (the installation package's file name); empty when it
// has none.
QString UrlFileName(const QString& url);

// What a message may say of an address: its host (and port), never its path or query.
QString HostOf(const QUrl& url);

}  // namespace update
