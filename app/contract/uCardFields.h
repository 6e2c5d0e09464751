#pragma once
// Editors of the ledger cards that must give back what they were given: date boxes that refuse a
// typed text that is no date, and choice lists that show a stored text even when it is not one of
// their items.
class QComboBox;
class QLineEdit;
class QString;
class QWidget;

// The box keeps the last text the program set or the user typed as a date (or left blank). A typed
// text that is no date is refused when its editing ends: "日期格式不正确", and the kept text is back.
void GuardDateBox(QLineEdit* box);
// Ends the editing of every guarded box inside the widget; false when a typed text was refused.
bool CheckDateBoxes(QWidget* card);

// The list shows the text: empty shows nothing chosen, a text the list lacks is added to it.
void ShowStoredChoice(QComboBox* box, const QString& text);
