/*
 * Fits a report control with shared statistics and its own watermark, kept in a child object that
 * is found again by name. Through that lookup a second install returns the first watermark instead
 * of adding another.
 */
#include "app/reports/uMainReportEngine.h"

#include "app/reports/uStatisticsCells.h"
#include "app/reports/uWatermark.h"
#include "report/engine/ReportControl.h"

#include <QObject>

namespace {

const char* const kWatermarkName = "FWatermark";

// Freed with the control.
class TWatermarkHolder : public QObject {
 public:
  explicit TWatermarkHolder(TReportControl* control) : QObject(control) { setObjectName(kWatermarkName); }
  TWatermark watermark;
};

}  // namespace

TWatermark* InstallMainReportEngine(TReportControl& control) {
  if (TWatermark* existing = WatermarkOf(control)) return existing;
  static const auto statistics = std::make_shared<const TMainStatistics>();
  control.SetStatistics(statistics);
  auto* holder = new TWatermarkHolder(&control);
  LoadWatermarkSettings(holder->watermark);
  const TWatermark* watermark = &holder->watermark;
  // The captured pointer leads into the holder, a child of the control, so it must not be used
  // once the control is gone.
  control.OnDrawWatermark = [&control, watermark](QPainter& painter, const TRect& rect, bool isPre) {
    DrawWaterMark(control, *watermark, painter, rect, isPre);
  };
  return &holder->watermark;
}

TWatermark* WatermarkOf(const TReportControl& control) {
  auto* holder = control.findChild<QObject*>(QLatin1String(kWatermarkName), Qt::FindDirectChildrenOnly);
  // The cast trusts the name alone, so no other direct child may carry it.
  return holder ? &static_cast<TWatermarkHolder*>(holder)->watermark : nullptr;
}
