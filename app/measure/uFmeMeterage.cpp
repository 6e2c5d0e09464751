/*
 * Holds three bill sheets on the pages of a page control without tabs and passes project,
 * contract, entry mode and menu switch to each of them, so hidden pages stay in step with the
 * visible one. Selections travel the other way: a sheet reports its item through a callback, and
 * only the active page's report is passed on.
 */
#include "app/measure/uFmeMeterage.h"

#include "app/measure/uMeterageSums.h"
#include "platform/widgets/PageControl.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TFmeMeterage::TFmeMeterage(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("FmeMeterage1"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(2, 1, 2, 1);
  const auto button = [this, strip](QToolButton*& b, const char* name, const char* caption, int tag) {
    b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(caption));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setMinimumWidth(70);
    // The tag is the page number: a click passes it to ShowPage, which compares it again to decide
    // which button is checked.
    b->setProperty("Tag", tag);
    strip->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, tag] { ShowPage(tag); });
  };
  button(btnFBFX, "btnFBFX", "分部分项", 0);
  button(btnZJCS, "btnZJCS", "总价措施", 1);
  button(btnDJCS, "btnDJCS", "单价措施", 2);
  strip->addStretch(1);
  column->addLayout(strip);
  pcSheets = new widgets::PageControl(this);
  pcSheets->setObjectName(QStringLiteral("pcSheets"));
  column->addWidget(pcSheets, 1);
  const auto page = [this](TFmeMeterageQD* sheet, const char* name, const char* caption, int qdType, int index) {
    QWidget* host = pcSheets->AddPage(QLatin1String(name), QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sheet);
    sheet->QDType = qdType;
    sheet->PageIndex = index;
    sheet->OnItemSelected = [this](int pageIndex, int, const QString& item) {
      // Loading a project makes all three sheets report an item, so without this test a hidden
      // page could replace the visible selection.
      if (pageIndex == pcSheets->ActivePageIndex() && OnItemChanged) OnItemChanged(pageIndex, item);
    };
    connect(sheet, &TFmeMeterageQD::SheetError, this, &TFmeMeterage::SheetError);
  };
  // The sheets are made without a parent; adding each to its page's layout gives it one, and with
  // it an owner.
  FmeFBFX = new TFmeMeterageFBFX;
  FmeFBFX->setObjectName(QStringLiteral("FmeFBFX"));
  FmeZJCS = new TFmeMeterageZJCS;
  FmeZJCS->setObjectName(QStringLiteral("FmeZJCS"));
  FmeDJCS = new TFmeMeterageDJCS;
  FmeDJCS->setObjectName(QStringLiteral("FmeDJCS"));
  page(FmeFBFX, "tsFBFX", "分部分项", 1, 0);
  page(FmeZJCS, "tsZJCS", "总价措施", 2, 1);
  page(FmeDJCS, "tsDJCS", "单价措施", 3, 2);
  pcSheets->SetTabsVisible(false);
  btnZJCS->hide();
  ShowPage(0);
}

TFmeMeterageQD* TFmeMeterage::Sheet(int page) const {
  switch (page) {
    case 0: return FmeFBFX;
    case 1: return FmeZJCS;
    case 2: return FmeDJCS;
    default: return nullptr;
  }
}

TFmeMeterageQD* TFmeMeterage::ActiveSheet() const { return Sheet(pcSheets->ActivePageIndex()); }

QString TFmeMeterage::ActiveItemGUID() const { return ActiveSheet() ? ActiveSheet()->CurrentItemGUID : QString(); }

void TFmeMeterage::ShowPage(int page) {
  pcSheets->SetActivePageIndex(page);
  // A click toggles a checkable button by itself, so all three are set again; clicking the active
  // page's button leaves it checked.
  for (QToolButton* b : {btnFBFX, btnZJCS, btnDJCS}) b->setChecked(b->property("Tag").toInt() == page);
  // The newly active sheet tells its current item again.
  if (OnItemChanged && ActiveSheet()) OnItemChanged(page, ActiveSheet()->CurrentItemGUID);
}

void TFmeMeterage::ReloadSheets(bool currentRowOnly) {
  for (int p = 0; p < 3; ++p) {
    TFmeMeterageQD* sheet = Sheet(p);
    // A sheet that has not been opened has no rows to refill.
    if (!sheet->qryList.Active()) continue;
    sheet->LoadStageValues(sheet->ProjectGUID);
    sheet->RefreshStageCells(currentRowOnly);
  }
}

void TFmeMeterage::SetSheetsProject(const QString& project) {
  GCGUID = project;
  for (int p = 0; p < 3; ++p) Sheet(p)->LoadItems(project);
}

// Call this before SetSheetsProject: the sheets open their items with one field per stage, and the
// stages come from the contract.
void TFmeMeterage::SetSheetsContract(const QString& node) {
  HTGUID = node;
  for (int p = 0; p < 3; ++p) Sheet(p)->SetContract(node);
}

void TFmeMeterage::SetSheetsInputMode(int mode) {
  InputMode = mode;
  for (int p = 0; p < 3; ++p) Sheet(p)->SetEntryMode(mode);
}

void TFmeMeterage::SetSheetsBillImport(bool on) {
  BillImport = on;
  for (int p = 0; p < 3; ++p) Sheet(p)->SetBillPopup(on);
}

void TFmeMeterage::TJGCL(int scope) {
  if (scope == 2)
    measure::TJGCL(2, ActiveItemGUID(), InputMode);
  else
    measure::TJGCL(1, HTGUID, InputMode);
}
