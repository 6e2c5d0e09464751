// The display group of the settlement window on each sheet, the fill colour of rows, and the two
// show-only switches with the statements that apply them again after a save.
#include "app/settlement/uFinishWorkMain.h"
#include "app/settlement/uFinishWorkTools.h"
#include "app/shell/uMainState.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uProjectTransaction.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/rtl/Colors.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/PageControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <stdexcept>

using namespace settlement;

namespace {

// Active is tested first, so IsEmpty is asked only of an open dataset.
bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// The colours the gallery and the editor offer, stored by name.
const rtl::TColor kGallery[] = {rtl::clWhite,  rtl::clSilver, rtl::clGray,    rtl::clBlack,  rtl::clRed,   rtl::clMaroon,
                                rtl::clYellow, rtl::clOlive,  rtl::clLime,    rtl::clGreen,  rtl::clAqua,  rtl::clTeal,
                                rtl::clBlue,   rtl::clNavy,   rtl::clFuchsia, rtl::clPurple, rtl::clSkyBlue,
                                rtl::clMoneyGreen, rtl::clCream, rtl::clMedGray};

QIcon Swatch(rtl::TColor colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(rtl::ToQColor(colour));
  return QIcon(pixmap);
}

}  // namespace

// ---- the display group -----------------------------------------------------------------------------

void TfmFinishWorkMain::ApplySheetTools(TToolSheet sheet) {
  const TSheetTools tools = SheetTools(sheet);
  btnSetGrid->setEnabled(tools.gridSettings);
  btnSetColor->setEnabled(tools.fillColour);
  // The editor is looked up by the name that BuildColourTools registers; if no such item is found,
  // the step is skipped.
  if (QAction* editor = BarManager1->Item(QStringLiteral("barSetColorItem"))) editor->setEnabled(tools.fillColour);
  // The order matters: caption i goes to button i. An empty caption list leaves the button texts
  // as they were, and value(i) gives an empty text where the list is shorter than four.
  QAction* levels[] = {btnDing, btnMu, btnD, btnQuan};
  for (int i = 0; i < 4; ++i) {
    levels[i]->setEnabled(tools.levels);
    if (!tools.captions.isEmpty()) levels[i]->setText(tools.captions.value(i));
  }
  lblShowLevel->setEnabled(tools.levels);
}

// Needs the menu of btnSetColor with btnOldColor in it, and barShow, to exist already. The gallery
// and the editor both run over kGallery and both end in SetRowColour, so a colour added to the
// array turns up in both.
void TfmFinishWorkMain::BuildColourTools() {
  // The gallery: one swatch per colour.
  auto* gallery = new QWidget(this);
  gallery->setObjectName(QStringLiteral("color"));
  auto* grid = new QGridLayout(gallery);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(2);
  int i = 0;
  for (const rtl::TColor colour : kGallery) {
    auto* swatch = new QToolButton(gallery);
    swatch->setObjectName(QStringLiteral("color%1").arg(i));
    swatch->setIcon(Swatch(colour));
    swatch->setToolTip(rtl::ColorToString(colour));
    swatch->setAutoRaise(true);
    connect(swatch, &QToolButton::clicked, this, [this, colour] {
      // A click on a widget inside a QWidgetAction does not close the menu by itself, so it is
      // hidden here.
      btnSetColor->menu()->hide();
      SetRowColour(colour);
    });
    // Five swatches to a row: i = 7 gives row 7 / 5 = 1 and column 7 % 5 = 2. The 20 colours fill
    // four rows.
    grid->addWidget(swatch, i / 5, i % 5);
    ++i;
  }
  auto* galleryItem = new QWidgetAction(this);
  galleryItem->setDefaultWidget(gallery);
  QMenu* menu = btnSetColor->menu();
  menu->insertAction(btnOldColor, galleryItem);
  barBtnNull = new QAction(QString(), this);
  barBtnNull->setObjectName(QStringLiteral("barBtnNull"));
  menu->addAction(barBtnNull);
  connect(menu, &QMenu::aboutToShow, this, [this] { btnSetColorPaintBar(); });
  connect(btnOldColor, &QAction::triggered, this, [this] { ClearRowColour(); });

  // The colour editor: a choice of the same colours; closing it on one colours the row.
  barSetColor = new QComboBox(barShow);
  barSetColor->setObjectName(QStringLiteral("barSetColor"));
  barSetColor->setToolTip(QStringLiteral("填充颜色"));
  // The entries show an icon and no text; the colour travels as item data and is read back by
  // index when one is chosen.
  for (const rtl::TColor colour : kGallery) barSetColor->addItem(Swatch(colour), QString(), colour);
  barSetColor->setMinimumWidth(44);
  // activated comes from a choice by the user, even of the same entry again; setting the index in
  // code does not raise it and so paints no row.
  connect(barSetColor, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { SetRowColour(rtl::TColor(barSetColor->itemData(index).toInt())); });
  // It belongs to the category "默认" with the node buttons.
  BarManager1->LinkItem(barShow, BarManager1->AddControlItem(QStringLiteral("barSetColorItem"), barSetColor, 0));
}

void TfmFinishWorkMain::btnSetColorPaintBar() {
  if (barBtnNull) barBtnNull->setVisible(false);
}

// Picks the dataset whose current row the colour tools write to, null where there is nothing to
// colour. The numbers are tab positions in pcJSQD, so they must follow any change in the order of
// its tabs; tabs 3 to 5 have no target.
db::Query* TfmFinishWorkMain::ColourTargetDataSet() const {
  if (PageControlMain->ActivePage() != tsJSQD) return nullptr;
  switch (pcJSQD->ActivePageIndex()) {
    case 0: return qryJSFBFX;
    case 1: return qryJSCSXM;
    case 2: return qryJSQTXM;
    case 6: return qryJSDJCS;
    default: return nullptr;
  }
}

// Writes the colour's name into gdBkColor of the current row only. With no target sheet or no row
// it returns before Edit, so nothing is left in edit mode.
void TfmFinishWorkMain::SetRowColour(rtl::TColor colour) {
  db::Query* target = ColourTargetDataSet();
  if (!target || !HasRows(*target)) return;
  target->Edit();
  target->FieldByName(QStringLiteral("gdBkColor")).SetAsString(rtl::ColorToString(colour));
  target->Post();
}

void TfmFinishWorkMain::ClearRowColour() {
  db::Query* target = ColourTargetDataSet();
  if (!target || !HasRows(*target)) return;
  target->Edit();
  target->FieldByName(QStringLiteral("gdBkColor")).SetAsString(QString());
  target->Post();
}

// ---- show-only switches ----------------------------------------------------------------------------

void TfmFinishWorkMain::RunShowOnly(TShowOnlySheet sheet, bool ticked, const QString& unit) {
  // The tick is passed in, not read from the box, so one statement list serves both the switches
  // and the reapply after a save. The statements run in list order. The switches pass an empty
  // unit, meaning the whole contract.
  for (const TBoundStatement& s : ShowOnlyStatements(sheet, ticked, ContractKey, unit)) ExecSQLParams(s.sql, s.params);
}

void TfmFinishWorkMain::ApplyAdjustedOnlyFBFX(const QString& unit) {
  RunShowOnly(TShowOnlySheet::Items, cbShowCLQD->isChecked(), unit);
}

void TfmFinishWorkMain::ApplyAdjustedOnlyDJCS(const QString& unit) {
  RunShowOnly(TShowOnlySheet::UnitMeasures, cbShowCLQD->isChecked(), unit);
}

void TfmFinishWorkMain::ApplyOverQuantityOnlyRGFTC(const QString& unit) {
  RunShowOnly(TShowOnlySheet::Labour, cbCLCL->isChecked(), unit);
}

void TfmFinishWorkMain::ApplyOverQuantityOnlyCLTC() { RunShowOnly(TShowOnlySheet::Materials, cbCLCL->isChecked(), QString()); }

// The shared course of both switches. The box already shows the new state on entry; it stays
// disabled while the work runs, so a second click cannot start another change. Marking the rows
// and storing the state share one transaction, and the sheets are read again only after it has
// succeeded. The caller gets whether it did.
bool TfmFinishWorkMain::ChangeShowOnly(QCheckBox* box, const QString& routine, const QString& stateKey,
                                      const std::function<void(bool ticked)>& apply,
                                      const std::function<void()>& reload) {
  const bool ticked = box->isChecked();
  box->setEnabled(false);
  QString error;
  const bool done = RunInProjectTransaction(routine, [&] {
    apply(ticked);
    // A result other than 0 counts as failure. Throwing makes the transaction fail as a whole, so
    // rows are not marked under a state that was not stored.
    if (SetSysConfigFlag(stateKey, kFormName, ticked) != 0) throw std::runtime_error("SetSysConfigFlag");
  }, error);
  if (done) {
    reload();
  } else {
    // Nothing changed in the tables: the switch and its stored state say so as well.
    SetSysConfigFlag(stateKey, kFormName, !ticked);
    // Without the blocker setChecked would emit toggled and start the whole change again in the
    // other direction. Example: a tick that fails has ticked = true, so false is stored and the
    // box is unticked silently.
    const QSignalBlocker quiet(box);
    box->setChecked(!ticked);
    ShowMessageBox(routine + QStringLiteral("\r\n") + error, 3);
  }
  box->setEnabled(true);
  return done;
}

// The whole contract: pending rows saved, rows marked, the sheets read again.
bool TfmFinishWorkMain::cbShowCLQDCurChange() {
  return ChangeShowOnly(
      cbShowCLQD, QStringLiteral("cbShowCLQDCurChange"), NavText("GUIDA"),
      [this](bool ticked) {
        // Pending edits are saved before the statements run, since reload reads the sheets again
        // afterwards. The first failed save stops the second. The unit measures go to
        // FinishWork_JSCSXM, the table JSDJCSSelect reads them from with IsType = 1.
        if (!ZCSaveData(qryJSFBFX, QStringLiteral("FinishWork_JSFBFX")) ||
            !ZCSaveData(qryJSDJCS, QStringLiteral("FinishWork_JSCSXM")))
          throw std::runtime_error("ZCSaveData");
        RunShowOnly(TShowOnlySheet::Items, ticked, QString());
        RunShowOnly(TShowOnlySheet::UnitMeasures, ticked, QString());
      },
      [this] {
        // A sheet that is not open is left closed.
        if (qryJSFBFX->Active()) LoadJSFBFX();
        if (qryJSDJCS->Active()) LoadJSDJCS();
      });
}

bool TfmFinishWorkMain::cbCLCLCurChange() {
  // Same course as cbShowCLQDCurChange for labour and materials, with the state kept under a key
  // built from the contract.
  return ChangeShowOnly(
      cbCLCL, QStringLiteral("cbCLCLCurChange"), ContractKey + QStringLiteral("_JGJSCLCL"),
      [this](bool ticked) {
        if (!ZCSaveData(qryRGFTC, QStringLiteral("FinishWork_RGFTC")) || !ZCSaveData(qryCLTC, QStringLiteral("FinishWork_CLTC")))
          throw std::runtime_error("ZCSaveData");
        RunShowOnly(TShowOnlySheet::Labour, ticked, QString());
        RunShowOnly(TShowOnlySheet::Materials, ticked, QString());
      },
      [this] {
        if (qryRGFTC->Active()) LoadRGFTC();
        if (qryCLTC->Active()) LoadCLTC();
      });
}

void TfmFinishWorkMain::WireSheetTools() {
  BuildColourTools();
  // toggled also fires when code sets the box. Whoever restores a stored state after this point
  // must block the signals, or the full change runs.
  connect(cbShowCLQD, &QCheckBox::toggled, this, [this] { cbShowCLQDCurChange(); });
  connect(cbCLCL, &QCheckBox::toggled, this, [this] { cbCLCLCurChange(); });
  // After a save: the unit project of the sheet's current row (of the labour fee table for labour).
  Steps.ApplyShowOnlyFilter = [this](const QString& name) {
    // With no current row the unit is empty, the same value the switches pass.
    const auto unitOf = [](const db::DataSet& rows) {
      return HasRows(rows) ? rows.FieldByName(QStringLiteral("GUIDB")).AsString() : QString();
    };
    // Names are matched exactly, and a dataset not listed here is passed over. Labour takes its
    // unit from qryRGFTCQF, not from the saved qryRGFTC; materials are marked without a unit.
    if (name == QLatin1String("qryJSFBFX")) ApplyAdjustedOnlyFBFX(unitOf(*qryJSFBFX));
    else if (name == QLatin1String("qryJSDJCS")) ApplyAdjustedOnlyDJCS(unitOf(*qryJSDJCS));
    else if (name == QLatin1String("qryRGFTC")) ApplyOverQuantityOnlyRGFTC(unitOf(*qryRGFTCQF));
    else if (name == QLatin1String("qryCLTC")) ApplyOverQuantityOnlyCLTC();
  };
}
