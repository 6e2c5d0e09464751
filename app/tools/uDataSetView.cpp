#include "app/tools/uDataSetView.h"

#include <exception>

#include "app/tools/uLog.h"

KeepView::KeepView(db::DataSet& dataSet)
    : dataSet_(dataSet), filter_(dataSet.Filter()), filtered_(dataSet.Filtered()), bookmark_(dataSet.GetBookmark()) {
  dataSet_.DisableControls();
}

KeepView::~KeepView() {
  try {
    dataSet_.CheckBrowseMode();
    if (dataSet_.Filter() != filter_) dataSet_.SetFilter(filter_);
    if (dataSet_.Filtered() != filtered_) dataSet_.SetFiltered(filtered_);
    if (!restorePosition_)
      dataSet_.First();
    else if (bookmark_ != 0)
      dataSet_.GotoBookmark(bookmark_);
  } catch (const std::exception& error) {
    WriteLog(QStringLiteral("KeepView"), QString::fromUtf8(error.what()));
  }
  dataSet_.EnableControls();
}
