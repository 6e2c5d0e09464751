#pragma once
// The code-page-936 form of single characters, from a table built once: the report layout
// classifies and measures characters by it.
#include <QByteArray>

namespace paint {

// One or two bytes; "?" for a character outside GBK (surrogates included).
QByteArray GbkForm(char16_t ch);

inline bool IsDoubleByte(char16_t ch) { return GbkForm(ch).size() == 2; }

}  // namespace paint
