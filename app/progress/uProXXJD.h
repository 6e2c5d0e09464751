#pragma once
// "形象进度编辑" of the data-sheet view: the period's name and dates and the description of the
// progress on site; a closed period shows them and allows no edit.
#include "app/progress/frames/uBaseFarme.h"

class QLineEdit;
class TRichNotesMemo;

class TfmProXXJD : public TfmBaseFarme {
  Q_OBJECT
 public:
  explicit TfmProXXJD(QWidget* parent = nullptr);

  db::Query* qryXXJDBJ;
  QWidget* plXXJDBJ;
  QLineEdit *edtJLMC, *edtJLDateB, *edtJLDateE;
  TRichNotesMemo* edtXXJDContent;
  QString FProgressKey;  // the period's "形象进度编辑" row
  QString FPeriodKey;    // its period

  void LoadData(TSelfData context) override;
  void SaveData() override;
  void RefreshData() override { LoadData(FSelfData); }
  bool RowsLocked() const override;
};
