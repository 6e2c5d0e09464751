#pragma once
// The workbooks of the spreadsheet quantity import: for every unit project the user works on, the
// workbooks opened for its sub-item bill (FBFX) and for its measure bill (CSXM); for every sheet
// the columns that identify a bill item, the columns that carry quantities for which import
// target, the sheet's rows staged in a table, and the rows that matched bill items.
//
// Staged columns are named after the sheet column they come from ("Col3" holds column C) and shown
// as "第3列", whatever the first used column of the sheet is.
#include "platform/db/MemTable.h"
#include "platform/xls/Reader.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// The import targets of the running wizard as "key=name" lines; one wizard runs at a time.
QStringList& ImportStageList();

// One import target: the caller's key ("SBL", a stage GUID), its display name (also the suffix of
// its JD_ column) and whether some sheet chose an import column for it.
struct TStage {
  TStage(const QString& key, bool used, const QString& name) : Key(key), Name(name), Used(used) {}
  QString Key;
  QString Name;
  bool Used = false;
};

class TExcel;
class TUnitProject;

// Match rules of a sheet.
enum : int { kRuleCode = 0, kRuleNameUnit = 1, kRuleCodeNameUnit = 2 };

class TExcelBook {
 public:
  explicit TExcelBook(TExcel* owner);
  ~TExcelBook();
  TExcelBook(const TExcelBook&) = delete;
  TExcelBook& operator=(const TExcelBook&) = delete;

  TExcel* Owner() const { return owner_; }
  QString SheetName;
  int MatchRule = kRuleCode;
  int MatchCount = 0;

  // Key columns: DisplayName, MatchName (Code, Name, Unit), DisplayCol ("第n列"), MatchCol ("Coln").
  db::MemTable TBMatch;
  // Import columns, one per import target: Key, DisplayName, DisplayCol, MatchCol.
  db::MemTable TBImportJD;
  // The staged sheet: Col<n> per used sheet column n, and invalid.
  db::MemTable TBSheet;
  // The sheet rows of the last matching run: Name, Key, Parent, Foreignkey, Code, Unit, Child,
  // ProID and one JD_<name> per import column in use.
  db::MemTable TBExcelRows;

  // Stages every row of the sheet and guesses the key columns.
  void LoadSheet(const xls::SheetData& sheet);
  // The sheet columns staged, ascending (sheet column numbers, 1 = A).
  const std::vector<int>& StagedColumns() const { return columns_; }
  // Raises TImportError with the first fault of the column choices for the rule.
  void CheckColumns() const;
  // Keys of the import targets that have a column on this sheet.
  QStringList GetImportKeys() const;
  void BuildExcelRows();
  // Matches the visible bill rows (one unit project's bill items, ProID 1) with the staged rows.
  void MatchBills(db::DataSet& bills);
  void ResetImportColumns();

  // Writes a column choice into the current row of TBMatch or TBImportJD: "第n列"/"Coln", or
  // nothing for column 0.
  static void ChooseColumn(db::DataSet& choices, int column);
  // Marks the staged rows that cannot match: a needed key cell empty, or a chosen import cell that
  // is no number. Returns the message when a needed key column is not chosen (nothing is marked).
  QString MarkInvalidRows();
  // Hides the rows marked invalid, or shows all rows again.
  void HideInvalidRows(bool hide);

 private:
  QString MatchColOf(const QString& matchName) const;

  TExcel* owner_;
  std::vector<int> columns_;
};

class TExcel {
 public:
  explicit TExcel(TUnitProject* owner);
  ~TExcel();
  TExcel(const TExcel&) = delete;
  TExcel& operator=(const TExcel&) = delete;

  TUnitProject* Owner() const { return owner_; }
  const QString& FileName() const { return fileName_; }
  const std::vector<std::unique_ptr<TExcelBook>>& Books() const { return books_; }
  int CurIndex = 0;

  // Reads every sheet of the file; false with the error text (also logged) when it cannot be read
  // or holds no data at all.
  bool OpenExcel(const QString& path, QString& error, const xls::ReadLimits& limits = xls::ReadLimits());
  bool GetCurBook(TExcelBook*& book) const;
  void MatchBills(db::DataSet& bills);

 private:
  TUnitProject* owner_;
  QString fileName_;
  std::vector<std::unique_ptr<TExcelBook>> books_;
};

class TUnitProject {
 public:
  TUnitProject(const QString& key, const QString& name, const QString& kind);
  ~TUnitProject();
  TUnitProject(const TUnitProject&) = delete;
  TUnitProject& operator=(const TUnitProject&) = delete;

  const QString Key;
  const QString Name;
  const QString Kind;  // "FBFX" or "CSXM"
  int CurIndex = 0;

  // Opens the file for this side: nullptr with the error text when it is open here already or
  // cannot be read; the side is then unchanged.
  TExcel* AddExcel(const QString& path, QString& error, const xls::ReadLimits& limits = xls::ReadLimits());
  const std::vector<std::unique_ptr<TExcel>>& GetExcels() const { return excels_; }
  bool GetCurExcel(TExcel*& excel) const;
  // The current sheet of the current workbook, or nullptr.
  TExcelBook* CurBook() const;
  // Matches the current sheet of the current workbook; nothing without one.
  void MatchBills(db::DataSet& bills);

 private:
  std::vector<std::unique_ptr<TExcel>> excels_;
};

// One unit project of the wizard with its two sides.
class TSelUnitPro {
 public:
  TSelUnitPro(const QString& key, const QString& name);  // "AKey Is Null" for an empty key
  const QString Key;
  const QString Name;
  TUnitProject FBFX;
  TUnitProject CSXM;
  std::array<TUnitProject*, 2> Sides() { return {&FBFX, &CSXM}; }
};
