#pragma once
// The settlement project with contract c1 and its bill, and the data-sheet view shown on it at
// 1024 x 728: its navigation row opened, a bill or labour row of its child trees chosen.
#include "app/settlement/uFinishWorkMainA.h"
#include "platform/db/MemTable.h"
#include "tests/app/settlement/SettleTestProject.h"

#include <memory>
#include <utility>
#include <vector>

namespace settle_test {

// Imported quantities: GUIDA and GCL rows.
inline void MakeResults(db::MemTable& t, const std::vector<std::pair<QString, double>>& rows) {
  t.AddFieldDef("GUIDA", db::FieldType::Text, 100);
  t.AddFieldDef("GCL", db::FieldType::Float);
  t.CreateDataSet();
  for (const auto& [key, gcl] : rows) {
    t.Append();
    t.FieldByName("GUIDA").SetAsString(key);
    t.FieldByName("GCL").SetAsFloat(gcl);
    t.Post();
  }
}

class SheetViewProject : public SettleProject {
 protected:
  // importedRoots: the contract tree's first level hangs under '0', as imported trees do;
  // ownedByWindow: the view is made as the settlement window makes it, owned by it.
  explicit SheetViewProject(bool importedRoots = false, bool ownedByWindow = false)
      : importedRoots_(importedRoots), ownedByWindow_(ownedByWindow) {}
  void SetUp() override {
    SettleProject::SetUp();
    if (importedRoots_) UseImportedTreeRoots();
    AddSettlementContract("c1", 11);
    AddSettlementBill("c1");
  }
  void TearDown() override {
    view.reset();
    SettleProject::TearDown();
  }
  TfmFinishWorkMainA& View() {
    if (!view) {
      view = ownedByWindow_ ? std::make_unique<TfmFinishWorkMainA>(&Window()) : std::make_unique<TfmFinishWorkMainA>();
      view->resize(1024, 728);
      view->show();
    }
    return *view;
  }
  void OpenNav(const QString& row) {
    TfmFinishWorkMainA& w = View();
    ASSERT_TRUE(w.qryTreeNavBar->Locate("GUIDA", row)) << row.toStdString();
    w.NavigateToNavRow();
  }
  void ChooseBill(const QString& cjzTree) {
    TfmFinishWorkMainA& w = View();
    ASSERT_TRUE(w.qryChildTreeA->Locate("GUIDC", cjzTree)) << cjzTree.toStdString();
    w.ChildTreeViewAClick();
  }
  void ChooseLabour(const QString& cjzTree) {
    TfmFinishWorkMainA& w = View();
    ASSERT_TRUE(w.qryChildTreeB->Locate("GUIDC", cjzTree)) << cjzTree.toStdString();
    w.ChildTreeViewBClick();
  }
  std::unique_ptr<TfmFinishWorkMainA> view;

 private:
  bool importedRoots_;
  bool ownedByWindow_;
};

}  // namespace settle_test
