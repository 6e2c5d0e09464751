#pragma once
// "选择合同": which contracts of the ledger take part in a module. Only contracts with a budget
// contract bill are offered; the ticks are the module roots' IsShow.
#include "app/shell/uBaseEdit.h"
#include "platform/db/MemTable.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class GridView;
}

class TfmImportYSHT : public TfmBaseEdit {
  Q_OBJECT
 public:
  explicit TfmImportYSHT(QWidget* parent = nullptr);
  ~TfmImportYSHT() override;

  int FModuleKind = 0;
  bool FReadOnly = false;  // set by the opener before showing

  db::MemTable kmtList;
  QLabel* lblNote;
  QComboBox* cxComboBox1;
  QLineEdit* edtFilter;
  QPushButton* cxButton1;
  widgets::GridView* gdList;

  void LoadEdit() override;
  bool SaveEdit() override;
  // "过滤" / "取消过滤".
  void ToggleFilter();
  bool FilterActive() const { return filterActive_; }

 private:
  bool filterActive_ = false;
};

// Shows the chooser for the module kind (7, 8, 9); after OK the module window hears 2084 (8),
// 2085 (9: the settlement page and the settlement data-sheet view while it is open) or 2086 (7)
// and the result is true.
bool ChooseModuleContracts(int moduleKind);
// The chooser for viewing only ("关闭"); its modal result.
int ShowModuleContracts(int moduleKind);
