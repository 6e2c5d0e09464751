#pragma once
// "统一设置调差阶段": the stages of a material class's stage template (FinishWork_RGFTCMB, use type 2).
// A class without a template gets one at opening, and the class row points to it at once, even when
// the dialog is then closed; stage edits are written only by "应用".
#include "app/shell/uBaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace widgets {
class DateEdit;
class GridView;
}  // namespace widgets

class TfmFinishWorkSetCLTCJD : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmFinishWorkSetCLTCJD(QWidget* parent = nullptr);
  ~TfmFinishWorkSetCLTCJD() override;

  QString ClassGUID;
  QString TemplateGUID;  // in: the class's MouldGUID (may be empty); out: the template used
  QString NewTemplateName;

  db::Query* qryTemplate;  // the template row
  db::Query* qrySetCLTC;   // its live stages

  // ---- commands ----
  bool BtnAddClick();
  void BtnDelClick();
  // "应用": false when the stages could not be written (the dialog stays open).
  bool btnApplyClick();

  // ---- stage edits: false when refused ----
  bool SetStageName(const QString& text);
  void SetStageStart(const QString& text, bool typedInGrid);
  bool SetStageEnd(const QString& text);
  void SetStageShare(const QString& text);
  void SetStageRemark(const QString& text);
  // The lower memo: the first stage's remark.
  void SetFirstStageRemark(const QString& text);

  bool CanSaveData() override { return false; }

  widgets::GridView* gdListView;
  QLineEdit *edtName, *edtGCLZB, *edtRemark;
  widgets::DateEdit *edtDateB, *edtDateE;
  QPlainTextEdit* moRemark;
  QPushButton *BtnAdd, *BtnDel, *btnApply, *btnClose;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  bool EnsureTemplate();
  bool HasStages() const;
  void ShowStage();
  void EditStage(const char* field, const QVariant& value);
  bool shown_ = false;
  int showing_ = 0;
};
