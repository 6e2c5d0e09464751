#pragma once
// Painting of a window held back while a module rebuilds its grids, and let go again.
class QObject;

// Switches the window's updates off ("updatesEnabled").
void LockFormRedraw(QObject* form);
// Switches them on again and repaints the window (the form itself when none is given), children
// included.
void UnlockFormRedraw(QObject* form, QObject* window = nullptr);
