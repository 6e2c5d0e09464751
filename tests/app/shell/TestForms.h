#pragma once
// Module windows of the tests, built on the window base as the modules build theirs.
#include "app/shell/uBaseForm.h"
#include "app/tools/uDefine.h"

#include <QStringList>
#include <vector>

// A list of items in a grid, saved through its registered list.
class TfmTestItems : public TfmBaseForm {
  Q_OBJECT
 public:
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
    OpenSQLData(qryItems, QStringLiteral("select * from Item where IsDel >= 0 order by OrderA"), false, QString());
  }
  bool CanSaveData() override { return canSave; }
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
    messages.push_back(message);
    return TfmBaseForm::WndProc(message, w, l);
  }
};
