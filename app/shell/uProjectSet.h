#pragma once
// "工程设置": the project-wide formats every module applies — the date format, the numbering
// patterns, the unified fee template of price adjustments and the decimals of quantities, unit
// prices, amounts and ratios — and the path of the budget/pricing program.
//
// A change is either in the database with the program's values following it, or, when anything
// refuses it, rolled back as a whole and shown once, with the window and the program's values as
// they were. Edits of the grids and decimals stay marked in the window's datasets until one of the
// apply buttons or the main window's save writes them.
//
// The main window opens it with OpenModuleForm ("工程设置", "TfmProjectSet", "基本信息", 2, 0, ...)
// once RegisterProjectSetForm has run.
#include "app/shell/uBaseClassD.h"
#include "app/shell/uProjectSwitch.h"  // ProjectInfoGroupIndex

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolBar;
namespace widgets {
class GridView;
class NavBar;
class Ribbon;
}  // namespace widgets

// The whole-project recalculations that follow a settings change. Each runs inside the project
// transaction it is given (nesting its own in it), shows nothing itself and returns whether its work
// went in. Start-up installs the drivers of the calculation engine (InstallCalcServices); a window
// without them (a test's) says "功能开发中..." on the button and changes nothing.
struct TSettingsRecalcDrivers {
  std::function<bool()> RecalcAllContracts;     // re-rounds every amount to the number formats
  std::function<bool()> RefreshAllModuleDates;  // rewrites every stored date in the date format
  std::function<bool()> ApplyAdjustFeeTemplate; // rebuilds the adjustment-fee rows from SetMoney
};
// Installs the drivers; returns those installed before.
TSettingsRecalcDrivers SetSettingsRecalcDrivers(TSettingsRecalcDrivers drivers);

// The numbering-pattern editor, opened modally on the window's SetFormat dataset positioned on the
// row to edit; it writes the row's fields (the row left in edit state) and tells whether the user
// confirmed. ShowSetFormatNo unless a test puts another in its place.
using TFormatNoEditor = std::function<bool(db::DataSet& setFormat, QWidget* owner)>;
TFormatNoEditor SetFormatNoEditor(TFormatNoEditor editor);


// Registers the window class "TfmProjectSet" for OpenModuleForm.
void RegisterProjectSetForm();

// Sets the digits of one kind (1 quantities, 2 unit prices, 3 amounts, 4 ratios) and its mask.
void SetRadixDecimals(TRadixFormat& format, int kind, int decimals);

class TfmProjectSet : public TfmBaseClassD {
  Q_OBJECT
 public:
  explicit TfmProjectSet(QWidget* parent = nullptr);

  void LoadData() override;
  void CollectDataLists() override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;

  // How LoadSettings treats what the window already shows.
  enum class TReload {
    Keep,     // queries already showing their rows stay (their pending rows are written first)
    Force,    // pending rows written, then every query read again
    Discard,  // pending edits dropped, every query read again (the tables were replaced)
  };
  // Opens the queries; decimals that are 0 or missing become 3, 2, 2, 2 and are written at once;
  // the program's number formats take the stored decimals.
  void LoadSettings(TReload reload = TReload::Keep);
  // Ten blank rows (AutoID 1..10) for an empty SetFormat or SetMoney, the section heights, the
  // selected navigation item and the budget-program path.
  void PrepareLists();

  // The date-format row ticked: both statements in one project transaction, then the program's
  // date format follows. A refusal is shown once; the ticks, the table and the program's format stay
  // as they were. False then.
  bool ChooseDateFormat(int row);
  // The spin edit of a kind changed: the program's format follows at once, the row is posted.
  void ChangeRadix(int kind, int decimals);

  // The marked rows of the date and fee sections in one project transaction; false (shown) when
  // they were rolled back.
  bool ApplyDateAndFeeRows();
  // The marked decimals row in one project transaction; false (shown) when rolled back.
  bool ApplyRadixRows();

  // "应用更新" of the date section, "应用更新" of the fee section and "标准化小数位设置": the rows
  // and the driver's recalculation in one project transaction, committed or rolled back together.
  bool ApplyDateUpdate();
  bool ApplyFeeUpdate();
  bool StandardizeRadix();

  // "指定程序路径": the chosen program becomes the budget-program path, stored in the
  // configuration; when that cannot be written the old path stays (shown).
  void ChooseBudgetProgram();
  // "保存模板" and "打开模板".
  void SaveSettingsTemplate();
  void LoadSettingsTemplate();
  // The ellipsis of "编号格式": the numbering-pattern editor on the row.
  void EditFormatValue(int row);
  // The navigation items: 0 "基本信息", 1 "工程设置".
  void NavigateTo(int index);

  db::Query* qrySetZD5;
  db::Query* qrySetFormat;
  db::Query* qrySetMoney;
  db::Query* qryRadix;
  db::Query* qrySetBase;
  db::Query* qrySetGS;
  db::Query* qrySetGS2;
  db::Query* qrySetZD;
  db::Query* qrySetZD2;
  db::Query* qrySetZD3;
  db::Query* qrySetZD4;

  widgets::NavBar* nbProject;
  widgets::Ribbon* rbTemplate;
  QToolBar* tbTemplate;
  QAction* actFormatDate;
  QAction* actBtnUniteFee;
  QAction* actRadix;
  QAction* actExePath;
  QScrollArea* sbClient;
  QFrame* plDate;
  QFrame* plFormat;
  QFrame* plMoney;
  QFrame* plRadix;
  QFrame* plExe;
  widgets::GridView* gdDate;
  widgets::GridView* gdFormat;
  widgets::GridView* gdMoney;
  QPushButton* btnFormatDate;
  QPushButton* btnUniteFee;
  QSpinBox* edtGCLRadix;
  QSpinBox* edtPriceRadix;
  QSpinBox* edtTotalRadix;
  QSpinBox* edtRatioRadix;
  QPushButton* btnRadix;
  QLineEdit* edtExePath;
  QPushButton* btnExePath;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  void BuildGrids();
  QSpinBox* SpinOf(int kind) const;
  // The spin edits show the decimals row.
  void ShowRadix();
  void SetSectionHeights();
  // The rows' writer and the driver inside one project transaction; a driver not built says so and
  // nothing runs. False when anything was rolled back (shown once).
  bool ApplyWithDriver(const QString& routine, const std::function<bool()>& driver,
                       const std::function<bool()>& writeRows);
  bool showingRadix_ = false;
};
