// Navigation of the data-sheet view: opening a navigation row, the window context it sets, the
// pages of a period with their trees, and the page buttons.
#include "app/progress/frames/uBaseFarme.h"
#include "app/progress/uProgreDisplay.h"
#include "app/progress/uProgressPaymentA.h"
#include "app/shell/uConfig.h"
#include "app/shell/uFind.h"
#include "app/tools/uDataModule.h"
#include "app/tools/uSysConfig.h"
#include "platform/db/Query.h"
#include "platform/widgets/BarManager.h"
#include "platform/widgets/TreeList.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

using progress::TNavRowA;

namespace {

const QString kFormName = QStringLiteral("TfmProgressPaymentA");

// Gives an empty string when the field is missing, the set is closed or it has no rows, so callers
// can read a node without testing the query first.
QString Text(const db::DataSet& d, const char* field) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() ? f->AsString() : QString();
}

// Falls back to `empty` in the same cases as Text and also for a null field. The caller picks a
// fallback that can't be mistaken for a stored value.
int Int(const db::DataSet& d, const char* field, int empty = 0) {
  const db::Field* f = d.FindField(QLatin1String(field));
  return f && d.Active() && !d.IsEmpty() && !f->IsNull() ? int(f->AsInteger()) : empty;
}

}  // namespace

// Copies the current row out of the query, so the result stays usable after qryTreeNavBar is
// reopened or moved; AddPeriod relies on this. With no current row GUIDA stays empty and Valid()
// is false.
TNavRowA TfmProgressPaymentA::NavRow() const {
  TNavRowA row;
  const db::DataSet& d = *qryTreeNavBar;
  if (!d.Active() || d.IsEmpty()) return row;
  row.GUIDA = Text(d, "GUIDA");
  row.GUIDB = Text(d, "GUIDB");
  row.GUIDE = Text(d, "GUIDE");
  // -7 matches no case of NavOpeningOf. A fallback of 0 would make a row without a type open the
  // add-period dialog.
  row.ProType = Int(d, "ProType", -7);
  row.IsType = Int(d, "IsType", -7);
  row.Period = Int(d, "Period");
  row.IsEnd = Int(d, "IsEnd");
  return row;
}

bool TfmProgressPaymentA::PopupOffersPeriodCommands() const {
  const TNavRowA row = NavRow();
  return row.Valid() && progress::OffersPeriodCommands(row.ProType, row.IsEnd);
}

// Opens the row the query stands on, not the focused tree node, so callers must Locate the row
// first.
void TfmProgressPaymentA::NavigateToNavRow() {
  const TNavRowA row = NavRow();
  if (!row.Valid()) return;
  const progress::TNavOpening opening = progress::NavOpeningOf(row);
  switch (opening.action) {
    case progress::TNavAction::ContractPage: OpenNavRow(0, opening.page, row.Period); break;
    case progress::TNavAction::PeriodPage: OpenNavRow(1, opening.page, row.Period); break;
    // Returns before the row is remembered. LastNavRow must keep naming the last row that opened a
    // page, because AddPeriod goes back to it when the dialog is cancelled or the addition fails.
    case progress::TNavAction::AddPeriod: AddPeriod(); return;
    case progress::TNavAction::Nothing: return;
  }
  LastNavRow = row.GUIDA;
  GetConfig()->WriteValue(QStringLiteral("qryTreeNavBar"), QStringLiteral("Navbar"), row.GUIDA);
}

// Every edit bar goes off first, and the page then turns on what it needs. A page of a closed
// period can therefore simply leave its bar alone. The context is set before the page is shown,
// since the page code reads SelfData.
void TfmProgressPaymentA::OpenNavRow(int kind, int page, int period) {
  NavKind = kind;
  NavPage = page;
  NavPeriod = period;
  for (QToolBar* bar : {barHTN, barHTW, barRGTC, barCLTC, barBQFYHZ}) SetBarEnabled(bar, false);
  if (kind == 0) {
    // Contract pages 0 and 1 are noted in the context as -2 and -1, while a period page passes its
    // own number. Another contract page number leaves the context as it was.
    if (page == 0)
      SetNavContext(-2);
    else if (page == 1)
      SetNavContext(-1);
    ShowContractPage(page);
  } else {
    SetNavContext(page);
    ShowPeriodPage(page, period);
  }
}

void TfmProgressPaymentA::SetNavContext(int page) {
  const TNavRowA row = NavRow();
  // The lambda holds `row` by reference, which is fine only because the callee runs it before
  // returning; it must not be stored. The query looks for the contract's own root row, where GUIDB
  // and GUIDE both equal the contract key.
  progress::SetNavContext(SelfData, row, page, [&row] {
    return dmData().ConJS.ScalarValue(
        QStringLiteral("Select Period From ProgreTree Where IsType = -1 And GUIDB = :c And GUIDE = :c"),
        {{QStringLiteral("c"), row.GUIDE}});
  });
}

void TfmProgressPaymentA::ShowContractPage(int page) {
  // The sheets of the window context are kept per navigation row.
  SelfData.TreeGUIDA = SelfData.NavBarTreeGUIDA;
  if (page == 0) {
    EnableViewTools(false);
    ShowTab(1, SelfData);
  } else if (page == 1) {
    EnableViewToolsGridOn(false);
    ShowTab(2, SelfData);
  }
}

// Loads the tree rows whose GUIDB is the period's key, so each period has a tree of its own.
void TfmProgressPaymentA::OpenPeriodTree(db::Query* tree, const QString& periodKey) {
  OpenSQLData(tree, QStringLiteral("Select * From ProgreChildTree Where GUIDB = :k"), {{QStringLiteral("k"), periodKey}},
              true, QString());
}

// Puts both the query and the tree on the node last used under `key`, or on the first row when
// nothing is remembered or the row is gone. The click handlers read the query, so this has to run
// before them.
void TfmProgressPaymentA::FocusRemembered(widgets::TreeList* tree, db::Query* query, const QString& key) {
  tree->FullExpand();
  if (!query->Active() || query->IsEmpty()) return;
  QString remembered;
  GetConfig()->LoadFocused(query->Name(), key, remembered);
  if (remembered.isEmpty() || !query->Locate(QStringLiteral("GUIDA"), remembered)) query->First();
  // The trees are keyed differently: gdCLFTree finds its nodes by GUIDA, the others by GUIDC. The
  // remembered value is a GUIDA in either case, hence the detour through the query.
  if (const widgets::TreeNode node = tree->FindNodeByKey(Text(*query, tree == gdCLFTree ? "GUIDA" : "GUIDC")))
    tree->SetFocusedNode(node);
}

void TfmProgressPaymentA::ShowPeriodPage(int page, int period) {
  Q_UNUSED(period);
  const TNavRowA row = NavRow();
  // Read from the window context, which OpenNavRow has just filled through SetNavContext.
  const bool closed = SelfData.IsEnd == 1;
  switch (page) {
    case 0:
    case -1:
      EnableViewTools(false);
      SelfData.TreeGUIDA = SelfData.NavBarTreeGUIDA;
      ShowTab(3, SelfData);
      break;
    case 1: {
      OpenPeriodTree(qryChildTreeHTN, row.GUIDB);
      // The lookup key is the period's GUIDB. ChildTreeViewAClick saves under the node's GUIDB,
      // which is the same value because the tree was opened by it.
      FocusRemembered(gdHTNTree, qryChildTreeHTN, row.GUIDB);
      {
        // Restoring the stored setting must not run the check box's handler as if the user had
        // clicked it.
        const QSignalBlocker quiet(cbHideQD);
        cbHideQD->setChecked(IsSysConfigOn(row.GUIDA, kFormName));
      }
      // The money rows of the page are made before a sheet reads them.
      InitFYHZData(*qryChildTreeHTN, 1);
      if (closed) {
        // For a closed period each action of the bar's category is set one by one: the hide check
        // box, the sum and the Excel export stay usable and the rest go off.
        for (QAction* a : BarManager1->ItemsOfCategory(BarManager1->BarTag(barHTN)))
          a->setEnabled(a == cbHideQDItem || a == barLargeBtnGCLSum || a == barLargeBtnExportXLS);
      } else {
        SetBarEnabled(barHTN, true);
      }
      SetBarEnabled(barShow, true);
      SetBarEnabled(barSearch, true);
      // 申报 and 审定 and the find bar follow the node and its sheet.
      ChildTreeViewAClick();
      break;
    }
    case 2:
      SelfData.TreeGUIDA = SelfData.NavBarTreeGUIDA;
      EnableViewToolsGridOn(false);
      ShowTab(11, SelfData);
      if (!closed) SetBarEnabled(barHTW, true);
      break;
    case 3:
      SetBarEnabled(barRGTC, true);
      OpenPeriodTree(qryChildTreeTC, row.GUIDB);
      FocusRemembered(gdRGFTree, qryChildTreeTC, row.GUIDA);
      InitFYHZData(*qryChildTreeTC, 2);
      tvRGFTCClick();
      break;
    case 4:
      LoadCLTCTree();
      // The key is taken from the row the query stands on after loading, before FocusRemembered
      // moves it. tvCLTCClick saves under the GUIDC of its node.
      FocusRemembered(gdCLFTree, qryCLTCTree, Text(*qryCLTCTree, "GUIDC"));
      tvCLTCClick();
      break;
    case 5:
      SetBarEnabled(barSearch, false);
      EnableViewTools(false);
      ShowBQFYHZFrame();
      if (!closed) SetBarEnabled(barBQFYHZ, true);
      break;
    default: break;
  }
}

// Makes the focused project node the context of the inner sheets and shows its page. The contract
// key comes from SelfData, so the window context must be set first. Without a node nothing
// changes, the shown page included.
void TfmProgressPaymentA::ChildTreeViewAClick() {
  const db::DataSet& node = *qryChildTreeHTN;
  if (!node.Active() || node.IsEmpty()) return;
  GetConfig()->SaveFocused(QStringLiteral("qryChildTreeHTN"), Text(node, "GUIDB"), Text(node, "GUIDA"));
  // Both buttons start disabled and come back only for a level 3 node of an open period, so no
  // state is left over from the node before.
  btnHTNSB->setEnabled(false);
  btnHTNSD->setEnabled(false);
  const TNavRowA row = NavRow();
  HTNSelfData.HTGUID = SelfData.HTGUID;
  HTNSelfData.NavBarTreeGUIDA = row.GUIDA;
  HTNSelfData.NavBarTreeGUIDB = row.GUIDB;
  HTNSelfData.Period = row.Period;
  HTNSelfData.IsEnd = row.IsEnd;
  HTNSelfData.TreeGUIDA = Text(node, "GUIDA");
  HTNSelfData.TreeGUIDB = Text(node, "GUIDB");
  HTNSelfData.TreeGUIDC = Text(node, "GUIDC");
  HTNSelfData.DataID = Text(node, "DataID");
  const int level = Int(node, "CJZLeve");
  if (level == 3 && row.IsEnd == 0) {
    btnHTNSB->setEnabled(true);
    btnHTNSD->setEnabled(true);
  }
  QString subPage;
  GetConfig()->LoadFocused(QStringLiteral("JDZF_HTN"), HTNSelfData.TreeGUIDA, subPage);
  // Code 0 means the node opens nothing and the current page stays. For example level 3 with the
  // setting "2" gives 8, and level 1 gives 5 whatever the setting.
  if (const int code = progress::InContractPageCode(level, subPage)) ShowTab(code, HTNSelfData);
}

void TfmProgressPaymentA::tvRGFTCClick() {
  const db::DataSet& node = *qryChildTreeTC;
  if (!node.Active() || node.IsEmpty()) return;
  const TNavRowA row = NavRow();
  // Filed under the navigation row's GUIDA, the same key ShowPeriodPage passes to FocusRemembered
  // for this tree.
  GetConfig()->SaveFocused(QStringLiteral("qryChildTreeTC"), row.GUIDA, Text(node, "GUIDA"));
  // A reference, so the assignments below fill the stored labour context that PageButtonClick
  // later hands to ShowTab.
  TSelfData& labour = JDZFSelfData.RGFTC;
  labour.NavBarTreeGUIDA = row.GUIDA;
  labour.NavBarTreeGUIDB = row.GUIDB;
  labour.Period = row.Period;
  labour.IsEnd = row.IsEnd;
  labour.TreeGUIDA = Text(node, "GUIDA");
  labour.TreeGUIDC = Text(node, "GUIDC");
  labour.DataID = Text(node, "DataID");
  labour.HTGUID = SelfData.HTGUID;
  QString subPage;
  GetConfig()->LoadFocused(QStringLiteral("RGFTC"), labour.TreeGUIDA, subPage);
  if (const int code = progress::LabourPageCode(Int(node, "CJZLeve"), subPage)) ShowTab(code, labour);
}

void TfmProgressPaymentA::tvCLTCClick() {
  const db::DataSet& node = *qryCLTCTree;
  if (!node.Active() || node.IsEmpty()) return;
  // A node counts as a summary when it is marked 7 or has at least one child row with IsDel of 0
  // or more. Limit 1 is enough because only the existence of a child matters, and a node marked 7
  // skips the query.
  const bool summary =
      Int(node, "IsDel") == 7 ||
      dmData()
          .ConJS
          .ScalarValue(QStringLiteral("Select SID From ProgreChildTree Where IsType = 5 And IsDel >= 0 And Parent = :d "
                                      "Limit 1"),
                       {{QStringLiteral("d"), Text(node, "DataID")}})
          .isValid();
  GetConfig()->SaveFocused(QStringLiteral("qryCLTCTree"), Text(node, "GUIDC"), Text(node, "GUIDA"));
  const TNavRowA row = NavRow();
  TSelfData& material = JDZFSelfData.CLFTC;
  material.NavBarTreeGUIDA = row.GUIDA;
  material.NavBarTreeGUIDB = row.GUIDB;
  material.Period = row.Period;
  material.IsEnd = row.IsEnd;
  material.TreeGUIDA = Text(node, "GUIDA");
  material.TreeGUIDB = Text(node, "GUIDB");
  material.TreeGUIDC = Text(node, "GUIDC");
  material.DataID = Text(node, "DataID");
  material.HTGUID = SelfData.HTGUID;
  // A summary node can't be edited, so its bar goes off even in an open period. On a plain node of
  // a closed period the bar keeps the disabled state OpenNavRow gave it.
  if (summary) {
    SetBarEnabled(barCLTC, false);
  } else if (row.IsEnd == 0) {
    SetBarEnabled(barCLTC, true);
  }
  QString subPage;
  if (!summary) GetConfig()->LoadFocused(QStringLiteral("CLFTC"), material.TreeGUIDA, subPage);
  if (const int code = progress::MaterialPageCode(summary, subPage)) ShowTab(code, material);
}

// The button's panel decides the context and the first page code, and its Tag is the offset. Tag 3
// on pnlHTN is saved as "3" and shows page 9; the next click on that node reads "3" back and
// InContractPageCode gives 9 again. Tags and page codes must therefore move together.
void TfmProgressPaymentA::PageButtonClick(QToolButton* button) {
  const int tag = button->property("Tag").toInt();
  const QString tagText = QString::number(tag);
  if (button->parent() == pnlHTN) {
    // The money page isn't saved as a sub-page, so the node's remembered choice survives; the same
    // holds for the summary buttons of the other two panels.
    if (button == btnHTNParMoney) return ShowTab(5, HTNSelfData);
    GetConfig()->SaveFocused(QStringLiteral("JDZF_HTN"), HTNSelfData.TreeGUIDA, tagText);
    ShowTab(6 + tag, HTNSelfData);
  } else if (button->parent() == pnlRGFTC) {
    if (button == btnRGFTCHZ) return ShowTab(12, JDZFSelfData.RGFTC);
    GetConfig()->SaveFocused(QStringLiteral("RGFTC"), JDZFSelfData.RGFTC.TreeGUIDA, tagText);
    ShowTab(13 + tag, JDZFSelfData.RGFTC);
  } else if (button->parent() == pnlCLTC) {
    if (button == btnCLTCHZ) return ShowTab(15, JDZFSelfData.CLFTC);
    GetConfig()->SaveFocused(QStringLiteral("CLFTC"), JDZFSelfData.CLFTC.TreeGUIDA, tagText);
    ShowTab(16 + tag, JDZFSelfData.CLFTC);
  }
}
