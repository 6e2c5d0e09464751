#pragma once
// Versions of the installation and of the server's list: four dotted pieces (major, minor, a
// four-digit third and a five-digit fourth piece), cut into the keys the programs compare. Pieces
// of digits compare as numbers (1.10 is later than 1.9), other pieces as texts; an empty key is
// smaller than any other.
#include <QString>
#include <QStringList>

namespace update {

// Piece n counted from 0: n leading pieces removed (each up to and including the first
// separator), then the text before the next separator; empty when none is left. Callers append the
// separator when they take the last piece.
QString VersionPiece(const QString& text, QChar separator, int n);

struct TVersionKeys {
  QString Major;  // piece 0
  QString Minor;  // piece 0 + "." + piece 1
  QString Build;  // piece 2 + "." + piece 3
};
TVersionKeys VersionKeys(const QString& version);
// The build key with piece 3 below five characters written as its value plus 10000 (the updater's
// form for an installed version the list lacks). A piece 3 of five characters or more, or one that
// is no number, stays as it is.
QString NormalisedBuildKey(const QString& version);

// Negative, 0 or positive.
int CompareUpdateKeys(const QString& a, const QString& b);

// The updater's comparison: 0 installed major behind (too old for an online update), -1 installed
// major ahead (inconsistent lists), 1 minor behind, 2 build behind, -2 up to date.
int CompareUpdateVersions(const TVersionKeys& installed, const TVersionKeys& newest);

// The service's state: 0 major behind, 2 an update is due, -1 nothing to do.
int ServiceUpdateState(const TVersionKeys& installed, const TVersionKeys& newest);

enum class LocateMode {
  Service,  // plain build keys on both sides
  Updater,  // normalised build keys on both sides; the installed text changes when not listed
};
// The index of the installed version in the list (matched without regard to case). When it is not
// listed: the index before the first line with the same minor key and a later build key; -1 when no
// line qualifies. In the updater's mode an unlisted installed version is rewritten into
// `installed` as its minor key + "." + its normalised build key.
int LocateLocalVersion(QString& installed, const QStringList& list, LocateMode mode);

// "2018年12月21日" for the build key "1812.31083": year "20" + characters 1-2, month 3-4, day 5-6
// minus 10; a month or day that is no number (or a negative day) reads "XX".
QString VersionDateText(const QString& buildKey);

}  // namespace update
