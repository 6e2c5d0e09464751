// What showing a page of the settlement window does: the display group of its sheet, the find bar
// on its list, the fee tables computed the first time they show; the bottom pages of the bill
// sheets, the fee summary's popup and the height of the top panel.
#include "app/calc/uGSListValue.h"
#include "app/settlement/uFinishWorkMain.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/tools/uShowMessage.h"
#include "platform/db/Query.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/TreeList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settlement;

namespace {

// Active is tested first, so a closed dataset is never asked whether it is empty; closed and empty
// both count as having no rows.
bool HasRows(const db::DataSet& d) { return d.Active() && !d.IsEmpty(); }

// The searched fields the list has columns for.
QStringList ShownFields(const widgets::ColumnView& view, const QStringList& fields) {
  // Keeps the order of the given fields: {Name, Unit} on a list with a Name column and no Unit
  // column gives {Name}.
  QStringList shown;
  for (const QString& f : fields)
    if (view.ColumnByFieldName(f)) shown << f;
  return shown;
}

}  // namespace

// ---- pages shown ---------------------------------------------------------------------------------

void TfmFinishWorkMain::WirePages() {
  connect(PageControlMain, &widgets::PageControl::PageShown, this, [this](QWidget* page) { MainPageShown(page); });
  // One handler serves the three inner page controls, because SubPageShown tells the sheets apart
  // by their page pointer and needs no sender.
  for (widgets::PageControl* pages : {pcJSQD, pcRGFTC, pcCLFTC}) {
    connect(pages, &widgets::PageControl::PageShown, this, [this](QWidget* page) { SubPageShown(page); });
  }
  connect(pcJSQD, &widgets::PageControl::PageHidden, this, [this](QWidget* page) {
    if (page == tsJSQDFBFX) tsJSQDFBFXHide();
  });
  // Resize events of the top panel reach eventFilter only through this registration; without it
  // the panel's height would no longer follow its width.
  plBaseTop->installEventFilter(this);
}

// Binds the find bar first, then picks the display group. For tsRGFTC the general group is applied
// first and then replaced by the group of its current sub-page, so the order of the two if chains
// matters. A page named in neither chain, such as tsBGHZ, still gets its find bar but leaves the
// display group as it was.
void TfmFinishWorkMain::MainPageShown(QWidget* page) {
  BindFindBar(page);
  if (page == tsBZSM) ApplySheetTools(TToolSheet::Description);
  else if (page == tsFYMXCK) ApplySheetTools(TToolSheet::FeeDetails);
  else if (page == tsRGFTC || page == tsQZHZ || page == tsQTHZ || page == tsSPHZ) tsQTHZShow();
  // A page holding sub-pages shows its current one as well.
  if (page == tsJSQD) SubPageShown(pcJSQD->ActivePage());
  else if (page == tsRGFTC) SubPageShown(pcRGFTC->ActivePage());
  else if (page == tsCLFTC) SubPageShown(pcCLFTC->ActivePage());
}

// Reached from the inner page controls and from MainPageShown. The page may be null when an inner
// control has no active page; then nothing changes.
void TfmFinishWorkMain::SubPageShown(QWidget* page) {
  if (!page) return;
  // Sheets that need no more than a display group. The three fee pages tested after the loop are
  // left out because they have figures to work out before their group is applied.
  const std::pair<QWidget*, TToolSheet> plain[] = {
      {tsJSQDFBFX, TToolSheet::Items},         {tsJSQDCSXM, TToolSheet::Measures},
      {tsJSDJCS, TToolSheet::Measures},        {tsJSQDQTXM, TToolSheet::OtherItems},
      {tsJSQDGLJHZ, TToolSheet::Resources},    {tsJSSumMoney, TToolSheet::SheetSummaries},
      {tsRGFTCB, TToolSheet::Labour},          {tsRGTCFMoney, TToolSheet::SheetSummaries},
      {tsCLTC, TToolSheet::Material},          {tsCLFTCMoney, TToolSheet::SheetSummaries}};
  // Only the current page of the main page shown binds the find bar.
  const QWidget* main = PageControlMain->ActivePage();
  // An inner control can report a page while another main page is in front. Binding then would
  // point the find bar at a list the user does not see, so both the main page and its current
  // sub-page must match.
  if ((main == tsJSQD && pcJSQD->ActivePage() == page) || (main == tsRGFTC && pcRGFTC->ActivePage() == page) ||
      (main == tsCLFTC && pcCLFTC->ActivePage() == page))
    BindFindBar(page);
  for (const auto& [sheet, tools] : plain)
    if (page == sheet) {
      // One sheet has one entry, so the search ends here and the fee pages below are not tested.
      ApplySheetTools(tools);
      return;
    }
  if (page == tsJSFYHZ) tsJSFYHZShow();
  else if (page == tsRGFTCQFB) tsRGFTCQFBShow();
  else if (page == tsCLTCQFB) tsCLTCQFBShow();
}

void TfmFinishWorkMain::tsQTHZShow() { ApplySheetTools(TToolSheet::PageOrSummary); }

void TfmFinishWorkMain::tsJSQDFBFXHide() {
  btnMu->setEnabled(false);
  btnD->setEnabled(false);
}

// The fee summary is worked out at each showing, before its display group is applied, unlike the
// labour and material fee pages, which compute only while their SaveState is 0. The step is
// optional and is skipped when nobody has set it.
void TfmFinishWorkMain::tsJSFYHZShow() {
  if (Steps.SummariseSettlementFees) Steps.SummariseSettlementFees(false);
  ApplySheetTools(TToolSheet::FeeSummary);
}

void TfmFinishWorkMain::tsRGFTCQFBShow() {
  // Computed once after each load of the labour sheet; the roll-ups mark it again.
  if (SelfData.RGFTCQF.SaveState == 0) {
    if (TGSListValue* vars = GSListValue(); vars && HasRows(*qryRGFTCQF)) vars->CalcFeeRows(SelfData.RGFTC, *qryRGFTCQF);
    // Runs after CalcFeeRows, so that the summary is taken from fee rows already calculated.
    if (Steps.SummariseLabourFees) Steps.SummariseLabourFees();
    SelfData.RGFTCQF.SaveState = 1;
  }
  ApplySheetTools(TToolSheet::LabourFees);
}

// SaveState 0 means the material fees are still to be computed. The first showing computes the
// rows, then their summary, and sets 1; later showings apply the display group alone until
// something sets the state back to 0.
void TfmFinishWorkMain::tsCLTCQFBShow() {
  if (SelfData.CLFTCQF.SaveState == 0) {
    if (TGSListValue* vars = GSListValue(); vars && HasRows(*qryCLTCQF)) vars->CalcFeeRows(SelfData.CLFTCQF, *qryCLTCQF);
    if (Steps.SummariseMaterialFees) Steps.SummariseMaterialFees();
    SelfData.CLFTCQF.SaveState = 1;
  }
  ApplySheetTools(TToolSheet::MaterialFees);
}

// ---- the find bar ----------------------------------------------------------------------------------

void TfmFinishWorkMain::BindFindBar(QWidget* page) {
  // This page has no list in the table below, so the find bar is switched off instead of being
  // left on the list of the page shown before.
  if (page == tsBZSM) {
    FFind->SetEnabled(false);
    return;
  }
  // A main page that holds sub-pages has no list of its own: the call is passed on to its current
  // sub-page. With no current sub-page no entry matches and the binding stays as it is.
  if (page == tsJSQD) return BindFindBar(pcJSQD->ActivePage());
  if (page == tsRGFTC) return BindFindBar(pcRGFTC->ActivePage());
  if (page == tsCLFTC) return BindFindBar(pcCLFTC->ActivePage());
  const QStringList codeName{QStringLiteral("Code"), QStringLiteral("Name")};
  const QStringList name{QStringLiteral("Name")};
  // One entry per page: the list to search, the fields offered to the user and the key column
  // handed to the find bar. The key must suit the list, since some use GUIDC and others GUIDA. A
  // new page with a list needs an entry here, or the find bar stays on the previous list.
  const struct {
    QWidget* page;
    widgets::ColumnView* list;
    QStringList fields;
    const char* key;
  } bindings[] = {
      {tsFYMXCK, gdFYMXCK, codeName, "GUIDA"},
      {tsQZHZ, gdQZHZ, codeName, "GUIDA"},
      {tsBGHZ, gdBGHZ, codeName, "GUIDA"},
      {tsQTHZ, gdQTHZ, codeName, "GUIDA"},
      {tsSPHZ, cxDBTreeList1, codeName, "GUIDA"},
      {tsJSQDFBFX, TreeList_JSFBFX, codeName, "GUIDC"},
      {tsJSQDCSXM, TreeList_JSCSXM, codeName, "GUIDC"},
      {tsJSQDQTXM, TreeList_JSQTSM, {QStringLiteral("Name"), QStringLiteral("Unit")}, "GUIDA"},
      {tsJSQDGLJHZ, TreeList_JSGLJHZ, codeName + QStringList{QStringLiteral("GGXH")}, "GUIDC"},
      {tsJSFYHZ, TreeList_JSFYHZ, codeName + QStringList{QStringLiteral("GGXH")}, "GUIDA"},
      {tsJSSumMoney, gdJSSumMoneyView, name, "GUIDA"},
      {tsJSDJCS, gdListJSDJCS, name, "GUIDA"},
      {tsRGFTCB, TreeList_RGFTC, codeName, "GUIDA"},
      {tsRGFTCQFB, TreeList_RGFTCQF, codeName, "GUIDA"},
      {tsRGTCFMoney, gdRGFTCMoneyView, name, "GUIDA"},
      {tsCLTC, TreeList_CLTZ, codeName + QStringList{QStringLiteral("GGXH"), QStringLiteral("Unit")}, "GUIDA"},
      {tsCLTCQFB, TreeList_CLTZQF, codeName, "GUIDA"},
      {tsCLFTCMoney, gdCLFTCMoneyView, name, "GUIDA"},
  };
  for (const auto& b : bindings)
    if (b.page == page) {
      // A field the list does not show could not be searched: it is not offered.
      FFind->Register(b.list, ShownFields(*b.list, b.fields), QLatin1String(b.key));
      return;
    }
}

// The list the find bar works on, or null when the bar is off, has no current data, or is bound to
// a control that is not a ColumnView. Callers must test the result.
widgets::ColumnView* TfmFinishWorkMain::FoundGrid() const {
  TFindData* data = FFind->Current();
  return FFind->Enabled() && data ? qobject_cast<widgets::ColumnView*>(data->Control()) : nullptr;
}

// ---- bottom pages, popup, top panel ----------------------------------------------------------------

void TfmFinishWorkMain::BuildBottomPageButtons() {
  // Replaces the tabs of the three bottom page controls by strips of flat buttons. The names
  // matter beyond this method: ShowBottomPage finds a strip again by its name plus "Strip", so a
  // name changed here must be changed there too.
  const struct {
    widgets::PageControl* pages;
    const char* name;
    void (TfmFinishWorkMain::*click)(QToolButton*);
  } controls[] = {{pcFBFXBottom, "MlSkinButton1", &TfmFinishWorkMain::MlSkinButton1Click},
                  {pcCSXMBottom, "MlSkinButton3", &TfmFinishWorkMain::MlSkinButton3Click},
                  {pcDJCSBottom, "MlSkinButton9", &TfmFinishWorkMain::MlSkinButton9Click}};
  for (const auto& c : controls) {
    widgets::PageControl* pages = c.pages;
    QWidget* host = pages->parentWidget();
    // The strip is a direct child of the page control's parent, which is where ShowBottomPage
    // looks for it.
    auto* strip = new QWidget(host);
    strip->setObjectName(QLatin1String(c.name) + QStringLiteral("Strip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(2);
    for (int i = 0; i < pages->PageCount(); ++i) {
      auto* button = new QToolButton(strip);
      button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(c.name)).arg(i));
      button->setText(pages->tabText(i));
      button->setCheckable(true);
      button->setAutoRaise(true);
      // The button carries its page index, which the click handlers and ShowBottomPage read back.
      // Page 2 of pcCSXMBottom gets the button MlSkinButton3_2 with Tag 2.
      button->setProperty("Tag", i);
      row->addWidget(button);
      // Copied out of the table entry because the connection outlives the local table; a reference
      // to the entry would dangle after this method returns.
      const auto click = c.click;
      connect(button, &QToolButton::clicked, this, [this, click, button] { (this->*click)(button); });
    }
    row->addStretch(1);
    pages->SetTabsVisible(false);
    // Inserting at the page control's own position puts the strip directly above it.
    if (auto* column = qobject_cast<QVBoxLayout*>(host->layout())) column->insertWidget(column->indexOf(pages), strip);
    ShowBottomPage(pages, 0);
  }
}

// Switches the page even when no strip is found, then makes the buttons agree with it.
void TfmFinishWorkMain::ShowBottomPage(widgets::PageControl* pages, int index) {
  pages->SetActivePageIndex(index);
  QWidget* strip = pages->parentWidget()->findChild<QWidget*>(
      pages == pcFBFXBottom ? QStringLiteral("MlSkinButton1Strip")
                            : pages == pcCSXMBottom ? QStringLiteral("MlSkinButton3Strip") : QStringLiteral("MlSkinButton9Strip"),
      Qt::FindDirectChildrenOnly);
  if (!strip) return;
  // Sets the state of each button, including the one clicked: a checkable button toggles itself,
  // so a second click on the current page's button would otherwise leave it unchecked. setChecked
  // does not emit clicked, so the handlers are not entered again.
  for (QToolButton* b : strip->findChildren<QToolButton*>()) b->setChecked(b->property("Tag").toInt() == index);
}

void TfmFinishWorkMain::MlSkinButton1Click(QToolButton* button) { ShowBottomPage(pcFBFXBottom, button->property("Tag").toInt()); }
void TfmFinishWorkMain::MlSkinButton3Click(QToolButton* button) { ShowBottomPage(pcCSXMBottom, button->property("Tag").toInt()); }
void TfmFinishWorkMain::MlSkinButton9Click(QToolButton* button) { ShowBottomPage(pcDJCSBottom, button->property("Tag").toInt()); }

// The fee rows' commands of the fee summary's popup.
void TfmFinishWorkMain::N13Click() { AddFeeRow(); }
void TfmFinishWorkMain::N14Click() { DeleteFeeRow(); }

// A wide panel needs less height: at 1396 pixels it is 110 high, at 1395 it is 120. The new height
// causes another resize event, but the width is unchanged, so the same height comes out and it
// settles.
void TfmFinishWorkMain::plJGJSMenuResize() { plBaseTop->setFixedHeight(plBaseTop->width() > 1395 ? 110 : 120); }

bool TfmFinishWorkMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plBaseTop && event->type() == QEvent::Resize) plJGJSMenuResize();
  // The event is watched, not consumed: the base class still decides whether it goes on to the
  // panel.
  return TfmBaseClassB::eventFilter(watched, event);
}
