#pragma once
// Character classes of the Chinese line-breaking rule, by the characters' code-page-936 form.
#include <QByteArray>
#include <QString>

namespace report {

// One byte: one of ! " % ' ) , - . / : ; > ? ] }; two bytes: one of the closing marks.
bool IsNoLineStartChar(const QByteArray& form);
// Space or minus sign.
bool IsBreakChar(char byte);
inline bool IsBreakChar(const QByteArray& form) { return form.size() == 1 && IsBreakChar(form[0]); }

// The left-break query (code 6) of a multi-line editor's word-break procedure; every other code
// gives 0. Positions count from 1.
int WordBreakProc(const QString& text, int current, int count, int code);

}  // namespace report
