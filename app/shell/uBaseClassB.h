#pragma once
// The base of the ribbon and grid module windows (report centre, progress payment, settlement):
// the window base with a top, bottom, left and client panel, a splitter, and the list windows'
// command set without behaviour, which the descendants bind.
#include "app/shell/uBaseForm.h"

class QFrame;
class QSplitter;

class TfmBaseClassB : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmBaseClassB(QWidget* parent = nullptr);

  db::Query* qryList;
  QFrame* plBaseTop;
  QFrame* plBaseLeft;
  QSplitter* splitterBase;
  QFrame* plBaseClient;
  QFrame* plBaseB;

  // The command of that object name ("actSave", "actAddRow" ...), nullptr when there is none.
  QAction* Action(const QString& name) const;
};
