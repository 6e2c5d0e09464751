#pragma once
// The base of the data-management, project-settings and stage windows: the window base with top,
// bottom, left and client panels and a splitter, and the template and save commands, which the
// descendants bind. Every show loads the window's data twice: the window base's show handling
// runs the load, and this window runs it once more.
#include "app/shell/uBaseForm.h"

class QFrame;
class QSplitter;

class TfmBaseClassD : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmBaseClassD(QWidget* parent = nullptr);

  QFrame* plBaseTop;
  QFrame* plBaseLeft;
  QSplitter* splitterBase;
  QFrame* plBaseClient;
  QFrame* plBaseB;
  QAction* actSaveMoban;
  QAction* actOpenMoban;
  QAction* actSave;

 protected:
  void showEvent(QShowEvent* event) override;
};
