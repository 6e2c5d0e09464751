#pragma once
// "往来函件": the documents of one correspondence ledger (letters, notices and the like) with their
// annexes. Records are added and edited in the record dialog; an applied record is locked. It has
// no fee rows and no exchange files.
#include "app/contract/uCustomLedgerForm.h"

class TfmContractWLHJ : public TfmCustomLedgerForm {
  Q_OBJECT
 public:
  explicit TfmContractWLHJ(QWidget* parent = nullptr);
  ~TfmContractWLHJ() override;

  void ReloadLedger(int focusIndex) override;
  // The focused record's annexes and the record buttons.
  void ShowDetail();
  void SetAppliedLock(bool applied);
  void LoadData() override;
  void AddInfo() override;
  void EditInfo() override;
  void DeleteInfo() override;
  bool SetApplied(const QString& guid, int value) override;
  void DoMsgInfo(const TMsgInfoEvent& event) override;

 protected:
  std::vector<std::pair<db::DataSet*, QString>> SavedDataSets() const override;
};

// Registers "TfmContractWLHJ" for OpenModuleForm.
void RegisterContractWLHJForm();
