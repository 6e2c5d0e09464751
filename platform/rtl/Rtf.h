#pragma once
// A small reader of rich text (RTF): groups, control words and symbols, paragraph and line breaks,
// hexadecimal bytes in code page 936 and Unicode characters with their fallbacks. Destinations that
// carry no document text (font and colour tables, styles, pictures, "\*" groups) are skipped.
#include <QString>

namespace rtl {

// The plain text of a rich-text document; paragraphs end with "\r\n". False, with an empty text,
// when the text is no rich-text document or its groups do not close.
bool RtfToText(const QString& rtf, QString& text);

}  // namespace rtl
