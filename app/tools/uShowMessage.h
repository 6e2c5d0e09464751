#pragma once
// The one way the program shows prompts, confirmations, warnings and errors. The message window
// installs itself as the hook; until then a message goes to the log and reads as closed unanswered.
#include <QString>
#include <functional>

// Kinds: 1 information, 2 question (是/否/取消), 3 error, 4 warning, 5 retry, 6 confirmation
// (确定/取消). Results: 1 是/确定/重试, 2 否, 3 取消, Escape or closed, 0 anything else.
using TMessageBoxHook = std::function<int(const QString& text, int kind)>;

int ShowMessageBox(const QString& text, int kind);

// Installs the routine that shows the box (an empty hook restores the default); returns the one
// installed before.
TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook);
