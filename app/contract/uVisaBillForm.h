#pragma once
// What the two windows over a visa's contract-bill pricing share: the eight datasets of the visa
// pricing tables (the measures once, total-price and unit-price told apart by CsType), the project
// tree on the left and the five sheets switched by buttons ("分部分项清单", "措施项目清单",
// "其他项目清单", "工料机汇总表", "费用汇总表"), and the navigation of the tree. The datasets are
// never marked for the base's writers: a window writes them itself, or never.
#include "app/contract/uVisaBillPricing.h"
#include "app/shell/uBaseForm.h"

#include <QList>

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace widgets {
class GridView;
class TreeList;
class TreeNode;
}

class TfmVisaBillForm : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmVisaBillForm(QWidget* parent = nullptr);
  ~TfmVisaBillForm() override;

  db::Query *qryTree, *qryFBFX, *qryFBFXMX, *qryCSXM, *qryCSXMMX, *qryQTXM, *qryGLJ, *qryFYHZ;
  TVisaBillSheets Sheets() const;
  QList<db::Query*> Datasets() const;
  static const char* TableOf(int index);

  widgets::TreeList* tvTree;
  QPushButton *btnFBFX, *btnCSXM, *btnQTXM, *btnGLJ, *btnFYHZ;
  QStackedWidget* pcSheets;
  // The measure sheet's pages: unit-price measures (0) and total-price measures (1).
  QTabWidget* pcMeasures;
  // The sheets' holders, each with a vertical layout the window fills with its views.
  QWidget *pageFBFX, *pageDJCS, *pageZJCS, *pageQTXM, *pageGLJ, *pageFYHZ;
  QHBoxLayout* topBar;
  QHBoxLayout* bottomBar;
  // Below the bill items and the unit-price measures: the focused row's detail lines or its
  // characteristics (XMTZ), switched by "清单组价明细" / "项目特征". Made by PlaceListWithDetails.
  QWidget *pnFBFXDetail = nullptr, *pnCSXMDetail = nullptr;
  QStackedWidget *pcFBFXDetail = nullptr, *pcCSXMDetail = nullptr;
  QPushButton *btnFBFXMX = nullptr, *btnFBFXXMTZ = nullptr, *btnCSXMMX = nullptr, *btnCSXMXMTZ = nullptr;
  QPlainTextEdit *mmFBFXXMTZ = nullptr, *mmCSXMXMTZ = nullptr;

  // The unit project shown (GUIDA of the chosen level-3 tree row).
  QString FUnit;

  // Opens every dataset empty, ready for appends.
  void OpenTables();
  // Opens every dataset on the live rows of the fee and source.
  void OpenRows(const QString& feeKey, int source);
  // A level-3 node shows its unit project in every sheet; another node clears the sheets and
  // selects its first leaf, when it has children.
  void TreeViewClick();
  // Every sheet shows no row.
  void ClearSheetViews();
  // The first leaf below the node (the first top node when none is given) chosen and shown.
  void SelectFirstLeaf(const QString& nodeKey = QString());
  // The details of the current bill item or unit-price measure.
  void ShowItemDetails();
  void ShowMeasureDetails();
  void ShowSheet(int index);
  // Which measure page shows: its filter goes on the one measure dataset.
  void ShowMeasurePage(int page);

 protected:
  // The filters of the sheets for a unit project (the item and measure lists, the other items).
  virtual QString ItemsFilter(const QString& unit) const = 0;
  virtual QString UnitMeasuresFilter(const QString& unit) const = 0;
  virtual QString TotalMeasuresFilter(const QString& unit) const = 0;
  virtual QString ResourcesFilter(const QString& unit) const = 0;
  // The other items' tree numbering is rebuilt when they are shown.
  virtual bool RenumberOtherItems() const { return false; }
  void ApplySheetFilter(db::DataSet& d, const QString& filter);
  // The list above its detail pane on the sheet's holder (measures: the unit-price measures).
  void PlaceListWithDetails(QWidget* holder, widgets::TreeList* list, widgets::TreeList* details, bool measures);
  int measurePage_ = 0;
};
