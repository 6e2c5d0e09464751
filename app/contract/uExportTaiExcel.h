#pragma once
// "导出Excel台账": ticked ledger rows of any type to a workbook; the type filter narrows what is
// shown, never what is ticked.
#include "app/shell/uBaseForm.h"
#include "app/tools/uTreeExcel.h"

class QButtonGroup;
class QPushButton;
class QVBoxLayout;

namespace widgets {
class TreeList;
}

class TfmExportTaiExcel : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmExportTaiExcel(QWidget* parent = nullptr);
  ~TfmExportTaiExcel() override;

  db::Query* qryTaiList;
  widgets::TreeList* gdTaiList;
  QButtonGroup* RdoGp_TaiType;  // id 0 "全部", then one per ledger type
  QPushButton* btnClose;
  QPushButton* cxButton2;  // "确定导出"

  // Loads the types and the live ledger rows, none ticked.
  void LoadRows();
  // Shows the rows of the type (0: all).
  void FilterByType(int id);
  void SetTicked(const QString& guid, bool ticked);
  // "确定导出": false when nothing was written.
  bool ExportTicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QVBoxLayout* typeLayout_;
  QStringList typeGuids_;  // by radio id - 1
  bool loaded_ = false;
};

// Asks for a workbook name with the title; an existing file is overwritten only on the answer
// Yes (askRename: No asks for another name). Empty when cancelled.
QString AskWorkbookName(QWidget* parent, const QString& title, bool askRename);

// The program's progress window as the ledger exports show it.
TExportProgress LedgerExportProgress();
