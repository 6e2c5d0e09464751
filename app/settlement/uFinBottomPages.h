#pragma once
// The bottom pages of the settlement sheet frames: a row of buttons over a stack of pages (the
// item's features, its quantity formula, remarks ...).
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace settlement {

// One of the exclusive buttons: the one of page 0 starts checked; a click shows its page.
QToolButton* NewBottomPageButton(QWidget* parent, QStackedWidget* pages, const char* name, const char* caption,
                                 int page);

// A text page; not yet added to the stack.
QPlainTextEdit* NewBottomMemo(QWidget* parent, const char* name, bool readOnly);

}  // namespace settlement
