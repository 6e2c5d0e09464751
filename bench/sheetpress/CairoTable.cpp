/*
 * Draws a table of generated rows page by page into a PDF through cairo. Row texts and glyph
 * advances come from functions that the Sheetpress benchmark also calls, so both lay out the same
 * content. The glyph strings of the rows and the column head are converted once, before the first
 * page, while head and foot lines carrying page numbers are converted on each page. One cairo
 * context serves the whole document, so colour and line width carry over from one drawing step to
 * the next.
 */
#include "bench/sheetpress/CairoTable.h"

#include <QFile>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <string>
#include <vector>

#include "sheetpress/FontLookup.h"

namespace benchtable {

// Cell c spans kColumns[c] to kColumns[c + 1], so five columns need six edges; cell 1 runs from 90
// to 330.
const double kColumns[6] = {40, 90, 330, 420, 520, 660};

// The result depends only on the row number, so glyphs prepared from one call fit the texts of a
// later one. Row 2 gives 3, 15.25 and 1075.50 in its number cells.
RowText RowAt(int row) {
  RowText t;
  t.cells[0] = QString::number(row + 1);
  t.cells[1] = QStringLiteral("土方开挖（含运输）");
  t.cells[2] = QStringLiteral("立方米");
  t.cells[3] = QString::number(row * 1.5 + 12.25, 'f', 2);
  t.cells[4] = QString::number(row * 37.75 + 1000, 'f', 2);
  return t;
}

double GlyphAdvance(QChar ch) { return ch.unicode() < 0x80 ? kFontSize / 2 : kFontSize; }

namespace {

using Glyphs = std::vector<std::string>;

// Keeps one UTF-8 string per UTF-16 unit, so that entry i belongs to text[i].
Glyphs GlyphsOf(const QString& text) {
  Glyphs glyphs;
  for (QChar ch : text) glyphs.push_back(QString(ch).toStdString());
  return glyphs;
}

// The glyph list must have an entry for every unit of the text. The pen is set anew for each glyph
// because cairo_show_text moves it by the font's own advance, not by GlyphAdvance.
void ShowGlyphs(cairo_t* cr, const QString& text, const Glyphs& glyphs, double x, double baseline) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, glyphs[size_t(i)].c_str());
    x += GlyphAdvance(text[i]);
  }
}

void CellBorders(cairo_t* cr, double left, double top, double right, double bottom) {
  const double lines[4][4] = {
      {left, top, right, top}, {right, top, right, bottom}, {right, bottom, left, bottom}, {left, bottom, left, top}};
  for (const auto& l : lines) {
    cairo_move_to(cr, l[0], l[1]);
    cairo_line_to(cr, l[2], l[3]);
    cairo_stroke(cr);
  }
}

}  // namespace

// Nothing moves rows on to another page: rowsPerPage has to fit the sheet. Thirty rows starting at
// 60 end at 960, inside the frame's lower edge at 1103.
void PdfOnCairo(const QString& path, const CairoPages& p) {
  cairo_surface_t* surface = cairo_pdf_surface_create(QFile::encodeName(path).constData(), 794, 1123);
  cairo_t* cr = cairo_create(surface);
  const sheetpress::MatchedFont& song = sheetpress::SongFont(false, false);
  std::vector<std::vector<Glyphs>> glyphs(size_t(p.rowsPerPage));
  for (int r = 0; r < p.rowsPerPage; ++r) {
    const RowText row = RowAt(r);
    for (int c = 0; c < 5; ++c) glyphs[size_t(r)].push_back(GlyphsOf(row.cells[c]));
  }
  std::vector<Glyphs> headGlyphs;
  for (const QString& text : p.columnHead) headGlyphs.push_back(GlyphsOf(text));
  cairo_set_font_face(cr, song.face);
  cairo_set_font_size(cr, kFontSize);
  cairo_font_extents_t extents;
  cairo_font_extents(cr, &extents);
  // Each head text and the column head take one row height above the table: two head texts and a
  // column head give 60 + 30 * 3 = 150.
  const double tableTop = 60 + kRowHeight * (p.headTexts.size() + (p.columnHead.isEmpty() ? 0 : 1));
  int parent = 0;
  for (int page = 0; page < p.pages; ++page) {
    // Ends the previous page, so the first pass skips it; the last page is written out when the
    // surface is finished.
    if (page) cairo_show_page(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 20, 20, 754, 1083);
    cairo_stroke(cr);
    const std::string link = "page=" + std::to_string(page + 1) + " pos=[0 0]";
    // Zero means that the parent entry is not made yet; it is added on the first page and links
    // there.
    if (!parent)
      parent = cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, "工程量清单计价表", link.c_str(),
                                             cairo_pdf_outline_flags_t(0));
    const std::string child = "第" + std::to_string(page + 1) + "页";
    cairo_pdf_surface_add_outline(surface, parent, child.c_str(), link.c_str(), CAIRO_PDF_OUTLINE_FLAG_OPEN);
    cairo_set_line_width(cr, 0.5);
    for (int h = 0; h < p.headTexts.size(); ++h) {
      const QString text = QString(p.headTexts[h]).replace(QStringLiteral("%1"), QString::number(page + 1))
                               .replace(QStringLiteral("%2"), QString::number(p.pages));
      ShowGlyphs(cr, text, GlyphsOf(text), kColumns[0] + 3, 60 + h * kRowHeight + 8 + extents.ascent);
    }
    if (!p.columnHead.isEmpty()) {
      const double top = tableTop - kRowHeight;
      for (int c = 0; c < 5 && c < p.columnHead.size(); ++c) {
        CellBorders(cr, kColumns[c], top, kColumns[c + 1], top + kRowHeight);
        ShowGlyphs(cr, p.columnHead[c], headGlyphs[size_t(c)], kColumns[c] + 3, top + 8 + extents.ascent);
      }
    }
    for (int r = 0; r < p.rowsPerPage; ++r) {
      const double top = tableTop + r * kRowHeight;
      if (p.cellBorders) {
        for (int c = 0; c < 5; ++c) CellBorders(cr, kColumns[c], top, kColumns[c + 1], top + kRowHeight);
      } else {
        if (r % 2 == 0) {
          cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
          cairo_rectangle(cr, kColumns[0], top, kColumns[5] - kColumns[0], kRowHeight);
          // Keeps the path so that the stroke can outline the same rectangle in grey.
          cairo_fill_preserve(cr);
          cairo_stroke(cr);
        }
        // Back to black after the shading, or the line and the row's text would be grey.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, kColumns[0], top + kRowHeight);
        cairo_line_to(cr, kColumns[5], top + kRowHeight);
        cairo_stroke(cr);
      }
      // The row's texts made again on every page, as a caller hands them to the page.
      const RowText row = RowAt(r);
      for (int c = 0; c < 5; ++c)
        ShowGlyphs(cr, row.cells[c], glyphs[size_t(r)][size_t(c)], kColumns[c] + 3, top + 8 + extents.ascent);
    }
    if (!p.cellBorders) {
      // Drawn after the rows, since the shading spans all columns and would cover these lines.
      for (double x : kColumns) {
        cairo_move_to(cr, x, tableTop);
        cairo_line_to(cr, x, tableTop + p.rowsPerPage * kRowHeight);
        cairo_stroke(cr);
      }
    }
    if (!p.footText.isEmpty()) {
      const QString text = QString(p.footText).replace(QStringLiteral("%1"), QString::number(page + 1))
                               .replace(QStringLiteral("%2"), QString::number(p.pages));
      ShowGlyphs(cr, text, GlyphsOf(text), kColumns[0] + 3,
                 tableTop + p.rowsPerPage * kRowHeight + 8 + extents.ascent);
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

}  // namespace benchtable
