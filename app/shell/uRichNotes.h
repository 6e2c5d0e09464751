#pragma once
// The rich-text notes editor of the module windows (the explanatory texts of progress payment,
// settlement and their frame windows). Notes are stored as rich text (RTF) because other windows
// read them so: they are read through rtl::RtfToText and edited as plain paragraphs; a note the
// user did not touch is handed back byte for byte, an edited one is written by the small writer
// below.
#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>

// A rich-text document of plain paragraphs: characters outside ASCII as \uN? (UTF-16 units,
// signed), "\", "{" and "}" escaped, tabs as \tab, one \par between paragraphs. Line ends "\r\n",
// "\r" and "\n" part paragraphs.
QByteArray PlainTextToRtf(const QString& text);
// The text a stored note shows: a rich-text document read as text (paragraphs joined by "\n"), any
// other bytes as UTF-8 text.
QString RichNoteText(const QByteArray& blob);

class TRichNotesMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TRichNotesMemo(QWidget* parent = nullptr);

  // Shows the stored note and forgets earlier edits.
  void LoadNote(const QByteArray& blob);
  // The note to store: the loaded bytes while nothing was edited, else the edited text as rich text.
  QByteArray Note() const;
  // Typed into since the last LoadNote.
  bool Edited() const { return edited_; }

 signals:
  // The user changed the text.
  void NoteEdited();

 private:
  QByteArray loaded_;
  bool edited_ = false;
  bool loading_ = false;
};
