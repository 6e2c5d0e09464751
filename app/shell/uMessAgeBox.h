#pragma once
// The prompts of the main program built on the system's message dialog. ShowMessageBox (uShowMessage.h)
// reaches the dialog once InstallMessageBox has run; every dialog is shown through the modal
// routine of the widgets layer, so tests answer it.
#include "platform/widgets/MessAgeBox.h"

#include <QString>
#include <QStringList>
#include <functional>

// The box of ShowMessageBox: result 1 是/确定/重试, 2 否, 3 取消 (also Escape and closing), 0 else.
// Safe to call from any thread: the dialog runs on the main thread while the caller waits.
int ShowMessAgeBoxWindow(const QString& text, int kind);
// Makes ShowMessageBox show the dialog above.
void InstallMessageBox();

// Runs a question on the main thread: at once there, from a worker by waiting for it. Without an
// application that can show windows the question is not asked and noScreen is the answer.
int AskOnMainThread(const std::function<int()>& ask, int noScreen);

// The dialog with the caller's buttons (at most three, cxButton1..3, placed from the right slot
// leftwards as the box's own kinds place theirs), its warning picture, the caption and the text,
// the check box hidden. The index of the button pressed; -1 for Escape or closing.
int ShowChoiceBoxWindow(const QString& caption, const QString& text, const QStringList& buttons);

// The box with "下次不再显示": nothing is shown when dontShowAgain is already set (6 for kind 6,
// else 0). Otherwise the raw result (6 是/确定, 7 否, 2 取消, 0 else) and the check box state is
// stored into dontShowAgain.
int ShowMessageBoxOnce(const QString& text, int kind, bool& dontShowAgain);
// Diagnostic texts of development builds; the program never shows them to its users.
void ShowTestInfo(const QString& text);
void ShowTestError(const QString& text);
// "全部应用" 1, "替换应用" 2, "取消" or closing 0.
int AskApplyTemplateMode();
// "忽略附件打开" 1, "取消", Escape or closing 2, else 0.
int AskOpenWithoutAnnexFolder();
