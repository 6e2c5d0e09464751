#pragma once
// GBK (code page 936) texts: old template files, exchange files and the ANSI interfaces of the
// export library carry them.
#include <QByteArray>
#include <QString>

#include <optional>

namespace rtl {

// An unmappable character becomes "?".
QByteArray ToGbk(const QString& text);
// A byte sequence that is not GBK becomes "?".
QString FromGbk(const QByteArray& bytes);
QString FromGbk(const char* text);
// Nothing when a byte sequence is not GBK: where a replaced character would name another file.
std::optional<QString> FromGbkExact(const QByteArray& bytes);

// Texts in another Windows code page (old workbooks): 936 is GBK, the rest goes through iconv
// ("CP" + number, 32768 Macintosh). A byte the code page does not map becomes "?".
bool CodePageSupported(unsigned codePage);
QString FromCodePage(const QByteArray& bytes, unsigned codePage);

}  // namespace rtl
