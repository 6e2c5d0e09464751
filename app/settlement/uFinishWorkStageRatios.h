#pragma once
// The two dialogs that give the stages of a template a share of the quantity in one step:
// "按比例设置工程量" for the labour templates in use on a sheet, "按比例设置数量" for the material
// template of a class. Each fills the stage list kmtTabView (IsSel, JD, ZB, GUIDA, GUIDB); the
// caller writes the ratios of the ticked stages into its rows.
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

#include <QHash>

class QPushButton;
namespace widgets {
class GridView;
class TreeList;
}  // namespace widgets

// What both dialogs share: the stage list with its grid and the two buttons.
class TfmStageRatioBase : public TfmBaseForm {
  Q_OBJECT
 public:
  db::MemTable kmtTabView;
  widgets::GridView* gdView;
  QPushButton *btnOK, *btnClose;

  // The ratio of every ticked stage of the whole list (its filter aside), by the stage's GUIDA.
  QHash<QString, double> TickedRatios();

  bool CanSaveData() override { return false; }

 protected:
  explicit TfmStageRatioBase(QWidget* parent);
  ~TfmStageRatioBase() override;
  // The live stages of the template (all templates when empty), unticked and without a ratio.
  void AppendStages(const QString& templateGUID);
  QWidget* BuildStageList(QWidget* parent);
};

class TfmFinishWorkSetRGBL : public TfmStageRatioBase {
  Q_OBJECT
 public:
  explicit TfmFinishWorkSetRGBL(QWidget* parent = nullptr);
  ~TfmFinishWorkSetRGBL() override;

  db::MemTable kmtTree;  // the templates in use on the sheet: GUIDA, GUIDB (empty), Name
  widgets::TreeList* trMoban;

  // The templates of the sheet's bill-item rows in the order of their first row, and the stages of
  // the first one.
  void Init(db::DataSet& rows);
  // The stages of the template the tree stands on.
  void trMobanClick();
};

class TfmFinishWorkSelCLBL : public TfmStageRatioBase {
  Q_OBJECT
 public:
  explicit TfmFinishWorkSelCLBL(QWidget* parent = nullptr);

  QString TemplateGUID;  // in: the class's material template

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool filled_ = false;
};
