#pragma once
// "设置调差范围": which periods up to the adjusting one a period's labour adjustment covers, and per
// unit project of the contract the base-period and adjusted-period coefficients (%) of each chosen
// period. It writes the range rows (ProgreXSFW) from which the adjustment rows are built; the
// progress window and the frame-based one open it alike. On 确定 it stores the range before it
// closes; the caller applies it only when that succeeded.
#include "app/shell/uBaseForm.h"
#include "platform/db/MemTable.h"

#include <QList>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
namespace widgets {
class TreeList;
}

// One period box: the period's ProgreTree key and its name.
struct TGUIDInfo {
  QString GUIDA;
  QString Name;
};

// The engineering trades the unit projects are told apart by, in their order.
extern const QStringList kEngineeringTrades;

class TfmRGFTCRange : public TfmBaseForm {
  Q_OBJECT
 public:
  explicit TfmRGFTCRange(QWidget* parent = nullptr);
  ~TfmRGFTCRange() override;

  // Set by the caller: the contract, the adjusting period's key (GUIDB of its page nodes), its
  // number, and 1 when it is closed (the dialog is then read-only).
  QString ContractGUID;
  QString PeriodGUID;
  int Period = 0;
  int ReadOnlyFlag = 0;

  // The contract's periods with the unit-project kinds below them (qrySel); nothing is written.
  void LoadPeriods();
  db::MemTable qrySel;

  // What showing builds (once): the period boxes, the table of unit projects with a base and an
  // adjusted coefficient per period, the stored range ticked and filled.
  void LoadRange();
  // A period box ticked or unticked as the user does it: a period another period adjusts already
  // is taken only when the user confirms. The box's final state.
  bool SetPeriodChecked(int period, bool checked);
  // "批量应用": the focused unit project's coefficients of every period to the other rows of its
  // trade.
  void ApplyToTrade();
  // Stores the range in one project transaction; false when it could not (nothing changed then).
  bool SaveRange();
  // After 确定: whether the range was stored.
  bool Saved() const { return saved_; }

  // The height of the period group for a number of periods (two columns).
  static int GroupHeight(int periods) { return periods / 2 * 20 + 40; }

  QScrollArea* sbPeriods;
  QGroupBox* checkGroup;
  QList<QCheckBox*> checkBoxes;
  widgets::TreeList* TreeList;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  // The unit projects' table: Name, GCZY, GUIDA, GUIDB, SonCount, JQn, TZQn per period box n.
  db::MemTable kbmTable;
  const QList<TGUIDInfo>& PeriodEntries() const { return periods_; }

  bool CanSaveData() override { return false; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildMemTable();
  void AddPeriodBand(int n, const QString& caption);
  void LoadSavedRange();
  void ShowPeriodBand(int n, bool shown);
  bool AdjustedElsewhere(int n);
  void ConfirmClicked();

  QList<TGUIDInfo> periods_;
  bool loading_ = false;
  bool built_ = false;
  bool saved_ = false;
};
