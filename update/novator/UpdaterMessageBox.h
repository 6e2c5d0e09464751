#pragma once
// The updater's message box, on the system's message dialog. Kinds: 1 information ("确定"), 2
// question ("是", "否", "取消"), 3 error ("确定", caption "错误"), 4 warning ("确定"), 5 retry ("重试",
// "取消"), 6 confirm ("确定", "否"). Shown through the modal routine of the widgets layer, so tests
// answer it.
#include <QString>

// 1 是/确定/重试, 2 否, 3 取消 (also Escape and closing), 0 anything else. The check box "下次不再显示"
// shows when asked; its state is not returned.
int UpdaterMessageBox(const QString& text, int kind, bool showCheckBox = false);
