#pragma once
// The PDF document behind the Pdf* exports: one cairo PDF surface, drawn page by page.
#include <QByteArray>
#include <QString>
#include <cairo.h>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "sheetpress/Sheetpress.h"

namespace sys {
class SafeFileWriter;
}

namespace sheetpress {

struct MatchedFont;

// A dash pattern in the PDF dash-array syntax ("[3 2] 0"); empty dashes mean a solid line.
struct DashPattern {
  std::vector<double> dashes;
  double offset = 0;
};
// Null for a text that is no valid dash array (negative lengths, all zero, garbage).
std::optional<DashPattern> ParseDashPattern(const QString& text);

struct PdfOutline {
  int id = 0;
};

struct PdfDocument {
 public:
  // Throws std::runtime_error when the file cannot be created. The document is written beside the file
  // and replaces it on Close.
  explicit PdfDocument(const QString& fileName);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Writes the file; false when it could not be written completely, and then the file that was there
  // is kept.
  bool Close();

  // False, and nothing done, for a size no PDF page may have.
  bool SetPage(double width, double height, int frameWidth, const FrameRect* frame);
  void NewPage();
  PdfOutline* AddOutline(PdfOutline* parent, int number, int index, const QString& title);
  void SetLine(double gray, const QString& dash, double width);
  void DrawLine(double x1, double y1, double x2, double y2, bool stroke);
  void Stroke();
  void Background(double r, double g, double b, double x1, double y1, double x2, double y2,
                  bool noFill);
  // A size of 0, none at all or one beyond the largest page keeps the size the text had.
  void SetActiveFont(const QString& faceName, int style, double size, int charset);
  void TextOut(double x, double y, double angle, const QString& text);

  int PageNumber() const { return page_; }

 private:
  void Touch() { pageDrawn_ = true; }
  // Selects a face and the active size on the context unless they are set already; the texts
  // queued in another face or size are shown first.
  void UseFace(const MatchedFont* font);
  // Texts in one face, unturned and not underlined, wait to be shown together: cairo takes a run
  // of glyphs in one step for the price of one glyph. False, with nothing queued, when the text
  // cannot be laid out so.
  bool QueueText(const MatchedFont* font, double x, double baseline, const QByteArray& utf8);
  // Shows the queued texts; every other drawing, and every change of the colour, the font or the
  // page, comes after it.
  void FlushText();
  // The colour for filling and stroking, and the dash pattern in the PDF dash-array syntax
  // (anything else is solid); set on the context only when they change.
  void SetSource(double r, double g, double b);
  void SetDash(const QString& dash);

  QString fileName_;
  std::unique_ptr<sys::SafeFileWriter> file_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  int page_ = 1;
  bool pageDrawn_ = false;
  bool closed_ = false;

  // The active font.
  QString faceName_;
  const MatchedFont* font_ = nullptr;
  const MatchedFont* song_ = nullptr;  // for characters the active face lacks
  const MatchedFont* hei_ = nullptr;
  double ascent_ = -1;                 // of the active face and size; -1 = not measured
  cairo_font_face_t* setFace_ = nullptr;  // what the context holds
  double setSize_ = -1;
  bool setSlanted_ = false;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  double fontSize_ = 12;

  double source_[3] = {-1, -1, -1};  // what the context holds; none at first
  QString dash_ = QStringLiteral("[ ] 0");  // a new context's solid line
  std::vector<cairo_glyph_t> queuedGlyphs_;
  std::vector<cairo_text_cluster_t> queuedClusters_;
  QByteArray queuedText_;

  std::vector<std::unique_ptr<PdfOutline>> outlines_;
  std::unordered_set<const PdfOutline*> outlineSet_;
};

}  // namespace sheetpress
