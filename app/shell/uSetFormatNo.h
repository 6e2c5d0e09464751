#pragma once
// The numbering-pattern editor "编辑编号格式": edits the pattern of one SetFormat row of the project
// settings and shows the number it makes. It writes into the row buffer of the settings window's
// dataset; the settings window's save writes the row.
#include "app/shell/uBaseForm.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
namespace db {
class DataSet;
}

class TfmSetFormatNo : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmSetFormatNo(QWidget* parent = nullptr);

  // 1 when the opener edits its current row; set with the dataset before showing.
  int EditMode = 0;
  db::DataSet* FormatRows = nullptr;

  // Shows the sample the pattern makes with the width's "9"s as its width template (nothing for a
  // width above 8); the row is not touched.
  void RefreshPreview();
  // "确定": in EditMode 1 the pattern, the sample, the widths and NoE go into the row (not
  // posted); closes with OK.
  void Confirm();
  // Appends a placeholder ("%流水号%" ...) to the pattern.
  void AppendPlaceholder(const QString& placeholder);

  bool CanSaveData() override { return false; }

  QLabel* lblPattern;
  QPlainTextEdit* edtSetValue;
  QLabel* lblPreview;
  QLineEdit* edtPreValue;
  QPushButton* btnLiu;
  QPushButton* btnYear;
  QPushButton* btnMonth;
  QPushButton* btnDay;
  QSpinBox* edtLiu;
  QSpinBox* edtYear;
  QSpinBox* edtMonth;
  QSpinBox* edtDay;
  QLabel* lblHint;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Opens the editor modally on the dataset's current row (EditMode 1). True when it closed with OK.
bool ShowSetFormatNo(db::DataSet& formatRows, QWidget* owner = nullptr);
