#pragma once
// The library's message boxes. Owned by the host's window when the host runs a Qt widgets
// application and gave its window; otherwise the text goes to standard error and stays the last
// box text, as the program's own message box does without a window. Tests install a hook.
#include <QString>

#include <cstdint>
#include <functional>

namespace qvjsjk {

enum class BoxIcon { Error, Information, None };

using BoxHook = std::function<void(const QString& text, const QString& caption, BoxIcon icon)>;

// Returns the hook installed before; an empty hook restores the default.
BoxHook SetBoxHook(BoxHook hook);
// The caller's window for the boxes of the running export (0: none).
void SetBoxOwner(intptr_t window);
intptr_t BoxOwner();

void ErrorBox(const QString& text);        // "出错提示"
void InformationBox(const QString& text);  // "提示"
void MessageBox(const QString& text, const QString& caption, BoxIcon icon);
// The text of the last box shown without a window.
QString LastBoxText();

}  // namespace qvjsjk
