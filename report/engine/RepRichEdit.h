#pragma once
// The in-place editor of a report cell: a rich-text box without frame or scroll bars that shows
// the unit symbols as the cells draw them. "㎡" shows in "宋体"; "ぁ" (the cubic-metre unit) shows
// as "m" with a raised "3" while the text read back keeps "ぁ".
#include "platform/paint/LogFont.h"

#include <QTextEdit>

class TRepRichEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit TRepRichEdit(QWidget* owner = nullptr);

  // The editor's font and text colour (0x00BBGGRR).
  void SetEditorFont(const paint::LOGFONTW& font, unsigned color);
  // The selection's vertical offset in screen pixels, kept in twips; positive raises. Nothing
  // before the editor has a window.
  void SetOffset(int offset);
  // −1 before the editor has a window.
  int GetOffset() const;
  // Raise or lower the one selected character to half height; nothing for another selection or
  // a character already raised.
  void SuperScript();
  void SubScript();

  // Loads a cell's text with the unit-symbol fonts; line breaks become paragraphs.
  void LoadCellText(const QString& text);
  // The text as a cell keeps it: "ぁ" for the drawn cubic-metre sign, "\r\n" between paragraphs.
  QString CellText() const;
  // Typed "m2" and "m3" become their symbols where asked; true when something changed.
  bool ConvertUnits(bool squareMetres, bool cubicMetres);

  // The character format for "ぁ" and for "㎡" on the editor's font.
  static constexpr int kCubicMetreObject = QTextFormat::UserObject + 1;

 private:
  QTextCharFormat BaseFormat() const;
  QTextCharFormat SymbolFormat(QChar symbol) const;
  bool HasWindow() const { return testAttribute(Qt::WA_WState_Created); }
};
