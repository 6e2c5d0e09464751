#pragma once
// What the report layout needs of a font, measured once per font and cached. The real measurer
// reads the installed font files that drawing uses; tests install a fixed-advance stub so that
// breaks and page ends do not depend on the fonts of the machine.
#include "platform/paint/LogFont.h"

#include <array>
#include <memory>

namespace paint {

struct TextMetrics {
  int lineGap = 0;  // outline line gap, else external leading
  int ascent = 0;   // 0 without outline metrics
  int descent = 0;
  std::array<int, 256> asciiWidth{};  // advances of the single-byte codes
  int wideWidth = 0;   // advance of "字", used for every double-byte character
  int wideHeight = 0;  // height of "字"
};

class FontMeasurer {
 public:
  virtual ~FontMeasurer() = default;
  virtual TextMetrics Measure(const LOGFONTW& font) const = 0;
};

// Every single-byte code advances by asciiAdvance (default: half the height, at least 1), a
// double-byte character by the height; "字" is as high as |lfHeight|.
class FixedAdvanceMeasurer : public FontMeasurer {
 public:
  explicit FixedAdvanceMeasurer(int lineGap = 1, int asciiAdvance = 0)
      : lineGap_(lineGap), asciiAdvance_(asciiAdvance) {}
  TextMetrics Measure(const LOGFONTW& font) const override;

 private:
  int lineGap_;
  int asciiAdvance_;
};

// The metrics of a font through the installed measurer; thread-safe.
TextMetrics MeasureFont(const LOGFONTW& font);

// Installs a measurer (null: the real one) and empties the cache; returns the previous one.
std::shared_ptr<const FontMeasurer> InstallFontMeasurer(std::shared_ptr<const FontMeasurer> measurer);

}  // namespace paint
