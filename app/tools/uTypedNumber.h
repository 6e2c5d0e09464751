#pragma once
// Figures typed into the cells of the sheets. A text that is no number counts as 0, as the sheets'
// rules have it, but the user is told so: a mistyped "12abc" must not become 0 unnoticed. An empty
// text is 0 without a word (a cleared cell).
#include <QString>

// What the user is told about a text that is no number.
extern const QString kTypedNotNumberText;

// The typed text read as a number; a text that is no number gives 0 after the message.
double TypedNumber(const QString& text);
