#pragma once
// The report sheet: the texts of one report's rows, filled by the organiser before the engine
// runs and read by the value callbacks. Row 0 is the header row, data rows start at row 1. A cell
// may carry its formatting (a TCellInfo), which the sheet owns until the value callback takes it.
#include "report/engine/ReportCallbacks.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

// Appended to the figures of a summary row: the value callback draws them as subtotals.
inline constexpr QChar kSubtotalMark{0x0001};

class TReportSheet {
 public:
  int RowCount() const { return int(rows_.size()); }
  int ColCount() const { return colCount_; }
  void SetRowCount(int count);
  void SetColCount(int count);
  // Empty outside the sheet.
  QString Cell(int col, int row) const;
  // Grows the sheet to hold the cell.
  void SetCell(int col, int row, const QString& text);
  const TCellInfo* Object(int col, int row) const;
  void SetObject(int col, int row, std::unique_ptr<TCellInfo> info);
  std::unique_ptr<TCellInfo> TakeObject(int col, int row);
  // All cells empty, no objects, no rows.
  void Clear();

 private:
  static qint64 Key(int col, int row) { return (qint64(row) << 32) | quint32(col); }
  QVector<QVector<QString>> rows_;
  int colCount_ = 0;
  QHash<qint64, std::shared_ptr<TCellInfo>> objects_;
};
