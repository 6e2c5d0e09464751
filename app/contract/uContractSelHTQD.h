#pragma once
// "选择合同台账": one contract whose budget bill file is linked, for the visa pricing that is
// priced against it.
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

class QPushButton;

namespace widgets {
class GridView;
}

class TfmContractSelHTQD : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmContractSelHTQD(QWidget* parent = nullptr);
  ~TfmContractSelHTQD() override;

  db::MemTable kmtSelHT;
  widgets::GridView* gdListViewHT;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Lists the live contracts; the one with the key is ticked when its bill is linked.
  void LoadContracts(const QString& preselectKey);
  // Ticks or unticks a row: a contract without a linked bill is refused; a tick clears the others.
  void SetTicked(int row, bool ticked);
  // The ticked row's GUIDA; empty when none.
  QString SelectedGuid() const;
  void done(int result) override;

 private:
  bool applying_ = false;
};
