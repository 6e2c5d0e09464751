#pragma once
// Keeping what a dataset shows while a routine walks or filters it.
#include "platform/db/DataSet.h"

#include <QString>

// Filter, filtered flag and current row of a dataset, put back when the scope ends; controls stay
// disabled meanwhile. A pending edit is posted first; a row that no longer shows leaves the
// dataset on the first row its filter shows.
class KeepView {
 public:
  explicit KeepView(db::DataSet& dataSet);
  ~KeepView();
  KeepView(const KeepView&) = delete;
  KeepView& operator=(const KeepView&) = delete;
  void ToFirstRowAtEnd() { restorePosition_ = false; }
  const QString& Filter() const { return filter_; }
  bool Filtered() const { return filtered_; }

 private:
  db::DataSet& dataSet_;
  QString filter_;
  bool filtered_;
  db::Bookmark bookmark_;
  bool restorePosition_ = true;
};
