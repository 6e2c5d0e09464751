#pragma once
// "选用合同台账": the contract a visa or a letter is linked to, chosen from the live contracts of the
// contract list. The caller sets the current contract, shows the dialog and, after OK, reads Name and
// GUIDA of the dataset's current row. A small frameless window with rounded corners, dragged by its
// button panel.
#include "app/shell/uBaseForm.h"

class QFrame;
class QPushButton;

namespace widgets {
class GridView;
}

class TfmContractQZ_SelTai : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmContractQZ_SelTai(QWidget* parent = nullptr);
  ~TfmContractQZ_SelTai() override;

  QString FCurContractGUID;
  db::Query* qryHT;
  widgets::GridView* gdHT;
  QFrame* plBottom;
  QPushButton *btnOK, *btnCancel;

  // The live contracts, on the current one (the first when it is not among them).
  void LoadData() override;
  // Name and GUIDA of the chosen contract; empty without contracts.
  QString ChosenName() const;
  QString ChosenGuid() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint dragOffset_;
  bool dragging_ = false;
};
