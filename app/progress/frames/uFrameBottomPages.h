#pragma once
// The bottom pages of the itemised-works and measures frames: a row of buttons over a stack of pages
// (the item's features, its quantity formula, remarks ...).
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QWidget;

// One of the exclusive buttons: the one of page 0 starts checked; a click shows its page.
QToolButton* NewBottomPageButton(QWidget* parent, QStackedWidget* pages, const char* name, const char* caption,
                                 int page);

// A text page; not yet added to the stack.
QPlainTextEdit* NewBottomMemo(QWidget* parent, const char* name, bool readOnly);
