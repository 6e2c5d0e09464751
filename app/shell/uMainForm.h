#pragma once
// The program's main window as the shared windows see it: the parent they centre on, the window
// they disable while they are up, and the handle the window messages for it go to. The main window
// sets both when it is created; until then (and in tests without one) they are empty.
#include "platform/sys/WindowMessages.h"

class QWidget;

QWidget* MainForm();
sys::WindowHandle MainFormHandle();
void SetMainForm(QWidget* form, sys::WindowHandle handle);
// Moves the window to the centre of the main window, or of the primary screen when there is none.
void CenterOnMainForm(QWidget& window);
