#pragma once
// The window of the quantity import wizards over their engine (TQuantityImport): a step bar, one
// page per step and the buttons "上一步", "下一步"/"完成" and "取消". Each wizard is a list of the
// pages below; the pages carry the engine's work (stage choice, unit-project ticks, pairing, rule,
// preview with manual links) and the checks made when a page is left.
#include "app/import/uQuantityImport.h"
#include "app/shell/uBaseForm.h"

#include <QList>
#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class TBillMatchTree;
class TPanelButton;
class TWizardStepBar;
namespace widgets {
class GridColumn;
class TreeList;
}  // namespace widgets

enum class TWizardPage {
  Stages,     // measurement stages as tiles (several may be chosen, or exactly one)
  Ticks,      // the caller's unit projects that receive quantities
  Relations,  // the caller's unit projects paired with the imported ones
  Rule,       // the bill-item matching rule
  Preview,    // the matches, corrected by hand, then handed over
};

class TQuantityWizardForm : public TfmBaseForm {
  Q_OBJECT
 public:
  TQuantityWizardForm(TQuantityWizardKind kind, const QList<TWizardPage>& pages, const QStringList& stepCaptions,
                      QWidget* parent = nullptr);
  ~TQuantityWizardForm() override;

  TQuantityImport Engine;

  // Offers the quantity kind ("送审工程量", checked at start, or "审定工程量") on the preview.
  void Prepare();
  bool Prepared() const { return prepared_; }

  // The stages as key=name lines, the tile of the key chosen; raises "AJDCollection Is Null" and
  // "AJDCollection.Count=0".
  void SetStages(const QStringList* stages, const QString& chosenKey);
  void ClickStage(const QString& key);

  int CurrentPage() const { return current_; }
  TWizardPage CurrentPageKind() const { return pages_[size_t(current_)]; }
  void plNextClick();   // the checks of the page, then the next page; on the last page: finish
  void plPriorClick();  // one page back; nothing is undone
  void plCancelClick(); // closes without any callback

  // The rule tiles: 0 "项目编码", 1 "名称+单位", 2 "项目编码+名称+单位".
  int Rule() const { return rule_; }
  void SelectRule(int rule);

  // Pairing buttons of the relation page.
  void RelateCurrent();
  void UnrelateCurrent();
  void AutoRelate();

  // The preview: the bills of the focused unit project, the part shown, the match rows shown.
  void ShowUnitBills();
  void ShowPart(int part);
  int ShownPart() const { return part_; }
  void ApplyShowDetail();
  // "关联"/"修改" and "取消关联" on the focused bill item of the shown part.
  void LinkCurrent(bool relink);
  void UnlinkCurrent();

  // Window message 11023: 1 switches the data controls on again, any other value off.
  void EnabledControl(bool enabled);
  sys::LResult WndProc(quint32 message, sys::WParam wParam, sys::LParam lParam) override;

  TWizardStepBar* StepBar;
  QStackedWidget* PgCrlStep;
  TPanelButton* plPrior;
  TPanelButton* plNext;
  TPanelButton* plCancel;
  // Stage tiles.
  QScrollArea* sbStages = nullptr;
  QList<TPanelButton*> StageTiles;
  // Ticks.
  widgets::TreeList* DBTreeSel = nullptr;
  // Relations.
  widgets::TreeList* DBTreeRelation = nullptr;
  widgets::TreeList* DBTreeImportRelation = nullptr;
  TPanelButton* btnRelate = nullptr;
  TPanelButton* btnUnrelate = nullptr;
  TPanelButton* btnAutoRelate = nullptr;
  // Rule.
  QList<TPanelButton*> RuleTiles;
  // Preview.
  widgets::TreeList* DBTreeGCSPreview = nullptr;
  TPanelButton* plFBFX = nullptr;
  TPanelButton* plCSXM = nullptr;
  QStackedWidget* pgBills = nullptr;
  TBillMatchTree* BillTrees[2] = {nullptr, nullptr};
  QCheckBox* chkShowDetail = nullptr;
  QLabel* lblGCLKind = nullptr;
  QRadioButton* rbSS = nullptr;
  QRadioButton* rbSD = nullptr;

 protected:
  // The prompt's kind: the quantity texts unless a wizard says otherwise.
  virtual int PromptKind() const { return 1; }
  void GoToPage(int index);

 private:
  QWidget* BuildStagePage();
  QWidget* BuildTickPage();
  QWidget* BuildRelationPage();
  QWidget* BuildRulePage();
  QWidget* BuildPreviewPage();
  bool LeavePage(TWizardPage page);
  void EnterPage(TWizardPage page);
  void Finish();
  void PaintStageTiles();
  void UpdateRelationButtons();
  bool HasPage(TWizardPage page) const;

  std::vector<TWizardPage> pages_;
  int current_ = 0;
  int rule_ = 0;
  int part_ = 0;
  bool prepared_ = false;
  bool controlsOff_ = false;
  std::vector<db::DataSet*> disabled_;
  std::unique_ptr<TImportSteps> steps_;
};
