#include "sheetpress/PdfWriter.h"

#include <cairo-pdf.h>

#include <QFile>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <cmath>
#include <stdexcept>

#include "platform/sys/SafeFile.h"
#include "sheetpress/FontLookup.h"

namespace sheetpress {
namespace {

// The first page's size until the caller sets one: A4.
constexpr double kDefaultWidth = 595.276;
constexpr double kDefaultHeight = 841.89;
constexpr double kMinPageSide = 3;
constexpr double kMaxPageSide = 14400;

// The catalog entries that cairo does not write: the outline pane shown on opening, one page
// at a time. They are added as an incremental update (a new version of the catalog object,
// its cross-reference entry and a trailer pointing back) appended to what cairo wrote. Empty for a
// file whose layout is not understood, which then stays as it is.
QByteArray ViewerPreferencesUpdate(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const qint64 size = file.size();
  const qint64 tailStart = std::max<qint64>(0, size - 4096);
  file.seek(tailStart);
  const QByteArray tail = file.read(size - tailStart);

  static const QRegularExpression trailerRe(QStringLiteral(
      "trailer\\s*<<(.*)>>\\s*startxref\\s*(\\d+)\\s*%%EOF\\s*$"),
      QRegularExpression::DotMatchesEverythingOption);
  const auto trailer = trailerRe.match(QString::fromLatin1(tail));
  if (!trailer.hasMatch()) return {};
  const QString trailerDict = trailer.captured(1);
  const qint64 xrefOffset = trailer.captured(2).toLongLong();
  static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
  static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
  const auto root = rootRe.match(trailerDict);
  const auto count = sizeRe.match(trailerDict);
  if (!root.hasMatch() || !count.hasMatch()) return {};
  const qint64 rootId = root.captured(1).toLongLong();

  // The catalog's offset from the one cross-reference section "0 <count>".
  if (!file.seek(xrefOffset)) return {};
  const QByteArray head = file.read(64);
  static const QRegularExpression xrefRe(QStringLiteral("^xref\\s*\\n0 (\\d+)\\s*\\n"));
  const auto xref = xrefRe.match(QString::fromLatin1(head));
  if (!xref.hasMatch() || rootId >= xref.captured(1).toLongLong()) return {};
  if (!file.seek(xrefOffset + xref.capturedLength(0) + 20 * rootId)) return {};
  const qint64 catalogOffset = file.read(10).toLongLong();
  if (catalogOffset <= 0 || catalogOffset >= xrefOffset || !file.seek(catalogOffset)) return {};
  const QByteArray object = file.read(std::min<qint64>(4096, xrefOffset - catalogOffset));
  const qsizetype open = object.indexOf("<<");
  const qsizetype close = object.lastIndexOf(">>", object.indexOf("endobj"));
  if (open < 0 || close <= open || !object.startsWith(QByteArray::number(rootId) + " 0 obj"))
    return {};
  const QByteArray dict = object.mid(open + 2, close - open - 2);
  if (!dict.contains("/Type /Catalog") || dict.contains("/PageMode")) return {};

  QByteArray update = "\n" + QByteArray::number(rootId) + " 0 obj\n<<" + dict +
                      "   /PageMode /UseOutlines\n   /PageLayout /SinglePage\n>>\nendobj\n";
  const qint64 newObject = size + 1;
  const qint64 newXref = size + update.size();
  update += "xref\n" + QByteArray::number(rootId) + " 1\n" +
            QByteArray::number(newObject).rightJustified(10, '0') + " 00000 n \n";
  update += "trailer\n<<" + trailerDict.toLatin1() + "   /Prev " +
            QByteArray::number(xrefOffset) + "\n>>\nstartxref\n" + QByteArray::number(newXref) +
            "\n%%EOF\n";
  return update;
}

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A width of 0 means the thinnest line the device can show, as in PDF; cairo strokes nothing
// at 0, so such lines (the report's thin page frame among them) get a width below any device
// pixel, which viewers and printers draw as their thinnest line.
constexpr double kHairline = 0.1;
double StrokeWidth(double width) { return std::isfinite(width) && width > 0 ? width : kHairline; }

}  // namespace

std::optional<DashPattern> ParseDashPattern(const QString& text) {
  const QString t = text.trimmed();
  const qsizetype open = t.indexOf(QLatin1Char('['));
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (open != 0 || close < 0) return std::nullopt;
  DashPattern pattern;
  static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
  const QStringList items = t.mid(1, close - 1).split(separators, Qt::SkipEmptyParts);
  bool anyPositive = false;
  for (const QString& item : items) {
    bool ok = false;
    const double v = item.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0) return std::nullopt;
    anyPositive = anyPositive || v > 0;
    pattern.dashes.push_back(v);
  }
  if (!pattern.dashes.empty() && !anyPositive) return std::nullopt;
  const QString rest = t.mid(close + 1).trimmed();
  if (!rest.isEmpty()) {
    bool ok = false;
    pattern.offset = rest.toDouble(&ok);
    if (!ok || !std::isfinite(pattern.offset)) return std::nullopt;
  }
  return pattern;
}

// cairo's bytes go to the safe writer, so a failed export leaves the previous file in place.
static cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return static_cast<sys::SafeFileWriter*>(closure)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                         : CAIRO_STATUS_WRITE_ERROR;
}

PdfDocument::PdfDocument(const QString& fileName)
    : fileName_(fileName), file_(std::make_unique<sys::SafeFileWriter>(fileName)) {
  if (const sys::Status opened = file_->Open(); !opened) throw std::runtime_error(opened.Error().toStdString());
  surface_ = cairo_pdf_surface_create_for_stream(WriteToFile, file_.get(), kDefaultWidth, kDefaultHeight);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::runtime_error("cannot create the PDF file");
  }
  cr_ = cairo_create(surface_);
  SetSource(0, 0, 0);
  cairo_set_line_width(cr_, 1);
  SetActiveFont(QStringLiteral("宋体"), 0, 12, 1);
}

PdfDocument::~PdfDocument() {
  if (!closed_) Close();
}

bool PdfDocument::Close() {
  if (closed_) return true;
  closed_ = true;
  FlushText();
  // cairo leaves out a last page that has nothing on it; the document has it all the same.
  if (!pageDrawn_ && page_ > 1) cairo_show_page(cr_);
  cairo_status_t status = cairo_status(cr_);
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  // A cut-off document must not pass for a written one: it never replaces the file that was there.
  if (status != CAIRO_STATUS_SUCCESS) {
    file_->Cancel();
    return false;
  }
  return file_->Write(ViewerPreferencesUpdate(file_->TempPath())) && file_->Commit();
}

bool PdfDocument::SetPage(double width, double height, int frameWidth, const FrameRect* frame) {
  // The page sizes a PDF may have; cairo fails on far larger pages when the file is closed.
  const auto allowed = [](double side) { return side >= kMinPageSide && side <= kMaxPageSide; };
  if (!allowed(width) || !allowed(height)) return false;
  FlushText();
  // The size belongs to the page's start; once something is drawn it stays.
  if (!pageDrawn_) cairo_pdf_surface_set_size(surface_, width, height);
  if (!frame) return true;
  SetSource(0, 0, 0);
  SetDash(QStringLiteral("[ ] 0"));
  cairo_set_line_width(cr_, StrokeWidth(frameWidth * 0.5));
  cairo_new_path(cr_);
  cairo_move_to(cr_, frame->Left, frame->Top);
  cairo_line_to(cr_, frame->Left, frame->Bottom);
  cairo_line_to(cr_, frame->Right, frame->Bottom);
  cairo_line_to(cr_, frame->Right, frame->Top);
  cairo_close_path(cr_);
  cairo_stroke(cr_);
  Touch();
  return true;
}

void PdfDocument::NewPage() {
  FlushText();
  cairo_new_path(cr_);
  cairo_show_page(cr_);
  ++page_;
  pageDrawn_ = false;
}

PdfOutline* PdfDocument::AddOutline(PdfOutline* parent, int number, int index,
                                    const QString& title) {
  if (parent && !outlineSet_.count(parent)) return nullptr;  // not one of ours
  QString name;
  if (parent)
    name = QStringLiteral("第%1页").arg(number);
  else
    name = title.isEmpty() ? QStringLiteral("表%1").arg(index) : title;
  const QByteArray utf8 = name.toUtf8();
  const QByteArray link = QStringLiteral("page=%1 pos=[0 0]").arg(page_).toUtf8();
  const int id = cairo_pdf_surface_add_outline(
      surface_, parent ? parent->id : CAIRO_PDF_OUTLINE_ROOT, utf8.constData(), link.constData(),
      parent ? CAIRO_PDF_OUTLINE_FLAG_OPEN : cairo_pdf_outline_flags_t(0));
  if (parent) return nullptr;
  auto entry = std::make_unique<PdfOutline>();
  entry->id = id;
  PdfOutline* handle = entry.get();
  outlineSet_.insert(handle);
  outlines_.push_back(std::move(entry));
  return handle;
}

void PdfDocument::SetLine(double gray, const QString& dash, double width) {
  const double g = Clamp01(std::isfinite(gray) ? gray : 0);
  SetSource(g, g, g);
  SetDash(dash);
  cairo_set_line_width(cr_, StrokeWidth(width));
}

void PdfDocument::SetSource(double r, double g, double b) {
  // Every cell sets the colours again; the texts waiting to be shown keep theirs.
  if (r == source_[0] && g == source_[1] && b == source_[2]) return;
  FlushText();
  cairo_set_source_rgb(cr_, r, g, b);
  source_[0] = r;
  source_[1] = g;
  source_[2] = b;
}

void PdfDocument::SetDash(const QString& dash) {
  if (dash == dash_) return;
  dash_ = dash;
  const std::optional<DashPattern> pattern = ParseDashPattern(dash);
  if (pattern && !pattern->dashes.empty())
    cairo_set_dash(cr_, pattern->dashes.data(), int(pattern->dashes.size()), pattern->offset);
  else
    cairo_set_dash(cr_, nullptr, 0, 0);
}

void PdfDocument::DrawLine(double x1, double y1, double x2, double y2, bool stroke) {
  if (!Finite({x1, y1, x2, y2})) return;
  FlushText();
  cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  if (stroke) cairo_stroke(cr_);
  Touch();
}

void PdfDocument::Stroke() {
  FlushText();
  cairo_stroke(cr_);
  Touch();
}

void PdfDocument::Background(double r, double g, double b, double x1, double y1, double x2,
                             double y2, bool noFill) {
  if (!Finite({r, g, b})) return;
  // Components above 1 are taken as full intensity, as a PDF viewer would.
  SetSource(Clamp01(r), Clamp01(g), Clamp01(b));
  if (noFill || !Finite({x1, y1, x2, y2})) return;
  FlushText();
  cairo_rectangle(cr_, std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1),
                  std::fabs(y2 - y1));
  cairo_fill_preserve(cr_);
  cairo_stroke(cr_);
  Touch();
}

void PdfDocument::SetActiveFont(const QString& faceName, int style, double size, int charset) {
  // Texts arrive in the system code page whatever the character set, so it picks nothing.
  Q_UNUSED(charset);
  const bool bold = style & 1;
  const bool italic = style & 2;
  if (!font_ || faceName != faceName_ || bold != bold_ || italic != italic_) {
    font_ = &MatchFont(ResolveFamily(faceName), bold, italic);
    song_ = &SongFont(bold, italic);
    hei_ = &HeiFont(bold, italic);
    faceName_ = faceName;
    bold_ = bold;
    italic_ = italic;
    ascent_ = -1;
  }
  underline_ = style & 4;
  // No text is larger than the largest page; far larger ones bring cairo down when the file is
  // closed. Such a size, like none at all, leaves the size as it was.
  const bool allowed = std::isfinite(size) && size != 0 && std::fabs(size) <= kMaxPageSide;
  if (allowed && std::fabs(size) != fontSize_) {
    fontSize_ = std::fabs(size);
    ascent_ = -1;
  }
}

void PdfDocument::UseFace(const MatchedFont* font) {
  // Texts waiting to be shown were laid out in the face and size the context holds.
  if (font->face != setFace_ || fontSize_ != setSize_ || font->slanted != setSlanted_) FlushText();
  if (font->face != setFace_) {
    cairo_set_font_face(cr_, font->face);
    setFace_ = font->face;
    setSize_ = -1;
  }
  if (fontSize_ != setSize_ || font->slanted != setSlanted_) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, fontSize_, 0, font->slanted ? -0.2 * fontSize_ : 0, fontSize_, 0,
                      0);
    cairo_set_font_matrix(cr_, &matrix);
    setSize_ = fontSize_;
    setSlanted_ = font->slanted;
  }
}

void PdfDocument::TextOut(double x, double y, double angle, const QString& text) {
  if (text.isEmpty() || !font_ || !Finite({x, y, angle})) return;

  // Split the text into runs of one font each; a character that the chosen face lacks is
  // taken from the Song, then the Hei font.
  struct Run {
    const MatchedFont* font;
    QByteArray utf8;
  };
  QVarLengthArray<Run, 2> runs;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t ch = text[i].unicode();
    qsizetype units = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ch = QChar::surrogateToUcs4(text[i], text[i + 1]);
      units = 2;
    }
    const MatchedFont* f = font_;
    if (!f->HasChar(ch)) {
      if (song_->HasChar(ch))
        f = song_;
      else if (hei_->HasChar(ch))
        f = hei_;
    }
    if (runs.isEmpty() || runs.back().font != f) runs.append({f, {}});
    runs.back().utf8.append(QStringView(text).mid(i, units).toUtf8());
    i += units - 1;
  }

  if (ascent_ < 0) {
    UseFace(font_);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    ascent_ = extents.ascent;
  }
  // (x, y) is the top of the text as on screen; the baseline lies one ascent lower.
  const bool turned = angle != 0;
  if (!turned && !underline_ && runs.size() == 1 && QueueText(runs.front().font, x, y + ascent_, runs.front().utf8)) {
    Touch();
    return;
  }
  FlushText();

  // A path collected by PdfDrawLine1 survives the text.
  cairo_path_t* pending = nullptr;
  if (cairo_has_current_point(cr_)) pending = cairo_copy_path(cr_);
  cairo_new_path(cr_);
  UseFace(font_);
  if (turned) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, -angle * M_PI / 180.0);
    x = y = 0;
  }
  cairo_move_to(cr_, x, y + ascent_);
  for (const Run& run : runs) {
    UseFace(run.font);
    cairo_show_text(cr_, run.utf8.constData());
  }
  if (underline_) {
    double endX = 0, endY = 0;
    cairo_get_current_point(cr_, &endX, &endY);
    const double thickness = std::max(fontSize_ / 16.0, 0.5);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y + ascent_ + fontSize_ / 10.0, endX - x, thickness);
    cairo_fill(cr_);
  }
  cairo_new_path(cr_);
  if (turned) {
    cairo_restore(cr_);
    // The font matrix went back with the state.
    setFace_ = nullptr;
  }

  if (pending) {
    cairo_append_path(cr_, pending);
    cairo_path_destroy(pending);
  }
  Touch();
}

bool PdfDocument::QueueText(const MatchedFont* font, double x, double baseline, const QByteArray& utf8) {
  UseFace(font);
  constexpr int kLocal = 16;
  cairo_glyph_t localGlyphs[kLocal];
  cairo_text_cluster_t localClusters[kLocal];
  cairo_glyph_t* glyphs = localGlyphs;
  cairo_text_cluster_t* clusters = localClusters;
  int glyphCount = kLocal;
  int clusterCount = kLocal;
  cairo_text_cluster_flags_t flags = cairo_text_cluster_flags_t(0);
  const cairo_status_t status =
      cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), x, baseline, utf8.constData(), int(utf8.size()),
                                       &glyphs, &glyphCount, &clusters, &clusterCount, &flags);
  const bool queued = status == CAIRO_STATUS_SUCCESS && !(flags & CAIRO_TEXT_CLUSTER_FLAG_BACKWARD);
  if (queued) {
    queuedGlyphs_.insert(queuedGlyphs_.end(), glyphs, glyphs + glyphCount);
    queuedClusters_.insert(queuedClusters_.end(), clusters, clusters + clusterCount);
    queuedText_.append(utf8);
  }
  if (glyphs != localGlyphs) cairo_glyph_free(glyphs);
  if (clusters != localClusters) cairo_text_cluster_free(clusters);
  return queued;
}

void PdfDocument::FlushText() {
  if (queuedGlyphs_.empty()) return;
  // Showing glyphs leaves the path as it is: one collected by PdfDrawLine1 stays.
  cairo_show_text_glyphs(cr_, queuedText_.constData(), int(queuedText_.size()), queuedGlyphs_.data(),
                         int(queuedGlyphs_.size()), queuedClusters_.data(), int(queuedClusters_.size()),
                         cairo_text_cluster_flags_t(0));
  queuedGlyphs_.clear();
  queuedClusters_.clear();
  queuedText_.clear();
}

}  // namespace sheetpress
