#pragma once
// A project for the price adjustments, the outside-contract items and their detail: contract "c1"
// with a project (its tree root, Parent "0"), a single project and two unit works "c1U1", "c1U2"
// with the sample bill, three periods, and a hidden window base carrying the sheets and the
// adjustment parts as the window wires them.
#include "app/progress/uProgreLabourAdjust.h"
#include "app/progress/uProgreMaterialAdjust.h"
#include "app/progress/uProgreAdjustWiring.h"
#include "app/progress/uProgreOutsideItems.h"
#include "app/progress/uProgreSheetCalc.h"
#include "app/progress/uProgreSheets.h"
#include "app/shell/uConfig.h"
#include "platform/db/Query.h"
#include "tests/app/progress/ProgreTestProject.h"

namespace progress_test {

struct TAdjustParts {
  explicit TAdjustParts(TfmBaseForm& form)
      : sheets(form), calc(sheets), labour(sheets), material(sheets), outside(sheets) {
    progress::WireAdjustments(calc, labour, material, outside);
  }
  void CollectDataLists() { sheets.CollectDataLists(); }
  void AfterDataSetSaved(db::DataSet& dataSet) { sheets.AfterDataSetSaved(dataSet); }
  progress::TProgreSheets sheets;
  progress::TProgreSheetCalc calc;
  progress::TLabourAdjust labour;
  progress::TMaterialAdjust material;
  progress::TOutsideItems outside;
};

class AdjustProject : public ProgreProject {
 protected:
  void SetUp() override {
    ProgreProject::SetUp();
    AddContract("c1", 11);
    AddAdjustBill("c1");
    for (int p = 1; p <= periods_; ++p)
      NewPeriod("c1", QString("第%1期").arg(p), QString("2024-0%1-01").arg(p), QString("2024-0%1-28").arg(p));
    host = std::make_unique<THiddenHost<TAdjustParts>>();
  }
  void TearDown() override {
    host.reset();
    ProgreProject::TearDown();
  }

  // The project tree keyed from an eight-character root, so a unit work's Parent has 16
  // characters; each unit work's bill as the sample has it.
  void AddAdjustBill(const QString& c) {
    Insert("CJZTree", {{"GUIDA", c + "P"}, {"GUIDB", ""}, {"GUIDD", c}, {"Name", "项目"}, {"Leve", 1}, {"Parent", "0"},
                       {"DataID", "00000001"}, {"Level", 0}, {"SonCount", 1}, {"AutoID", 1}, {"IsDel", 0}});
    Insert("CJZTree", {{"GUIDA", c + "S"}, {"GUIDB", c + "P"}, {"GUIDD", c}, {"Name", "单项"}, {"Leve", 2},
                       {"Parent", "00000001"}, {"DataID", "0000000100000001"}, {"Level", 1}, {"SonCount", 2},
                       {"AutoID", 2}, {"IsDel", 0}});
    for (int n = 1; n <= 2; ++n) {
      const QString unit = c + QString("U%1").arg(n);
      AddUnitWork(c, unit, n);
      Exec("Update CJZTree Set Parent = '0000000100000001', DataID = :d, Level = 2, SonCount = 0, IsDel = 0 "
           "Where GUIDA = :u",
           {{"d", QString("0000000100000001%1").arg(n, 8, 10, QChar('0'))}, {"u", unit}});
    }
  }

  progress::TProgreSheets& S() { return host->sheets.sheets; }
  progress::TLabourAdjust& Labour() { return host->sheets.labour; }
  progress::TMaterialAdjust& Material() { return host->sheets.material; }
  progress::TMaterialClasses& Classes() { return host->sheets.material.Classes(); }
  progress::TOutsideItems& Outside() { return host->sheets.outside; }

  // The navigation node opened as the window opens it: the node left behind saved first.
  bool Open(const QString& node) {
    if (!S().qryTreeNavBar->Active()) S().InitNavBar();
    EXPECT_TRUE(S().qryTreeNavBar->Locate("GUIDA", node));
    const progress::TNavRow nav = S().NavRow();
    if (!S().SaveShownNode(nav.IsType)) return false;
    S().Period = nav.Period;
    return true;
  }
  // The labour page of the period with the tree's node of the bill node chosen.
  void OpenLabour(int period, const QString& billNode) {
    ASSERT_TRUE(Open(PageNode("c1", period, 3)));
    S().OpenLabourPage();
    S().FillShownTreeSummary(2);
    ASSERT_TRUE(S().qryChildTreeTC->Locate("GUIDC", billNode));
    Labour().OpenLabourNode();
  }
  // The material page of the period with its class tree loaded (made on first showing).
  void OpenMaterial(int period) {
    ASSERT_TRUE(Open(PageNode("c1", period, 4)));
    S().OpenMaterialPage();
  }
  // The class of that name chosen in the tree.
  void ChooseClass(const QString& name) {
    ASSERT_TRUE(S().qryCLTCTree->Locate("Name", name)) << name.toStdString();
    Material().OpenMaterialClass();
  }
  QString ClassKey(int period, const QString& name) {
    return Scalar("Select GUIDA From ProgreChildTree Where IsType = 5 And IsDel >= 0 And Period = :p And Name = :n",
                  {{"p", period}, {"n", name}})
        .toString();
  }
  // A class of the period under a parent class (its key), as the user adds one.
  QString AddClass(int period, const QString& name, const QString& parent) {
    return progress::InsertMaterialClass(
        {name, parent, PageNode("c1", period, 4), parent, "c1", period, 0, 3,
         Count("Select SID From ProgreChildTree Where GUIDA = :g", {{"g", parent}})});
  }
  // The approved quantity and quota labour of a bill item in a period.
  void SetApproved(int period, const QString& item, double quantity, double labour) {
    Exec(QString("Update %1 Set SDL = :q, SD_DERGFMoney = :l Where GUIDC = :i And Period = :p").arg(progress::QuotedItemTable("c1")),
         {{"q", quantity}, {"l", labour}, {"i", item}, {"p", period}});
  }
  // A stored range row of the adjusting period for a unit work and a chosen period.
  void AddRange(int adjusting, const QString& unit, int chosen, const QVariant& base, const QVariant& adjusted,
                int isDel = 0, const QVariant& sid = QVariant()) {
    TColumns row{{"GUIDA", "x" + unit + QString::number(adjusting) + QString::number(chosen)},
                 {"GUIDB", unit},
                 {"GUIDC", PeriodNode("c1", chosen)},
                 {"GUIDD", "c1"},
                 {"GUIDE", PeriodNode("c1", adjusting)},
                 {"JQXS", base},
                 {"TZQXS", adjusted},
                 {"IsDel", isDel}};
    if (!sid.isNull()) row.push_back({"SID", sid});
    Insert("ProgreXSFW", row);
  }
  progress::TLabourRange RangeOf(int period) {
    return {"c1", PeriodNode("c1", period), PageNode("c1", period, 3), period};
  }
  // Period 3 adjusts period 1 of unit work 1 (approved 40 of item 1 with labour 200, coefficients
  // 100 / 110), the range applied on the shown labour page.
  void AdjustLabourOfUnit1() {
    SetApproved(1, "c1U1i1", 40, 200);
    AddRange(3, "c1U1", 1, 100, 110, 0, 7);
    ASSERT_TRUE(Open(PageNode("c1", 3, 3)));
    S().OpenLabourPage();
    S().FillShownTreeSummary(2);
    progress::InProjectTransaction([&] { progress::ApplyLabourRange(RangeOf(3)); });
  }
  static void SetField(db::DataSet& d, const char* field, const QVariant& value) {
    d.Edit();
    d.FieldByName(field).SetValue(value);
    d.Post();
  }

  int periods_ = 3;
  std::unique_ptr<THiddenHost<TAdjustParts>> host;
};

}  // namespace progress_test
