#pragma once
// "阶段显示范围选择": which stages of a node the measurement window shows at once. The current
// editing stage is always among them; its single instance also holds that stage for the
// detail-quantity dialog.
#include "app/shell/uBaseForm.h"

#include <QStringList>

class QCheckBox;
class QPushButton;
class QScrollArea;

class TfmMeterageAttributeRange : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmMeterageAttributeRange(QWidget* parent = nullptr);

  // Shows the node's stages, those of the text (separated by "," or blanks and line breaks) ticked.
  int Execute(const QString& node, const QString& currentStage, const QString& shownStages);
  void DataRefresh();
  // OK with the same stages as before gives Cancel; otherwise the ticks go back to the last choice.
  bool FormCloseQuery(int& result);

  QString NodeGUID;
  QString CurrentStage;
  QStringList PreviousStages;
  // GUIDA=Name of the chosen stages.
  QStringList SelectedStages;

  QScrollArea* sbStages;
  QList<QCheckBox*> StageBoxes;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Two boxes a line, the second at half the box area's width.
  void PlaceStageBoxes();
};

TfmMeterageAttributeRange* GetMeterageAttributeRangeForm();
