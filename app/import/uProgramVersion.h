#pragma once
// The version resource of a program file (the VS_VERSIONINFO block of a Windows program, found by
// its key wherever it lies in the file): the ProductVersion text of its string table, else the
// product version of its fixed block. Read as bytes from outside; every length is checked.
#include <QByteArray>
#include <QString>

// Empty when the bytes hold no version block.
QString ProductVersionOfBytes(const QByteArray& bytes);
// The same for a file, read in chunks.
QString ReadProductVersion(const QString& programFile);

// A version block holding the product version as its fixed version and as its "ProductVersion"
// string: what a program's resource carries.
QByteArray BuildVersionInfoBlock(const QString& productVersion);
