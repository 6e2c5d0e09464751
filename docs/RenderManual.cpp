// Renders the user manual: the Markdown chapters, in the order given, into one A4 PDF with the
// system's Song-style face for the text and its Hei-style face for the headings; the PDF writer
// embeds the glyphs it uses, so the manual reads the same on any machine and its text can be
// searched and copied. Each chapter starts a page. A failed render leaves no file behind.
//
//   qv_manual_pdf <output.pdf> <title> <chapter.md>...
#include "platform/widgets/Fonts.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>

namespace {

int Fail(const QString& text) {
  std::fprintf(stderr, "qv_manual_pdf: %s\n", text.toLocal8Bit().constData());
  return 1;
}

// Headings in the Hei-style face, every top-level heading but the first on a new page; text lines
// a little apart; tables across the page with thin ruled cells. Lengths are screen pixels: the
// printing layout scales them to the writer's resolution.
void Style(QTextDocument& document) {
  QTextCharFormat heading;
  heading.setFontFamilies(widgets::SystemFont(QStringLiteral("黑体")).families());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    const int level = format.headingLevel();
    if (level == 0) {
      format.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
      cursor.setBlockFormat(format);
      continue;
    }
    if (level == 1 && block != document.begin()) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    format.setTopMargin(level == 1 ? 0 : 12);
    format.setBottomMargin(6);
    cursor.setBlockFormat(format);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(heading);
  }
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    QTextTableFormat format = table->format();
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(1);
    format.setBorderBrush(QColor(128, 128, 128));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setTopMargin(6);
    format.setBottomMargin(6);
    table->setFormat(format);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 4) return Fail(QStringLiteral("usage: qv_manual_pdf <output.pdf> <title> <chapter.md>..."));
  widgets::InstallFontSubstitutes();

  QString markdown;
  for (const QString& chapter : args.mid(3)) {
    QFile file(chapter);
    if (!file.open(QIODevice::ReadOnly)) return Fail(chapter + QStringLiteral(": ") + file.errorString());
    markdown += QString::fromUtf8(file.readAll()) + QStringLiteral("\n\n");
  }

  QTextDocument document;
  document.setDefaultFont(widgets::SystemFont(QStringLiteral("宋体"), 10));
  document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  Style(document);

  QSaveFile output(args[1]);
  if (!output.open(QIODevice::WriteOnly)) return Fail(args[1] + QStringLiteral(": ") + output.errorString());
  {
    QPdfWriter writer(&output);
    writer.setTitle(args[2]);
    writer.setCreator(args[2]);
    // The document's printing keeps margins of its own (2 cm) and numbers the pages at their foot.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    document.print(&writer);
  }
  if (!output.commit()) return Fail(args[1] + QStringLiteral(": ") + output.errorString());
  return 0;
}
