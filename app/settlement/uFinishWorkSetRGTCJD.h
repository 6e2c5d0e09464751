#pragma once
// "人工费分阶段调差": the labour stage templates and their stages (FinishWork_RGFTCMB, use type 1),
// and the unit projects to which the current template is to be applied. The dialog writes only the
// templates and stages and, when templates in use are deleted and saved, clears their traces in the
// labour rows and the labour tree; applying is the caller's, which reads the template, the ticked
// unit projects and the apply mode afterwards. The settlement window and the frame-based one open
// it alike.
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace widgets {
class DateEdit;
class GridView;
class TreeList;
}  // namespace widgets

class TfmFinishWorkSetRGTCJD : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmFinishWorkSetRGTCJD(QWidget* parent = nullptr);
  ~TfmFinishWorkSetRGTCJD() override;

  // In: the template to stand on at opening.
  QString CurrentTemplate;
  // Out: 0 nothing to apply, 1 "全部应用", 2 "替换应用".
  int ApplyMode = 0;
  // 0 no template in use deleted, 1 one deleted and not yet saved, 2 such a deletion saved.
  int TemplateState = 0;
  QStringList DeletedTemplates;

  db::Query* qryTree;      // the labour templates
  db::Query* qrySetRGFTC;  // every live stage, shown for the current template
  db::MemTable kmtSelGC;   // the unit projects offered, IsSel ticked

  // The unit projects of the caller's tree dataset, unticked; the leaves' names become the
  // profession filter's items. The dataset keeps its row.
  void LoadProjects(db::DataSet& tree);
  // What the caller reads after an OK run.
  QString TemplateGUID() const;
  QString TemplateName() const;
  // GUIDA of the ticked leaves (SonCount 0, IsSel 1).
  QStringList TickedUnits() const;

  // ---- commands ----
  void trMobanClick();
  // "增加阶段": false when refused.
  bool btnAddClick();
  void BtnDelClick();
  // "新增模板" with the name asked for; the name given directly.
  bool I1Click();
  bool AddTemplate(const QString& name);
  // "删除模板": false when nothing was deleted.
  bool D1Click();
  // "保存模板": false when the rows could not be written (nothing changed then).
  bool btnSaveClick();
  // "保存并应用模板": closes with OK once saved under the mode chosen.
  void BtnApplyClick();
  void btnSelAllClick();
  void btnUnSelClick();
  // A unit project ticked or unticked by the user (the row of kmtSelGC by its GUIDC).
  void ToggleUnit(const QString& guidc);
  // The profession filter: the leaves of that name ticked.
  void Cbb_TreeZYLBChange(const QString& name);

  // ---- stage edits: false when refused (the row keeps its value) ----
  bool SetStageName(const QString& text);
  // Typed into the grid (normalised, today when blank) or picked in the editor; the end moves one
  // month on.
  void SetStageStart(const QString& text);
  bool SetStageEnd(const QString& text);
  void SetStageCoefficient(const QString& field, const QString& text);
  // "批": the current stage's value into every stage of the template.
  void FillCoefficient(const QString& field);
  void SetStageProfession(int index);
  void SetStageRemark(const QString& text);

  bool CanSaveData() override { return false; }

  widgets::TreeList* trMoban;
  widgets::GridView* gdListView;
  widgets::TreeList* reeList1;
  QLabel* lblCaption;
  QLineEdit* edtCurrent;
  QLineEdit *edtName, *edtJQXS, *edtTZQXS;
  QComboBox* cbbZYLB;
  widgets::DateEdit *edtDateB, *edtDateE;
  QLineEdit* edtRemark;
  QPlainTextEdit* moRemarks;
  QComboBox* Cbb_TreeZYLB;
  QPushButton *btnAdd, *BtnDel, *btnSave, *BtnApply, *btnClose, *btnSelAll, *btnUnSel;
  QToolButton *btnNewTemplate, *btnDelTemplate;
  QMenu* pmTree;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void BindStageFields(db::DataSet& stages);
  bool IsTemplate() const;
  bool TemplateHasStages() const;
  void FilterStages();
  void ShowStage();
  void EnableStageEditors(bool enabled);
  bool TemplateInUse(const QString& templateKey) const;
  void EditStage(const char* field, const QVariant& value);
  void TickTemplateUnits();
  void PropagateTick(const QString& guidc, int value);

  bool shown_ = false;
  int showing_ = 0;  // editors being filled: their signals write nothing
};
