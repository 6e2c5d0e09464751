#pragma once
// Values copied from a worksheet into rows that already exist in a caller's dataset: match fields
// identify the sheet row of a dataset row, import fields carry the values taken over. The header
// row of the sheet is found by itself, a sheet column proposed for every field; all rows are
// imported at once, or the current sheet row into the current dataset row. In the template modes
// the values go into the chosen stage's row below each template row. The window TfmXLSImport is a
// view over this engine.
#include "platform/db/MemTable.h"
#include "platform/xls/Reader.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class TImportSteps;

// One stage of a template or material class.
struct TJD {
  QString Guid;
  QString Name;
};
// One template, or one material class, with its stages.
struct TMB {
  QString Guid;
  QString Name;
  std::vector<TJD> Stages;
};
// One field in one candidate header row.
struct TPercentData {
  QString DisplayName;
  int Kind = 0;  // 0 match field, 1 import field
  int RowIndex = 0;
  double Score = 0;
  int ColIndex = -1;  // position among the sheet's columns, -1 none
};
// One candidate header row.
struct TPercent {
  std::vector<TPercentData> Items;
  double Sum() const;
};

class TfmXLSImportOption {
 public:
  using AryString = QStringList;
  using TImported = std::function<void(db::DataSet& target)>;
  using TCheckRow = std::function<bool(db::DataSet& sheet, db::DataSet& target)>;

  explicit TfmXLSImportOption(int mode = 0);

  // The window's part, set by the window.
  std::function<void()> ShowForm;
  std::function<void()> HideForm;
  std::function<bool()> FormVisible;
  // The template list changed: the window refills its drop-downs.
  std::function<void()> TemplatesChanged;
  TImportSteps* Steps = nullptr;
  xls::ReadLimits Limits;

  // Match list (SEL, DisplayName, FieldName, DataType, ColName "第n列", IsNull), import list (the
  // same fields) and the sheet ("Field"+n per sheet column n, the mark Field, Index).
  db::MemTable MemTBMatch;
  db::MemTable MemTBImport;
  db::MemTable MemTBXLS;

  bool NamePairKey = false;
  int Mode = 0;  // 0 plain, 1 templates and stages, 2 one material class and its stages
  db::DataSet* Target = nullptr;
  std::vector<TMB> Templates;
  int CurTemplate = -1;  // chosen template, -1 none
  int CurStage = -1;     // chosen stage of it, -1 none
  TImported OnImported;
  TCheckRow OnCheckRow;
  QString CurrentTemplateKey;
  QString TemplateField;
  QString StageField;
  QString ParentFieldName = QStringLiteral("PARENT");
  QString DataIdFieldName = QStringLiteral("DATAID");
  QString FileName;
  bool ImportActive = false;

  // Prepare, keep the callbacks, show the window.
  void Run(db::DataSet* target, const AryString& matchFields, const AryString& importFields, TImported onImported = {},
           TCheckRow onCheckRow = {});
  // Raises TImportError for a missing template or stage field name, a missing or closed target,
  // or a target without one of the named fields.
  bool RunByTemplateStage(db::DataSet* target, const QString& templateField, const QString& currentTemplateKey,
                          const AryString& matchFields, const AryString& importFields, const QString& stageField,
                          TImported onImported = {}, TCheckRow onCheckRow = {});
  bool Prepare(db::DataSet* target, const AryString& matchFields, const AryString& importFields);
  bool PrepareByTemplateStage(db::DataSet* target, const QString& templateField, const QString& currentTemplateKey,
                              const AryString& matchFields, const AryString& importFields, const QString& stageField);
  // Another material class while the window shows: its template and stages, read again.
  void SetCurTemplate(const QString& key);
  // Chooses a template by position; its stages follow, the first chosen.
  void ChooseTemplate(int index);

  // Reads the workbook (raising TImportError naming the file); the sheet names, cleaned.
  QStringList OpenWorkbook(const QString& path);
  // LoadSheet, the choices cleared, AutoMatch over the first six rows.
  void ChooseSheet(int index);
  void LoadSheet(int index);
  int SheetCount() const { return book_ ? book_->SheetCount() : 0; }
  bool SheetLoaded() const { return sheetLoaded_; }
  // The sheet columns loaded, ascending (1 = A).
  const std::vector<int>& SheetColumns() const { return columns_; }
  QStringList ColumnCaptions() const;
  // Finds the header row among the rows first..last and proposes a column for every field.
  void AutoMatch(int first = 0, int last = 5);

  // The checks of the automatic import; false after an error box.
  bool Check();
  // The automatic import into every matching target row, then OnImported.
  void SaveToDataSet(db::DataSet& target);
  // "自动对应并导入": Check, then SaveToDataSet.
  void AutoImport();
  // "当前行手动对应并导入": the current sheet row into the target's current row, then OnImported.
  void Manual();

 private:
  void FillList(db::MemTable& list, const QStringList& names, const db::DataSet& target);
  void ReadTemplates(const QString& sql, const QVariantMap& params, bool byName);
  QString SheetFieldOf(const QString& caption) const;
  // A text put into a field as the automatic import puts it; false when it is no number for a
  // numeric field (the field is left).
  static bool WriteValue(db::Field& field, const QString& text, const QString& label);

  std::optional<xls::BookData> book_;
  std::vector<int> columns_;
  bool sheetLoaded_ = false;
};
