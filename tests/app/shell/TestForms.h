/*
 * Windows that count or record the calls made to their overridden hooks, so that a test can drive
 * a form and then read from its public members what ran and in which order. Most overrides replace
 * the base behaviour outright, while the initialisation overrides and WndProc note the call and
 * then pass it on to the base class.
 */
#pragma once
// Module windows of the tests, built on the window base as the modules build theirs.
#include "app/shell/uBaseClassC.h"
#include "app/shell/uBaseForm.h"
#include "platform/widgets/GridView.h"
#include "app/tools/uDefine.h"

#include <QStringList>
#include <vector>

// A list of items in a grid, saved through its registered list.
class TfmTestItems : public TfmBaseForm {
  Q_OBJECT
 public:
  // While the base constructor runs, virtual calls still go to the base versions, so no override
  // below is entered before this body starts.
  explicit TfmTestItems(QWidget* parent = nullptr) : TfmBaseForm(parent) {
    qryItems = CreateQuery(QStringLiteral("qryItems"));
    qryPlain = CreateQuery(QStringLiteral("qryPlain"), -1);
  }
  db::Query* qryItems;
  db::Query* qryPlain;  // negative tag: never marked
  int loads = 0, inits = 0, afterSaves = 0, shown = 0, opened = 0;
  QStringList savedDataSets;
  std::vector<TMsgInfoEvent> infos;
  bool canSave = true;

  void LoadData() override {
    ++loads;
    // Rows marked with a negative IsDel stay out, and so does a row whose IsDel is NULL, because
    // the comparison is then not true.
    OpenSQLData(qryItems, QStringLiteral("select * from Item where IsDel >= 0 order by OrderA"), false, QString());
  }
  bool CanSaveData() override { return canSave; }
  // Registers qryItems alone, under the table name Item; qryPlain stays outside the list.
  void CollectDataLists() override { AddDataList(qryItems, QStringLiteral("Item")); }
  void AfterSaveData() override { ++afterSaves; }
  void AfterSaveDataSet(db::DataSet& d) override { savedDataSets << d.Name(); }
  void DoMsgInfo(const TMsgInfoEvent& e) override { infos.push_back(e); }
  void ModuleShown() override { ++shown; }
  void ModuleOpened() override { ++opened; }

 protected:
  void InitFormComponents() override {
    ++inits;
    TfmBaseForm::InitFormComponents();
  }
};

// A second class, for registry and settings tests.
class TfmTestLedger : public TfmBaseForm {
  Q_OBJECT
 public:
  using TfmBaseForm::TfmBaseForm;
  std::vector<TMsgInfoEvent> infos;
  std::vector<quint32> messages;
  void DoMsgInfo(const TMsgInfoEvent& e) override { infos.push_back(e); }
  sys::LResult WndProc(quint32 message, sys::WParam w, sys::LParam l) override {
    // Recorded before forwarding, so a message sent from within the base handler lands after the
    // one that caused it.
    messages.push_back(message);
    return TfmBaseForm::WndProc(message, w, l);
  }
};

// A list window over the test table Ledger, with the columns a ledger shows.
class TfmTestList : public TfmBaseClassC {
  Q_OBJECT
 public:
  explicit TfmTestList(QWidget* parent = nullptr) : TfmBaseClassC(parent) {
    FTableName = QStringLiteral("Ledger");
    widgets::GridView& v = *gdListView;
    v.BeginUpdate();
    v.CreateColumn(QStringLiteral("colCode"), QStringLiteral("合同编号"), QStringLiteral("Code"), 90, 0);
    v.CreateColumn(QStringLiteral("colName"), QStringLiteral("合同名称"), QStringLiteral("Name"), 180, 0);
    // Band 0 is used above without being created here; this call adds the next band, which the
    // columns below address as 1.
    v.CreateBand(QStringLiteral("金额"));
    v.CreateColumn(QStringLiteral("colLeiB"), QStringLiteral("类别"), QStringLiteral("LeiB"), 80, 1);
    colMoney = v.CreateColumn(QStringLiteral("colMoney"), QStringLiteral("合同金额(元)"), QStringLiteral("Money"), 110, 1);
    colMoney->OnGetDisplayText = [](const QModelIndex&, QString& text) { widgets::BlankZeroText(text); };
    colGUIDA = v.CreateColumn(QStringLiteral("colGUIDA"), QStringLiteral("GUIDA"), QStringLiteral("GUIDA"), 60, 1);
    colGUIDA->SetVisible(false);
    v.EndUpdate();
  }
  widgets::GridColumn* colMoney;
  widgets::GridColumn* colGUIDA;
  int inits = 0, adds = 0, edits = 0, deletes = 0, afterSaves = 0, moduleSaves = 0;
  void InitListWindow() override {
    ++inits;
    TfmBaseClassC::InitListWindow();
  }
  // Add, edit and delete only raise their counters, so a test can trigger them without a dialog
  // opening or a row changing.
  void AddInfo() override { ++adds; }
  void EditInfo() override { ++edits; }
  void DeleteInfo() override { ++deletes; }
  void AfterSaveData() override { ++afterSaves; }
  void SaveModuleData() override { ++moduleSaves; }
};
