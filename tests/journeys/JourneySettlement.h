#pragma once
// The settlement of a journey project's contract: the contract chosen for the settlement as the
// chooser does it, the settlement window shown with its navigation nodes and unit projects clicked,
// its edits saved with the project, and the stored settlement figures of the contract (bill sheets,
// fee summaries, adjustments, fee details, tree amounts and the ledger's settlement amount).
#include "JourneyProject.h"
#include "app/settlement/uFinishWorkDefs.h"
#include "app/settlement/uFinishWorkMain.h"

#include <memory>

namespace journey {

class JourneySettlement : public JourneyProject {
 protected:
  void TearDown() override {
    settlement_.reset();
    JourneyProject::TearDown();
  }

  // The settlement's contract chooser with the contract ticked.
  void ChooseForSettlement(const QString& contract) {
    db::MemTable list;
    CreateModuleContractList(list);
    LoadModuleContracts(list, 9);
    ASSERT_TRUE(list.Locate("GUIDA", contract));
    list.Edit();
    list.FieldByName("IsSel").SetAsInteger(1);
    list.Post();
    QString error;
    ASSERT_TRUE(ApplyModuleContracts(list, 9, error)) << error.toStdString();
  }

  // The settlement window as the module page shows it.
  TfmFinishWorkMain& Settlement() {
    if (!settlement_) {
      settlement_ = std::make_unique<TfmFinishWorkMain>();
      settlement_->resize(1024, 700);
      settlement_->show();
    }
    return *settlement_;
  }
  // The contract's navigation node of a kind (settlement::nkBill ...).
  static QString SettlementNode(const QString& contract, int kind) {
    return Scalar("Select GUIDA From FinishWork_Tree Where GUIDE = :c And IsType = :k And IsDel >= 0",
                  {{"c", contract}, {"k", kind}})
        .toString();
  }
  // The node clicked in the navigation tree.
  void OpenSettlementNode(const QString& contract, int kind) {
    TfmFinishWorkMain& w = Settlement();
    if (!w.qryTreeNavBar->Active()) w.LoadNavTree();
    const QString node = SettlementNode(contract, kind);
    ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", node)) << kind;
    w.ShowCurrentNavNode();
  }
  // A unit project (its contract-tree key) clicked in the bill page's or the labour page's tree.
  void ChooseSettledUnit(const QString& unit) {
    TfmFinishWorkMain& w = Settlement();
    ASSERT_TRUE(w.qryChildTreeA->Locate("GUIDC", unit)) << unit.toStdString();
    w.ChildTreeViewAClick();
  }
  void ChooseLabourUnit(const QString& unit) {
    TfmFinishWorkMain& w = Settlement();
    ASSERT_TRUE(w.qryChildTreeB->Locate("GUIDC", unit)) << unit.toStdString();
    w.ChildTreeViewBClick();
  }
  // The settlement window's edits, then the main window's save.
  void SaveWithSettlement() {
    if (settlement_) ASSERT_TRUE(settlement_->SaveDataLists());
    SaveAll();
  }
  // The project closed with the settlement window gone first.
  void CloseWithSettlement() {
    settlement_.reset();
    CloseThroughSwitch();
  }

  // Every stored settlement figure of a contract, keyed by its sheet and row.
  static TRowFigures SettlementFigures(const QString& contract) {
    const db::Params c{{"c", contract}};
    TRowFigures all;
    const auto add = [&](const QString& prefix, const QString& sql) {
      for (const auto& [key, value] : Figures(sql, c)) all[prefix + key] = value;
    };
    add("items:", "Select GUIDA, JSGCL, FXXS, FXNGCL, FXNHJ, FXWGCL, FXWHJ, JSHJ, JSDERGFHJ From FinishWork_JSFBFX "
                  "Where IsDel >= 0 And GUIDE = :c");
    add("measures:", "Select GUIDA, JSGCL, JSMoney From FinishWork_JSCSXM Where IsDel >= 0 And GUIDE = :c");
    add("others:", "Select GUIDA, JSGCL, JSMoney From FinishWork_JSQTXM Where IsDel >= 0 And GUIDE = :c");
    add("fees:", "Select GUIDA || GUIDB, FL, JSMoney From FinishWork_JSHYHZ Where IsDel >= 0 And GUIDE = :c");
    add("labour:", "Select GUIDA, ZBSL, JCHJ From FinishWork_RGFTC Where IsDel >= 0 And GUIDE = :c");
    add("materials:", "Select GUIDA, ZBSL, JSDJ, JCHJ From FinishWork_CLTC Where IsDel >= 0 And GUIDE = :c");
    add("adjustfees:", "Select GUIDA, JSJC, Tax, Money From FinishWork_TCQFB Where IsDel >= 0 And GUIDF = :c");
    add("details:", "Select GUIDA, JSMoney From FinishWork_FYMX Where IsDel >= 0 And GUIDE = :c");
    add("tree:", "Select f.GUIDA || '/' || f.IsType, f.SDMoney From FYHZ f Join FinishWork_ChildTree t "
                 "On t.GUIDA = f.GUIDA Where f.IsDel >= 0 And t.GUIDE = :c");
    add("ledger:", "Select GUIDA, JSMoney From ContractHTA Where GUIDA = :c");
    return all;
  }
  // The settled total of the contract: its fee details' line "E" (the settlement's amount).
  static double SettledTotal(const QString& contract) {
    return Scalar("Select IfNull(JSMoney, 0) From FinishWork_FYMX Where IsDel >= 0 And GUIDE = :c And Code = 'E'",
                  {{"c", contract}})
        .toDouble();
  }

  std::unique_ptr<TfmFinishWorkMain> settlement_;
};

}  // namespace journey
