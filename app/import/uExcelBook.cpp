/*
 * Stages Excel sheets and pairs their rows with the rows of a bill table. TExcel opens a workbook
 * into one TExcelBook per sheet, and TUnitProject keeps the opened workbooks and forwards to the
 * current one. LoadSheet fills TBSheet with cell texts; the column choices live in TBMatch for the
 * key fields and in TBImportJD for the imported numbers. MatchBills first builds TBExcelRows from
 * those choices and the rows not flagged invalid, then writes into the bills. It does not test the
 * choices, so CheckColumns belongs before it, as does MarkInvalidRows, which sets the flags.
 */
#include "app/import/uExcelBook.h"

#include "app/import/uRowWalk.h"
#include "app/import/uSheetTexts.h"
#include "app/import/uImportLog.h"
#include "app/tools/uGuid.h"
#include "app/tools/uImportMatching.h"
#include "app/tools/uLog.h"
#include "platform/rtl/Numbers.h"

#include <QHash>

namespace {

const QString kCode = QStringLiteral("Code");
const QString kName = QStringLiteral("Name");
const QString kUnit = QStringLiteral("Unit");
const QString kMatchCol = QStringLiteral("MatchCol");
const QString kDisplayCol = QStringLiteral("DisplayCol");
const QString kInvalid = QStringLiteral("invalid");

// The key columns of each rule, by match name, in the order they are checked.
QStringList RuleKeys(int rule) {
  switch (rule) {
    case kRuleNameUnit: return {kName, kUnit};
    case kRuleCodeNameUnit: return {kCode, kName, kUnit};
    default: return {kCode};
  }
}

// The number is the sheet column counted from 1, so sheet column C is staged as Col3. CheckColumns
// cuts off the first three characters to show the number, so the prefix must keep its length.
QString StagedName(int column) { return QStringLiteral("Col%1").arg(column); }

QString Text(const db::DataSet& table, int row, int field) {
  // A negative field index stands for a missing field and reads as empty, so callers can pass a
  // failed lookup straight in.
  return field < 0 ? QString() : db::ValueToText(table.RowValue(row, field));
}

void SetText(db::DataSet& table, const QString& field, const QString& text) { table.FieldByName(field).SetAsString(text); }

}  // namespace

QStringList& ImportStageList() {
  // One list for the whole program, created on first use. A book reads it when it is constructed
  // or its import columns are reset, so later changes do not reach existing books by themselves.
  static QStringList list;
  return list;
}

// ---- TExcelBook ----

TExcelBook::TExcelBook(TExcel* owner) : owner_(owner) {
  TBMatch.SetName(QStringLiteral("TBMatch"));
  for (const char* field : {"DisplayName", "MatchName", "DisplayCol", "MatchCol"})
    TBMatch.AddFieldDef(QLatin1String(field), db::FieldType::Text, 100);
  TBMatch.CreateDataSet();
  // These display names are also what LoadSheet looks up for its guesses, so the texts there must
  // stay equal to these.
  for (const auto& [display, match] : {std::pair{"项目编码", "Code"}, std::pair{"名称", "Name"}, std::pair{"单位", "Unit"}}) {
    TBMatch.Append();
    SetText(TBMatch, QStringLiteral("DisplayName"), QString::fromUtf8(display));
    SetText(TBMatch, QStringLiteral("MatchName"), QLatin1String(match));
    SetText(TBMatch, kDisplayCol, QString());
    SetText(TBMatch, kMatchCol, QString());
    TBMatch.Post();
  }
  TBMatch.First();
  TBImportJD.SetName(QStringLiteral("TBImportJD"));
  for (const char* field : {"Key", "DisplayName", "DisplayCol", "MatchCol"})
    TBImportJD.AddFieldDef(QLatin1String(field), db::FieldType::Text, 100);
  TBImportJD.CreateDataSet();
  ResetImportColumns();
  TBSheet.SetName(QStringLiteral("TBSheet"));
  TBExcelRows.SetName(QStringLiteral("TBExcelRows"));
}

TExcelBook::~TExcelBook() { qCDebug(lcImport, "TExcelBook.Destroy"); }

void TExcelBook::ResetImportColumns() {
  const db::ControlsDisabled off(TBImportJD);
  TBImportJD.EmptyTable();
  for (const QString& line : ImportStageList()) {
    // Only the first equals sign splits: "7=A=B" gives key 7 and display name A=B. A line without
    // one is all key. Earlier column choices are lost with the emptied table.
    const int equals = line.indexOf(u'=');
    TBImportJD.Append();
    SetText(TBImportJD, QStringLiteral("Key"), equals < 0 ? line : line.left(equals));
    SetText(TBImportJD, QStringLiteral("DisplayName"), equals < 0 ? QString() : line.mid(equals + 1));
    SetText(TBImportJD, kDisplayCol, QString());
    SetText(TBImportJD, kMatchCol, QString());
    TBImportJD.Post();
  }
  TBImportJD.First();
}

void TExcelBook::LoadSheet(const xls::SheetData& sheet) {
  columns_.clear();
  TBSheet.ClearFieldDefs();
  if (!sheet.IsEmpty())
    for (int c = sheet.FirstCol(); c <= sheet.LastCol(); ++c) {
      // columns_ maps a staged position back to the sheet column from 1. With FirstCol 2 and
      // LastCol 4 it holds 3, 4, 5 and the fields are Col3 to Col5.
      columns_.push_back(c + 1);
      TBSheet.AddFieldDef(StagedName(c + 1), db::FieldType::Text, 100);
    }
  TBSheet.AddFieldDef(kInvalid, db::FieldType::Boolean);
  TBSheet.CreateDataSet();
  {
    const db::ControlsDisabled off(TBSheet);
    const int invalid = TBSheet.FieldCount() - 1;
    const int firstCol = sheet.FirstCol();
    const std::vector<xls::ReadCell>& cells = sheet.Cells();
    size_t next = 0;
    for (int row = sheet.FirstRow(); !sheet.IsEmpty() && row <= sheet.LastRow(); ++row) {
      TBSheet.Append();
      // The index next runs through the cells once, which needs them sorted by row; a cell out of
      // order would stop it for all later rows. Rows without cells are still appended, so staged
      // rows keep the sheet's spacing. With firstCol 2, a cell in column 4 goes to field 2.
      for (; next < cells.size() && cells[next].Row() == row; ++next)
        TBSheet.Fields(cells[next].Col() - firstCol).SetAsString(CleanCellText(sheet.Text(cells[next])));
      TBSheet.Fields(invalid).SetAsBoolean(false);
      TBSheet.Post();
    }
    TBSheet.First();
  }
  // The guess gives positions among the staged columns; the choice names the sheet column.
  const QStringList guesses = GuessColumnMatches(TBSheet, {QStringLiteral("项目编码"), QStringLiteral("名称"), QStringLiteral("单位")}, 5);
  TBSheet.First();
  for (const QString& guess : guesses) {
    const int equals = guess.lastIndexOf(u'=');
    const int position = guess.mid(equals + 1).toInt();
    // toInt gives 0 for a text that is no number, and this check drops it. With columns_ 3, 4, 5 a
    // position of 2 selects sheet column 4.
    if (position < 1 || position > int(columns_.size())) continue;
    if (!TBMatch.Locate(QStringLiteral("DisplayName"), guess.left(equals))) continue;
    ChooseColumn(TBMatch, columns_[size_t(position - 1)]);
  }
  TBMatch.First();
  SheetName = CleanSheetName(sheet.Name());
}

// Changes the current row of the given choice table, so the caller must be on the right one. A
// column of 0 or less clears the choice. Both texts are written together because MatchBills lists
// its import fields by the caption, while BuildExcelRows goes by the staged name.
void TExcelBook::ChooseColumn(db::DataSet& choices, int column) {
  if (choices.IsEmpty()) return;
  choices.Edit();
  SetText(choices, kDisplayCol, column > 0 ? SheetColumnCaption(column) : QString());
  SetText(choices, kMatchCol, column > 0 ? StagedName(column) : QString());
  choices.Post();
}

QString TExcelBook::MatchColOf(const QString& matchName) const {
  const int row = TBMatch.FindRow(QStringLiteral("MatchName"), matchName);
  return row < 0 ? QString() : Text(TBMatch, row, TBMatch.FieldIndex(kMatchCol));
}

void TExcelBook::CheckColumns() const {
  // Key columns must differ from each other, and so must import columns, but the two groups are
  // checked apart, so a column may serve as both.
  QHash<QString, bool> taken;
  for (const QString& key : RuleKeys(MatchRule)) {
    const int row = TBMatch.FindRow(QStringLiteral("MatchName"), key);
    const QString display = Text(TBMatch, row, TBMatch.FieldIndex(QStringLiteral("DisplayName")));
    const QString column = MatchColOf(key);
    if (column.isEmpty()) throw TImportError(QStringLiteral("请选择 【%1】 的匹配列").arg(display));
    if (taken.contains(column)) throw TImportError(QStringLiteral("【第%1列】 被重复匹配").arg(column.mid(3)));
    taken.insert(column, true);
  }
  QHash<QString, bool> imported;
  const int matchCol = TBImportJD.FieldIndex(kMatchCol);
  for (int r = 0; r < TBImportJD.RecordCount(); ++r) {
    const QString column = Text(TBImportJD, r, matchCol);
    if (column.isEmpty()) continue;
    if (imported.contains(column)) throw TImportError(QStringLiteral("导入列 【第%1列】 被重复导入").arg(column.mid(3)));
    imported.insert(column, true);
  }
  if (imported.isEmpty()) throw TImportError(QStringLiteral("阶段 未匹配任何导入列"));
}

QStringList TExcelBook::GetImportKeys() const {
  QStringList keys;
  const int key = TBImportJD.FieldIndex(QStringLiteral("Key"));
  const int matchCol = TBImportJD.FieldIndex(kMatchCol);
  for (int r = 0; r < TBImportJD.RecordCount(); ++r)
    if (!Text(TBImportJD, r, matchCol).isEmpty()) keys << Text(TBImportJD, r, key);
  return keys;
}

void TExcelBook::BuildExcelRows() {
  struct Source {
    int target;  // field of TBExcelRows
    int sheet;   // field of TBSheet, -1 when the column is not staged
  };
  TBExcelRows.ClearFieldDefs();
  for (const char* field : {"Name", "Key", "Parent", "Foreignkey", "Code", "Unit", "Child"})
    TBExcelRows.AddFieldDef(QLatin1String(field), db::FieldType::Text, 100);
  TBExcelRows.AddFieldDef(QStringLiteral("ProID"), db::FieldType::Integer);
  QList<std::pair<QString, QString>> imports;  // JD_ field, staged column
  const int displayName = TBImportJD.FieldIndex(QStringLiteral("DisplayName"));
  const int matchCol = TBImportJD.FieldIndex(kMatchCol);
  for (int r = 0; r < TBImportJD.RecordCount(); ++r) {
    const QString column = Text(TBImportJD, r, matchCol);
    if (column.isEmpty()) continue;
    const QString field = QStringLiteral("JD_") + Text(TBImportJD, r, displayName);
    // Two stages with the same display name, ignoring case, would need the same field, so the
    // first with a chosen column wins and later ones are left out.
    if (TBExcelRows.FindField(field) || std::any_of(imports.begin(), imports.end(), [&](const auto& i) { return i.first.compare(field, Qt::CaseInsensitive) == 0; }))
      continue;
    imports.append({field, column});
    TBExcelRows.AddFieldDef(field, db::FieldType::Text, 50);
  }
  TBExcelRows.CreateDataSet();

  std::vector<Source> keys;
  for (const QString& name : {kCode, kName, kUnit}) {
    const QString column = MatchColOf(name);
    if (!column.isEmpty()) keys.push_back({TBExcelRows.FieldIndex(name), TBSheet.FieldIndex(column)});
  }
  std::vector<Source> numbers;
  for (const auto& [field, column] : imports) numbers.push_back({TBExcelRows.FieldIndex(field), TBSheet.FieldIndex(column)});
  const int key = TBExcelRows.FieldIndex(QStringLiteral("Key"));
  const int proID = TBExcelRows.FieldIndex(QStringLiteral("ProID"));
  const int invalid = TBSheet.FieldIndex(kInvalid);

  const db::ControlsDisabled off(TBExcelRows);
  // Rows hidden as invalid are not staged either, so the walk goes over all rows.
  const QString hideFilter = TBSheet.Filter();
  const bool hidden = TBSheet.Filtered();
  const db::ControlsDisabled sheetOff(TBSheet);
  if (hidden) TBSheet.SetFiltered(false);
  for (int r = 0; r < TBSheet.RecordCount(); ++r) {
    if (TBSheet.RowValue(r, invalid).toBool()) continue;
    TBExcelRows.Append();
    // If the row is matched later, this new key becomes the key of the row added to the bills.
    TBExcelRows.Fields(key).SetAsString(NewGUIDString());
    TBExcelRows.Fields(proID).SetAsInteger(2);
    for (const Source& s : keys) TBExcelRows.Fields(s.target).SetAsString(Text(TBSheet, r, s.sheet));
    for (const Source& s : numbers) {
      double value = 0;
      // Text that is no number is staged as 0, so an import field holds a number text in each row.
      if (!rtl::TryStrToFloat(Text(TBSheet, r, s.sheet), value)) value = 0;
      TBExcelRows.Fields(s.target).SetAsString(rtl::FloatToStr(value));
    }
    TBExcelRows.Post();
  }
  if (hidden) {
    TBSheet.SetFilter(hideFilter);
    TBSheet.SetFiltered(true);
  }
  TBExcelRows.First();
}

void TExcelBook::MatchBills(db::DataSet& bills) {
  BuildExcelRows();
  MatchCount = 0;
  QStringList importFields;
  {
    const int displayName = TBImportJD.FieldIndex(QStringLiteral("DisplayName"));
    const int displayCol = TBImportJD.FieldIndex(kDisplayCol);
    for (int r = 0; r < TBImportJD.RecordCount(); ++r)
      if (!Text(TBImportJD, r, displayCol).isEmpty()) importFields << QStringLiteral("JD_") + Text(TBImportJD, r, displayName);
  }
  const QStringList keyFields = RuleKeys(MatchRule);

  // Sheet rows by key text, each list in sheet order; a row once taken is passed over.
  std::vector<int> rowKeyFields;
  for (const QString& f : keyFields) rowKeyFields.push_back(TBExcelRows.FieldIndex(f));
  auto keyOf = [](const db::DataSet& table, int row, const std::vector<int>& fields) {
    QString key;
    // The separator after each part keeps neighbours apart: without it code 1 with name 23 and
    // code 12 with name 3 would both give 123.
    for (const int f : fields) key += Text(table, row, f) + QChar(0x1F);
    return key;
  };
  // Equal keys are handed out in turn: with sheet rows 4 and 9 under one key, the first bill gets
  // 4, the second 9 and a third finds none.
  struct Waiting {
    std::vector<int> rows;
    size_t next = 0;
  };
  QHash<QString, Waiting> waiting;
  waiting.reserve(TBExcelRows.RecordCount());
  for (int r = 0; r < TBExcelRows.RecordCount(); ++r) waiting[keyOf(TBExcelRows, r, rowKeyFields)].rows.push_back(r);

  std::vector<int> billKeyFields;
  for (const QString& f : keyFields) billKeyFields.push_back(bills.FieldIndex(f));
  struct Copy {
    int from;  // TBExcelRows
    int to;    // bills
  };
  std::vector<Copy> copies;
  for (const QString& f : importFields)
    if (bills.FindField(f) && TBExcelRows.FindField(f)) copies.push_back({TBExcelRows.FieldIndex(f), bills.FieldIndex(f)});
  const int billProID = bills.FieldIndex(QStringLiteral("ProID"));
  const int billKey = bills.FieldIndex(QStringLiteral("Key"));
  const int billForeign = bills.FieldIndex(QStringLiteral("Foreignkey"));
  const int billChild = bills.FieldIndex(QStringLiteral("Child"));
  const int billGUIDA = bills.FieldIndex(QStringLiteral("GUIDA"));
  const int rowKey = TBExcelRows.FieldIndex(QStringLiteral("Key"));
  const int rowForeign = TBExcelRows.FieldIndex(QStringLiteral("Foreignkey"));

  const db::ControlsDisabled billsOff(bills);
  const db::ControlsDisabled rowsOff(TBExcelRows);
  // The marks are collected once, before the loop, because the body appends rows to the table it
  // walks.
  for (const TRowMark& mark : RowMarks(bills)) {
    if (!GotoRowMark(bills, mark)) continue;
    const int current = bills.RecNo() - 1;
    int sheetRow = -1;
    // Only rows with ProID 1 take a sheet row; the rows added below carry 2 and so cannot be
    // matched themselves in a later run.
    if (bills.RowValue(current, billProID).toInt() == 1) {
      const auto found = waiting.find(keyOf(bills, current, billKeyFields));
      if (found != waiting.end() && found->next < found->rows.size()) sheetRow = found->rows[found->next++];
    }
    // Rows without a match get their import fields cleared, so numbers from an earlier run do not
    // linger.
    if (!copies.empty()) {
      bills.Edit();
      for (const Copy& c : copies)
        if (sheetRow < 0) bills.Fields(c.to).Clear();
        else bills.Fields(c.to).SetAsString(Text(TBExcelRows, sheetRow, c.from));
      bills.Post();
    }
    if (sheetRow < 0) continue;
    ++MatchCount;
    const QString key = Text(bills, current, billKey);
    const QString foreign = Text(bills, current, billForeign);
    const QString child = Text(bills, current, billChild);
    const QString guida = Text(bills, current, billGUIDA);
    TBExcelRows.SetRecNo(sheetRow + 1);
    TBExcelRows.Edit();
    // Points the staged row at the bill that took it; rows without a match keep this field unset.
    TBExcelRows.Fields(rowForeign).SetAsString(key);
    TBExcelRows.Post();
    bills.Append();
    if (billGUIDA >= 0) bills.Fields(billGUIDA).SetAsString(guida);
    for (const QString& f : {kName, kCode, kUnit})
      bills.FieldByName(f).SetAsString(Text(TBExcelRows, sheetRow, TBExcelRows.FieldIndex(f)));
    // The new row takes its own key from the staged row's GUID, shares the bill's Foreignkey and
    // names the bill's Key as its Parent.
    bills.Fields(billKey).SetAsString(Text(TBExcelRows, sheetRow, rowKey));
    bills.Fields(billForeign).SetAsString(foreign);
    bills.FieldByName(QStringLiteral("Parent")).SetAsString(key);
    if (billChild >= 0) bills.Fields(billChild).SetAsString(child);
    bills.Fields(billProID).SetAsInteger(2);
    for (const Copy& c : copies) bills.Fields(c.to).SetAsString(Text(TBExcelRows, sheetRow, c.from));
    bills.Post();
  }
  TBExcelRows.First();
}

QString TExcelBook::MarkInvalidRows() {
  static const std::pair<const char*, const char*> kNeeded[] = {{"Code", "项目编码"}, {"Name", "名称"}, {"Unit", "单位"}};
  const QStringList needed = RuleKeys(MatchRule);
  std::vector<int> keyColumns;
  for (const auto& [match, display] : kNeeded) {
    if (!needed.contains(QLatin1String(match))) continue;
    const QString column = MatchColOf(QLatin1String(match));
    if (column.isEmpty()) return QStringLiteral("请选择【%1】的匹配列").arg(QString::fromUtf8(display));
    keyColumns.push_back(TBSheet.FieldIndex(column));
  }
  std::vector<int> numberColumns;
  const int matchCol = TBImportJD.FieldIndex(kMatchCol);
  for (int r = 0; r < TBImportJD.RecordCount(); ++r) {
    const int field = TBSheet.FieldIndex(Text(TBImportJD, r, matchCol));
    // A column chosen for two stages is tested once; a stage without a choice finds no field and
    // drops out.
    if (field >= 0 && std::find(numberColumns.begin(), numberColumns.end(), field) == numberColumns.end())
      numberColumns.push_back(field);
  }
  const bool hidden = TBSheet.Filtered();
  const db::ControlsDisabled off(TBSheet);
  // With the filter on, rows hidden earlier would be out of reach and could not become valid again
  // after a new column choice.
  if (hidden) TBSheet.SetFiltered(false);
  const int invalid = TBSheet.FieldIndex(kInvalid);
  for (int r = 0; r < TBSheet.RecordCount(); ++r) {
    bool valid = true;
    // The index is negative when the chosen column is not staged, and then each row counts as
    // invalid.
    for (const int f : keyColumns) valid = valid && f >= 0 && !Text(TBSheet, r, f).isEmpty();
    for (const int f : numberColumns) {
      double value = 0;
      valid = valid && rtl::TryStrToFloat(Text(TBSheet, r, f), value);
    }
    if (TBSheet.RowValue(r, invalid).toBool() == !valid) continue;
    TBSheet.SetRecNo(r + 1);
    TBSheet.Edit();
    TBSheet.Fields(invalid).SetAsBoolean(!valid);
    TBSheet.Post();
  }
  if (hidden) TBSheet.SetFiltered(true);
  TBSheet.First();
  return {};
}

void TExcelBook::HideInvalidRows(bool hide) {
  if (!TBSheet.Active()) return;
  // The filter names the field as plain text, so it has to follow kInvalid. Hiding relies on the
  // flags set by MarkInvalidRows; LoadSheet starts each row as valid.
  TBSheet.SetFilter(hide ? QStringLiteral("invalid=False") : QString());
  TBSheet.SetFiltered(hide);
}

// ---- TExcel ----

TExcel::TExcel(TUnitProject* owner) : owner_(owner) {}

TExcel::~TExcel() { qCDebug(lcImport, "TExcel.Destroy"); }

bool TExcel::OpenExcel(const QString& path, QString& error, const xls::ReadLimits& limits) {
  try {
    const xls::BookData book = ReadImportWorkbook(path, limits);
    bool anyData = false;
    // Sheets are loaded into a local list and moved in only when the whole file is good, so a
    // failed open keeps the previous books and file name.
    std::vector<std::unique_ptr<TExcelBook>> books;
    for (int i = 0; i < book.SheetCount(); ++i) {
      auto sheet = std::make_unique<TExcelBook>(this);
      sheet->LoadSheet(book.SheetAt(i));
      anyData = anyData || !book.SheetAt(i).IsEmpty();
      // Empty sheets get a book too, so CurIndex equals the position of the sheet in the workbook.
      books.push_back(std::move(sheet));
    }
    if (!anyData) throw TImportError(QStringLiteral("Excel文件 %1 没有数据").arg(path));
    books_ = std::move(books);
    fileName_ = path;
    return true;
  } catch (const std::exception& e) {
    error = dynamic_cast<const TImportError*>(&e) ? static_cast<const TImportError&>(e).Message() : QString::fromUtf8(e.what());
    WriteLog(QStringLiteral("TExcel.OpenExcel"), error);
    return false;
  }
}

bool TExcel::GetCurBook(TExcelBook*& book) const {
  book = CurIndex >= 0 && CurIndex < int(books_.size()) ? books_[size_t(CurIndex)].get() : nullptr;
  return book != nullptr;
}

void TExcel::MatchBills(db::DataSet& bills) {
  TExcelBook* book = nullptr;
  if (GetCurBook(book)) book->MatchBills(bills);
}

// ---- TUnitProject ----

TUnitProject::TUnitProject(const QString& key, const QString& name, const QString& kind)
    : Key(key), Name(name), Kind(kind) {}

TUnitProject::~TUnitProject() { qCDebug(lcImport, "TUnitProject.Destroy"); }

TExcel* TUnitProject::AddExcel(const QString& path, QString& error, const xls::ReadLimits& limits) {
  // Paths are compared ignoring case, so names that differ only in case count as the same
  // workbook.
  for (const auto& excel : excels_)
    if (excel->FileName().compare(path, Qt::CaseInsensitive) == 0) {
      error = QStringLiteral("已经打开Excel文件 ") + path;
      return nullptr;
    }
  auto excel = std::make_unique<TExcel>(this);
  if (!excel->OpenExcel(path, error, limits)) return nullptr;
  // The list owns the workbook; the returned pointer stays good when the list grows, since only
  // the unique_ptr moves.
  excels_.push_back(std::move(excel));
  return excels_.back().get();
}

bool TUnitProject::GetCurExcel(TExcel*& excel) const {
  excel = CurIndex >= 0 && CurIndex < int(excels_.size()) ? excels_[size_t(CurIndex)].get() : nullptr;
  return excel != nullptr;
}

TExcelBook* TUnitProject::CurBook() const {
  TExcel* excel = nullptr;
  TExcelBook* book = nullptr;
  // Both levels need a valid index; if either has none, the result is nullptr and MatchBills does
  // nothing.
  return GetCurExcel(excel) && excel->GetCurBook(book) ? book : nullptr;
}

void TUnitProject::MatchBills(db::DataSet& bills) {
  if (TExcelBook* book = CurBook()) book->MatchBills(bills);
}

// ---- TSelUnitPro ----

TSelUnitPro::TSelUnitPro(const QString& key, const QString& name)
    : Key(key), Name(name), FBFX(key, name, QStringLiteral("FBFX")), CSXM(key, name, QStringLiteral("CSXM")) {
  // Runs after both unit projects are built from the same key; the throw destroys them again, so
  // no object with an empty key comes into being.
  if (key.isEmpty()) throw TImportError(QStringLiteral("AKey Is Null"));
}
