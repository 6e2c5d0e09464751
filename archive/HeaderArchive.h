#pragma once
// Header archives: a header the caller chooses (its bytes, nothing added) followed by a whole zip
// archive. Bid files are header archives whose header names a document kind and a company code.
#include <QByteArray>
#include <QString>

namespace archive {

// Writes header + the zip's bytes as the target in one step; throws std::runtime_error.
void AppendHeaderAndZip(const QByteArray& header, const QString& target, const QString& zip);

enum BidCheck : int { BidOk = 0, BidUnreadable = 1, BidBadHeader = 2, BidNoArchive = 4 };

// Reads `size` header bytes of the bid file: the header text (up to its first NUL) must have its
// characters 1-4 in "ZBWJ,TBWJ,BDWJ" and 17-18 in "QV,PY,KD"; a file shorter than its header is
// unreadable, one with nothing after it holds no archive.
BidCheck CheckBidFileHeader(qint64 size, const QString& file);

// The header's rule alone, for the text up to its first NUL.
bool IsBidHeader(const QByteArray& header);

}  // namespace archive
