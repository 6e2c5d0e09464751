#include "platform/paint/FontMetrics.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QHash>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace paint {
namespace {

class QtFontMeasurer : public FontMeasurer {
 public:
  TextMetrics Measure(const LOGFONTW& font) const override {
    const QFontMetrics metrics(ToQFont(font));
    TextMetrics result;
    result.lineGap = std::max(0, metrics.leading());
    result.ascent = metrics.ascent();
    result.descent = metrics.descent();
    for (int code = 0; code < 256; ++code)
      result.asciiWidth[code] = metrics.horizontalAdvance(QChar(char16_t(code)));
    result.wideWidth = metrics.horizontalAdvance(QStringLiteral("字"));
    result.wideHeight = metrics.height();
    return result;
  }
};

struct Cache {
  std::mutex lock;
  std::shared_ptr<const FontMeasurer> measurer = std::make_shared<QtFontMeasurer>();
  QHash<QByteArray, TextMetrics> metrics;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

TextMetrics FixedAdvanceMeasurer::Measure(const LOGFONTW& font) const {
  const int height = std::max(1, std::abs(font.lfHeight));
  TextMetrics result;
  result.lineGap = lineGap_;
  result.ascent = height - height / 5;
  result.descent = height / 5;
  result.asciiWidth.fill(asciiAdvance_ > 0 ? asciiAdvance_ : std::max(1, height / 2));
  result.wideWidth = height;
  result.wideHeight = height;
  return result;
}

TextMetrics MeasureFont(const LOGFONTW& font) {
  Cache& cache = TheCache();
  const QByteArray key(reinterpret_cast<const char*>(&font), sizeof font);
  std::shared_ptr<const FontMeasurer> measurer;
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.metrics.constFind(key);
    if (it != cache.metrics.constEnd()) return it.value();
    measurer = cache.measurer;
  }
  const TextMetrics measured = measurer->Measure(font);
  std::lock_guard<std::mutex> guard(cache.lock);
  if (cache.measurer == measurer) cache.metrics.insert(key, measured);
  return measured;
}

std::shared_ptr<const FontMeasurer> InstallFontMeasurer(std::shared_ptr<const FontMeasurer> measurer) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto previous = cache.measurer;
  cache.measurer = measurer ? std::move(measurer) : std::make_shared<QtFontMeasurer>();
  cache.metrics.clear();
  return previous;
}

}  // namespace paint
