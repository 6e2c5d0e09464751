#pragma once
// "导入导出": visa records written to and read from the exchange files. The export page lists the
// records of the chosen section or contract (or ledger kind) to tick; the import page loads a file
// and pairs each record in it with a local record, or leaves it unpaired to become a new record
// below the chosen target. "确定" runs the export or the import and closes when it succeeded.
#include "app/contract/uVisaLedgerImport.h"
#include "app/shell/uBaseEdit.h"
#include "platform/db/MemTable.h"

#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TTempWorkFolder;

namespace widgets {
class GridView;
}

class TfmContractQZIptEpt : public TfmBaseEdit {
  Q_OBJECT
 public:
  explicit TfmContractQZIptEpt(QWidget* parent = nullptr);
  ~TfmContractQZIptEpt() override;

  int FDirection = 1;  // 1 export, 2 import
  int FKind = 1;       // 1 submitted file, 2 approved file
  QString FAnnexSubFolder;
  // The chosen import target, then the local record of the last row imported.
  QString FResultGUID;
  QList<visaexchange::TCurImportFYInfo> FImportedFees;

  QStackedWidget* pcPages;
  // Export page.
  QComboBox *ExportType, *ExportDLJD;
  QCheckBox* chkAll;
  db::MemTable kmtExport;
  widgets::GridView* TabView_Export;
  // Import page.
  QLineEdit *edtFileDLJD, *edtFileHTTai, *edtFile;
  QPushButton* btnBrowse;
  QComboBox *ImportDLJDMain, *ImportTypeMain;
  db::MemTable kmtImport;
  widgets::GridView* TabView_Import;

  // The targets: the ledger kinds of the custom-ledger dataset (from the visa ledger), or the
  // sections and contracts of the contract ledger.
  void FillLedgerKinds(db::DataSet* ledgers);
  void FillSections();
  void SectionChosen(bool exportPage);
  void ContractChosen(bool exportPage);
  // The records of the file, paired automatically.
  void LoadExchangeFile(const QString& file);
  // The import rows as the page holds them, and back.
  QList<visaexchange::TImportRow> ImportRows() const;
  // The pick of a row's local code (column 0) or name (1).
  void ApplyManualMatch(int row, int column, const QString& text);
  void DeleteImportRow(int row);
  // The page's operation; true when the dialog may close.
  bool RunOperation();
  void ShowPage();

  bool ValidateEdit() override { return true; }
  bool SaveEdit() override { return RunOperation(); }
  bool CanSaveData() override { return false; }

 private:
  void FillContracts(const visaexchange::TContractInfo* section, QComboBox* combo);
  QList<visaexchange::TContractInfo> LedgerList(const visaexchange::TContractInfo* node, bool exact) const;
  void ShowExportList(const QList<visaexchange::TContractInfo>& records);
  void SetCandidates(const QList<visaexchange::TContractInfo>& records);
  void ShowImportRows(const QList<visaexchange::TImportRow>& rows);
  const visaexchange::TContractInfo* EntryOf(const QComboBox* combo) const;
  void ClearEntries(QComboBox* combo);
  void TargetFrom(const visaexchange::TContractInfo& entry, bool keepIsSon);
  bool Export();
  bool Import();
  void AddEntry(QComboBox* combo, const QString& text, const visaexchange::TContractInfo* info);
  // Each drop-down's own entries; an item's data is its index there (-1: the blank entry).
  std::map<const QComboBox*, std::vector<visaexchange::TContractInfo>> entries_;
  QList<visaexchange::TContractInfo> candidates_;
  std::unique_ptr<TTempWorkFolder> unpacked_;
  pugi::xml_document document_;
  QString loadedFile_;
  bool filling_ = false;
};

// From the visa ledger: the ledger kinds as targets. On OK the current module window is told to
// reload (notice 1125).
bool ShowContractQZImport(db::DataSet* ledgers, const QString& caption, int direction, int kind);
// From the contract ledger: sections and contracts as targets; on OK the record to select afterwards.
bool ShowContractQZExport(const QString& caption, const QString& annexSubFolder, int direction, QString& recordGuid,
                          int kind);
