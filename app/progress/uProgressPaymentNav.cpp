// Navigation of the progress-payment window: the tree of the chosen contracts, opening a node (the
// save of the node left behind, then its page), the period's project tree and the tab strips.
#include "app/progress/uProgreFeeSummary.h"
#include "app/progress/uProgressPayment.h"
#include "app/shell/uConfig.h"
#include "app/shell/uFieldMemo.h"
#include "app/shell/uFind.h"
#include "app/shell/uMainState.h"
#include "app/shell/uWinMessages.h"
#include "app/shell/uRichNotes.h"
#include "app/shell/uShowProgress.h"
#include "app/tools/uErrorText.h"
#include "app/tools/uLog.h"
#include "app/tools/uShowMessage.h"
#include "app/tools/uSysConfig.h"
#include "app/tools/uTreeListTools.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/PageControl.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TreeList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <optional>

using progress::TNavRow;
using progress::TShownSheet;

namespace {

// Second argument of the IsSysConfigOn lookups below, so the switches read here are found under
// this form's name.
const QString kFormName = QStringLiteral("TfmProgressPayment");

// Gives an empty string when the field does not exist or the data set is closed or has no row.
// Callers can therefore test the result for emptiness instead of checking the data set first.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// Works like Text, but a null field also gives the fallback: a stored 0 and a null look the same
// unless the caller passes another value for empty.
int Int(const db::DataSet& d, const char* field, int empty = 0) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : empty;
}

}  // namespace

// ---- the navigation tree -------------------------------------------------------------------------

void TfmProgressPayment::InitNavBar(int) {
  // Failures while the tree is built or the remembered node is opened end here, logged and shown,
  // and do not reach the caller.
  try {
    const progress::TProgreSheets::TNavStart start = sheets_->InitNavBar();
    gdNavBar->FullExpand();
    // With nothing to navigate, the default page is shown and no node is opened. The find bar is
    // registered by hand, since ShowNode, which otherwise does it, is not run on this path.
    if (start == progress::TProgreSheets::TNavStart::Empty) {
      PageControlMain->SetActivePage(TbstDefault);
      RegisterFindFor(TbstDefault);
      return;
    }
    // A node is opened only when the start result says that one was remembered; otherwise the
    // current page stays until the user clicks in the tree.
    if (start == progress::TProgreSheets::TNavStart::Remembered) OpenNavNode();
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("进度支付-更新NAVBAR"), ErrorText(e));
    ShowMessageBox(QStringLiteral("TfmProgressPayment.InitNavBar\r\n") + ErrorText(e), 3);
  }
}

// Turns the tree's current row into a layer and a kind for ShowNode: layer 0 is a contract node,
// layer 1 a node of a period. The row is remembered last, after ShowNode has agreed to leave the
// previous node.
void TfmProgressPayment::OpenNavNode() {
  const TNavRow nav = sheets_->NavRow();
  if (!nav.Valid()) return;
  bool opened = false;
  switch (nav.ProType) {
    // The add row has no page of its own. It returns before RememberNode, so this method does not
    // remember it as the node to reopen.
    case 0: AddPeriod(); return;
    case -1:
    // ProType -1 has kind 0 whatever its IsType, and so has ProType 1 with IsType -1. ProType 1
    // with IsType 2 keeps kind 2, which ShowContractNode shows as the payment records.
    case 1: opened = ShowNode(0, nav.ProType == -1 || nav.IsType == -1 ? 0 : nav.IsType, nav.Period); break;
    case 2:
      FitTreeNameColumns();
      opened = ShowNode(1, nav.IsType, nav.Period);
      break;
    default: return;
  }
  if (!opened) {
    // The node left behind could not be written: the window stays on it.
    if (!sheets_->LastNode.isEmpty()) sheets_->qryTreeNavBar->Locate(QStringLiteral("GUIDA"), sheets_->LastNode);
    return;
  }
  // Reached also when the new page failed to load: ShowNode returns false only if the previous
  // node could not be saved, and reports load errors itself.
  sheets_->RememberNode(nav.GUIDA);
}

// Leaves the shown node and shows another. The order matters: save, switch off the old commands,
// set the period, activate the page, load its data. The result tells whether the save succeeded,
// not whether the load did.
bool TfmProgressPayment::ShowNode(int layer, int kind, int period) {
  // Contract nodes use 0 and non-zero as kinds, so they are translated to the shared node
  // constants here. Period nodes already carry such a constant, the one ShowPeriodNode switches
  // on.
  const int savedKind = layer == 0 ? (kind == 0 ? progress::kNodeNotes : progress::kNodeSummaryOrPeriod) : kind;
  // Must run before Period and the active page change, as both still belong to the node being
  // left. A return here leaves bars, period and page as they were.
  if (!sheets_->SaveShownNode(savedKind)) return false;
  // Every page bar starts disabled; ShowPeriodNode then enables the one its page needs. Without
  // this, a bar enabled for the last node would stay usable on the next.
  for (QToolBar* bar : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ}) EnableBarCategory(bar, false);
  sheets_->Period = period;
  // Switched on again only by the in-contract case of ShowPeriodNode.
  cbHideQDItem->setEnabled(false);
  // The ribbon carries the commands of the page shown.
  QToolBar* pageBars[] = {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ};
  // Kind i + 1 belongs to pageBars[i]: on layer 1, kind 3 shows only barRGTC. On layer 0, and for
  // a period kind outside 1 to 5, all five groups are hidden.
  for (int i = 0; i < 5; ++i) rbMain->SetGroupVisible(pageBars[i], layer == 1 && kind == i + 1);
  try {
    if (layer == 0) {
      PageControlMain->SetActivePage(cxTabSheet1);
      ShowContractNode(kind);
    } else {
      PageControlMain->SetActivePage(tsTwo);
      ShowPeriodNode(kind);
    }
  } catch (const std::exception& e) {
    ShowPeriodLoadError(QStringLiteral("TfmProgressPayment.ShowNode"), e);
  }
  // The page controls' PageChanged handlers register the find bar too, but this call also covers a
  // node whose page was already the active one.
  RegisterFindFor(PageControlMain->ActivePage());
  return true;
}

void TfmProgressPayment::ShowContractNode(int kind) {
  // Kind 0 opens the notes on page 0; any other kind shares page 1 with the payment records.
  PageControlGCXM->SetActivePageIndex(kind == 0 ? 0 : 1);
  if (kind == 0) {
    SetDisplayBar(TShownSheet::PageFirstForm, false);
    ShowProjectNotes(sheets_->OpenNotes());
    return;
  }
  SetDisplayBar(TShownSheet::PageSecondForm, false);
  sheets_->OpenPaymentRecords();
}

// Each case activates its page, opens the data and then applies the period's lock held in open.
// ShowNode has already set Period and disabled the page bars, and it catches what is thrown here.
void TfmProgressPayment::ShowPeriodNode(int kind) {
  progress::TProgreSheets& s = *sheets_;
  const TNavRow nav = s.NavRow();
  const bool open = PeriodEditable();
  switch (kind) {
    case progress::kNodeSummaryOrPeriod:
    case progress::kNodeImage: {
      SetDisplayBar(TShownSheet::PageFirstForm, false);
      PageControlChild->SetActivePage(tsXXJD);
      const progress::TImageProgress texts = s.OpenImageProgress();
      edtJLMC->setText(texts.Name);
      edtJLDateB->setText(texts.StartDate);
      edtJLDateE->setText(texts.StopDate);
      const db::DataSet& row = *s.qryXXJDBJ;
      // Without a row an empty note is loaded, so that the text of the period shown before does
      // not stay in the editor.
      edtXXJDContent->LoadNote(row.Active() && !row.IsEmpty() ? row.FieldByName(QStringLiteral("Content")).Value().toByteArray()
                                                              : QByteArray());
      plXXJDBJ->setEnabled(open);
      break;
    }
    case progress::kNodeInContract: {
      PageControlChild->SetActivePage(tsHTN);
      s.OpenInContractTree();
      gdHTNTree->FullExpand();
      // The switch is kept per tree node, as the node's GUIDA is the key. It is read before the
      // tree node below is opened.
      cbHideQD->setChecked(IsSysConfigOn(nav.GUIDA, kFormName));
      cbHideQDItem->setEnabled(true);
      // The money rows go in first, so that a project node's summary shows them on a first visit.
      s.FillShownTreeSummary(1);
      // Called directly to load the tree's current row as if it had been clicked; otherwise the
      // detail sheets would still hold the previous period's data.
      ChildTreeViewAClick();
      SetInContractEditing(open);
      EnableBarCategory(barHTN, open);
      // For a locked period the bar is off, but these two commands only read, so they are switched
      // on again. This has to come after EnableBarCategory.
      if (!open) {
        barLargeBtnGCLSum->setEnabled(true);
        barLargeBtnExportXLS->setEnabled(true);
      }
      break;
    }
    case progress::kNodeOutside: {
      SetDisplayBar(TShownSheet::PageSecondForm, false);
      PageControlChild->SetActivePage(tsHTW);
      s.OpenOutsideContract();
      // Options() is copied into a local, so changing editing has no effect until SetOptions
      // writes it back. The same pattern is used for the other grids and trees.
      widgets::ViewOptions options = gdHTW->Options();
      options.editing = open;
      gdHTW->SetOptions(options);
      EnableBarCategory(barHTW, open);
      break;
    }
    case progress::kNodeLabour: {
      PageControlChild->SetActivePage(tsTC);
      pcTC->SetActivePage(tsRGFTC);
      EnableBarCategory(barRGTC, true);
      s.OpenLabourPage();
      gdRGFTree->FullExpand();
      // This key is built from the contract, not the node, so all periods of a contract share the
      // switch, and the material page below reads the same one.
      cbCLCL->setChecked(IsSysConfigOn(s.ContractGUID + QStringLiteral("_JDZFCLCL"), kFormName));
      LabourNodeClick();
      s.FillShownTreeSummary(2);
      for (widgets::TreeList* tree : {gdRGFTCList, TreeList_RGFTCQF}) {
        widgets::ViewOptions options = tree->Options();
        options.editing = open;
        tree->SetOptions(options);
      }
      break;
    }
    case progress::kNodeMaterial: {
      PageControlChild->SetActivePage(tsTC);
      pcTC->SetActivePage(tsCLTC);
      s.OpenMaterialPage();
      FitClassNameColumn();
      gdCLFTree->FullExpand();
      cbCLCL->setChecked(IsSysConfigOn(s.ContractGUID + QStringLiteral("_JDZFCLCL"), kFormName));
      MaterialNodeClick();
      lblPeriodLabel->setText(QStringLiteral("当前选择支付期数：") + nav.HTQDJson);
      gdCLTCView->SetOptions([&] {
        widgets::ViewOptions options = gdCLTCView->Options();
        options.editing = open;
        return options;
      }());
      break;
    }
    case progress::kNodePeriodFees: {
      EnableBarCategory(barSearch, false);
      SetDisplayBar(TShownSheet::PageFirstForm, false);
      PageControlChild->SetActivePage(tsBQFYHZ);
      s.OpenPeriodFees();
      SizeFeeSummaryGrids();
      for (widgets::GridView* grid : {gdFYHZ, gdFYHZB, gdFYHZC}) {
        widgets::ViewOptions options = grid->Options();
        options.editing = open;
        grid->SetOptions(options);
      }
      EnableBarCategory(barBQFYHZ, open);
      // Only the first period chooses how its payable amount is taken.
      if (open) cbFYHZMode->setEnabled(!progress::EarlierPeriodHasFeeSummary(s.ContractGUID, s.Period));
      break;
    }
    default: break;
  }
}

// Locks or frees the in-contract sheets and their memos together. The memos take the inverse flag,
// since they have a read-only state instead of an editing option.
void TfmProgressPayment::SetInContractEditing(bool editable) {
  for (widgets::TreeList* tree : {gdHTNFBFX, gdHTNCSXM, gdHTNDJCS, gdViewHTNQTXM, gdHTNGLJHZ, gdHTNFYHZ}) {
    widgets::ViewOptions options = tree->Options();
    options.editing = editable;
    tree->SetOptions(options);
  }
  for (TFieldMemo* memo : {moGCLJSS, moGCLJSSB, moRemarks, moCSXMGCLJSS, moCSXMGCLJSSB, moCSXMRemarks, moDJCSGCLJSS,
                           moDJCSRemarks})
    memo->setReadOnly(!editable);
}

void TfmProgressPayment::FitTreeNameColumns() {
  const QString longest = sheets_->LongestTreeName();
  // Measured in the font of lblWidth, plus 80 for what surrounds the text: a longest name 120
  // pixels wide gives a column of 200. Without any name the width is 150.
  const int width = longest.isEmpty() ? 150 : 80 + QFontMetrics(lblWidth->font()).horizontalAdvance(longest);
  // The column is looked up by the tree's object name followed by "Name"; a tree without such a
  // column is left alone. Renaming a tree therefore means renaming its column too.
  for (widgets::TreeList* tree : {gdHTNTree, gdRGFTree})
    if (widgets::GridColumn* name = tree->ColumnByName(tree->objectName() + QStringLiteral("Name"))) name->SetWidth(width);
}

int TfmProgressPayment::GetPreviousPeriod(int period) const { return sheets_->GetPreviousPeriod(period); }

// ---- the period's project tree -------------------------------------------------------------------

void TfmProgressPayment::ChildTreeViewAClick() {
  // Opens the current row of the in-contract tree. Level 3 gets the detail sheets and its own
  // last-used tab; every other level gets the money summary, expanded.
  progress::TProgreSheets& s = *sheets_;
  if (!s.qryChildTreeHTN->Active() || s.qryChildTreeHTN->IsEmpty()) return;
  // Both buttons are switched off before the level is known, so they come on only for a level 3
  // row in an editable period. A null or missing level reads as 0 and takes the summary branch.
  btnHTNSB->setEnabled(false);
  btnHTNSD->setEnabled(false);
  const int level = Int(*s.qryChildTreeHTN, "CJZLeve");
  try {
    if (level == 3) {
      if (PeriodEditable()) {
        btnHTNSB->setEnabled(true);
        btnHTNSD->setEnabled(true);
      }
      ShowInContractTabs(true);
      // Progress is shown only once the window itself is shown. Before that the optional stays
      // empty and the callback passed to OpenTreeNode does nothing.
      std::optional<TProgressShown> progress;
      if (shown_) progress.emplace(5, QStringLiteral("数据准备中"));
      s.OpenTreeNode([&progress] {
        if (progress) progress->Step();
      });
      QString stored;
      // Reads what SelectPageButton saved under the same page control name and row GUIDA.
      GetConfig()->LoadActive(pcHTN->objectName(), Text(*s.qryChildTreeHTN, "GUIDA"), stored);
      bool ok = false;
      const int tab = stored.toInt(&ok);
      // Only a number within the page range is accepted: "4" opens tab 4, while an empty or
      // non-numeric text opens tab 0. Index 5 is refused too, because ShowInContractTabs moves
      // such a node off that page.
      pcHTN->SetActivePageIndex(ok && tab >= 0 && tab < pcHTN->PageCount() && tab != 5 ? tab : 0);
      ApplyPageButtons(pcHTN);
    } else {
      s.OpenTreeNode();
      ShowInContractTabs(false);
      cxDBTreeList1->FullExpand();
    }
  } catch (const std::exception& e) {
    ShowPeriodLoadError(QStringLiteral("TfmProgressPayment.ChildTreeViewAClick"), e);
  }
}

void TfmProgressPayment::LoadInContractSummary() {
  sheets_->LoadInContractSummary();
  cxDBTreeList1->FullExpand();
}

// ---- tab strips ------------------------------------------------------------------------------------

namespace {

// Collects the buttons of the strip that holds the given one: direct children of the same parent
// with a Tag property. Buttons without a Tag are ignored, and a null or parentless button gives an
// empty list.
QList<QToolButton*> StripButtons(QToolButton* any) {
  QList<QToolButton*> buttons;
  if (any && any->parentWidget())
    for (QToolButton* b : any->parentWidget()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      if (b->property("Tag").isValid()) buttons << b;
  return buttons;
}

}  // namespace

// Answers a click on a strip button: checks it alone, shows the page whose index is in its Tag and
// stores that index for the current row, so the row can reopen on it.
void TfmProgressPayment::SelectPageButton(QToolButton* button, widgets::PageControl* pages) {
  for (QToolButton* b : StripButtons(button)) b->setChecked(b == button);
  const int index = button->property("Tag").toInt();
  pages->SetActivePageIndex(index);
  QString key;
  if (pages == pcHTN)
    key = Text(*sheets_->qryChildTreeHTN, "GUIDA");
  else if (pages == pcRGFTC)
    key = Text(*sheets_->qryRGFTC, "GUIDB");
  else if (pages == pcCLTC)
    key = Text(*sheets_->qryCLTC, "GUIDB");
  // The key stays empty for another page control or when the data set has no row, and then nothing
  // is saved.
  if (!key.isEmpty()) GetConfig()->SaveActive(pages->objectName(), key, QString::number(index));
}

// The opposite direction to SelectPageButton: the active page decides which button is checked and
// which display bar applies. Any control other than pcHTN and pcRGFTC is treated as the material
// one.
void TfmProgressPayment::ApplyPageButtons(widgets::PageControl* pages) {
  QToolButton* any = pages == pcHTN ? btnHTNFBFX : pages == pcRGFTC ? btnRGFTCA : btnCLTCA;
  for (QToolButton* b : StripButtons(any)) b->setChecked(b->property("Tag").toInt() == pages->ActivePageIndex());
  const progress::TTabPages kind = pages == pcHTN    ? progress::TTabPages::InContract
                                   : pages == pcRGFTC ? progress::TTabPages::Labour
                                                      : progress::TTabPages::Material;
  bool flag = true;
  const TShownSheet sheet = progress::TabSheet(kind, pages->ActivePageIndex(), flag);
  SetDisplayBar(sheet, flag);
}

void TfmProgressPayment::ShowInContractTabs(bool unitWork) {
  for (QToolButton* b : {btnHTNFBFX, btnHTNCSXM, btnHTNDJCS, btnHTNQTXM, btnHTNGLJHZ, btnHTNFYHZ}) b->setVisible(unitWork);
  btnHTNParMoney->setVisible(!unitWork);
  TPageRec& rec = sheets_->PageRec.HTN;
  if (unitWork) {
    // Moves only when no page was recorded yet or the summary page was showing; a detail page
    // already open stays. After detail page 2 and then a visit to the summary, SonPageIndex is
    // still 2, so page 2 returns.
    if (rec.PageIndex == -1 || rec.PageIndex == 5) pcHTN->SetActivePageIndex(rec.SonPageIndex >= 0 ? rec.SonPageIndex : 0);
  } else {
    pcHTN->SetActivePage(tsHTNParMoney);
  }
  ApplyPageButtons(pcHTN);
}

namespace {

// Shared by the labour and material strips, whose pages 0 and 1 are for leaf nodes and page 2 for
// parents. Both page controls must keep that order, since the indexes are fixed here.
void ShowAdjustTabs(widgets::PageControl* pages, QToolButton* sheet, QToolButton* fees, QToolButton* summary,
                    TPageRec& rec, bool leaf) {
  sheet->setVisible(leaf);
  fees->setVisible(leaf);
  summary->setVisible(!leaf);
  // A leaf leaves page 0 or 1 as it is. Coming from page 2 it returns to the last leaf page, or to
  // page 0 if none was recorded.
  if (!leaf)
    pages->SetActivePageIndex(2);
  else if (rec.PageIndex == -1 || rec.PageIndex == 2)
    pages->SetActivePageIndex(rec.SonPageIndex >= 0 && rec.SonPageIndex < 2 ? rec.SonPageIndex : 0);
}

}  // namespace

void TfmProgressPayment::ShowLabourTabs(bool leaf) {
  ShowAdjustTabs(pcRGFTC, btnRGFTCA, btnRGFTCQF, btnRGFTCHZ, sheets_->PageRec.RGFTC, leaf);
  ApplyPageButtons(pcRGFTC);
}

void TfmProgressPayment::ShowMaterialTabs(bool leaf) {
  ShowAdjustTabs(pcCLTC, btnCLTCA, btnCLTCQF, btnCLTCHZ, sheets_->PageRec.CLFTC, leaf);
  ApplyPageButtons(pcCLTC);
}

// ---- the find bar ----------------------------------------------------------------------------------

void TfmProgressPayment::RegisterFindFor(QWidget* page) {
  // A page that holds a page control of its own hands on to that control's page.
  for (int guard = 0; guard < 4 && page; ++guard) {
    // The longest descent is three steps, for example tsTwo to tsTC, then tsRGFTC, then the active
    // page of pcRGFTC, so the bound of four passes is enough. A new nested page control needs an
    // entry here.
    widgets::PageControl* inner = page == cxTabSheet1 ? PageControlGCXM
                                  : page == tsTwo      ? PageControlChild
                                  : page == tsHTN      ? pcHTN
                                  : page == tsTC       ? pcTC
                                  : page == tsRGFTC    ? pcRGFTC
                                  : page == tsCLTC     ? pcCLTC
                                                       : nullptr;
    if (!inner) break;
    page = inner->ActivePage();
  }
  struct TSearch {
    QWidget* control;
    QStringList fields;
    QString key;
  };
  const QStringList codeNameUnit{QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Unit")};
  // Stays empty for a page with nothing to search, such as tsXXJD; the find window and the search
  // bar are then both switched off below.
  std::optional<TSearch> search;
  if (page == cxTabSheet4)
    search = TSearch{gdJDFYHZ, {QStringLiteral("QS")}, QStringLiteral("GUIDA")};
  else if (page == tsHTW)
    search = TSearch{gdHTW, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("TaiType")}, QStringLiteral("GUIDA")};
  else if (page == tsHTNFBFX)
    search = TSearch{gdHTNFBFX, codeNameUnit, QStringLiteral("GUIDC")};
  else if (page == tsHTNCSXM)
    search = TSearch{gdHTNCSXM, codeNameUnit, QStringLiteral("GUIDC")};
  else if (page == tsHTNDJCS)
    search = TSearch{gdHTNDJCS, codeNameUnit, QStringLiteral("GUIDC")};
  else if (page == tsHTNQTXM)
    search = TSearch{gdViewHTNQTXM, {QStringLiteral("Name"), QStringLiteral("Unit")}, QStringLiteral("GUIDA")};
  else if (page == tsHTNGLJHZ)
    search = TSearch{gdHTNGLJHZ, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("Unit")},
                     QStringLiteral("GUIDC")};
  else if (page == tsHTNFYHZ)
    search = TSearch{gdHTNFYHZ, {QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("GUIDA")};
  else if (page == tsHTNParMoney)
    search = TSearch{cxDBTreeList1, {QStringLiteral("Name")}, QStringLiteral("GUIDA")};
  else if (page && page->objectName() == QLatin1String("tsRGFTCA"))
    search = TSearch{gdRGFTCList, codeNameUnit, QStringLiteral("GUIDA")};
  else if (page && page->objectName() == QLatin1String("tsRGFTCQF"))
    search = TSearch{TreeList_RGFTCQF, codeNameUnit, QStringLiteral("GUIDA")};
  else if (page && page->objectName() == QLatin1String("tsRGFTCHZ"))
    search = TSearch{gdRGFTCMoney, {QStringLiteral("Name")}, QStringLiteral("GUIDA")};
  else if (page && page->objectName() == QLatin1String("tsCLTCA"))
    search = TSearch{gdCLTCView, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("GGXH"), QStringLiteral("Unit")},
                     QStringLiteral("GUIDA")};
  else if (page && page->objectName() == QLatin1String("tsCLQF"))
    search = TSearch{TreeList_CLTZQF, {QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("GUIDA")};
  if (!search) {
    FFind->SetEnabled(false);
    EnableBarCategory(barSearch, false);
    return;
  }
  EnableBarCategory(barSearch, true);
  FFind->Register(search->control, search->fields, search->key);
}

// ---- wiring ----------------------------------------------------------------------------------------

void TfmProgressPayment::WireCommands() {
  gdNavBar->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
    const auto number = [&node](const char* field) {
      const QVariant v = node.Value(QLatin1String(field));
      // A missing value becomes -7 instead of the 0 that toInt would give, because 0 is a real
      // ProType, that of the add row.
      return v.isNull() || v.toString().isEmpty() ? -7 : v.toInt();
    };
    return progress::NavNodeImageIndex(number("ProType"), number("IsType"), number("IsEnd"));
  };
  gdNavBar->OnCustomDrawCell = [](widgets::CellDrawInfo& info) {
    // The add row stands out.
    if (info.index.siblingAtColumn(0).data(Qt::DisplayRole).toString() == QStringLiteral("增加一期进度")) {
      info.font.setBold(true);
      info.textColor = QColor(0, 0, 255);
    }
  };
  connect(gdNavBar, &widgets::TreeList::CellClick, this, [this] { OpenNavNode(); });
  connect(gdNavBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Decided anew at each request from the current row; where the commands do not apply, no menu
    // opens at all.
    const bool offered = NavMenuOffersPeriodCommands();
    actNavBarEditPeriod->setVisible(offered);
    actNavbarDelPeriod->setVisible(offered);
    if (offered) pmNavBar->popup(gdNavBar->mapToGlobal(at));
  });
  connect(actNavBarEditPeriod, &QAction::triggered, this, [this] { actNavBarEditPeriodExecute(); });
  connect(actNavbarDelPeriod, &QAction::triggered, this, [this] { actNavbarDelPeriodExecute(); });

  for (widgets::TreeList* tree : {gdHTNTree, gdRGFTree, gdCLFTree})
    tree->OnGetNodeImageIndex = [](const widgets::TreeNode& node) {
      return progress::PeriodTreeImageIndex(node.Level() == 0, node.HasChildren());
    };
  connect(gdHTNTree, &widgets::TreeList::CellClick, this, [this] { ChildTreeViewAClick(); });
  connect(gdRGFTree, &widgets::TreeList::CellClick, this, [this] { LabourNodeClick(); });
  connect(gdCLFTree, &widgets::TreeList::CellClick, this, [this] { MaterialNodeClick(); });

  // Keeps PageRec in step with the control, however the page was changed, then updates buttons,
  // display bar and find bar.
  connect(pcHTN, &widgets::PageControl::PageChanged, this, [this](int index) {
    TPageRec& rec = sheets_->PageRec.HTN;
    rec.PageIndex = index;
    // Indexes 0 to 4 are the detail pages; 5 is left out, so the last detail page survives a visit
    // to the summary.
    if (index >= 0 && index < 5) rec.SonPageIndex = index;
    if (index == 3) gdHTNGLJHZ->update();
    // Fees are rolled up whenever their page is opened, so they reflect edits made on the other
    // sheets. The hook is optional and is tested before the call.
    if (index == 4 && sheets_->Hooks.RollUpInContractFees) sheets_->Hooks.RollUpInContractFees(0);
    ApplyPageButtons(pcHTN);
    RegisterFindFor(pcHTN->ActivePage());
  });
  // These two level commands are switched off as soon as tsHTNFBFX is left.
  connect(pcHTN, &widgets::PageControl::PageHidden, this, [this](QWidget* page) {
    if (page != tsHTNFBFX) return;
    actNodeMu->setEnabled(false);
    actNodeDing->setEnabled(false);
  });
  for (widgets::PageControl* pages : {pcRGFTC, pcCLTC})
    connect(pages, &widgets::PageControl::PageChanged, this, [this, pages](int index) {
      TPageRec& rec = pages == pcRGFTC ? sheets_->PageRec.RGFTC : sheets_->PageRec.CLFTC;
      rec.PageIndex = index;
      if (index >= 0 && index < 2) rec.SonPageIndex = index;
      // The material fee items follow a material sheet changed since they were computed.
      if (pages == pcCLTC && index == 1 && sheets_->SelfData.CLFTC.SaveState == 0 && sheets_->Hooks.RecalcMaterialFees) {
        // State 0 marks the fees as outdated. It is set to 1 only after the hook returns, so
        // reopening the tab does not compute again until something resets it, and an exception
        // leaves it at 0.
        sheets_->Hooks.RecalcMaterialFees();
        sheets_->SelfData.CLFTC.SaveState = 1;
      }
      ApplyPageButtons(pages);
      RegisterFindFor(pages->ActivePage());
    });
  for (widgets::PageControl* pages : {pcTC, PageControlChild, PageControlGCXM})
    connect(pages, &widgets::PageControl::PageChanged, this, [this, pages] { RegisterFindFor(pages->ActivePage()); });
  for (widgets::PageControl* pages : {pcFBFXBottom, pcCSXMBottom, pcDJCSBottom}) pages->SetActivePageIndex(0);

  // Commands.
  connect(actHTWJSel, &QAction::triggered, this, [this] { actHTWJSelExecute(); });
  connect(actSelQZ, &QAction::triggered, this, [this] { ModuleCommand(WM_CMD_SelQZ); });
  connect(actRGTCSetFW, &QAction::triggered, this, [this] { ModuleCommand(WM_CMD_RGTCSetFW); });
  connect(actTCList, &QAction::triggered, this, [this] { ModuleCommand(WM_CMD_TCList); });
  connect(btnHTNSB, &QAction::triggered, this, [this] { actSetAllSBBLExecute(); });
  connect(btnHTNSD, &QAction::triggered, this, [this] { actSetAllSDBLExecute(); });
  connect(actBQFYHZCalc, &QAction::triggered, this, [this] {
    // The lock is tested when the command runs, so a locked period's summary is not recalculated
    // even if the action is triggered.
    if (PeriodEditable()) calc_->FeeSummary().ReSum();
  });
  // The query and the export read.
  connect(barLargeBtnGCLSum, &QAction::triggered, this, [this] { actQrySumGCLExecute(); });
  connect(barLargeBtnExportXLS, &QAction::triggered, this, [this] { actOutExcelExecute(); });
  connect(btnSetGrid, &QAction::triggered, this, [this] { actJDZFSetGridExecute(); });
  connect(actNodeXiang, &QAction::triggered, this, [this] { ShowSheetLevel(1, 0); });
  connect(actNodeMu, &QAction::triggered, this, [this] { ShowSheetLevel(1, 1); });
  connect(actNodeDing, &QAction::triggered, this, [this] { ShowSheetLevel(1, 2); });
  connect(actNodeAll, &QAction::triggered, this, [this] { ShowSheetLevel(1, 3); });
  // clicked is emitted for user clicks, not for setChecked, so restoring the box in ShowPeriodNode
  // does not run cbHideQDChange.
  connect(cbHideQD, &QCheckBox::clicked, this, [this] { cbHideQDChange(); });
  BuildSheetMenus();
}

bool TfmProgressPayment::NavMenuOffersPeriodCommands() const {
  const TNavRow nav = sheets_->NavRow();
  // Validity is tested first, so ProType and IsEnd are used only from a real row; with no current
  // row the menu is not offered.
  return nav.Valid() && progress::OffersPeriodCommands(nav.ProType, nav.IsEnd);
}
