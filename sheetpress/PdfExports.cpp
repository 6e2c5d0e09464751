// The PDF exports: null documents are ignored and nothing thrown inside gets out.
#include <QtGlobal>
#include <exception>

#include "sheetpress/Ansi.h"
#include "sheetpress/PdfWriter.h"
#include "sheetpress/Sheetpress.h"

using sheetpress::FromAnsi;
using sheetpress::PdfDocument;

namespace {

// An exception must not cross the C interface into the caller. It is logged under the export's
// name and swallowed, so an export with a result must set its failure value before the call and
// overwrite it only on success.
template <class F>
void Guarded(const char* function, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    qWarning("Sheetpress %s: %s", function, e.what());
  } catch (...) {
    qWarning("Sheetpress %s: unknown error", function);
  }
}

}  // namespace

extern "C" {

// Null means a refused file name or an exception while the document was being made. Otherwise the
// caller owns the document until it passes it to ClosePdfFile.
PdfDocument* CreatePdfFile(const char* fileName) {
  PdfDocument* doc = nullptr;
  Guarded("CreatePdfFile", [&] {
    if (const std::optional<QString> path = sheetpress::FileArgument(fileName)) doc = new PdfDocument(*path);
  });
  return doc;
}

int32_t ClosePdfFile(PdfDocument* doc) {
  // Closing null counts as success, whereas PdfSetPage answers null with SP_INVALID_HANDLE.
  if (!doc) return SP_OK;
  int32_t result = SP_WRITE_FAILED;
  Guarded("ClosePdfFile", [&] {
    if (doc->Close()) result = SP_OK;
  });
  // Stands outside the guarded body, so the document is freed even when Close fails or throws. The
  // handle is invalid afterwards whatever the result.
  delete doc;
  return result;
}

int32_t PdfSetPage(PdfDocument* doc, int32_t width, int32_t height, int32_t frameWidth,
                   const sheetpress::FrameRect* frame) {
  if (!doc) return SP_INVALID_HANDLE;
  // Stays SP_FAILED both when SetPage returns false and when it throws.
  int32_t result = SP_FAILED;
  Guarded("PdfSetPage", [&] {
    if (doc->SetPage(width, height, frameWidth, frame)) result = SP_OK;
  });
  return result;
}

sheetpress::PdfOutline* AddOutline(PdfDocument* doc, sheetpress::PdfOutline* parent,
                                   int32_t number, int32_t index, const char* title) {
  if (!doc) return nullptr;
  sheetpress::PdfOutline* entry = nullptr;
  // A null title becomes an empty text in FromAnsi. The conversion runs inside the guarded body,
  // so an exception from it is caught too.
  Guarded("AddOutline", [&] { entry = doc->AddOutline(parent, number, index, FromAnsi(title)); });
  return entry;
}

void PdfNewPage(PdfDocument* doc) {
  if (!doc) return;
  Guarded("PdfNewPage", [&] { doc->NewPage(); });
}

void SetPdfLine(PdfDocument* doc, int32_t gray, const char* dash, double width) {
  if (!doc) return;
  Guarded("SetPdfLine", [&] { doc->SetLine(gray, FromAnsi(dash), width); });
}

void PdfDrawLine(PdfDocument* doc, long double x1, long double y1, long double x2,
                 long double y2) {
  if (!doc) return;
  // Differs from PdfDrawLine1 in the last argument alone, true here and false there.
  Guarded("PdfDrawLine", [&] { doc->DrawLine(x1, y1, x2, y2, true); });
}

void PdfDrawLine1(PdfDocument* doc, long double x1, long double y1, long double x2,
                  long double y2) {
  if (!doc) return;
  Guarded("PdfDrawLine1", [&] { doc->DrawLine(x1, y1, x2, y2, false); });
}

void PdfStroke(PdfDocument* doc) {
  if (!doc) return;
  Guarded("PdfStroke", [&] { doc->Stroke(); });
}

void PdfBg(PdfDocument* doc, long double r, long double g, long double b, long double x1,
           long double y1, long double x2, long double y2, sheetpress::Bool32 noFill) {
  if (!doc) return;
  Guarded("PdfBg", [&] { doc->Background(r, g, b, x1, y1, x2, y2, sheetpress::IsTrue(noFill)); });
}

void PdfSetActiveFont(PdfDocument* doc, const char* faceName, int32_t style, long double size,
                      int32_t charset) {
  if (!doc) return;
  Guarded("PdfSetActiveFont",
          [&] { doc->SetActiveFont(FromAnsi(faceName), style, double(size), charset); });
}

void PdfTextOut(PdfDocument* doc, long double x, long double y, long double angle,
                const char* text) {
  // Null and empty texts end here, before any conversion or call on the document.
  if (!doc || !text || !*text) return;
  Guarded("PdfTextOut", [&] { doc->TextOut(x, y, angle, FromAnsi(text)); });
}

void PdfTextOutW(PdfDocument* doc, long double x, long double y, long double angle, const char16_t* text) {
  if (!doc || !text || !*text) return;
  // Without a length, fromUtf16 reads up to the terminating zero, so the text must have one. No
  // GBK conversion is involved, so characters outside that code page are kept.
  Guarded("PdfTextOutW", [&] { doc->TextOut(x, y, angle, QString::fromUtf16(text)); });
}

}  // extern "C"
