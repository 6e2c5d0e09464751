#pragma once
// The base of the module pages made of a navigation tree on the left and a module window docked on
// the right (progress payment, completion settlement). It adds only the layout and one empty
// operation; the descendants create their module window in the module-window hook and dock it
// into pnlMain. Both descendants hide the splitter; the settlement page hides the tree panel too.
#include "app/shell/uBaseForm.h"

class QFrame;
class QSplitter;
class QSplitterHandle;
namespace widgets {
class TreeList;
}

class TfmBaseClassE : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmBaseClassE(QWidget* parent = nullptr);
  ~TfmBaseClassE() override;

  QFrame* pnlLeft;
  // Read-only tree over qryTreeA: key AutoID, parent PID, text Name, root value empty.
  widgets::TreeList* TreeView;
  db::Query* qryTreeA;
  QSplitter* cxSplitter1;
  QFrame* pnlMain;

  void LoadData() override;
  // The operation this base adds after those of the window base: empty here and in the descendants.
  virtual void EntryOperation() {}

  // The splitter's handle shown or hidden (the panels keep their places).
  void SetSplitterVisible(bool visible);
  bool SplitterVisible() const;
};
