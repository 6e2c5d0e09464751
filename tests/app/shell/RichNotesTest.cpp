// The rich-text notes editor: untouched notes go back byte for byte, edited ones as rich text that
// reads back with their text.
#include "app/shell/uRichNotes.h"
#include "platform/rtl/Rtf.h"
#include "tests/platform/rtl/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(RichNotes, WrittenDocumentsReadBackWithTheirText) {
  const QString cases[] = {
      "",
      "plain",
      "第一段\n第二段：说明",
      "braces {a} and back\\slash",
      "tab\there",
      "\n\nlast empty\n",
      QString::fromUtf8("wide 𠀀 character"),  // outside the basic plane: two UTF-16 units
  };
  for (const QString& text : cases) {
    const QByteArray rtf = PlainTextToRtf(text);
    for (char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "7-bit document";
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(RichNoteText(rtf), text) << rtf.constData();
  }
  // Line ends of any kind part paragraphs.
  EXPECT_EQ(RichNoteText(PlainTextToRtf("a\r\nb\rc")), "a\nb\nc");
  // Others read it as the same text.
  QString plain;
  ASSERT_TRUE(rtl::RtfToText(QString::fromLatin1(PlainTextToRtf("甲\n乙")), plain));
  EXPECT_EQ(plain, "甲\r\n乙");
}

TEST(RichNotes, MemoKeepsAnUntouchedNoteAndWritesAnEditedOne) {
  // A stored document with things this editor does not write (a colour table, bold).
  const QByteArray stored = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\\b Bold\\b0  \\'d6\\'d0\\par next}";
  TRichNotesMemo memo;
  memo.LoadNote(stored);
  EXPECT_EQ(memo.toPlainText(), "Bold 中\nnext");
  EXPECT_FALSE(memo.Edited());
  EXPECT_EQ(memo.Note(), stored);

  int edits = 0;
  QObject::connect(&memo, &TRichNotesMemo::NoteEdited, [&edits] { ++edits; });
  memo.setPlainText("改过的说明\n第二行");
  EXPECT_TRUE(memo.Edited());
  EXPECT_GT(edits, 0);
  EXPECT_EQ(RichNoteText(memo.Note()), "改过的说明\n第二行");

  // Loading again forgets the edit; plain bytes of old show as text.
  memo.LoadNote(QByteArray("旧的纯文本"));
  EXPECT_FALSE(memo.Edited());
  EXPECT_EQ(memo.toPlainText(), "旧的纯文本");
  EXPECT_EQ(memo.Note(), QByteArray("旧的纯文本"));
  memo.LoadNote(QByteArray());
  EXPECT_EQ(memo.toPlainText(), "");
  EXPECT_TRUE(memo.Note().isEmpty());
}

}  // namespace
