#pragma once
// "默认参数设置": one template parameter: its name, group, kind, choices, maximum length or range,
// default value and purpose. Made for each use.
#include <QDialog>

#include "report/windows/TemplateParams.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

// The parameter being edited, every field a text.
struct RRecinfo {
  QString Caption;
  QString defaultValue;
  QString ValueRange;
  QString showType;
  QString GroupIndex;
  QString Remark;
};

class TPageParamFm : public QDialog {
  Q_OBJECT

 public:
  explicit TPageParamFm(QWidget* parent = nullptr);

  int pcallType = 0;  // 0 adding, 1 changing
  int rbindex = 1;    // the kind being edited
  RRecinfo Record;

  // The opening steps: others are the list's rows, edited the row being changed (−1 when adding).
  // A stored group, kind, length or range that is no integer (or a range of fewer than two lines)
  // throws rtl::ConvertError and the editor is not to be shown.
  void Load(const QList<report::TemplateParam>& others, int edited);
  // "确定": the checks in order; true when the record is filled and the editor closed.
  bool OkClicked();
  report::TemplateParam Param() const;

  // The kind rule: which panels and boxes the kind at index shows.
  void KindChanged(int index);
  // The choice list's commands.
  void AddChoice();
  void ChangeChoice();
  void DeleteChoice();

  QLineEdit* edtMC;
  QSpinBox* seGroupIndex;
  QComboBox* cb_FieldType;
  QLabel* PanelLabel;
  QWidget* ChoicePanel;
  QListWidget* lbValList;
  QToolButton* ChoiceMenuButton;
  QWidget* LengthPanel;
  QSpinBox* seMaxLen;
  QWidget* RangePanel;
  QSpinBox* seBegin;
  QSpinBox* seEnd;
  QLabel* ValueLabel;
  QComboBox* cbVal;
  QSpinBox* seVal;
  QLabel* RemarkLabel;
  QPlainTextEdit* EdtMemo;

 private:
  void SetComboItems();
  void ShowError(const QString& text, bool warning = false);
  QList<report::TemplateParam> others_;
  int edited_ = -1;
  QString loadedValue_, loadedRemark_, loadedList_;
  QString typed_;
};
