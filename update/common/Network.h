#pragma once
// The update programs' short network calls: a version list or a file list into memory or a file,
// and the two connection tests. Each waits on a local event loop, so windows keep painting and
// timers keep ticking meanwhile (the updater's hint window counts the seconds that way).
#include "platform/sys/Result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace update {

// The read time-out of the short calls (ms without a byte arriving).
inline constexpr int kShortReadTimeoutMs = 3000;

// The body of a GET, at most maxBytes. Errors name the host and the status, never the address's
// path or query (which may carry the application key).
sys::Result<QByteArray> FetchBytes(const QUrl& url, int readTimeoutMs = kShortReadTimeoutMs,
                                   qint64 maxBytes = 16 * 1024 * 1024);
// The body of a GET written to the file in one step (any file of that name replaced); on failure no
// file of that name is left.
sys::Status DownloadToFile(const QUrl& url, const QString& file, int readTimeoutMs = kShortReadTimeoutMs);

// Mode 0: whether the computer has a network connection (asked of the system's network
// information; no answer counts as connected). Mode 1: whether a TCP connection to the host and port
// of the site root can be made within 3 s.
bool CheckInternetConnection(int mode, const QString& siteRoot = {});

// What the system says of the connection: 1 connected, 0 not connected, -1 unknown. Replaceable,
// for tests; an empty function restores the system's answer.
using ReachabilityProbe = std::function<int()>;
void SetReachabilityProbe(ReachabilityProbe probe);

// The user asked the program to end while a call waits: every wait ends and later calls fail.
void RequestQuit();
bool QuitRequested();

}  // namespace update
