#pragma once
// A view's column layout as plain values, for the column templates of the settings tables and the
// template file: per column its name, field, caption, visibility, width, band and positions; per
// band its caption, fixed kind and position; the view's header, band and row heights.
#include "platform/widgets/GridBand.h"

#include <QJsonObject>
#include <QString>
#include <vector>

namespace widgets {

struct ColumnState {
  QString name;
  QString fieldName;
  QString caption;
  bool visible = true;
  int width = 0;
  int index = 0;       // position among the view's columns
  int bandIndex = -1;  // band of the column
  int colIndex = 0;    // position inside its band
  int tag = 0;
};

struct BandState {
  QString caption;
  bool visible = true;
  BandFixed fixed = BandFixed::None;
  int index = 0;  // position among the bands
  int width = 0;  // sum of its visible columns when saved; ignored when restored
};

struct ColumnLayout {
  int headerHeight = 0;
  int bandHeight = 0;
  int rowHeight = 0;
  std::vector<BandState> bands;
  std::vector<ColumnState> columns;

  QJsonObject ToJson() const;
  // Missing members read as their defaults.
  static ColumnLayout FromJson(const QJsonObject& json);
  bool operator==(const ColumnLayout&) const;
};

bool operator==(const ColumnState& a, const ColumnState& b);
bool operator==(const BandState& a, const BandState& b);

}  // namespace widgets
